/*
 * Shows a line and leaves its hiding to a timed routine, whose id hiding_ keeps; 0 means none is
 * waiting.
 */
#include "menus/MenuNotice.h"

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

void MenuNotice::describe(eng::TypeBuilder<MenuNotice>& b) {
    b.field("Panel", &MenuNotice::Panel).field("Label", &MenuNotice::Label).field("Seconds", &MenuNotice::Seconds);
}
ENG_REGISTER(MenuNotice)

void MenuNotice::Say(const std::string& words) {
    if (Label) Label->text = words;
    if (Panel) Panel->setActive(true);
    // Without this the earlier line's timer would hide the new line too soon.
    if (hiding_) stopRoutine(hiding_);
    hiding_ = startRoutine(HideCorountine(Seconds));
}

eng::Routine MenuNotice::HideCorountine(float seconds) {
    co_await eng::WaitUnscaled{seconds};
    if (Panel) Panel->setActive(false);
    hiding_ = 0;
}
