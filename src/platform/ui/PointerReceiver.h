#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace eng {

class Object;

// One pointer event as the UI delivers it. Positions are window pixels, origin top left.
struct PointerEventData {
    int pointerId = 0;  // 0 the mouse, 1.. fingers
    Vec2 position;
    Vec2 delta;             // since the previous event of this pointer
    Vec2 pressPosition;     // where the pointer went down
    Ref<Object> hitObject;  // the topmost UI object under the pointer now (may be none)
};

// A component that wants pointer events. The topmost visible UI graphic under the pointer decides
// the target: the first object from it upwards that has receivers gets the down; drags and the up of
// that pointer go to the same receivers, wherever the pointer has moved.
class PointerReceiver {
  public:
    virtual ~PointerReceiver() = default;
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    // A receiver that scrolls takes over a drag that started on a child which does not (a button in
    // a list): once the pointer has moved far enough, the child gets a cancel and this one the press.
    virtual bool takesDrag() const { return false; }
    virtual void onPointerCancel() {}
};

}  // namespace eng
