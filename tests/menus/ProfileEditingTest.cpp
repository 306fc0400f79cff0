/*
 * Drives the real menu through the player's profile and settings: buying and choosing avatars,
 * picking a flag, typing a name, switching sound and fullscreen. A test fills the store, opens the
 * menu, acts through taps or the menu's own methods, and then compares the widgets, the static
 * record G and the store. G outlives a scene, so a test that plays a new launch must reset it
 * before loading the menu again; what the menu then shows can only come from the store.
 */
#include "menus/FullscreenKey.h"
#include "profile/MenuSettings.h"
#include "menus/Qel_Main_Game.h"
#include "menus/Qel_Setting_Main_Manager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudio.h"
#include "tests/menus/MenuFixture.h"

namespace {

using menu_test::G;
using menu_test::MenuFixture;

// Ends in a slash because the flag's code, which names its entry in the list, is appended to it.
const char* kFlags = "Canvas/SelectFlagWindow/Panel/List/Content/";
const char* kEditor = "Canvas/StartMainWindow";

class ProfileEditingTest : public MenuFixture {
protected:
    // Clearing isFirstGame before the load skips the logo and the loading window. The two frames
    // let the menu fill in the widgets that the tests read.
    void openAtReturn() {
        G::isFirstGame = false;
        openMenu();
        frames(2);
    }
    // The cell's own image is the frame, enabled on the chosen avatar. Its child 0 is the avatar's
    // picture and child 1 the price; the lock is found by name.
    eng::Image& cell(int i) {
        return *at("Canvas/SelectAvatarWindow/Panel/Grid/Slot" + std::to_string(i) + "/Cell").getComponent<eng::Image>();
    }
    eng::Color picture(int i) { return cell(i).object().child(0)->getComponent<eng::Image>()->color; }
    // Reads the price's own switch and not activeInScene(), so it works while the avatar window is
    // closed.
    bool priceShown(int i) { return cell(i).object().child(1)->activeSelf(); }
};

// The tint of an avatar whose level is not reached, owned or not: at level 1 avatar 1 has it too.
const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1};

TEST_F(ProfileEditingTest, AvatarsNeedTheirLevelAndCoins) {
    struct Case {
        const char* what;
        int level, coins, tapped;
        int coinsAfter, chosenAfter;
        bool ownedAfter;
    };
    // Each refusal isolates one condition: 1000 coins do not help at level 4, and level 20, which
    // avatar 4 asks for, does not help with 349 coins. The purchase with exactly 250 coins shows
    // that the full price is enough and leaves 0. An owned avatar costs nothing, but its level
    // still counts.
    const Case cases[] = {
        {"level 4 cannot buy avatar 3", 4, 1000, 3, 1000, 0, false},
        {"level 15 buys avatar 3 with its 250", 15, 250, 3, 0, 3, true},
        {"too few coins", 20, 349, 4, 349, 0, false},
        {"avatar 1 is owned but needs level 5", 1, 100, 1, 100, 0, true},
        {"an owned avatar only changes the choice", 12, 100, 2, 100, 2, true},
    };
    for (const auto& c : cases) {
        // Both are cleared, or the avatar bought in one case would still be owned in the next.
        // This comes before the new level and coins are stored, as eraseAll() would wipe them too.
        G::ResetToDefaults();
        store().eraseAll();
        store().setInt("LevelPlayer", c.level);
        store().setInt("Coin", c.coins);
        openAtReturn();
        menu().SelectAvatar(c.tapped);
        EXPECT_EQ(G::Coin, c.coinsAfter) << c.what;
        EXPECT_EQ(menu().avatarSelectedNumber, c.chosenAfter) << c.what;
        EXPECT_EQ(G::isOpenedAvatars[c.tapped] == 1, c.ownedAfter) << c.what;
        EXPECT_TRUE(cell(c.chosenAfter).enabled()) << c.what << ": the frame marks the chosen cell";
        EXPECT_EQ(menu().AvatarsImage[0]->picture.name, "avatar" + std::to_string(c.chosenAfter)) << c.what;
    }
}

TEST_F(ProfileEditingTest, ABoughtAvatarStaysOwnedAndChosenAfterARestart) {
    store().setInt("LevelPlayer", 15);
    store().setInt("Coin", 250);
    openAtReturn();
    menu().SelectAvatar(3);
    EXPECT_FALSE(priceShown(3));
    EXPECT_EQ(picture(3), eng::Color::white());
    // The fallback of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(store().getInt("Coin", -1), 0);
    // The record forgets the purchase here, so the ownership and the choice checked below must
    // have been read back from the store. The reset also undoes isFirstGame, so the menu opens on
    // its launch path.
    G::ResetToDefaults();  // a new launch
    openMenu();
    frames(2);
    EXPECT_EQ(G::isOpenedAvatars[3], 1);
    EXPECT_EQ(menu().avatarSelectedNumber, 3);
    EXPECT_FALSE(priceShown(3));
    EXPECT_TRUE(cell(3).enabled());
}

TEST_F(ProfileEditingTest, AtLevelOneOnlyTheFirstAvatarIsDrawnInColour) {
    openAtReturn();
    EXPECT_EQ(picture(0), eng::Color::white());
    for (int i = 1; i < 7; ++i) EXPECT_EQ(picture(i), kGrey) << i;
    // Below its level an avatar shows a lock and the level to reach; at its level, its price.
    for (int i = 1; i < 7; ++i) {
        EXPECT_FALSE(priceShown(i)) << i;
        EXPECT_TRUE(cell(i).object().findChild("Lock")->activeSelf()) << i;
    }
    EXPECT_FALSE(cell(0).object().findChild("Lock")->activeSelf());
}

TEST_F(ProfileEditingTest, AtItsLevelAnAvatarNotBoughtShowsItsPriceAndNoLock) {
    // Level 15 reaches avatar 3 but not avatar 4, which needs 20, so one menu shows both sides of
    // the limit.
    store().setInt("LevelPlayer", 15);
    openAtReturn();
    EXPECT_TRUE(priceShown(3)) << "an avatar not bought keeps its price";
    EXPECT_FALSE(cell(3).object().findChild("Lock")->activeSelf());
    EXPECT_TRUE(cell(4).object().findChild("Lock")->activeSelf()) << "level 20 is still ahead";
}

TEST_F(ProfileEditingTest, APickedFlagShowsAtOnceButIsStoredOnlyOnConfirm) {
    openAtReturn();
    menu().OpenEditorCharaters("main_screen");
    // 0.55 s comes to 33 frames (0.55 * 60 + 0.5 = 33.5, cut to 33), enough for the fade behind
    // which the windows switch. A tap on the new window before that would come too early.
    seconds(0.55);
    ASSERT_TRUE(shown(kEditor));
    tap("Canvas/StartMainWindow/Panel/FlagButton");
    seconds(0.55);
    ASSERT_TRUE(shown("Canvas/SelectFlagWindow"));
    tap(std::string(kFlags) + "ad");  // in the first row
    EXPECT_EQ(menu().FlagImageMain->picture.name, "ad");
    EXPECT_EQ(menu().FlagSelected->picture.name, "ad");
    // Until Confirm the pick lives only in the pictures; the record still has the default flag and
    // the store has none.
    EXPECT_EQ(G::nameFlag, "us");
    EXPECT_FALSE(store().has("NumberFlag"));
    seconds(0.55);
    EXPECT_TRUE(shown(kEditor)) << "picking a flag goes back to the editor";
    // A name is needed, since Confirm does nothing while the field is blank.
    menu().NameInput->setText("Ana");
    tap("Canvas/StartMainWindow/Panel/Confirm");
    EXPECT_EQ(G::nameFlag, "ad");
    EXPECT_EQ(store().getText("NumberFlag"), "ad");
    EXPECT_EQ(store().getText("Nickname"), "Ana");
    EXPECT_EQ(menu().NicknameMain->text, "Ana");
    seconds(0.55);
    EXPECT_FALSE(shown(kEditor));
    EXPECT_TRUE(shown("Canvas/MainWindow"));
}

TEST_F(ProfileEditingTest, ConfirmingWithoutPickingKeepsTheStoredFlag) {
    store().setText("NumberFlag", "de");
    // Stage 3 is what makes the editor start filled in.
    store().setInt("TutorialStage", 3);
    openAtReturn();
    EXPECT_EQ(menu().FlagSelected->picture.name, "de") << "the editor starts filled in after the tutorial";
    EXPECT_EQ(menu().NameInput->text, "Player");
    // Called without opening the editor or picking a flag, so the flag it stores has to be the one
    // filled in at the start.
    menu().StartMain();
    EXPECT_EQ(store().getText("NumberFlag"), "de");
}

TEST_F(ProfileEditingTest, ConfirmWithAnEmptyNameDoesNothing) {
    openAtReturn();
    menu().OpenEditorCharaters("main_screen");
    seconds(0.55);
    for (const char* name : {"", "   "}) {
        menu().NameInput->setText(name);
        tap("Canvas/StartMainWindow/Panel/Confirm");
        // Longer than the fade, so a window switch set off by the tap would have shown by now.
        seconds(0.6);
        EXPECT_TRUE(shown(kEditor)) << '"' << name << '"';
        EXPECT_FALSE(store().has("Nickname"));
        EXPECT_EQ(G::Nickname, "Player");
    }
}

TEST_F(ProfileEditingTest, TheNameFieldTakesTypedAndPastedTextUpToItsLimit) {
    openAtReturn();
    at(kEditor).setActive(true);
    auto& field = *menu().NameInput;
    // Typed text goes to the focused field.
    field.setFocused(true);
    // Text arrives as a KeyDown event whose key is "text:" followed by UTF-8. The frame after each
    // push lets the field take it before the next check.
    auto type = [&](const std::string& text) {
        eng::InputEvent e;
        e.kind = eng::InputEvent::Kind::KeyDown;
        e.key = "text:" + text;
        eng::engine().input().push(e);
        frames(1);
    };
    type("Zoë");
    type(" 名字");  // one text event may carry several characters, as a paste does
    EXPECT_EQ(field.text, "Zoë 名字");
    // Only the tab and the line break are dropped; the letters around them are kept.
    type("\tab\ncd");
    EXPECT_EQ(field.text, "Zoë 名字abcd") << "no tabs or line breaks in a name";
    type("\xff\xfe!");
    EXPECT_EQ(field.text, "Zoë 名字abcd!") << "bytes that are no UTF-8 are dropped";
    // The limit counts characters, not bytes. The field holds 11 characters, so 5 more fit, "far
    // t", and the rest is cut. In UTF-8 those 11 already take 16 bytes, so a limit in bytes would
    // let nothing in.
    type("far too long for a name");
    EXPECT_EQ(field.text, "Zoë 名字abcd!far t") << "16 characters at most";
    EXPECT_EQ(field.characterLimit, 16);
}

TEST_F(ProfileEditingTest, TheSettingsPanelShowsTheProfileAndKeepsItsSwitchesInTheStore) {
    store().setText("Nickname", "Kira");
    store().setText("NumberFlag", "jp");
    openAtReturn();
    tap("Canvas/MainWindow/Settings");
    seconds(0.55);
    ASSERT_TRUE(shown("Canvas/SettingWindow"));
    auto& panel = *at("Canvas/SettingWindow").getComponent<Qel_Setting_Main_Manager>();
    EXPECT_EQ(panel.NickName->text, "Kira");
    EXPECT_EQ(panel.FlagImage->picture.name, "jp");
    EXPECT_EQ(panel.mManager.get(), &menu());
    EXPECT_EQ(panel.SoundState->text, "ON");
    tap("Canvas/SettingWindow/Panel/Sound/Switch");
    EXPECT_EQ(panel.SoundState->text, "OFF");
    // The key is missing until the switch is used, so the fallback of -1 would show if the tap had
    // changed only the label.
    EXPECT_EQ(store().getInt(MenuSettings::kSoundKey, -1), 0);
    tap("Canvas/SettingWindow/Panel/Screen/Switch");
    EXPECT_EQ(panel.FullscreenState->text, "ON");
    EXPECT_EQ(store().getInt(MenuSettings::kFullscreenKey, -1), 1);
}

// F11 and the FULLSCREEN switch are one setting: the open panel follows F11, the switch undoes it,
// and the next start comes up in the stored mode unless the command line picks a screen.
TEST_F(ProfileEditingTest, F11AndTheFullscreenSwitchAreOneRememberedSetting) {
    openAtReturn();
    // Called for its effect alone: the scene needs this system to answer F11.
    scene().system<FullscreenKey>();
    tap("Canvas/MainWindow/Settings");
    seconds(0.55);
    auto& panel = *at("Canvas/SettingWindow").getComponent<Qel_Setting_Main_Manager>();
    ASSERT_EQ(panel.FullscreenState->text, "OFF");
    // Press and release go in separate frames, so that a second call counts as a new press.
    auto f11 = [&] {
        eng::engine().input().push({eng::InputEvent::Kind::KeyDown, 0, 0, 0, "f11"});
        frames(1);
        eng::engine().input().push({eng::InputEvent::Kind::KeyUp, 0, 0, 0, "f11"});
        frames(1);
    };
    f11();
    EXPECT_TRUE(MenuSettings::Fullscreen());
    EXPECT_EQ(panel.FullscreenState->text, "ON") << "the open panel shows what F11 did";
    EXPECT_EQ(store().getInt(MenuSettings::kFullscreenKey, -1), 1);
    tap("Canvas/SettingWindow/Panel/Screen/Switch");
    EXPECT_FALSE(MenuSettings::Fullscreen());
    EXPECT_EQ(store().getInt(MenuSettings::kFullscreenKey, -1), 0);
    f11();
    // The next launch.
    MenuSettings::ApplyStored(std::nullopt);
    EXPECT_TRUE(MenuSettings::Fullscreen());
    MenuSettings::ApplyStored(false);  // --window on the command line: a window this run only
    EXPECT_FALSE(MenuSettings::Fullscreen());
    EXPECT_EQ(store().getInt(MenuSettings::kFullscreenKey, -1), 1);
}

TEST_F(ProfileEditingTest, MutedSoundEffectsPlayNothing) {
    // Set before the menu opens, so that its clicks go to this device, which counts them without a
    // sound. The engine owns it; the plain pointer below is valid only until setAudio(nullptr) at
    // the end.
    eng::engine().setAudio(std::make_unique<eng::SilentAudio>());
    auto* audio = eng::engine().audio();
    openAtReturn();
    // The count is compared with this starting value, so sounds played while the menu opened do
    // not matter.
    int before = audio->playedCount();
    tap("Canvas/MainWindow/Settings");
    EXPECT_EQ(audio->playedCount(), before + 1) << "every button clicks";
    MenuSettings::SetSoundOn(false);
    seconds(1);  // the settings window is open
    tap("Canvas/SettingWindow/Panel/Back");
    // Still one above the start: a muted click is not counted as played.
    EXPECT_EQ(audio->playedCount(), before + 1);
    MenuSettings::SetSoundOn(true);
    EXPECT_FALSE(audio->muted());
    // The engine is shared between tests, so the device is taken out again.
    eng::engine().setAudio(nullptr);
}

}  // namespace
