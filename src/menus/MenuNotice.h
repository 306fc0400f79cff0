#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

// A short line of words over the menu (such as what a price is missing), shown for a few seconds;
// a new one replaces the one showing.
class MenuNotice : public eng::Component {
    ENG_COMPONENT(MenuNotice)
public:
    static void describe(eng::TypeBuilder<MenuNotice>& b);

    eng::Ref<eng::Object> Panel;
    eng::Ref<eng::Text> Label;
    float Seconds = 2.5f;

    void Say(const std::string& words);

private:
    eng::Routine HideCorountine(float seconds);
    eng::RoutineId hiding_ = 0;
};
