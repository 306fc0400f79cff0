#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {

template <class T>
class TypeBuilder;
class Camera;

// The root of a UI tree. `renderMode`:
//  - "overlay": drawn over the world; the canvas covers the screen and its space is screen pixels (y up);
//  - "camera": covers the screen as well, but its space is the main camera's world units;
//  - "world": placed in the world by its own transform (labels over fighters); size = its sizeDelta.
// Overlay and camera canvases scale from `referenceResolution` to the screen, matching the width (0),
// the height (1) or a blend; with `fitWhole` they scale so the whole reference rectangle fits on the
// screen (the smaller of the two ratios), so nothing laid out for it runs off a 4:3, 21:9 or portrait
// screen: the canvas is the reference size or larger along one side.
// Drawing order: world canvases go with the world, under every screen-covering one; those draw in
// `sortingOrder`, a camera canvas under an overlay one of the same order. A canvas inside another
// draws with it, unless `overrideSorting` makes it a layer of its own in its own `sortingOrder` (a
// window over a map that covers the rest of its parent's screen); it keeps its root's space.
class Canvas : public Component {
    ENG_COMPONENT(Canvas)
  public:
    std::string renderMode = "overlay";
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    bool fitWhole = false;
    int sortingOrder = 0;
    bool overrideSorting = false;

    static void describe(TypeBuilder<Canvas>& b);
    void awake() override;
    void onDestroy() override;

    // No canvas above it. Kept until something in the scene changes parent or a canvas comes or goes
    // (both counted by the scene), so a frame asks the tree only after such a change.
    bool isRoot() const;
    // A canvas that is drawn, and takes pointers, as a layer of its own: a root, or one with
    // `overrideSorting`.
    bool isLayer() const { return overrideSorting || isRoot(); }
    // Asked many times a frame: compared as views, so a mode of another length is told at once.
    bool overlay() const { return std::string_view(renderMode) == std::string_view("overlay"); }
    bool fillsScreen() const { return std::string_view(renderMode) != std::string_view("world"); }
    float scaleFactor() const;  // screen pixels per canvas pixel
    Vec2 canvasSize() const;    // the screen in canvas pixels
    // Sets the canvas object's transform so that it covers the screen (overlay and camera modes).
    void place();
    // Canvas space (the objects' world positions) <-> window pixels, origin top left.
    Vec2 toPixels(Vec2 canvasSpace) const;
    std::optional<Vec2> fromPixels(Vec2 windowPixel) const;

  private:
    Camera* camera() const;
    mutable Ref<Camera> camera_;
    mutable uint64_t rootCheckedAt_ = ~uint64_t{0};  // the scene's count of parent changes then
    mutable bool root_ = true;
    // The scale worked out for the screen and fields it was worked out from.
    struct Scaled {
        Vec2 screen{-1, -1}, reference{};
        float match = 0;
        bool fit = false;
        float factor = 1;
    };
    mutable Scaled scaled_;
    static bool sameKey(const Scaled& a, const Scaled& b);
    float scaleFor(Vec2 screen) const;
};

}  // namespace eng
