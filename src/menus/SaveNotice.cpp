/*
 * Compares the store's saving state each frame with the last one shown, and writes the label and
 * switches the banner only when the two differ. A cause becomes text in two steps: a translated
 * reason, then a translated sentence that holds it.
 */
#include "menus/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/TextCatalog.h"

void SaveNotice::describe(eng::TypeBuilder<SaveNotice>& b) {
    b.field("Banner", &SaveNotice::Banner).field("Label", &SaveNotice::Label);
}

std::string SaveNotice::Why(eng::NotSavedCause cause) {
    switch (cause) {
        case eng::NotSavedCause::OtherCopy:
            return eng::tr("store.why.other_copy");
        case eng::NotSavedCause::Damaged:
            return eng::tr("store.why.damaged");
        case eng::NotSavedCause::WriteFailed:
            return eng::tr("store.why.write_failed");
        case eng::NotSavedCause::NoLastingStorage:
            return eng::tr("store.why.no_storage");
        case eng::NotSavedCause::CannotWrite:
        case eng::NotSavedCause::None:  // not shown: the store is saving
            break;
    }
    // CannotWrite shares this general wording with None, so the function returns a usable text
    // whatever cause it is given.
    return eng::tr("store.why.cannot_write");
}

std::string SaveNotice::Message(eng::NotSavedCause cause) {
    return eng::trf("store.not_saving", Why(cause));
}

// One test of a flag a frame; the text is written only when the notice goes up.
void SaveNotice::update() {
    auto& e = eng::engine();
    // Without a store the notice stays down, and the && keeps store() from being asked for.
    const bool show = e.hasStore() && !e.store().saving();
    if (show == shown_) return;
    shown_ = show;
    if (show && Label) Label->text = Message(e.store().notSavedCause());
    if (Banner) Banner->setActive(show);
}

ENG_REGISTER(SaveNotice)
