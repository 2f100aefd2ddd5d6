#!/usr/bin/env python3
"""Writes the game's level scene, assets/scenes/GamePlay.json, and its materials (assets/catalog/gameplay.json).

The six story levels lie one after another along +Z, each in a band of its own, in one world: what a level is built
of (floors, walls, rocks, buildings) stands in the world at all times, so that the navigation mesh covers every
level and the levels already played stay where they were; what a level does (its start point, save point, enemies,
coins, pick-ups, triggers and set pieces) sits under its level object, child k - 1 of "Levels" for level k, which the
level controller switches on up to the stored level.

Each level is written below as a compact description: its ground, the walls that keep the road, the props, and
the route the player is shown (the route markers, which the bot also follows, each with what it does on the way:
crouch, jump, climb, pick up, fight, sneak, switch the view, shoot, ride, swing).

Run it after changing a level:  python3 tools/gameplay_scene.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import frontend_scenes as ui  # noqa: E402  (the front end's screen helpers: the panels look the same)

from assetgen import ROOT, SceneObjects, box, comp, melee_items, mesh, path, ref, write_scene  # noqa: E402

# Level k's band starts at z = LEVEL_LENGTH * (k - 1).
LEVEL_LENGTH = 120
NAV = {"type": "NavMeshStatic"}
# Walls, rocks and buildings: the layer that stops a soldier's sight (the heroine's camera keeps clear of it too).
WALLS = 10
NAV_WALL = {"type": "NavMeshStatic", "fields": {"walkable": False}}
GUARD_SLOTS = iter(range(55))  # the guards' "enemy" slots, one per guard of the game


def have_prefab(name):
    return os.path.exists(os.path.join(ROOT, "assets", "prefabs", name + ".json"))


def have(cls):
    """The game has the component class (its header is in the tree): the parts of a level that need one the tree
    has yet to get are left out until it comes, so the scene always loads."""
    return any(os.path.exists(os.path.join(ROOT, "src", folder, cls + ".h"))
               for folder in ("levels", "ai", "gamestate", "player", "melee", "firearms", "bot"))


# --- scene data helpers ---------------------------------------------------------------------------------------

def call(target, component, operation, argument=None):
    return ui.call(target, component, operation, argument)


# --- materials --------------------------------------------------------------------------------------------------

# The set pieces' materials (concrete, door wood, the truck and its tyres, canyon rock and floor, boulders,
# roofs, the rope, the slate's glow) are theirs, in catalog/levels.json: the levels use them as they are.
MATERIALS = {
    # Level 1: a walled training yard on a hill, grass and sandstone.
    "YardGrass": "#5E8C3A", "YardPath": "#B9A27A", "Sandstone": "#C9A66B", "SandstoneDark": "#9C7C4C",
    "Beam": "#6B4A2B", "Banner": "#B03A2E",
    # Level 2: the stealth yard, packed earth, crates and a barracks.
    "Earth": "#7A6A55", "ConcreteDark": "#5D6066", "Crate": "#8A6A3E", "Tarp": "#4F6B45",
    "GunCase": "#2F3B2A",
    # Level 3: the road to the gate.
    "Asphalt": "#3E4044", "RoadLine": "#E8D66A", "TruckCab": "#2E4861",
    "GateSteel": "#6F7378", "Fence": "#8A8F94",
    # Level 4: the canyon.
    "CanyonRockDark": "#7A4A30", "PendulumIron": "#4A4E55",
    # Level 5: the compound.
    "CompoundGround": "#6E6A60", "CompoundWall": "#9A958A", "Tower": "#6B5F52",
    "ArrestZone": "#C23B2F",
    # Level 6: the temple of the golden slate.
    "TempleFloor": "#7D6F8F", "TempleStone": "#5B5170", "GoldenSlate": "#E2B93B",
    "BossRobe": "#3A1F4D",
    # Everywhere: markers and saves.
    "RouteMarker": "#F2C14E", "SaveGlow": "#7EE08A", "Water": "#3B6E8F",
}


# What her steps sound like on the levels' grounds, by material name (the first surface whose names the ground's
# material contains wins, so "Sandstone" is stone before anything could take it for sand); grass is the default.
# Soft grounds keep her footprints a few seconds.
STEP_SURFACES = [
    ("LevelStoneSteps", ["Sandstone", "Concrete", "Asphalt", "CompoundGround", "CompoundWall", "Tower", "Temple",
                         "CanyonRock", "Boulder", "Truck", "Steel", "Fence"], "StepStone", None),
    ("SandSteps", ["Earth", "CanyonFloor", "YardPath"], "StepSand", "Footprint"),
    ("WoodSteps", ["Beam", "Crate", "Wood"], "StepWood", None),
]
STEP_CLIPS = {
    # A sand step is a soft low scuff, a wood step a hollow knock in between grass and stone.
    "StepSand1": {"length": 0.14, "tone_frequency": 210}, "StepSand2": {"length": 0.13, "tone_frequency": 190},
    "StepSand3": {"length": 0.15, "tone_frequency": 230},
    "StepWood1": {"length": 0.1, "tone_frequency": 420}, "StepWood2": {"length": 0.09, "tone_frequency": 380},
    "StepWood3": {"length": 0.11, "tone_frequency": 460},
}


def step_surfaces():
    surfaces = {}
    for name, grounds, clip, mark in STEP_SURFACES:
        surfaces[name] = {"audioMixerGroup": "Footsteps", "TextureOrMaterialNames": grounds,
                          "audioClips": [f"{clip}{k}" for k in (1, 2, 3)]}
        if mark:
            surfaces[name]["particleObject"] = mark
    return surfaces


def write_materials():
    catalog = {"Material": {name: {"color": color} for name, color in MATERIALS.items()}, "AudioClip": STEP_CLIPS}
    with open(os.path.join(ROOT, "assets", "catalog", "gameplay.json"), "w") as f:
        f.write(json.dumps(catalog, indent=1) + "\n")
    # A catalogue file names only assets of the files read before it (they are read in name order), so the
    # surfaces that play the clips above come in a file of their own.
    with open(os.path.join(ROOT, "assets", "catalog", "gameplay_steps.json"), "w") as f:
        f.write(json.dumps({"AudioSurface": step_surfaces()}, indent=1) + "\n")


# --- the world's building blocks --------------------------------------------------------------------------------

class World:
    """Static level geometry, always active (the navigation mesh is built from it), under one root per level."""

    def __init__(self, o):
        self.o = o
        self.counter = 0

    def root(self, level):
        return f"world_{level}"

    def block(self, level, name, center, size, material, walkable=True, rot=None, collide=True, kind="Box"):
        """A solid block: its collider, its mesh and its place in the navigation mesh."""
        self.counter += 1
        comps = [mesh(kind, material)]
        if collide:
            comps += [box(), NAV if walkable else NAV_WALL]
        return self.o.add(f"w{level}_{self.counter}", name, self.root(level), pos=center, rot=rot, scale=size,
                          comps=comps, layer=WALLS if collide and not walkable else None)

    def deco(self, level, name, center, size, material, kind="Box", rot=None):
        """Something to look at that nothing walks on or bumps into."""
        return self.block(level, name, center, size, material, rot=rot, collide=False, kind=kind)

    def ground(self, level, z0, z1, width, material, y=0.0, x=0.0):
        return self.block(level, "Ground", [x, y - 0.25, (z0 + z1) / 2], [width, 0.5, z1 - z0], material)

    def walls(self, level, z0, z1, half_width, height, material, x=0.0, thickness=1.0):
        """The two walls that keep the road between x - half_width and x + half_width."""
        for side in (-1, 1):
            self.block(level, "Wall", [x + side * (half_width + thickness / 2), height / 2, (z0 + z1) / 2],
                       [thickness, height, z1 - z0], material, walkable=False)

    def cross_wall(self, level, z, half_width, height, material, gap=None, thickness=1.0, x=0.0):
        """A wall across the road at z, with an opening (x0, x1) when `gap` is given."""
        if gap is None:
            return self.block(level, "Wall", [x, height / 2, z], [2 * half_width, height, thickness], material,
                              walkable=False)
        g0, g1 = gap
        left, right = x - half_width, x + half_width
        if g0 > left:
            self.block(level, "Wall", [(left + g0) / 2, height / 2, z], [g0 - left, height, thickness], material,
                       walkable=False)
        if right > g1:
            self.block(level, "Wall", [(g1 + right) / 2, height / 2, z], [right - g1, height, thickness], material,
                       walkable=False)


# --- the route the player is shown ------------------------------------------------------------------------------

class Route:
    """Route markers of one level, in order: where to go next, and what the bot does on its way there. The
    markers of all six levels make one chain: each shows the next when reached, the last of a level the first of
    the next, and the first marker of level 1 is the only one shown at the start; a marker of a level already
    played hands on at once, so the chain starts at the current level's first marker."""

    chain = []  # every marker of the game in order, for the chain's links

    def __init__(self, o, level, parent):
        self.o, self.level, self.parent = o, level, parent

    def to(self, pos, action="walk", radius=1.2, parent=None, **extra):
        """A marker at `pos` (under `parent`, else the level), reached within `radius` metres."""
        n = sum(1 for m in Route.chain if m["level"] == self.level) + 1
        id = f"route_{self.level}_{n:02d}"
        fields = {"levelNo": self.level, "step": n, "action": action, "radius": radius}
        fields.update(extra)
        first = not Route.chain
        # Shown when the one before it is reached: only the game's first marker stands at the start.
        self.o.add(id, f"Marker {self.level}.{n:02d}", parent or self.parent, pos=pos, prefab="MarkerTrigger",
                   active=first)
        self.o.add(id + "_route", "Route", id, comps=[comp("RouteMarker", **fields)])
        Route.chain.append({"id": id, "level": self.level})
        return id

    @staticmethod
    def link(o):
        for i, m in enumerate(Route.chain):
            following = Route.chain[i + 1]["id"] if i + 1 < len(Route.chain) else None
            o.find(m["id"])["overrides"] = [{"component": "MarkerTrigger", "fields": {
                "levelNo": m["level"], "NextMarker": ref(following) if following else None}}]


# --- the scene ----------------------------------------------------------------------------------------------------

def gameplay_scene():
    o = SceneObjects(round_to=4)
    w = World(o)
    o.add("game_constants", "GameConstants", comps=[comp("GameConstants", GunWB=ref("fps/w_pistol", "WeaponBehavior"),
                                                         MaxEnemies=55)])
    o.add("sun", "Sun", rot=[48, -32, 0], comps=[comp("Light", type="Directional", color="#FFF1DC", intensity=1.0)])
    o.add("world", "World")
    for k in range(1, 7):
        o.add(w.root(k), f"World {k}", "world")
    o.add("levels", "Levels")
    levels = []
    for k in range(1, 7):
        levels.append(o.add(f"level_{k}", f"Level {k}", "levels", active=False))

    level_1(o, w)
    level_2(o, w)
    level_3(o, w)
    level_4(o, w)
    level_5(o, w)
    level_6(o, w)

    Route.link(o)
    heroine(o)
    first_person_rig(o)
    sounds(o)
    game_ui(o)
    controller(o)
    return {"objects": o}


def z0(level):
    return LEVEL_LENGTH * (level - 1)


def start_point(o, level, pos, yaw=0):
    """The level's first child: the heroine starts 1.5 below it."""
    return o.add(f"start_{level}", f"Start {level}", f"level_{level}", pos=[pos[0], pos[1] + 1.5, pos[2]],
                 rot=[0, yaw, 0])


def save_point(o, level, pos, size=(8, 4, 2)):
    """The end of a level: entering it stores the next level and completes this one."""
    id = o.add(f"save_{level}", f"SavePoint {level + 1}", f"level_{level}", pos=pos,
               comps=[box(size, [0, size[1] / 2, 0], True),
                      comp("SavePointTrigger", LM=ref("level_manager", "LevelManager"), savingImg=ref("saving_img"),
                           levelNo=level + 1)])
    o.add(f"save_{level}_glow", "Glow", id, pos=[0, 0.02, 0], scale=[size[0], 0.04, size[2]], layer=2,
          comps=[mesh("Box", "SaveGlow")])
    return id


def respawn(o, level, n, center, size, spawn):
    id = o.add(f"respawn_{level}_{n}", f"RespawnTrigger {level}.{n}", f"level_{level}", pos=center,
               comps=[box(size, [0, size[1] / 2, 0], True), comp("RespawnTrigger")])
    o.add(f"respawn_{level}_{n}_point", "Spawn Point", id, pos=[spawn[0] - center[0], spawn[1] - center[1],
                                                                 spawn[2] - center[2]])
    return id


def coin(o, level, n, pos, box_coin=False):
    """A coin (+5) or a coin box (+50) that she picks up by walking through it."""
    id = f"coin_{level}_{n}"
    if box_coin:
        o.add(id, "CoinBox", f"level_{level}", pos=pos, comps=[
            comp("SphereCollider", radius=0.5, isTrigger=True),
            comp("vPickupItemCoinBox", _audioClip="CoinClip", _particle=ref("coin_sparkle"))])
        o.add(id + "_mesh", "Chest", id, pos=[0, -0.1, 0], scale=[0.5, 0.35, 0.35], layer=2,
              comps=[mesh("Box", "Crate")])
        o.add(id + "_lid", "Lid", id, pos=[0, 0.1, 0], scale=[0.52, 0.06, 0.37], layer=2,
              comps=[mesh("Box", "Gold")])
    else:
        o.add(id, "Coin", f"level_{level}", pos=[pos[0], pos[1] + 0.5, pos[2]], tag="Coin", comps=[
            comp("SphereCollider", radius=0.4, isTrigger=True),
            comp("AudioSource", playOnAwake=False),
            comp("vPickupItem", _audioClip="CoinClip", _particle=ref("coin_sparkle"))])
        o.add(id + "_mesh", "CoinMesh", id, rot=[90, 0, 0], scale=[0.34, 0.03, 0.34], layer=2,
              comps=[mesh("Cylinder", "Gold")])
    return id


def coin_row(o, level, first, start, end, count):
    for i in range(count):
        t = i / max(count - 1, 1)
        coin(o, level, first + i, [start[0] + (end[0] - start[0]) * t, start[1], start[2] + (end[2] - start[2]) * t])
    return first + count


def dialogue(o, level, n, center, size, line, seconds=3.0):
    """A line of the story, shown in the dialogue box once when she walks in: the prefab's 4 m volume stretched to
    `size` (width, height, depth)."""
    return o.add(f"talk_{level}_{n}", f"Dialogue {level}.{n}", f"level_{level}", pos=center, prefab="DialogueLine",
                 scale=[size[0] / 4, size[1] / 3, size[2] / 4], overrides=[{"component": "DialogueTriggerScript", "fields": {
                     "DialogueString": line, "DialogImg": ref("dialog_box"), "DialogText": ref("dialog_text", "Text"),
                     "dialogWaitTime": seconds}}])


def guard(o, level, name, pos, yaw, loop=(), detect=7.5, chase=True, parent=None, **ai):
    """A stealth guard from the Guard prefab with its own stored slot, walking `loop` (or standing at its post)."""
    gid = next(GUARD_SLOTS)
    id = f"guard_{level}_{gid}"
    points = []
    for k, p in enumerate(loop or [pos]):
        points.append(o.add(f"{id}_wp{k}", f"{name} Waypoint {k + 1}", f"level_{level}", pos=p,
                            comps=[comp("DoneWayPointGizmo")]))
    fields = {"ID": gid, "patrolWayPoints": [ref(p) for p in points], "SM": ref("sound", "SoundManager")}
    fields.update(ai)
    o.add(id, name, parent or f"level_{level}", pos=pos, rot=[0, yaw, 0], prefab="Guard", overrides=[
        {"component": "DoneEnemyAI", "fields": fields},
        {"component": "DoneEnemySight", "fields": {"DetectingDistance": detect, "changeWaypoint": chase}}])
    return id


def soldier(o, level, name, pos, yaw, route=None):
    """An NPC soldier from the Soldier prefab: standing watch, or walking a waypoint group round `route`."""
    id = f"soldier_{level}_{name.lower().replace(' ', '_')}"
    fields = {"factionNum": 2}
    if route:
        group = o.add(id + "_route", name + " Route", f"level_{level}",
                      comps=[comp("WaypointGroup", wayPoints=[ref(f"{id}_route_{k}") for k in range(len(route))])])
        for k, p in enumerate(route):
            o.add(f"{id}_route_{k}", f"Point {k + 1}", group, pos=p)
        fields.update({"waypointGroup": ref(group, "WaypointGroup"), "walkOnPatrol": True})
    o.add(id, name, f"level_{level}", pos=pos, rot=[0, yaw, 0], prefab="Soldier",
          overrides=[{"component": "AI", "fields": fields}])
    return id


def melee_enemy(o, level, name, pos, path_points, loop="Loop", yaw=180):
    """A brawler from the MeleeEnemy prefab walking its path; it comes for her when she is near."""
    id = f"brawler_{level}_{name.lower().replace(' ', '_')}"
    path = o.add(id + "_path", name + " Path", f"level_{level}", comps=[comp("WaypointPath", points=path_points)])
    o.add(id, name, prefab="MeleeEnemy", parent=f"level_{level}", pos=pos, rot=[0, yaw, 0], overrides=[
        {"component": "BrawlEnemyScripts", "fields": {"player": ref("heroine"), "wayPoints": ref(path),
                                                      "canOverridePath": True}},
        {"component": "PathMover", "fields": {"loopType": loop}},
        {"object": "head", "component": "EnemyBodyPart", "fields": {"playerHead": ref("h_head")}},
        {"object": "bar", "component": "HealthBarScript", "fields": {"lookAtTarget": ref("camera")}},
    ])
    return id


# --- level 1: the training yard -------------------------------------------------------------------------------------
#
# She learns the controls on the way through a walled yard: a run down the path, a crawl under a low beam, a roll,
# a jump over a low wall, a climb up a terrace, a dagger and a shield to pick up, and three brawlers in the old
# sparring ring. The save point stands at the gate at the far end.

def level_1(o, w):
    L, Z = 1, z0(1)
    lvl = f"level_{L}"
    half = 7
    w.ground(L, Z - 6, Z + 112, 2 * half, "YardGrass")
    w.block(L, "Path", [0, 0.005, Z + 30], [3, 0.01, 60], "YardPath", collide=False)
    w.walls(L, Z - 6, Z + 112, half, 3.5, "Sandstone")
    w.cross_wall(L, Z - 6, half + 1, 3.5, "Sandstone")
    # The crawl: a low roof over three metres of the road; the walls beside it close the sides.
    w.block(L, "Low Beam", [0, 1.9, Z + 20], [2 * half, 0.56, 3], "Beam", walkable=False)
    for x in (-half + 0.4, half - 0.4):
        w.deco(L, "Beam Post", [x, 0.75, Z + 20], [0.4, 1.5, 0.4], "Beam")
    # The low wall to jump: higher than a step, lower than a jump.
    w.block(L, "Low Wall", [0, 0.3, Z + 36], [2 * half, 0.6, 0.5], "SandstoneDark", walkable=False)
    # The terrace to climb, and the steps down on its far side.
    w.block(L, "Terrace", [0, 0.8, Z + 50], [2 * half, 1.6, 8], "Sandstone")
    for k in range(3):
        top = 1.6 - 0.4 * (k + 1)
        w.block(L, "Step", [0, top / 2, Z + 54.5 + k], [2 * half, top, 1], "SandstoneDark")
    # The sparring ring: sand, a few posts.
    w.block(L, "Ring", [0, 0.005, Z + 80], [12, 0.01, 16], "YardPath", collide=False)
    for x, z in ((-5.5, 73), (5.5, 73), (-5.5, 87), (5.5, 87)):
        w.block(L, "Ring Post", [x, 0.7, Z + z], [0.35, 1.4, 0.35], "Beam", walkable=False, kind="Cylinder")
    # The gate at the end: two towers and a lintel.
    for x in (-half + 1.5, half - 1.5):
        w.block(L, "Gate Tower", [x, 2.5, Z + 106], [3, 5, 3], "SandstoneDark", walkable=False)
    w.deco(L, "Lintel", [0, 5.2, Z + 106], [2 * half, 0.6, 2], "SandstoneDark")
    w.deco(L, "Banner", [-3.5, 3.6, Z + 104.4], [1.2, 2.2, 0.05], "Banner")
    w.deco(L, "Banner", [3.5, 3.6, Z + 104.4], [1.2, 2.2, 0.05], "Banner")

    start_point(o, L, [0, 0, Z + 2])
    intro(o, L, Z)
    # The climb: the action volume at the terrace's face, facing it, with the top of the ledge as its target.
    o.add("climb_1", "ClimbUp", lvl, tag="ClimbUp", pos=[0, 0.9, Z + 45.4],
          comps=[box([2 * half - 1, 1.8, 1.2], [0, 0, 0], True),
                 comp("TriggerAction", message="Climb up", target=ref("climb_1_top"))])
    o.add("climb_1_top", "Ledge Top", "climb_1", pos=[0, 0.7, 1.2])

    # Dagger and shield on a table before the ring.
    w.block(L, "Table", [0, 0.4, Z + 65], [3, 0.8, 1], "Beam", walkable=False)
    melee_items(o, lvl, [-0.8, 0.85, Z + 64.9], [0.8, 0.85, Z + 64.9])

    melee_enemy(o, L, "Brawler Pacer", [-4, 0, Z + 78], [[-4, 0, Z + 78], [4, 0, Z + 78]], loop="PingPong")
    melee_enemy(o, L, "Brawler Guard", [0, 0, Z + 84], [[0, 0, Z + 84]], loop="Once")
    melee_enemy(o, L, "Brawler Patrol", [3, 0, Z + 90],
                [[3, 0, Z + 90], [-3, 0, Z + 90], [-3, 0, Z + 72], [3, 0, Z + 72]])

    n = coin_row(o, L, 1, [0, 0, Z + 8], [0, 0, Z + 16], 4)
    n = coin_row(o, L, n, [-2, 0, Z + 26], [2, 0, Z + 32], 3)
    n = coin_row(o, L, n, [0, 1.6, Z + 47.5], [0, 1.6, Z + 52], 3)
    coin(o, L, n, [3, 0, Z + 96], box_coin=True)

    dialogue(o, L, 1, [0, 0, Z + 6], [2 * half, 3, 2], "Ines: They took the slate to the temple. I have to get out of here.")
    dialogue(o, L, 2, [0, 0, Z + 14], [2 * half, 3, 2], "Push the stick all the way to run. The beam ahead is low: crouch under it.")
    dialogue(o, L, 3, [0, 0, Z + 27], [2 * half, 3, 2], "Roll to get out of the way of a blow.")
    dialogue(o, L, 4, [0, 0, Z + 33], [2 * half, 3, 2], "A low wall: jump it.")
    dialogue(o, L, 5, [0, 0, Z + 42], [2 * half, 3, 2], "Climb the terrace where the prompt shows.")
    dialogue(o, L, 6, [0, 0, Z + 62], [2 * half, 3, 2], "A dagger and a shield. Take them: the sparring ring is not empty.")
    dialogue(o, L, 7, [0, 0, Z + 98], [2 * half, 3, 2], "The gate. Past it lies the guards' yard.")
    respawn(o, L, 1, [0, 0, Z + 80], [12, 4, 20], [0, 0, Z + 68])

    r = Route(o, L, lvl)
    r.to([0, 0, Z + 16], "run")
    r.to([0, 0, Z + 17.6], "crouch", radius=0.8)
    r.to([0, 0, Z + 23.4], "stand", radius=0.8)
    r.to([0, 0, Z + 29], "roll")
    r.to([0, 0, Z + 34.6], "jump", radius=0.7)
    r.to([0, 0, Z + 44.8], "climb", radius=0.8)
    r.to([0, 1.6, Z + 52], "walk")
    r.to([0, 0, Z + 60], "walk")
    r.to([-0.8, 0, Z + 64.2], "pickup", radius=0.7)
    r.to([0.8, 0, Z + 64.2], "pickup", radius=0.7)
    r.to([0, 0, Z + 80], "fight", radius=2.5)
    r.to([0, 0, Z + 96], "fight", radius=2.0)
    r.to([0, 0, Z + 105], "walk")
    save_point(o, L, [0, 0, Z + 105])


INTRO_LINES = [
    ("The Slate King took the golden slate from the temple. With it, no bullet can touch him.", 3.8),
    ("Ines: He left me in his training yard with his brawlers. Not for long.", 3.8),
    ("Past the gate: the guards' yard, the road, the canyon, the compound. And the temple.", 3.0),
    ("Find the slate. Break it.", 2.0),
]
SHOT_SECONDS = 4.0


def figure(o, id, name, parent, pos, yaw, materials, height=1.0, girth=1.0):
    """A character posed as a statue for the cut-scene: the articulated figure, no animator."""
    return o.add(id, name, parent, pos=pos, rot=[0, yaw, 0], comps=[
        comp("HumanoidFigure", figure="Humanoid", height=height, girth=girth,
             materials=[{"slot": k, "material": v} for k, v in materials.items()])])


HEROINE_LOOK = {s: "Heroine" + s.capitalize() for s in ("skin", "top", "bottom", "shoes", "hair", "accent")}
KING_LOOK = {"top": "BossRobe", "bottom": "BossRobe", "accent": "GoldenSlate", "skin": "BrawlerSkin",
             "hair": "BrawlerHair"}
BRAWLER_LOOK = {"top": "BrawlerTop", "bottom": "BrawlerBottom", "skin": "BrawlerSkin", "hair": "BrawlerHair",
                "accent": "BrawlerAccent"}


def intro(o, L, Z):
    """The story's opening in three shots, each with its camera and its line; the last line follows by itself.
    Played only on a new game (stored level 1); the skip button cuts it short."""
    if not have("L1Script"):
        return
    lvl = f"level_{L}"
    o.add("intro_cam", "Intro Camera", lvl, pos=[0, 14, Z - 4], rot=[28, 0, 0], active=False,
          comps=[comp("Camera", fieldOfView=55, depth=1, farClipPlane=160, clearFlags="SolidColor",
                      backgroundColor=[0.62, 0.72, 0.82, 1])])
    o.add("intro", "Intro", lvl)
    shots = [
        # The king leaves by the gate with the slate, the brawlers stay.
        ([0, 9, Z + 60], [18, 0, 0], [("king", "Slate King", [0, 0, Z + 100], 180, KING_LOOK, 1.1, 1.15),
                                      ("guard_a", "Brawler", [-2, 0, Z + 98], 180, BRAWLER_LOOK, 1.03, 1.12),
                                      ("guard_b", "Brawler", [2, 0, Z + 98], 180, BRAWLER_LOOK, 1.03, 1.12)]),
        # Ines where she was left.
        ([1.2, 1.6, Z + 5.5], [8, 196, 0], [("ines", "Ines", [0, 0, Z + 2.6], 0, HEROINE_LOOK, 1.0, 0.92)]),
        # The road ahead.
        ([0, 3, Z + 12], [4, 0, 0], []),
    ]
    for k, (cam_pos, cam_rot, figures) in enumerate(shots):
        shot = o.add(f"shot_{k}", f"Shot {k}", "intro", active=False, comps=[comp("ShotTimeline", cues=[
            {"time": 0.1, "calls": [call("intro_dialogue", "DialogueScript", "NextDialog", k)]},
            {"time": SHOT_SECONDS, "calls": [call("l1_script", "L1Script", "nextCutScene")]}])])
        o.add(f"shot_{k}_cam", "Shot Camera", shot, pos=cam_pos, rot=cam_rot,
              comps=[comp("Camera", fieldOfView=50, depth=2 + k, farClipPlane=160, clearFlags="SolidColor",
                          backgroundColor=[0.62, 0.72, 0.82, 1])])
        for fid, name, pos, yaw, look, height, girth in figures:
            figure(o, f"shot_{k}_{fid}", name, shot, pos, yaw, look, height, girth)
    if have("DialogueScript"):
        o.add("intro_dialogue", "IntroDialogue", "level_manager", comps=[comp(
            "DialogueScript", DialogParent=ref("intro_dialogs"), Dialogs=[ref(f"intro_line_{i}") for i in range(4)],
            timeOfDialog=[t for _, t in INTRO_LINES])])
    o.add("l1_script", "L1Script", "level_manager", comps=[comp(
        "L1Script", LastSightingTransform=ref("nobody_seen"), SceneCam=ref("intro_cam"), Scene1Parent=ref("intro"))])


# --- level 2: the stealth yard ---------------------------------------------------------------------------------------
#
# The guards' yard: crates to hide behind, guards walking their rounds, one standing with his back to her at the
# barracks door for a neck snap, the gun in a case at the far end, and a last stretch in first person.

def level_2(o, w):
    L, Z = 2, z0(2)
    lvl = f"level_{L}"
    half = 12
    w.ground(L, Z - 8, Z + 112, 2 * half, "Earth")
    w.walls(L, Z - 8, Z + 112, half, 4, "Concrete")
    # Crates for cover.
    for i, (x, z, s) in enumerate([(-6, 18, 1.6), (-4.4, 18, 1.2), (6, 24, 1.6), (7, 26, 1.4), (-7, 34, 1.6),
                                   (-3, 44, 1.4), (5, 46, 1.6), (8, 52, 1.2)]):
        w.block(L, "Crate", [x, s / 2, Z + z], [s, s, s], "Crate", walkable=False)
    # The barracks across the yard, its door open, and the fence beyond it.
    # Its door is the one way through: the passage behind it is the door's width.
    side = (2 * half - DOOR_OPENING) / 2
    for x in (-1, 1):
        w.block(L, "Barracks", [x * (DOOR_OPENING / 2 + side / 2), 2, Z + 60], [side, 4, 6], "ConcreteDark",
                walkable=False)
    w.deco(L, "Barracks Roof", [0, 4.2, Z + 60], [2 * half, 0.4, 6.6], "Tarp")
    w.block(L, "Over The Door", [0, 3.25, Z + 60], [DOOR_OPENING, 1.5, 6], "ConcreteDark", walkable=False)
    # The armoury yard and the gun case.
    # The soldiers' lane: sandbags to shoot over.
    for x, z in ((-5, 88), (4, 94), (-3, 100)):
        w.block(L, "Sandbags", [x, 0.45, Z + z], [3, 0.9, 0.8], "Tarp", walkable=False)

    start_point(o, L, [0, 0, Z + 2])
    save_point(o, L, [0, 0, Z + 108])
    door(o, L, "barracks_door", "Barracks Door", [0, 0, Z + 57], tags=["Player", "Enemy"])
    n = coin_row(o, L, 1, [-9, 0, Z + 10], [-9, 0, Z + 30], 5)
    coin(o, L, n, [9, 0, Z + 40], box_coin=True)
    dialogue(o, L, 1, [0, 0, Z + 5], [2 * half, 3, 2], "Ines: Guards. Keep low and out of their sight.")
    dialogue(o, L, 2, [0, 0, Z + 52], [2 * half, 3, 2], "That one has his back to the door. Sneak up and snap his neck.")
    dialogue(o, L, 3, [0, 0, Z + 68], [2 * half, 3, 2], "A gun. Switch to first person to use it.")
    dialogue(o, L, 4, [0, 0, Z + 80], [2 * half, 3, 2], "Soldiers ahead. Aim for the head.")
    gun_pickup(o, L, [0, 0, Z + 72])

    # Two guards walk the yard's middle and its right side, far enough from the left lane she keeps to; a third
    # stands at the barracks door with his back to the yard.
    guard(o, L, "Yard Guard", [0, 0, Z + 20], 0, [[0, 0, Z + 20], [0, 0, Z + 38], [3, 0, Z + 38], [3, 0, Z + 20]])
    guard(o, L, "Fence Guard", [9, 0, Z + 44], 180, [[9, 0, Z + 44], [9, 0, Z + 14]])
    guard(o, L, "Door Guard", [0, 0, Z + 54.8], 0, detect=6, chase=False)
    # Past the barracks, the soldiers behind their sandbags.
    soldier(o, L, "Watch Soldier", [2, 0, Z + 102], 180)
    soldier(o, L, "Patrol Soldier", [-6, 0, Z + 96], 90, route=[[-6, 0, Z + 96], [6, 0, Z + 96], [6, 0, Z + 90]])
    r = Route(o, L, lvl)
    r.to([-9, 0, Z + 14], "sneak")
    r.to([-9, 0, Z + 40], "sneak")
    r.to([-1.5, 0, Z + 50], "sneak")
    r.to([0, 0, Z + 54], "snap", radius=0.8)
    r.to([0, 0, Z + 66], "stand")
    r.to([0, 0, Z + 71], "pickup", radius=0.9)
    r.to([0, 0, Z + 80], "first_person")
    r.to([0, 0, Z + 86], "shoot")
    r.to([0, 0, Z + 100], "shoot")
    r.to([0, 0, Z + 108], "walk")


# The SimpleDoor prefab's frame: the opening a wall leaves for it.
DOOR_OPENING = 1.76


def door(o, level, id, name, pos, tags=("Player",)):
    """A hinged door in an opening DOOR_OPENING wide: it swings open away from whoever of the given tags comes up to
    it and shuts behind them."""
    return o.add(id, name, f"level_{level}", pos=pos, prefab="SimpleDoor",
                 overrides=[{"component": "SimpleDoor", "fields": {"tagsToOpen": list(tags)}}])


def gun_pickup(o, level, pos):
    return o.add(f"gun_pickup_{level}", "Gun Pickup", f"level_{level}", pos=pos, prefab="GunPickup", overrides=[
        {"component": "PickUpWeaponTrigger",
         "fields": {"WB": ref("fps/w_pistol", "WeaponBehavior"), "SM": ref("sound", "SoundManager")}}])


# --- level 3: the road to the gate ------------------------------------------------------------------------------------

def level_3(o, w):
    L, Z = 3, z0(3)
    lvl = f"level_{L}"
    half = 10
    # The road is the ground between its verges (not a strip laid on it): in the window each pixel of it is drawn
    # once, where a strip on the earth drew it twice.
    road = 3
    for x, width, material in ((-(half + road) / 2, half - road, "Earth"), (0, 2 * road, "Asphalt"),
                               ((half + road) / 2, half - road, "Earth")):
        w.ground(L, Z - 8, Z + 112, width, material, x=x)
    for i in range(12):
        w.deco(L, "Road Line", [0, 0.012, Z + 4 + i * 8], [0.2, 0.01, 3], "RoadLine")
    w.walls(L, Z - 8, Z + 112, half, 3, "Fence", thickness=0.4)
    start_point(o, L, [-3, 0, Z - 3])
    save_point(o, L, [0, 0, Z + 106])
    coin_row(o, L, 1, [-6, 0, Z + 95], [6, 0, Z + 95], 5)
    dialogue(o, L, 1, [0, 0, Z], [2 * half, 3, 2], "Ines: A truck to the gate. I'll ride on the back.")
    dialogue(o, L, 2, [0, 0, Z + 90], [2 * half, 3, 2], "Through the gate before it shuts again.")
    r = Route(o, L, lvl)
    truck(o, L, Z, r)
    # Guards on the far side of the gate.
    guard(o, L, "Gate Guard West", [-5, 0, Z + 96], 180, [[-5, 0, Z + 96], [-5, 0, Z + 102]], detect=9)
    guard(o, L, "Gate Guard East", [5, 0, Z + 100], 180, [[5, 0, Z + 100], [5, 0, Z + 94]], detect=9)
    # Off the truck and through the gate while it is open (it shuts twelve seconds after), then the gun.
    r.to([1, 0, Z + 91], "run")
    r.to([1, 0, Z + 92], "first_person")
    r.to([0, 0, Z + 98], "shoot")
    r.to([0, 0, Z + 106], "walk")


GATE_AT = 86


def truck(o, L, Z, route):
    """The truck waits at the start with its ramp down; boarding freezes her and the truck drives her up to the gate,
    where it stops in front of it, gives her back her controls and opens the gate; 50 s later it drives off to the
    side. The gate's walls close the road."""
    lvl = f"level_{L}"
    gate_z = Z + GATE_AT
    path = o.add("truck_path", "Truck Road", lvl, comps=[comp("WaypointPath", points=[
        [0, 0, Z + 8], [0, 0, Z + 50], [0, 0, gate_z - 7], [6, 0, gate_z - 5]])])
    o.add("truck", "Truck", lvl, pos=[0, 0, Z + 8], prefab="Truck", overrides=[
        {"component": "PathMover", "fields": {"path": ref(path)}},
        {"object": "ride", "component": "TruckTrigger", "fields": {"LM": ref("level_manager", "LevelManager")}}])
    o.add("truck_gate", "Gate", lvl, pos=[0, 0, gate_z], prefab="TruckGate", overrides=[
        {"object": "zone", "component": "TruckTrigger",
         "fields": {"spline": ref("truck", "PathMover"), "LM": ref("level_manager", "LevelManager")}}])
    # Up the ramp at its back and onto the flatbed, where she waits until the truck lets her go. (The markers stay
    # where the truck waited.)
    route.to([0, 0, Z + 1.2], "walk", radius=0.6)
    route.to([0, 1.0, Z + 6.6], "ride", radius=0.5)


# --- level 4: the canyon ---------------------------------------------------------------------------------------------

def level_4(o, w):
    L, Z = 4, z0(4)
    lvl = f"level_{L}"
    half = 6
    w.ground(L, Z - 8, Z + 112, 2 * half, "CanyonFloor")
    # Canyon walls, stepped back as they rise; a ledge high on the left where the stones wait.
    for side in (-1, 1):
        w.block(L, "Canyon Wall", [side * (half + 2), 4, Z + 52], [4, 8, 120], "CanyonRock", walkable=False)
        w.block(L, "Canyon Wall", [side * (half + 5), 9, Z + 52], [4, 10, 120], "CanyonRockDark", walkable=False)
    w.block(L, "Scree", [-4.5, 1.2, Z + 30], [3, 2.4, 10], "CanyonRockDark", walkable=False, rot=[0, 0, 35])
    for i, (x, z, s_) in enumerate([(-4, 12, 1.4), (4.5, 30, 1.1), (-4.5, 58, 1.2), (4, 76, 1.5)]):
        w.block(L, "Rock", [x, s_ / 2, Z + z], [s_, s_, s_ * 1.2], "Boulder", walkable=False, kind="Sphere")
    # The hinged door out of the canyon, in a wall across it.
    w.cross_wall(L, Z + 96, half, 8, "CanyonRockDark", gap=(-DOOR_OPENING / 2, DOOR_OPENING / 2))
    w.block(L, "Over The Door", [0, 5.25, Z + 96], [DOOR_OPENING, 5.5, 1], "CanyonRockDark", walkable=False)
    start_point(o, L, [0, 0, Z + 2])
    save_point(o, L, [0, 0, Z + 106])
    coin_row(o, L, 1, [0, 0, Z + 20], [0, 0, Z + 40], 5)
    dialogue(o, L, 1, [0, 0, Z + 5], [2 * half, 3, 2], "Ines: The canyon. Watch the walls above.")
    dialogue(o, L, 2, [0, 0, Z + 44], [2 * half, 3, 2], "Blades on chains. Time your run.")
    dialogue(o, L, 3, [0, 0, Z + 84], [2 * half, 3, 2], "The door out. Something is waiting by it.")
    falling_stones(o, L, Z)
    for i, z in enumerate([52, 60, 68]):
        pendulum(o, L, i, Z + z, w)
    door(o, L, "canyon_door", "Canyon Door", [0, 0, Z + 96])
    guard(o, L, "Canyon Lookout", [3.5, 0, Z + 34], 0, detect=6, chase=False)
    guard(o, L, "Door Lookout", [-3.5, 0, Z + 80], 0, detect=6, chase=False)
    melee_enemy(o, L, "Canyon Brawler", [-2, 0, Z + 84], [[-2, 0, Z + 84], [2, 0, Z + 84]], loop="PingPong")
    melee_enemy(o, L, "Door Brawler", [1, 0, Z + 91], [[1, 0, Z + 91]], loop="Once")
    r = Route(o, L, lvl)
    r.to([0, 0, Z + 24], "run")
    r.to([3.5, 0, Z + 33.2], "snap", radius=0.8)
    r.to([0, 0, Z + 46], "walk")
    r.to([0, 0, Z + 74], "run")
    r.to([-3.5, 0, Z + 79.2], "snap", radius=0.8)
    r.to([0, 0, Z + 88], "fight", radius=2.0)
    r.to([0, 0, Z + 99], "walk")
    r.to([0, 0, Z + 106], "walk")


def falling_stones(o, L, Z):
    """She walks into the zone; a second later the boulder high up the canyon comes loose and rolls down it."""
    o.add("stone_zone", "Stone Zone", f"level_{L}", pos=[0, 0, Z + 22], prefab="StoneZone",
          overrides=[{"component": "StoneTrigger", "fields": {"SM": ref("sound", "SoundManager")}}])


def pendulum(o, L, i, z, w):
    """A blade swinging across the canyon in its frame; low walls from the frame's legs to the canyon's close the
    sides, so the way is under the blade."""
    o.add(f"pendulum_{i}", "Pendulum", f"level_{L}", pos=[0, 0, z], prefab="Pendulum")
    for side in (-1, 1):
        w.block(L, "Trap Wall", [side * 3.9, 1.2, z], [4.4, 2.4, 0.5], "CanyonRockDark", walkable=False)


# --- level 5: the compound ---------------------------------------------------------------------------------------------

def level_5(o, w):
    L, Z = 5, z0(5)
    lvl = f"level_{L}"
    half = 14
    w.ground(L, Z - 8, Z + 112, 2 * half, "CompoundGround")
    w.walls(L, Z - 8, Z + 112, half, 5, "CompoundWall")
    for x, z in ((-10, 20), (10, 20), (-10, 70), (10, 70)):
        w.block(L, "Watch Tower", [x, 3, Z + z], [3, 6, 3], "Tower", walkable=False)
        w.deco(L, "Tower Roof", [x, 6.3, Z + z], [3.6, 0.6, 3.6], "Roof")
    w.block(L, "Main House", [0, 3, Z + 100], [14, 6, 10], "CompoundWall", walkable=False)
    w.deco(L, "Main House Roof", [0, 6.4, Z + 100], [15, 0.8, 11], "Roof")
    start_point(o, L, [0, 0, Z + 2])
    coin_row(o, L, 1, [-6, 0, Z + 30], [-6, 0, Z + 50], 5)
    dialogue(o, L, 1, [0, 0, Z + 5], [2 * half, 3, 2], "Ines: The compound. The slate is close, I can feel it.")
    dialogue(o, L, 2, [0, 0, Z + 60], [2 * half, 3, 2], "Too quiet. Where are the guards?")
    # Guards walk the compound's sides; the arrest waits in front of the main house.
    walkers = [guard(o, L, "Compound Guard West", [-11, 0, Z + 30], 0, [[-11, 0, Z + 30], [-11, 0, Z + 60]], detect=6),
               guard(o, L, "Compound Guard East", [11, 0, Z + 60], 180, [[11, 0, Z + 60], [11, 0, Z + 30]], detect=6)]
    arrest(o, L, Z, walkers)
    r = Route(o, L, lvl)
    r.to([0, 0, Z + 50], "walk")
    r.to([0, 0, Z + 86], "walk")


def arrest(o, L, Z, walkers):
    """In front of the main house the guards appear round her and hold her; ten seconds later the screen fades,
    level 6 is stored (she loses her gun) and the level completes."""
    lvl = f"level_{L}"
    at = [0, 0, Z + 86]
    o.add("arresting_guards", "Arresting Guards", lvl, active=False)
    arresting = [guard(o, L, f"Arresting Guard {k + 1}", [at[0] + x, 0, at[2] + z], yaw, detect=12,
                       parent="arresting_guards")
                 for k, (x, z, yaw) in enumerate([(-4, 2, 120), (4, 2, 240), (0, 5, 180), (-3, -4, 40)])]
    o.add("arrest_sighting", "Arrest Point", lvl, pos=at)
    # An unseen barrier behind her: no way back out of the arrest.
    o.add("arrest_wall", "Arrest Wall", lvl, pos=[0, 1.5, Z + 78], scale=[2 * 14, 3, 0.5], active=False,
          comps=[box()])
    # The arrest's camera comes on with the guards who appear (the arrest hides hers), and is put in place after
    # the fade.
    o.add("arrest_cam", "Arrest Camera", "arresting_guards", pos=[6, 5, Z + 78], rot=[25, -35, 0],
          comps=[comp("Camera", fieldOfView=55, depth=1, farClipPlane=160, clearFlags="SolidColor",
                      backgroundColor=[0.62, 0.72, 0.82, 1])])
    o.add("arrest_cam_place", "Arrest Camera Place", lvl, pos=[0, 7, Z + 74], rot=[30, 0, 0])
    o.add("arrest_zone", "Arrest Zone", lvl, pos=at, comps=[
        box([6, 4, 4], [0, 2, 0], True),
        comp("ArrestTrigger", ArrestingEnemies=ref("arresting_guards"), Enemies=[ref(g) for g in walkers + arresting],
             lastPlayerSighting=ref("arrest_sighting"), SFS=ref("fade", "ScreenFadeScript"), Collider=ref("arrest_wall"),
             TPS_Camera=ref("camera"), ArrestingCamera=ref("arrest_cam"), ArrestingPosition=ref("arrest_cam_place"),
             switchButton=ref("switch_holder"), pauseButton=ref("pause_btn"), savingImg=ref("saving_img"),
             LM=ref("level_manager", "LevelManager"))])
    o.add("arrest_mark", "Arrest Mark", "arrest_zone", pos=[0, 0.02, 0], scale=[6, 0.02, 4], layer=2,
          comps=[mesh("Box", "ArrestZone")])


# --- level 6: the temple of the golden slate --------------------------------------------------------------------------

def level_6(o, w):
    L, Z = 6, z0(6)
    lvl = f"level_{L}"
    half = 12
    w.ground(L, Z - 8, Z + 112, 2 * half, "TempleFloor")
    w.walls(L, Z - 8, Z + 112, half, 6, "TempleStone")
    for x in (-8, 8):
        for z in (20, 40, 60, 80):
            w.block(L, "Column", [x, 3, Z + z], [1.2, 6, 1.2], "TempleStone", walkable=False, kind="Cylinder")
    w.block(L, "Altar", [0, 0.6, Z + 96], [6, 1.2, 4], "TempleStone", walkable=False)
    # The cliff she hangs from at the start, on the temple's front.
    w.block(L, "Cliff", [-8, 6, Z - 4], [6, 12, 4], "TempleStone", walkable=False)
    w.block(L, "Beam", [-5, 11.6, Z - 1.2], [0.4, 0.4, 2], "Beam", walkable=False)
    start_point(o, L, [0, 0, Z + 4])
    coin_row(o, L, 1, [0, 0, Z + 20], [0, 0, Z + 40], 5)
    dialogue(o, L, 1, [0, 0, Z + 8], [2 * half, 3, 2], "Ines: The temple. He is here, with the golden slate.")
    swing(o, L, Z)
    gun_pickup(o, L, [-1, 0, Z + 8])
    dialogue(o, L, 2, [0, 0, Z + 70], [2 * half, 3, 2], "The Slate King. Bullets won't stop him: break the slate.")
    soldier(o, L, "Temple Soldier", [4, 0, Z + 46], 180)
    soldier(o, L, "Nave Soldier", [-5, 0, Z + 58], 160, route=[[-5, 0, Z + 58], [5, 0, Z + 58], [5, 0, Z + 52]])
    slate(o, L, Z)
    r = Route(o, L, lvl)
    r.to([-1, 0, Z + 8], "pickup", radius=0.7)
    r.to([0, 0, Z + 14], "first_person")
    r.to([0, 0, Z + 40], "shoot")
    r.to([0, 0, Z + 62], "shoot")
    r.to([0, 0, Z + 78], "slate")


def slate(o, L, Z):
    """The Slate King before the altar, whom bullets do not hurt, and the golden slate on the altar behind him: three
    hits break it; in slow motion the fragments fall, he and his guards stop, and the story ends."""
    lvl = f"level_{L}"
    king = guard(o, L, "Slate King", [0, 0, Z + 92], 180, detect=14, chase=False)
    # Bullets find nothing of him but his body, which answers to "Ninja": the head the guards' prefab gives a
    # gun's head shot is taken out of reach.
    o.find(king)["tag"] = "Ninja"
    o.find(king)["overrides"].append({"object": "head", "component": "SphereCollider", "fields": {"radius": 0.001}})
    guards = [guard(o, L, f"King's Guard {k + 1}", [x, 0, Z + 90], 180, detect=12, chase=False)
              for k, x in enumerate((-4, 4))]
    o.add("king_double", "Slate King (cut-scene)", lvl, active=False)
    figure(o, "king_double_figure", "Slate King", "king_double", [0, 0, Z + 92], 180, KING_LOOK, 1.1, 1.15)
    # The slate: four fragments held in place until it breaks, its glow, and the volume the gun hits.
    o.add("slate", "Golden Slate", lvl, pos=[0, 2.1, Z + 96], tag="Slate", comps=[box([1.2, 1.6, 0.2])])
    fragments = []
    for k, (x, y) in enumerate([(-0.3, 0.4), (0.3, 0.4), (-0.3, -0.4), (0.3, -0.4)]):
        fragments.append(o.add(f"slate_piece_{k}", "Slate Piece", lvl, pos=[x, 2.1 + y, Z + 96.05], layer=9,
                               scale=[0.58, 0.78, 0.12],
                               comps=[mesh("Box", "GoldenSlate"),
                                      comp("PhysicsBody", mass=8, isKinematic=True), box()]))
    o.add("slate_glow", "Slate Glow", lvl, pos=[0, 2.1, Z + 96.3], scale=[2.0, 2.4, 0.02], layer=2,
          comps=[mesh("Box", "SlateGlow")])
    o.add("slate_cam", "Slate Camera", lvl, pos=[2.5, 3, Z + 90], rot=[10, -20, 0], active=False,
          comps=[comp("Camera", fieldOfView=50, depth=3, farClipPlane=160, clearFlags="SolidColor",
                      backgroundColor=[0.55, 0.58, 0.72, 1])])
    o.add("king_cam", "King Camera", lvl, pos=[0, 2.2, Z + 86], rot=[5, 0, 0], active=False,
          comps=[comp("Camera", fieldOfView=45, depth=3, farClipPlane=160, clearFlags="SolidColor",
                      backgroundColor=[0.55, 0.58, 0.72, 1])])
    o.add("slate_story", "Golden Slate Story", lvl, comps=[comp(
        "DestroySlate", Camera=ref("slate_cam"), EnemyCamera=ref("king_cam"), LM=ref("level_manager", "LevelManager"),
        ApniZodi=ref("heroine"), Particles=ref("slate_glow"),
        SlateParticles=[ref(f, "PhysicsBody") for f in fragments],
        EnemiesToBeKilled=[ref(g, "DoneEnemyAI") for g in guards], DummyEnemy=ref("king_double"),
        ActualEnemy=ref(king), DialogPanel=ref("dialog_box"), ContinueButton=ref("continue_btn"),
        dialogText=ref("dialog_text", "Text"))])


# The swing: the figure hangs from a hinge at the beam; its frame is turned so that hanging straight down reads 230
# degrees about z, and a swing of 50 degrees towards +x reaches the 280 that frees her.
SWING_FRAME_Z = 130


def swing(o, L, Z):
    if not have("TurnOffGravity"):
        return
    lvl = f"level_{L}"
    hang = o.add("hanging", "Hanging Ines", lvl, pos=[-5, 11.4, Z - 0.6], active=False)
    frame = o.add("swing_frame", "Swing Frame", hang, rot=[0, 0, SWING_FRAME_Z])
    # The body is what swings: its centre is her (the mass hangs there), the hinge 4.6 m above it at the beam.
    drop = 4.6
    a = math.radians(SWING_FRAME_Z)
    body = o.add("swing_body", "Rope", frame, pos=[-drop * math.sin(a), -drop * math.cos(a), 0],
                 rot=[0, 0, -SWING_FRAME_Z], comps=[
        comp("PhysicsBody", mass=60, drag=0.05, angularDrag=0.05, useGravity=True),
        comp("CapsuleCollider", radius=0.3, height=1.6),
        comp("HingeJoint", axis=[0, 0, 1], anchor=[0, drop, 0]),
        comp("TurnOffGravity", target=ref("swing_body"), force1=[110, 0, 0])])
    o.add("swing_rope", "Rope Line", body, pos=[0, drop / 2, 0], scale=[0.05, drop / 2, 0.05], layer=2,
          comps=[mesh("Cylinder", "Rope")])
    figure(o, "swing_ines", "Ines", body, [0, -0.9, 0], 0, HEROINE_LOOK, 1.0, 0.92)
    o.find("swing_ines")["rotation"] = [0, 0, 0]
    # Where she stands once free (the hand-over puts her there as it is, not 1.5 below like a start point).
    o.add("swing_landing", "Swing Landing", lvl, pos=[-3, 0.05, Z + 3])
    o.add("swing_cam", "Swing Camera", lvl, pos=[-3, 6, Z + 6], rot=[-8, 196, 0], active=False,
          comps=[comp("Camera", fieldOfView=55, depth=1, farClipPlane=160, clearFlags="SolidColor",
                      backgroundColor=[0.55, 0.58, 0.72, 1])])


def swing_fields():
    if not have("TurnOffGravity"):
        return {}
    return {"PlayerPosition": ref("swing_landing"), "LatkiZodi": ref("hanging"), "ActualZodi": ref("swing_body"),
            "Camera": ref("swing_cam"), "SFS": ref("fade", "ScreenFadeScript"), "dialog": ref("swing_dialog"),
            "dialogText": ref("swing_dialog_text", "Text"), "TiltAngle": 280}


# --- the heroine ------------------------------------------------------------------------------------------------------

SOCKET_LAYER = 2


def socket(o, id, name, parent, bone, collider=None, pos=(0, 0, 0), tag=None, comps=()):
    parts = [comp("BoneSocket", bone=bone)]
    if collider:
        parts.append(collider)
    return o.add(id, name, parent, pos=list(pos), tag=tag, layer=SOCKET_LAYER, comps=parts + list(comps))


def heroine(o):
    """Ines as the fighter she is: the kit's heroine with her fists, feet and the handlers of her blade and shield;
    the camera that follows her and her HUD with the touch controls."""
    h = o.add("heroine", "Heroine", tag="Player", layer=8, pos=[0, 0, 0], active=False, comps=[
        comp("CharacterMover", radius=0.3, height=1.75, center=[0, 0.875, 0], stepOffset=0.35, slopeLimit=46,
             skinWidth=0.03),
        comp("HumanoidFigure", figure="Humanoid", girth=0.92, shoulderWidth=0.95,
             materials=[{"slot": s, "material": "Heroine" + s.capitalize()}
                        for s in ("skin", "top", "bottom", "shoes", "hair", "accent")],
             attachments=[{"bone": side + "Foot", "prefab": "HeroineFoot", "name": side + "FootVolume"}
                          for side in ("Left", "Right")]),
        comp("Animator", controller="Heroine", updateMode="AnimatePhysics"),
        comp("ThirdPersonController", tpCamera=ref("camera", "TPCamera")),
        comp("Ragdoll"),
        comp("FootStepSurfacePlayer", defaultSurface="GrassSteps", customSurfaces=[n for n, *_ in STEP_SURFACES]),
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
        # Her blade bounces off walls and rocks, not off the brawlers she strikes at close quarters.
        comp("MeleeEquipmentManager", weaponHandlers=[ref("dagger_handler"), ref("shield_handler")],
             hitProperts={"hitRecoilLayer": {"value": 1 << WALLS}}),
        comp("MeleeCombat", attackAssistRange=2.5, attackAssistAngle=180),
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

    o.add("camera", prefab="HeroineCamera", pos=[0, 2, -3], active=False, overrides=[
        {"component": "TPCamera", "fields": {"target": ref("heroine"), "cullingLayer": 1 | (1 << WALLS)}},
        {"component": "Camera", "fields": {"farClipPlane": 140, "backgroundColor": [0.62, 0.72, 0.82, 1],
                                           "clearFlags": "SolidColor"}},
        {"component": "LockOnTargetControl",
         "fields": {"aimImage": ref("hud/aim", "RectTransform"), "aimCanvas": ref("hud", "Canvas")}}])
    o.add("hud", prefab="HeroineHUD", active=False, overrides=[
        {"object": "btn_camlock", "component": "Button",
         "fields": {"onClick": [{"target": "camera", "component": "TPCamera", "operation": "CameraLock"}]}}])
    o.add("coin_sparkle", "CoinSparkle", pos=[0, -50, 0], scale=0.3, active=False, comps=[mesh("Sphere", "Gold")])


# --- the first-person player -----------------------------------------------------------------------------------------

def first_person_rig(o):
    """The first-person player: placed by the prefab the range's writer makes, with the gun of the story as the
    first entry of its weapon list."""
    guns = ["w_pistol", "w_knife", "w_pistol", "w_shotgun", "w_burst", "w_rifle", "w_sniper"]
    o.add("fps", prefab="FirstPersonRig", active=False, overrides=[
        # The story's gun comes first, so that it is the one in her hands when she has picked it up and has
        # chosen no gun in the main menu; the menu's guns keep their places from entry 2.
        {"object": "weapon_holder", "component": "PlayerWeaponsComponent",
         "fields": {"weaponOrder": [ref("fps/" + g) for g in guns], "firstWeapon": 0}},
        {"object": "w_pistol", "component": "WeaponBehavior", "fields": {"haveWeapon": False}},
        {"object": "main_camera", "component": "Camera", "fields": {"farClipPlane": 140}}])


# --- sounds -----------------------------------------------------------------------------------------------------------

def sounds(o):
    o.add("sound", "SoundManager", comps=[
        comp("SoundManager", GPSource=ref("gp_source", "AudioSource"), MiscSource=ref("misc_source", "AudioSource"),
             LoopMiscSource=ref("loop_misc_source", "AudioSource"), ThunderSource=ref("thunder_source", "AudioSource"),
             ButtonSound="ButtonClick", WeaponPickupClip="Draw", HitClip="MeleePunch", DeathClip="MeleePunch",
             NeckBreak="MeleePunch", StoneClip="Footstep"),
        comp("AudioSource", playOnAwake=False),
        comp("MeeleeSounds", audioClips=[{"clip": "MeleePunch", "name": "Punch"}, {"clip": "MeleeSlash", "name": "DaggerA"},
                                         {"clip": "MeleeSlash", "name": "DaggerB"},
                                         {"clip": "MeleeSlash", "name": "DaggerC"}])])
    for id, name in (("gp_source", "GPSource"), ("misc_source", "MiscSource"), ("loop_misc_source", "LoopMiscSource"),
                     ("thunder_source", "ThunderSource")):
        o.add(id, name, "sound", comps=[comp("AudioSource", playOnAwake=False)])


# --- the game's screens: counters, buttons, dialogue, panels ------------------------------------------------------------

def game_ui(o):
    s = ui.Scene()
    c = ui.canvas(s, "canvas", order=5)
    GOLD, CREAM, INK, DIM = ui.GOLD, ui.CREAM, ui.INK, ui.DIM
    lm = lambda op: ui.call("level_manager", "LevelManager", op)  # noqa: E731

    # The counters and the pause and view buttons, while she plays.
    s.add("counters", "Counters", parent=c, comps=[ui.rect(stretch=True)])
    for i, (id, label, name) in enumerate([("enemy_count_text", "KILLS", "EnemyCountText"),
                                           ("headshoot_text", "HEAD SHOTS", "HeadShoot_Text"),
                                           ("score_text", "MONEY", "ScoreText")]):
        s.add(f"{id}_box", label.title(), parent="counters",
              comps=[ui.rect((-190 + i * 190, -40), (170, 56), anchor=(0.5, 1)),
                          ui.image("EarningsBox", raycast=False)])
        ui.label(s, f"{id}_caption", f"{id}_box", label, (0, 14), (160, 20), font=14, color=DIM)
        ui.label(s, id, f"{id}_box", "0", (0, -8), (160, 30), font=26, color=GOLD, name=name)
    ui.big_button(s, "pause_btn", "counters", "II", (-60, -60), [lm("Pause")], size=(76, 76), sprite="ButtonDark",
                  color=CREAM, font=30, name="PauseButton", hud=True)
    s[-2]["components"][0] = ui.rect((-60, -125), (76, 76), anchor=(1, 1))

    # The dialogue box of the story's lines.
    s.add("dialog_box", "DialogueBox", parent=c, active=False,
          comps=[ui.rect((0, -125), (820, 80), anchor=(0.5, 1)), ui.image("Panel", raycast=False)])
    ui.label(s, "dialog_text", "dialog_box", "", (0, 0), (790, 70), font=24, color=CREAM, name="DialogueText")
    s.add("saving_img", "SavingImage", parent=c, active=False,
          comps=[ui.rect((0, 60), (320, 60), anchor=(0.5, 0)), ui.image("NoticeGold", raycast=False)])
    ui.label(s, "saving_text", "saving_img", "SAVING...", (0, 0), (320, 60), font=26, color=INK)
    skip = [ui.call("l1_script", "L1Script", "SkipCutScene")] if have("L1Script") else []
    ui.big_button(s, "skip_button", c, "SKIP", (-110, 60), skip,
                  size=(180, 64), sprite="ButtonDark", color=CREAM, font=24, name="SkipButton", active=False)
    s[-2]["components"][0] = ui.rect((-110, 60), (180, 64), anchor=(1, 0))

    # The intro's lines, one box each.
    s.add("intro_dialogs", "IntroDialogs", parent=c, active=False, comps=[ui.rect(stretch=True)])
    for i, (line, _) in enumerate(INTRO_LINES):
        s.add(f"intro_line_{i}", f"IntroLine{i}", parent="intro_dialogs", active=False,
              comps=[ui.rect((-60, 90), (880, 96), anchor=(0.5, 0)), ui.image("Panel", raycast=False)])
        ui.label(s, f"intro_line_{i}_text", f"intro_line_{i}", line, (0, 0), (840, 84), font=26, color=CREAM)

    # The swing's instruction box (level 6).
    s.add("swing_dialog", "SwingDialog", parent=c, active=False,
          comps=[ui.rect((0, 300), (900, 80), anchor=(0.5, 0)), ui.image("Panel", raycast=False)])
    ui.label(s, "swing_dialog_text", "swing_dialog", "", (0, 0), (860, 70), font=24, color=CREAM, name="SwingText")
    # Her own HUD is away while she hangs: the swing has a stick of its own for touch screens.
    s.add("swing_stick", "SwingStick", parent="swing_dialog", comps=[
        ui.rect((-500, -200), (170, 170), anchor=(0.5, 0.5)), ui.image("TouchRing", color="#FFFFFFB0"),
        {"type": "VirtualJoystick", "fields": {"handle": {"ref": "swing_stick_knob", "component": "RectTransform"}}}])
    s.add("swing_stick_knob", "Knob", parent="swing_stick", comps=[
        ui.rect((0, 0), (70, 70)), ui.image("TouchKnob", color="#FFFFFFD0", raycast=False)])

    # The view switch: shown only while a switch is allowed (the gun, not on the truck, not dead).
    if have("HideSwitchButton"):
        s.add("switch_holder", "SwitchHolder", parent="counters", comps=[
            ui.rect(stretch=True),
            {"type": "HideSwitchButton", "fields": {"WB": {"ref": "fps/w_pistol", "component": "WeaponBehavior"},
                                                    "TT": {"ref": "truck/ride", "component": "TruckTrigger"},
                                                    "TPC": {"ref": "heroine", "component": "ThirdPersonController"}}}])
        # Left of the lock-on button, clear of the touch buttons below it.
        ui.big_button(s, "switch_btn", "switch_holder", "VIEW", (-200, 320),
                      [ui.call("switch_control", "SwitchController", "switchController")], size=(120, 76),
                      sprite="ButtonDark", color=GOLD, font=22, name="SwitchButton", active=False, hud=True)
        s[-2]["components"][0] = ui.rect((-200, 320), (120, 76), anchor=(1, 0))

    # The end-of-level panel, shared by a completed and a failed level.
    s.add("game_over_panel", "GameOverPanel", parent=c, active=False,
          comps=[ui.rect((0, 0), (640, 480)), ui.image("Panel")])
    ui.label(s, "complete_text", "game_over_panel", "LEVEL COMPLETE", (0, 170), (600, 70), font=48, color=GOLD,
             name="Complete_Text")
    ui.label(s, "faild_text", "game_over_panel", "YOU FELL", (0, 170), (600, 70), font=48, color=ui.RED,
             name="Faild_Text")
    ui.label(s, "gp_kills_label", "game_over_panel", "KILLS", (-120, 80), (200, 40), font=24, color=DIM)
    ui.label(s, "enemy_count_text_gp", "game_over_panel", "0", (-120, 40), (200, 50), font=36, color=CREAM,
             name="EnemyCountText_GP")
    ui.label(s, "gp_money_label", "game_over_panel", "MONEY", (120, 80), (200, 40), font=24, color=DIM)
    ui.label(s, "score_text_complete", "game_over_panel", "0", (120, 40), (200, 50), font=36, color=GOLD,
             name="ScoreText_Complete")
    ui.big_button(s, "reward_btn", "game_over_panel", "x2 MONEY (VIDEO)", (0, -50), [lm("GiveRewardFun_Comp")],
                  size=(340, 64), sprite="ButtonDark", color=GOLD, font=22, name="RewardBtn")
    ui.big_button(s, "continue_btn", "game_over_panel", "CONTINUE", (120, -150), [lm("onContinue")],
                  size=(220, 76), name="ContinueButton")
    ui.big_button(s, "home_btn", "game_over_panel", "HOME", (-120, -150), [lm("Home_fun")], size=(220, 76),
                  sprite="ButtonDark", color=CREAM, name="HomeButton")

    # Pause, new game, exit, reward and rate-us dialogs.
    s.add("pause_dialog", "PauseDialog", parent=c, active=False,
          comps=[ui.rect((0, 0), (520, 520)), ui.image("Panel")])
    ui.label(s, "pause_title", "pause_dialog", "PAUSED", (0, 190), (480, 70), font=48, color=GOLD)
    for i, (id, words, op, name) in enumerate([("resume", "RESUME", "onPauseResume", "ResumeButton"),
                                               ("restart", "RESTART", "onPauseRestart", "RestartButton"),
                                               ("newgame", "NEW GAME", "onPauseNewGame", "NewGameButton"),
                                               ("pausehome", "HOME", "Home_fun", "PauseHomeButton")]):
        ui.big_button(s, id, "pause_dialog", words, (0, 90 - i * 95), [lm(op)], size=(300, 76),
                      sprite="ButtonGold" if i == 0 else "ButtonDark", color=INK if i == 0 else CREAM, name=name,
                      back=(op == "onPauseResume"))
    s.add("surity_dialog", "SurityDialog", parent=c, active=False,
          comps=[ui.rect((0, 0), (600, 320)), ui.image("Panel")])
    ui.label(s, "surity_text", "surity_dialog", "Start a new game? Your progress goes.", (0, 70), (560, 60), font=28,
             color=GOLD)
    ui.big_button(s, "surity_yes", "surity_dialog", "YES", (-130, -70), [lm("onSurityYes")], size=(220, 76),
                  sprite="ButtonDark", color=CREAM, name="SurityYesButton")
    ui.big_button(s, "surity_no", "surity_dialog", "NO", (130, -70), [lm("onSurityNo")], size=(220, 76),
                  name="SurityNoButton", back=True)
    s.add("exit_dialog", "ExitDialog", parent=c, active=False,
          comps=[ui.rect((0, 0), (600, 320)), ui.image("Panel")])
    ui.label(s, "exit_text", "exit_dialog", "Leave Golden Slate?", (0, 70), (560, 60), font=32, color=GOLD)
    ui.big_button(s, "exit_yes", "exit_dialog", "YES", (-130, -70), [lm("onExitYes")], size=(220, 76),
                  sprite="ButtonDark", color=CREAM, name="ExitYesButton")
    ui.big_button(s, "exit_no", "exit_dialog", "NO", (130, -70), [lm("onExitNo")], size=(220, 76),
                  name="ExitNoButton", back=True)
    s.add("reward_panel", "RewardPanel", parent=c, active=False,
          comps=[ui.rect((0, 0), (520, 260)), ui.image("Panel")])
    ui.label(s, "reward_text", "reward_panel", "REWARD", (0, 0), (480, 60), font=36, color=GOLD)
    s.add("rate_us_panel", "RateUsPanel", parent=c, active=False,
          comps=[ui.rect((0, 0), (600, 320)), ui.image("Panel")])
    ui.label(s, "rate_text", "rate_us_panel", "Enjoying Golden Slate? Rate it!", (0, 70), (560, 60), font=30,
             color=GOLD)
    ui.big_button(s, "rate_btn", "rate_us_panel", "RATE", (-130, -70), [lm("rateUs")], size=(220, 76),
                  name="RateButton")
    ui.big_button(s, "rate_close", "rate_us_panel", "LATER", (130, -70), [lm("closeRateUs")], size=(220, 76),
                  sprite="ButtonDark", color=CREAM, name="RateCloseButton", back=True)

    # The screen fade over everything.
    s.add("fade", "ScreenFade", parent=c, comps=[ui.rect(stretch=True), ui.image(color=[0, 0, 0, 0], raycast=False),
                                                      {"type": "ScreenFadeScript",
                                                       "fields": {"img": {"ref": "fade", "component": "Image"}}}])
    o.take(s)


def controller(o):
    o.add("level_manager", "LevelManager", comps=[comp(
        "LevelManager", fps_Player=ref("fps/fps_player"), fps_Player_camera=ref("fps/main_camera"),
        tpsCamera=ref("camera"), tps_UI=ref("hud"), fps_UI=ref("fps/canvas"),
        TPS_UI_array=[ref("counters"), ref("hud/mobile")], Joystick=ref("hud/joystick"), StaminaBar=ref("hud/stamina"),
        HealthBar=ref("hud/health"), skipButton=ref("skip_button"), GameOverPanel=ref("game_over_panel"),
        ExitDialog=ref("exit_dialog"), SurityDialog=ref("surity_dialog"), PauseDialog=ref("pause_dialog"),
        RewardPanel=ref("reward_panel"), RateUsPanel=ref("rate_us_panel"), LevelParent=ref("levels"),
        tps_Player=ref("heroine"), SM=ref("sound", "SoundManager"), L6=ref("l6_script", "L6Script"),
        Complete_Text=ref("complete_text"), Faild_Text=ref("faild_text"), RewardBtn=ref("reward_btn"),
        EnemyCountText=ref("enemy_count_text", "Text"), ScoreText=ref("score_text", "Text"),
        HeadShoot_Text=ref("headshoot_text", "Text"), EnemyCountText_GP=ref("enemy_count_text_gp", "Text"),
        ScoreText_Complete=ref("score_text_complete", "Text"))])
    o.add("l6_script", "L6Script", "level_manager", comps=[comp("L6Script", _enabled=False, **swing_fields())])
    # Where nobody has seen her: the guards' last sighting at rest.
    o.add("nobody_seen", "Nobody Seen", pos=[0, -1000, 0])
    if have("DoneLastPlayerSighting"):
        o.add("game_controller", "GameController", tag="GameController", comps=[
            comp("DoneLastPlayerSighting", position=[0, -1000, 0], resetPosition=[0, -1000, 0]), comp("DoneHashIDs")])
    o.add("npc_manager", "NPC Manager", comps=[comp("NPCRegistry", playerDistance=26)])
    if have("SwitchController"):
        # Under the stamina bar, which comes with the heroine when she is brought in: its start (which shows her)
        # waits for the intro and the swing.
        o.add("switch_control", "SwitchControl", "hud/stamina", comps=[comp(
            "SwitchController", fps_Player=ref("fps/fps_player"), tps_Player=ref("heroine"),
            fps_Player_camera=ref("fps/main_camera"), tpsCamera=ref("camera"), tps_UI=ref("hud"),
            fps_UI=ref("fps/canvas"))])


if __name__ == "__main__":
    write_materials()
    scene = gameplay_scene()
    out = path("assets", "scenes", "GamePlay.json")
    write_scene(out, scene["objects"])
    print(f"wrote {os.path.relpath(out)} ({len(scene['objects'])} objects)")
