/*
 * Lays out the windows of the real Main and Game scenes at several screen sizes and checks that
 * what they draw stays on screen and that their controls do not overlap. For each table row the
 * test switches the listed objects on, along with their parents, collects the visible pieces from
 * the first one down, measures their screen bounds and then puts the active flags back. Rows of
 * one scene share a single load, so that restoring step is what keeps one window from leaking into
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

// A window as the player can meet it: the objects shown (the window first, then what its own
// controllers show inside it), and the screen shapes it is laid out at.
struct Window {
    const char* scene;
    // The first path is the root that gets searched, so later paths must lie beneath it to be
    // checked; the last one names the window in failure messages.
    std::vector<const char*> shown;
    // Objects that would otherwise stay visible together with the shown ones, such as the Skins
    // tab while Coins is open.
    std::vector<const char*> hidden = {};
};

// Keep rows of the same scene together: the scene is loaded again whenever the name differs from
// the row before.
const Window kWindows[] = {
    {"Main", {"Canvas/MainWindow"}},
    {"Main", {"Canvas/MainWindow/TutorialLayer", "Canvas/MainWindow/TutorialLayer/Dim"}},
    {"Main", {"Canvas/ShopWindow"}},
    {"Main", {"Canvas/ShopWindow", "Canvas/ShopWindow/Body/Coins"}, {"Canvas/ShopWindow/Body/Skins"}},
    {"Main", {"Canvas/ShopWindow", "Canvas/ShopWindow/Body/Gems"}, {"Canvas/ShopWindow/Body/Skins"}},
    {"Main", {"Canvas/ShopWindow/SkinPreview", "Canvas/ShopWindow/SkinPreview/Skin0"}},
    {"Main", {"Canvas/ShopWindow/SkinPreview", "Canvas/ShopWindow/SkinPreview/Skin9"}},
    {"Main", {"Canvas/LeaderboardWindow"}},
    {"Main", {"Canvas/MissionWindow"}},
    {"Main", {"Canvas/RewardWindow"}},
    {"Main", {"Canvas/OpenedChestPanel"}},
    {"Main",
     {"Canvas/OpenedChestPanel", "Canvas/OpenedChestPanel/Panel/CardPanel",
      "Canvas/OpenedChestPanel/Panel/CardPanel/Back", "Canvas/OpenedChestPanel/Panel/CardPanel/Ok"},
     {"Canvas/OpenedChestPanel/Panel/Chest"}},
    {"Main", {"Canvas/CalendarWindow"}},
    {"Main", {"Canvas/RewardedVideoWindow"}},
    {"Main", {"Canvas/VideoRequest"}},
    {"Main", {"Canvas/RewardedWindow"}},
    {"Main", {"Canvas/LevelReward/LevelRewardWindow"}},
    {"Main", {"Canvas/StartMainWindow"}},
    {"Main", {"Canvas/SettingWindow"}},
    {"Main", {"Canvas/ControlsHelp"}},
    {"Main", {"Canvas/SelectFlagWindow"}},
    {"Main", {"Canvas/SelectAvatarWindow"}},
    {"Main", {"Canvas/LoadingScreen"}},
    {"Main", {"Canvas/StartLogoWindow"}},
    {"Main", {"Canvas/CheckInternetWindow"}},
    {"Main", {"Canvas/TutorialBox"}},
    {"Main", {"Canvas/HostPanels/Video"}},
    {"Main", {"Canvas/HostPanels/PromoWindow"}},
    {"Main", {"Canvas/HostPanels/QuitWindow"}},
    {"Game", {"Canvas/SettingWindow"}},
    {"Game", {"Canvas/ControlsHelp"}},
    {"Game", {"Canvas/GameOverWindow"}},
    {"Game", {"Canvas/TutorialBox"}},
    // The battle screen with every control it can show at once.
    {"Game", {"Canvas", "Canvas/TravelButtons", "Canvas/TravelButtons/TravelButton", "Canvas/DeadInfo",
              "Canvas/AllButtonsUi/Buttons/ReloadButton", "Canvas/AllButtonsUi/Buttons/PickUpButton",
              "Canvas/AllButtonsUi/Buttons/HealButton",
              "Canvas/AllButtonsUi/Buttons/SlotButtons/Slot2"}},
    {"Game", {"Navigator"}},
};

const eng::Vec2 kScreens[] = {{1024, 768}, {1280, 720}, {2340, 1080}, {720, 1280}};

// Texts, and the pictures that take taps (panels, buttons, veils); a decoration that takes no taps (a
// shine behind the shop, the hills) may run past the edges.
bool drawsSomething(eng::Object& o) {
    // Empty or fully transparent text does not count, so its bounds may lie anywhere.
    if (auto* t = o.getComponent<eng::Text>(); t && t->isActiveAndEnabled() && !t->text.empty() && t->color.a > 0)
        return true;
    if (auto* i = o.getComponent<eng::Image>(); i && i->isActiveAndEnabled() && i->color.a > 0 && i->raycastTarget)
        return true;
    return false;
}

bool isControl(eng::Object& o) {
    auto* b = o.getComponent<eng::Button>();
    auto* f = o.getComponent<eng::InputField>();
    return (b && b->isActiveAndEnabled()) || (f && f->isActiveAndEnabled());
}

// What a window shows, outside any scrolling list's viewport (a list's rows scroll into view).
void collect(eng::Object& o, std::vector<eng::Object*>& drawn, std::vector<eng::Object*>& controls) {
    // Checking only the object's own flag is enough, because the walk starts at a root known to be
    // active in the scene and stops at the first inactive object.
    if (!o.activeSelf()) return;
    if (drawsSomething(o)) drawn.push_back(&o);
    if (isControl(o)) controls.push_back(&o);
    // The masked object itself has already been added above, so the viewport must still fit the
    // screen; only its contents are skipped.
    if (auto* m = o.getComponent<eng::Mask>(); m && m->enabled()) return;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (eng::Object* c = o.child(i)) collect(*c, drawn, controls);
}

// Gives the shared area in square pixels. Rects 100x50 at (0,0) and (90,40) share 10 by 10, so
// 100. Both sides must be positive: rects 10 apart in both directions give -10 and -10, whose
// product would look like an overlap of 100. Touching edges give 0.
float overlap(const eng::Rect& a, const eng::Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

std::string describe(eng::Vec2 screen) {
    return std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
}

class WindowLayoutTest : public ProfileFixture {};

// Every window of the menu and the match, at 4:3, 16:9, 19.5:9 and portrait: nothing it draws runs off
// the screen, and no two of its buttons lie on each other.
TEST_F(WindowLayoutTest, EveryWindowFitsEveryScreenWithoutControlsOnEachOther) {
    store().setInt("TutorialStage", 3);
    // Stored before Main loads, so that the calendar does not open by itself.
    store().setInt("OpenedDays0", 1);
    eng::engine().readBuildList();
    std::string loaded;
    for (const Window& w : kWindows) {
        if (loaded != w.scene) {
            // The previous row ended on the last entry of kScreens, so the size is reset to make
            // each scene start from the same one.
            eng::setScreenSize({1280, 720});
            eng::engine().loadSceneNow(w.scene);
            frames(2);
            loaded = w.scene;
        }
        // Each object shown with the parents it stands in (a preview in its shop), outermost first.
        std::vector<eng::Object*> shown;
        eng::Object* root = nullptr;
        for (const char* path : w.shown) {
            eng::Object* o = scene().find(path);
            ASSERT_NE(o, nullptr) << path;
            if (!root) root = o;
            std::vector<eng::Object*> chain;
            // Inserting at the front puts the outermost parent first: Canvas, ShopWindow,
            // SkinPreview. Without the parents a listed object could be active itself and still
            // not show.
            for (eng::Object* p = o; p; p = p->parent()) chain.insert(chain.begin(), p);
            shown.insert(shown.end(), chain.begin(), chain.end());
        }
        std::vector<eng::Object*> hidden;
        for (const char* path : w.hidden) hidden.push_back(scene().find(path));
        std::vector<bool> before;
        // A parent shared by two paths is listed twice. Its flag is read just before it is
        // switched on, so the first entry holds the original state and the second holds true.
        for (eng::Object* o : shown) before.push_back(o->activeSelf()), o->setActive(true);
        for (eng::Object* o : hidden)
            if (o) o->setActive(false);
        ASSERT_TRUE(root->activeInScene()) << w.shown.front();
        for (eng::Vec2 screen : kScreens) {
            eng::setScreenSize(screen);
            // No frame runs between sizes, so layout is requested directly; the bounds read below
            // depend on it.
            scene().system<eng::UiSystem>().layout();
            std::vector<eng::Object*> drawn, controls;
            collect(*root, drawn, controls);
            const std::string where = std::string(w.scene) + " " + w.shown.back() + " at " + describe(screen);
            // Allows one pixel of slack on each side: at 1280 wide, x may run from -1 to 1281.
            const eng::Rect screenRect{-1, -1, screen.x + 2, screen.y + 2};
            for (eng::Object* o : drawn) {
                auto b = eng::uiScreenBounds(*o);
                // Objects without bounds or with no area cover nothing on screen.
                if (!b || b->w <= 0 || b->h <= 0) continue;
                const bool inside = b->x >= screenRect.x && b->y >= screenRect.y &&
                                    b->x + b->w <= screenRect.x + screenRect.w &&
                                    b->y + b->h <= screenRect.y + screenRect.h;
                EXPECT_TRUE(inside) << where << ": " << o->path() << " at " << b->x << "," << b->y << " size "
                                    << b->w << "x" << b->h;
            }
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    eng::Object *a = controls[i], *c = controls[j];
                    // A control nested in another lies on it by design, so only unrelated ones are
                    // compared.
                    if (a->isDescendantOf(*c) || c->isDescendantOf(*a)) continue;
                    auto ra = eng::uiScreenBounds(*a), rc = eng::uiScreenBounds(*c);
                    if (!ra || !rc) continue;
                    // Less than one square pixel is accepted, so a sliver of 2 by 0.4 passes while
                    // 2 by 2 fails.
                    EXPECT_LT(overlap(*ra, *rc), 1.f) << where << ": " << a->path() << " lies on " << c->path();
                }
        }
        // No earlier state is recorded for these, so a path in the hidden list must be one that is
        // normally active.
        for (eng::Object* o : hidden)
            if (o) o->setActive(true);
        // Goes backwards so the first record of a repeated parent is applied last. A closed
        // ShopWindow listed twice has false, then true; going forwards would end on true and leave
        // it open for the next row.
        for (size_t i = shown.size(); i-- > 0;) shown[i]->setActive(before[i]);
    }
    // The screen size is global and outlives the test.
    eng::setScreenSize({1280, 720});
}

}  // namespace
