#include <gtest/gtest.h>

#include "player/PlayerRules.h"

namespace {

TEST(PlayerRules, StickIsAThreePositionSwitch) {
    struct Case {
        float px, py;
        int output;
    };
    // The background's centre reads (0.125, 0.125); x = 2 px - 0.25.
    const Case cases[] = {
        {0.125f, 0.125f, 0},   // centre
        {0.625f, 0.125f, 1},   // right edge
        {-0.375f, 0.125f, -1}, // left edge
        {0.375f, 0.125f, 0},   // x exactly 0.5: halves go to even, so 0
        {-0.125f, 0.125f, 0},  // x exactly -0.5
        {0.4f, 0.125f, 1},     // x 0.55
        {0.625f, 0.625f, 1},   // diagonal: (1, 1) normalised keeps x 0.71
        {0.3f, 0.625f, 0},     // steep diagonal: (0.35, 1) normalised shrinks x to 0.33
    };
    for (const auto& c : cases) {
        auto r = player::readStick(c.px, c.py);
        EXPECT_EQ(r.output, c.output) << "px " << c.px << " py " << c.py;
        EXPECT_LE(r.vector.length(), 1.0001f);
    }
}

TEST(PlayerRules, HalfReserveRoundsHalvesToEven) {
    EXPECT_EQ(player::halfReserve(45), 22);
    EXPECT_EQ(player::halfReserve(15), 8);
    EXPECT_EQ(player::halfReserve(5), 2);
    EXPECT_EQ(player::halfReserve(0), 0);
}

TEST(PlayerRules, NewPlayersTakeAFifthOfEveryHit) {
    struct Case {
        int damage, level, taken;
    };
    const Case cases[] = {{5, 1, 1}, {12, 4, 2}, {2, 4, 0}, {13, 1, 3}, {50, 4, 10}, {12, 5, 12}, {5, 9, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(player::reducedDamage(c.damage, c.level), c.taken) << c.damage << " at level " << c.level;
}

TEST(PlayerRules, RefillTopsUpOrEmptiesTheReserve) {
    struct Case {
        int magazine, capacity, reserve, magAfter, reserveAfter;
    };
    const Case cases[] = {
        {3, 10, 2, 10, -5},  // topped up; the weapon raises the reserve to 0 at the end of the frame
        {0, 10, 4, 4, 0},    // empty magazine, small reserve: all of it goes in
        {0, 10, 25, 10, 15},
        {7, 10, 30, 10, 27},
    };
    for (const auto& c : cases) {
        int mag = c.magazine, res = c.reserve;
        player::refillMagazine(mag, c.capacity, res);
        EXPECT_EQ(mag, c.magAfter);
        EXPECT_EQ(res, c.reserveAfter);
    }
}

TEST(PlayerRules, BagLevelAndPicture) {
    EXPECT_EQ(player::bagLevel(200, 0, 0, 3), 15);
    EXPECT_EQ(player::bagLevel(200, 85, 85, 3), 100);
    EXPECT_EQ(player::bagLevel(200, 1, 0, 3), 16);  // 15.5 -> 16 (even)
    EXPECT_EQ(player::bagLevel(200, 3, 0, 3), 16);  // 16.5 -> 16 (even)
    EXPECT_EQ(player::bagPicture(24), 0);
    EXPECT_EQ(player::bagPicture(25), 1);
    EXPECT_EQ(player::bagPicture(84), 1);
    EXPECT_EQ(player::bagPicture(85), 2);
}

}  // namespace
