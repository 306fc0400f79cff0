"""The desktop controls' help panel: a veil, a panel with three columns (action, keys, gamepad) that the
game writes from the table its controls read, and a close button. Shared by the menu's and the match's
settings windows."""


def controls_panel(ui, parent, F, fonts, palette, name="ControlsHelp"):
    """Builds the hidden panel under `parent`; returns its path."""
    veil = ui.add(parent, name, F.stretch(), [F.image("white", palette["veil"])], active=False)
    panel = ui.add(veil, "Panel", F.rect((0.5, 0.5), size=(1060, 520)), [F.image("panel")])
    ui.text(panel, "Title", F.rect((0.5, 1), pos=(0, -50), size=(700, 56)), "settings.controls", fonts["heading"],
            color=palette["ink"], bold=True, wrap=False)
    # Two lines at most, inside the panel in either language.
    ui.text(panel, "Hint", F.rect((0.5, 1), pos=(0, -100), size=(900, 48)), "controls.hint", fonts["tiny"] - 2,
            color=palette["grey"], wrap=True)
    columns = {}
    for col, (x, width, head) in {"Actions": (-290, 300, "controls.action"), "Keys": (40, 300, "controls.keyboard"),
                                  "Pads": (330, 330, "controls.gamepad")}.items():
        ui.text(panel, col + "Head", F.rect((0.5, 1), pos=(x, -146), size=(width, 34)), head, fonts["tiny"],
                "left", color=palette["amber"], bold=True, wrap=False)
        columns[col] = ui.text(panel, col, F.rect((0.5, 1), pos=(x, -330), size=(width, 320)), "", fonts["small"],
                               "upper-left", color=palette["ink"], wrap=False)
    ui.key_role(ui.button(panel, "Close", F.rect((1, 1), pos=(-30, -30), size=(74, 74)), "icon_close", None, veil,
                          "Hide"), main=True, closes=True)
    ui.component(veil, {"type": "ControlsHelp", "Actions": columns["Actions"], "Keys": columns["Keys"],
                        "Pads": columns["Pads"]})
    return veil


def controls_button(ui, parent, F, fonts, panel, rt, picture="button_blue"):
    """A CONTROLS button that shows `panel`."""
    name = "Controls"
    path = ui.button(parent, name, rt, picture, "settings.controls", parent + "/" + name, "Show", None, fonts["small"])
    ui.component(path, {"type": "ShowOnClick", "Target": panel})
    return path
