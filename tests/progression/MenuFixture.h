/*
 * Builds a small menu scene as JSON and lets tests load it at a chosen clock time. Short helpers
 * turn names, components and children into scene objects, and menuScene nests them under a canvas,
 * a menu object with the mission and calendar managers, and a bridge. Components point at other
 * objects by path strings, so a renamed or moved object needs its paths changed too. The fixture
 * sets the clock, loads the scene, fills the profile and runs one frame; tests then reach objects
 * by path.
 */
#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "progression/Qel_DayliReward.h"
#include "tests/profile/ProfileFixture.h"

namespace menu_test {

using nlohmann::json;

// Scene objects in the scene format, kept short.
inline json O(const std::string& name, json comps = json::array(), json children = json::array(), bool active = true) {
    // Writes a key only when it differs from the default: empty components or children are
    // dropped, and active appears only when it is false. A null JSON value counts as empty too, so
    // a caller may pass {} for no children.
    json o = {{"name", name}};
    if (!comps.empty()) o["components"] = comps;
    if (!children.empty()) o["children"] = children;
    if (!active) o["active"] = false;
    return o;
}
inline json T(const std::string& name, const std::string& text = "") {
    // The innermost braces form key and value pairs, the next level makes them one object, and
    // json::array keeps the outer list an array. Without the explicit array call the library would
    // guess the type from the contents.
    return O(name, json::array({{{"type", "Text"}, {"text", text}}}));
}
inline json I(const std::string& name, const std::string& picture = "", json children = json::array(), bool active = true) {
    // Differs from the text helper in taking children and an active flag, since pictures here also
    // serve as containers and as hidden objects.
    return O(name, json::array({{{"type", "Image"}, {"picture", picture}}}), children, active);
}

// The menu's progression windows at their smallest: missions with the card template, the chest
// window with four cards, the owned list, the calendar with seven cards, the timed reward, the bridge
// and the desktop host's panels. Names follow the scene's.
inline json menuScene() {
    // The mission card is a template and starts inactive. Its Claim button starts non-interactable
    // and its Cover hidden, so a test that finds either changed knows that the code under test did
    // it.
    json card = O("Card", json::array(),
                  json::array({O("IconFrame", json::array(), json::array({I("Icon")})), T("Title"), T("Description"),
                               T("Stars"), O("Money", json::array(), json::array({T("Coin"), I("CoinIcon"), T("Exp")})),
                               O("Claim",
                                 json::array({{{"type", "Image"}},
                                              {{"type", "Button"}, {"interactable", false}}}),
                                 json::array({I("Fill"), T("Label")})),
                               O("Cover", json::array(), json::array(), false)}),
                  false);
    // Five icons, named Chest0 to Chest4; the mission manager's IconChest list further down refers
    // to them by these names.
    json icons = json::array();
    for (int i = 0; i < 5; ++i) icons.push_back(I("Chest" + std::to_string(i), "chest_closed_" + std::to_string(i)));
    json missionWindow = O("MissionWindow", json::array(),
                           json::array({O("List", json::array(), json::array({card})), T("DayStars"), T("WeekStars"),
                                        I("DayBar"), O("Icons", json::array(), icons)}));
    json cards = json::array();
    for (int i = 0; i < 4; ++i) {
        // A reward card keeps its parts under Face, with the amount and the small picture together
        // in Box. Both flashes start hidden.
        json face = O("Face", json::array(),
                      json::array({I("Big"), O("Box", json::array(), json::array({T("Amount"), I("Small")})),
                                   O("Flash1", json::array(), json::array(), false),
                                   O("Flash2", json::array(), json::array(), false)}));
        cards.push_back(O("Card" + std::to_string(i), json::array(), json::array({face})));
    }
    // Closed and opened pictures share an index, so entry 2 is chest_closed_2 in one list and
    // chest_open_2 in the other.
    json sprites = json::array(), opened = json::array(), cardRefs = json::array();
    for (int i = 0; i < 5; ++i) {
        sprites.push_back("chest_closed_" + std::to_string(i));
        opened.push_back("chest_open_" + std::to_string(i));
    }
    // These paths must match where the cards are placed below: under CardPanel, inside
    // ChestWindow, on the canvas.
    for (int i = 0; i < 4; ++i) cardRefs.push_back("Canvas/ChestWindow/CardPanel/Card" + std::to_string(i));
    // The window, its card panel and both its buttons start hidden. It names the owned list as its
    // CaseManager, and that list names this window as its PlaceManager, so the two depend on each
    // other and both must be in the scene.
    json chestWindow = O("ChestWindow",
                         json::array({{{"type", "Qel_PlaceOfChestManager"},
                                       {"ChestImage", "Canvas/ChestWindow/Chest"},
                                       {"CardPanel", "Canvas/ChestWindow/CardPanel"},
                                       {"ChestSprite", sprites},
                                       {"OpenedChestSprite", opened},
                                       {"Cards", cardRefs},
                                       {"BackButtonObj", "Canvas/ChestWindow/Back"},
                                       {"OkButtonObj", "Canvas/ChestWindow/Ok"},
                                       {"BigSpriteReward", {"coins_big", "gems_big"}},
                                       {"SmallSpriteReward", {"coin", "gem"}},
                                       {"CaseManager", "Canvas/RewardWindow"}}}),
                         json::array({I("Chest"), O("CardPanel", json::array(), cards, false),
                                      O("Back", json::array({{{"type", "Button"}, {"target", "Canvas/ChestWindow"},
                                                              {"operation", "BackButton"}}}),
                                        json::array(), false),
                                      O("Ok", json::array(), json::array(), false)}),
                         false);
    // Builds the rows and the two path lists in one loop so that they stay in step: index 3 means
    // Row3, its Chest picture and its Count text.
    json rows = json::array(), allChest = json::array(), counts = json::array();
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back(O("Row" + n, json::array(), json::array({I("Chest"), T("Count")})));
        allChest.push_back("Canvas/RewardWindow/List/Content/Row" + n + "/Chest");
        counts.push_back("Canvas/RewardWindow/List/Content/Row" + n + "/Count");
    }
    // Content carries a RectTransform because the manager's _content field refers to it. The
    // window itself and the NoChest notice start hidden.
    json owned = O("RewardWindow",
                   json::array({{{"type", "Qel_Case_Manager"},
                                 {"AllChest", allChest},
                                 {"ChestObj", "Canvas/FlyingChest"},
                                 {"OpenedChestPanel", "Canvas/ChestWindow"},
                                 {"CountsChestText", counts},
                                 {"PlaceManager", "Canvas/ChestWindow"},
                                 {"_content", "Canvas/RewardWindow/List/Content"},
                                 {"TextNoChest", "Canvas/RewardWindow/NoChest"},
                                 {"Coin", "Canvas/RewardWindow/Coin"},
                                 {"Gems", "Canvas/RewardWindow/Gems"}}}),
                   json::array({O("List", json::array(),
                                  json::array({O("Content", json::array({{{"type", "RectTransform"}}}), rows)})),
                                O("NoChest", json::array(), json::array(), false), T("Coin"), T("Gems")}),
                   false);
    // Seven entries, Day0 to Day6, one for each day of the calendar. Glow and Take start hidden on
    // each.
    json days = json::array();
    for (int i = 0; i < 7; ++i)
        days.push_back(I("Day" + std::to_string(i), "",
                         json::array({T("Name"), I("Prize"), T("Amount"), O("Glow", json::array(), json::array(), false),
                                      O("Take", json::array(), json::array(), false)})));
    json calendar = O("CalendarWindow", json::array(), json::array({O("Days", json::array(), days)}), false);
    // The badges and the calendar glow start hidden, so finding one shown means that a manager
    // turned it on.
    json mainWindow = O("MainWindow", json::array(),
                        json::array({T("Time"), O("MissionBadge", json::array(), json::array(), false),
                                     O("ChestBadge", json::array(), json::array(), false),
                                     O("CalendarGlow", json::array(), json::array(), false)}));
    // BackWindows and BackButtons are parallel lists: the first window goes with the first button,
    // and so on. Video pairs with its Close, ChestWindow with Back and MissionWindow with Close.
    // Add to both or to neither.
    json host = O("HostPanels",
                  json::array({{{"type", "DesktopHostPanel"},
                                {"Receiver", "Bridge"},
                                {"VideoPanel", "Canvas/HostPanels/Video"},
                                {"VideoCountdown", "Canvas/HostPanels/Video/Countdown"},
                                {"VideoBar", "Canvas/HostPanels/Video/Bar"},
                                {"PromoPanel", "Canvas/HostPanels/Promo"},
                                {"QuitPanel", "Canvas/HostPanels/Quit"},
                                {"BackWindows", {"Canvas/HostPanels/Video", "Canvas/ChestWindow", "Canvas/MissionWindow"}},
                                {"BackButtons", {"Canvas/HostPanels/Video/Close", "Canvas/ChestWindow/Back",
                                                 "Canvas/MissionWindow/Close"}}}}),
                  json::array({O("Video", json::array(),
                                 json::array({T("Countdown"), I("Bar"),
                                              O("Close", json::array({{{"type", "Button"},
                                                                       {"target", "Canvas/HostPanels"},
                                                                       {"operation", "CloseVideo"}}}))}),
                                 false),
                               O("Promo", json::array(), json::array(), false),
                               O("Quit", json::array(), json::array(), false)}));
    // Must come before the canvas is built, because the canvas takes a copy of this JSON and a
    // later change would not reach the scene. The host panel's BackButtons list expects this Close
    // by path.
    missionWindow["children"].push_back(
        O("Close", json::array({{{"type", "Button"}, {"target", "Canvas/MissionWindow"}, {"operation", "Hide"}}})));
    // The objects here that belong to no window, such as FlyingChest and Centre, are targets of
    // the managers' references below.
    json canvas = O("Canvas", json::array(),
                    json::array({mainWindow, missionWindow, chestWindow, owned, calendar,
                                 O("VideoOffer", json::array(), json::array(), false),
                                 O("Rewarded", json::array(), json::array(), false),
                                 O("Sending", json::array(), json::array(), false), I("FlyingChest", "", {}, false),
                                 O("Centre"), host}));
    json missionRefs = {{"type", "Qel_MissionManager"},
                        {"MissionWindow", "Canvas/MissionWindow"},
                        {"CaseMission", "Canvas/MissionWindow/List/Card"},
                        {"DayliStarText", "Canvas/MissionWindow/DayStars"},
                        {"WeekStarText", "Canvas/MissionWindow/WeekStars"},
                        {"DayliSliderImage", "Canvas/MissionWindow/DayBar"},
                        {"WarningMission", "Canvas/MainWindow/MissionBadge"},
                        {"WarningChest", "Canvas/MainWindow/ChestBadge"},
                        {"IconChest", json::array()},
                        {"ChestSprite", opened},
                        {"ChestObj", "Canvas/FlyingChest"},
                        {"ChestOpenPanel", "Canvas/ChestWindow"},
                        {"PlaceManager", "Canvas/ChestWindow"},
                        {"MenuOrigin", "Canvas/Centre"},
                        {"IconMission", {"icon_kill", "icon_star", "icon_coin"}}};
    // Fills the list left empty above with the paths of the five icons in MissionWindow.
    for (int i = 0; i < 5; ++i) missionRefs["IconChest"].push_back("Canvas/MissionWindow/Icons/Chest" + std::to_string(i));
    json daily = {{"type", "Qel_DayliReward"},
                  {"obj", "Canvas/Sending"},
                  {"RewardWindow", "Canvas/CalendarWindow"},
                  {"ButtonEffect", "Canvas/MainWindow/CalendarGlow"},
                  {"MainWindow", "Canvas/MainWindow"},
                  {"RewardedVideoWindow", "Canvas/VideoOffer"},
                  {"RewardedWindow", "Canvas/Rewarded"},
                  {"TimeText", "Canvas/MainWindow/Time"}};
    // Both managers sit on the object named Menu, which is where startMenu looks for the calendar.
    // Bridge stands beside the canvas under the name that the host panel gives as its Receiver.
    return {{"objects",
             json::array({canvas, O("Menu", json::array({missionRefs, daily})),
                          O("Bridge", json::array({{{"type", "AndroidAdsBridge"}}}))})}};
}

// The menu scene on a clock: loaded (and reloaded, as a return from a match does) at a set time.
class MenuFixture : public profile_test::ProfileFixture {
protected:
    // Gives tests a fixed noon to start from, so that results do not depend on the real date; a
    // test may set another time before it loads the menu.
    void SetUp() override {
        ProfileFixture::SetUp();
        setClock("2026-03-10T12:00:00");
    }
    // A time string that the clock rejects fails the test here, but the assertion leaves only this
    // helper, not the test that called it.
    void setClock(const std::string& iso) { ASSERT_TRUE(eng::engine().clock().set(iso)); }
    // Moves the clock forward in seconds, so 300 stands for five minutes.
    void advance(double seconds) { eng::engine().clock().advance(seconds); }
    // Loads the menu as a menu start does: the profile load first, then the scene's first frame.
    eng::Scene& startMenu(json doc = menuScene()) {
        auto& s = load(doc, "Main");
        Qel_GlobalData::LoadTargets targets;
        // The calendar keeps its saved date and opened days in its own fields, so the profile load
        // is handed pointers to them. A document without that component still loads the rest, but
        // it must contain an object named Menu.
        if (auto* daily = s.find("Menu")->getComponent<Qel_DayliReward>()) {
            targets.savedDate = &daily->savedDate;
            targets.openedDays = &daily->OpenedDays;
        }
        Qel_GlobalData::LoadProfile(targets);
        // Runs after the profile load so that the components meet the stored values in their first
        // frame, not the defaults.
        frames(1);
        return s;
    }
    // Throws with the path in the message, so a mistyped path fails the test by name instead of
    // crashing on a null pointer.
    eng::Object& at(const std::string& path) {
        auto* o = scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class C>
    C& comp(const std::string& path) {
        auto* c = at(path).getComponent<C>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    // Holds the key for one frame. The release is pushed without running another, so it waits for
    // the caller's next frame.
    void pressKey(const std::string& key) {
        eng::engine().input().push({eng::InputEvent::Kind::KeyDown, 0, 0, 0, key});
        frames(1);
        eng::engine().input().push({eng::InputEvent::Kind::KeyUp, 0, 0, 0, key});
    }
    std::string text(const std::string& path) { return comp<eng::Text>(path).text; }
    // Asks for visibility in the scene, so an active object under a hidden window counts as not
    // shown.
    bool shown(const std::string& path) { return at(path).activeInScene(); }
    // The fallback of -999 tells a key that was never stored from one that holds 0.
    int storedInt(const std::string& key) { return store().getInt(key, -999); }
};

}  // namespace menu_test
