/*
 * Maps a final placing to one of three pictures held as fields and puts it on the image of this
 * component's own object; an object with no image is left alone.
 */
#include "match/GameOverTrophy.h"

#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

void GameOverTrophy::describe(eng::TypeBuilder<GameOverTrophy>& b) {
    b.field("Win", &GameOverTrophy::Win).field("TopTen", &GameOverTrophy::TopTen).field("Rest", &GameOverTrophy::Rest);
}
ENG_REGISTER(GameOverTrophy)

const eng::Picture& GameOverTrophy::For(int placing) const {
    if (placing <= 1) return Win;
    return placing <= 10 ? TopTen : Rest;
}

void GameOverTrophy::Show(int placing) {
    if (auto* image = object().getComponent<eng::Image>()) image->picture = For(placing);
}
