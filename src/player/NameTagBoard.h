#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

class NameTag;

namespace eng {
class Camera;
class Canvas;
class Object;
}  // namespace eng

// Keeps the fighters' tags readable on screen. At the end of each frame, once everyone has moved, the
// tags over the fighters' heads are set out so that no two cover each other and none slips under a
// panel of the HUD that marks itself as one to keep clear of (the clock): a tag that would cover one
// placed before it stands just above it instead (just below, when above would take it under a panel
// or off the screen), and a tag under a panel moves out past its nearer edge (down, when up would leave
// the screen). Tags are placed in the order they came into the match, the player's first, so a fighter
// keeps his place in a crowd while he moves and the player's own tag stays on his head. A tag glides to
// a new place in the stack; it leaves a panel at once.
class NameTagBoard : public eng::SceneSystem {
public:
    explicit NameTagBoard(eng::Scene& scene) : scene_(scene) {}

    void add(NameTag& tag);
    void keepClearOf(eng::Object& panel);
    void frameEnd() override;

    // Screen pixels (origin top left, y down). For each tag in order, how far to raise it (negative:
    // lower it) so that no two overlap, with `gap` between them, and none meets a panel.
    static std::vector<float> Arrange(const std::vector<eng::Rect>& tags, const std::vector<eng::Rect>& panels,
                                      float gap);

    static constexpr float kGap = 2;       // screen pixels between stacked tags
    static constexpr float kGlide = 12;    // how fast a tag glides to its place, per second
    static constexpr size_t kMaxMoves = 24;  // a tag's moves out of the way of others, at most

private:
    // Arrange into vectors kept by the caller, so that a frame allocates nothing.
    static void arrangeInto(const std::vector<eng::Rect>& tags, const std::vector<eng::Rect>& panels, float gap,
                            std::vector<float>& up, std::vector<eng::Rect>& scratch);

    // A panel's place on the screen, taken again when the screen changes size (the HUD lays out anew
    // only then).
    struct Panel {
        eng::Ref<eng::Object> object;
        eng::Rect rect;
        eng::Vec2 screen{-1, -1};  // the screen size the rectangle was taken at
        bool onScreen = false;
    };

    // A tag shown this frame and how many screen pixels a unit of its own height takes.
    struct Shown {
        NameTag* tag;
        float pixelsPerUnit;
    };

    // A tag and the canvas it is drawn on, looked up again only after something changed parent.
    struct Tag {
        eng::Ref<NameTag> tag;
        eng::Ref<eng::Canvas> canvas;
        uint64_t checkedAt = ~uint64_t{0};
    };
    eng::Canvas* canvasOf(Tag& t);

    eng::Scene& scene_;
    std::vector<Tag> tags_;
    // This frame's tags and panels on the screen, kept between frames so no frame allocates them.
    std::vector<Shown> shown_;
    std::vector<eng::Rect> rects_, panelRects_, placedScratch_;
    std::vector<float> up_;
    std::vector<Panel> panels_;
    eng::Ref<eng::Camera> camera_;
};
