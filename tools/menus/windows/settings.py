"""The settings panel ("SettingWindow"): the name and flag with the way into the profile editor, and
the sound-effects and fullscreen switches, and the language (each tap shows the next one)."""
from ui.builder import DEFAULT as F, FONTS, PALETTE, Key, Literal
from ui.controls_help import controls_button, controls_panel


def switch_row(ui, panel, name, y, label, target, operation):
    row = ui.add(panel, name, F.rect((0.5, 1), pos=(0, y), size=(560, 80)), [F.image("panel_dark", "#2a2f45ff")])
    ui.text(row, "Label", F.rect((0, 0), (1, 1), pos=(-60, 0), size=(-160, 0)), label, FONTS["small"] + 2, "left",
            bold=True, wrap=False)
    sw = ui.button(row, "Switch", F.rect((1, 0.5), pos=(-84, 0), size=(140, 58)), "button_round", None, target,
                   operation, color=PALETTE["green"])
    ui.node(sw)["components"][1]["color"] = PALETTE["green"]
    state = ui.text(sw, "State", F.stretch(), "common.on", FONTS["small"], bold=True, wrap=False)
    return sw, state


def build(ui, parent):
    ctl = ui.refs["controller"]
    w = ui.add(parent, "SettingWindow", F.stretch(), [F.image("white", PALETTE["veil"])], active=False)
    p = ui.add(w, "Panel", F.rect((0.5, 0.5), size=(660, 650)), [F.image("panel"),
                                                                 {"type": "Animator", "controller": "ui_window"}])
    ui.text(p, "Title", F.rect((0.5, 1), pos=(0, -52), size=(500, 60)), "settings.title", FONTS["heading"],
            color=PALETTE["ink"], bold=True, wrap=False)
    back = ui.key_role(ui.button(p, "Back", F.rect((1, 1), pos=(-30, -30), size=(74, 74)), "icon_close", None, ctl,
                                 "OpenSetting", False), closes=True)
    prof = ui.add(p, "Profile", F.rect((0.5, 1), pos=(0, -156), size=(560, 100)), [F.image("panel_dark", "#2a2f45ff")])
    flag = ui.image(prof, "Flag", F.rect((0, 0.5), pos=(62, 0), size=(80, 60)), "us")
    nick = ui.text(prof, "Nickname", F.rect((0, 0), (1, 1), pos=(-30, 0), size=(-300, 0)), Literal("Player"), FONTS["button"],
                   "left", bold=True, wrap=False)
    edit = ui.button(prof, "Edit", F.rect((1, 0.5), pos=(-84, 0), size=(140, 62)), "button_blue", "settings.edit", ctl,
                     "OpenEditorCharaters", "setting_screen", FONTS["small"])
    sound, sound_state = switch_row(ui, p, "Sound", -276, "settings.sound", w, "SwitchSound")
    screen, screen_state = switch_row(ui, p, "Screen", -370, "settings.fullscreen", w, "SwitchFullscreen")
    lang, lang_state = switch_row(ui, p, "Language", -464, "settings.language", w, "SwitchLanguage")
    ui.node(lang)["components"][1]["color"] = PALETTE["sky"]
    ui.node(lang_state)["components"][1]["key"] = "settings.language_name"
    ui.text(p, "Version", F.rect((0.5, 0), pos=(0, 40), size=(560, 40)), "settings.version", FONTS["tiny"],
            color=PALETTE["grey"], wrap=False)
    help_panel = controls_panel(ui, parent, F, FONTS, PALETTE)
    controls_button(ui, p, F, FONTS, help_panel, F.rect((0.5, 1), pos=(0, -550), size=(300, 60)))
    ui.component(w, {"type": "Qel_Setting_Main_Manager", "NickName": nick, "FlagImage": flag,
                     "SoundState": sound_state, "SoundSwitch": sound, "FullscreenState": screen_state,
                     "FullscreenSwitch": screen})
    return {"window": w, "back": back, "edit": edit, "sound": sound, "screen": screen, "language": lang}
