#!/usr/bin/env python3
"""Writes the set pieces of the story as prefabs (assets/prefabs/) and the small scenes that show each
one (assets/scenes/SetPiece_*.json and Props.json): the truck and its gate, the falling stones, the rope
swing, doors, pendulums, spinners, coins, the gun pick-up, dialogue lines and route markers, each built
from primitives with the materials of assets/catalog/levels.json. Every scene brings its own level
controller, heroine, camera and HUD (the gameplay rig below), so it runs on its own.
Edit this file and run it again rather than editing the JSON by hand."""
import math
import os

from assetgen import comp, mesh, path, ref, write_scene

# Bodies that must keep colliding with the default-layer ground after the level-6 swing has switched
# default-on-default collisions off for the run (the stones, the slate's fragments) take this layer.
PROPS_LAYER = 9
IGNORE_RAYCAST = 2


class Doc:
    """The objects of one scene or prefab, in file order."""

    def __init__(self):
        self.objects = []

    def obj(self, id, name=None, parent=None, pos=None, rot=None, scale=None, tag=None, layer=None, active=True,
            comps=(), prefab=None, overrides=None):
        o = {"id": id}
        if prefab:
            o["prefab"] = prefab
        if name or not prefab:
            o["name"] = name or id
        if parent:
            o["parent"] = parent
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if not active:
            o["active"] = False
        if pos is not None:
            o["position"] = pos
        if rot is not None:
            o["rotation"] = rot
        if scale is not None:
            o["scale"] = scale
        if comps:
            o["components"] = list(comps)
        if overrides:
            o["overrides"] = overrides
        self.objects.append(o)
        return id

    def part(self, id, name, parent, kind, material, pos, scale, rot=None, solid=False, layer=None):
        """A primitive; `solid` gives it a box collider of its own shape."""
        comps = [mesh(kind, material)]
        if solid:
            comps.append(comp("BoxCollider"))
        return self.obj(id, name, parent, pos=pos, rot=rot, scale=scale, layer=layer, comps=comps)

    def write(self, kind, name):
        out = path("assets", kind, name + ".json")
        write_scene(out, self.objects)
        print(f"wrote {os.path.relpath(out)} ({len(self.objects)} objects)")


def call(target, component, operation, argument=None):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def look_at(eye, target):
    """The Euler rotation [pitch, yaw, 0] of a camera at `eye` looking at `target`."""
    dx, dy, dz = (target[i] - eye[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def trigger(size, center=None):
    fields = {"size": size, "isTrigger": True}
    if center:
        fields["center"] = center
    return comp("BoxCollider", **fields)


def rect(anchor, pos, size, anchor_max=None):
    return comp("RectTransform", anchorMin=anchor, anchorMax=anchor_max or anchor, anchoredPosition=pos,
                sizeDelta=size)


FULL = dict(anchor=[0, 0], pos=[0, 0], size=[0, 0], anchor_max=[1, 1])


def text(value, size=24, color=(1, 1, 1, 1), align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=list(color), alignment=align, raycastTarget=False)


def image(color):
    return comp("Image", color=list(color))


def override(component, obj=None, **fields):
    o = {"component": component, "fields": fields}
    if obj:
        o["object"] = obj
    return o


# =====================================================================================================
# Prefabs
# =====================================================================================================


def truck_prefab():
    """The truck: a cab, a bed with low sides and a ramp at its back, wheels; it drives along its path
    (the PathMover, disabled until the heroine boards), and the volume over its bed is the ride's
    trigger. Place it with overrides for PathMover.path and, on "ride", TruckTrigger.LM."""
    d = Doc()
    d.obj("truck", "Truck", comps=[comp("PathMover", _enabled=False, speed=6.0, loopType="Once",
                                        orientToPath=True, playOnEnable=True)])
    d.part("chassis", "Chassis", "truck", "Box", "TruckFrame", [0, 0.55, 0.2], [2.1, 0.3, 6.6])
    d.part("cab", "Cab", "truck", "Box", "TruckBody", [0, 1.55, 2.55], [2.2, 1.7, 1.9], solid=True)
    d.part("windscreen", "Windscreen", "truck", "Box", "TruckGlass", [0, 1.95, 3.51], [1.9, 0.7, 0.04])
    d.part("bonnet", "Bonnet", "truck", "Box", "TruckBody", [0, 1.1, 3.75], [2.1, 0.8, 0.7])
    d.part("bed", "Bed", "truck", "Box", "TruckBed", [0, 0.85, -0.9], [2.3, 0.3, 4.4], solid=True)
    # An open flatbed: she gets off over its side.
    for side, x in (("Left", -1.12), ("Right", 1.12)):
        d.part(f"side_{side.lower()}", f"Bed Edge {side}", "truck", "Box", "TruckBody", [x, 1.03, -0.9],
               [0.08, 0.06, 4.4])
    d.part("front_board", "Front Board", "truck", "Box", "TruckBody", [0, 1.25, 1.3], [2.3, 0.5, 0.1], solid=True)
    # The ramp at the back: from the road up to the bed, a slope she walks up.
    rise, run = 1.0, 2.6
    angle = math.degrees(math.atan2(rise, run))
    d.part("ramp", "Ramp", "truck", "Box", "TruckFrame", [0, 0.5, -3.1 - run / 2 + 0.05],
           [1.4, 0.08, math.hypot(rise, run)], rot=[-angle, 0, 0], solid=True)
    for i, (x, z) in enumerate([(-1.05, 2.6), (1.05, 2.6), (-1.05, -1.6), (1.05, -1.6), (-1.05, -0.2),
                                (1.05, -0.2)]):
        d.part(f"wheel_{i}", "Wheel", "truck", "Cylinder", "Tyre", [x, 0.45, z], [0.9, 0.18, 0.9], rot=[0, 0, 90])
    # She boards standing on the flat of the bed, clear of the ramp (frozen on a slope she would slide off).
    d.obj("ride", "Ride", "truck", pos=[0, 2.0, -0.5], layer=IGNORE_RAYCAST,
          comps=[trigger([2.1, 1.9, 3.4]), comp("TruckTrigger", onTruck=True, spline=ref("truck", "PathMover")),
                 # Riding, the camera stands back and up, so the truck and the road ahead are in view.
                 comp("TriggerChangeCameraState", cameraState="Overlook")])
    return d


def truck_gate_prefab():
    """The gate the truck stops at: two posts, a beam and the gate panel, which opens by shrinking up into
    the beam (its pivot is at the top); the volume in front of it is the gate's trigger. Place it with
    overrides on "zone" for TruckTrigger.spline (the truck's PathMover) and TruckTrigger.LM."""
    d = Doc()
    d.obj("gate", "Gate")
    for side, x in (("Left", -4.2), ("Right", 4.2)):
        d.part(f"post_{side.lower()}", f"Post {side}", "gate", "Box", "GateConcrete", [x, 2.5, 0], [1.0, 5.0, 1.0],
               solid=True)
        d.part(f"wall_{side.lower()}", f"Wall {side}", "gate", "Box", "GateConcrete", [x * 2.3, 1.8, 0],
               [9.0, 3.6, 0.8], solid=True)
    d.part("beam", "Beam", "gate", "Box", "GateConcrete", [0, 4.6, 0], [7.4, 0.8, 1.0], solid=True)
    # The panel hangs from the beam: scaling its pivot's height rolls it up.
    d.obj("panel", "Gate Panel", "gate", pos=[0, 4.2, 0], scale=[1, 0.9, 1])
    d.obj("panel_leaf", "Leaf", "panel", pos=[0, -2.3, 0], scale=[7.4, 4.6, 0.25],
          comps=[mesh("Box", "GateMetal"), comp("BoxCollider")])
    for i in range(5):
        d.part(f"panel_bar_{i}", "Bar", "panel", "Box", "GateStripe", [-3.0 + 1.5 * i, -2.3, -0.15],
               [0.18, 4.6, 0.06])
    # The truck stops with its bonnet short of the gate: the zone stands well before it.
    d.obj("zone", "Gate Zone", "gate", pos=[0, 1.5, -6.5], layer=IGNORE_RAYCAST,
          comps=[trigger([7.0, 3.0, 2.0]), comp("TruckTrigger", onTruck=False, Gate=ref("panel")),
                 comp("TriggerChangeCameraState", cameraState="")])
    return d


def stone_zone_prefab():
    """The falling stones: the zone's trigger volume and, 14 m up the slope behind it, the rolling stone
    (a dynamic ball, inactive until the zone lets it go). Place it with an override on the root for
    StoneTrigger.SM; move "stone" with the slope."""
    d = Doc()
    d.obj("zone", "Stone Zone", layer=IGNORE_RAYCAST,
          comps=[trigger([8.0, 4.0, 3.0], [0, 2.0, 0]), comp("StoneTrigger", Stone=ref("stone"))])
    d.obj("stone", "Rolling Stone", "zone", pos=[0, 9.0, 14.0], layer=PROPS_LAYER, active=False,
          comps=[comp("SphereCollider", radius=1.1), comp("PhysicsBody", mass=400, angularDrag=0.2)])
    d.part("stone_rock", "Rock", "stone", "Sphere", "Boulder", [0, 0, 0], [2.2, 2.1, 2.2], layer=PROPS_LAYER)
    d.part("stone_lump", "Lump", "stone", "Sphere", "BoulderDark", [0.5, 0.4, 0.3], [1.2, 1.0, 1.1],
           layer=PROPS_LAYER)
    return d


def door_prefab():
    """A hinged door in a frame: the frame's volume (4 m deep, so it hears who stands in front and behind)
    with SimpleDoor, the hinge at the left post, the leaf, and a navigation obstacle that carves the mesh
    while the door moves or stands open. tagsToOpen lists who may open it."""
    d = Doc()
    d.obj("door", "Door", layer=IGNORE_RAYCAST,
          comps=[trigger([2.6, 2.6, 4.0], [0, 1.3, 0]), comp("SimpleDoor", pivot=ref("hinge"))])
    for side, x in (("Left", -0.8), ("Right", 0.8)):
        d.part(f"jamb_{side.lower()}", f"Jamb {side}", "door", "Box", "DoorFrame", [x, 1.15, 0], [0.16, 2.3, 0.3],
               solid=True)
    d.part("lintel", "Lintel", "door", "Box", "DoorFrame", [0, 2.38, 0], [1.76, 0.16, 0.3], solid=True)
    d.obj("hinge", "Hinge", "door", pos=[-0.68, 0, 0])
    d.obj("leaf", "Leaf", "hinge", pos=[0.68, 1.1, 0], scale=[1.32, 2.2, 0.08],
          comps=[mesh("Box", "DoorWood"), comp("BoxCollider")])
    d.part("handle", "Handle", "hinge", "Sphere", "Brass", [1.2, 1.0, -0.07], [0.07, 0.07, 0.07])
    d.obj("obstacle", "Door Obstacle", "hinge", pos=[0.68, 1.1, 0],
          comps=[comp("NavMeshObstacle", shape="Box", size=[1.32, 2.2, 0.3])])
    return d


def wall_with_door(d, id, name, pos, width=12.0, rot=None, tags=("Player",)):
    """A wall (level geometry for the guards' paths) with the door prefab in its middle."""
    d.obj(id, f"{name} Wall", pos=pos, rot=rot)
    half = (width - 1.76) / 2
    for side, sign in (("Left", -1), ("Right", 1)):
        d.obj(f"{id}_{side.lower()}", f"Wall {side}", id, pos=[sign * (0.88 + half / 2), 1.5, 0], scale=[half, 3.0, 0.4],
              comps=[mesh("Box", "Brick"), comp("BoxCollider"), comp("NavMeshStatic", walkable=False)])
    d.part(f"{id}_top", "Wall Top", id, "Box", "Brick", [0, 2.75, 0], [1.76, 0.5, 0.4], solid=True)
    d.obj(f"{id}_door", prefab="SimpleDoor", name=name, parent=id,
          overrides=[override("SimpleDoor", tagsToOpen=list(tags))])
    return f"{id}_door"


def pendulum_prefab():
    """A swinging trap: the pivot (with Pendulum) hung from a frame, a long arm and a blade."""
    d = Doc()
    d.obj("pendulum", "Pendulum Trap")
    for side, x in (("Left", -1.6), ("Right", 1.6)):
        d.part(f"leg_{side.lower()}", f"Leg {side}", "pendulum", "Box", "TrapIron", [x, 2.5, 0], [0.25, 5.0, 0.25],
               solid=True)
    d.part("bar", "Top Bar", "pendulum", "Box", "TrapIron", [0, 5.0, 0], [3.45, 0.25, 0.25])
    d.obj("pivot", "Pivot", "pendulum", pos=[0, 4.9, 0], comps=[comp("Pendulum", angle=55, speed=1.8)])
    d.part("arm", "Arm", "pivot", "Cylinder", "TrapIron", [0, -1.7, 0], [0.1, 1.7, 0.1])
    d.obj("blade", "Blade", "pivot", pos=[0, -3.6, 0], scale=[1.5, 0.5, 0.12],
          comps=[mesh("Sphere", "TrapBlade"), comp("PhysicsBody", isKinematic=True, useGravity=False),
                 comp("BoxCollider", size=[0.9, 0.7, 1.0])])
    return d


def gun_pickup_prefab():
    """The gun pick-up: a crate with a rifle on it inside a trigger volume. Place it with overrides for
    PickUpWeaponTrigger.WB (the first-person gun) and .SM (the sound manager)."""
    d = Doc()
    d.obj("pickup", "Gun Pick-up", layer=IGNORE_RAYCAST,
          comps=[trigger([1.6, 2.0, 1.6], [0, 1.0, 0]), comp("PickUpWeaponTrigger", AmmoCount=10)])
    d.part("crate", "Crate", "pickup", "Box", "Wood", [0, 0.35, 0], [0.9, 0.7, 0.6])
    d.part("rifle_body", "Rifle", "pickup", "Box", "GunDark", [0, 0.76, 0], [0.12, 0.1, 0.9], rot=[0, 25, 0])
    d.part("rifle_barrel", "Barrel", "pickup", "Cylinder", "GunMetal", [0.17, 0.78, 0.38], [0.04, 0.25, 0.04],
           rot=[90, 25, 0])
    d.part("rifle_mag", "Magazine", "pickup", "Box", "GunMetal", [-0.02, 0.66, 0.05], [0.06, 0.16, 0.1],
           rot=[0, 25, 0])
    d.part("glow", "Glow", "pickup", "Sphere", "PickupGlow", [0, 1.3, 0], [0.25, 0.25, 0.25])
    return d


def dialogue_line_prefab():
    """A line of the story: a trigger volume with DialogueTriggerScript. Place it with overrides for
    DialogueString, DialogImg and DialogText (the HUD's dialogue box)."""
    d = Doc()
    d.obj("line", "Dialogue Line", layer=IGNORE_RAYCAST,
          comps=[trigger([4.0, 3.0, 4.0], [0, 1.5, 0]), comp("DialogueTriggerScript", dialogWaitTime=3.0)])
    return d


def route_marker_prefab():
    """A route marker: a glowing post in a trigger volume with MarkerTrigger. Chain markers with
    overrides of MarkerTrigger.NextMarker and levelNo; every marker but the first starts inactive."""
    d = Doc()
    d.obj("marker", "Route Marker", layer=IGNORE_RAYCAST,
          comps=[trigger([2.0, 3.0, 2.0], [0, 1.5, 0]), comp("MarkerTrigger")])
    d.part("post", "Post", "marker", "Cylinder", "MarkerPost", [0, 1.0, 0], [0.12, 1.0, 0.12])
    d.part("beacon", "Beacon", "marker", "Sphere", "Marker", [0, 2.15, 0], [0.35, 0.35, 0.35])
    return d


def spinner_prefab():
    """A spinning blade trap: a hub whose blade Rotate turns about its z axis."""
    d = Doc()
    d.obj("spinner", "Spinner", comps=[comp("Rotate", Object=ref("hub", "Transform"), speed=180)])
    d.part("stand", "Stand", "spinner", "Box", "TrapIron", [0, 0.8, 0], [0.3, 1.6, 0.3], solid=True)
    d.obj("hub", "Hub", "spinner", pos=[0, 1.7, -0.25])
    d.part("blade_a", "Blade", "hub", "Box", "TrapBlade", [0, 0, 0], [2.4, 0.22, 0.06])
    d.part("blade_b", "Blade", "hub", "Box", "TrapBlade", [0, 0, 0], [0.22, 2.4, 0.06])
    d.part("cap", "Cap", "hub", "Cylinder", "TrapIron", [0, 0, -0.05], [0.3, 0.06, 0.3], rot=[90, 0, 0])
    return d


# =====================================================================================================
# The gameplay rig every set-piece scene brings: level controller, shared state, sounds, the heroine
# with her camera and HUD, the first-person stand-in, the panels, the dialogue box and the fade.
# =====================================================================================================


class Rig:
    def __init__(self, d, levels, starts, heroine_at=None, first_person=False, group=None):
        """`first_person` places the real first-person rig (the FirstPersonRig prefab, its pistol the
        story's gun); otherwise a stand-in with no camera serves the level controller and the switch.
        `group` names an object that holds the heroine, her camera and her HUD, so a set piece can take
        all three away at once."""
        self.d = d
        self.levels = levels
        if first_person:
            self.fps_player, self.fps_camera, self.fps_gun, self.fps_ui = (
                "fps/fps_player", "fps/main_camera", "fps/w_pistol", "fps/canvas")
        else:
            self.fps_player, self.fps_camera, self.fps_gun, self.fps_ui = ("fps_player", "fps_camera", "fps_gun",
                                                                           "fps_ui")
        # The HUD the level controller and the set pieces hide (TPS_UI_array): the buttons of the
        # heroine's HUD, the pause button and the view switch; the joystick goes with its own field.
        self.hud_array = ["hud/mobile", "pause_btn", "switch_holder"]
        # The services of the first scene, so the level flow's events reach the analytics log as in the game
        # ("event Level_6" lines).
        for sid, cls in (("analytics", "FbAnalytics"), ("remote_values", "RemoteValues"),
                         ("ads_manager", "AdsManagerWrapper")):
            d.obj(sid, cls, comps=[comp(cls)])
            d.objects[-1]["keep_across_scenes"] = True
        d.obj("sun", "Sun", rot=[48, -35, 0], comps=[comp("Light", type="Directional", color="#FFF1DC",
                                                           intensity=1.0)])
        d.obj("game_constants", "GameConstants",
              comps=[comp("GameConstants", GunWB=ref(self.fps_gun, "WeaponBehavior"), MaxEnemies=55)])
        self.sound()
        d.obj("levels", "Levels")
        for i in range(levels):
            d.obj(f"level_{i + 1}", f"Level {i + 1}", "levels", active=False)
            d.obj(f"start_{i + 1}", f"Start {i + 1}", f"level_{i + 1}", pos=starts[i][0], rot=[0, starts[i][1], 0])
        if group:
            d.obj(group, "Zodi")
        d.obj("heroine", prefab="Heroine", name="Heroine", parent=group, pos=heroine_at or [0, 0, 0], active=False)
        d.obj("camera", prefab="HeroineCamera", name="Camera", parent=group, active=False,
              overrides=[override("TPCamera", target=ref("heroine")),
                         override("LockOnTargetControl", aimImage=ref("hud/aim", "RectTransform"),
                                  aimCanvas=ref("hud", "Canvas"))])
        d.obj("hud", prefab="HeroineHUD", name="HUD", parent=group, active=False,
              overrides=[override("Button", obj="btn_camlock",
                                  onClick=[call("camera", "TPCamera", "CameraLock")])])
        if first_person:
            # The pistol first in its list: the story's gun, in her hands once she has it.
            guns = ["w_pistol", "w_knife", "w_pistol", "w_shotgun", "w_burst", "w_rifle", "w_sniper"]
            d.obj("fps", prefab="FirstPersonRig", name="FPS Rig", active=False, overrides=[
                override("PlayerWeaponsComponent", obj="weapon_holder", weaponOrder=[ref("fps/" + g) for g in guns],
                         firstWeapon=0),
                override("WeaponBehavior", obj="w_pistol", haveWeapon=False)])
        else:
            # The first person's stand-in: the level controller and the switch need a rig, a player and a gun.
            d.obj("fps_rig", "FpsRig", active=False)
            d.obj("fps_player", "FpsPlayer", "fps_rig", tag="Player",
                  comps=[comp("FPSPlayerComponent", crosshairEnabled=False)])
            d.obj("fps_camera", "FpsCamera", "fps_player", pos=[0, 0, 0])
            d.obj("fps_gun", "FpsGun", "fps_camera", comps=[comp("WeaponBehavior")])
        self.panels()
        if not first_person:
            d.obj("fps_ui", "FpsUI", "ui", active=False, comps=[rect(**FULL)])

    def sound(self):
        d = self.d
        d.obj("sound", "SoundManager",
              comps=[comp("SoundManager", GPSource=ref("gp_source", "AudioSource"),
                          MiscSource=ref("misc_source", "AudioSource"),
                          LoopMiscSource=ref("loop_source", "AudioSource"),
                          ThunderSource=ref("thunder_source", "AudioSource"),
                          LCclip="LevelCompleteJingle", LFclip="LevelFailedJingle", WeaponPickupClip="WeaponPickup",
                          StoneClip="StonesRolling", ButtonSound="ButtonClick")])
        for sid, name, loop in (("gp_source", "GPSource", True), ("misc_source", "MiscSource", False),
                                ("loop_source", "LoopMiscSource", True), ("thunder_source", "ThunderSource", True)):
            d.obj(sid, name, "sound", comps=[comp("AudioSource", playOnAwake=False, loop=loop)])

    def panels(self):
        d = self.d
        d.obj("ui", "GameUI", comps=[comp("Canvas", scaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720]),
                                     rect([0.5, 0.5], [0, 0], [1280, 720])])
        # Buttons the level controller hides with the HUD (TPS_UI_array).
        # They sit in the heroine's HUD, so they come and go with it (the intro keeps it away).
        d.obj("pause_btn", "PauseButton", "hud",
              comps=[rect([1, 1], [-60, -120], [80, 80]), image([0.07, 0.09, 0.15, 0.7]),
                     comp("Button", hud=True, onClick=[call("level_manager", "LevelManager", "Pause")])])
        d.obj("pause_label", "Label", "pause_btn", comps=[rect(**FULL), text("II", 30)])
        d.obj("switch_holder", "SwitchHolder", "hud",
              comps=[rect([1, 0], [-200, 320], [120, 70]),
                     comp("HideSwitchButton", WB=ref(self.fps_gun, "WeaponBehavior"),
                          TPC=ref("heroine", "ThirdPersonController"))])
        d.obj("switch_btn", "SwitchButton", "switch_holder", active=False,
              comps=[rect(**FULL), image([0.07, 0.09, 0.15, 0.75]),
                     comp("Button", hud=True, onClick=[call("switch_btn", "SwitchController", "switchController")]),
                     comp("SwitchController", fps_Player=ref(self.fps_player), tps_Player=ref("heroine"),
                          fps_Player_camera=ref(self.fps_camera), tpsCamera=ref("camera"), tps_UI=ref("hud"),
                          fps_UI=ref(self.fps_ui))])
        d.obj("switch_label", "Label", "switch_btn", comps=[rect(**FULL), text("VIEW", 22)])
        # The line of the story in the level (dialogue triggers).
        d.obj("dialog_box", "DialogBox", "ui", active=False,
              comps=[rect([0.5, 1], [0, -150], [860, 84]), image([0.05, 0.06, 0.1, 0.82])])
        d.obj("dialog_text", "DialogText", "dialog_box", comps=[rect(**FULL), text("", 26, (1, 0.95, 0.82, 1))])
        d.obj("saving_img", "SavingImage", "ui", active=False,
              comps=[rect([0.5, 0.5], [0, -280], [320, 60]), text("Saving...", 28, (1, 0.9, 0.5, 1))])
        d.obj("skip_button", "SkipButton", "ui", active=False,
              comps=[rect([1, 0], [-110, 60], [170, 60]), image([0.07, 0.09, 0.15, 0.8])])
        d.obj("skip_label", "Label", "skip_button", comps=[rect(**FULL), text("Skip  >>", 26)])
        # The end-of-level panel shared by game over and level complete.
        d.obj("game_over_panel", "GameOverPanel", "ui", comps=[rect([0.5, 0.5], [0, 0], [640, 440]),
                                                              image([0.06, 0.07, 0.12, 0.94])])
        d.obj("complete_text", "Complete_Text", "game_over_panel",
              comps=[rect([0.5, 0.5], [0, 150], [600, 70]), text("LEVEL COMPLETE", 44, (0.96, 0.76, 0.24, 1))])
        d.obj("faild_text", "Faild_Text", "game_over_panel",
              comps=[rect([0.5, 0.5], [0, 150], [600, 70]), text("LEVEL FAILED", 44, (0.9, 0.3, 0.25, 1))])
        d.obj("reward_btn", "RewardBtn", "game_over_panel",
              comps=[rect([0.5, 0.5], [0, 30], [300, 64]), image([0.2, 0.5, 0.3, 1])])
        d.obj("reward_label", "Label", "reward_btn", comps=[rect(**FULL), text("Double the reward", 24)])
        d.obj("continue_btn", "ContinueButton", "game_over_panel",
              comps=[rect([0.5, 0.5], [140, -130], [220, 68]), image([0.96, 0.74, 0.22, 1]),
                     comp("Button", onClick=[call("level_manager", "LevelManager", "onContinue")])])
        d.obj("continue_label", "Label", "continue_btn", comps=[rect(**FULL), text("Continue", 28, (0.1, 0.1, 0.1, 1))])
        d.obj("home_btn", "HomeButton", "game_over_panel",
              comps=[rect([0.5, 0.5], [-140, -130], [220, 68]), image([0.3, 0.32, 0.4, 1]),
                     comp("Button", onClick=[call("level_manager", "LevelManager", "Home_fun")])])
        d.obj("home_label", "Label", "home_btn", comps=[rect(**FULL), text("Home", 28)])
        d.obj("pause_dialog", "PauseDialog", "ui", comps=[rect([0.5, 0.5], [0, 0], [520, 360]),
                                                         image([0.06, 0.07, 0.12, 0.94])])
        d.obj("pause_title", "Title", "pause_dialog",
              comps=[rect([0.5, 0.5], [0, 110], [500, 60]), text("PAUSED", 40, (0.96, 0.76, 0.24, 1))])
        d.obj("resume_btn", "ResumeButton", "pause_dialog",
              comps=[rect([0.5, 0.5], [0, -20], [260, 68]), image([0.96, 0.74, 0.22, 1]),
                     comp("Button", back=True, onClick=[call("level_manager", "LevelManager", "onPauseResume")])])
        d.obj("resume_label", "Label", "resume_btn", comps=[rect(**FULL), text("Resume", 28, (0.1, 0.1, 0.1, 1))])
        # The screen fade covers everything.
        d.obj("fade", "ScreenFade", "ui",
              comps=[rect(**FULL), comp("Image", color=[0, 0, 0, 0], raycastTarget=False),
                     comp("ScreenFadeScript", img=ref("fade", "Image"))])

    def controller(self, **extra):
        """The level controller (after the scene's own objects, so its references exist)."""
        fields = dict(
            fps_Player=ref(self.fps_player), fps_Player_camera=ref(self.fps_camera), tpsCamera=ref("camera"),
            tps_UI=ref("hud"), fps_UI=ref(self.fps_ui), TPS_UI_array=[ref(i) for i in self.hud_array],
            Joystick=ref("hud/joystick"), StaminaBar=ref("hud/stamina"), HealthBar=ref("hud/health"),
            skipButton=ref("skip_button"), GameOverPanel=ref("game_over_panel"), PauseDialog=ref("pause_dialog"),
            LevelParent=ref("levels"), tps_Player=ref("heroine"), SM=ref("sound", "SoundManager"),
            Complete_Text=ref("complete_text"), Faild_Text=ref("faild_text"), RewardBtn=ref("reward_btn"))
        fields.update(extra)
        self.d.obj("level_manager", "LevelManager", comps=[comp("LevelManager", **fields)])


def ground(d, id, pos, size, material="Dirt", nav=False):
    """A floor; `nav` makes it the walkable floor of the scene's navigation mesh."""
    comps = [mesh("Box", material), comp("BoxCollider")]
    if nav:
        comps.append(comp("NavMeshStatic"))
    d.obj(id, "Ground", pos=pos, scale=size, comps=comps)


# =====================================================================================================
# Scenes
# =====================================================================================================


def intro_scene():
    """Level 1's intro: three shots (the village, the road, the golden slate), each with its own camera
    (stepped by a CutScenesHandler) and its timeline, four dialogue boxes, the skip button; then the
    heroine walks past a dialogue line and a chain of route markers."""
    d = Doc()
    rig = Rig(d, 1, [([0, 1.5, 0], 0)])
    ground(d, "ground", [0, -0.5, 20], [60, 1, 80], "Grass")
    d.part("path", "Path", None, "Box", "Dirt", [0, 0.01, 18], [3, 0.02, 40])
    # The village: houses of boxes with roofs.
    for i, (x, z, w, h) in enumerate([(-7, 6, 5, 3.2), (7, 10, 4, 2.8), (-8, 18, 4.5, 3.0), (8, 24, 5, 3.4)]):
        d.part(f"house_{i}", "House", None, "Box", "HouseWall", [x, h / 2, z], [w, h, 4.5], solid=True)
        d.part(f"roof_{i}", "Roof", None, "Box", "Roof", [x, h + 0.5, z], [w + 0.6, 1.0, 5.0], rot=[0, 0, 0])
        d.part(f"door_{i}", "House Door", None, "Box", "DoorWood", [x + (w / 2 + 0.02) * (-1 if x > 0 else 1),
                                                                 0.95, z], [0.06, 1.9, 1.0])
    # The intro's shots: each a set with its camera and timeline.
    d.obj("intro_cam", "IntroCamera", active=False,
          comps=[comp("Camera", fieldOfView=50, depth=1, clearFlags="SolidColor",
                      backgroundColor=[0.55, 0.66, 0.8, 1])])
    d.obj("intro_shots", "IntroShots")
    # The shots' cameras sit under the cut-scene camera, which the intro hides when it is cleared.
    d.obj("shot_cams", "ShotCameras", "intro_cam")
    shots = [
        ("The Village at Dawn", [0, 6, -10], look_at([0, 6, -10], [0, 1, 12]), 4.0),
        ("The Road to the Compound", [-5, 3, 30], look_at([-5, 3, 30], [6, 1, 48]), 4.0),
        ("The Golden Slate", [0.8, 2.3, 47.2], look_at([0.8, 2.3, 47.2], [0, 1.5, 52]), 6.5),
    ]
    for i, (name, cam_pos, cam_rot, length) in enumerate(shots):
        cues = [{"time": 0.3, "calls": [call("intro_dialogue", "DialogueScript", "NextDialog", i)]},
                {"time": length, "calls": [call("l1_script", "L1Script", "nextCutScene"),
                                           call("shot_cams_handler", "CutScenesHandler", "nextCutScene")]}]
        d.obj(f"shot_{i}", name, "intro_shots", active=False, comps=[comp("ShotTimeline", cues=cues)])
        d.obj(f"shot_cam_{i}", f"{name} Camera", "shot_cams", pos=cam_pos, rot=cam_rot, active=(i == 0),
              comps=[comp("Camera", fieldOfView=50, depth=2 + i, clearFlags="SolidColor",
                          backgroundColor=[0.55, 0.66, 0.8, 1])])
    d.obj("shot_cams_handler", "ShotCameraHandler", comps=[comp("CutScenesHandler", Scene1Parent=[ref("shot_cams")])])
    # Set dressing of the shots.
    d.part("s0_chimney", "Chimney", "shot_0", "Box", "Brick", [-8, 4.4, 6], [0.6, 1.4, 0.6])
    d.part("s1_road", "North Road", "shot_1", "Box", "Road", [6, 0.012, 52], [6, 0.02, 24])
    d.obj("s1_truck", prefab="Truck", name="Parked Truck", parent="shot_1", pos=[6, 0, 48], rot=[0, 200, 0],
          overrides=[override("TruckTrigger", obj="ride", LM=ref("level_manager", "LevelManager"))])
    d.part("s2_altar", "Altar", "shot_2", "Box", "AltarStone", [0, 0.5, 52], [2.4, 1.0, 1.4])
    d.part("s2_slate", "Golden Slate", "shot_2", "Box", "Slate", [0, 1.55, 52], [0.9, 1.1, 0.1])
    d.part("s2_glow", "Glow", "shot_2", "Sphere", "SlateGlow", [0, 1.55, 52.1], [1.6, 1.8, 0.3])
    for x in (-1.6, 1.6):
        d.part(f"s2_torch_{x}", "Torch", "shot_2", "Cylinder", "Wood", [x, 0.8, 51.5], [0.12, 0.8, 0.12])
        d.part(f"s2_flame_{x}", "Flame", "shot_2", "Sphere", "Flame", [x, 1.75, 51.5], [0.25, 0.4, 0.25])
    # The dialogue boxes of the intro, under one container; the script sits outside it.
    d.obj("intro_dialogues", "IntroDialogues", "ui", active=False,
          comps=[rect([0.5, 0], [0, 120], [880, 110]), image([0.04, 0.05, 0.09, 0.85])])
    lines = ["Zodi: Another quiet morning in the village...",
             "Zodi: Trucks on the north road. The guards are moving something.",
             "Zodi: The Golden Slate. So the stories were true.",
             "Zodi: Whoever holds it holds the valley. Not for long."]
    for i, line in enumerate(lines):
        d.obj(f"dialogue_{i}", f"Dialogue {i + 1}", "intro_dialogues", active=False,
              comps=[rect(**FULL), text(line, 28, (1, 0.95, 0.82, 1))])
    d.obj("intro_dialogue", "IntroDialogue",
          comps=[comp("DialogueScript", DialogParent=ref("intro_dialogues"),
                      Dialogs=[ref(f"dialogue_{i}") for i in range(4)], timeOfDialog=[3.2, 3.2, 3.0, 2.5])])
    # After the intro: a line of the story and three route markers up the path.
    d.obj("line_0", prefab="DialogueLine", name="Dialogue Line", parent="level_1", pos=[0, 0, 6],
          overrides=[override("DialogueTriggerScript", DialogueString="Zodi: The north road starts past the last house.",
                              DialogImg=ref("dialog_box"), DialogText=ref("dialog_text", "Text"))])
    for i, z in enumerate([12, 20, 28]):
        fields = {"levelNo": 1}
        if i < 2:
            fields["NextMarker"] = ref(f"marker_{i + 1}")
        d.obj(f"marker_{i}", prefab="MarkerTrigger", name=f"Route Marker {i + 1}", parent="level_1",
              pos=[0.8 * (-1) ** i, 0, z], active=(i == 0), overrides=[override("MarkerTrigger", **fields)])
    rig.controller()
    d.obj("l1_script", "L1Script", "level_manager",
          comps=[comp("L1Script", SceneCam=ref("intro_cam"), Scene1Parent=ref("intro_shots"))])
    # The skip button calls the intro's skip.
    for o in d.objects:
        if o["id"] == "skip_button":
            o["components"].append(comp("Button", onClick=[call("l1_script", "L1Script", "SkipCutScene")]))
    return d


def truck_scene():
    """The truck ride: the heroine walks up the ramp onto the truck, rides frozen along the road to the
    gate, gets off while the gate is open; the truck drives on to its parking place after its pause."""
    d = Doc()
    rig = Rig(d, 1, [([0, 1.5, -9], 0)])
    ground(d, "ground", [0, -0.5, 40], [80, 1, 140], "Sand")
    d.part("road", "Road", None, "Box", "Road", [0, 0.01, 30], [7, 0.02, 90])
    d.part("side_road", "Side Road", None, "Box", "Road", [16, 0.012, 61], [30, 0.02, 7])
    for i, (x, z) in enumerate([(-9, 10), (10, 20), (-11, 35), (12, 4), (-8, 52)]):
        d.part(f"rock_{i}", "Rock", None, "Sphere", "Boulder", [x, 0.6, z], [2.5, 1.6, 2.2])
    for i, z in enumerate(range(0, 60, 12)):
        for x in (-4.6, 4.6):
            d.part(f"pole_{i}_{x}", "Road Post", None, "Cylinder", "MarkerPost", [x, 0.5, z], [0.12, 0.5, 0.12])
    # The road the truck drives: to the gate, where it waits, then off to the side.
    d.obj("truck_road", "Truck Road", comps=[comp("WaypointPath")])
    for i, p in enumerate([[0, 0, 0], [0, 0, 60], [8, 0, 61.5], [32, 0, 61.5]]):
        d.obj(f"wp_{i}", f"Waypoint {i}", "truck_road", pos=p)
    d.obj("truck", prefab="Truck", name="Truck", pos=[0, 0, 0],
          overrides=[override("PathMover", path=ref("truck_road", "WaypointPath")),
                     override("TruckTrigger", obj="ride", LM=ref("level_manager", "LevelManager"))])
    d.obj("gate", prefab="TruckGate", name="North Gate", pos=[0, 0, 66],
          overrides=[override("TruckTrigger", obj="zone", spline=ref("truck", "PathMover"),
                              LM=ref("level_manager", "LevelManager"))])
    # The switch button stays hidden while she rides.
    for o in d.objects:
        if o["id"] == "switch_holder":
            o["components"][1]["fields"]["TT"] = ref("truck/ride", "TruckTrigger")
    # Past the gate: the compound's yard, and a line of the story as she comes in.
    ground(d, "yard", [0, -0.49, 82], [30, 1, 24], "Concrete")
    d.obj("yard_line", prefab="DialogueLine", name="Yard Line", parent="level_1", pos=[0, 0, 72],
          overrides=[override("DialogueTriggerScript", DialogueString="Zodi: Inside the compound. Now for the slate.",
                              DialogImg=ref("dialog_box"), DialogText=ref("dialog_text", "Text"))])
    rig.controller()
    return d


def stones_scene():
    """The falling stones: a canyon with a slope behind the stone zone; entering it starts the rumble and a
    second later the boulder rolls down towards her."""
    d = Doc()
    rig = Rig(d, 1, [([0, 1.5, -6], 0)])
    ground(d, "ground", [0, -0.5, 10], [14, 1, 40], "CanyonFloor")
    for side, x in (("Left", -8), ("Right", 8)):
        d.part(f"cliff_{side.lower()}", f"Cliff {side}", None, "Box", "CanyonRock", [x, 6, 14], [3, 12, 48],
               solid=True)
    # The slope the stone comes down, from 12 m up to the canyon floor.
    rise, run = 11.0, 22.0
    angle = math.degrees(math.atan2(rise, run))
    d.part("slope", "Slope", None, "Box", "CanyonRock", [0, rise / 2 - 0.5, 10 + run / 2 + 2],
           [13, 1, math.hypot(rise, run)], rot=[-angle, 0, 0], solid=True)
    d.obj("stones", prefab="StoneZone", name="Stone Zone", parent="level_1", pos=[0, 0, 6],
          overrides=[override("StoneTrigger", SM=ref("sound", "SoundManager"))])
    rig.controller()
    return d


def rope_scene():
    """Level 6's opening: the heroine hangs from a rope under a beam; the stick (and the swing button) push
    her until she tilts past 280 degrees, the screen fades and the playable heroine stands on the ledge."""
    d = Doc()
    starts = [([0, 1.5, 0], 0)] * 5 + [([6, 1.5, 0], 90)]
    rig = Rig(d, 6, starts)
    ground(d, "ground", [0, -0.5, 0], [40, 1, 30], "CanyonFloor")
    d.part("ledge", "Ledge", None, "Box", "CanyonRock", [8, 0.5, 0], [6, 1, 8], solid=True)
    for side, x in (("Left", -3.2), ("Right", 3.2)):
        d.part(f"tower_{side.lower()}", f"Tower {side}", None, "Box", "Wood", [x, 4, 0], [0.5, 8, 0.5], solid=True)
    d.part("beam", "Beam", None, "Box", "Wood", [0, 8.1, 0], [7, 0.4, 0.5], solid=True)
    # The hanging figure: one body on a hinge about the world's z axis under the beam. Its rest rotation
    # about z is 250 degrees, so a swing of 30 degrees one way tilts it past 280; its children turn back
    # by the same amount, so the rope and the figure hang straight down at rest.
    rest = 250.0
    length = 4.2  # from the hinge down to the body's centre (its centre of mass)
    # The hinge in the body's own space: the offset (0, length) up to it, turned back by the rest rotation.
    anchor = [round(length * math.sin(math.radians(rest)), 4), round(length * math.cos(math.radians(rest)), 4), 0]
    d.obj("latki", "LatkiZodi", active=False)
    d.obj("swing", "ActualZodi", "latki", pos=[0, 8.0 - length, 0], rot=[0, 0, rest],
          comps=[comp("CapsuleCollider", radius=0.3, height=1.6),
                 comp("PhysicsBody", mass=55, angularDrag=0.15, drag=0.05),
                 comp("HingeJoint", anchor=anchor, axis=[0, 0, 1])])
    d.obj("swing_dress", "Hanging", "swing", rot=[0, 0, -rest])
    d.part("rope", "Rope", "swing_dress", "Cylinder", "Rope", [0, 2.6, 0], [0.06, 1.7, 0.06])
    d.obj("hanging_figure", "Zodi Hanging", "swing_dress", pos=[0, -0.85, 0],
          comps=[comp("HumanoidFigure", figure="Humanoid", girth=0.92, shoulderWidth=0.95,
                      materials=[{"slot": s, "material": m} for s, m in (
                          ("skin", "HeroineSkin"), ("top", "HeroineTop"), ("bottom", "HeroineBottom"),
                          ("shoes", "HeroineShoes"), ("hair", "HeroineHair"), ("accent", "HeroineAccent"))]),
                 comp("Animator", controller="SetPieceFigures")])
    d.obj("swing_control", "SwingControl", "latki",
          comps=[comp("TurnOffGravity", target=ref("swing", "Transform"), force1=[110, 0, 0], swingButton="Jump")])
    d.obj("swing_cam", "SwingCamera", active=False, pos=[0, 4.5, -11], rot=[4, 0, 0],
          comps=[comp("Camera", fieldOfView=55, depth=1, clearFlags="SolidColor",
                      backgroundColor=[0.72, 0.6, 0.5, 1])])
    # The swing's screen: the instruction, a stick and the swing button (the keyboard's arrows and Space do
    # the same); the level-6 script hides it when she is free.
    d.obj("swing_screen", "SwingScreen", "ui", active=False, comps=[rect(**FULL)])
    d.obj("instruction", "Instruction", "swing_screen",
          comps=[rect([0.5, 0], [0, 70], [960, 70]), image([0.04, 0.05, 0.09, 0.85])])
    d.obj("instruction_text", "InstructionText", "instruction", comps=[rect(**FULL), text("", 26, (1, 0.95, 0.82, 1))])
    d.obj("swing_stick", "Swing Stick", "swing_screen",
          comps=[rect([0, 0], [150, 230], [200, 200]), comp("Image", sprite="TouchRing", color=[1, 1, 1, 0.8]),
                 comp("VirtualJoystick", horizontalAxis="Horizontal", verticalAxis="Vertical",
                      handle=ref("swing_knob", "RectTransform"))])
    d.obj("swing_knob", "Knob", "swing_stick",
          comps=[rect([0.5, 0.5], [0, 0], [90, 90]), comp("Image", sprite="TouchKnob", color=[1, 1, 1, 0.9])])
    d.obj("swing_btn", "Swing Button", "swing_screen",
          comps=[rect([1, 0], [-140, 230], [130, 130]), comp("Image", sprite="TouchButton", color=[1, 1, 1, 0.85]),
                 comp("VirtualButton", buttonName="Jump")])
    d.obj("swing_btn_label", "Label", "swing_btn", comps=[rect(**FULL), text("SWING", 24)])
    d.obj("l6_start", "Level 6 Start", "level_6", pos=[7, 1.0, 0])
    rig.controller(L6=ref("l6_script", "L6Script"))
    d.obj("l6_script", "L6Script", "level_manager",
          comps=[comp("L6Script", _enabled=False, PlayerPosition=ref("l6_start", "Transform"), LatkiZodi=ref("latki"),
                      ActualZodi=ref("swing"), Camera=ref("swing_cam"), SFS=ref("fade", "ScreenFadeScript"),
                      dialog=ref("swing_screen"), dialogText=ref("instruction_text", "Text"))])
    return d


def props_scene():
    """The small behaviours: a door the heroine opens and a guards' door that a patrolling guard opens,
    the pendulum, the spinners, coins with their sparkle, and the gun pick-up twice (gun, then rounds).
    She walks up the lane at x = -3; the carousel turns round the world's origin beside it."""
    d = Doc()
    lane = -3.0
    rig = Rig(d, 1, [([lane, 1.5, -10], 0)])
    ground(d, "ground", [0, -0.5, 6], [40, 1, 44], "Concrete", nav=True)
    # The heroine's door across the lane, the guards' door in a wall to the right.
    wall_with_door(d, "front_wall", "Front Door", [lane, 0, -4], 14)
    wall_with_door(d, "guard_wall", "Guards' Door", [10, 0, 4], 10, rot=[0, 90, 0], tags=("Player", "Enemy"))
    # A guard walking through his door and back.
    d.obj("guard_path", "Guard Path", comps=[comp("WaypointPath", points=[[6, 0, 4], [14, 0, 4]])])
    d.obj("guard", prefab="MeleeEnemy", name="Guard", pos=[6, 0, 4], rot=[0, 90, 0],
          overrides=[override("BrawlEnemyScripts", player=ref("heroine"), wayPoints=ref("guard_path", "WaypointPath"),
                              canOverridePath=True, playerDetectionRange=3.0),
                     override("PathMover", loopType="PingPong"),
                     {"object": "bar", "component": "HealthBarScript", "fields": {"lookAtTarget": ref("camera")}}])
    # Traps beside the lane.
    d.obj("pendulum", prefab="Pendulum", name="Pendulum Trap", pos=[-7.5, 0, 6], rot=[0, 90, 0])
    d.obj("spinner", prefab="Spinner", name="Spinner", pos=[-7.5, 0, 14], rot=[0, 90, 0])
    # The carousel turns round the world's origin: its coins pass through the sparkle volume.
    d.part("carousel_hub", "Carousel Hub", None, "Cylinder", "TrapIron", [0, 0.6, 0], [0.5, 0.6, 0.5])
    radius = 1.8
    for i in range(4):
        ang = math.radians(90 * i)
        d.obj(f"ride_coin_{i}", "Carousel Coin", pos=[round(radius * math.cos(ang), 4), 1.2,
                                                      round(radius * math.sin(ang), 4)], tag="Coin",
              comps=[comp("PhysicsBody", isKinematic=True, useGravity=False), comp("SphereCollider", radius=0.3),
                     comp("Rotate360", angle=90, time=1)])
        d.part(f"ride_coin_{i}_disc", "Disc", f"ride_coin_{i}", "Cylinder", "Gold", [0, 0, 0], [0.5, 0.05, 0.5],
               rot=[90, 0, 0])
    d.obj("sparkle_zone", "Coin Sparkle", pos=[radius, 1.2, 0], layer=IGNORE_RAYCAST,
          comps=[trigger([1.0, 1.0, 1.0]), comp("Cointrigger", Coin_Particle=ref("sparkle"))])
    d.obj("sparkle", "Sparkle", "sparkle_zone", active=False,
          comps=[comp("ParticleSystem", playOnAwake=True, looping=True, startLifetime=0.6, startSpeed=1.5,
                      startSize=0.12, startColor=[1, 0.9, 0.35, 1], emissionRate=40, worldSpace=True)])
    # Coins to collect on the lane.
    for i, z in enumerate([0.5, 2.5]):
        d.obj(f"coin_{i}", "Coin", pos=[lane, 1.0, z], tag="Coin", layer=IGNORE_RAYCAST,
              comps=[comp("SphereCollider", radius=0.5, isTrigger=True),
                     comp("vPickupItem", _audioSource=ref("misc_source", "AudioSource"), _audioClip="CoinClip")])
        d.part(f"coin_{i}_disc", "Disc", f"coin_{i}", "Cylinder", "Gold", [0, 0, 0], [0.5, 0.05, 0.5], rot=[90, 0, 0])
    # The gun pick-ups: the first gives the gun, the second adds rounds.
    for i, z in enumerate([5, 9]):
        d.obj(f"gun_pickup_{i}", prefab="GunPickup", name=f"Gun Pick-up {i + 1}", pos=[lane, 0, z],
              overrides=[override("PickUpWeaponTrigger", WB=ref("fps_gun", "WeaponBehavior"),
                                  SM=ref("sound", "SoundManager"))])
    # The help text of the keyboard.
    d.obj("help", "Help", "ui", comps=[rect([0, 1], [170, -130], [300, 150]),
                                       text("", 20, (1, 1, 1, 0.9), "UpperLeft"), comp("guiTextSet")])
    # When she dies, a camera circles her.
    d.obj("death_cam", "DeathCamera", pos=[lane, 4, -6], comps=[comp("Camera", fieldOfView=55, depth=5)])
    d.obj("death_watch", "DeathWatch", comps=[comp("RotateAroundDeadZodi", Camera=ref("death_cam"),
                                                   Zodi=ref("heroine"), ZodiCam=ref("camera"))])
    rig.controller()
    return d


def guard(d, id, name, pos, yaw, post, slot, parent=None, active=True, follows_sighting=False):
    """A stealth guard (the Guard prefab) standing at `post` (an object id), in life slot `slot`;
    `follows_sighting` sends it after the global last sighting when a set piece moves it."""
    overrides = [override("DoneEnemyAI", ID=slot, patrolWayPoints=[ref(post, "Transform")],
                          SM=ref("sound", "SoundManager"))]
    if follows_sighting:
        overrides.append(override("DoneEnemySight", changeWaypoint=True))
    d.obj(id, prefab="Guard", name=name, parent=parent, pos=pos, rot=[0, yaw, 0], active=active, overrides=overrides)


def arrest_scene():
    """The arrest: guards watch a compound's yard from its far end; when the heroine walks into the middle
    of the yard, more guards step out around her, nobody shoots, the way back is shut, her camera goes to the
    arrest camera above the yard, and ten seconds later the screen fades, level 6 is stored and the level
    completes."""
    d = Doc()
    rig = Rig(d, 1, [([0, 1.5, -8], 0)])
    ground(d, "ground", [0, -0.5, 10], [30, 1, 44], "Concrete", nav=True)
    d.obj("game_controller", "GameController", tag="GameController", comps=[comp("DoneLastPlayerSighting")])
    for side, x in (("Left", -14), ("Right", 14)):
        d.obj(f"yard_wall_{side.lower()}", f"Yard Wall {side}", pos=[x, 2, 12], scale=[1, 4, 36],
              comps=[mesh("Box", "GateConcrete"), comp("BoxCollider"), comp("NavMeshStatic", walkable=False)])
    d.obj("yard_wall_back", "Yard Wall Back", pos=[0, 2, 30], scale=[29, 4, 1],
          comps=[mesh("Box", "GateConcrete"), comp("BoxCollider"), comp("NavMeshStatic", walkable=False)])
    for i, (x, z) in enumerate([(-6, 4), (7, 8), (-8, 22), (8, 24)]):
        d.obj(f"crate_{i}", "Crate", pos=[x, 0.6, z], scale=[1.2, 1.2, 1.2],
              comps=[mesh("Box", "Wood"), comp("BoxCollider"), comp("NavMeshStatic", walkable=False)])
    # Two guards at the yard's far end, their backs to her until the arrest.
    for i, (x, z) in enumerate([(-4, 27), (4, 27)]):
        d.obj(f"post_{i}", f"Guard Post {i + 1}", pos=[x, 0, z])
        guard(d, f"guard_{i}", f"Yard Guard {i + 1}", [x, 0, z], 0, f"post_{i}", i, follows_sighting=True)
    # The guards who step out for the arrest, round the yard's middle.
    d.obj("arresting", "Arresting Guards", active=False)
    for i, (x, z, yaw) in enumerate([(-4, 16, 120), (4, 16, 240), (0, 22, 180)]):
        d.obj(f"arrest_post_{i}", f"Arrest Post {i + 1}", "arresting", pos=[x, 0, z])
        guard(d, f"arrest_guard_{i}", f"Arresting Guard {i + 1}", [x, 0, z], yaw, f"arrest_post_{i}", 2 + i,
              parent="arresting", follows_sighting=True)
    # The arrest zone, the point the guards close in on and the walls that shut the way out.
    d.obj("arrest_point", "Arrest Point", pos=[0, 0, 17])
    d.obj("arrest_block", "Arrest Walls", active=False)
    for i, (x, z, sx, sz) in enumerate([(0, 12.5, 9, 0.4), (-4.5, 17, 0.4, 9), (4.5, 17, 0.4, 9)]):
        d.obj(f"arrest_block_{i}", "Arrest Wall", "arrest_block", pos=[x, 1.5, z], scale=[sx, 3, sz],
              comps=[comp("BoxCollider")])
    d.obj("arrest_cam", "ArrestCamera", pos=[0, 12, 4], rot=look_at([0, 12, 4], [0, 0, 17]),
          comps=[comp("Camera", fieldOfView=50, depth=-1, clearFlags="SolidColor",
                      backgroundColor=[0.55, 0.6, 0.68, 1])])
    d.obj("arrest_cam_place", "ArrestCameraPlace", pos=[9, 7, 11], rot=look_at([9, 7, 11], [0, 0, 17]))
    guards = [f"guard_{i}" for i in range(2)] + [f"arrest_guard_{i}" for i in range(3)]
    d.obj("arrest_zone", "Arrest Zone", "level_1", pos=[0, 0, 17], layer=IGNORE_RAYCAST,
          comps=[trigger([5, 3, 4], [0, 1.5, 0]),
                 comp("ArrestTrigger", ArrestingEnemies=ref("arresting"), Enemies=[ref(g) for g in guards],
                      lastPlayerSighting=ref("arrest_point", "Transform"), SFS=ref("fade", "ScreenFadeScript"),
                      Collider=ref("arrest_block"), TPS_Camera=ref("camera"), ArrestingCamera=ref("arrest_cam"),
                      ArrestingPosition=ref("arrest_cam_place"), switchButton=ref("switch_btn"),
                      pauseButton=ref("pause_btn"), savingImg=ref("saving_img"),
                      LM=ref("level_manager", "LevelManager"))])
    rig.controller()
    return d


def boss(d):
    """The guards' master: a guard (the Guard prefab) in his robe and sash, taller and broader, tagged
    "Ninja", so gun hits on him only tell the slate's hint. His head collider is a trigger, which shots
    pass through: there is no head shot on him either. He holds his ground before the slate."""
    d.obj("boss_post", "Boss Post", pos=[0, 0, 9])
    d.obj("boss", prefab="Guard", name="The Master", pos=[0, 0, 9], rot=[0, 180, 0], tag="Ninja", overrides=[
        override("HumanoidFigure", height=1.1, girth=1.15, shoulderWidth=1.12, materials=BOSS_LOOK),
        override("DoneEnemySight", DetectingDistance=16, fieldOfViewAngle=120),
        override("DoneEnemyAI", ID=10, patrolSpeed=0, chaseSpeed=0, patrolWayPoints=[ref("boss_post", "Transform")]),
        override("DoneEnemyShooting", maximumDamage=6, minimumDamage=3),
        override("SphereCollider", obj="head", isTrigger=True)])
    # The master's double, shown while a cut-scene plays.
    d.obj("boss_double", "The Master (double)", pos=[0, 0, 9], rot=[0, 180, 0], active=False,
          comps=[comp("HumanoidFigure", figure="Humanoid", height=1.1, girth=1.15, shoulderWidth=1.12,
                      materials=BOSS_LOOK)])


BOSS_LOOK = [{"slot": sl, "material": m} for sl, m in (
    ("skin", "MasterSkin"), ("top", "MasterRobe"), ("bottom", "MasterRobe"), ("shoes", "GunDark"), ("hair", "GunDark"),
    ("accent", "MasterSash"))]


def slate_scene():
    """The golden slate: the temple's master stands before the slate on its pillar, two guards by the walls.
    In first person the heroine's shots at him only show the hint; three at the slate break it: slow motion,
    the break camera, then the master and his guards stopped, and the story's end without a continue."""
    d = Doc()
    # When the slate breaks the heroine goes with her camera and HUD: the break is the slate's own shot.
    rig = Rig(d, 1, [([0, 1.5, 0], 0)], first_person=True, group="zodi")
    ground(d, "ground", [0, -0.5, 8], [24, 1, 30], "ShrineFloor", nav=True)
    d.obj("game_controller", "GameController", tag="GameController", comps=[comp("DoneLastPlayerSighting")])
    for i, (x, z) in enumerate([(-6, 4), (6, 4), (-6, 12), (6, 12)]):
        d.obj(f"pillar_{i}", "Pillar", pos=[x, 3, z], scale=[1, 6, 1],
              comps=[mesh("Cylinder", "ShrineStone"), comp("BoxCollider"), comp("NavMeshStatic", walkable=False)])
    d.obj("temple_back", "Temple Wall", pos=[0, 4, 19], scale=[24, 8, 1],
          comps=[mesh("Box", "ShrineStone"), comp("BoxCollider"), comp("NavMeshStatic", walkable=False)])
    # The slate hovers over its altar behind the master: its glow holds the volume the gun hits (tagged
    # "Slate"); the slate itself is its fragments, kinematic until it breaks, each a little askew, so that
    # they tumble apart on the altar instead of landing as a wall.
    d.obj("slate_pillar", "Slate Altar", pos=[0, 0.75, 15], scale=[1.6, 1.5, 1.2],
          comps=[mesh("Box", "AltarStone"), comp("BoxCollider"), comp("NavMeshStatic", walkable=False)])
    d.obj("slate_glow", "Slate Glow", pos=[0, 3.55, 15])
    d.part("slate_aura", "Aura", "slate_glow", "Sphere", "SlateGlow", [0, 0, 0], [1.7, 1.9, 0.4])
    d.obj("slate_hit", "Golden Slate", "slate_glow", tag="Slate", comps=[comp("BoxCollider", size=[1.0, 1.3, 0.2])])
    shards = []
    for row in range(4):
        for col in range(3):
            sid = f"shard_{row}_{col}"
            d.obj(sid, "Slate Shard", pos=[round(-0.335 + 0.335 * col, 3), round(3.04 + 0.34 * row, 3), 15],
                  rot=[(-1) ** row * 9, (-1) ** (row + col) * 12, (-1) ** col * 8], layer=PROPS_LAYER,
                  scale=[0.3, 0.31, 0.08],
                  comps=[mesh("Box", "SlateShard"), comp("BoxCollider"),
                         comp("PhysicsBody", isKinematic=True, mass=2)])
            shards.append(sid)
    boss(d)
    for i, (x, z, yaw) in enumerate([(-8, 10, 90), (8, 10, 270)]):
        d.obj(f"slate_post_{i}", f"Guard Post {i + 1}", pos=[x, 0, z])
        guard(d, f"temple_guard_{i}", f"Temple Guard {i + 1}", [x, 0, z], yaw, f"slate_post_{i}", 11 + i)
    # The break camera on the slate, the camera on the master afterwards.
    d.obj("break_cam", "SlateCamera", pos=[2.2, 3.6, 11.5], rot=look_at([2.2, 3.6, 11.5], [0, 2.6, 15]),
          comps=[comp("Camera", fieldOfView=50, depth=3, clearFlags="SolidColor", backgroundColor=[0.3, 0.26, 0.22, 1])])
    d.obj("boss_cam", "MasterCamera", pos=[3, 2.2, 4.5], rot=look_at([3, 2.2, 4.5], [0, 1.4, 9]),
          comps=[comp("Camera", fieldOfView=50, depth=3, clearFlags="SolidColor", backgroundColor=[0.3, 0.26, 0.22, 1])])
    d.obj("hint_box", "HintBox", "ui", active=False,
          comps=[rect([0.5, 1], [0, -150], [900, 84]), image([0.05, 0.06, 0.1, 0.85])])
    d.obj("hint_text", "HintText", "hint_box", comps=[rect(**FULL), text("", 24, (1, 0.95, 0.82, 1))])
    d.obj("slate_script", "GoldenSlate",
          comps=[comp("DestroySlate", Camera=ref("break_cam"), EnemyCamera=ref("boss_cam"),
                      LM=ref("level_manager", "LevelManager"), ApniZodi=ref("zodi"), Particles=ref("slate_glow"),
                      SlateParticles=[ref(sid, "PhysicsBody") for sid in shards],
                      EnemiesToBeKilled=[ref(f"temple_guard_{i}", "DoneEnemyAI") for i in range(2)],
                      DummyEnemy=ref("boss_double"), ActualEnemy=ref("boss"), DialogPanel=ref("hint_box"),
                      ContinueButton=ref("continue_btn"), dialogText=ref("hint_text", "Text"))])
    rig.controller()
    return d


# =====================================================================================================


def main():
    for name, build in [("Truck", truck_prefab), ("TruckGate", truck_gate_prefab), ("StoneZone", stone_zone_prefab),
                        ("SimpleDoor", door_prefab), ("Pendulum", pendulum_prefab), ("GunPickup", gun_pickup_prefab),
                        ("DialogueLine", dialogue_line_prefab), ("MarkerTrigger", route_marker_prefab),
                        ("Spinner", spinner_prefab)]:
        build().write("prefabs", name)
    for name, build in [("SetPiece_Intro", intro_scene), ("SetPiece_Truck", truck_scene),
                        ("SetPiece_Stones", stones_scene), ("SetPiece_Rope", rope_scene), ("Props", props_scene),
                        ("SetPiece_Arrest", arrest_scene), ("SetPiece_Slate", slate_scene)]:
        build().write("scenes", name)


if __name__ == "__main__":
    main()
