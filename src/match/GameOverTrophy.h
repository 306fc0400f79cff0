#pragma once
#include "platform/core/Component.h"
#include "platform/render/Picture.h"

// The picture at the top of the game-over window, chosen by the placing the way the window's title
// is: the winner's cup, a medal for the top ten, and for everyone else a clover ("good luck next time").
class GameOverTrophy : public eng::Component {
    ENG_COMPONENT(GameOverTrophy)
public:
    static void describe(eng::TypeBuilder<GameOverTrophy>& b);

    eng::Picture Win;
    eng::Picture TopTen;
    eng::Picture Rest;

    // The picture for the fighters left when the match ended (1 or less: the player won).
    const eng::Picture& For(int placing) const;
    // Shows that picture on this object's image.
    void Show(int placing);
};
