#include "menus/SaveNotice.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/TextCatalog.h"

void SaveNotice::describe(eng::TypeBuilder<SaveNotice>& b) {
    b.field("Banner", &SaveNotice::Banner).field("Label", &SaveNotice::Label);
}

std::string SaveNotice::Message(const std::string& reason) {
    std::string why = reason;
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    return eng::trf("store.not_saving", why);
}

// One test of a flag a frame; the text is written only when the notice goes up.
void SaveNotice::update() {
    auto& e = eng::engine();
    const bool show = e.hasStore() && !e.store().saving();
    if (show == shown_) return;
    shown_ = show;
    if (show && Label) Label->text = Message(e.store().notSavedReason());
    if (Banner) Banner->setActive(show);
}

ENG_REGISTER(SaveNotice)
