/*
 * Checks a seeded generator of 32-bit numbers: equal seeds repeat the sequence, pinned outputs
 * stay fixed, and whole and real ranges keep their bounds. Whole ranges leave out the upper bound,
 * while real ranges may return it. Bounds are checked on many draws from fixed seeds, so a failure
 * repeats on every run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

namespace {

TEST(RandomTest, SameSeedGivesSameSequence) {
    eng::Random a(42);
    eng::Random b(42);
    eng::Random other(43);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        differences += x != other.next();
    }
    // Two unrelated 32-bit sequences rarely agree at the same place; the margin allows for chance
    // matches.
    EXPECT_GT(differences, 90);

    // Reseeding restarts the sequence.
    a.seed(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(a.range(0, 1000));
    a.seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(first[i], a.range(0, 1000));
}

TEST(RandomTest, KnownOutputIsFixedAcrossPlatforms) {
    // Pinned against an independent PCG32 computation: a change here changes every seeded match.
    eng::Random raw(42);
    for (uint32_t expected : {0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu}) EXPECT_EQ(raw.next(), expected);

    // Whole numbers are the raw draw's remainder: 0xc2f57bd6 is 3270867926, which modulo 1000
    // gives 926.
    eng::Random whole(42);
    for (int expected : {926, 209, 435, 755, 957}) EXPECT_EQ(whole.range(0, 1000), expected);

    // The same first draw divided by about 2^32 gives 0.76156.
    eng::Random real(42);
    for (double expected : {0.7615582942962646, 0.41808727383613586, 0.4481154978275299}) {
        EXPECT_EQ(real.value(), static_cast<float>(expected));
    }
}

TEST(RandomTest, WholeRangeStaysInHalfOpenBoundsAndHitsEveryValue) {
    eng::Random random(1);
    struct Case {
        int a, b;
    };
    for (const Case c : {Case{0, 2}, Case{-5, 5}, Case{10, 11}, Case{-3, 4}}) {
        // One counter for each possible value, shifted by the lower bound: for -5..5, a draw of -5
        // goes to slot 0 and 4 to slot 9.
        std::vector<int> seen(static_cast<size_t>(c.b - c.a), 0);
        for (int i = 0; i < 5000; ++i) {
            const int v = random.range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++seen[static_cast<size_t>(v - c.a)];
        }
        for (int count : seen) EXPECT_GT(count, 0) << c.a << ".." << c.b;
    }
    // An empty or reversed range returns its first bound.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 3), 5);
    // The width is 4294967295, too large for int, so computing it in signed arithmetic would
    // overflow.
    const int wide = random.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, RealRangeIsClosed) {
    eng::Random random(3);
    // Both start at the opposite end, so draws can only pull them outwards.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        const float r = random.range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

}  // namespace
