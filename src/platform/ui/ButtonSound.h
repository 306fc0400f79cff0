#pragma once
#include <string>

#include "platform/core/Component.h"

namespace eng {

template <class T>
class TypeBuilder;

// Gives the button on the same object its click sound: `sound` names an effect of the audio service.
class ButtonSound : public Component {
    ENG_COMPONENT(ButtonSound)
  public:
    std::string sound = "button";
    float volume = 1.f;

    static void describe(TypeBuilder<ButtonSound>& b);
    void awake() override;
};

}  // namespace eng
