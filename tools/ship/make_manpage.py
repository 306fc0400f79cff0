#!/usr/bin/env python3
"""Writes the game's man page (section 6) from the real `redazev --help` output.

Usage: make_manpage.py BINARY OUT.6 [VERSION] [ASSETS_DIR]
The options, their arguments and their texts come from the binary itself, so the page never drifts
from the command line; the sections around them (exit status, files, scripts) are written here.
"""
import datetime
import os
import re
import subprocess
import sys

HEADER = r""".TH REDAZEV 6 "{date}" "redazev {version}" "Games"
.SH NAME
redazev \- side-view stickman last-one-standing battle
.SH SYNOPSIS
.B redazev
[\fIOPTIONS\fR]
.SH DESCRIPTION
You and a crowd of computer-controlled stickman fighters land on an island of sixteen outdoor areas
(A1 to D4) with houses to search. Pick up a bat, a pistol, a shotgun, an AK47 or a sniper rifle, or
fight with your fists; collect ammunition, armour and med kits, and stay ahead of the zone that closes
the island in six waves. The last fighter standing wins.
.PP
Without options the game opens its window in the menu. The options below start other scenes, run
without a window for tests and soak runs, drive the game from a script and write its state.
"""

FOOTER = r""".SH CONTROLS
The left stick moves, the right stick aims and fires; on-screen buttons jump, crouch, pick up, reload,
heal and switch weapon slots. On a keyboard: A and D move, the arrow keys (or J and L) aim and fire,
Space jumps, S crouches, E picks up, R reloads, H heals, 1 and 2 switch slots, M opens and closes the
map; Escape is the back key (it closes an open map first). F11 switches between the window and the
whole screen; it is the settings panel's FULLSCREEN switch, and the next start keeps it. A gamepad
drives the same sticks and buttons.
.SH SCRIPTS
A script holds one step a line; \fB#\fR starts a comment and each step waits for the one before:
\fBframes\fR N, \fBwait\fR T, \fBtap\fR PATH, \fBtouch down\fR|\fBdrag\fR|\fBup\fR ID X Y,
\fBstick move\fR|\fBattack left\fR|\fBright\fR|\fBcenter\fR|\fBrelease\fR,
\fBkey down\fR|\fBup\fR NAME, \fBsend\fR PATH OPERATION TEXT, \fBclock +\fRSECONDS,
\fBdump\fR FILE, \fBquit\fR.
PATH names objects from the scene root joined by "/"; name[2] picks the third sibling of that name.
.SH EXIT STATUS
.TP
.B 0
normal end
.TP
.B 2
bad arguments, or an unreadable or invalid script (the message names the line)
.TP
.B 3
bad content (the message names the file, object path and field)
.TP
.B 4
a script step that could not be carried out
.SH FILES
.TP
.I $XDG_DATA_HOME/redazev/redazev.db
the saved progress (else \fI~/.local/share/redazev/redazev.db\fR; \fB\-\-data\-dir\fR moves it)
.TP
.I {assets}
scenes, templates, art, animation and sound data
.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
where the data directory lives when \fB\-\-data\-dir\fR is not given
"""


def roff(text):
    return text.replace("\\", "\\\\").replace("-", "\\-")


# "  --name ARG ...   text": an option, its argument's name (N, FILE, WxH, K=V, on|off, ...) and its text,
# which a long option may start on the next line.
OPTION = re.compile(r"^ {2}(-[^\s,]+(?:,\s*-[^\s,]+)*)(?: ([^\s-]\S*(?: \.\.\.)?))?(?:\s{2,}(\S.*))?$")


def option_lines(help_text):
    """(flags, argument, description) for each option line of the help."""
    out = []
    for line in help_text.splitlines():
        m = OPTION.match(line)
        if m:
            out.append([m.group(1), m.group(2) or "", (m.group(3) or "").strip()])
        elif out and line.startswith("    ") and line.strip():
            out[-1][2] = (out[-1][2] + " " + line.strip()).strip()
    return [tuple(o) for o in out]


def page_date():
    """The release's date (a package build sets SOURCE_DATE_EPOCH from its changelog), so the same
    sources always give the same page."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if epoch.isdigit():
        return datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y-%m-%d")
    return "2026-12-23"


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_manpage.py BINARY OUT.6 [VERSION] [ASSETS_DIR]")
    binary, out = sys.argv[1], sys.argv[2]
    version = sys.argv[3] if len(sys.argv) > 3 else "0"
    assets = sys.argv[4] if len(sys.argv) > 4 else "/usr/share/redazev/assets"
    help_text = subprocess.run([binary, "--help"], capture_output=True, text=True, check=True).stdout
    options = option_lines(help_text)
    if not options:
        sys.exit("make_manpage.py: no options found in the help text")
    page = [HEADER.replace("{date}", page_date()).replace("{version}", version), ".SH OPTIONS\n"]
    for flags, arg, desc in options:
        names = ", ".join(r"\fB" + roff(f.strip()) + r"\fR" for f in flags.split(","))
        argument = (r" \fI" + roff(arg) + r"\fR") if arg else ""
        page.append(".TP\n" + names + argument + "\n" + roff(desc) + "\n")
    page.append(FOOTER.replace("{assets}", roff(assets)))
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(page))


if __name__ == "__main__":
    main()
