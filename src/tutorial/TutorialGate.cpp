/*
 * Answers where the tutorial stands from two profile values and a box's step, keeping no state of
 * its own.
 */
#include "tutorial/TutorialGate.h"

#include "profile/Qel_GlobalData.h"
#include "tutorial/Qel_TutorialManager.h"

namespace tutorial {

bool finished() { return Qel_GlobalData::TutorialStage > 2; }
bool guidedMatch() { return Qel_GlobalData::TutorialStage == 0; }
bool inBetween() { return Qel_GlobalData::TutorialStage == 1 || Qel_GlobalData::TutorialStage == 2; }
bool touringMenu() { return Qel_GlobalData::Tutorial_step == 1; }
bool guidedMatchAhead() { return Qel_GlobalData::Tutorial_step == 0; }

bool at(const Qel_TutorialManager* box, Guided step) { return guidedMatch() && box && box->step == step; }
bool notOverAt(const Qel_TutorialManager* box, Guided step) { return !finished() && box && box->step == step; }

// Both enums write the same int, so 5 is Heal in the guided match but Shop in the menu tour;
// callers pick the overload that fits the box's scene.
void moveTo(Qel_TutorialManager* box, Guided step) {
    if (box) box->step = step;
}

bool at(const Qel_TutorialManager* box, Tour step) { return guidedMatch() && stepIs(box, step); }
bool stepIs(const Qel_TutorialManager* box, Tour step) { return box && box->step == step; }
void moveTo(Qel_TutorialManager* box, Tour step) {
    if (box) box->step = step;
}

}  // namespace tutorial
