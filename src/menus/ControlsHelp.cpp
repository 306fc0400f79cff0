/*
 * Builds the three help columns from the rows of the desktop bindings, one line per row in each
 * column, and hides the panel on request.
 */
#include "menus/ControlsHelp.h"

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "player/DesktopBindings.h"

void ControlsHelp::describe(eng::TypeBuilder<ControlsHelp>& b) {
    b.field("Actions", &ControlsHelp::Actions)
        .field("Keys", &ControlsHelp::Keys)
        .field("Pads", &ControlsHelp::Pads)
        .operation("Hide", &ControlsHelp::Hide);
}

void ControlsHelp::Fill() {
    std::string actions, keys, pads;
    for (const auto& row : player::desktopHelpRows()) {
        // One separator serves all three columns, so their lines stay level; the first row gets
        // none.
        const char* sep = actions.empty() ? "" : "\n";
        actions += sep + row.action;
        keys += sep + row.keys;
        pads += sep + row.pad;
    }
    if (Actions) Actions->text = actions;
    if (Keys) Keys->text = keys;
    if (Pads) Pads->text = pads;
}

void ControlsHelp::Hide() { object().setActive(false); }

ENG_REGISTER(ControlsHelp)
