#include "player/DesktopBindings.h"

namespace player {

namespace {

using A = DesktopAction;

// The sticks of a gamepad are no keys; the help names them beside the row they act on.
struct StickNote {
    std::string_view row, note;
};
constexpr StickNote kStickNotes[] = {{"Move left / right", "left stick"},
                                     {"Aim and fire left / right", "right stick"}};

std::string label(std::string_view key) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"left", "←"}, {"right", "→"}, {"up", "↑"}, {"down", "↓"}, {"space", "Space"},
        {"pad_a", "A"}, {"pad_b", "B"}, {"pad_x", "X"}, {"pad_y", "Y"},
        {"pad_leftshoulder", "left shoulder"}, {"pad_rightshoulder", "right shoulder"},
        {"pad_dpdown", "D-pad down"}, {"pad_dpup", "D-pad up"}, {"pad_righttrigger", "right trigger"},
        {"pad_back", "Back"}, {"return", "Enter"}};
    for (auto& [k, v] : names)
        if (k == key) return std::string(v);
    std::string s(key);
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void join(std::string& out, std::string_view sep, const std::string& part) {
    if (part.empty()) return;
    if (!out.empty()) out += sep;
    out += part;
}

}  // namespace

const std::vector<DesktopBinding>& desktopBindings() {
    static const std::vector<DesktopBinding> table = {
        {A::MoveLeft, "Move left / right", {"a"}},
        {A::MoveRight, "Move left / right", {"d"}},
        {A::AimLeft, "Aim and fire left / right", {"left", "j"}},
        {A::AimRight, "Aim and fire left / right", {"right", "l"}},
        {A::FireFacing, "Aim and fire left / right", {"pad_righttrigger"}},
        {A::Jump, "Jump", {"space", "w", "up", "pad_a"}},
        {A::Crouch, "Crouch", {"s", "c", "down", "pad_b"}},
        {A::PickUp, "Pick up", {"e", "f", "pad_y"}},
        {A::Reload, "Reload", {"r", "pad_x"}},
        {A::Heal, "Heal", {"h", "q", "pad_dpdown"}},
        {A::Slot1, "Slot 1 / Slot 2", {"1", "pad_leftshoulder"}},
        {A::Slot2, "Slot 1 / Slot 2", {"2", "pad_rightshoulder"}},
        {A::Map, "Open / close the map", {"m", "pad_back"}},
        {A::Travel, "Go through a door or passage", {"t", "return", "pad_dpup"}},
        // Pressed through the keyboard's focus, which the message's OK holds while it is shown.
        {A::MessageOk, "OK in a message", {"return", "space", "pad_a"}},
    };
    return table;
}

const std::vector<std::string_view>& keysOf(DesktopAction action) {
    static const std::vector<std::string_view> none;
    for (const auto& b : desktopBindings())
        if (b.action == action) return b.keys;
    return none;
}

std::vector<HelpRow> desktopHelpRows() {
    std::vector<HelpRow> rows;
    bool onlyStick = false;  // the row's gamepad column holds just its stick so far
    for (const auto& b : desktopBindings()) {
        if (rows.empty() || rows.back().action != b.row) {
            rows.push_back({std::string(b.row), "", ""});
            for (const auto& n : kStickNotes)
                if (n.row == b.row) rows.back().pad = std::string(n.note);
            onlyStick = !rows.back().pad.empty();
        }
        std::string keys, pad;
        for (auto k : b.keys) join(k.substr(0, 4) == "pad_" ? pad : keys, ", ", label(k));
        join(rows.back().keys, " / ", keys);
        // Buttons of one row read as alternatives; after a stick they are a second way to do it.
        join(rows.back().pad, onlyStick ? "; " : " / ", pad);
        if (!pad.empty()) onlyStick = false;
    }
    return rows;
}

}  // namespace player
