/*
 * Runs two rewards of the menu: a seven-day calendar and a chest earned by waiting and then
 * watching a video. For the calendar, start turns the saved date into countDay, ShowReward offers
 * that day and GetReward pays it; savedDate and OpenedDays must already hold the stored values
 * when start runs. For the video, update drives TimedRewardStep, and the flags isAddTime and
 * isWaitRewarded go from 0/0 to 1/0 (counting), 1/1 (ready) and back to 0/0 when GetRewarded pays.
 * Payments and the flags that guard them share one store transaction, so a kill cannot separate
 * them.
 */
#include "progression/Qel_DayliReward.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "host_bridge/AndroidAdsBridge.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "profile/Qel_GlobalData.h"
#include "profile/StoredKeys.h"
#include "progression/DayClock.h"
#include "progression/Qel_MissionManager.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "platform/ui/TextCatalog.h"

using G = Qel_GlobalData;

eng::Ref<Qel_DayliReward> Qel_DayliReward::ins;

namespace {

// Null when the engine runs without a store; callers then keep the values they have.
eng::KeyValueStore* store() { return eng::engine().hasStore() ? &eng::engine().store() : nullptr; }

// A missing key leaves the field at its current value, so the defaults survive a first launch.
void loadInt(std::string_view key, int& field) {
    if (auto* s = store(); s && s->has(key)) field = s->getInt(key, field);
}

void addChests(int kind, int n) {
    G::Add(G::ChestCount, kind, n);
}

}  // namespace

void Qel_DayliReward::describe(eng::TypeBuilder<Qel_DayliReward>& b) {
    using D = Qel_DayliReward;
    b.field("savedDate", &D::savedDate)
        .field("obj", &D::obj)
        .field("OpenedDays", &D::OpenedDays)
        .field("Particles", &D::Particles)
        .field("RewardWindow", &D::RewardWindow)
        .field("ButtonEffect", &D::ButtonEffect)
        .field("currentDate", &D::currentDate)
        .field("countDay", &D::countDay)
        .field("MainWindow", &D::MainWindow)
        .field("RewardedVideoWindow", &D::RewardedVideoWindow)
        .field("RewardedWindow", &D::RewardedWindow)
        .field("RewardAnim", &D::RewardAnim)
        .field("TimeText", &D::TimeText)
        .field("newRewardedTime", &D::newRewardedTime)
        .field("savedTime", &D::savedTime)
        .field("countHour", &D::countHour)
        .field("countMinute", &D::countMinute)
        .field("countSecond", &D::countSecond)
        .field("countReward", &D::countReward)
        .field("isAddTime", &D::isAddTime)
        .field("isWaitRewarded", &D::isWaitRewarded)
        .field("isReadyOpenChest", &D::isReadyOpenChest)
        .field("MenuOrigin", &D::MenuOrigin)
        .operation("ShowReward", &D::ShowReward)
        .operation("GetReward", &D::GetReward)
        .operation("OpenVideoReward", &D::OpenVideoReward)
        .operation("ShiPing", &D::ShiPing)
        .operation("GetRewarded", &D::GetRewarded)
        .operation("CloseVideoReward", &D::CloseVideoReward)
        .operation("VideoEndReward", &D::VideoEndReward)
        .operation("CloseRewardWindow", &D::CloseRewardWindow);
}

// ---- Creation and activation ----

void Qel_DayliReward::awake() {
    ins = this;
    // The 1 is the number ShiPing puts in ShiPin_Id before it asks for the video. The answer pays
    // first and closes the offer window afterwards.
    AndroidAdsBridge::answerVideo(1, *this, [this] {
        GetRewarded();
        CloseVideoReward();
    });
    loadInt(keys::isAddTime, isAddTime);
    loadInt(keys::isWaitRewarded, isWaitRewarded);
    // savedTime is ordered hour, minute, second, day of the month, while CountdownEnd takes the
    // day first.
    loadInt(keys::Hour, savedTime[0]);
    loadInt(keys::Minute, savedTime[1]);
    loadInt(keys::Second, savedTime[2]);
    loadInt(keys::DayReward, savedTime[3]);
    loadInt(keys::countReward, countReward);
}

void Qel_DayliReward::start() {
    // The calendar starts on the first menu visit ever and keeps its start from launch to launch: once
    // a start is in the store, the first-start flag is down.
    if (auto* s = store(); s && s->has(keys::Year)) G::isFirstStart = 0;
    // savedDate is ordered day, month, year, hence the reversed indices. A date that does not
    // exist gives none and starts the calendar today.
    auto start = dayclock::midnight(savedDate[2], savedDate[1], savedDate[0]);
    if (G::isFirstStart == 1 || !start) {
        SaveDate();
        start = dayclock::midnight(savedDate[2], savedDate[1], savedDate[0]);
    }
    currentDate = start.value_or(0);
    // Counted from the midnight of the start: 58 hours later, at 10:00 on the third day, gives 2,
    // the index of that day in OpenedDays.
    countDay = dayclock::wholeDays(currentDate, dayclock::now());
    // A clock set back before the calendar start begins the calendar again; taken days stay.
    if (countDay < 0) RestartCalendar();
    // Only the time of day and the day of the month are stored, so the absolute end has to be
    // worked out again after a launch.
    if (isAddTime == 1)
        newRewardedTime = CountdownEnd(savedTime[3], savedTime[0], savedTime[1], savedTime[2], dayclock::now());
}

void Qel_DayliReward::SaveDate() {
    SaveStart(dayclock::midnight(dayclock::today()));
}

// Moves the calendar's start in savedDate, the store and currentDate together. The caller
// recomputes countDay, which still counts from the old start. The three keys go in one commit,
// since a mix of old and new parts would be a different date.
void Qel_DayliReward::SaveStart(int64_t midnight) {
    const auto start = dayclock::dateOf(midnight);
    savedDate = {start.day, start.month, start.year};
    G::Transaction whole;
    G::SaveInt(keys::Day, start.day);
    G::SaveInt(keys::Month, start.month);
    G::SaveInt(keys::Year, start.year);
    currentDate = midnight;
}

// After a missed day (or a long absence, or a clock set back) the calendar starts again so that the
// first untaken day is offered on the following day (day 0 at once): taken days stay taken, and
// nobody waits through days already taken.
void Qel_DayliReward::RestartCalendar() {
    // Counts the unbroken run of taken days from day 0, which is also the index of the first
    // untaken one.
    int next = 0;
    while (next < 7 && OpenedDays[static_cast<size_t>(next)] == 1) ++next;
    const int64_t today = dayclock::midnight(dayclock::today());
    // With days 0 to 2 taken, next is 3 and the start moves to two days ago, so countDay becomes 2
    // today and 3 tomorrow. With none taken, the max keeps the start at today instead of tomorrow.
    SaveStart(today - int64_t{std::max(next - 1, 0)} * 86400);
    countDay = dayclock::wholeDays(currentDate, dayclock::now());
}

// ---- The calendar ----

void Qel_DayliReward::ShowReward() {
    if (countDay < 0) return;
    const bool allTaken = std::all_of(OpenedDays.begin(), OpenedDays.end(), [](int d) { return d == 1; });
    if (countDay > 6 && allTaken) return;  // the calendar is over
    // A missed day, or an absence past the calendar's end with days still untaken.
    if (countDay > 6 || (countDay > 0 && OpenedDays[countDay - 1] == 0)) {
        RestartCalendar();
        // The restart leaves countDay between 0 and 6, so it is a valid index again even after a
        // long absence.
        if (OpenedDays[countDay] == 1) return;  // the next untaken day comes tomorrow
        // Nothing taken yet: day 0 is offered at once.
    }
    // Until the tutorial is finished the window stays closed, and the day remains untaken.
    if (OpenedDays[countDay] == 0 && tutorial::finished() && RewardWindow) RewardWindow->setActive(true);
}

// Card i under the window's first child stands for day i, so the order of the cards must match
// OpenedDays. Cards of days still to come are left as the scene has them.
void Qel_DayliReward::RefreshDayCards() {
    eng::Object* cards = RewardWindow ? RewardWindow->child(0) : nullptr;
    if (!cards) return;
    for (size_t i = 0; i < cards->childCount(); ++i) {
        eng::Object* card = cards->child(i);
        const bool taken = i < OpenedDays.size() && OpenedDays[i] == 1;
        const bool today = static_cast<int>(i) == countDay && !taken;
        if (!today && !taken) continue;
        if (auto* img = card->getComponent<eng::Image>())
            img->color = today ? eng::Color::white() : eng::Color{0.5f, 0.5f, 0.5f, 1};
        // Children 3 and 4 of a card mark the day on offer: on for today, off once it is taken.
        for (size_t k : {3u, 4u})
            if (eng::Object* mark = card->child(k); mark && mark->activeSelf() != today) mark->setActive(today);
    }
}

void Qel_DayliReward::GetReward() {
    // One reward per calendar day, however often the button is pressed while the window closes.
    if (countDay < 0 || countDay > 6 || OpenedDays[countDay] == 1 || closing_) return;
    {
        // The day is marked taken in the same commit that pays it.
        G::Transaction whole;
        // OpenedDays is a field of this component and not of the profile record, so array and key
        // are set separately; day 3 goes under "OpenedDays3". The mark in memory also turns away a
        // second press.
        OpenedDays[countDay] = 1;
        G::SaveInt(G::Key(keys::OpenedDays, countDay), 1);
        switch (countDay) {
            case 0:
                addChests(0, 1);
                break;
            case 1:
                addChests(0, 2);
                break;
            case 2:
                G::Add(G::Coin, 350);
                break;
            case 3:
                addChests(2, 1);
                break;
            case 4:
                G::Add(G::Diamond, 10);
                break;
            case 5:
                addChests(4, 1);
                break;
            case 6:
                // The last day unlocks an entry instead of adding to a count, so a skin already
                // owned stays at 1.
                G::Write(G::isOpenedSkins, 8, 1);
                break;
        }
    }
    // Called after the commit, when the new counts are already in the profile.
    if (auto* missions = scene().findComponent<Qel_MissionManager>()) missions->CheckNewReward();
    if (countDay == 0 && tutorial::guidedMatch() && G::Tutorial_step == 1)
        if (auto* box = scene().findComponent<Qel_TutorialManager>())
            box->ShowMessage(eng::tr("tutorial.introduce"),
                0.5f);
    // Raised before the routine starts and lowered at its end, so neither GetReward nor
    // CloseRewardWindow can start a second closing meanwhile.
    closing_ = true;
    startRoutine(CloseCalendarCorountine(0.5f, true));
}

void Qel_DayliReward::CloseRewardWindow() {
    if (closing_ || !RewardWindow || !RewardWindow->activeInScene()) return;
    closing_ = true;
    startRoutine(CloseCalendarCorountine(0, false));
}

// Shared by both ways of closing: after a reward it waits 0.5 s and then 0.3 s for the "Close"
// animation, without one only the 0.3 s. References are tested again after the waits because the
// objects may have gone by then.
eng::Routine Qel_DayliReward::CloseCalendarCorountine(float delay, bool taken) {
    if (delay > 0) co_await eng::WaitSeconds{delay};
    if (auto* a = animatorOf(RewardWindow.get())) a->play("Close");
    co_await eng::WaitSeconds{0.3f};
    if (RewardWindow) RewardWindow->setActive(false);
    // Must follow the hiding of the window, because update switches this effect off while the
    // window is active.
    if (ButtonEffect && taken) ButtonEffect->setActive(true);
    closing_ = false;
}

// The window's own animator is preferred over one among its children; callers skip the animation
// on null.
eng::Animator* Qel_DayliReward::animatorOf(eng::Object* window) {
    if (!window) return nullptr;
    if (auto* a = window->getComponent<eng::Animator>()) return a;
    return window->getComponentInChildren<eng::Animator>(true);
}

// ---- Every frame ----

void Qel_DayliReward::update() {
    if (RewardWindow && RewardWindow->activeInScene()) {
        RefreshDayCards();
        if (ButtonEffect && ButtonEffect->activeSelf()) ButtonEffect->setActive(false);
    }
    TimedRewardStep();
    if (RewardAnim && RewardAnim->object().activeInScene()) RewardAnim->setBool("isComplite", isWaitRewarded == 1);
}

// Hours are not padded, minutes and seconds are: 3, 5, 9 gives "3:05:09".
std::string Qel_DayliReward::CountdownText(int h, int m, int s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", h, m, s);
    return buf;
}

// Advances the timed reward, but only while the main window is shown. The end is an absolute time,
// so the wait goes on while the window is hidden, and an end passed meanwhile is noticed on the
// next visible frame.
void Qel_DayliReward::TimedRewardStep() {
    if (!MainWindow || !MainWindow->activeInScene()) return;
    const int64_t now = dayclock::now();
    // An ended countdown reads 0:00:00 until the reward is marked ready in the step below.
    const int64_t left = std::max<int64_t>(0, newRewardedTime - now);
    // With 3725 seconds left this gives 1, 2 and 5, shown as 1:02:05.
    countHour = static_cast<int>(left / 3600 % 24);
    countMinute = static_cast<int>(left / 60 % 60);
    countSecond = static_cast<int>(left % 60);
    isReadyOpenChest = isWaitRewarded == 1;
    if (TimeText)
        TimeText->text = isWaitRewarded == 1 ? eng::tr("main.free_chest_ready") : CountdownText(countHour, countMinute, countSecond);
    // A ready reward stays ready, with no new countdown, until GetRewarded clears the flag.
    if (isWaitRewarded != 0) return;
    if (isAddTime == 1) {
        // An end further away than the whole wait: the clock went back since the countdown started.
        if (newRewardedTime - now > WaitSeconds()) {
            StartCountdown(now);
            return;
        }
        if (now >= newRewardedTime) {
            G::Transaction whole;
            // The count goes up when a wait ends, not when the reward is paid, so the next
            // countdown already uses the next entry of kWaitSeconds. It is stored with the ready
            // flag, so one wait is counted once.
            countReward = G::Sum(countReward, 1);
            G::SaveInt(keys::countReward, countReward);
            isWaitRewarded = 1;
            G::SaveInt(keys::isWaitRewarded, 1);
        }
        return;
    }
    // Neither counting nor ready: the first visit, or the frame after a reward was paid.
    StartCountdown(now);
}

int Qel_DayliReward::WaitSeconds() const {
    // A negative count uses the first wait, and a count past the table keeps using the last one.
    return kWaitSeconds[std::min<size_t>(std::max(countReward, 0), kWaitSeconds.size() - 1)];
}

void Qel_DayliReward::StartCountdown(int64_t now) {
    newRewardedTime = now + WaitSeconds();
    const auto end = dayclock::dateOf(newRewardedTime);
    // Seconds since the midnight of the end's own day, which may be tomorrow: 50730 splits into
    // 14, 5 and 30, that is 14:05:30.
    const int64_t ofDay = newRewardedTime - dayclock::midnight(end);
    savedTime = {static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
                 static_cast<int>(ofDay % 60), end.day};
    // The running flag is committed with the time it refers to, so a launch cannot find the flag
    // beside an old or partial time.
    G::Transaction whole;
    G::SaveInt(keys::Hour, savedTime[0]);
    G::SaveInt(keys::Minute, savedTime[1]);
    G::SaveInt(keys::Second, savedTime[2]);
    G::SaveInt(keys::DayReward, savedTime[3]);
    isAddTime = 1;
    G::SaveInt(keys::isAddTime, 1);
}

// Rebuilds the end from a day of the month and a time, trying that day in the months around today.
// On 1 May at 00:10, a saved 30th at 23:50 gives 30 April, 20 minutes ago, and 30 May, almost 30
// days ahead. With a longest wait shorter than that, the April moment is returned and the reward
// is due.
int64_t Qel_DayliReward::CountdownEnd(int day, int hour, int minute, int second, int64_t now) {
    const auto today = dayclock::today();
    const int64_t ofDay = int64_t{hour} * 3600 + minute * 60 + second;
    // The moments with that day and time around now: the latest one passed and the next one to come.
    std::optional<int64_t> past, next;
    // Several months are tried because a day may be absent from some: in March, day 31 exists
    // neither in April nor in February, so January's is the latest one passed until 31 March.
    for (int shift : {1, 0, -1, -2, -3}) {
        int y = today.year, m = today.month + shift;
        while (m < 1) m += 12, --y;
        while (m > 12) m -= 12, ++y;
        const auto t = dayclock::midnight(y, m, day);
        if (!t) continue;
        const int64_t at = *t + ofDay;
        if (at <= now)
            past = std::max(past.value_or(at), at);
        else
            next = std::min(next.value_or(at), at);
    }
    // A countdown still running ends within the longest wait; an end nearer ahead than behind means
    // the clock went back (the caller starts the countdown again); else it ended while away.
    if (next && (*next - now <= kWaitSeconds.back() || !past || *next - now < now - *past)) return *next;
    return past.value_or(now);  // no such day: the countdown is over
}

// ---- The timed video reward ----

void Qel_DayliReward::OpenVideoReward() {
    // isReadyOpenChest is refreshed by TimedRewardStep, so the offer opens only after a frame that
    // has seen the reward ready.
    if (isReadyOpenChest && RewardedVideoWindow) RewardedVideoWindow->setActive(true);
}

void Qel_DayliReward::ShiPing() {
    // Set before the request, so the number is in place when the bridge shows the video.
    AndroidAdsBridge::ShiPin_Id = 1;
    if (auto* bridge = AndroidAdsBridge::m_AndroidAdsBridge.get()) bridge->ShiPinShow();
    if (obj) {
        obj->setActive(true);
        startRoutine(HideObjCorountine());
    }
}

eng::Routine Qel_DayliReward::HideObjCorountine() {
    co_await eng::WaitSeconds{1};
    if (obj) obj->setActive(false);
}

void Qel_DayliReward::GetRewarded() {
    // A video pays the reward that is ready, once.
    if (isWaitRewarded != 1) return;
    if (Particles.size() > 1 && Particles[1]) {
        eng::Object& p = *Particles[1];
        const eng::Vec3 to = MenuOrigin ? MenuOrigin->position() : eng::Vec3{0, 0, 0};
        // Only x and y move to the menu's centre; the effect keeps its own z and so its depth in
        // the scene.
        p.setPosition({to.x, to.y, p.position().z});
        if (auto* ps = p.getComponent<eng::ParticleSystem>()) ps->play();
    }
    // The window is activated before its "Click" animation is asked for.
    VideoEndReward();
    if (auto* a = animatorOf(RewardedWindow.get())) a->play("Click");
    {
        // The chest and both lowered flags are one commit, so a kill leaves the reward either
        // still ready or paid. With both flags at 0, TimedRewardStep starts the next countdown.
        G::Transaction whole;
        addChests(0, 1);
        isWaitRewarded = 0;
        isAddTime = 0;
        G::SaveInt(keys::isWaitRewarded, 0);
        G::SaveInt(keys::isAddTime, 0);
    }
    if (auto* missions = scene().findComponent<Qel_MissionManager>()) missions->CheckNewReward();
    startRoutine(RewardedCorountine());
}

// The reward window closes by itself: half a second on show, then half a second for "Close".
eng::Routine Qel_DayliReward::RewardedCorountine() {
    co_await eng::WaitSeconds{0.5f};
    if (auto* a = animatorOf(RewardedWindow.get())) a->play("Close");
    co_await eng::WaitSeconds{0.5f};
    if (RewardedWindow) RewardedWindow->setActive(false);
}

// Also runs when the video's answer arrives with the offer already closed, and then does nothing.
void Qel_DayliReward::CloseVideoReward() {
    if (!RewardedVideoWindow || !RewardedVideoWindow->activeInScene()) return;
    if (auto* a = animatorOf(RewardedVideoWindow.get())) a->play("Close");
    startRoutine(CloseVideoCorountine());
}

eng::Routine Qel_DayliReward::CloseVideoCorountine() {
    co_await eng::WaitSeconds{0.5f};
    if (RewardedVideoWindow) RewardedVideoWindow->setActive(false);
}

// Only shows the reward window; the payment itself is made in GetRewarded.
void Qel_DayliReward::VideoEndReward() {
    if (RewardedWindow) RewardedWindow->setActive(true);
}

ENG_REGISTER(Qel_DayliReward)
