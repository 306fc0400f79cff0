// The match manager's closing zone: the wave schedule and its clock, the announcement and closing of
// areas on the navigator map, and what a closed area does to the player.
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "match/Qel_GameManager.h"
#include "navigation/Qel_NeighborManager.h"
#include "navigation/Qel_PathManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/core/Random.h"
#include "player/Qel_PlayerController.h"
#include "profile/Qel_GlobalData.h"

namespace {

// CloseZone prints this countdown behind a fixed "0:", so it has to stay below a minute: it starts
// at 0:59.
constexpr float kAnnounceSeconds = 59;
constexpr float kSecondsPerMinute = 59;  // the clock wraps from :00 to :59
constexpr float kTintAlpha = 0.177f;
constexpr int kZoneDamage = 5;
constexpr float kZoneTick = 1;

// One round of closing: `closed` boxes are drawn at random from the candidates, which are named
// after boxes of the navigator map. The last three waves share the same four names and take 2, 1
// and 1 of them, so together they use up the list.
struct Wave {
    std::vector<const char*> candidates;
    int closed;
};
// From the bottom right of the map towards its top left corner.
const std::array<Wave, 6> kWaves = {{{{"B4", "C4", "D4", "D3", "D2"}, 5},
                                     {{"B3", "C3", "C2", "D1"}, 4},
                                     {{"A4", "A3", "B2"}, 3},
                                     {{"A2", "A1", "B1", "C1"}, 2},
                                     {{"A2", "A1", "B1", "C1"}, 1},
                                     {{"A2", "A1", "B1", "C1"}, 1}}};
const std::array<const char*, 4> kGuidedZone = {"D4", "A3", "B2", "C1"};

float frameTime() { return eng::engine().time().deltaTime; }

// The clock's "M:SS", each a whole number with halves to the even neighbour; the text is written
// only when it reads differently, and built without a string of its own, only when the numbers change.
void showClock(Qel_GameManager::Shown& last, eng::Text* clock, float minutes, float seconds) {
    if (!clock) return;
    const long m = std::lrint(minutes), s = std::lrint(seconds);
    if (last.holds(m, s, clock->text)) return;
    fmt::memory_buffer text;  // held on the stack
    fmt::format_to(std::back_inserter(text), "{}:{}{}", m, s >= 0 && s < 10 ? "0" : "", s);
    const std::string_view now(text.data(), text.size());
    if (clock->text != now) clock->text = now;
    last = {m, s, true, clock->text};
}

// Null when there is no path manager or no box has that name; both callers then leave the name
// out.
eng::Object* boxNamed(Qel_PathManager* finder, const std::string& name) {
    if (!finder) return nullptr;
    for (auto& b : finder->ContainerBox)
        if (b && b->name() == name) return b.get();
    return nullptr;
}

void setClosedFlag(eng::Object* o, bool on) {
    if (!o) return;
    if (auto* a = o->getComponent<eng::Animator>()) a->setBool("isClosed", on);
}

}  // namespace

void Qel_GameManager::WaveManager() {
    if (isClosed) return;
    showClock(clockShown_, UiTimer.get(), minutes, seconds);
    if (CountWave < 1 || CountWave > static_cast<int>(kWaves.size())) return;

    const Wave& wave = kWaves[static_cast<size_t>(CountWave - 1)];
    if (seconds > 0) {
        seconds -= frameTime();
        if (seconds > 0) return;
    }
    if (minutes > 0) {
        seconds = kSecondsPerMinute;
        minutes -= 1;
        return;
    }
    // The wave's areas not chosen yet, looked up once the clock has run out.
    auto* finder = pManager.get();
    std::vector<eng::Object*> candidates;
    for (const char* name : wave.candidates) {
        bool chosen = std::any_of(isCloseBoxObj.begin(), isCloseBoxObj.end(),
                                  [&](const eng::Ref<eng::Object>& b) { return b && b->name() == name; });
        if (eng::Object* box = chosen ? nullptr : boxNamed(finder, name)) candidates.push_back(box);
    }
    objNextClosedZone.assign(static_cast<size_t>(wave.closed), nullptr);
    for (auto& slot : objNextClosedZone) {
        if (candidates.empty()) break;
        int i = eng::engine().random().range(0, static_cast<int>(candidates.size()));
        slot = candidates[static_cast<size_t>(i)];
        candidates.erase(candidates.begin() + i);
        isCloseBoxObj.push_back(slot);
    }
    secontToClosed = kAnnounceSeconds;
    isClosed = true;
}

// The guided match's zone has no clock before it: the boxes of kGuidedZone that exist are all
// announced together, in random order. From there CloseZone treats them like a drawn wave.
void Qel_GameManager::TutorialCloseZone() {
    if (isClosed) return;
    auto* finder = pManager.get();
    std::vector<eng::Object*> left;
    for (const char* name : kGuidedZone)
        if (eng::Object* box = boxNamed(finder, name)) left.push_back(box);
    objNextClosedZone.clear();
    while (!left.empty()) {
        int i = eng::engine().random().range(0, static_cast<int>(left.size()));
        objNextClosedZone.push_back(left[static_cast<size_t>(i)]);
        isCloseBoxObj.push_back(left[static_cast<size_t>(i)]);
        left.erase(left.begin() + i);
    }
    secontToClosed = kAnnounceSeconds;
    isClosed = true;
}

// The animators of the closing boxes and the clock, in that order, looked up again only when the boxes
// or the clock are others than last time.
const std::vector<eng::Animator*>& Qel_GameManager::closingAnimators(const std::vector<eng::Ref<eng::Object>>& boxes,
                                                                     eng::Object* clock) {
    auto& c = closing_;
    bool same = c.objects.size() == boxes.size() + 1 && c.objects.back() == clock;
    for (size_t i = 0; same && i < boxes.size(); ++i) same = c.objects[i] == boxes[i].get();
    if (same) {
        // A box's animator that went away is looked for again.
        for (const auto& a : c.held) same = same && (!a.first || a.second);
    }
    if (!same) {
        c.objects.clear();
        c.held.clear();
        for (const auto& box : boxes) c.objects.push_back(box.get());
        c.objects.push_back(clock);
        for (eng::Object* o : c.objects) {
            eng::Animator* a = o ? o->getComponent<eng::Animator>() : nullptr;
            c.held.push_back({a != nullptr, a});
        }
    }
    c.now.clear();
    for (const auto& a : c.held)
        if (a.first) c.now.push_back(a.second.get());
    return c.now;
}

void Qel_GameManager::CloseZone(std::vector<eng::Ref<eng::Object>>& objZone) {
    if (!isClosed) return;
    eng::Object* clock = UiTimer ? &UiTimer->object() : nullptr;
    if (secontToClosed > 0) {
        showClock(clockShown_, UiTimer.get(), 0, secontToClosed);
        secontToClosed -= frameTime();
        for (eng::Animator* a : closingAnimators(objZone, clock)) a->setBool("isClosed", true);
        return;
    }
    auto* finder = pManager.get();
    for (auto& box : objZone) {
        if (!box) continue;
        if (auto* a = box->getComponent<eng::Animator>()) {
            a->setBool("isClosed", false);
            a->setEnabled(false);
        }
        if (auto* image = box->getComponent<eng::Image>()) image->color = eng::Color{0, 0, 0, 1};
        nameClosedZone.push_back(box->name());
        if (!finder) continue;
        for (auto& other : finder->ContainerBox) {
            auto* n = other ? other->getComponent<Qel_NeighborManager>() : nullptr;
            if (!n) continue;
            auto& list = n->Neighbor;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const eng::Ref<eng::Object>& b) { return b.get() == box.get(); }),
                       list.end());
        }
    }
    setClosedFlag(clock, false);
    isClosed = false;
    CountWave += 1;
}

// Tints the screen and hurts the player while isFatic is set. The timer stands still outside, so a
// player who leaves with 0.4 s to go is next hit 0.4 s after coming back.
void Qel_GameManager::FaticManager() {
    if (isPlayerDead) return;
    if (BluePanel) BluePanel->color.a = isFatic ? kTintAlpha : 0;
    if (!isFatic) return;
    if (timerFatic > 0) timerFatic -= frameTime();
    if (timerFatic > 0) return;
    if (auto* pc = player ? player->getComponent<Qel_PlayerController>() : nullptr)
        pc->Damage(kZoneDamage, 0, player->position().xy());
    timerFatic = kZoneTick;
}
