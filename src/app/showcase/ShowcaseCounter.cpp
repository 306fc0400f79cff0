/*
 * Adds to a counter, rewrites the label from the format and emits particles; label and burst may
 * both be unset.
 */
#include "app/showcase/ShowcaseCounter.h"

#include <fmt/format.h>

#include "platform/core/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace app {

void ShowcaseCounter::describe(eng::TypeBuilder<ShowcaseCounter>& b) {
    b.field("count", &ShowcaseCounter::count)
        .field("format", &ShowcaseCounter::format)
        .field("label", &ShowcaseCounter::label)
        .field("burst", &ShowcaseCounter::burst)
        .operation("Add", &ShowcaseCounter::Add);
}

void ShowcaseCounter::Add(int amount) {
    count += amount;
    show();
    if (burst) burst->emit(24);
}

void ShowcaseCounter::show() {
    // The format is a field, unknown at compile time, so fmt::runtime is needed; it must suit one
    // int.
    if (label) label->text = fmt::format(fmt::runtime(format), count);
}

ENG_REGISTER(ShowcaseCounter)

}  // namespace app
