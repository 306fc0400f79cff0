/*
 * Registers its own object with the scene's NameTagBoard on waking, keeping no state.
 */
#include "player/NameTagKeepOut.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "player/NameTagBoard.h"

ENG_REGISTER(NameTagKeepOut)

void NameTagKeepOut::awake() { scene().system<NameTagBoard>().keepClearOf(object()); }
