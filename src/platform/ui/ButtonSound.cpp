/*
 * Hooks a listener into the onClick list of the button beside it when it wakes, and plays the
 * sound on each click while enabled.
 */
#include "platform/ui/ButtonSound.h"

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace eng {

ENG_REGISTER(ButtonSound)

void ButtonSound::describe(TypeBuilder<ButtonSound>& b) {
    b.field("sound", &ButtonSound::sound).field("volume", &ButtonSound::volume);
}

void ButtonSound::awake() {
    Button* button = getComponent<Button>();
    // Without a button on the object the component stays silent.
    if (!button) return;
    // The button may outlive this component (removed alone), so the listener holds it weakly.
    std::weak_ptr<Component> self = shared_from_this();
    button->onClick.push_back([self] {
        // The lock keeps the component alive during the call and gives null once it is gone. Sound
        // and volume are read per click, so later changes apply.
        auto me = std::static_pointer_cast<ButtonSound>(self.lock());
        if (!me || !me->enabled()) return;
        if (Audio* audio = engine().audio()) audio->play(me->sound, me->volume);
    });
}

}  // namespace eng
