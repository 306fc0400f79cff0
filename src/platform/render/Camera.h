#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

class Scene;
template <class T>
class TypeBuilder;

// Orthographic view of the world: `orthographicSize` is half the view's height in world units, the
// aspect follows the screen. Screen fractions have their origin at the top left (0..1 both ways).
class Camera : public Component {
    ENG_COMPONENT(Camera)
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.55f, 0.78f, 0.95f, 1};

    static void describe(TypeBuilder<Camera>& b);

    float aspect() const;
    float halfHeight() const { return orthographicSize; }
    float halfWidth() const { return orthographicSize * aspect(); }
    Vec2 centre() const;
    float pixelsPerUnit() const;  // screen pixels per world unit
    Vec2 screenToWorld(Vec2 screenFraction) const;
    Vec2 worldToScreen(Vec2 world) const;  // screen fraction
    Vec2 worldToPixels(Vec2 world) const;  // screen pixels, origin top left
    // worldToPixels for many points of one frame: the screen, scale and centre taken once.
    struct PixelMap {
        Vec2 screen;
        float ppu;
        Vec2 centre;
        Vec2 operator()(Vec2 w) const {
            return {screen.x * 0.5f + (w.x - centre.x) * ppu, screen.y * 0.5f - (w.y - centre.y) * ppu};
        }
    };
    PixelMap pixelMap() const;
    Vec2 pixelsToWorld(Vec2 pixels) const;

    // The scene's main camera: the active one tagged "MainCamera", else the first active one.
    static Camera* main(Scene& scene);
};

}  // namespace eng
