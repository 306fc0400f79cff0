#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace player {

enum class DesktopAction { MoveLeft, MoveRight, AimLeft, AimRight, FireFacing, Jump, Crouch, PickUp, Reload, Heal,
                           Slot1, Slot2, Map, Travel, MessageOk };

// One action of the fighter on a desktop: the keys that do it, as the input names them ("pad_*" for
// gamepad buttons), and the help row it is shown on (a text catalogue key).
struct DesktopBinding {
    DesktopAction action;
    std::string_view row;
    std::vector<std::string_view> keys;
};

// Every desktop key and gamepad button of the fighter, in the help's order. The controls read this
// table and the help panels show it, so the two never disagree.
const std::vector<DesktopBinding>& desktopBindings();
const std::vector<std::string_view>& keysOf(DesktopAction action);

// A line of the help: the action, its keys and its gamepad controls, as a player reads them.
struct HelpRow {
    std::string action, keys, pad;
};
std::vector<HelpRow> desktopHelpRows();

}  // namespace player
