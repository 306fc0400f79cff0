#pragma once
#include <map>
#include <optional>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyFocus.h"

namespace eng {

class Canvas;
class Component;
class InputField;
class Painter;

// The scene's UI service: lays out the canvases, finds what a pointer hits (the topmost visible
// graphic that takes hits, within its masks) and delivers this frame's pointer and key events at the
// start of each frame. Works the same headless, on the screen size of the run.
class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene) : scene_(scene), keys_(*this) {}
    Scene& scene() const { return scene_; }

    void frameStart() override;
    // Brings the rectangles up to date: only what changed since the last layout is looked at (and
    // everything after a change of screen size).
    void layout();
    void dispatch(const std::vector<InputEvent>& events);
    void draw(Painter& painter);

    // Has what `o` will draw once shown made ahead, while it is still hidden (a window behind a fade):
    // its pictures at the sizes it will draw them, its stretched pieces, its texts. A window paints it
    // out of sight in the frames before, into a painter that only makes what it is asked for; nothing
    // of the object changes, and without a window nothing happens. Given up once the object is shown,
    // once everything was ready, or after a few seconds.
    void prepare(Object& o);
    // Paints what is being prepared into `painter`; false when nothing is.
    bool drawAhead(Painter& painter);
    // Everything the last drawAhead asked for was ready: nothing is left to prepare.
    void preparedAll() { ahead_.clear(); }

    // The topmost UI object under a window pixel that takes hits, or null.
    Object* raycast(Vec2 windowPixel);
    // Root canvases in drawing order (the last is on top).
    std::vector<Canvas*> canvases() const;
    // What is drawn, and hit by pointers, in turn: every root canvas and every canvas inside one that
    // sorts on its own, in drawing order (the last is on top).
    struct Layer {
        Canvas* canvas;  // the layer's own canvas (its order)
        Canvas* root;    // the root canvas whose space it is in
    };
    std::vector<Layer> layers() const;
    // Canvases sign in when they come to life and out when destroyed.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    InputField* focus() const { return focus_.get(); }
    void focusChanged(InputField& field, bool focused);
    // The keyboard and gamepad focus among the buttons on screen.
    KeyFocus& keyFocus() { return keys_; }

  private:
    struct Press {
        Ref<Object> receiver;
        Vec2 pressPosition, lastPosition;
    };
    struct NodeFrame {
        Vec2 size, pivot;  // the rectangle's size and pivot, as uiSize and uiPivot give them
    };
    // `force`: the parent's rectangle changed, or the subtree was shown or rebuilt.
    void layoutNode(Object& o, const NodeFrame& parent, bool force);
    void pointerDown(int id, Vec2 px);
    void pointerMove(int id, Vec2 px);
    void pointerUp(int id, Vec2 px);
    void key(const std::string& name);
    static std::vector<PointerReceiver*> receiversOn(Object& o);
    // The objects of the layers that sort on their own inside another canvas.
    static std::vector<const Object*> apart(const std::vector<Layer>& layers);
    // The scrolling parent that takes over a press moved this far from where it went down, or null.
    static Object* dragTaker(Object& pressed, Vec2 moved);

    Scene& scene_;
    std::map<int, Press> presses_;
    Ref<InputField> focus_;
    KeyFocus keys_;
    struct SignedIn {
        Ref<Canvas> canvas;
        NodeFrame top{};  // the canvas rectangle at the last layout
        bool laidOut = false;
    };
    std::vector<SignedIn> canvases_;
    Vec2 laidOutScreen_{};
    bool laidOutAtDraw_ = false;
    Vec2 drawnScreen_{};
    struct Ahead {
        Ref<Object> object;
        double until;  // unscaled time
    };
    std::vector<Ahead> ahead_;
};

// For the script runner: presses and releases a pointer at the centre of the object's rectangle
// through the input queue (delivered on the next frame). False, and nothing pushed, when the object
// is missing, inactive, outside any canvas, or not the topmost hit there (covered or masked).
bool tapObject(Object& object);
// Centre of the object's rectangle as a fraction of the screen (origin top left), if it is on a canvas.
std::optional<Vec2> screenCentreFraction(Object& object);

}  // namespace eng
