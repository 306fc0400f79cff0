#include "player/DesktopBindings.h"

#include <array>

#include "platform/ui/TextCatalog.h"

namespace player {

namespace {

using A = DesktopAction;

// The sticks of a gamepad are no keys; the help names them beside the row they act on.
struct StickNote {
    std::string_view row, note;
};
constexpr StickNote kStickNotes[] = {{"controls.move", "controls.left_stick"},
                                     {"controls.aim", "controls.right_stick"}};

std::string label(std::string_view key) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"left", "←"}, {"right", "→"}, {"up", "↑"}, {"down", "↓"}, {"space", "controls.key_space"},
        {"pad_a", "A"}, {"pad_b", "B"}, {"pad_x", "X"}, {"pad_y", "Y"},
        {"pad_leftshoulder", "controls.left_shoulder"}, {"pad_rightshoulder", "controls.right_shoulder"},
        {"pad_dpdown", "controls.dpad_down"}, {"pad_dpup", "controls.dpad_up"},
        {"pad_righttrigger", "controls.right_trigger"}, {"pad_back", "controls.pad_back"}, {"return", "controls.key_enter"}};
    for (auto& [k, v] : names)
        if (k == key) return v.find('.') == std::string_view::npos ? std::string(v) : eng::tr(v);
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
        {A::MoveLeft, "controls.move", {"a"}},
        {A::MoveRight, "controls.move", {"d"}},
        {A::AimLeft, "controls.aim", {"left", "j"}},
        {A::AimRight, "controls.aim", {"right", "l"}},
        {A::FireFacing, "controls.aim", {"pad_righttrigger"}},
        {A::Jump, "controls.jump", {"space", "w", "up", "pad_a"}},
        {A::Crouch, "controls.crouch", {"s", "c", "down", "pad_b"}},
        {A::PickUp, "controls.pick_up", {"e", "f", "pad_y"}},
        {A::Reload, "controls.reload", {"r", "pad_x"}},
        {A::Heal, "controls.heal", {"h", "q", "pad_dpdown"}},
        {A::Slot1, "controls.slots", {"1", "pad_leftshoulder"}},
        {A::Slot2, "controls.slots", {"2", "pad_rightshoulder"}},
        {A::Map, "controls.map", {"m", "pad_back"}},
        {A::Travel, "controls.travel", {"t", "return", "pad_dpup"}},
        // Pressed through the keyboard's focus, which the message's OK holds while it is shown.
        {A::MessageOk, "controls.message_ok", {"return", "space", "pad_a"}},
    };
    return table;
}

const std::vector<std::string_view>& keysOf(DesktopAction action) {
    // Indexed by action once, since the controls ask for every action's keys each frame.
    static const std::vector<std::string_view> none;
    static const auto byAction = [] {
        constexpr size_t kActions = static_cast<size_t>(DesktopAction::MessageOk) + 1;
        std::array<const std::vector<std::string_view>*, kActions> out;
        out.fill(&none);
        // The first row of an action holds its keys, as a search from the top would find.
        for (auto it = desktopBindings().rbegin(); it != desktopBindings().rend(); ++it)
            out[static_cast<size_t>(it->action)] = &it->keys;
        return out;
    }();
    const auto i = static_cast<size_t>(action);
    return i < byAction.size() ? *byAction[i] : none;
}

std::vector<HelpRow> desktopHelpRows() {
    std::vector<HelpRow> rows;
    bool onlyStick = false;  // the row's gamepad column holds just its stick so far
    std::string_view rowKey;
    for (const auto& b : desktopBindings()) {
        if (rows.empty() || rowKey != b.row) {
            rowKey = b.row;
            rows.push_back({eng::tr(b.row), "", ""});
            for (const auto& n : kStickNotes)
                if (n.row == b.row) rows.back().pad = eng::tr(n.note);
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
