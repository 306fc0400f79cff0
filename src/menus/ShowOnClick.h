#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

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
