#include "match/ZoneNotice.h"

#include <algorithm>
#include <cmath>

#include "match/Qel_GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextCatalog.h"

void ZoneNotice::describe(eng::TypeBuilder<ZoneNotice>& b) {
    b.field("Panel", &ZoneNotice::Panel).field("Label", &ZoneNotice::Label);
}
ENG_REGISTER(ZoneNotice)

std::string ZoneNotice::Words(const Qel_GameManager& gm) {
    if (gm.isPlayerDead || gm.isWinner) return "";
    const std::string& here = gm.currentNameLevel;
    const auto& closed = gm.nameClosedZone;
    if (!here.empty() && std::find(closed.begin(), closed.end(), here) != closed.end())
        return eng::tr("match.zone_closed_here");
    if (!gm.isClosed || gm.secontToClosed <= 0) return "";
    std::string areas;
    int count = 0;
    bool closingHere = false;
    for (const auto& box : gm.objNextClosedZone) {
        if (!box) continue;
        areas += (count++ ? ", " : "") + box->name();
        closingHere = closingHere || box->name() == here;
    }
    if (count == 0) return "";
    if (closingHere) return eng::tr("match.zone_closing_here");
    // The clock shows whole seconds, halves to the even neighbour, as the match clock does.
    const long s = std::lrint(gm.secontToClosed);
    const std::string time = std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    return eng::trf(count == 1 ? "match.zone_closes" : "match.zone_closes_many", areas, time);
}

void ZoneNotice::start() { gm_ = scene().findComponent<Qel_GameManager>(); }

void ZoneNotice::update() {
    const std::string words = gm_ ? Words(*gm_) : std::string();
    if (words == shown_) return;
    shown_ = words;
    if (Label) Label->text = words;
    if (Panel) Panel->setActive(!words.empty());
}
