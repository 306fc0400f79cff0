#pragma once

class Qel_TutorialManager;

// Where the tutorial stands, asked by name: the profile's stage (0 until the guided match and the
// menu tour are done, 3 for good after) and the step of a scene's tutorial box.
namespace tutorial {

// Steps of the guided first match.
enum Guided : int {
    Landing = 0,     // the match has begun
    LookAround = 1,  // look for weapons
    HouseAhead = 2,  // the route leads to the house
    House = 3,       // at and in the house: a weapon, a kit, then the passage
    PistolBot = 4,   // the next area's bot carries a pistol
    Heal = 5,        // heal before moving on
    RedZone = 6,     // the area turns red
    NextPoint = 7,   // follow the route while the zone closes in
    ShotgunBot = 8,  // the bot with the shotgun
    Basics = 9,      // the basics are learned; closing ends the match
};

// Steps of the menu tour that follows it.
enum Tour : int {
    LevelReached = 0,
    Improve = 1,
    OpenRewards = 2,
    ShowTasks = 3,
    OpenTasks = 4,
    Shop = 5,
    Calendar = 6,
    Introduce = 7,
    Ready = 8,
};

bool finished();     // stage above 2: the tutorial is over
bool guidedMatch();  // stage 0: the tutorial still runs
bool inBetween();    // stage 1 or 2, which the game never sets but a store may hold
bool touringMenu();  // the guided match is done and the menu tour runs
bool guidedMatchAhead();  // the guided match has not been played yet

// The tutorial still runs and this box stands at `step`; false without a box.
bool at(const Qel_TutorialManager* box, Guided step);
// The tutorial is not over and this box stands at `step` (the same while stages are only 0 and 3).
bool notOverAt(const Qel_TutorialManager* box, Guided step);
// Moves a box on to `step`; nothing without a box.
void moveTo(Qel_TutorialManager* box, Guided step);

// The same for the menu tour's steps.
bool at(const Qel_TutorialManager* box, Tour step);
bool stepIs(const Qel_TutorialManager* box, Tour step);  // whatever the stage
void moveTo(Qel_TutorialManager* box, Tour step);

}  // namespace tutorial
