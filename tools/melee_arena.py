#!/usr/bin/env python3
"""Writes the melee fighting's data: the attack, reaction and death clips of both sides
(assets/animators/melee_clips.json), the melee enemy's controller (assets/animators/melee_enemy.json), the
melee enemy prefab (assets/prefabs/MeleeEnemy.json) and the arena (assets/scenes/MeleeArena.json).
Edit this file and run it again rather than editing the JSON by hand:  python3 tools/melee_arena.py

Poses are Euler degrees relative to a bone's rest pose on the humanoid figure (facing +Z, left at -X, arms
hanging). For an arm, x below 0 raises it forward and z turns it out to its own side (+ for the right arm);
for a lower arm x below 0 bends the elbow; for a leg x below 0 swings it forward and a lower leg's x above 0
bends the knee; a positive y on the chest turns the right shoulder back.
"""
from assetgen import SceneObjects, box, comp, melee_items, mesh, path, ref, write_json


# --- clips -------------------------------------------------------------------------------------------------

def clip(length, keys):
    """keys: {bone: [(time, [x, y, z]), ...]} for rotations; bone "Hips@" for the hips' offset."""
    bones = {}
    for bone, track in keys.items():
        kind = "position" if bone.endswith("@") else "rotation"
        name = bone.rstrip("@")
        bones.setdefault(name, {})[kind] = [[t, v] for t, v in track]
    return {"length": length, "bones": bones}


def lie_still(settle, keys, flex=35, roll=45, spread=6):
    """A death that ends lying on the ground: from `settle` (of the clip's length) on, the body goes slack
    as nothing holds it any more. The feet point on along the shins by `flex` degrees (more face down, so
    that the toes do not dig into the ground) instead of standing straight up off it, and on the back the
    legs fall `spread` degrees apart and roll `roll` degrees outward from the hips, the feet with them (on
    the side the lower leg has the ground in the way)."""
    keys = dict(keys)
    for side, out in (("Left", -1), ("Right", 1)):
        keys[side + "Foot"] = [(0, [0, 0, 0]), (settle, [0, 0, 0]), (1, [flex, 0, 0])]
        leg = keys.get(side + "UpperLeg", [(0, [0, 0, 0])])
        x, y, z = leg[-1][1]
        before = leg[:-1] if leg[-1][0] == 1 else leg
        keys[side + "UpperLeg"] = list(before) + [(1, [x, y + roll * out, z + spread * out])]
    return keys


# The fighting stance: fists up in front of the face, left foot forward.
GUARD = {
    "LeftUpperArm": [-40, 0, 20], "LeftLowerArm": [-105, 0, 0],
    "RightUpperArm": [-40, 0, -20], "RightLowerArm": [-105, 0, 0],
    "Spine": [6, 0, 0], "Chest": [0, 8, 0], "Head": [-4, -6, 0],
    "LeftUpperLeg": [-14, 0, -3], "LeftLowerLeg": [14, 0, 0],
    "RightUpperLeg": [12, 0, 3], "RightLowerLeg": [14, 0, 0],
}
# The weapon stance: the blade held out ahead and low, the shield arm up.
ARMED = dict(GUARD, **{"RightUpperArm": [-30, 0, 10], "RightLowerArm": [-40, 0, 0], "Chest": [0, 12, 0],
                       "LeftUpperArm": [-50, 0, 25], "LeftLowerArm": [-100, 0, 0]})


def move(length, stance, beats):
    """A move that starts and ends in `stance`: beats = [(time, {bone: pose})]; bones a beat leaves out keep
    the stance's pose at that time."""
    bones = set(stance)
    for _, poses in beats:
        bones |= set(poses)
    keys = {}
    for bone in sorted(bones):
        rest = [0, 0, 0]
        start = stance.get(bone, rest)
        track = [(0, start)]
        for t, poses in beats:
            track.append((t, poses.get(bone, start)))
        track.append((1, start))
        keys[bone] = track
    return clip(length, keys)


CLIPS = {
    # The heroine's bare hands: a left jab, a right cross and a right front kick.
    "Jab": move(0.5, GUARD, [
        (0.18, {"LeftUpperArm": [-55, 0, 18], "LeftLowerArm": [-120, 0, 0]}),
        (0.42, {"LeftUpperArm": [-86, 0, 6], "LeftLowerArm": [-6, 0, 0], "Chest": [0, 24, 0], "Spine": [10, 0, 0],
                "Hips@": [0, -0.02, 0.06]}),
        (0.62, {"LeftUpperArm": [-80, 0, 8], "LeftLowerArm": [-20, 0, 0], "Chest": [0, 18, 0]}),
    ]),
    "Cross": move(0.55, GUARD, [
        (0.2, {"RightUpperArm": [-50, 0, -22], "RightLowerArm": [-118, 0, 0], "Chest": [0, 20, 0]}),
        (0.45, {"RightUpperArm": [-88, 0, -6], "RightLowerArm": [-5, 0, 0], "Chest": [0, -34, 0],
                "Hips": [0, -14, 0], "Spine": [12, 0, 0], "RightUpperLeg": [6, -10, 3], "Hips@": [0, -0.03, 0.08]}),
        (0.65, {"RightUpperArm": [-82, 0, -8], "RightLowerArm": [-18, 0, 0], "Chest": [0, -28, 0]}),
    ]),
    "FrontKick": move(0.8, GUARD, [
        (0.3, {"RightUpperLeg": [-78, 0, 0], "RightLowerLeg": [100, 0, 0], "Spine": [-4, 0, 0]}),
        (0.5, {"RightUpperLeg": [-90, 0, 0], "RightLowerLeg": [4, 0, 0], "RightFoot": [-25, 0, 0],
               "Spine": [-16, 0, 0], "LeftLowerLeg": [18, 0, 0], "Hips@": [0, -0.02, 0.05]}),
        (0.68, {"RightUpperLeg": [-70, 0, 0], "RightLowerLeg": [90, 0, 0], "Spine": [-6, 0, 0]}),
    ]),
    # Her blade: a flat sweep from right to left, a rising diagonal back, and an overhead chop.
    "Slash": move(0.7, ARMED, [
        (0.22, {"RightUpperArm": [-84, 0, 0], "RightLowerArm": [-6, 0, 0], "Chest": [0, 62, 0], "Spine": [4, 25, 0]}),
        (0.42, {"RightUpperArm": [-88, 0, 0], "RightLowerArm": [-4, 0, 0], "Chest": [0, 0, 0], "Spine": [8, 0, 0]}),
        (0.62, {"RightUpperArm": [-86, 0, 0], "RightLowerArm": [-8, 0, 0], "Chest": [0, -55, 0], "Spine": [8, -20, 0],
                "Hips@": [0, -0.02, 0.05]}),
    ]),
    "Backslash": move(0.75, ARMED, [
        (0.2, {"RightUpperArm": [-20, 0, -30], "RightLowerArm": [-10, 0, 0], "Chest": [0, -50, 0], "Spine": [14, 0, 0]}),
        (0.45, {"RightUpperArm": [-95, 0, 10], "RightLowerArm": [-5, 0, 0], "Chest": [0, 0, 0], "Spine": [4, 0, 0]}),
        (0.65, {"RightUpperArm": [-150, 0, 30], "RightLowerArm": [-10, 0, 0], "Chest": [0, 45, 0], "Spine": [-6, 0, 0]}),
    ]),
    "Chop": move(0.8, ARMED, [
        (0.3, {"RightUpperArm": [-172, 0, 0], "RightLowerArm": [-20, 0, 0], "Spine": [-10, 0, 0], "Chest": [0, 0, 0]}),
        (0.52, {"RightUpperArm": [-70, 0, 0], "RightLowerArm": [-4, 0, 0], "Spine": [24, 0, 0], "Chest": [0, 0, 0],
                "LeftUpperLeg": [-34, 0, -3], "LeftLowerLeg": [36, 0, 0], "Hips@": [0, -0.08, 0.08]}),
        (0.7, {"RightUpperArm": [-60, 0, 0], "RightLowerArm": [-10, 0, 0], "Spine": [20, 0, 0]}),
    ]),
    # A blow on her raised shield jolts the guard.
    "BlockHit": clip(0.35, {
        "Spine": [(0, [6, 0, 0]), (0.3, [-8, 0, 0]), (1, [6, 0, 0])],
        "LeftUpperArm": [(0, [-62, 0, 22]), (0.3, [-48, 0, 30]), (1, [-62, 0, 22])],
        "LeftLowerArm": [(0, [-118, 0, 0]), (0.3, [-100, 0, 0]), (1, [-118, 0, 0])],
    }),

    # The melee enemies: a left jab, a right hook and a right kick.
    "EnemyJab": move(0.9, GUARD, [
        (0.3, {"LeftUpperArm": [-55, 0, 18], "LeftLowerArm": [-120, 0, 0]}),
        (0.5, {"LeftUpperArm": [-86, 0, 6], "LeftLowerArm": [-6, 0, 0], "Chest": [0, 24, 0], "Spine": [10, 0, 0],
               "Hips@": [0, -0.02, 0.06]}),
        (0.7, {"LeftUpperArm": [-75, 0, 10], "LeftLowerArm": [-40, 0, 0], "Chest": [0, 14, 0]}),
    ]),
    "EnemyHook": move(0.8, GUARD, [
        (0.25, {"RightUpperArm": [-60, 0, 40], "RightLowerArm": [-70, 0, 0], "Chest": [0, 35, 0]}),
        (0.5, {"RightUpperArm": [-85, 0, -10], "RightLowerArm": [-45, 0, 0], "Chest": [0, -40, 0], "Hips": [0, -15, 0],
               "Spine": [10, 0, 0]}),
        (0.7, {"RightUpperArm": [-75, 0, -15], "RightLowerArm": [-60, 0, 0], "Chest": [0, -30, 0]}),
    ]),
    "EnemyKick": move(1.2, GUARD, [
        (0.3, {"RightUpperLeg": [-60, 0, 20], "RightLowerLeg": [100, 0, 0], "Spine": [-6, 0, -6]}),
        (0.48, {"RightUpperLeg": [-88, 0, 10], "RightLowerLeg": [6, 0, 0], "RightFoot": [-20, 0, 0],
                "Spine": [-18, 0, -8], "LeftLowerLeg": [16, 0, 0], "Hips@": [0, -0.03, 0.04]}),
        (0.7, {"RightUpperLeg": [-55, 0, 15], "RightLowerLeg": [95, 0, 0], "Spine": [-6, 0, 0]}),
    ]),

    # Reactions to a blow: the head snapped back, the body twisted aside, doubled over.
    "ReactHead": clip(0.6, {
        "Hips@": [(0, [0, 0, 0]), (0.25, [0, -0.02, -0.12]), (1, [0, 0, 0])],
        "Spine": [(0, [0, 0, 0]), (0.2, [-16, 0, 0]), (1, [0, 0, 0])],
        "Head": [(0, [0, 0, 0]), (0.15, [-30, 0, 0]), (1, [0, 0, 0])],
        "LeftUpperArm": [(0, [-40, 0, 20]), (0.2, [-15, 0, 40]), (1, [-40, 0, 20])],
        "RightUpperArm": [(0, [-40, 0, -20]), (0.2, [-15, 0, -40]), (1, [-40, 0, -20])],
        "LeftLowerArm": [(0, [-105, 0, 0]), (0.2, [-60, 0, 0]), (1, [-105, 0, 0])],
        "RightLowerArm": [(0, [-105, 0, 0]), (0.2, [-60, 0, 0]), (1, [-105, 0, 0])],
    }),
    "ReactTwist": clip(0.6, {
        "Hips": [(0, [0, 0, 0]), (0.25, [0, 25, 0]), (1, [0, 0, 0])],
        "Chest": [(0, [0, 0, 0]), (0.25, [-10, 35, 8]), (1, [0, 0, 0])],
        "Head": [(0, [0, 0, 0]), (0.2, [-10, 40, 10]), (1, [0, 0, 0])],
        "RightUpperArm": [(0, [-40, 0, -20]), (0.25, [-10, 0, 45]), (1, [-40, 0, -20])],
        "LeftUpperArm": [(0, [-40, 0, 20]), (0.25, [-60, 0, 10]), (1, [-40, 0, 20])],
    }),
    "ReactGut": clip(0.7, {
        "Hips@": [(0, [0, 0, 0]), (0.3, [0, -0.08, -0.1]), (1, [0, 0, 0])],
        "Spine": [(0, [0, 0, 0]), (0.3, [38, 0, 0]), (1, [0, 0, 0])],
        "Chest": [(0, [0, 0, 0]), (0.3, [16, 0, 0]), (1, [0, 0, 0])],
        "Head": [(0, [0, 0, 0]), (0.3, [-20, 0, 0]), (1, [0, 0, 0])],
        "LeftUpperArm": [(0, [-40, 0, 20]), (0.3, [-30, 0, 30]), (1, [-40, 0, 20])],
        "RightUpperArm": [(0, [-40, 0, -20]), (0.3, [-30, 0, -30]), (1, [-40, 0, -20])],
        "LeftLowerArm": [(0, [-105, 0, 0]), (0.3, [-70, 0, 0]), (1, [-105, 0, 0])],
        "RightLowerArm": [(0, [-105, 0, 0]), (0.3, [-70, 0, 0]), (1, [-105, 0, 0])],
        "LeftUpperLeg": [(0, [0, 0, 0]), (0.3, [-25, 0, 0]), (1, [0, 0, 0])],
        "LeftLowerLeg": [(0, [0, 0, 0]), (0.3, [35, 0, 0]), (1, [0, 0, 0])],
        "RightUpperLeg": [(0, [0, 0, 0]), (0.3, [-20, 0, 0]), (1, [0, 0, 0])],
        "RightLowerLeg": [(0, [0, 0, 0]), (0.3, [30, 0, 0]), (1, [0, 0, 0])],
    }),

    # Deaths, one per kind of finishing blow: thrown on the back, spun to the side, on the knees and
    # face down, turned right round. Each ends lying still, its feet slack.
    "DeathBack": clip(1.6, lie_still(0.65, {
        "Hips": [(0, [0, 0, 0]), (0.3, [-15, 0, 0]), (0.65, [-70, 0, 4]), (0.85, [-90, 0, 6]), (1, [-90, 0, 6])],
        "Hips@": [(0, [0, 0, 0]), (0.3, [0, -0.2, -0.15]), (0.65, [0, -0.6, -0.45]), (0.85, [0, -0.82, -0.6]),
                  (1, [0, -0.82, -0.6])],
        "Spine": [(0, [0, 0, 0]), (0.4, [20, 0, 0]), (1, [-6, 0, 0])],
        "Head": [(0, [0, 0, 0]), (0.3, [-35, 0, 0]), (1, [-10, 20, 0])],
        "LeftUpperArm": [(0, [-40, 0, 20]), (0.5, [-90, 0, -20]), (1, [-30, 0, -80])],
        "RightUpperArm": [(0, [-40, 0, -20]), (0.5, [-90, 0, 20]), (1, [-20, 0, 85])],
        "LeftUpperLeg": [(0, [0, 0, 0]), (0.4, [-45, 0, 0]), (1, [-10, 0, -8])],
        "RightUpperLeg": [(0, [0, 0, 0]), (0.4, [-30, 0, 0]), (1, [-25, 0, 6])],
        "LeftLowerLeg": [(0, [0, 0, 0]), (0.4, [50, 0, 0]), (1, [10, 0, 0])],
        "RightLowerLeg": [(0, [0, 0, 0]), (0.4, [30, 0, 0]), (1, [45, 0, 0])],
    })),
    "DeathSpin": clip(1.6, lie_still(0.7, roll=0, spread=0, keys={
        "Hips": [(0, [0, 0, 0]), (0.35, [0, 70, 10]), (0.7, [0, 120, 70]), (1, [0, 130, 88])],
        "Hips@": [(0, [0, 0, 0]), (0.35, [0, -0.15, 0]), (0.7, [0.3, -0.6, 0]), (1, [0.45, -0.8, 0])],
        "Chest": [(0, [0, 0, 0]), (0.4, [-10, 30, 0]), (1, [0, 10, 0])],
        "Head": [(0, [0, 0, 0]), (0.3, [-20, 40, 0]), (1, [0, 30, -20])],
        "LeftUpperArm": [(0, [-40, 0, 20]), (0.5, [-20, 0, -70]), (1, [-60, 0, -40])],
        "RightUpperArm": [(0, [-40, 0, -20]), (0.5, [-20, 0, 80]), (1, [-10, 0, 40])],
        "LeftUpperLeg": [(0, [0, 0, 0]), (1, [-30, 0, 0])],
        "LeftLowerLeg": [(0, [0, 0, 0]), (1, [40, 0, 0])],
    })),
    "DeathKnees": clip(2.0, lie_still(0.85, flex=80, keys={
        "Hips@": [(0, [0, 0, 0]), (0.3, [0, -0.45, 0.05]), (0.55, [0, -0.5, 0.05]), (0.85, [0, -0.78, 0.35]),
                  (1, [0, -0.8, 0.4])],
        "Hips": [(0, [0, 0, 0]), (0.55, [10, 0, 0]), (0.85, [80, 0, 0]), (1, [88, 0, 0])],
        "Spine": [(0, [0, 0, 0]), (0.3, [30, 0, 0]), (0.55, [20, 0, 0]), (1, [0, 0, 0])],
        "Head": [(0, [0, 0, 0]), (0.5, [25, 0, 0]), (1, [-10, 30, 0])],
        "LeftUpperLeg": [(0, [0, 0, 0]), (0.3, [-80, 0, 0]), (0.55, [-85, 0, 0]), (1, [-10, 0, 0])],
        "RightUpperLeg": [(0, [0, 0, 0]), (0.3, [-80, 0, 0]), (0.55, [-85, 0, 0]), (1, [-10, 0, 0])],
        "LeftLowerLeg": [(0, [0, 0, 0]), (0.3, [130, 0, 0]), (0.55, [135, 0, 0]), (1, [20, 0, 0])],
        "RightLowerLeg": [(0, [0, 0, 0]), (0.3, [130, 0, 0]), (0.55, [135, 0, 0]), (1, [20, 0, 0])],
        "LeftUpperArm": [(0, [-40, 0, 20]), (0.4, [-10, 0, 10]), (1, [-170, 0, 10])],
        "RightUpperArm": [(0, [-40, 0, -20]), (0.4, [-10, 0, -10]), (1, [-170, 0, -10])],
    })),
    "DeathTurn": clip(2.0, lie_still(0.75, {
        "Hips": [(0, [0, 0, 0]), (0.4, [0, 160, 0]), (0.75, [-60, 200, 0]), (1, [-90, 200, 0])],
        "Hips@": [(0, [0, 0, 0]), (0.4, [0, -0.1, 0]), (0.75, [0, -0.6, 0.3]), (1, [0, -0.82, 0.5])],
        "Head": [(0, [0, 0, 0]), (0.3, [-25, -30, 0]), (1, [-10, 0, 20])],
        "LeftUpperArm": [(0, [-40, 0, 20]), (0.4, [0, 0, -60]), (1, [-20, 0, -85])],
        "RightUpperArm": [(0, [-40, 0, -20]), (0.4, [0, 0, 60]), (1, [-20, 0, 85])],
        "LeftUpperLeg": [(0, [0, 0, 0]), (0.5, [-30, 0, 0]), (1, [-15, 0, 0])],
        "RightLowerLeg": [(0, [0, 0, 0]), (0.5, [40, 0, 0]), (1, [20, 0, 0])],
    })),
}

write_json(path("assets/animators/melee_clips.json"), {"clips": CLIPS}, compact_depth=3)


# --- the melee enemy's controller --------------------------------------------------------------------------

def to(state, duration, *conditions, exit_time=None, self_ok=False):
    t = {"to": state, "duration": duration}
    if conditions:
        t["conditions"] = [dict(zip(("parameter", "mode", "threshold"), c)) if len(c) == 3 else
                           {"parameter": c[0], "mode": c[1]} for c in conditions]
    if exit_time is not None:
        t["exitTime"] = exit_time
    if self_ok:
        t["canTransitionToSelf"] = True
    return t


TIMING = [{"type": "SetTimeOutFromAnimation"}]
enemy_states = [
    {"name": "Locomotion", "loop": True,
     "blend": {"parameter": "Speed", "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 0.5},
                                                 {"clip": "Run", "threshold": 1}]},
     "rootMotion": {"velocity": [0, 0, 3.5], "velocityParameter": "Speed"},
     "transitions": [to("EnemyAttacks.PunchCombo1", 0.1, ("EnemyAttack", "if"), ("ATK_ID", "equals", 401))]},
    {"name": "EnemyAttacks.PunchCombo1", "clip": "EnemyJab", "rootMotion": {"velocity": [0, 0, 0.15]},
     "behaviours": TIMING, "transitions": [to("EnemyAttacks.PunchCombo2", 0.1, exit_time=0.85)]},
    {"name": "EnemyAttacks.PunchCombo2", "clip": "EnemyHook", "behaviours": TIMING,
     "transitions": [to("EnemyAttacks.KickCombo3", 0.1, exit_time=0.85)]},
    {"name": "EnemyAttacks.KickCombo3", "clip": "EnemyKick", "behaviours": TIMING,
     "transitions": [to("Locomotion", 0.25, exit_time=0.9)]},
    {"name": "Reactions.Hit100", "clip": "ReactHead", "transitions": [to("Locomotion", 0.2, exit_time=0.9)]},
    {"name": "Reactions.Hit101", "clip": "ReactTwist", "transitions": [to("Locomotion", 0.2, exit_time=0.9)]},
    {"name": "Reactions.Hit102", "clip": "ReactGut", "transitions": [to("Locomotion", 0.2, exit_time=0.9)]},
    {"name": "Deaths.Dead200", "clip": "DeathBack"},
    {"name": "Deaths.Dead201", "clip": "DeathSpin"},
    {"name": "Deaths.Dead202", "clip": "DeathKnees"},
    {"name": "Deaths.Dead203", "clip": "DeathTurn"},
]
enemy_any = [to("Deaths.Dead%d" % n, 0.1, ("Dead", "if"), ("Dead_ID", "equals", n)) for n in (200, 201, 202, 203)]
enemy_any += [to("Reactions.Hit%d" % n, 0.1, ("Reacting", "if"), ("Dead", "ifNot"), ("HIT_ID", "equals", n),
                 self_ok=True) for n in (100, 101, 102)]
write_json(path("assets/animators/melee_enemy.json"), {
    "name": "MeleeEnemy",
    "include": ["humanoid_clips.json", "melee_clips.json"],
    "parameters": [{"name": "Speed", "type": "float"}, {"name": "ATK_ID", "type": "int"},
                   {"name": "EnemyAttack", "type": "trigger"}, {"name": "HIT_ID", "type": "int"},
                   {"name": "Dead_ID", "type": "int"}, {"name": "Dead", "type": "bool"},
                   {"name": "Reacting", "type": "trigger"}],
    "layers": [{"name": "Base Layer", "states": enemy_states, "anyState": enemy_any}],
}, compact_depth=4)


# --- scene data helpers ------------------------------------------------------------------------------------

SOCKET_LAYER = 2  # volumes on the bones stay out of ray casts


def socket(objs, id, name, parent, bone, collider=None, pos=(0, 0, 0), tag=None, comps=()):
    parts = [comp("BoneSocket", bone=bone)]
    if collider:
        parts.append(collider)
    objs.add(id, name, parent, pos=list(pos), tag=tag, layer=SOCKET_LAYER, comps=parts + list(comps))
    return id


def health_bar(objs, prefix, parent, fill_material, camera):
    """A bar above a fighter: a dark back and a fill anchored at its left end as the camera sees it."""
    bar = objs.add(prefix + "bar", "HealthBar", parent, pos=[0, 2.05, 0], layer=SOCKET_LAYER,
                   comps=[comp("HealthBarScript", lookAtTarget=camera, useLookAtFeature=True,
                               emptyBar=ref(prefix + "bar_back"), fillBar=ref(prefix + "bar_fill"))])
    objs.add(prefix + "bar_back", "BarBack", bar, scale=[0.64, 0.08, 0.02], layer=SOCKET_LAYER,
             comps=[mesh("Box", "BarBack")])
    objs.add(prefix + "bar_fill", "BarFill", bar, pos=[0.3, 0, 0], layer=SOCKET_LAYER)
    objs.add(prefix + "bar_fill_mesh", "BarFillMesh", prefix + "bar_fill", pos=[-0.3, 0, 0.012],
             scale=[0.6, 0.055, 0.02], layer=SOCKET_LAYER, comps=[mesh("Box", fill_material)])
    return bar


# --- the melee enemy prefab --------------------------------------------------------------------------------

def enemy_prefab():
    o = SceneObjects()
    root = o.add("enemy", "MeleeEnemy", tag="Enemy", comps=[
        comp("HumanoidFigure", figure="Humanoid", height=1.03, girth=1.12, shoulderWidth=1.08,
             materials=[{"slot": "top", "material": "BrawlerTop"}, {"slot": "bottom", "material": "BrawlerBottom"},
                        {"slot": "skin", "material": "BrawlerSkin"}, {"slot": "hair", "material": "BrawlerHair"},
                        {"slot": "accent", "material": "BrawlerAccent"}]),
        comp("Animator", controller="MeleeEnemy", updateMode="AnimatePhysics"),
        comp("PhysicsBody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", radius=0.3, height=1.8, center=[0, 0.9, 0]),
        comp("NavMeshAgent", speed=3.5, acceleration=12, angularSpeed=540, stoppingDistance=0.9, radius=0.35,
             height=1.8),
        comp("PathMover", loopType="Loop", reachDistance=0.5),
        comp("AdjustSpeedWithAnimation"),
        comp("BrawlEnemyScripts", playerDetectionRange=5.0, attackRange=1.1, nearRange=0.4, enemyHealth=30,
             enemyAttackDamage=10,
             bodyParts=[ref("kick_foot"), ref("kick_foot"), ref("right_fist"), ref("left_fist")]),
        comp("SoldierScriptBrawl"),
        comp("AudioSource", playOnAwake=False),
        # Its bones animate in the physics steps; the window draws them between steps.
        comp("InterpolatedMotion"),
    ])
    # Striking volumes: the kick (its foot, in both kick slots [0] and [1]), the second punch ([2]) and the
    # first ([3]). They are off until an attack state swings them. A kick strikes with one volume: the heroine's
    # hurt volume switches off the one that lands, so a second volume on the same leg (a shin) landed a second
    # blow of the same kick.
    off = {"_enabled": False}
    socket(o, "kick_foot", "RightToe_End", root, "RightFoot", box([0.12, 0.1, 0.27], [0, -0.035, 0.05], True, **off))
    socket(o, "right_fist", "RighteHand", root, "RightHand", box([0.1, 0.12, 0.11], [0, -0.05, 0], True, **off))
    socket(o, "left_fist", "LeftHand", root, "LeftHand", box([0.1, 0.12, 0.11], [0, -0.05, 0], True, **off))
    # Hurt volumes.
    socket(o, "head", "HeadHurt", root, "Head", comp("SphereCollider", radius=0.14, center=[0, 0.1, 0], isTrigger=True),
           tag="Enemy", comps=[comp("EnemyBodyPart", isHead=True)])
    socket(o, "chest", "ChestHurt", root, "Chest", box([0.4, 0.32, 0.34], [0, 0.1, 0], True), tag="Enemy",
           comps=[comp("EnemyBodyPart")])
    socket(o, "hips", "HipsHurt", root, "Hips", box([0.36, 0.28, 0.3], [0, 0, 0], True), tag="Enemy",
           comps=[comp("EnemyBodyPart")])
    health_bar(o, "", root, "BarEnemy", None)
    return {"objects": o}


write_json(path("assets/prefabs/MeleeEnemy.json"), enemy_prefab(), compact_depth=2)


# --- the arena ---------------------------------------------------------------------------------------------

def arena():
    o = SceneObjects()
    camera = ref("camera")
    # A ring-side camera: she fights at the middle of the ring, seen from her left.
    o.add("camera", "Camera", pos=[-3.6, 2.1, 0.9], rot=[15, 95, 0],
          comps=[comp("Camera", fieldOfView=55, nearClipPlane=0.1, backgroundColor=[0.55, 0.62, 0.7, 1]),
                 comp("AudioListener")])
    o.add("sun", "Sun", rot=[50, -35, 0], comps=[comp("Light", type="Directional", intensity=1.1)])

    # The ring: a sand floor and a low wall round it.
    o.add("floor", "Floor", pos=[0, -0.1, 0], scale=[26, 0.2, 26],
          comps=[box([1, 1, 1]), mesh("Box", "ArenaSand"), comp("NavMeshStatic")])
    for i, (x, z, sx, sz) in enumerate([(0, 13, 26, 0.6), (0, -13, 26, 0.6), (13, 0, 0.6, 26), (-13, 0, 0.6, 26)]):
        o.add("wall_%d" % i, "Wall", pos=[x, 0.5, z], scale=[sx, 1, sz],
              comps=[box([1, 1, 1]), mesh("Box", "ArenaWall"), comp("NavMeshStatic")])
    for i, (x, z) in enumerate([(-9, 9), (9, 9), (-9, -9), (9, -9)]):
        o.add("pillar_%d" % i, "Pillar", pos=[x, 1.5, z], scale=[0.9, 3, 0.9],
              comps=[box([1, 1, 1]), mesh("Cylinder", "ArenaWall"), comp("NavMeshStatic")])

    # The level's sounds.
    o.add("sound", "SoundManager", comps=[
        comp("AudioSource", playOnAwake=False),
        comp("MeeleeSounds", audioClips=[{"clip": "MeleePunch", "name": "Punch"}, {"clip": "MeleeSlash", "name": "DaggerA"},
                                         {"clip": "MeleeSlash", "name": "DaggerB"}, {"clip": "MeleeSlash", "name": "DaggerC"}])])

    # The heroine.
    # As the Heroine prefab has her, with the fighter's parts; her animator runs in the physics steps
    # so that her fists, feet and blade are tested at every step of an attack.
    h = o.add("heroine", "Heroine", tag="Player", layer=8, pos=[0, 0, 0], comps=[
        comp("CharacterMover", radius=0.3, height=1.75, center=[0, 0.875, 0], stepOffset=0.35, slopeLimit=46,
             skinWidth=0.03),
        comp("HumanoidFigure", figure="Humanoid", girth=0.92, shoulderWidth=0.95,
             materials=[{"slot": s, "material": "Heroine" + s.capitalize()}
                        for s in ("skin", "top", "bottom", "shoes", "hair", "accent")]),
        comp("Animator", controller="Heroine", updateMode="AnimatePhysics"),
        comp("ThirdPersonController"),
        comp("Ragdoll"),
        comp("TimeOut", _id="combo_timer", timer=0.4),
        comp("BrawlPlayerScripts", timerClock=ref("combo_timer"),
             bodyParts=[ref("h_lfist"), ref("h_rfist"), ref("h_foot")],
             weapons=[ref("dagger_a"), ref("dagger_b"), ref("dagger_c")],
             attackStates=[{"stateName": "Attacks.Jab", "bod": [ref("h_lfist")]},
                           {"stateName": "Attacks.Cross", "bod": [ref("h_rfist")]},
                           {"stateName": "Attacks.Kick", "bod": [ref("h_foot")]},
                           {"stateName": "Attacks.Slash", "wep": [ref("dagger_a")]},
                           {"stateName": "Attacks.Backslash", "wep": [ref("dagger_b")]},
                           {"stateName": "Attacks.Chop", "wep": [ref("dagger_c")]}]),
        comp("PlayerScriptBrawl"),
        comp("MeleeEquipmentManager", weaponHandlers=[ref("dagger_handler"), ref("shield_handler")]),
        comp("MeleeCombat", attackAssistRange=2.5, attackAssistAngle=180),
        comp("InterpolatedMotion"),
    ])
    socket(o, "h_lfist", "LeftHand", h, "LeftHand", box([0.09, 0.12, 0.1], [0, -0.05, 0], True, _enabled=False),
           tag="PlayerBody")
    socket(o, "h_rfist", "RighteHand", h, "RightHand", box([0.09, 0.12, 0.1], [0, -0.05, 0], True, _enabled=False),
           tag="PlayerBody")
    socket(o, "h_foot", "rightFoot_trigger", h, "RightFoot",
           box([0.11, 0.1, 0.27], [0, -0.035, 0.05], True, _enabled=False), tag="PlayerBody")
    hurt = [comp("PlayerBodyPart", sounds=ref("sound", "MeeleeSounds"))]
    socket(o, "h_head", "HeadHurt", h, "Head", comp("SphereCollider", radius=0.13, center=[0, 0.1, 0], isTrigger=True),
           comps=hurt)
    socket(o, "h_chest", "ChestHurt", h, "Chest", box([0.36, 0.3, 0.3], [0, 0.1, 0], True), comps=hurt)
    socket(o, "h_hips", "HipsHurt", h, "Hips", box([0.32, 0.26, 0.26], [0, 0, 0], True), comps=hurt)
    socket(o, "dagger_handler", "handler@Dagger", h, "RightHand", pos=[0, -0.085, 0.015])
    socket(o, "shield_handler", "handler@Shield", h, "LeftLowerArm", pos=[0, -0.15, -0.065])
    health_bar(o, "h_", h, "BarHeroine", camera)

    # A dagger and a shield at her feet.
    melee_items(o, None, [0.75, 0.05, -0.5], [-0.75, 0.04, -0.5], reach=1.3)

    # Money: a coin box where she stands, a coin beside it, two more round the ring.
    o.add("coin_sparkle", "CoinSparkle", pos=[0, 1.2, 0], scale=0.3, active=False, comps=[mesh("Sphere", "Gold")])
    o.add("coin_box", "CoinBox", pos=[0, 0.25, 0], comps=[
        comp("SphereCollider", radius=0.4, isTrigger=True),
        comp("vPickupItemCoinBox", _audioClip="CoinClip", _particle=ref("coin_sparkle"))])
    o.add("coin_box_mesh", "Chest", "coin_box", scale=[0.4, 0.3, 0.3], comps=[mesh("Box", "Wood")])
    for i, (x, z) in enumerate([(0.2, 0.1), (6, 0), (-6, 4)]):
        c = o.add("coin_%d" % i, "Coin", pos=[x, 0.5, z], comps=[
            comp("SphereCollider", radius=0.35, isTrigger=True),
            comp("AudioSource", playOnAwake=False),
            comp("vPickupItem", _audioClip="CoinClip", _particle=ref("coin_sparkle"))])
        o.add("coin_%d_mesh" % i, "CoinMesh", c, rot=[90, 0, 0], scale=[0.3, 0.02, 0.3],
              comps=[mesh("Cylinder", "Gold")])

    # Three brawlers: one walks a loop round the ring, one paces a line back and forth, one guards a post.
    # They come to her one after another: the guard at once, the pacer once its line brings it close,
    # the patroller when its round cuts across the middle of the ring.
    o.add("loop_path", "LoopPath",
          comps=[comp("WaypointPath", points=[[10, 0, 10], [-10, 0, 10], [-3, 0, 2], [-10, 0, -10], [10, 0, -10]])])
    o.add("line_path", "LinePath", comps=[comp("WaypointPath", points=[[12, 0, -4.5], [-12, 0, -4.5]])])
    o.add("post_path", "GuardPost", comps=[comp("WaypointPath", points=[[0, 0, 3.5]])])
    for id, name, at, route, loop in (("guard", "Guard", [0, 0, 3.5], "post_path", "Once"),
                                      ("patroller", "Patroller", [10, 0, 10], "loop_path", "Loop"),
                                      ("pacer", "Pacer", [12, 0, -4.5], "line_path", "PingPong")):
        o.add(id, name, prefab="MeleeEnemy", pos=at, rot=[0, 180, 0], overrides=[
            {"component": "BrawlEnemyScripts",
             "fields": {"player": ref("heroine"), "wayPoints": ref(route), "canOverridePath": True}},
            {"component": "PathMover", "fields": {"loopType": loop}},
            {"object": "head", "component": "EnemyBodyPart", "fields": {"playerHead": ref("h_head")}},
            {"object": "bar", "component": "HealthBarScript", "fields": {"lookAtTarget": camera}},
        ])
    return {"objects": o}


write_json(path("assets/scenes/MeleeArena.json"), arena(), compact_depth=2)
