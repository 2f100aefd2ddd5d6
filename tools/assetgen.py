"""What the asset generators in tools/ share: the tree's folders, scene data (objects, components,
references), writing the JSON files the way the tree keeps them, and supersampled pictures.

    from assetgen import SceneObjects, comp, ref, mesh, write_scene

Scene objects keep their keys in the order the files have them, so that running a generator again
over unchanged input rewrites the same bytes. Pictures need Debian's python3-pil; the scene
helpers need nothing beyond Python itself.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def path(*parts):
    """A path below the tree's top folder: path("assets", "scenes", "Sandbox.json")."""
    return os.path.join(ROOT, *parts)


# --- scene data ------------------------------------------------------------------------------------------

class SceneObjects(list):
    """The objects of a scene or prefab in the order they are written, each id once.

    add() writes id, name, parent, tag, layer, position, rotation, scale, the active flag (only when
    off), any further keys, then the components. `active_first` puts the active flag before the
    transform and `always_components` writes an empty component list too: the shooting range's file
    has its keys that way. `round_to` rounds what the transform's lists hold (computed places).
    """

    def __init__(self, active_first=False, always_components=False, round_to=None):
        super().__init__()
        self.ids = set()
        self.active_first = active_first
        self.always_components = always_components
        self.round_to = round_to  # decimals of the positions, rotations and scales written; None: as given

    def add(self, id, name=None, parent=None, pos=None, rot=None, scale=None, tag=None, layer=None, active=True,
            comps=(), **extra):
        assert id not in self.ids, id
        self.ids.add(id)
        o = {"id": id, "name": name or id}
        if parent:
            o["parent"] = parent
        if tag:
            o["tag"] = tag
        if layer is not None:
            o["layer"] = layer
        if not active and self.active_first:
            o["active"] = False
        for key, value in (("position", pos), ("rotation", rot), ("scale", scale)):
            if value is not None:
                o[key] = self.rounded(value)
        if not active and not self.active_first:
            o["active"] = False
        o.update(extra)
        if comps or self.always_components:
            o["components"] = list(comps)
        self.append(o)
        return id

    def rounded(self, value):
        if self.round_to is None or not isinstance(value, (list, tuple)):
            return value
        return [round(v, self.round_to) for v in value]

    def find(self, id):
        return next(o for o in self if o["id"] == id)

    def take(self, other):
        """Moves the objects of another list (a part of the scene built on its own) to the end of this one."""
        for o in other:
            assert o["id"] not in self.ids, o["id"]
            self.ids.add(o["id"])
            self.append(o)


def comp(type_, _id=None, _enabled=None, **fields):
    """A component of `type_` with its scene-data fields; `_id` names it for references, `_enabled`
    switches it off or on."""
    c = {"type": type_}
    if _id:
        c["id"] = _id
    if _enabled is not None:
        c["enabled"] = _enabled
    if fields:
        c["fields"] = fields
    return c


def ref(id, component=None):
    """A reference to the object `id`, or to its component of that type."""
    r = {"ref": id}
    if component:
        r["component"] = component
    return r


def mesh(kind, material):
    return comp("MeshRenderer", mesh=kind, materials=[material])


def box(size=(1, 1, 1), center=(0, 0, 0), trigger=False, **extra):
    return comp("BoxCollider", size=list(size), center=list(center), isTrigger=trigger, **extra)


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    """A UI element's RectTransform: `size` at `pos` from its anchor (both corners on one point), or
    stretched over its parent; `pivot` None leaves the pivot at the element's centre unwritten."""
    if stretch:
        f = {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    else:
        f = {"anchorMin": list(anchor), "anchorMax": list(anchor)}
        if pivot is not None:
            f["pivot"] = list(pivot)
        f.update({"anchoredPosition": list(pos), "sizeDelta": list(size)})
    return {"type": "RectTransform", "fields": f}


# --- writing -----------------------------------------------------------------------------------------------

def write_scene(file, objects):
    """A scene file with one object a line, as the scenes in assets/scenes/ are kept."""
    lines = ",\n".join("  " + json.dumps(o, separators=(", ", ": ")) for o in objects)
    with open(file, "w") as f:
        f.write('{"objects": [\n' + lines + "\n]}\n")


def write_json(file, data, compact_depth=3):
    """JSON with one line per entry down to `compact_depth` (see dumps)."""
    with open(file, "w") as f:
        f.write(dumps(data, compact_depth) + "\n")


def dumps(value, compact_depth, depth=0):
    """JSON with one line per entry down to `compact_depth` (and for anything longer than a line), and
    everything below that or short enough on one line."""
    flat = json.dumps(value)
    if depth >= compact_depth or not isinstance(value, (dict, list)) or not value or len(flat) + 2 * depth < 112:
        return flat
    pad = "  " * (depth + 1)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dumps(v, compact_depth, depth + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * depth + "}"
    items = [pad + dumps(v, compact_depth, depth + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + "  " * depth + "]"


# --- pictures ----------------------------------------------------------------------------------------------

UI = path("assets", "ui")  # every PNG here is a sprite named after its file
SS = 4  # pictures are drawn at four times their size and scaled down, so edges come out smooth


def canvas(w, h, fill=(0, 0, 0, 0)):
    """A transparent (or `fill`) picture of w x h at the supersampled size, and a pen on it."""
    from PIL import Image, ImageDraw

    img = Image.new("RGBA", (w * SS, h * SS), fill)
    return img, ImageDraw.Draw(img)


def save_sprite(img, name, w, h):
    """Scales a supersampled picture down to w x h and writes it as the sprite `name`."""
    from PIL import Image

    img.resize((w, h), Image.LANCZOS).save(os.path.join(UI, name + ".png"), optimize=True)


def melee_items(o, parent, dagger_at, shield_at, reach=1.0):
    """The dagger and the shield she can pick up: their bodies, pick-up spheres of `reach`, hit volumes and looks."""
    d = o.add("dagger", "Dagger", parent, tag="Weapon", pos=dagger_at, rot=[0, 20, 90], comps=[
        comp("PhysicsBody", mass=1.0),
        box([0.06, 0.85, 0.06], [0, -0.38, 0]),
        comp("SphereCollider", radius=reach, isTrigger=True),
        comp("MeleeWeapon", ATK_ID=1, MoveSet_ID=1, damage={"value": 40, "recoil_id": 1},
             top=ref("dagger_tip"), center=ref("dagger_edge"), bottom=ref("dagger_hilt")),
        comp("CollectableMelee", handler="handler@Dagger", message="Pick up Dagger"),
    ])
    o.add("dagger_grip", "Grip", d, pos=[0, 0.02, 0], scale=[0.035, 0.13, 0.035], layer=2,
          comps=[mesh("Cylinder", "Leather")])
    o.add("dagger_guard", "Guard", d, pos=[0, -0.06, 0], scale=[0.16, 0.025, 0.04], layer=2,
          comps=[mesh("Box", "Brass")])
    o.add("dagger_blade", "Blade", d, pos=[0, -0.45, 0], scale=[0.05, 0.72, 0.012], layer=2,
          comps=[mesh("Box", "Blade")])
    for id, name in (("dagger_a", "DaggerA"), ("dagger_b", "DaggerB"), ("dagger_c", "DaggerC")):
        o.add(id, name, d, tag="PlayerBody", layer=2,
              comps=[box([0.1, 0.74, 0.1], [0, -0.46, 0], True, _enabled=False)])
    for id, name, y, h in (("dagger_tip", "DaggerTip", -0.72, 0.22), ("dagger_edge", "DaggerEdge", -0.46, 0.3),
                           ("dagger_hilt", "DaggerHilt", -0.2, 0.22)):
        o.add(id, name, d, layer=2, comps=[box([0.1, h, 0.1], [0, y, 0], True), comp("HitBox")])

    s = o.add("shield", "Shield", parent, tag="Weapon", pos=shield_at, rot=[90, 0, 0], comps=[
        comp("PhysicsBody", mass=2.0),
        box([0.5, 0.56, 0.05]),
        comp("SphereCollider", radius=reach, isTrigger=True),
        comp("MeleeShield", MoveSet_ID=1, Recoil_ID=1, defenseRate=100, breakAttack=True),
        comp("CollectableMelee", handler="handler@Shield", message="Pick up Shield"),
    ])
    o.add("shield_board", "Board", s, scale=[0.5, 0.56, 0.04], layer=2, comps=[mesh("Box", "ShieldWood")])
    o.add("shield_rim", "Rim", s, pos=[0, 0, -0.02], scale=[0.54, 0.08, 0.03], layer=2, comps=[mesh("Box", "Brass")])
    o.add("shield_boss", "Boss", s, pos=[0, 0, -0.035], scale=[0.12, 0.12, 0.05], layer=2,
          comps=[mesh("Sphere", "Brass")])
