#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// Shows an object when a button sends "Show" (opens a window, such as the match's settings).
class ShowOnClick : public eng::Component {
    ENG_COMPONENT(ShowOnClick)
public:
    static void describe(eng::TypeBuilder<ShowOnClick>& b);

    eng::Ref<eng::Object> Target;

    void Show();
};
