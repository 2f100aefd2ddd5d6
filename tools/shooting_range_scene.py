#!/usr/bin/env python3
"""Writes assets/scenes/ShootingRange.json: the first-person range, its five guns, the knife and
empty hands built from primitives with their clips, the targets, the props and the HUD; the first-person
rig with its weapons and HUD also goes to assets/prefabs/FirstPersonRig.json, which the range and the
game's level scene place.
Edit this file and run it again rather than editing the JSON by hand."""
import os

from assetgen import SceneObjects, comp, mesh, path, rect, ref, write_scene

# The files keep their keys in this order (see SceneObjects).
objects = SceneObjects(active_first=True, always_components=True)
obj = objects.add


def part(id, name, parent, kind, material, pos, scale, rot=None):
    return obj(id, name, parent, pos=pos, rot=rot, scale=scale, layer=2, comps=[mesh(kind, material)])


def curve(prop, keys):
    return {"property": prop, "keys": [{"time": t, "value": v} for t, v in keys]}


def clip(name, length, curves, wrap="Once"):
    return {"name": name, "length": length, "wrapMode": wrap, "curves": curves}


# --- the world ---------------------------------------------------------------------------------------

obj("sun", "Sun", rot=[50, -30, 0], comps=[comp("Light", type="Directional", intensity=1.0)])
obj("ground", "Ground", pos=[0, 0, 15], scale=[6, 1, 6],
    comps=[mesh("Plane", "RangeGround"), comp("BoxCollider", size=[10, 0.02, 10], center=[0, -0.01, 0])])
obj("back_wall", "Back Wall", pos=[0, 2, 34], scale=[40, 4, 1],
    comps=[mesh("Box", "RangeWall"), comp("BoxCollider")])
obj("bench", "Bench", pos=[6, 0.45, 1.5], scale=[3, 0.9, 0.6], comps=[mesh("Box", "Wood"), comp("BoxCollider")])
for i, x in enumerate([-6, 6]):
    obj(f"side_wall_{i}", "Side Wall", pos=[x * 2, 1.5, 15], scale=[0.4, 3, 38],
        comps=[mesh("Box", "RangeWall"), comp("BoxCollider")])

# Paper targets: a post and a sheet with rings; the sheet is the damage receiver on layer 13.
targets = []
for i, (x, z) in enumerate([(0, 12), (-3, 16), (3, 20)]):
    post = obj(f"target_post_{i}", "Target Post", pos=[x, 0.6, z], scale=[0.08, 0.6, 0.08],
               comps=[mesh("Cylinder", "Wood"), comp("BoxCollider", size=[1, 2, 1])])
    sheet = obj(f"target_{i}", f"Paper Target {i + 1}", pos=[x, 1.65, z], layer=13,
                comps=[comp("PhysicsBody", isKinematic=True, useGravity=False, mass=2),
                       comp("BoxCollider", size=[0.6, 0.9, 0.04]),
                       comp("CharacterDamage", hitPoints=100, removeBodyDelay=-1, deathPush=4)])
    part(f"target_{i}_paper", "Paper", sheet, "Box", "Paper", [0, 0, 0], [0.6, 0.9, 0.03])
    part(f"target_{i}_ring", "Ring", sheet, "Box", "TargetBlack", [0, 0.08, -0.018], [0.34, 0.34, 0.005])
    part(f"target_{i}_bull", "Bull", sheet, "Box", "TargetRed", [0, 0.08, -0.022], [0.12, 0.12, 0.005])
    targets.append(sheet)

# A damageable prop: an explosive barrel on the prop layer, and a breakable crate.
barrel = obj("barrel", "Explosive Barrel", pos=[-4, 0.5, 9], layer=19,
             comps=[mesh("Cylinder", "BarrelRed"), comp("BoxCollider", size=[1, 2, 1]),
                    comp("ExplosiveObject", hitPoints=30,
                         explosion={"radius": 3, "damage": 60, "force": 6, "particles": ref("explosion_fx"),
                                    "particleCount": 40})])
objects[-1]["scale"] = [0.6, 0.5, 0.6]
obj("explosion_fx", "Explosion Smoke", pos=[-4, 0.5, 9],
    comps=[comp("ParticleSystem", playOnAwake=False, looping=False, startLifetime=1.2, startSpeed=2.5, startSize=0.5,
                startColor=[1, 0.55, 0.2, 0.85], emissionRate=0, worldSpace=True)])
obj("crate", "Crate", pos=[-4.5, 0.35, 7.5], layer=1, scale=0.7,
    comps=[mesh("Box", "Wood"), comp("BoxCollider"), comp("BreakableObject", hitPoints=20)])

# A body tagged "Enemy": a figure of primitives that answers "TakeDamage".
enemy = obj("enemy", "Enemy Dummy", pos=[4, 0, 10], tag="Enemy",
            comps=[comp("BoxCollider", size=[0.6, 2.0, 0.4], center=[0, 1.0, 0]), comp("RangeDummy")])
for pid, kind, pos, scale, mat in [
        ("e_legs", "Box", [0, 0.45, 0], [0.4, 0.9, 0.25], "DummyDark"),
        ("e_body", "Box", [0, 1.2, 0], [0.5, 0.6, 0.28], "Dummy"),
        ("e_head", "Sphere", [0, 1.65, 0], [0.26, 0.28, 0.26], "Dummy"),
        ("e_arm_l", "Capsule", [-0.32, 1.15, 0], [0.12, 0.3, 0.12], "Dummy"),
        ("e_arm_r", "Capsule", [0.32, 1.15, 0], [0.12, 0.3, 0.12], "Dummy")]:
    part(pid, pid, enemy, kind, mat, pos, scale)

# A guard stand: the "TakeDamage" receiver above a collider tagged "Head".
stand = obj("guard_stand", "Guard Stand", pos=[-7, 0, 10], comps=[comp("RangeDummy")])
part("stand_pole", "Pole", stand, "Cylinder", "Wood", [0, 0.75, 0], [0.1, 0.75, 0.1])
part("stand_body", "Body", stand, "Box", "DummyDark", [0, 1.3, 0], [0.45, 0.5, 0.25])
obj("stand_head", "Head", stand, pos=[0, 1.75, 0], tag="Head",
    comps=[mesh("Sphere", "Dummy"), comp("SphereCollider", radius=0.5)])
objects[-1]["scale"] = 0.36

# The golden slate: three hits break it.
obj("slate", "Golden Slate", pos=[2, 1.4, 8], tag="Slate", scale=[0.5, 0.7, 0.06],
    comps=[mesh("Box", "Slate"), comp("BoxCollider")])

# --- the first-person rig ----------------------------------------------------------------------------

rig = obj("fps_rig", "FPS Rig")
# The player's body is on the heroine's layer (8), not the default one: the rope swing of the last level stops bodies of
# the default layer from meeting one another, and the floors are on it.
player = obj("fps_player", "FPS Player", rig, pos=[0, 0.95, 0], tag="Player", layer=8,
             comps=[comp("CharacterMover", radius=0.35, height=1.8, stepOffset=0.3),
                    comp("InputComponent", touchControls=ref("touch_controls")),
                    comp("FPSPlayerComponent", _id="fps_player_component", healthSlider=ref("health_slider"),
                         cameraObj=ref("main_camera"), PlayerWeaponsComponent=ref("weapon_holder", "PlayerWeaponsComponent"),
                         MouseLookComponent=ref("camera_root", "MouseLookComponent"),
                         WeaponEffectsComponent=ref("effects", "WeaponEffectsComponent"),
                         CrosshairObj=ref("crosshair"),
                         crosshairImages=[ref(f"crosshair_{g}") for g in range(2, 7)]),
                    comp("FPSWalkerComponent", walkSpeed=4, sprintSpeed=7),
                    comp("IronsightsComponent", camera=ref("main_camera", "Camera"), defaultFov=70)])
camera_root = obj("camera_root", "Camera Root", rig, pos=[0, 1.65, 0],
                  comps=[comp("MouseLookComponent", playerObj=ref("fps_player"), sensitivityX=2, sensitivityY=2)])
camera_clips = [
    clip("CameraReloadMP5", 1.2, [curve("CameraKick.CameraPitchAmt", [[0, 0], [0.3, -0.5], [0.7, 0.5], [1.2, 0]]),
                                  curve("CameraKick.CameraRollAmt", [[0, 0], [0.4, 0.4], [1.2, 0]])]),
    clip("CameraReloadAK47", 1.4, [curve("CameraKick.CameraPitchAmt", [[0, 0], [0.4, -0.6], [0.9, 0.6], [1.4, 0]]),
                                   curve("CameraKick.CameraRollAmt", [[0, 0], [0.5, -0.5], [1.4, 0]])]),
    clip("CameraReloadPistol", 0.9, [curve("CameraKick.CameraPitchAmt", [[0, 0], [0.3, -0.4], [0.6, 0.4], [0.9, 0]])]),
    clip("CameraReloadSingle", 0.5, [curve("CameraKick.CameraRollAmt", [[0, 0], [0.2, 0.3], [0.5, 0]])]),
    clip("CameraSwitch", 0.4, [curve("CameraKick.CameraPitchAmt", [[0, 0], [0.2, 0.5], [0.4, 0]])]),
    clip("CameraMeleeSwingLeft", 0.4, [curve("CameraKick.CameraYawAmt", [[0, 0], [0.15, -1], [0.4, 0]])]),
    clip("CameraMeleeSwingRight", 0.4, [curve("CameraKick.CameraYawAmt", [[0, 0], [0.15, 1], [0.4, 0]])]),
]
camera = obj("main_camera", "Main Camera", camera_root, tag="MainCamera",
             comps=[comp("Camera", fieldOfView=70, nearClipPlane=0.03, clearFlags="SolidColor",
                         backgroundColor=[0.55, 0.68, 0.82, 1]),
                    comp("AudioListener"),
                    comp("ClipPlayer", inlineClips=camera_clips, playAutomatically=False),
                    comp("CameraKick", playerObj=ref("fps_player"), weaponObj=ref("weapon_holder"), dampOriginY=0.7)])
obj("effects", "Weapon Effects", rig,
    comps=[comp("WeaponEffectsComponent", markMaterial="ImpactMark", impactParticles=ref("impact_fx"))])
obj("impact_fx", "Impact Dust", rig,
    comps=[comp("ParticleSystem", playOnAwake=False, looping=False, startLifetime=0.5, startSpeed=1.2,
                startSize=0.06, startColor=[0.75, 0.68, 0.55, 0.9], emissionRate=0, worldSpace=True)])
obj("smoke_fx", "Gun Smoke", rig,
    comps=[comp("ParticleSystem", playOnAwake=False, looping=False, startLifetime=0.8, startSpeed=0.3,
                startSize=0.05, startColor=[0.85, 0.85, 0.85, 0.35], emissionRate=0, worldSpace=True)])

holder = obj("weapon_holder", "Weapon Holder", camera,
             comps=[comp("AudioSource", playOnAwake=False, volume=0.9), comp("AudioSource", playOnAwake=False),
                    comp("PlayerWeaponsComponent", firstWeapon=2, ammoGuiObjInstance=ref("ammo_hud"),
                         inputComponent=ref("fps_player", "InputComponent"),
                         cameraAnimation=ref("main_camera", "ClipPlayer"))])

# The shell templates: a small body and its visible case, kept inactive.
obj("shell_body", "Shell", rig, active=False,
    comps=[comp("PhysicsBody", mass=0.01, drag=0.5), comp("SphereCollider", radius=0.01)])
objects[-1]["layer"] = 2
obj("shell_case", "Shell Case", rig, active=False, layer=2, scale=[0.012, 0.02, 0.012],
    comps=[mesh("Cylinder", "Brass")])

SKIN, SLEEVE = "Skin", "Sleeve"


def arms(prefix, rig_id, right_hand, left_hand):
    """Forearms and hands: the right one on the grip, the left one supporting."""
    for side, hand in (("Right", right_hand), ("Left", left_hand)):
        if hand is None:
            continue
        arm = obj(f"{prefix}_{side.lower()}_arm", f"{side}Arm", rig_id, pos=hand)
        part(f"{prefix}_{side.lower()}_hand", "Hand", arm, "Box", SKIN, [0, 0, 0], [0.055, 0.06, 0.09])
        part(f"{prefix}_{side.lower()}_forearm", "Forearm", arm, "Capsule", SLEEVE, [0.01 if side == "Right" else -0.01,
             -0.06, -0.17], [0.075, 0.15, 0.075], rot=[70, 0, 0])


def weapon(index, wid, name, fields, build, clips, sprint="Rifle", hip=(0.17, -0.22, 0.48)):
    """A weapon under the holder: the behaviour, its sprint node, the model with its clips and its rig."""
    w = f"w_{wid}"
    model = f"{w}_model"
    sprint_clips = [
        clip("RifleSprinting", 1.0, [curve("Sprint/Transform.localEulerAngles.x", [[0, 0], [1, 12]]),
                                     curve("Sprint/Transform.localEulerAngles.y", [[0, 0], [1, -38]]),
                                     curve("Sprint/Transform.localPosition.y", [[0, 0], [1, -0.04]])], "ClampForever"),
        clip("PistolSprinting", 1.0, [curve("Sprint/Transform.localEulerAngles.x", [[0, 0], [1, 45]]),
                                      curve("Sprint/Transform.localPosition.y", [[0, 0], [1, -0.07]])], "ClampForever")]
    base = dict(playerObj=ref("fps_player"), weaponObj=ref("weapon_holder"), weaponMesh=ref(model),
                haveWeapon=True, PistolSprintAnim=sprint == "Pistol", HeadShoot_Image=ref("headshot_banner"),
                weaponUnzoomXPosition=0, weaponUnzoomYPosition=0, weaponUnzoomZPosition=0,
                weaponSprintXPosition=-0.03, weaponSprintYPosition=-0.02, weaponSprintZPosition=-0.03,
                shellTemplateRB=ref("shell_body"), shellTemplateMesh=ref("shell_case"), shellScale=[0.012, 0.02, 0.012],
                muzzleSmokeParticles=ref("smoke_fx"), barrelSmokeParticles=ref("smoke_fx"), barrelSmokeShots=5,
                fireSnd="RifleShot", reloadSnd="ReloadClick", reloadLastSnd="ReloadLast", noammoSnd="DryFire",
                readySnd="Draw")
    base.update(fields)
    obj(w, name, holder, active=False,
        comps=[comp("ClipPlayer", inlineClips=sprint_clips, playAutomatically=False), comp("WeaponBehavior", **base)])
    sprint_node = obj(f"{w}_sprint", "Sprint", w)
    obj(model, f"{name} Model", sprint_node, pos=list(hip),
        comps=[comp("ClipPlayer", inlineClips=clips, playAutomatically=False)])
    rig_id = obj(f"{w}_rig", "Rig", model)
    build(w, rig_id)
    return w


def ready_clip(length=0.5):
    return clip("Ready", length, [curve("Rig/Transform.localPosition.y", [[0, -0.25], [length, 0]]),
                                  curve("Rig/Transform.localEulerAngles.x", [[0, 35], [length, 0]])])


def neutral_clip():
    return clip("Neutral", 0.15, [curve("Rig/Transform.localPosition.y", [[0, 0], [0.15, 0]]),
                                  curve("Rig/Transform.localEulerAngles.z", [[0, 0], [0.15, 0]])])


def fire_clip(kick, slide=None, travel=0.04, length=0.15):
    c = [curve("Rig/Transform.localEulerAngles.x", [[0, 0], [0.04, -kick], [length, 0]]),
         curve("Rig/Transform.localPosition.z", [[0, 0], [0.04, -0.025], [length, 0]])]
    if slide:
        base_z = slide[1]
        c.append(curve(f"Rig/Gun/{slide[0]}/Transform.localPosition.z",
                       [[0, base_z], [0.05, base_z - travel], [length, base_z]]))
    return clip("Fire", length, c)


def magazine_reload(length, mag_y, left=None):
    c = [curve("Rig/Transform.localEulerAngles.z", [[0, 0], [0.25, -22], [length - 0.3, -22], [length, 0]]),
         curve("Rig/Transform.localEulerAngles.x", [[0, 0], [0.25, 8], [length - 0.3, 8], [length, 0]]),
         curve("Rig/Gun/Magazine/Transform.localPosition.y",
               [[0, mag_y], [0.3, mag_y], [0.55, mag_y - 0.3], [length - 0.6, mag_y - 0.3], [length - 0.35, mag_y],
                [length, mag_y]])]
    if left:
        c.append(curve("Rig/LeftArm/Transform.localPosition.y",
                       [[0, left[1]], [0.3, left[1] - 0.02], [0.55, left[1] - 0.25], [length - 0.6, left[1] - 0.25],
                        [length - 0.35, left[1] - 0.02], [length, left[1]]]))
    return clip("Reload", length, c)


def muzzle(w, gun, z, y=0.0):
    m = obj(f"{w}_muzzle", "Muzzle", gun, pos=[0, y, z])
    # The flash is a small hot oval at the muzzle, flattened to face back down the barrel (at the eye) and no
    # thicker than a card, so it never hides the sights; the gun turns it about the barrel at each shot, so
    # successive shots flicker in different directions, and fades it out in about a tenth of a second.
    obj(f"{w}_flash", "Muzzle Flash", m, layer=2, pos=[0, 0, 0.03], scale=[0.055, 0.035, 0.004],
        comps=[mesh("Sphere", "MuzzleFlash")])
    obj(f"{w}_light", "Muzzle Light", m, comps=[comp("Light", type="Point", intensity=0, range=4,
                                                     color=[1, 0.8, 0.4])])
    obj(f"{w}_eject", "Shell Eject", gun, pos=[0.03, 0.03, 0.02], rot=[0, 60, 0])
    return m


# 0: empty hands.
def build_hands(w, r):
    arms(w, r, [0.02, -0.1, 0.05], [-0.28, -0.1, 0.05])


weapon(0, "hands", "Empty Hands", dict(unarmed=True, haveWeapon=True, bulletsPerClip=0, ammo=0, canZoom=False),
       build_hands, [ready_clip(), neutral_clip()])


# 1: a knife (a first-person melee weapon).
def build_knife(w, r):
    gun = obj(f"{w}_gun", "Gun", r)
    part(f"{w}_handle", "Handle", gun, "Box", "GunDark", [0, 0, 0], [0.025, 0.03, 0.11])
    part(f"{w}_guard", "Guard", gun, "Box", "GunMetal", [0, 0, 0.06], [0.02, 0.06, 0.01])
    part(f"{w}_blade", "Blade", gun, "Box", "Blade", [0, 0.008, 0.15], [0.006, 0.03, 0.17])
    arms(w, r, [0, -0.02, -0.02], None)


knife_swing = lambda name, sign: clip(name, 0.45, [
    curve("Rig/Transform.localEulerAngles.y", [[0, 0], [0.15, sign * 40], [0.3, -sign * 30], [0.45, 0]]),
    curve("Rig/Transform.localPosition.x", [[0, 0], [0.15, sign * 0.08], [0.3, -sign * 0.12], [0.45, 0]]),
    curve("Rig/Transform.localEulerAngles.z", [[0, 0], [0.2, -sign * 30], [0.45, 0]])])
weapon(1, "knife", "Knife", dict(meleeSwingDelay=0.2, damage=40, range=1.6, bulletsPerClip=1, ammo=0, fireRate=0.5,
                                 canZoom=False, semiAuto=True, bulletMask={"value": -5}, fireSnd="KnifeSwing"),
       build_knife, [ready_clip(), neutral_clip(), knife_swing("MeleeSwingLeft", 1), knife_swing("MeleeSwingRight", -1),
                     clip("Fire", 0.1, [])], hip=(0.2, -0.22, 0.45))


# 2: a pistol.
def build_pistol(w, r):
    gun = obj(f"{w}_gun", "Gun", r)
    part(f"{w}_frame", "Frame", gun, "Box", "GunDark", [0, 0, 0], [0.034, 0.035, 0.17])
    part(f"{w}_slide", "Slide", gun, "Box", "GunMetal", [0, 0.032, 0.005], [0.036, 0.03, 0.18])
    part(f"{w}_grip", "Grip", gun, "Box", "GunDark", [0, -0.055, -0.055], [0.032, 0.1, 0.045], rot=[15, 0, 0])
    part(f"{w}_mag", "Magazine", gun, "Box", "GunMetal", [0, -0.095, -0.065], [0.026, 0.03, 0.036], rot=[15, 0, 0])
    part(f"{w}_sight", "Sight", gun, "Box", "GunDark", [0, 0.05, -0.07], [0.012, 0.01, 0.01])
    muzzle(w, gun, 0.1, 0.03)
    arms(w, r, [0, -0.07, -0.08], [-0.02, -0.09, -0.06])


weapon(2, "pistol", "Pistol",
       dict(semiAuto=True, bulletsPerClip=12, bulletsToReload=12, bulletsLeft=12, ammo=60, damage=25, fireRate=0.15,
            reloadTime=1.3, shotSpread=0.004, kickUp=1.5, kickSide=0.8, zoomFOV=55, muzzleFlash=ref("w_pistol_flash"),
            muzzleLightObj=ref("w_pistol_light"), shellEjectPosition=ref("w_pistol_eject"), fireSnd="PistolShot",
            weaponZoomXPosition=-0.17, weaponZoomYPosition=0.145, weaponZoomZPosition=0.05,
            shellEjectPositionZoom=ref("w_pistol_eject")),
       build_pistol, [ready_clip(), neutral_clip(), fire_clip(8, ("Slide", 0.005)),
                      magazine_reload(1.3, -0.095, (0, -0.09))], sprint="Pistol", hip=(0.17, -0.21, 0.48))


# 3: a shotgun loaded shell by shell.
def build_shotgun(w, r):
    gun = obj(f"{w}_gun", "Gun", r)
    part(f"{w}_receiver", "Receiver", gun, "Box", "GunDark", [0, 0, 0], [0.045, 0.06, 0.22])
    part(f"{w}_barrel", "Barrel", gun, "Cylinder", "GunMetal", [0, 0.015, 0.3], [0.026, 0.2, 0.026], rot=[90, 0, 0])
    part(f"{w}_tube", "Tube", gun, "Cylinder", "GunMetal", [0, -0.015, 0.26], [0.022, 0.16, 0.022], rot=[90, 0, 0])
    part(f"{w}_pump", "Pump", gun, "Box", "Wood", [0, -0.018, 0.22], [0.045, 0.04, 0.12])
    part(f"{w}_stock", "Stock", gun, "Box", "Wood", [0, -0.03, -0.2], [0.04, 0.08, 0.2], rot=[-8, 0, 0])
    obj(f"{w}_mag", "Magazine", gun, pos=[0, -0.04, 0.0])
    muzzle(w, gun, 0.5, 0.015)
    arms(w, r, [0, -0.06, -0.1], [0, -0.05, 0.22])


shell_reload = clip("Reload", 0.5, [
    curve("Rig/Transform.localEulerAngles.z", [[0, 0], [0.15, -15], [0.35, -15], [0.5, 0]]),
    curve("Rig/LeftArm/Transform.localPosition.z", [[0, 0.22], [0.2, 0.02], [0.3, 0.02], [0.5, 0.22]]),
    curve("Rig/LeftArm/Transform.localPosition.y", [[0, -0.05], [0.2, -0.09], [0.5, -0.05]])])
weapon(3, "shotgun", "Shotgun",
       dict(semiAuto=True, bulletsPerClip=6, bulletsToReload=1, bulletsLeft=4, ammo=30, damage=12, projectileCount=8,
            fireRate=0.8, reloadTime=0.5, shotSpread=0.035, kickUp=2.5, kickSide=1, force=300,
            muzzleFlash=ref("w_shotgun_flash"), muzzleLightObj=ref("w_shotgun_light"),
            shellEjectPosition=ref("w_shotgun_eject"), fireSnd="ShotgunShot",
            weaponZoomXPosition=-0.17, weaponZoomYPosition=0.15, weaponZoomZPosition=0.02),
       build_shotgun, [ready_clip(), neutral_clip(), fire_clip(10, None, length=0.5), shell_reload,
                       clip("Pump", 0.1, [])], hip=(0.17, -0.22, 0.42))
# The pump racks in the shot's clip.
objects_by_id = {o["id"]: o for o in objects}
for c in objects_by_id["w_shotgun_model"]["components"][0]["fields"]["inlineClips"]:
    if c["name"] == "Fire":
        c["curves"].append(curve("Rig/Gun/Pump/Transform.localPosition.z", [[0, 0.22], [0.2, 0.22], [0.3, 0.14],
                                                                            [0.45, 0.22], [0.5, 0.22]]))
        c["curves"].append(curve("Rig/LeftArm/Transform.localPosition.z", [[0, 0.22], [0.2, 0.22], [0.3, 0.14],
                                                                           [0.45, 0.22], [0.5, 0.22]]))


def build_rifle(w, r, scope=False, long_barrel=False):
    gun = obj(f"{w}_gun", "Gun", r)
    part(f"{w}_receiver", "Receiver", gun, "Box", "GunDark", [0, 0, 0], [0.045, 0.07, 0.3])
    length = 0.32 if long_barrel else 0.2
    part(f"{w}_barrel", "Barrel", gun, "Cylinder", "GunMetal", [0, 0.01, 0.15 + length], [0.02, length, 0.02],
         rot=[90, 0, 0])
    part(f"{w}_handguard", "Handguard", gun, "Box", "GunMetal", [0, 0.005, 0.22], [0.05, 0.055, 0.16])
    part(f"{w}_stock", "Stock", gun, "Box", "GunDark", [0, -0.02, -0.25], [0.04, 0.08, 0.22])
    part(f"{w}_mag", "Magazine", gun, "Box", "GunMetal", [0, -0.09, 0.06], [0.035, 0.13, 0.06], rot=[-12, 0, 0])
    part(f"{w}_bolt", "Bolt", gun, "Box", "GunMetal", [0.028, 0.02, 0.0], [0.01, 0.02, 0.06])
    if scope:
        part(f"{w}_scope", "Scope", gun, "Cylinder", "GunDark", [0, 0.07, 0.0], [0.04, 0.13, 0.04], rot=[90, 0, 0])
        part(f"{w}_lens", "Lens", gun, "Cylinder", "Lens", [0, 0.07, 0.13], [0.035, 0.005, 0.035], rot=[90, 0, 0])
    else:
        part(f"{w}_sight", "Sight", gun, "Box", "GunDark", [0, 0.05, -0.05], [0.02, 0.03, 0.02])
    muzzle(w, gun, 0.15 + 2 * length, 0.01)
    arms(w, r, [0, -0.07, -0.1], [-0.01, -0.05, 0.2])


# 4: a rifle that fires bursts (the fire-mode button goes burst -> automatic -> semi-automatic).
weapon(4, "burst", "Burst Rifle",
       dict(semiAuto=False, burstFire=True, burstShots=3, fireModeSelectable=True, burstAndAuto=True,
            bulletsPerClip=30, bulletsToReload=30, bulletsLeft=30, ammo=90, damage=20, fireRate=0.08,
            reloadTime=1.6, shotSpread=0.006, kickUp=0.8, kickSide=0.4,
            muzzleFlash=ref("w_burst_flash"), muzzleLightObj=ref("w_burst_light"),
            shellEjectPosition=ref("w_burst_eject"), fireSnd="RifleShot",
            weaponZoomXPosition=-0.17, weaponZoomYPosition=0.15, weaponZoomZPosition=0.02),
       lambda w, r: build_rifle(w, r), [ready_clip(), neutral_clip(), fire_clip(3, ("Bolt", 0.0)),
                                        magazine_reload(1.6, -0.09, (-0.01, -0.05))], hip=(0.17, -0.22, 0.42))

# 5: an automatic rifle with view climb that grows over a string.
weapon(5, "rifle", "Rifle",
       dict(semiAuto=False, bulletsPerClip=30, bulletsToReload=30, bulletsLeft=30, ammo=120, damage=18,
            fireRate=0.1, reloadTime=1.75, shotSpread=0.008, kickUp=0.8, kickSide=0.4, useViewClimb=True,
            useRecoilIncrease=True, muzzleFlash=ref("w_rifle_flash"), muzzleLightObj=ref("w_rifle_light"),
            shellEjectPosition=ref("w_rifle_eject"), fireSnd="RifleShot",
            weaponZoomXPosition=-0.17, weaponZoomYPosition=0.15, weaponZoomZPosition=0.02),
       lambda w, r: build_rifle(w, r, long_barrel=True),
       [ready_clip(), neutral_clip(), fire_clip(3, ("Bolt", 0.0)), magazine_reload(1.75, -0.09, (-0.01, -0.05))],
       hip=(0.17, -0.22, 0.40))

# 6: a sniper rifle with a scope and a narrow zoom.
weapon(6, "sniper", "Sniper Rifle",
       dict(semiAuto=True, bulletsPerClip=5, bulletsToReload=5, bulletsLeft=5, ammo=20, damage=100, fireRate=1.0,
            reloadTime=2.0, shotSpread=0.002, zoomFOV=22, zoomSensitivity=0.3, kickUp=1.2, kickSide=0.3,
            muzzleFlash=ref("w_sniper_flash"), muzzleLightObj=ref("w_sniper_light"),
            shellEjectPosition=ref("w_sniper_eject"), fireSnd="SniperShot",
            weaponZoomXPosition=-0.17, weaponZoomYPosition=0.085, weaponZoomZPosition=-0.05),
       lambda w, r: build_rifle(w, r, scope=True, long_barrel=True),
       [ready_clip(), neutral_clip(), fire_clip(12, ("Bolt", 0.0), travel=0.06, length=0.6),
        magazine_reload(2.0, -0.09, (-0.01, -0.05))], hip=(0.17, -0.22, 0.40))

# --- the HUD -----------------------------------------------------------------------------------------

canvas = obj("canvas", "HUD", comps=[comp("Canvas", scaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720]),
                                     rect([0, 0], [1280, 720], anchor=[0.5, 0.5], pivot=None)])
obj("crosshair", "Crosshair", canvas, comps=[rect([0, 0], [4, 4], anchor=[0.5, 0.5], pivot=None), comp("Image", color=[1, 1, 1, 0.9])])
sizes = {2: 14, 3: 40, 4: 22, 5: 26, 6: 8}
for g, s in sizes.items():
    ch = obj(f"crosshair_{g}", f"Crosshair {g}", "crosshair", active=False, comps=[rect([0, 0], [s, s], anchor=[0.5, 0.5], pivot=None)])
    for k, (x, y, w_, h_) in enumerate([(0, s, 2, s * 0.6), (0, -s, 2, s * 0.6), (s, 0, s * 0.6, 2),
                                        (-s, 0, s * 0.6, 2)]):
        obj(f"crosshair_{g}_{k}", "Line", ch, comps=[rect([x, y], [w_, h_], anchor=[0.5, 0.5], pivot=None),
                                                     comp("Image", color=[1, 1, 1, 0.85])])
obj("ammo_hud", "Ammo", canvas, comps=[rect([-150, 60], [240, 60], anchor=[1, 0], pivot=None)])
for k, (dx, color) in enumerate([(2, [0, 0, 0, 0.6]), (0, [1, 0.95, 0.8, 1])]):
    obj(f"ammo_text_{k}", "Ammo Text", "ammo_hud",
        comps=[rect([dx, -dx], [240, 60], anchor=[0.5, 0.5], pivot=None), comp("Text", text="", fontSize=34, color=color,
                                                             alignment="MiddleRight"),
               comp("AmmoText")])
obj("health_slider", "Health", canvas, comps=[rect([180, 50], [280, 20], anchor=[0, 0], pivot=None),
                                              comp("Slider", minValue=0, maxValue=100, value=100)])
obj("headshot_banner", "Head Shot Banner", canvas, active=False,
    comps=[rect([0, 140], [420, 60], anchor=[0.5, 0.5], pivot=None), comp("Text", text="HEAD SHOT  +10", fontSize=40,
                                                      color=[1, 0.85, 0.2, 1], alignment="MiddleCenter")])

# On a touch screen: a stick to walk, a pad to look, and the buttons (the virtual input kit presses the same names).
touch = obj("touch_controls", "Touch Controls", canvas, active=False, comps=[rect([0, 0], [1280, 720], anchor=[0.5, 0.5], pivot=None)])
obj("touch_stick", "Move Stick", touch, comps=[rect([150, 170], [200, 200], anchor=[0, 0], pivot=None),
                                                comp("Image", color=[1, 1, 1, 0.12]),
                                                comp("VirtualJoystick", horizontalAxis="Horizontal",
                                                     verticalAxis="Vertical")])
obj("touch_look", "Look Pad", touch, comps=[rect([-330, 40], [360, 300], anchor=[1, 0.5], pivot=None),
                                             comp("Image", color=[1, 1, 1, 0.04]),
                                             comp("VirtualTouchpad", horizontalAxis="Mouse X", verticalAxis="Mouse Y")])
for k, (label, button, x, y) in enumerate([("FIRE", "Fire1", -70, 200), ("AIM", "Fire2", -170, 240),
                                           ("RELOAD", "Reload", -70, 300), ("NEXT", "NextWeapon", -170, 340),
                                           ("MODE", "FireMode", -70, 400), ("JUMP", "Jump", -270, 200)]):
    b = obj(f"touch_{button.lower()}", f"{label} Button", touch,
            comps=[rect([x, y], [84, 84], anchor=[1, 0], pivot=None), comp("Image", color=[1, 1, 1, 0.18]),
                   comp("VirtualButton", buttonName=button)])
    obj(f"touch_{button.lower()}_label", "Label", b, comps=[rect([0, 0], [84, 84], anchor=[0.5, 0.5], pivot=None),
                                                             comp("Text", text=label, fontSize=16,
                                                                  color=[1, 1, 1, 0.8], alignment="MiddleCenter")])

# --- the range's report ------------------------------------------------------------------------------

obj("range", "Range", comps=[comp("RangeReport", weapons=ref("weapon_holder", "PlayerWeaponsComponent"),
                                  player=ref("fps_player", "FPSPlayerComponent"),
                                  targets=[ref(t, "CharacterDamage") for t in targets])])

# --- the first-person rig as a prefab ---------------------------------------------------------------------
# The rig and its HUD go to assets/prefabs/FirstPersonRig.json (the HUD's canvas under the rig, so that the rig
# switches on and off as a whole); the range places it, and so does the game's level scene.


def subtree(root_ids):
    by_id = {o["id"]: o for o in objects}

    def root_of(o):
        while o.get("parent"):
            o = by_id[o["parent"]]
        return o["id"]

    return {o["id"] for o in objects if root_of(o) in root_ids}


RIG_ID = "fps"
rig_ids = subtree({"fps_rig", "canvas"})
prefab_objects = [dict(o) for o in objects if o["id"] in rig_ids]
for o in prefab_objects:
    if o["id"] == "canvas":
        o["parent"] = "fps_rig"


def outside_refs(value):
    """References from the range into the rig name the prefab's instance."""
    if isinstance(value, dict):
        return {k: (f"{RIG_ID}/{v}" if k in ("ref", "target") and v in rig_ids else outside_refs(v))
                for k, v in value.items()}
    if isinstance(value, list):
        return [outside_refs(v) for v in value]
    return value


scene_objects = []
for o in objects:
    if o["id"] == "fps_rig":
        scene_objects.append({"id": RIG_ID, "prefab": "FirstPersonRig"})
    elif o["id"] not in rig_ids:
        scene_objects.append(outside_refs(o))

for out, objs in ((path("assets", "prefabs", "FirstPersonRig.json"), prefab_objects),
                  (path("assets", "scenes", "ShootingRange.json"), scene_objects)):
    write_scene(out, objs)
    print(f"wrote {os.path.relpath(out)} ({len(objs)} objects)")
