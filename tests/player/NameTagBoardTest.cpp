/*
 * Checks how name tags over fighters are kept from covering one another and the fixed panels,
 * first on plain rectangles and then in a running scene. The rectangle tests pass tags and panels
 * to NameTagBoard::Arrange and read back one lift per tag, in pixels, where positive means up. The
 * scene tests build fighters and a HUD clock from JSON, run frames so the tags find their places,
 * then measure flag and name on the screen. A scene test calls battle() first, because objects are
 * looked up by path in the loaded scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "player/NameTag.h"
#include "player/NameTagBoard.h"
#include "tests/platform/EngineTestUtil.h"

namespace {

using nlohmann::json;

// The comparisons are strict, so rectangles that only share an edge do not overlap: a tag starting
// at x 720 is clear of a clock that ends at 560 + 160 = 720.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Tags in screen pixels (y down), 60 x 12, the clock panel at the top middle and the kill feed's entry
// on the right.
TEST(NameTagArrange, TagsNeverCoverEachOtherNorThePanels) {
    // The clock spans x 560 to 720 and y 0 to 80, the feed x 830 to 1130 and y 250 to 306. The
    // expected lifts below follow from these edges.
    const eng::Rect clock{560, 0, 160, 80}, feed{830, 250, 300, 56};
    auto tag = [](float x, float y) { return eng::Rect{x, y, 60, 12}; };
    // A lift is the tag's old y minus its new one. For the pair at 300 and 301, the later tag must
    // end 2 above 300, so its top goes to 300 - 2 - 12 = 286 and its lift is 15. Under the clock
    // the new top is 80 + 2 = 82, so a tag at 40 gets 40 - 82 = -42. Over the feed the top is 236
    // and below it 308, and the shorter move wins: from 262 up by 26, from 290 down by 18.
    struct Case {
        const char* what;
        std::vector<eng::Rect> tags;
        std::vector<float> up;  // expected lift of each, pixels (gap 2)
    } cases[] = {
        {"apart", {tag(100, 300), tag(300, 300)}, {0, 0}},
        {"two fighters together: the later tag above", {tag(100, 300), tag(110, 301)}, {0, 15}},
        {"three together: a stack", {tag(100, 300), tag(100, 300), tag(120, 300)}, {0, 14, 28}},
        {"a tag under the clock comes down below it", {tag(600, 40)}, {-42}},
        {"no room above the first under the clock: below it", {tag(600, 90), tag(600, 92)}, {0, -12}},
        {"just clear of the clock's side", {tag(720, 40)}, {0}},
        {"under the feed's upper half: up over it", {tag(810, 262)}, {26}},
        {"under its lower half: down below it", {tag(810, 290)}, {-18}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order of the tags matters: an earlier one keeps its place and a later one gives way,
        // so the expected lifts hold only for the order written in the case.
        const auto up = NameTagBoard::Arrange(c.tags, {clock, feed}, 2);
        ASSERT_EQ(up.size(), c.tags.size());
        std::vector<eng::Rect> placed;
        for (size_t i = 0; i < up.size(); ++i) {
            EXPECT_FLOAT_EQ(up[i], c.up[i]) << "tag " << i;
            eng::Rect r = c.tags[i];
            // Screen y grows downwards, so a positive lift is subtracted to move the tag up.
            r.y -= up[i];
            EXPECT_FALSE(overlap(r, clock)) << "tag " << i;
            EXPECT_FALSE(overlap(r, feed)) << "tag " << i;
            // Comparing with the tags already placed covers each pair once, since the later tag of
            // a pair meets the earlier one here.
            for (auto& p : placed) EXPECT_FALSE(overlap(r, p)) << "tag " << i;
            placed.push_back(r);
        }
    }
}

// A tag's place depends only on the tags placed before it, so a crowd one tag larger must place the
// others exactly as before, whichever way the board looks up the tags placed (a plain list for a
// normal match, a grid for a crowd).
TEST(NameTagArrange, ACrowdPlacesItsTagsAsASmallerOneDoes) {
    const eng::Rect clock{560, 0, 160, 80};
    std::vector<eng::Rect> crowd;
    // The remainders spread x over 500 to 689 and y over 60 to 129 in a fixed pattern, so a
    // failing tag number points to the same rectangle on the next run.
    for (int i = 0; i < 80; ++i)  // clusters of fighters, some under the clock
        crowd.push_back({500.f + static_cast<float>((i * 37) % 190), 60.f + static_cast<float>((i * 53) % 70), 60, 12});
    for (size_t n : {size_t{20}, size_t{48}, size_t{49}, size_t{80}}) {
        SCOPED_TRACE(n);
        // The smaller crowd is the first n tags of the full one, so index i means the same tag in
        // both results.
        const std::vector<eng::Rect> some(crowd.begin(), crowd.begin() + static_cast<long>(n));
        const auto up = NameTagBoard::Arrange(some, {clock}, 2);
        const auto all = NameTagBoard::Arrange(crowd, {clock}, 2);
        for (size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(up[i], all[i]) << "tag " << i;
    }
}

// Fighters' tags as the battle has them: a world canvas over each fighter with the flag and the name,
// and the HUD's clock, which tags keep clear of.
class NameTagBoardTest : public eng::test::EngineFixture {
protected:
    // The name is also the root of the paths given to NameTag, so two fighters in a scene need
    // different names. The canvas is 70 x 24 units at scale 0.05, which makes 3.5 x 1.2 in the
    // world, centred 1.75 above the fighter.
    static json fighter(const std::string& name, float x, float y) {
        auto rect = [](json f) {
            f["type"] = "RectTransform";
            return f;
        };
        // In these brace lists, pairs that start with a string become a JSON object; the extra
        // braces around a single child make it a list of one.
        return {{"name", name},
                {"position", {x, y}},
                {"children",
                 {{{"name", "Canvas"},
                   {"position", {0, 1.75}},
                   {"scale", {0.05, 0.05, 1}},
                   {"components", {{{"type", "Canvas"}, {"renderMode", "world"}}, rect({{"sizeDelta", {70, 24}}})}},
                   {"children",
                    {{{"name", "Info"},
                      {"components",
                       {rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
                        {{"type", "NameTag"}, {"Name", name + "/Canvas/Info/Name"}, {"Flag", name + "/Canvas/Info/Flag"}, {"MaxWidth", 56}}}},
                      {"children",
                       {{{"name", "Name"},
                         {"components",
                          {rect({{"anchoredPosition", {4, 3}}, {"sizeDelta", {60, 10}}}),
                           {{"type", "Text"}, {"text", name}, {"fontSize", 7}}}}},
                        {{"name", "Flag"},
                         {"components", {rect({{"anchoredPosition", {-24, 3}}, {"sizeDelta", {9, 6.5}}}), {{"type", "Image"}, {"picture", "us"}}}}}}}}}}}}}};
    }
    void battle(std::vector<json> fighters) {
        // The clock hangs from the top middle, 20 below the edge and 60 high, so its bottom is 80
        // units down in the 720-high reference. NameTagKeepOut marks it as a panel for tags to
        // avoid.
        json objects = json::array({{{"name", "Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 5.5}}}}},
                                    {{"name", "Hud"},
                                     {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"matchWidthOrHeight", 1}}}},
                                     {"children",
                                      {{{"name", "Clock"},
                                        {"components",
                                         {{{"type", "RectTransform"}, {"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}},
                                           {"anchoredPosition", {0, -20}}, {"sizeDelta", {170, 60}}},
                                          {{"type", "Image"}},
                                          {{"type", "NameTagKeepOut"}}}}}}}}});
        for (auto& f : fighters) objects.push_back(f);
        load({{"objects", objects}});
    }
    // The tag's extent is the smallest rectangle around both name and flag, so an overlap of
    // either part shows up in the tests.
    eng::Rect tagOn(const std::string& fighter) {
        auto name = eng::uiScreenBounds(*scene().find(fighter + "/Canvas/Info/Name"));
        auto flag = eng::uiScreenBounds(*scene().find(fighter + "/Canvas/Info/Flag"));
        EXPECT_TRUE(name && flag);
        // The expectation above records the failure without stopping, and a fatal assertion cannot
        // be used in a function that returns a value; this return keeps the empty bounds from
        // being read.
        if (!name || !flag) return {};
        float x0 = std::min(name->x, flag->x), y0 = std::min(name->y, flag->y);
        float x1 = std::max(name->x + name->w, flag->x + flag->w), y1 = std::max(name->y + name->h, flag->y + flag->h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(NameTagBoardTest, FightersStandingTogetherShowTagsOneAboveTheOther) {
    // The first three stand within 0.3 units of one another, far less than a tag's width, so their
    // tags compete for one place, while Bot3 stands apart.
    battle({fighter("Player", -3, 0), fighter("Bot1", -2.8f, 0), fighter("Bot2", -3.1f, 0), fighter("Bot3", 4, 0)});
    frames(60);
    const eng::Rect player = tagOn("Player"), bot1 = tagOn("Bot1"), bot2 = tagOn("Bot2"), far = tagOn("Bot3");
    EXPECT_FALSE(overlap(player, bot1));
    EXPECT_FALSE(overlap(player, bot2));
    EXPECT_FALSE(overlap(bot1, bot2));
    EXPECT_LT(bot1.y, player.y) << "the player's own tag stays on his head";
    EXPECT_FLOAT_EQ(scene().find("Bot3/Canvas/Info")->getComponent<NameTag>()->Lift(), 0) << "alone: in its place";
    (void)far;
    // Once the crowd parts, the raised tag glides back down onto its fighter.
    scene().find("Bot1")->setPosition({2, 0, 0});
    scene().find("Bot2")->setPosition({-8, 0, 0});
    // The lift shrinks over several frames, so the check waits and allows 0.01 instead of asking
    // for exactly 0.
    frames(60);
    EXPECT_NEAR(scene().find("Bot1/Canvas/Info")->getComponent<NameTag>()->Lift(), 0, 0.01);
}

TEST_F(NameTagBoardTest, AJumpingFightersTagStaysBelowTheClock) {
    battle({fighter("Player", 0, 0)});
    frames(5);
    const eng::Rect clock = *eng::uiScreenBounds(*scene().find("Hud/Clock"));
    // With the camera at y 0 the view reaches up to 5.5 and the clock's bottom lies near 5.5 - 11
    // * 80 / 720 = 4.28. The name's centre is 1.9 above the fighter: 3.9 at y 2, just below the
    // clock, and 4.9 at y 3, inside it.
    for (float y : {2.f, 3.f, 3.5f, 4.f, 3.f, 1.f}) {  // up through the top of the screen and down again
        scene().find("Player")->setPosition({0, y, 0});
        // One frame per step leaves no time to glide, so the tag has to be clear of the clock in
        // the very frame after the move.
        frames(1);
        SCOPED_TRACE(y);
        EXPECT_FALSE(overlap(tagOn("Player"), clock));
    }
    // The last step left the fighter at y 1, where the tag fits under the clock without help, so
    // its lift must fade out.
    frames(60);
    EXPECT_NEAR(scene().find("Player/Canvas/Info")->getComponent<NameTag>()->Lift(), 0, 0.01) << "back on his head";
}

}  // namespace
