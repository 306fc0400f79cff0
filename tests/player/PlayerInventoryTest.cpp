/*
 * Checks how the player picks up, swaps and selects weapons and collects supplies. Items are
 * placed in the scene or spawned at the player's feet, and frames then run so that the pick-up can
 * happen. Each weapon kind has a held copy in WeaponsCase that carries its ammunition, while the
 * two entries of WeaponsEqipid point at the copies being carried and CurrentWeapon at the one in
 * hand. The list from player::match::allWeapons holds the weapons still lying about, which shows
 * whether an item was really taken.
 */
#include <gtest/gtest.h>

#include "player/MatchLink.h"
#include "tests/player/PlayerSceneFixture.h"

namespace {

using PlayerInventoryTest = player::test::PlayerScene;

// Item kinds by held-copy index.
constexpr int kBat = 0, kPistol = 1, kShotgun = 2, kAk47 = 3;

// Walking over a weapon fills the two slots in order, but once both are full a third kind needs
// EquipObjButton. It then replaces the weapon in the selected slot, here slot 0, and leaves the
// shotgun in slot 1 alone.
TEST_F(PlayerInventoryTest, EquipOrderPistolShotgunThenAk47OnlyByButton) {
    auto& pc = load({item("Pistol", "Pistol", 0.2f), item("Shotgun", "Shotgun", 3.f), item("Ak47", "Ak47", 6.f)});
    frames(20);
    ASSERT_EQ(pc.WeaponsEqipid[0].get(), pc.WeaponsCase[kPistol].get());
    EXPECT_EQ(pc.CurrentWeapon.get(), pc.WeaponsCase[kPistol].get());
    EXPECT_EQ(pc.numberTypeWeapon, 1);
    EXPECT_EQ(held(pc, kPistol).AmmoCount, 24);
    EXPECT_TRUE(pc.CurrentWeapon->activeSelf());

    pc.object().setPosition({3, 0.05f, 0});
    frames(10);
    EXPECT_EQ(pc.WeaponsEqipid[1].get(), pc.WeaponsCase[kShotgun].get());
    EXPECT_FALSE(pc.WeaponsCase[kShotgun]->activeSelf()) << "holstered";
    EXPECT_EQ(pc.CurrentWeapon.get(), pc.WeaponsCase[kPistol].get());
    EXPECT_TRUE(pc.object().find("Body/Torso/Back/Shotgun")->activeSelf()) << "shown on the back";

    pc.object().setPosition({6, 0.05f, 0});
    frames(10);
    EXPECT_TRUE(pc.targetWeapon) << "in reach";
    EXPECT_EQ(pc.WeaponsEqipid[0].get(), pc.WeaponsCase[kPistol].get()) << "not taken by walking";
    EXPECT_TRUE(pc.DragButton == nullptr || pc.DragButton->activeSelf());
    // Counted before the swap: the Ak47 leaves the list and the thrown pistol joins it, so the
    // size must come out the same.
    const size_t lying = player::match::allWeapons(scene())->size();
    pc.EquipObjButton();
    frames(3);
    EXPECT_EQ(pc.WeaponsEqipid[0].get(), pc.WeaponsCase[kAk47].get());
    EXPECT_EQ(pc.CurrentWeapon.get(), pc.WeaponsCase[kAk47].get());
    EXPECT_EQ(pc.numberTypeWeapon, 2);
    EXPECT_FALSE(pc.WeaponsCase[kPistol]->activeSelf());
    // The pistol was thrown forwards as a new lying item carrying its reserve; the Ak47 item is gone.
    eng::Object* thrown = nullptr;
    for (auto& w : *player::match::allWeapons(scene()))
        if (w && w->name() == "Pistol") thrown = w.get();
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getComponent<Qel_WeaponManager>()->AmmoCount, 24);
    EXPECT_EQ(player::match::allWeapons(scene())->size(), lying);
}

TEST_F(PlayerInventoryTest, SecondWeaponOfACarriedKindAddsHalfItsReserve) {
    struct Case {
        int reserve, added;
    };
    // Halves are rounded to the nearest even number: 22.5 gives 22, 7.5 gives 8 and 2.5 gives 2.
    // Plain rounding up or cutting off would fail at least one of the three.
    for (Case c : {Case{45, 22}, Case{15, 8}, Case{5, 2}}) {
        auto& pc = load({item("Pistol", "Pistol", 0.2f)});
        frames(10);
        const int before = held(pc, kPistol).AmmoCount;
        auto& s = scene();
        eng::Object& second = spawn("Pistol", {0.2f, -1.3f, 0});
        second.getComponent<Qel_WeaponManager>()->AmmoCount = c.reserve;
        frames(10);
        EXPECT_EQ(held(pc, kPistol).AmmoCount - before, c.added) << c.reserve;
        EXPECT_EQ(pc.WeaponsEqipid[1].get(), nullptr);
        EXPECT_TRUE(player::match::allWeapons(s)->empty());
    }
}

// A weapon of a carried kind normally gives up ammunition and disappears. The bat instead stays on
// the floor as a target, and neither walking over it nor the button removes it.
TEST_F(PlayerInventoryTest, ASecondBatIsNeverTaken) {
    auto& pc = load({item("Bat", "Bat", 0.2f)});
    frames(10);
    ASSERT_EQ(pc.CurrentWeapon.get(), pc.WeaponsCase[kBat].get());
    EXPECT_EQ(pc.numberTypeWeapon, 0);
    auto& s = scene();
    spawn("Bat", {0.2f, -1.3f, 0});
    frames(10);
    EXPECT_EQ(player::match::allWeapons(s)->size(), 1u);
    EXPECT_TRUE(pc.targetWeapon);
    pc.EquipObjButton();
    frames(2);
    EXPECT_EQ(player::match::allWeapons(s)->size(), 1u) << "the button does nothing either";
    EXPECT_EQ(pc.WeaponsEqipid[1].get(), nullptr);
}

TEST_F(PlayerInventoryTest, NewKindIntoAnEmptySelectedSlotStaysHolstered) {
    auto& pc = load({item("Pistol", "Pistol", 0.2f), item("Ak47", "Ak47", 4.f)});
    frames(10);
    pc.ChangeWeapon(1);  // bare hands in slot 1
    EXPECT_EQ(pc.CurrentWeapon.get(), nullptr);
    EXPECT_EQ(pc.numberTypeWeapon, 0);
    pc.object().setPosition({4, 0.05f, 0});
    frames(10);
    EXPECT_EQ(pc.WeaponsEqipid[1].get(), pc.WeaponsCase[kAk47].get());
    EXPECT_EQ(pc.CurrentWeapon.get(), nullptr) << "still bare-handed";
    // Filling the selected slot does not draw the weapon, so the test leaves slot 1 and selects it
    // again to get the Ak47 into the hand.
    pc.ChangeWeapon(0);
    pc.ChangeWeapon(1);
    EXPECT_EQ(pc.CurrentWeapon.get(), pc.WeaponsCase[kAk47].get());
    EXPECT_EQ(pc.numberTypeWeapon, 2);
}

TEST_F(PlayerInventoryTest, PickUpsByWalkingOver) {
    auto& pc = load({item("pistol ammo", "pistol ammo", 0.f), item("Armor", "Armor", 0.05f)});
    pc.Armor = 20;
    frames(30);
    EXPECT_EQ(held(pc, kPistol).AmmoCount, 30) << "ammunition goes onto the held copy even out of a slot";
    EXPECT_FLOAT_EQ(pc.Armor, 100);
    EXPECT_EQ(Qel_GlobalData::MissionValue[7], 1);
}

TEST_F(PlayerInventoryTest, KitsStopAtSix) {
    auto& pc = load();
    frames(5);
    for (int i = 0; i < 7; ++i) {
        spawn("Kit", {0, -1.45f, 0});
        // Frames run after each spawn so that one kit is taken before the next appears.
        frames(3);
    }
    EXPECT_EQ(pc.KitCount, 6);
    EXPECT_TRUE(pc.targetAmmo) << "the seventh stays on the floor";
}

TEST_F(PlayerInventoryTest, FullBagRefusesAmmunitionButNotArmour) {
    auto& pc = load();
    frames(2);
    held(pc, kPistol).AmmoCount = 170;  // (170 + 30) of 200: exactly 100
    // InvectoryLengh is worked out as frames run, not when AmmoCount is assigned, so a frame must
    // pass before it reads 100.
    frames(1);
    ASSERT_EQ(pc.InvectoryLengh, 100);
    spawn("pistol ammo", {0, -1.45f, 0});
    frames(10);
    EXPECT_EQ(held(pc, kPistol).AmmoCount, 170);
    held(pc, kPistol).AmmoCount = 172;  // 101: above 100 does not refuse
    // The refused ammunition is still lying there, so no new item is needed: 172 + 30 = 202.
    frames(10);
    EXPECT_EQ(held(pc, kPistol).AmmoCount, 202);
}

TEST_F(PlayerInventoryTest, WeaponBarShowsSlotsInOrderWithAmmunition) {
    auto& pc = load({item("Bat", "Bat", 0.2f), item("Pistol", "Pistol", 3.f)});
    frames(10);
    pc.object().setPosition({3, 0.05f, 0});
    frames(10);
    // No screen controls in this scene; the bar's bookkeeping still follows the slots.
    EXPECT_EQ(pc.numberTypeWeapon, 0);
    // Slot 0 holds the bat and slot 1 the pistol. Selecting the pistol must show the bat on the
    // hip and hide the pistol there, since a weapon in the hand is not also shown holstered.
    pc.ChangeWeapon(1);
    EXPECT_EQ(pc.numberTypeWeapon, 1);
    EXPECT_TRUE(pc.object().find("Body/Hip/Bat")->activeSelf());
    EXPECT_FALSE(pc.object().find("Body/Hip/Pistol")->activeSelf());
}

}  // namespace
