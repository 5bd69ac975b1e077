#!/usr/bin/env python3
"""Says where two devices disagree about what they saw.

Both scripts print `state` at the same moments of the game, so the n-th line of the host's output is held against the
n-th of the guest's: the scene and the floor, the gold, the floor's fallen, the fights of the exit room and the boss,
the boss's place, each player's health, arcana, reserve, relics, foes felled and place, the kinds, health and states of
the enemies, what stands on the floor to be broken and lies there to be taken, the slot machine's last roll, the
challenger's fight, and how a versus match stands.
    agree.py HOST.out GUEST.out
"""
import json
import math
import sys
from collections import Counter

NEAR = 0.5  # units apart that still count as the same place, as the players arrive
TRAILING = 4  # later, when a copy may still be pulled after its player's last move or teleport
IN_FLIGHT = 2  # enemies the host may have made in the last moments before a look
BOSS_NEAR = 1.5  # units apart that still count as the boss's same place once its copy has settled at a look: its
# place goes out before it moves in a frame, and the look's mark before that frame's places, so the guest's settled copy
# stands two frames behind the host's boss, 1.07 units in its fastest rush (32 units a second)
CHANGING = 1  # enemies whose new state the host may have chosen just as it looked
DROP_NEAR = 1  # units apart that still count as one drop's resting place: the guest is told the point in whole units
SLOTS = ("standing", "reels", "result")
CHALLENGE = ("standing", "shown", "taken", "room", "status", "done")
VERSUS = ("room", "element", "round", "played", "p1Wins", "p2Wins", "lastWinner", "winner", "prompt")


def shared(enemies):
    """The enemies that the two devices share: a dove, of which each device has its own, flies off by itself."""
    return [e for e in enemies if not e.get("ownEach")]


def states(path):
    with open(path) as lines:
        return [json.loads(line) for line in lines if line.startswith("{")]


def sleepers_apart(host, guest):
    """The enemies that wait, not yet woken, on both devices, but not at one place. A guest that looks a moment later
    may see one that has woken since, and moved: its nearest copy is then awake, and is passed over."""
    for foe in (e for e in shared(host["enemies"]) if e["state"] == "Idle"):
        away = lambda copy: math.dist((foe["x"], foe["y"]), (copy["x"], copy["y"]))
        nearest = min((e for e in shared(guest["enemies"]) if e["kind"] == foe["kind"]), key=away, default=None)
        if nearest and nearest["state"] == "Idle" and away(nearest) > NEAR:
            yield foe


def doing(state):
    return Counter((e["kind"], e["state"]) for e in shared(state["enemies"]) if not e.get("summoned") and e["health"] > 0)


def doing_otherwise(host, guest):
    """The floor's enemies that are in another state on the guest than on the host, among the kinds of which both have
    as many: a copy does what the host's enemy does, and chooses nothing for itself."""
    kinds = lambda state: Counter(kind for kind, _ in doing(state).elements())
    same = {kind for kind, count in kinds(host).items() if kinds(guest)[kind] == count}
    among = lambda foes: Counter({foe: count for foe, count in foes.items() if foe[0] in same})
    return among(doing(host) - doing(guest)), among(doing(guest) - doing(host))


def drops_apart(host, guest):
    """The host's drops that lie nowhere near one of their kind on the guest, and the guest's that are left over."""
    left = list(guest.get("drops", []))
    for drop in host.get("drops", []):
        away = lambda other: math.dist((drop["x"], drop["y"]), (other["x"], other["y"]))
        match = min((d for d in left if d["kind"] == drop["kind"]), key=away, default=None)
        if match and away(match) <= DROP_NEAR:
            left.remove(match)
        else:
            yield drop
    yield from left


def disagreements(host, guest):
    if not host or len(host) != len(guest):
        yield f"the host printed {len(host)} states and the guest {len(guest)}"
        return
    for moment, (h, g) in enumerate(zip(host, guest), 1):
        def differs(what, a, b):
            return f"at state {moment}, {what}: the host has {a}, the guest {b}"

        # The exit room's guard and the boss: woken, beaten, the way on open, and the boss's health and place. The
        # floor's fallen are the host's count, which its skulls show on both devices.
        for key in ("scene", "stage", "tier", "loop", "bossRush", "stagesTimed", "stageTimes", "floorKey", "gold",
                    "platinum", "reserves", "exitRoom", "fallen"):
            if h.get(key) != g.get(key):
                yield differs(key, h.get(key), g.get(key))
        # What stands to be broken, each thing by its name and place, as the host's word of a break names it.
        if h.get("furniture") != g.get("furniture"):
            standing = lambda state: Counter((state.get("furniture") or {}).get("standing", []))
            alone = lambda one, other: sorted((standing(one) - standing(other)).elements())
            yield differs("what stands", f"{standing(h).total()}, {alone(h, g)} alone",
                          f"{standing(g).total()}, {alone(g, h)} alone")
        # A versus match: its room, its round, each player's wins, the last round's winner and the match's, and
        # whether the question of a rematch is up.
        match = lambda state: {k: v for k, v in (state.get("versus") or {}).items() if k in VERSUS}
        if match(h) != match(g):
            yield differs("the match", match(h), match(g))
        # The slot machine by this device's player: whether it stands, and the symbols and result of its last roll.
        machine = lambda state: {k: v for k, v in (state.get("slots") or {}).items() if k in SLOTS}
        if machine(h) != machine(g):
            yield differs("the slot machine", machine(h), machine(g))
        # The challenger by this device's player: whether it stands and shows itself, its challenge taken, its room
        # open, how its fight stands and its chest given.
        challenger = lambda state: {k: v for k, v in (state.get("challenge") or {}).items() if k in CHALLENGE}
        if challenger(h) != challenger(g):
            yield differs("the challenger", challenger(h), challenger(g))
        # Whether she is in the air goes with her place: each device flies a leap on its own clock.
        fight = lambda state: {k: v for k, v in (state.get("boss") or {}).items()
                               if k not in ("x", "y", "state", "airborne")}
        if fight(h) != fight(g):
            yield differs("boss", fight(h), fight(g))
        place = lambda state: (state["boss"]["x"], state["boss"]["y"]) if (state.get("boss") or {}).get("x") is not None else None
        # A boss whose state differs is one the host moved on just as it looked, and a new state can set her down
        # elsewhere at once (the dragon line starts at one end of the hall), as for an enemy that is CHANGING.
        same_move = h["boss"]["state"] == g["boss"]["state"] if place(h) and place(g) else False
        # A leap flies on each device's own clock from when it set out, the copy's a moment after the host's boss and
        # for as long: only where it lands is the host's.
        same_move = same_move and not h["boss"].get("airborne") and not g["boss"].get("airborne")
        if same_move and math.dist(place(h), place(g)) > BOSS_NEAR:
            yield differs("the boss's place", (place(h), h["boss"]["state"]), (place(g), g["boss"]["state"]))
        if len(h["players"]) != len(g["players"]):
            yield differs("players", len(h["players"]), len(g["players"]))
        for index, (a, b) in enumerate(zip(h["players"], g["players"])):
            for key in ("health", "maxHealth", "arcana", "relics", "felled", "runFelled"):
                if a[key] != b[key]:
                    yield differs(f"player {index}'s {key}", a[key], b[key])
            near = NEAR if moment == 1 else TRAILING
            if abs(a["x"] - b["x"]) > near or abs(a["y"] - b["y"]) > near:
                yield differs(f"player {index}'s place", (a["x"], a["y"]), (b["x"], b["y"]))
        # An elite's summons come a frame or two later on the guest, a whole ring at once, so only the enemies of the
        # floor itself are counted. Their places are compared only while they wait: two of one kind may swap partners,
        # and one that moves is pulled after the host's a moment later.
        # An enemy that the host has only just made may still be on its way to the guest: a few of them, unhurt, may be
        # missing there. A body may lie on one device and be cleared away on the other, which looks a moment later or
        # hears of it a moment later. Otherwise the guest may have none that the host lacks.
        foes = lambda state: Counter((e["kind"], e["health"], e["maxHealth"]) for e in shared(state["enemies"])
                                     if not e.get("summoned"))
        alive = lambda foes: Counter({foe: count for foe, count in foes.items() if foe[1] > 0})
        arriving, strangers = alive(foes(h) - foes(g)), alive(foes(g) - foes(h))
        if strangers or arriving.total() > IN_FLIGHT or any(health != most for _, health, most in arriving):
            yield differs("the enemies", sorted(foes(h).elements()), sorted(foes(g).elements()))
        hosts, guests = doing_otherwise(h, g)
        if hosts.total() > CHANGING:
            yield differs("what the enemies do", sorted(hosts.elements()), sorted(guests.elements()))
        apart = list(drops_apart(h, g))
        if apart:
            yield differs("the drops", len(h.get("drops", [])), f"{len(g.get('drops', []))}, apart: {apart}")
        for foe in sleepers_apart(h, g):
            yield differs(f"the place of a waiting {foe['kind']}", (foe["x"], foe["y"]), "none there")


problems = list(disagreements(states(sys.argv[1]), states(sys.argv[2])))
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
