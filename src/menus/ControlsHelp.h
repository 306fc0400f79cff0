#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
class Text;
}  // namespace eng

// The help panel of the desktop controls: three columns (action, keys, gamepad) written from the
// same table the fighter's controls read, so the panel never tells of a key that does nothing. It
// can also hide its object again (the panel's close button).
class ControlsHelp : public eng::Component {
    ENG_COMPONENT(ControlsHelp)
public:
    static void describe(eng::TypeBuilder<ControlsHelp>& b);

    eng::Ref<eng::Text> Actions, Keys, Pads;

    void awake() override { Fill(); }
    // Again on each opening, in the language the player has chosen since.
    void onEnable() override { Fill(); }
    void Fill();
    void Hide();
};
