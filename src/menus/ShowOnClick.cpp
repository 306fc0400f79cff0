/*
 * Makes Target active on the Show operation; with no Target set, nothing happens.
 */
#include "menus/ShowOnClick.h"

#include "platform/core/Fields.h"

void ShowOnClick::describe(eng::TypeBuilder<ShowOnClick>& b) {
    b.field("Target", &ShowOnClick::Target).operation("Show", &ShowOnClick::Show);
}

void ShowOnClick::Show() {
    if (Target) Target->setActive(true);
}

ENG_REGISTER(ShowOnClick)
