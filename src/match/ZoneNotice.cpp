/*
 * Turns the match manager's zone state into one line of words and shows or hides the chip to
 * match. Each frame update() has read() compare the manager with the kept snapshot; only a
 * difference leads on to Words(), and only different words reach the label and the panel. Whatever
 * Words() comes to depend on must therefore also be in the snapshot, or the chip goes stale.
 */
#include "match/ZoneNotice.h"

#include <algorithm>
#include <cmath>

#include "match/Qel_GameManager.h"
#include "platform/core/Engine.h"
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
    // A closed area underfoot is told even when no wave is announced, so this comes before the
    // countdown's early return.
    if (!here.empty() && std::find(closed.begin(), closed.end(), here) != closed.end())
        return eng::tr("match.zone_closed_here");
    if (!gm.isClosed || gm.secontToClosed <= 0) return "";
    std::string areas;
    int count = 0;
    bool closingHere = false;
    for (const auto& box : gm.objNextClosedZone) {
        // Empty references are skipped before counting, so neither the commas nor the choice
        // between one and many areas sees them.
        if (!box) continue;
        areas += (count++ ? ", " : "") + box->name();
        closingHere = closingHere || box->name() == here;
    }
    if (count == 0) return "";
    if (closingHere) return eng::tr("match.zone_closing_here");
    // The clock shows whole seconds, halves to the even neighbour, as the match clock does.
    const long s = std::lrint(gm.secontToClosed);
    // Pads the seconds to two digits: 65 gives "1:05", 120 gives "2:00".
    const std::string time = std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    return eng::trf(count == 1 ? "match.zone_closes" : "match.zone_closes_many", areas, time);
}

void ZoneNotice::start() { gm_ = scene().findComponent<Qel_GameManager>(); }

bool ZoneNotice::read(const Qel_GameManager& gm, Reading& r) {
    const long seconds = std::lrint(gm.secontToClosed);
    // Kept beside the rounded seconds because 0.3 and 0 both round to 0, yet only the first still
    // has a countdown to tell.
    const bool closing = gm.isClosed && gm.secontToClosed > 0;
    // A new catalogue version makes the words again even while the zone stands still.
    const uint64_t texts = eng::engine().texts().version();
    auto sameNext = [&] {
        if (r.next.size() != gm.objNextClosedZone.size()) return false;
        for (size_t i = 0; i < r.next.size(); ++i)
            if (r.next[i] != gm.objNextClosedZone[i].get()) return false;
        return true;
    };
    if (r.dead == gm.isPlayerDead && r.winner == gm.isWinner && r.closing == closing && r.seconds == seconds &&
        r.texts == texts && r.here == gm.currentNameLevel && r.closed == gm.nameClosedZone && sameNext())
        return false;
    r.dead = gm.isPlayerDead;
    r.winner = gm.isWinner;
    r.closing = closing;
    r.seconds = seconds;
    r.texts = texts;
    r.here = gm.currentNameLevel;
    r.closed = gm.nameClosedZone;
    r.next.clear();
    for (const auto& box : gm.objNextClosedZone) r.next.push_back(box.get());
    return true;
}

// The words are made again only when something they are made from changed.
void ZoneNotice::update() {
    if (gm_) {
        // A fresh snapshot can already equal the manager's state; readOnce_ still lets the first
        // pass through.
        if (!read(*gm_, read_) && readOnce_) return;
        readOnce_ = true;
    }
    const std::string words = gm_ ? Words(*gm_) : std::string();
    if (words == shown_) return;
    shown_ = words;
    if (Label) Label->text = words;
    if (Panel) Panel->setActive(!words.empty());
}
