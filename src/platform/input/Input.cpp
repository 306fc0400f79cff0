/*
 * Turns the events queued since the last frame into the state that game code reads. beginFrame
 * must run once per frame, before any query, since the pressed and released sets last only until
 * its next call.
 */
#include "platform/input/Input.h"

namespace eng {

void Input::beginFrame() {
    frame_ = std::move(queue_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    queue_.clear();
    wheel_ = wheelQueue_;
    wheelQueue_ = 0;
    down_.clear();
    up_.clear();
    for (auto& e : frame_) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                // Key repeats find the key already held and do not count as new presses. A press
                // and release within one frame show in both down_ and up_, with the key no longer
                // held.
                if (held_.insert(e.key).second) down_.insert(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                if (held_.erase(e.key)) up_.insert(e.key);
                break;
            case InputEvent::Kind::PointerDown:
                pointersDown_.insert(e.pointer);
                lastPointer_ = {e.x, e.y};
                break;
            case InputEvent::Kind::PointerMove:
                lastPointer_ = {e.x, e.y};
                break;
            case InputEvent::Kind::PointerUp:
                pointersDown_.erase(e.pointer);
                lastPointer_ = {e.x, e.y};
                break;
        }
    }
}

bool Input::keyDown(std::string_view name) const {
    return down_.find(name) != down_.end();
}
bool Input::keyHeld(std::string_view name) const {
    return held_.find(name) != held_.end();
}
bool Input::keyUp(std::string_view name) const {
    return up_.find(name) != up_.end();
}

}  // namespace eng
