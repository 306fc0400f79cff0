#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/render/Picture.h"
#include "platform/ui/Text.h"

class Qel_TutorialManager;

// What the fighter and the navigator read of the running match, and the two things they tell it. The
// match manager is the board of its scene (it derives from this and fills the two calls); the fighter
// finds it as the scene's single board, and a scene without a match has none.
struct MatchBoard {
    virtual ~MatchBoard() = default;

    int GeneralCountPlayers = 0;
    std::vector<eng::Ref<eng::Object>> AllWeapons;  // weapon items lying in the world
    std::string currentNameLevel;                   // the area the player is in, or "house"
    bool isPlayerDead = false;
    eng::Ref<eng::Object> InputPlayer;   // the screen's sticks
    eng::Ref<eng::Object> AllButtonsUi;  // the screen's buttons
    eng::Ref<eng::Object> TravelButton;       // the passage's travel button, while it is offered
    eng::Ref<eng::Object> TravelButtonHouse;  // the door's
    std::vector<eng::Picture> AllFlags;
    eng::Ref<eng::Text> Nickname;  // the player's name on the screen
    eng::Ref<Qel_TutorialManager> tManager;

    // A death for the kill feed, and the end of the match.
    std::function<void(eng::Picture flag, std::string nickName)> reportDeath;
    std::function<void()> endMatch;
};
