/*
 * Exercises the weapon component on its own, mostly without a fighter: firing rhythm, trigger
 * release, reloading and the reload panel. The tests set the component's fields, run one frame so
 * that it fills its magazine, then call its methods between frames. Fire delay and reload time run
 * down as frames pass, so the frame counts are chosen to land just before or just after a limit,
 * with 60 frames to the second.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/core/Scene.h"
#include "player/Qel_PlayerController.h"
#include "player/Qel_WeaponManager.h"
#include "tests/platform/EngineTestUtil.h"

namespace {

class WeaponManagerTest : public eng::test::EngineFixture {
protected:
    // Each call asks for an empty scene first, so a test is done with one weapon before it makes
    // the next. The magazine count is not set here because the first frame fills it from
    // MaxAmmoCase; a test that wants a part magazine must overwrite it afterwards.
    Qel_WeaponManager& weapon(int type, int magazine, int reserve, bool automatic, float delay = 0.25f) {
        auto& s = emptyScene();
        auto& o = s.createObject("Pistol");
        auto& w = o.addComponent<Qel_WeaponManager>();
        w.isEqipid = true;
        w.WeaponType = type;
        w.MaxAmmoCase = magazine;
        w.AmmoCount = reserve;
        w.isAvtomatic = automatic;
        w.ShootDelay = delay;
        w.ReloadDelay = 1;
        frames(1);  // first activation fills the magazine
        return w;
    }
    // Pulls the trigger every frame for n frames; returns the shots fired.
    int holdTrigger(Qel_WeaponManager& w, int n) {
        // A shot is seen as a drop in the magazine across Shoot() itself. Reading the count before
        // the frame advances keeps a refill during that frame out of the sum.
        int shots = 0;
        for (int i = 0; i < n; ++i) {
            int before = w.AmmoCaseCount;
            w.Shoot();
            shots += before - w.AmmoCaseCount;
            frames(1);
        }
        return shots;
    }
};

TEST_F(WeaponManagerTest, AutomaticFiresAtItsDelayWhileHeld) {
    auto& w = weapon(2, 30, 0, true, 0.25f);
    EXPECT_EQ(w.AmmoCaseCount, 30);
    EXPECT_EQ(holdTrigger(w, 60), 4);  // t = 0, 0.25, 0.5, 0.75 (each a frame late at most)
    EXPECT_EQ(w.AmmoCaseCount, 26);
}

TEST_F(WeaponManagerTest, NonAutomaticFiresOncePerPull) {
    auto& w = weapon(1, 10, 0, false, 0.25f);
    EXPECT_EQ(holdTrigger(w, 60), 1);
    // StopShoot() is the release that allows another shot. The second held before it has outlasted
    // the 0.25 s delay, so the next pull fires at once.
    w.StopShoot();
    EXPECT_EQ(holdTrigger(w, 1), 1);
    // Released and pulled again inside the fire delay: nothing until the delay has passed.
    w.StopShoot();
    // One frame, about 0.017 s, has passed since the last shot, so the release alone is not
    // enough.
    EXPECT_EQ(holdTrigger(w, 1), 0);
    EXPECT_EQ(w.AmmoCaseCount, 8);
}

TEST_F(WeaponManagerTest, RunningPicksTheRunVariant) {
    auto& w = weapon(1, 10, 0, false);
    w.Velocity = true;
    w.Shoot();
    // The type picks the first word of the state name and Velocity adds the ending " run".
    EXPECT_EQ(w.lastShotState(), "pistol Shoot run");
    auto& g = weapon(2, 10, 0, true);
    g.Shoot();
    EXPECT_EQ(g.lastShotState(), "avtomat Shoot");
}

TEST_F(WeaponManagerTest, MeleeNeverFiresNorReloads) {
    auto& w = weapon(0, 0, 0, false);
    w.Shoot();
    w.ReloadWeapon();
    frames(5);
    EXPECT_FALSE(w.isReload);
    EXPECT_EQ(w.AmmoCaseCount, 0);
    EXPECT_TRUE(w.lastShotState().empty());
}

TEST_F(WeaponManagerTest, ReloadExamples) {
    struct Case {
        int magazine, reserve, magAfter, reserveAfter;
    };
    // In the first case 3 rounds and a reserve of 2 still give a full 10, because a magazine that
    // is not empty is topped up whole and the reserve stops at 0. An empty magazine takes just the
    // 4 that are there, and with enough reserve 10 - 5 = 5 rounds move, leaving 35.
    for (Case c : {Case{3, 2, 10, 0}, Case{0, 4, 4, 0}, Case{5, 40, 10, 35}}) {
        auto& w = weapon(1, 10, c.reserve, false);
        w.AmmoCaseCount = c.magazine;
        w.ReloadWeapon();
        EXPECT_TRUE(w.isReload);
        frames(30);
        EXPECT_TRUE(w.isReload) << "still inside the 1 s reload";
        // Rounds move when the reload ends, so the count must not change halfway.
        EXPECT_EQ(w.AmmoCaseCount, c.magazine);
        // 30 + 32 = 62 frames, just past the 60 of a one-second reload.
        frames(32);
        EXPECT_FALSE(w.isReload);
        EXPECT_EQ(w.AmmoCaseCount, c.magAfter);
        EXPECT_EQ(w.AmmoCount, c.reserveAfter);
    }
}

TEST_F(WeaponManagerTest, ReloadRequestDuringFireDelayIsIgnored) {
    auto& w = weapon(1, 10, 20, false, 0.5f);
    w.Shoot();
    w.ReloadWeapon();
    EXPECT_FALSE(w.isReload);
    // 31 frames are just over the 0.5 s delay. The refused request is not remembered, so the
    // reload has to be asked for again.
    frames(31);
    w.ReloadWeapon();
    EXPECT_TRUE(w.isReload);
}

TEST_F(WeaponManagerTest, EmptyMagazineReloadsOnlyAfterTheFireDelay) {
    auto& w = weapon(1, 1, 5, false, 0.5f);
    w.Shoot();  // the only round
    w.StopShoot();
    frames(1);
    w.Shoot();
    EXPECT_FALSE(w.isReload) << "the fire delay still runs";
    frames(30);
    w.Shoot();
    EXPECT_TRUE(w.isReload);
    // A second request does not restart the timer.
    frames(10);
    float left = w._isReloadTime;
    w.ReloadWeapon();
    EXPECT_FLOAT_EQ(w._isReloadTime, left);
}

TEST_F(WeaponManagerTest, NoRoundsAnywhereDoesNothing) {
    auto& w = weapon(2, 5, 0, true, 0.1f);
    w.AmmoCaseCount = 0;
    frames(10);
    w.Shoot();
    w.ReloadWeapon();
    EXPECT_FALSE(w.isReload);
}

TEST_F(WeaponManagerTest, PlayersCopyShowsAndEmptiesTheReloadPanel) {
    auto& s = emptyScene();
    auto& playerObj = s.createObject("Player");
    auto& canvas = s.createObject("Canvas", &playerObj);
    auto& holder = s.createObject("Info", &canvas);
    s.createObject("Name", &holder);
    auto& panel = s.createObject("ReloadPanel", &holder);
    auto& fill = s.createObject("Fill", &panel);
    auto& img = fill.addComponent<eng::Image>();
    // The panel starts hidden, so finding it active later shows that the reload opened it.
    panel.setActive(false);
    auto& o = s.createObject("Pistol", &playerObj);
    auto& w = o.addComponent<Qel_WeaponManager>();
    w.isEqipid = w.isPlayerWeapon = true;
    w.pController = &playerObj.addComponent<Qel_PlayerController>();
    w.WeaponType = 1;
    w.MaxAmmoCase = 10;
    w.AmmoCount = 10;
    w.ReloadDelay = 1;
    frames(1);
    w.AmmoCaseCount = 4;
    w.ReloadWeapon();
    frames(30);
    EXPECT_TRUE(panel.activeSelf());
    // 30 of 60 frames are half the reload; the tolerance of 0.05 allows for three frames either
    // way.
    EXPECT_NEAR(img.fillAmount, 0.5f, 0.05f);
    frames(32);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(w.AmmoCaseCount, 10);
    // The magazine needed 10 - 4 = 6 rounds, which leaves 4 of the 10 in reserve.
    EXPECT_EQ(w.AmmoCount, 4);
}

}  // namespace
