/*
 * Checks a painter that records draw calls: its fingerprint of a frame, its replay into another
 * painter, and its report of what differs from an earlier recording. The helpers draw through
 * `eng::Painter`, so one drawing function can feed a recorder or the text log below. Each
 * comparison sets a recording against a second drawing of the same scene, not against stored
 * hashes.
 */
#include "platform/render/RecordingPainter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using eng::Color;
using eng::DrawVertex;
using eng::Picture;
using eng::RecordingPainter;
using eng::Rect;
using eng::TextDraw;
using eng::Vec2;

// A frame of the kinds of calls a screen makes, with one value changed by `tweak`.
void frame(eng::Painter& p, const std::function<void(std::vector<DrawVertex>&, TextDraw&)>& tweak = {}) {
    std::vector<DrawVertex> quad = {{{0, 0}, Color::white(), {0, 0}}, {{10, 0}, Color::white(), {1, 0}},
                                    {{10, 10}, Color::white(), {1, 1}}};
    TextDraw t;
    t.text = "PLAY";
    t.topLeft = {4, 4};
    // Runs before the first call, so the painter sees the changed values. The default is an empty
    // function, which would throw if called.
    if (tweak) tweak(quad, t);
    p.clear({0, 0, 0, 1});
    p.pushClip(Rect{0, 0, 100, 100});
    p.mesh(Picture{"button"}, quad, {0, 1, 2}, {10, 10});
    p.popClip();
    p.text(t);
}

uint64_t print(const std::function<void(std::vector<DrawVertex>&, TextDraw&)>& tweak = {}) {
    // A fresh recorder each time, so two prints share no state and equal results must come from
    // the calls themselves.
    RecordingPainter r;
    frame(r, tweak);
    return r.fingerprint();
}

TEST(RecordingPainter, AFrameThatDrawsTheSameHasTheSameFingerprintAndAnyChangeShows) {
    EXPECT_EQ(print(), print());
    struct Case {
        const char* what;
        std::function<void(std::vector<DrawVertex>&, TextDraw&)> tweak;
    };
    const Case changes[] = {
        {"a vertex moved by a pixel", [](auto& q, auto&) { q[1].position.x += 1; }},
        {"a colour faded", [](auto& q, auto&) { q[0].color.a = 0.5f; }},
        {"a texture's corner", [](auto& q, auto&) { q[2].uv.y = 0.5f; }},
        {"a text's words", [](auto&, auto& t) { t.text = "PLAY!"; }},
        {"a text's place", [](auto&, auto& t) { t.topLeft.y += 1; }},
    };
    for (const Case& c : changes) EXPECT_NE(print(c.tweak), print()) << c.what;
}

// Plays the calls back in the order they came, with their values.
class Log : public eng::Painter {
  public:
    // For `frame` this becomes "clear clip:100 mesh:button:3/3 unclip text:PLAY ", so a lost,
    // doubled or swapped call changes the string.
    std::string calls;
    void clear(Color) override { calls += "clear "; }
    void mesh(const Picture& p, const std::vector<DrawVertex>& v, const std::vector<int>& i, Vec2) override {
        calls += "mesh:" + p.name + ":" + std::to_string(v.size()) + "/" + std::to_string(i.size()) + " ";
    }
    void text(const TextDraw& t) override { calls += "text:" + t.text + " "; }
    void pushClip(Rect r) override { calls += "clip:" + std::to_string(static_cast<int>(r.w)) + " "; }
    void popClip() override { calls += "unclip "; }
};

TEST(RecordingPainter, ReplaysEveryCallInOrderAndStartsAfreshOnReset) {
    RecordingPainter r;
    frame(r);
    Log direct, replayed;
    frame(direct);
    r.replay(replayed);
    EXPECT_EQ(replayed.calls, direct.calls);
    const uint64_t first = r.fingerprint();
    r.reset();
    Log empty;
    r.replay(empty);
    EXPECT_EQ(empty.calls, "");
    // Refilling the same recorder must give the first fingerprint again, which fails if `reset`
    // leaves anything of the old frame behind.
    frame(r);
    EXPECT_EQ(r.fingerprint(), first);
}

// Two small quads, one at each side of a wide screen, the left one moved by `dx`.
void sides(eng::Painter& p, float dx, bool third = false) {
    auto quad = [&](float x) {
        std::vector<DrawVertex> v = {{{x, 10}, Color::white(), {}}, {{x + 10, 10}, Color::white(), {}},
                                     {{x + 10, 20}, Color::white(), {}}};
        p.mesh(Picture{"spark"}, v, {0, 1, 2}, {10, 10});
    };
    p.clear({0, 0, 0, 1});
    quad(10 + dx);
    quad(2000);
    if (third) quad(1000);
}

TEST(RecordingPainter, ChangesAreFoundWhereTheyAreAndNoWhereElse) {
    RecordingPainter a, b;
    sides(a, 0);
    sides(b, 0);
    // An absent result means the frames could not be compared piece by piece, while an empty list
    // means nothing changed, so presence is asserted before the list is read.
    auto same = b.changedSince(a);
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->empty()) << "a still frame paints nothing";

    RecordingPainter moved;
    sides(moved, 5);
    auto left = moved.changedSince(a);
    ASSERT_TRUE(left);
    ASSERT_EQ(left->size(), 1u);
    // The quad spans x 10 to 20 before and 15 to 25 after, so the area must start at 10 or less;
    // ending below 40 leaves room for a margin.
    EXPECT_LT((*left)[0].x + (*left)[0].w, 40) << "only around the quad that moved, old and new place";
    EXPECT_LE((*left)[0].x, 10);

    RecordingPainter more;
    sides(more, 0, true);
    EXPECT_FALSE(more.changedSince(a)) << "another call: the whole screen";
}

}  // namespace
