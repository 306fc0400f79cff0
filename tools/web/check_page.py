#!/usr/bin/env python3
"""Checks the browser version of the game in headless Chromium, against the page in SITE.

  check_page.py menu   SITE [--shot FILE]           the menu is drawn (its colours are on the canvas)
  check_page.py match  SITE --binary REDAZEV        a URL-scripted pilot match ends as the native run does
  check_page.py reload SITE                          a stored value outlives a reload; a refusing browser
                                                     plays on and says progress is not saved
  check_page.py quit   SITE                          the quit question's Yes ends the page's run cleanly
  check_page.py perf   SITE --binary REDAZEV        frame rate, first frame, download size beside native

Exits 77 (skipped) when the page or Chromium is missing, 1 when a check fails."""

import argparse
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SKIP = 77
CLOCK = "2026-12-23T10:00:00"
# A returning player's menu a few seconds in: the main page with the day's reward window open over
# it. Its colours and the least share of the canvas each covers (the window's white panel, the navy
# day cards, the green take button, the red close button, the gold of the coins and chests); a blank,
# black or half-drawn canvas lacks most of them.
MENU_COLOURS = {"panel white": ((240, 240, 245), 0.20), "card navy": ((40, 50, 95), 0.05),
                "take green": ((95, 200, 75), 0.0015), "close red": ((225, 60, 60), 0.001),
                "gold": ((245, 185, 45), 0.003)}


def url(base, **params):
    items = []
    for key, value in params.items():
        for v in value if isinstance(value, list) else [value]:
            items.append((key.replace("_", "-"), str(v)))
    return base + "index.html?" + urllib.parse.urlencode(items, quote_via=urllib.parse.quote)


def fail(message):
    print("FAIL: " + message)
    return 1


def read_png(file):
    """RGB rows of an 8-bit RGB or RGBA PNG (what Chromium writes)."""
    import struct
    import zlib
    data = open(file, "rb").read()
    pos, chunks = 8, {}
    width = height = channels = 0
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        prev = line
    return rows


def colour_shares(rows, colours, tolerance=45, step=4):
    counts = dict.fromkeys(colours, 0)
    total = 0
    for row in rows[::step]:
        for px in row[::step]:
            total += 1
            for name, (rgb, _) in colours.items():
                if sum(abs(p - q) for p, q in zip(px, rgb)) <= tolerance:
                    counts[name] += 1
    return {name: counts[name] / max(total, 1) for name in colours}


def run_page(b, address, timeout):
    """Loads the page and waits for the run's end; (exit code text, dump or None)."""
    b.navigate(address)
    if not b.wait_for("document.getElementById('exit') !== null", timeout):
        return None, None
    dump = b.text_of("dump")
    return b.text_of("exit"), (json.loads(dump) if dump else None)


def check_menu(args):
    with browser.serve(args.site) as base, browser.Browser(1280, 720) as b:
        b.navigate(url(base, scene="Main", window="1280x720", clock=CLOCK, set_int=["TutorialStage=3", "Coin=2450"]))
        if not b.wait_for("Module.redazevFirstFrame", 30):
            return fail("no frame was drawn within 30 s")
        # The window opens 6.5 s of game time in; a slow page (software drawing under load) lets game
        # time lag behind the clock, so both time and frames are waited for.
        time.sleep(8.5)
        frame = b.evaluate("Browser.mainLoop.currentFrameNumber")
        b.wait_for("Browser.mainLoop.currentFrameNumber > %d" % (frame + 120), 60)
        time.sleep(2)
        shot = args.shot or os.path.join(tempfile.mkdtemp(), "menu.png")
        b.screenshot(shot)
        if b.evaluate("document.getElementById('exit') && document.getElementById('exit').textContent"):
            return fail("the run ended early: " + str(b.text_of("exit")))
    shares = colour_shares(read_png(shot), MENU_COLOURS)
    print("menu screenshot:", shot)
    missing = []
    for name, (rgb, least) in MENU_COLOURS.items():
        print("  %-12s %5.1f%% (at least %.1f%%)" % (name, 100 * shares[name], 100 * least))
        if shares[name] < least:
            missing.append(name)
    if missing:
        return fail("the menu's colours are missing from the canvas: " + ", ".join(missing))
    print("ok: the menu is drawn")
    return 0


MATCH = dict(scene="Game", seed=4, set_int=["TutorialStage=3", "Coin=777"], clock=CLOCK, window="1280x720",
             seconds=60)


def native_match(binary):
    work = tempfile.mkdtemp()
    cmd = [binary, "--headless", "--autoplay", "--data-dir", os.path.join(work, "data"),
           "--dump", os.path.join(work, "dump.json")]
    for key, value in MATCH.items():
        for v in value if isinstance(value, list) else [value]:
            cmd += ["--" + key.replace("_", "-"), str(v)]
    start = time.monotonic()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return json.load(open(os.path.join(work, "dump.json"))), time.monotonic() - start


def match_facts(dump):
    """The end state compared: the store (coins, missions), the fighters left, kills, the wave, the
    area, whether the player is down or has won, and where the player stands."""
    facts = {"scene": dump["scene"], "frame": dump["frame"],
             "store": {k: v["value"] for k, v in dump["store"].items()}}
    for obj in dump["objects"]:
        gm = obj["components"].get("Qel_GameManager")
        if gm:
            for field in ("GeneralCountPlayers", "CountKill", "CountWave", "currentNameLevel", "isPlayerDead",
                          "isWinner"):
                facts[field] = gm.get(field)
        if obj["path"] == "Player":
            facts["player at"] = [round(v, 2) for v in obj["position"][:2]]
        if obj["path"] == "Canvas/GameOverWindow/Panel/NumberTop":
            facts["placing"] = obj["components"].get("Text", {}).get("text")
    return facts


def check_match(args):
    native, native_seconds = native_match(args.binary)
    with browser.serve(args.site) as base, browser.Browser(1280, 720) as b:
        start = time.monotonic()
        code, page = run_page(b, url(base, headless=1, autoplay=1, dump=1, **MATCH), 600)
        page_seconds = time.monotonic() - start
    if code is None:
        return fail("the page did not end its run")
    if code != "0" or page is None:
        return fail("the page's run ended with exit code %s%s" % (code, "" if page else " and no dump"))
    a, b_ = match_facts(native), match_facts(page)
    print("native (%.1f s): %s" % (native_seconds, json.dumps(a, sort_keys=True)))
    print("page   (%.1f s): %s" % (page_seconds, json.dumps(b_, sort_keys=True)))
    same_store = native["store"] == page["store"]
    same_profile = native["profile"] == page["profile"]
    same_objects = native["objects"] == page["objects"]
    print("store %s, profile %s, objects %s" % tuple("same" if s else "differ"
                                                      for s in (same_store, same_profile, same_objects)))
    if not same_objects:
        for x, y in zip(native["objects"], page["objects"]):
            if x != y:
                print("first differing object:", x["path"])
                break
    if a != b_:
        return fail("the match ended differently in the page: " +
                    ", ".join("%s %s != %s" % (k, a.get(k), b_.get(k)) for k in sorted(set(a) | set(b_))
                              if a.get(k) != b_.get(k)))
    print("ok: the page's match ends as the native one does")
    return 0


def check_reload(args):
    with browser.serve(args.site) as base:
        with browser.Browser(1280, 720) as b:
            # A value written while the run goes on (no end, no clean close) is in lasting storage...
            b.navigate(url(base, scene="Main", set_int=["TutorialStage=3", "Coin=31337"], clock=CLOCK))
            if not b.wait_for("Module.redazevFirstFrame && Module.redazevSaves > 0 && !Module.redazevSaving()", 120):
                return fail("the store was never saved")
            # ...and the next load of the page, with the same profile, reads it back.
            code, dump = run_page(b, url(base, scene="Main", frames=30, dump=1, clock=CLOCK), 60)
            if code != "0" or not dump:
                return fail("the reloaded page's run ended with %s" % code)
            coin = dump["store"].get("Coin", {}).get("value")
            if coin != 31337:
                return fail("after a reload the store holds Coin=%s, not 31337" % coin)
            print("ok: Coin=31337 outlived a reload")
        with browser.Browser(1280, 720) as b:
            # A browser that refuses storage: the game plays on and says progress is not saved.
            b.before_each_page("Object.defineProperty(window, 'indexedDB', {get() { return undefined; }});")
            code, dump = run_page(b, url(base, scene="Main", frames=60, dump=1, clock=CLOCK), 60)
            notice = b.evaluate("document.getElementById('notice').hidden ? '' : "
                                "document.getElementById('notice').textContent")
            if code != "0":
                return fail("without storage the run ended with %s" % code)
            if not notice or "not be saved" not in notice:
                return fail("without storage the page did not say that progress will not be saved")
            if not any("will not be saved" in line for line in dump["log"]):
                return fail("without storage the game's log does not say that progress will not be saved")
            print("ok: without storage the page plays on and says: " + notice)
    return 0


# The back key closes the day's reward window, then asks whether to leave; Yes ends the run. The first
# key also opens the sound device, which must not stop the page.
QUIT_SCRIPT = ("wait 9\nframes 60\nkey down escape\nkey up escape\nwait 1.5\nkey down escape\nkey up escape\n"
               "wait 1.5\ntap Canvas/HostPanels/QuitWindow/Panel/Yes\n")


def check_quit(args):
    with browser.serve(args.site) as base, browser.Browser(1280, 720) as b:
        code, _ = run_page(b, url(base, scene="Main", window="1280x720", clock=CLOCK, set_int="TutorialStage=3",
                                  script=QUIT_SCRIPT), 90)
        asked = [line for line in b.console if line.startswith("host: OutGame")]
        ended = b.evaluate("!document.getElementById('ended').hidden")
    if code != "0":
        return fail("the quit question's Yes did not end the run cleanly (exit %s)" % code)
    if "host: OutGame 1" not in asked or not ended:
        return fail("the run ended without the quit question's Yes (%s)" % ", ".join(asked))
    print("ok: the quit question's Yes ends the page's run with exit 0")
    return 0


def compressed_size(file):
    with open(file, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def check_perf(args):
    wasm = os.path.join(args.site, "index.wasm")
    data = os.path.join(args.site, "index.data")
    js = os.path.join(args.site, "index.js")
    raw = sum(os.path.getsize(f) for f in (wasm, data, js))
    packed = sum(compressed_size(f) for f in (wasm, data, js))
    print("download: %.1f MB (%.1f MB as sent gzip-compressed: wasm %.1f, data %.1f, js %.2f)" % (
        raw / 1e6, packed / 1e6, compressed_size(wasm) / 1e6, compressed_size(data) / 1e6, compressed_size(js) / 1e6))
    with browser.serve(args.site) as base, browser.Browser(1280, 720) as b:
        b.navigate(url(base, scene="Game", seed=11, autoplay=1, window="1280x720", set_int="TutorialStage=3",
                       clock=CLOCK))
        first = b.wait_for("Module.redazevFirstFrame", 60)
        if not first:
            return fail("no frame was drawn")
        print("first frame: %.2f s after the page load started" % (first / 1000))
        time.sleep(8)  # the landing
        fps = b.evaluate("""new Promise(done => {
            const start = Browser.mainLoop.currentFrameNumber, t0 = performance.now();
            setTimeout(() => done((Browser.mainLoop.currentFrameNumber - start) * 1000 / (performance.now() - t0)), 10000);
        })""", timeout=30)
        print("battle with the pilot at 1280x720: %.1f frames a second (10 s in headless Chromium)" % fps)
    failed = []
    if packed > 15e6:
        failed.append("download over 15 MB")
    if first > 3000:
        failed.append("first frame later than 3 s")
    if fps < 57:
        failed.append("under 60 frames a second")
    if args.binary and shutil.which("xvfb-run"):
        # The desktop build's own figure: the same battle in a window under Xvfb, not held to a refresh.
        work = tempfile.mkdtemp()
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1400x800x24", "env", "SDL_AUDIODRIVER=dummy", args.binary,
                        "--scene", "Game", "--seed", "11", "--autoplay", "--window", "1280x720", "--vsync", "off",
                        "--set-int", "TutorialStage=3", "--clock", CLOCK, "--seconds", "18", "--data-dir", work,
                        "--dump", os.path.join(work, "dump.json")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        frames = json.load(open(os.path.join(work, "dump.json")))["frame"]
        print("desktop build, same battle in a window under Xvfb, --vsync off: %.0f frames a second" % (frames / 18))
    if failed:
        return fail(", ".join(failed))
    print("ok: performance within bounds")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=["menu", "match", "reload", "quit", "perf"])
    parser.add_argument("site")
    parser.add_argument("--binary")
    parser.add_argument("--shot")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print("skipped: no browser build in %s (bash tools/web.sh makes it)" % args.site)
        return SKIP
    if not browser.find_chromium():
        print("skipped: chromium is not installed")
        return SKIP
    if args.check in ("match",) and not args.binary:
        parser.error("match needs --binary")
    checks = {"menu": check_menu, "match": check_match, "reload": check_reload, "quit": check_quit,
              "perf": check_perf}
    return checks[args.check](args)


if __name__ == "__main__":
    sys.exit(main())
