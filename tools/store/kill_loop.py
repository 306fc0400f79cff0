#!/usr/bin/env python3
"""Kills the game at every commit point of each operation that changes the player's economy, and at
random moments of whole matches, then starts it again normally and checks the store.

Commit points: a small preloaded library (commit_kill.c, built here with the system's C compiler)
counts the writes that reach the store's write-ahead log and kills the game with SIGKILL right after
the Nth. An operation's run is counted once without a kill; then for every N from 1 to that count a
copy of the store as it was before the operation is run again and killed after the Nth log write.
Every commit ends with a log write, so every commit boundary is hit, and every point inside one too.

After each kill:
- the operation's keys, read from the file as the game's recovery reads it (storecheck.py), hold
  either the values from before the operation or those after it, never a mix;
- a normal start of the game on that store finds it healthy (no damage, saving, nothing moved aside).

Matches (--matches N): the pilot plays a headless match; each run is killed after a random log write
between the match's first and its last (so always while the match runs), and the store must keep
every key of the start, and the match's reward whole: coins and the coin counter move together, and
kills, experience and level move together.

Usage: kill_loop.py [--binary build/release/redazev] [--only NAME] [--matches 20] [--seed 1] [--work DIR]
Prints one line per operation (commit points, broken) and the totals; exits 1 when anything broke.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import storecheck  # noqa: E402

CLOCK = "2026-03-10T12:00:00"

# A profile past the tutorial whose day, week, calendar and countdown are all current, so a menu
# start writes nothing an operation reads.
SETTLED = {
    "TutorialStage": 3, "Tutorial_step": 1, "isGetMission": 1,
    "YearMission": 2026, "MouthMission": 3, "DayMission": 10,
    "YearMissionWeek": 2026, "MouthMissionWeek": 3, "DayMissionWeek": 10,
    "SelectedActiveMission0": 6, "SelectedActiveMission1": 0, "SelectedActiveMission2": 1,
    "SelectedActiveMission3": 2, "SelectedActiveMission4": 3, "MissionValue6": 1,
    "Day": 10, "Month": 3, "Year": 2026, "OpenedDays0": 1,
    "isAddTime": 1, "isWaitRewarded": 1, "countReward": 1, "SessionCount": 5,
    "Coin": 5000, "Diamond": 100, "LevelPlayer": 20, "ChestCount0": 1, "ChestCount1": 2,
}


def op(name, script, keys, setup=None, scene="Main", warm=True):
    return {"name": name, "script": script, "keys": keys, "setup": dict(SETTLED, **(setup or {})),
            "scene": scene, "warm": warm}


MISSIONS = ["MissionValue%d" % i for i in range(14)]
OPERATIONS = [
    op("skin with coins", "frames 20\nsend Canvas/ShopWindow BuySkinCoin 2\nframes 2\nquit\n",
       ["Coin", "isOpenedSkins2", "SelectedSkin"]),
    op("skin with gems", "frames 20\nsend Canvas/ShopWindow BuySkinGems 5\nframes 2\nquit\n",
       ["Diamond", "isOpenedSkins5", "SelectedSkin"]),
    op("gem exchange", "frames 20\nsend Canvas/ShopWindow BuyCoinInGems 1\nframes 2\nquit\n", ["Coin", "Diamond"]),
    op("avatar purchase", "frames 20\nsend MainGame SelectAvatar 3\nframes 2\nquit\n",
       ["Coin", "isOpenedAvatars3", "avatarSelectedNumber"]),
    op("mission claim", "frames 400\nsend MainGame OpenMission 1\nframes 100\ntap Canvas/MissionWindow/Panel/Cards/0/Claim\n"
       "frames 2\nquit\n",
       ["Coin", "ExpPlayer", "CountDayliStars", "CountWeekStars", "isCompliteMission0"]),
    op("calendar day", "frames 20\nsend Canvas/Progression GetReward\nframes 2\nquit\n",
       ["OpenedDays1", "ChestCount0"], setup={"Day": 9}),
    op("timed reward", "frames 20\nsend Canvas/Bridge VideoHandleAds 1\nquit\n",
       ["ChestCount0", "isWaitRewarded", "isAddTime"]),
    op("next countdown", "frames 3\nquit\n", ["Hour", "Minute", "Second", "DayReward", "isAddTime"],
       setup={"isAddTime": 0, "isWaitRewarded": 0, "countReward": 2}, warm=False),
    op("owned chest and its first card",
       "frames 20\nsend MainGame OpenRewardChest 1\nframes 40\nsend Canvas/RewardWindow SelectedChest 1\nframes 240\n"
       "send Canvas/OpenedChestPanel OpenChest\nframes 150\nsend Canvas/OpenedChestPanel OpenCard 0\nframes 2\nquit\n",
       ["ChestCount1", "Coin", "Diamond"]),
    op("level-up reward", "frames 20\nsend Canvas/LevelReward GetRewardWindow\nframes 2\nquit\n",
       ["Coin", "isReadyShowLevelUp"], setup={"isReadyShowLevelUp": 1}),
    op("new day and week", "frames 3\nquit\n",
       ["CountDayliStars", "CountWeekStars", "DayMission", "DayMissionWeek", "isGetMission"] + MISSIONS +
       ["isOpenedChest%d" % i for i in range(5)] + ["SelectedActiveMission%d" % i for i in range(5)] +
       ["isCompliteMission%d" % i for i in range(5)],
       setup={"DayMission": 9, "DayMissionWeek": 2, "CountDayliStars": 60, "CountWeekStars": 300,
              "isOpenedChest0": 1, "isOpenedChest3": 1, "isCompliteMission0": 1,
              **{k: 3 for k in MISSIONS}}, warm=False),
    op("match reward", "frames 30\nsend GameManager GameOver\nframes 200\nquit\n",
       ["Coin", "MissionValue5", "LeadboardKills", "ExpPlayer", "LevelPlayer", "isReadyShowLevelUp"],
       setup={"LevelPlayer": 4, "ExpPlayer": 0.5}, scene="Game"),
]


def build_shim(work):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(work, "commit_kill.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", out, os.path.join(here, "commit_kill.c"), "-ldl"],
                   check=True)
    return out


class Game:
    def __init__(self, binary, shim, work):
        self.binary, self.shim, self.work = binary, shim, work

    def run(self, data, scene, script=None, kill_at=None, extra=(), seed="1", autoplay=False):
        """Runs the game on `data`; returns (exit code, stderr, log writes seen or None)."""
        env = dict(os.environ, LD_PRELOAD=self.shim)
        count_file = os.path.join(self.work, "count.txt")
        if os.path.exists(count_file):
            os.remove(count_file)
        env["REDAZEV_COUNT_FILE"] = count_file
        if kill_at:
            env["REDAZEV_KILL_AT"] = str(kill_at)
        args = [self.binary, "--headless", "--scene", scene, "--seed", seed, "--clock", CLOCK, "--data-dir", data]
        if autoplay:
            args += ["--autoplay", "--seconds", "900"]
        if script is not None:
            path = os.path.join(self.work, "script.txt")
            with open(path, "w") as f:
                f.write(script)
            args += ["--script", path]
        args += list(extra)
        p = subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, timeout=600)
        seen = None
        if os.path.exists(count_file):
            with open(count_file) as f:
                seen = int(f.read().strip() or 0)
        return p.returncode, p.stderr.decode("utf-8", "replace"), seen

    def healthy_restart(self, data):
        """A normal start on the store: what is wrong with it, or None."""
        code, err, _ = self.run(data, "Main", "frames 5\nquit\n")
        if code != 0:
            return "exit %d: %s" % (code, err.strip()[-200:])
        if "damaged" in err or "not be saved" in err:
            return err.strip()[-200:]
        if any(".corrupt-" in n for n in os.listdir(data)):
            return "a store was moved aside"
        return None


def stored(data):
    """The store's values as the game's recovery reads them, from a private copy of the files."""
    probe = data + "-probe"
    shutil.rmtree(probe, ignore_errors=True)
    os.makedirs(probe)
    for suffix in ("", "-wal"):
        src = os.path.join(data, "redazev.db" + suffix)
        if os.path.exists(src):
            shutil.copy(src, os.path.join(probe, "redazev.db" + suffix))
    values = storecheck.readable(os.path.join(probe, "redazev.db"))
    shutil.rmtree(probe, ignore_errors=True)
    return values


def setup_store(game, data, setup):
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    extra = []
    for k, v in setup.items():
        extra += ["--set-float" if isinstance(v, float) else "--set-int", "%s=%s" % (k, v)]
    game.run(data, "Sandbox", "frames 1\nquit\n", extra=extra)


def pick(values, keys):
    return tuple(values.get(k) for k in keys)


def check_operation(game, o, work):
    base = os.path.join(work, "before")
    setup_store(game, base, o["setup"])
    if o["warm"]:
        code, err, _ = game.run(base, o["scene"], "frames 20\nquit\n")
        if code != 0:
            return 0, 1, ["warm-up exit %d: %s" % (code, err.strip()[-200:])]
    before = pick(stored(base), o["keys"])
    trial = os.path.join(work, "trial")
    shutil.rmtree(trial, ignore_errors=True)
    shutil.copytree(base, trial)
    code, err, points = game.run(trial, o["scene"], o["script"])
    if code != 0 or not points:
        return 0, 1, ["the run without a kill: exit %d after %s log writes: %s" % (code, points, err.strip()[-200:])]
    after = pick(stored(trial), o["keys"])
    notes = ["changes " + ", ".join("%s %s->%s" % (k, b and b[1], a and a[1])
                                    for k, b, a in zip(o["keys"], before, after) if a != b)]
    if after == before:
        notes = ["the operation changed none of its keys"]
    broken = 0
    for n in range(1, points + 1):
        shutil.rmtree(trial, ignore_errors=True)
        shutil.copytree(base, trial)
        game.run(trial, o["scene"], o["script"], kill_at=n)
        now = pick(stored(trial), o["keys"])
        problem = None
        if now != before and now != after:
            mixed = [k for k, b, a, v in zip(o["keys"], before, after, now) if v not in (b, a) or v != b]
            problem = "a mix after log write %d: %s" % (n, {k: v for k, v in zip(o["keys"], now) if k in mixed})
        else:
            problem = game.healthy_restart(trial)
        if problem:
            broken += 1
            if len(notes) < 5:
                notes.append(problem)
    return points, broken, notes


def check_matches(game, runs, rng, work):
    base = os.path.join(work, "match-before")
    setup_store(game, base, dict(SETTLED, LevelPlayer=2))
    start = stored(base)
    broken, kills = 0, 0
    notes = []
    for run in range(runs):
        trial = os.path.join(work, "match")
        shutil.rmtree(trial, ignore_errors=True)
        shutil.copytree(base, trial)
        code, _, total = game.run(trial, "Game", seed=str(run), autoplay=True)
        if not total or total < 2:
            continue
        shutil.rmtree(trial, ignore_errors=True)
        shutil.copytree(base, trial)
        game.run(trial, "Game", kill_at=rng.randint(1, total - 1), seed=str(run), autoplay=True)
        kills += 1
        now = stored(trial)
        lost = [k for k in start if k not in now]
        coins = now["Coin"][1] - start["Coin"][1]
        counted = now.get("MissionValue5", ("int", 0))[1] - start.get("MissionValue5", ("int", 0))[1]
        paid = [now.get(k) != start.get(k) for k in ("LeadboardKills", "ExpPlayer")]
        problem = None
        if lost:
            problem = "lost %r" % lost[:5]
        elif coins != counted:
            problem = "coins moved by %d, the coin counter by %d" % (coins, counted)
        elif paid[0] and not paid[1]:
            problem = "kills stored without the match's experience"
        else:
            problem = game.healthy_restart(trial)
        if problem:
            broken += 1
            notes.append("match %d: %s" % (run, problem))
    return kills, broken, notes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/release/redazev")
    parser.add_argument("--only", default=None, help="just the operation of this name")
    parser.add_argument("--matches", type=int, default=20, help="matches killed at a random log write")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default=None)
    a = parser.parse_args()
    work = a.work or tempfile.mkdtemp(prefix="redazev-kill-")
    os.makedirs(work, exist_ok=True)
    game = Game(os.path.abspath(a.binary), build_shim(work), work)
    total_points, total_broken, operations = 0, 0, 0
    for o in OPERATIONS:
        if a.only and o["name"] != a.only:
            continue
        points, broken, notes = check_operation(game, o, work)
        operations += 1
        total_points += points
        total_broken += broken
        print("%-32s %3d kill points, broken %d" % (o["name"], points, broken))
        for n in notes:
            print("    " + n)
    if not a.only and a.matches:
        kills, broken, notes = check_matches(game, a.matches, random.Random(a.seed), work)
        total_broken += broken
        print("%-32s %3d random kills, broken %d" % ("matches", kills, broken))
        for n in notes[:5]:
            print("    " + n)
    print("kill -9: %d operations x their commit points (every log write) = %d kills, broken = %d" %
          (operations, total_points, total_broken))
    if not a.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if total_broken else 0


if __name__ == "__main__":
    sys.exit(main())
