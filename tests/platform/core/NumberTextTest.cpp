/*
 * Checks rounding of doubles to int and the shortest decimal text for a float, the latter also by
 * parsing the text back and comparing values.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <limits>

#include "platform/core/NumberText.h"

namespace {

TEST(NumberTextTest, RoundHalfEven) {
    struct Case {
        double in;
        int out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values outside int stop at
    // its limits, and NaN becomes 0.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.6, -3},
        {7.0, 7},
        {0.0, 0},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::roundHalfEven(c.in), c.out) << c.in;
}

TEST(NumberTextTest, ShortestText) {
    struct Case {
        float in;
        const char* out;
    };
    // Negative zero loses its sign, and a million is written without an exponent. One third needs
    // eight digits to stay distinct from its neighbouring floats.
    const Case cases[] = {
        {100.0f, "100"},
        {57.5f, "57.5"},
        {0.1f, "0.1"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-3.25f, "-3.25"},
        {1.0f / 3.0f, "0.33333334"},
        {1e6f, "1000000"},
        {16777216.0f, "16777216"},
        {0.3f, "0.3"},
        {123456.79f, "123456.79"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::shortestText(c.in), c.out) << c.out;
}

TEST(NumberTextTest, ShortestTextReadsBackToTheSameFloat) {
    // Includes the smallest normal float and one close to the largest, where too few digits would
    // read back as another value.
    for (float f : {0.1f, 1e-7f, 3.4e38f, 1.17549435e-38f, 2.7182817f, 1e20f, -9.99e-3f}) {
        const std::string text = eng::shortestText(f);
        float back = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc{}) << text;
        EXPECT_EQ(back, f) << text;
    }
}

}  // namespace
