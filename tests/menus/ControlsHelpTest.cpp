#include <gtest/gtest.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "player/DesktopBindings.h"
#include "tests/profile/ProfileFixture.h"

namespace {

using profile_test::ProfileFixture;

class ControlsHelpTest : public ProfileFixture {};

// Both settings windows carry the help, and it is written from the controls' own table: every key and
// button the fighter answers to is on it, on the row of its action.
TEST_F(ControlsHelpTest, BothSettingsWindowsListEveryBoundKey) {
    store().setInt("TutorialStage", 3);
    store().setInt("OpenedDays0", 1);  // no calendar over the menu
    eng::engine().readBuildList();
    const auto rows = player::desktopHelpRows();
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].keys, "A / D");
    EXPECT_EQ(rows[0].pad, "left stick");
    EXPECT_EQ(rows[1].pad, "right stick; right trigger");
    EXPECT_EQ(rows[7].pad, "left shoulder / right shoulder");
    EXPECT_EQ(rows[2].keys, "Space, W, ↑");
    EXPECT_EQ(rows[8].keys, "M");
    EXPECT_EQ(rows[8].pad, "Back");
    EXPECT_EQ(rows[9].keys, "T, Enter");  // the door's or passage's button
    EXPECT_EQ(rows[9].pad, "D-pad up");
    EXPECT_EQ(rows[10].keys, "Enter, Space");  // a message's OK
    EXPECT_EQ(rows[10].pad, "A");
    for (const char* scene : {"Game", "Main"}) {
        eng::engine().loadSceneNow(scene);
        frames(480);  // the menu's logo and loading window come first
        // The help is written when its panel first shows: open the settings, then the panel's button.
        this->scene().find("Canvas/SettingWindow")->setActive(true);
        frames(60);  // the window's opening animation
        auto* button = this->scene().find(std::string("Canvas/SettingWindow/Panel/Controls"));
        ASSERT_NE(button, nullptr) << scene;
        ASSERT_TRUE(eng::tapObject(*button)) << scene;
        frames(3);
        ASSERT_TRUE(this->scene().find("Canvas/ControlsHelp")->activeInScene()) << scene;
        const std::string base = "Canvas/ControlsHelp/Panel/";
        auto column = [&](const char* name) {
            auto* o = this->scene().find(base + name);
            EXPECT_NE(o, nullptr) << scene << " " << name;
            auto* t = o ? o->getComponent<eng::Text>() : nullptr;
            return t ? t->text : std::string();
        };
        std::string actions = column("Actions"), keys = column("Keys"), pads = column("Pads");
        for (const auto& r : rows) {
            EXPECT_NE(actions.find(r.action), std::string::npos) << scene << ": " << r.action;
            EXPECT_NE(keys.find(r.keys), std::string::npos) << scene << ": " << r.keys;
            EXPECT_NE(pads.find(r.pad), std::string::npos) << scene << ": " << r.pad;
        }
    }
}

}  // namespace
