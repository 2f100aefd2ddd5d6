#!/usr/bin/env python3
"""Writes the enemies' data and the stealth yard: the rifle clips of soldiers and guards
(assets/animators/soldier_clips.json), the soldier's and the guard's controllers (soldier.json, guard.json)
and the door's (yard_door.json), the enemies' catalogue (assets/catalog/ai.json), the Soldier and Guard
prefabs, and the scene assets/scenes/StealthYard.json.
Edit this file and run it again rather than editing the JSON by hand:  python3 tools/stealth_yard.py

Poses are Euler degrees relative to a bone's rest pose on the humanoid figure (facing +Z, left at -X, arms
hanging): for an arm x below 0 raises it forward and z turns it in across the body (- for the right arm,
+ for the left); for a lower arm x below 0 bends the elbow; for a leg x below 0 swings it forward and a lower
leg's x above 0 bends the knee; a positive y on the chest turns the right shoulder back.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def write(path, data, compact_depth=3):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(dumps(data, compact_depth) + "\n")


def dumps(value, compact_depth, depth=0):
    flat = json.dumps(value)
    if depth >= compact_depth or not isinstance(value, (dict, list)) or not value or len(flat) + 2 * depth < 112:
        return flat
    pad = "  " * (depth + 1)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, compact_depth, depth + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * depth + "}"
    items = [pad + dumps(v, compact_depth, depth + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + "  " * depth + "]"


# --- clips -------------------------------------------------------------------------------------------------

def clip(length, keys):
    bones = {}
    for bone, track in keys.items():
        kind = "position" if bone.endswith("@") else "rotation"
        bones.setdefault(bone.rstrip("@"), {})[kind] = [[t, v] for t, v in track]
    return {"length": length, "bones": bones}


def hold(pose):
    return {bone: [(0, v), (1, v)] for bone, v in pose.items()}


# The rifle at the shoulder, pointing ahead: the right hand on the grip, the left under the barrel.
AIM = {"RightUpperArm": [-74, 0, -14], "RightLowerArm": [-16, 0, 0], "RightHand": [0, 180, 0],
       "LeftUpperArm": [-80, 0, 30], "LeftLowerArm": [-14, 0, 0],
       "Chest": [0, 18, 0], "Head": [0, -14, 0], "Spine": [4, 0, 0]}
# Low ready: the rifle across the body, muzzle down and ahead.
READY = {"RightUpperArm": [-12, 0, -6], "RightLowerArm": [-60, 0, 0],
         "LeftUpperArm": [-42, 0, 14], "LeftLowerArm": [-48, 0, 0], "Chest": [0, 8, 0]}
ARMS = ("RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperArm", "LeftLowerArm")

with open(os.path.join(ROOT, "assets", "animators", "humanoid_clips.json")) as f:
    HUMANOID = json.load(f)["clips"]


def with_arms(base, pose, name):
    """A humanoid clip with the arms held in `pose` (the legs and body keep their motion)."""
    c = json.loads(json.dumps(HUMANOID[base]))
    for bone in ARMS:
        c["bones"].pop(bone, None)
        if bone in pose:
            c["bones"][bone] = {"rotation": [[0, pose[bone]], [1, pose[bone]]]}
    return c


def recoil(length, at=0.0):
    """Aim with one kick of the rifle at normalised time `at` (0.12 after it the kick is strongest)."""
    kick = dict(AIM, **{"RightUpperArm": [-80, 0, -14], "LeftUpperArm": [-86, 0, 30], "Chest": [-6, 22, 0],
                        "Head": [-6, -14, 0], "Spine": [-2, 0, 0]})
    keys = {}
    for bone in sorted(set(AIM) | set(kick)):
        a, k = AIM.get(bone, [0, 0, 0]), kick.get(bone, [0, 0, 0])
        track = [(0, a)] + ([(at, a)] if at > 0 else []) + [(at + 0.12, k), (min(1.0, at + 0.5), a)]
        keys[bone] = track + ([(1, a)] if at + 0.5 < 1 else [])
    hips = [(0, [0, 0, 0])] + ([(at, [0, 0, 0])] if at > 0 else []) + [(at + 0.12, [0, 0, -0.03]), (at + 0.5, [0, 0, 0])]
    keys["Hips@"] = hips + ([(1, [0, 0, 0])] if at + 0.5 < 1 else [])
    return clip(length, keys)


CLIPS = {
    "RifleIdle": dict(with_arms("Idle", READY, "RifleIdle")),
    "RifleWalk": with_arms("Walk", READY, "RifleWalk"),
    "RifleRun": with_arms("Run", READY, "RifleRun"),
    "RifleAim": clip(1.6, dict(hold(AIM), **{"Spine": [(0, [4, 0, 0]), (0.5, [5, 0, 0]), (1, [4, 0, 0])]})),
    "RifleShoot": recoil(0.5),
    # The guard's shooting loop: one shot a cycle, its kick where the cycle's curve raises "Shot".
    "GuardShoot": recoil(1.1, 0.33),
    # A round in the body: jolted back, the rifle knocked up, back to aim.
    "RifleHit": clip(0.5, {
        "Spine": [(0, [4, 0, 0]), (0.25, [-16, 0, 6]), (1, [4, 0, 0])],
        "Chest": [(0, [0, 18, 0]), (0.25, [-8, 30, 0]), (1, [0, 18, 0])],
        "Head": [(0, [0, -14, 0]), (0.2, [-22, -4, 0]), (1, [0, -14, 0])],
        "RightUpperArm": [(0, AIM["RightUpperArm"]), (0.25, [-100, 0, -4]), (1, AIM["RightUpperArm"])],
        "LeftUpperArm": [(0, AIM["LeftUpperArm"]), (0.25, [-60, 0, 40]), (1, AIM["LeftUpperArm"])],
        "RightLowerArm": [(0, AIM["RightLowerArm"]), (1, AIM["RightLowerArm"])],
        "LeftLowerArm": [(0, AIM["LeftLowerArm"]), (1, AIM["LeftLowerArm"])],
        "Hips@": [(0, [0, 0, 0]), (0.25, [0, -0.02, -0.08]), (1, [0, 0, 0])],
    }),
}
CLIPS["RifleIdle"]["bones"]["Chest"] = {"rotation": [[0, [0, 8, 0]], [0.5, [1, 8, 0]], [1, [0, 8, 0]]]}
write("assets/animators/soldier_clips.json", {"clips": CLIPS}, compact_depth=3)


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


# --- the soldier's controller: the bools "Idle", "Walk" and "Run" pick the stance; all three off it aims --

stances = {"Idle": ("RifleIdle", [("Idle", "if")]), "Walk": ("RifleWalk", [("Walk", "if")]),
           "Run": ("RifleRun", [("Run", "if")]), "Aim": ("RifleAim", [("Idle", "ifNot"), ("Walk", "ifNot"), ("Run", "ifNot")])}
soldier_states = []
for name, (clip_name, _) in stances.items():
    soldier_states.append({"name": name, "clip": clip_name, "loop": True,
                           "transitions": [to(other, 0.2, *cond) for other, (_, cond) in stances.items() if other != name]})
soldier_states += [
    {"name": "Attack", "clip": "RifleShoot", "transitions": [to("Aim", 0.1, exit_time=0.95)]},
    {"name": "Hit", "clip": "RifleHit", "transitions": [to("Aim", 0.15, exit_time=0.9)]},
    {"name": "Deaths.Death0", "clip": "DeathBack"},
    {"name": "Deaths.Death1", "clip": "DeathSpin"},
    {"name": "Deaths.Death2", "clip": "DeathKnees"},
]
soldier_any = [to("Deaths.Death%d" % n, 0.1, ("Dead", "if"), ("DeathType", "equals", n)) for n in range(3)]
soldier_any.append(to("Hit", 0.05, ("Hit", "if"), ("Dead", "ifNot"), self_ok=True))
write("assets/animators/soldier.json", {
    "name": "Soldier",
    "include": ["humanoid_clips.json", "melee_clips.json", "soldier_clips.json"],
    "parameters": [{"name": "Idle", "type": "bool", "default": True}, {"name": "Walk", "type": "bool"},
                   {"name": "Run", "type": "bool"}, {"name": "Hit", "type": "trigger"},
                   {"name": "Dead", "type": "bool"}, {"name": "DeathType", "type": "int"}],
    "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": soldier_states, "anyState": soldier_any}],
}, compact_depth=4)

# --- the guard's controller: locomotion moved by its root motion, a shooting layer whose curve raises "Shot"
# once per shot, a shouting layer, an upper-body flinch at a hit it lives through ("Hit"); killed by damage it
# falls back, by a neck snap it sinks to its knees ---

UPPER = ["Spine", "Chest", "Head", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperArm",
         "LeftLowerArm"]
write("assets/animators/guard.json", {
    "name": "Guard",
    "include": ["humanoid_clips.json", "melee_clips.json", "soldier_clips.json"],
    "parameters": [{"name": n, "type": t} for n, t in (
        ("Speed", "float"), ("AngularSpeed", "float"), ("Shot", "float"), ("AimWeight", "float"), ("IsDead", "int"),
        ("hasPistol", "bool"), ("PlayerInSight", "bool"), ("DontShoot", "bool"), ("Shouting", "bool"),
        ("Hit", "trigger"))],
    "layers": [
        {"name": "Base Layer", "defaultState": "Locomotion", "states": [
            {"name": "Locomotion", "length": 1.0, "loop": True,
             "blend": {"parameter": "Speed", "motions": [{"clip": "RifleIdle", "threshold": 0},
                                                         {"clip": "RifleWalk", "threshold": 1.6},
                                                         {"clip": "RifleRun", "threshold": 4.5}]},
             "rootMotion": {"velocity": [0, 0, 1], "velocityParameter": "Speed",
                            "turnRate": 57.29578, "turnRateParameter": "AngularSpeed"}},
            {"name": "Dying", "clip": "DeathBack"},
            {"name": "NeckSnapped", "clip": "DeathKnees"}],
         "anyState": [to("Dying", 0.1, ("IsDead", "equals", 1)), to("NeckSnapped", 0.1, ("IsDead", "equals", 2))]},
        {"name": "Shooting", "mask": UPPER, "states": [
            {"name": "Empty", "loop": True,
             "transitions": [to("Shoot", 0.2, ("PlayerInSight", "if"), ("DontShoot", "ifNot"),
                                ("IsDead", "equals", 0))]},
            {"name": "Shoot", "clip": "GuardShoot", "loop": True,
             "curves": {"Shot": [[0, 0], [0.35, 0], [0.45, 1], [0.6, 0]], "AimWeight": [[0, 1]]},
             "transitions": [to("Empty", 0.3, ("PlayerInSight", "ifNot")), to("Empty", 0.3, ("DontShoot", "if")),
                             to("Empty", 0.1, ("IsDead", "notEqual", 0))]}]},
        {"name": "Shouting", "states": [
            {"name": "Empty", "loop": True, "transitions": [to("Shout", 0.1, ("Shouting", "if"))]},
            {"name": "Shout", "length": 1.5, "transitions": [to("Empty", 0.2, exit_time=1.0)]}]},
        {"name": "Flinch", "weight": 1, "mask": UPPER, "states": [
            {"name": "Empty", "loop": True},
            {"name": "Hit", "clip": "RifleHit",
             "transitions": [to("Empty", 0.1, ("IsDead", "notEqual", 0)), to("Empty", 0.15, exit_time=0.9)]}],
         "anyState": [to("Hit", 0.05, ("Hit", "if"), ("IsDead", "equals", 0), self_ok=True)]},
    ],
}, compact_depth=5)

# The yard's sliding door: the panel slides aside while "Open" holds.
write("assets/animators/yard_door.json", {
    "name": "YardDoor",
    "parameters": [{"name": "Open", "type": "bool"}],
    "clips": {"DoorShut": {"length": 1.0, "bones": {"Panel": {"position": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}}},
              "DoorOpen": {"length": 1.0, "bones": {"Panel": {"position": [[0, [0, 0, 2.2]], [1, [0, 0, 2.2]]]}}}},
    "layers": [{"name": "Base Layer", "defaultState": "Shut", "states": [
        {"name": "Shut", "clip": "DoorShut", "loop": True, "transitions": [to("Opened", 0.6, ("Open", "if"))]},
        {"name": "Opened", "clip": "DoorOpen", "loop": True, "transitions": [to("Shut", 0.6, ("Open", "ifNot"))]}]}],
}, compact_depth=5)

# --- the catalogue -----------------------------------------------------------------------------------------

write("assets/catalog/ai.json", {
    "AnimatorController": {"Soldier": {"file": "animators/soldier.json"}, "Guard": {"file": "animators/guard.json"},
                           "YardDoor": {"file": "animators/yard_door.json"}},
    "Material": {
        "SoldierTop": {"color": "#4B5A3A"}, "SoldierBottom": {"color": "#3A4030"}, "SoldierSkin": {"color": "#B98A68"},
        "SoldierHair": {"color": "#2C2A26"}, "SoldierShoes": {"color": "#1E1C1A"}, "SoldierAccent": {"color": "#6B5B3A"},
        "GuardTop": {"color": "#2E3A52"}, "GuardBottom": {"color": "#23293A"}, "GuardSkin": {"color": "#C49A7C"},
        "GuardHair": {"color": "#1F1A16"}, "GuardShoes": {"color": "#15151A"}, "GuardAccent": {"color": "#9A9A9A"},
        "Tracer": {"color": [1, 0.9, 0.45, 0.9]},
        "YardGround": {"color": "#7A7364"}, "YardWall": {"color": "#9A8F7E"}, "YardCrate": {"color": "#7B5A36"},
        "YardDoor": {"color": "#5E6A72"}, "YardMarker": {"color": [0.9, 0.8, 0.2, 0.6]},
    },
}, compact_depth=2)


# --- scene data helpers ------------------------------------------------------------------------------------

class Objects:
    def __init__(self):
        self.list = []
        self.ids = set()

    def add(self, id, name=None, parent=None, pos=None, rot=None, scale=None, tag=None, layer=None, active=True,
            comps=(), **extra):
        assert id not in self.ids, id
        self.ids.add(id)
        o = {"id": id, "name": name or id}
        for key, value in (("parent", parent), ("tag", tag), ("layer", layer), ("position", pos),
                           ("rotation", rot), ("scale", scale)):
            if value is not None:
                o[key] = value
        if not active:
            o["active"] = False
        o.update(extra)
        if comps:
            o["components"] = list(comps)
        self.list.append(o)
        return id


def comp(type_, _id=None, _enabled=None, **fields):
    c = {"type": type_}
    if _id:
        c["id"] = _id
    if _enabled is not None:
        c["enabled"] = _enabled
    if fields:
        c["fields"] = fields
    return c


def ref(id, component=None):
    r = {"ref": id}
    if component:
        r["component"] = component
    return r


def mesh(kind, material):
    return comp("MeshRenderer", mesh=kind, materials=[material])


def box(size, center=(0, 0, 0), trigger=False, **extra):
    return comp("BoxCollider", size=list(size), center=list(center), isTrigger=trigger, **extra)


GHOST = 2  # layer of parts that take no part in ray casts
WALLS = 10  # what blocks a soldier's sight
SOLDIERS = 13  # the characters a gun hurts through their damage receiver


def rifle(o, prefix, root, tracer_width=0.025):
    """A rifle in the right hand, and at its muzzle the shot's tracer, light and flash."""
    gun = o.add(prefix + "rifle", "Rifle", root, pos=[0, -0.09, 0.02], rot=[90, 0, 0], layer=GHOST,
                comps=[comp("BoneSocket", bone="RightHand")])
    for pid, kind, mat, pos, scale in (("body", "Box", "GunDark", [0, 0, 0.1], [0.05, 0.07, 0.42]),
                                       ("barrel", "Cylinder", "GunMetal", [0, 0.015, 0.46], [0.022, 0.16, 0.022]),
                                       ("stock", "Box", "GunDark", [0, -0.02, -0.2], [0.045, 0.09, 0.22]),
                                       ("mag", "Box", "GunMetal", [0, -0.08, 0.12], [0.035, 0.12, 0.06])):
        o.add(prefix + "rifle_" + pid, pid.capitalize(), gun, pos=pos, scale=scale, layer=GHOST,
              rot=[90, 0, 0] if kind == "Cylinder" else None, comps=[mesh(kind, mat)])
    muzzle = o.add(prefix + "muzzle", "Muzzle", gun, pos=[0, 0.015, 0.63], layer=GHOST, comps=[
        comp("LineRenderer", _enabled=False, startWidth=tracer_width, endWidth=tracer_width * 0.6,
             startColor=[1, 0.95, 0.6, 1], endColor=[1, 0.8, 0.3, 0.6], materials=["Tracer"]),
        comp("Light", type="Point", intensity=0, range=5, color=[1, 0.8, 0.45])])
    flash = o.add(prefix + "flash", "Muzzle Flash", muzzle, layer=GHOST, scale=0.22, active=False,
                  comps=[mesh("Quad", "MuzzleFlash")])
    return muzzle, flash


def figure(kind):
    return comp("HumanoidFigure", figure="Humanoid", height=1.02, girth=1.08, shoulderWidth=1.06,
                materials=[{"slot": s, "material": kind + s.capitalize()}
                           for s in ("skin", "top", "bottom", "shoes", "hair", "accent")])


# --- the Soldier prefab: an NPC soldier of the first-person stretches ------------------------------------

def soldier_prefab():
    o = Objects()
    root = o.add("soldier", "Soldier", layer=SOLDIERS, comps=[
        figure("Soldier"),
        comp("Animator", controller="Soldier"),
        comp("CapsuleCollider", radius=0.32, height=1.8, center=[0, 0.9, 0]),
        comp("NavMeshAgent", speed=4, acceleration=60, stoppingDistance=0.4, radius=0.32, height=1.8),
        comp("AudioSource", playOnAwake=False, spatialBlend=1, maxDistance=40),
        comp("NPCDamage", hitPoints=60, removeBodyDelay=6, deathTypes=3),
        comp("NPCAttack", _id="attack", damage=3, fireRate=3, inaccuracy=0.5, muzzle=ref("muzzle"),
             muzzleFlash=ref("flash"), fireSound="RifleShot", flashTime=0.07),
        comp("AI", useMecanim=True, eyeHeight=1.55, runSpeed=4.5, walkSpeed=1.4, shootRange=14, attackRange=22,
             listenRange=25, delayShootTime=0.35, shotDuration=0.3, footSteps=["StepStone1", "StepStone2", "StepStone3"],
             walkStepTime=0.55, runStepTime=0.33),
    ])
    rifle(o, "", root)
    return {"objects": o.list}


write("assets/prefabs/Soldier.json", soldier_prefab(), compact_depth=2)


# --- the Guard prefab: a stealth guard of the third-person levels ----------------------------------------

def guard_prefab():
    o = Objects()
    root = o.add("guard", "Guard", tag="Enemy", comps=[
        figure("Guard"),
        comp("Animator", controller="Guard"),
        comp("PhysicsBody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", radius=0.32, height=1.8, center=[0, 0.9, 0]),
        # Its reach: the shots' damage falls from maximumDamage at its feet to minimumDamage at this radius.
        # Only its radius is read, so it stays out of the physics (a level's guards would otherwise overlap
        # in trigger pairs all the time).
        comp("SphereCollider", _enabled=False, radius=9, isTrigger=True),
        comp("NavMeshAgent", speed=2, acceleration=10, stoppingDistance=0.5, radius=0.32, height=1.8),
        comp("AudioSource", playOnAwake=False, spatialBlend=1, maxDistance=30),
        comp("DoneEnemySight", DetectingDistance=10, fieldOfViewAngle=110),
        comp("DoneEnemyAI", patrolSpeed=1.6, chaseSpeed=4.2, chaseWaitTime=5, patrolWaitTime=1,
             SnapNeckCollider=ref("snap", "SphereCollider"), PersonalWeapon=ref("rifle")),
        comp("DoneEnemyShooting", maximumDamage=24, minimumDamage=8, shotClip="RifleShot"),
        comp("DoneEnemyAnimation", deadZone=5),
    ])
    rifle(o, "", root, tracer_width=0.03)
    # Behind its back: where the heroine can snap its neck.
    o.add("snap", "SnapNeck", root, tag="SnapNeck", layer=GHOST, pos=[0, 1.0, -0.7],
          comps=[comp("SphereCollider", radius=0.55, isTrigger=True)])
    # A gun's hit on the head kills at once (the firearm finds the guard above the "Head" collider).
    o.add("head", "Head", root, tag="Head",
          comps=[comp("BoneSocket", bone="Head"), comp("SphereCollider", radius=0.13, center=[0, 0.1, 0])])
    return {"objects": o.list}


write("assets/prefabs/Guard.json", guard_prefab(), compact_depth=2)


# --- the stealth yard --------------------------------------------------------------------------------------
# The heroine starts at the south end. The first half (z < 0) is the guards': four of them walk loops, the
# nearest straight ahead of her along the middle lane with its back to her; the side loops keep their guards
# more than their sight's reach from that lane. A wall with the guard door closes it. Beyond it, in first
# person, three soldiers: one stands watch facing the door, one patrols a waypoint group across the middle,
# and a spawner sends one hunting once she has come through.

def yard():
    o = Objects()
    o.add("sun", "Sun", rot=[50, -30, 0], comps=[comp("Light", type="Directional", intensity=1.05, color="#FFF1DA")])
    o.add("game_controller", "GameController", tag="GameController",
          comps=[comp("DoneLastPlayerSighting"), comp("DoneHashIDs")])
    o.add("npc_manager", "NPC Manager", comps=[comp("NPCRegistry", playerDistance=26)])
    o.add("sound", "SoundManager", comps=[
        comp("SoundManager", HitClip="MeleePunch", DeathClip="MeleePunch", NeckBreak="MeleePunch"),
        comp("AudioSource", playOnAwake=False),
        comp("MeeleeSounds", audioClips=[{"clip": "MeleePunch", "name": "Punch"}])])

    # Ground, walls and cover. Walls and crates are on the layer that stops a soldier's sight.
    o.add("ground", "Ground", pos=[0, -0.1, 0], scale=[30, 0.2, 60],
          comps=[box([1, 1, 1]), mesh("Box", "YardGround"), comp("NavMeshStatic")])

    def block(id, name, pos, size, material="YardWall"):
        o.add(id, name, pos=pos, scale=size, layer=WALLS,
              comps=[box([1, 1, 1]), mesh("Box", material), comp("NavMeshStatic")])

    for i, (x, z, sx, sz) in enumerate([(0, 30, 30, 0.6), (0, -30, 30, 0.6), (15, 0, 0.6, 60), (-15, 0, 0.6, 60)]):
        block("wall_%d" % i, "Wall", [x, 1.5, z], [sx, 3, sz])
    block("divide_w", "Wall", [-8.4, 1.5, 0], [13.2, 3, 0.6])
    block("divide_e", "Wall", [8.4, 1.5, 0], [13.2, 3, 0.6])
    for i, (x, z) in enumerate([(-5, -20), (5, -12), (-4.5, -8), (10, -20), (-10, -14)]):
        block("crate_%d" % i, "Crate", [x, 0.6, z], [1.2, 1.2, 1.2], "YardCrate")
    for i, (x, z, sx, sz) in enumerate([(-5, 10, 2.5, 1.2), (6, 12, 1.2, 2.5), (-9, 21, 3, 1.2), (9, 22, 1.2, 1.2)]):
        block("cover_%d" % i, "Cover", [x, 0.7, z], [sx, 1.4, sz], "YardCrate")

    # The guard door: it slides open while she or a guard stands in it.
    o.add("door", "Guard Door", pos=[0, 0, 0], comps=[
        box([3.6, 3, 3.2], [0, 1.5, 0], True),
        comp("Animator", controller="YardDoor"),
        comp("AudioSource", playOnAwake=False, spatialBlend=1),
        comp("DoneDoorAnimation", requireKey=False, doorSwishClip="Draw", accessDeniedClip="DryFire")])
    o.add("door_panel", "Panel", "door", pos=[0, 1.5, 0], comps=[])
    o.add("door_panel_mesh", "Panel Mesh", "door_panel", scale=[3.6, 3, 0.3], layer=GHOST, comps=[mesh("Box", "YardDoor")])

    # Four guards on loops.
    guards = [
        ("guard_1", "Guard 1", 1, [0, 0, -16], 0, [[0, 0, -16], [0, 0, -4]], dict(patrolSpeed=1.1, patrolWaitTime=2.5)),
        ("guard_2", "Guard 2", 2, [-11, 0, -6], 180, [[-11, 0, -6], [-11, 0, -24], [-8, 0, -24], [-8, 0, -6]], {}),
        ("guard_3", "Guard 3", 3, [11, 0, -24], 0, [[11, 0, -24], [11, 0, -5], [8, 0, -5], [8, 0, -24]], {}),
        ("guard_4", "Guard 4", 4, [-13.5, 0, -16], 0, [[-13.5, 0, -16], [-13.5, 0, -2], [-9, 0, -2]], {}),
    ]
    for id, name, gid, at, yaw, loop, extra in guards:
        points = []
        for k, p in enumerate(loop):
            points.append(o.add("%s_wp%d" % (id, k), "%s waypoint %d" % (name, k + 1), pos=p,
                                comps=[comp("DoneWayPointGizmo")]))
        fields = dict({"ID": gid, "patrolWayPoints": [ref(p) for p in points], "SM": ref("sound", "SoundManager")},
                      **extra)
        o.add(id, name, prefab="Guard", pos=at, rot=[0, yaw, 0], overrides=[
            {"component": "DoneEnemyAI", "fields": fields},
            {"component": "DoneEnemySight", "fields": {"DetectingDistance": 7.5, "changeWaypoint": gid != 1}}])

    # The soldiers beyond the door.
    o.add("watcher", "Watcher", prefab="Soldier", pos=[1.6, 0, 15], rot=[0, 180, 0],
          overrides=[{"component": "AI", "fields": {"factionNum": 2}}])
    o.add("patrol_route", "Patrol Route", comps=[comp("WaypointGroup", wayPoints=[ref("patrol_wp%d" % k)
                                                                                 for k in range(3)])])
    for k, p in enumerate([[-9, 0, 17], [9, 0, 17], [9, 0, 25]]):
        o.add("patrol_wp%d" % k, "Patrol point %d" % (k + 1), "patrol_route", pos=p)
    o.add("patroller", "Patroller", prefab="Soldier", pos=[-9, 0, 24], rot=[0, 90, 0], overrides=[
        {"component": "AI", "fields": {"factionNum": 2, "waypointGroup": ref("patrol_route", "WaypointGroup"),
                                       "firstWaypoint": 1, "walkOnPatrol": True}}])
    o.add("spawn_point", "Hunter Spawn", pos=[1.6, 0, 27], rot=[0, 180, 0])
    o.add("spawner", "Hunter Spawner", pos=[0, 0, 3], comps=[
        box([6, 3, 3], [0, 1.5, 0], True),
        comp("NPCSpawner", NPCPrefab="Soldier", spawnPoints=[ref("spawn_point")], spawnOnStart=False, spawnDelay=2.5,
             huntPlayer=True, factionNum=2, NPCName="Hunter")])

    # The heroine, her camera and HUD; the first-person rig waits until the view switches.
    o.add("heroine", "Heroine", prefab="Heroine", pos=[0, 0, -26],
          overrides=[{"component": "ThirdPersonController", "fields": {"tpCamera": ref("camera", "TPCamera")}}])
    o.add("camera", prefab="HeroineCamera", pos=[0, 2, -29], overrides=[
        {"component": "TPCamera", "fields": {"target": ref("heroine")}},
        {"component": "Camera", "fields": {"backgroundColor": [0.6, 0.7, 0.8, 1], "clearFlags": "SolidColor"}},
        {"component": "LockOnTargetControl",
         "fields": {"aimImage": ref("hud/aim", "RectTransform"), "aimCanvas": ref("hud", "Canvas")}}])
    o.add("hud", prefab="HeroineHUD", overrides=[
        {"object": "btn_camlock", "component": "Button",
         "fields": {"onClick": [{"target": "camera", "component": "TPCamera", "operation": "CameraLock"}]}}])
    o.add("fps", prefab="FirstPersonRig", pos=[0, 0, -40], active=False, overrides=[
        {"object": "weapon_holder", "component": "PlayerWeaponsComponent", "fields": {"firstWeapon": 5}},
        {"object": "main_camera", "component": "Camera", "fields": {"farClipPlane": 120}}])

    # The view switch: a button of its own beside the heroine's HUD.
    o.add("switch_canvas", "Yard UI", comps=[comp("Canvas", scaleMode="ScaleWithScreenSize",
                                                  referenceResolution=[1280, 720], sortingOrder=4),
                                             comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5],
                                                  sizeDelta=[1280, 720])])
    o.add("switch", "SwitchButton", "switch_canvas", comps=[
        comp("RectTransform", anchorMin=[1, 1], anchorMax=[1, 1], anchoredPosition=[-80, -120], sizeDelta=[120, 56]),
        comp("Image", color=[0.1, 0.12, 0.16, 0.8]),
        comp("Button", hud=True, onClick=[{"target": "switch", "component": "SwitchController",
                                           "operation": "switchController"}]),
        comp("SwitchController", fps_Player=ref("fps/fps_player"), tps_Player=ref("heroine"),
             fps_Player_camera=ref("fps/camera_root"), tpsCamera=ref("camera"), tps_UI=ref("hud"),
             fps_UI=ref("fps/canvas"))])
    o.add("switch_label", "Label", "switch", comps=[
        comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[120, 56]),
        comp("Text", text="VIEW", fontSize=22, color=[1, 0.85, 0.35, 1], alignment="MiddleCenter")])
    return {"objects": o.list}


write("assets/scenes/StealthYard.json", yard(), compact_depth=2)
