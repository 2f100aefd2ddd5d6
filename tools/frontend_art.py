#!/usr/bin/python3
"""Draws the front-end pictures into assets/ui/ (one PNG per sprite, the file name is the sprite's name).

Needs Debian's python3-pil:  apt-get install python3-pil && /usr/bin/python3 tools/frontend_art.py
Everything is drawn at four times its size and scaled down, so edges come out smooth. The screens are dark
slate with gold, the game's colours; the guns are side views of the five guns of the armory, the fighters
head-and-shoulder portraits with their weapons.
"""
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from assetgen import SS, UI, canvas, save_sprite

GOLD = (242, 193, 78)
GOLD_LIGHT = (255, 226, 140)
GOLD_DARK = (176, 120, 30)
SLATE = (26, 32, 54)
SLATE_LIGHT = (46, 56, 88)
INK = (14, 16, 26)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def vertical_gradient(w, h, top, bottom):
    g = Image.new("RGBA", (1, h))
    for y in range(h):
        c = lerp(top, bottom, y / max(1, h - 1))
        g.putpixel((0, y), c + (255,) if len(c) == 3 else c)
    return g.resize((w, h))


def rounded_mask(w, h, r):
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle((0, 0, w - 1, h - 1), r, fill=255)
    return m


def pill(w, h, top, bottom, border, border_w, radius=None, shine=True, alpha=255):
    """A rounded box with a vertical gradient, a border and a soft shine on its upper half."""
    W, H = w * SS, h * SS
    r = (radius if radius is not None else h // 2) * SS
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    body = vertical_gradient(W, H, top, bottom)
    body.putalpha(Image.eval(rounded_mask(W, H, r), lambda v: v * alpha // 255))
    img.alpha_composite(body)
    if shine:
        # A soft light on the upper half, kept inside the rounded body.
        inset = border_w * SS * 2
        light = Image.new("L", (W, H), 0)
        ImageDraw.Draw(light).rounded_rectangle((inset, inset, W - inset, H // 2), max(1, r - inset), fill=46)
        inner = Image.new("L", (W, H), 0)
        ImageDraw.Draw(inner).rounded_rectangle((inset, inset, W - 1 - inset, H - 1 - inset), max(1, r - inset),
                                                fill=255)
        s = Image.new("RGBA", (W, H), (255, 255, 255, 0))
        s.putalpha(ImageChops.multiply(light.filter(ImageFilter.GaussianBlur(2 * SS)), inner))
        img.alpha_composite(s)
    d = ImageDraw.Draw(img)
    if border_w:
        d.rounded_rectangle((0, 0, W - 1, H - 1), r, outline=border, width=border_w * SS)
    return img


# --- backgrounds ----------------------------------------------------------------------------------------------------

def glow(img, cx, cy, radius, color, strength):
    W, H = img.size
    g = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(g)
    d.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=color + (strength,))
    img.alpha_composite(g.filter(ImageFilter.GaussianBlur(radius / 2)))


def background_consent():
    w, h = 1280, 720
    img = vertical_gradient(w, h, (12, 16, 32), (30, 40, 66))
    glow(img, w // 2, int(h * 0.42), 330, GOLD, 70)
    d = ImageDraw.Draw(img)
    for i in range(-h, w, 46):  # faint diagonal engraving
        d.line((i, h, i + h, 0), fill=(255, 255, 255, 10), width=2)
    img.save(os.path.join(UI, "BackgroundConsent.png"), optimize=True)


def background_menu():
    w, h = 1280, 720
    img = vertical_gradient(w, h, (10, 12, 24), (38, 34, 52))
    glow(img, int(w * 0.5), int(h * 0.35), 360, GOLD, 55)
    d = ImageDraw.Draw(img)
    # A city at dusk along the bottom edge.
    x = 0
    seed = 7
    while x < w:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        bw = 40 + seed % 70
        bh = 60 + (seed >> 8) % 170
        d.rectangle((x, h - bh, x + bw, h), fill=(8, 9, 16, 255))
        for wy in range(h - bh + 12, h - 10, 22):
            for wx in range(x + 8, x + bw - 8, 16):
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                if seed % 5 == 0:
                    d.rectangle((wx, wy, wx + 6, wy + 9), fill=(255, 206, 110, 120))
        x += bw + 4
    img.save(os.path.join(UI, "BackgroundMenu.png"), optimize=True)


# --- panels, buttons, bars ------------------------------------------------------------------------------------------

def panels():
    save_sprite(pill(720, 520, (30, 37, 62), (16, 20, 36), GOLD, 3, radius=26, shine=False, alpha=238), "Panel", 720, 520)
    save_sprite(pill(300, 84, GOLD_LIGHT, GOLD_DARK, (120, 80, 20), 2), "ButtonGold", 300, 84)
    save_sprite(pill(300, 84, SLATE_LIGHT, SLATE, GOLD, 2), "ButtonDark", 300, 84)
    save_sprite(pill(240, 64, (36, 42, 68), (18, 22, 38), GOLD, 2, shine=False, alpha=230), "EarningsBox", 240, 64)
    save_sprite(pill(420, 26, (10, 12, 20), (24, 28, 44), (120, 100, 60), 2, shine=False), "BarFrame", 420, 26)
    save_sprite(pill(412, 18, GOLD_LIGHT, GOLD_DARK, GOLD_DARK, 0), "BarFill", 412, 18)
    save_sprite(pill(420, 56, (238, 96, 80), (170, 40, 36), (90, 20, 20), 2), "NoticeRed", 420, 56)
    save_sprite(pill(120, 30, GOLD_LIGHT, GOLD, GOLD_DARK, 1), "NoticeGold", 120, 30)
    save_sprite(pill(210, 150, (40, 48, 78), (20, 24, 42), GOLD, 3, radius=18, shine=True), "LevelCard", 210, 150)
    veil, d = canvas(210, 150)
    d.rounded_rectangle((0, 0, 210 * SS - 1, 150 * SS - 1), 18 * SS, fill=(6, 8, 14, 190))
    veil.alpha_composite(lock_image(70), (70 * SS, 40 * SS))
    save_sprite(veil, "LockVeil", 210, 150)


def mode_card(name, symbol):
    w, h = 600, 120
    img = pill(w, h, (44, 52, 86), (22, 26, 46), GOLD, 3, radius=22)
    d = ImageDraw.Draw(img)
    cx, cy, r = 70 * SS, 60 * SS, 40 * SS
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=GOLD + (255,), outline=GOLD_DARK, width=3 * SS)
    symbol(d, cx, cy, r)
    save_sprite(img, name, w, h)


def crossed_swords(d, cx, cy, r):
    for sign in (-1, 1):
        a = math.radians(45 * sign)
        dx, dy = math.sin(a) * r * 0.75, math.cos(a) * r * 0.75
        d.line((cx - dx, cy + dy, cx + dx, cy - dy), fill=INK, width=int(r * 0.16))
        gx, gy = cx - dx * 0.55, cy + dy * 0.55
        d.line((gx - dy * 0.3, gy - dx * 0.3, gx + dy * 0.3, gy + dx * 0.3), fill=INK, width=int(r * 0.14))


def crosshair(d, cx, cy, r):
    k = r * 0.62
    d.ellipse((cx - k, cy - k, cx + k, cy + k), outline=INK, width=int(r * 0.13))
    d.line((cx - r * 0.85, cy, cx + r * 0.85, cy), fill=INK, width=int(r * 0.1))
    d.line((cx, cy - r * 0.85, cx, cy + r * 0.85), fill=INK, width=int(r * 0.1))
    d.ellipse((cx - r * 0.12, cy - r * 0.12, cx + r * 0.12, cy + r * 0.12), fill=INK)


# --- icons ----------------------------------------------------------------------------------------------------------

def lock_image(size):
    img, d = canvas(size, size)
    s = size * SS
    d.rounded_rectangle((s * 0.16, s * 0.44, s * 0.84, s * 0.94), s * 0.1, fill=GOLD + (255,), outline=GOLD_DARK,
                        width=max(1, s // 24))
    d.arc((s * 0.28, s * 0.08, s * 0.72, s * 0.62), 180, 360, fill=(205, 205, 215, 255), width=s // 9)
    d.line((s * 0.28 + s // 18, s * 0.35, s * 0.28 + s // 18, s * 0.46), fill=(205, 205, 215, 255), width=s // 9)
    d.line((s * 0.72 - s // 18, s * 0.35, s * 0.72 - s // 18, s * 0.46), fill=(205, 205, 215, 255), width=s // 9)
    d.ellipse((s * 0.44, s * 0.58, s * 0.56, s * 0.70), fill=INK)
    d.rectangle((s * 0.475, s * 0.66, s * 0.525, s * 0.82), fill=INK)
    return img


def icons():
    save_sprite(lock_image(64), "IconLock", 64, 64)

    img, d = canvas(64, 64)
    s = 64 * SS
    d.ellipse((2 * SS, 2 * SS, s - 2 * SS, s - 2 * SS), fill=GOLD_DARK)
    d.ellipse((6 * SS, 4 * SS, s - 6 * SS, s - 8 * SS), fill=GOLD)
    d.ellipse((14 * SS, 12 * SS, s - 14 * SS, s - 16 * SS), outline=GOLD_LIGHT, width=3 * SS)
    star(d, s / 2, s / 2 - 2 * SS, 12 * SS, GOLD_DARK)
    save_sprite(img, "IconCoin", 64, 64)

    for name, direction in (("IconArrowLeft", -1), ("IconArrowRight", 1)):
        img = pill(88, 88, SLATE_LIGHT, SLATE, GOLD, 3)
        d = ImageDraw.Draw(img)
        s = 88 * SS
        c = s / 2
        pts = [(c - direction * s * 0.12, c - s * 0.22), (c + direction * s * 0.14, c), (c - direction * s * 0.12,
                                                                                           c + s * 0.22)]
        d.line(pts, fill=GOLD, width=int(s * 0.09), joint="curve")
        save_sprite(img, name, 88, 88)

    img = pill(72, 72, SLATE_LIGHT, SLATE, GOLD, 3)
    d = ImageDraw.Draw(img)
    s = 72 * SS
    shield = [(s * 0.5, s * 0.18), (s * 0.76, s * 0.28), (s * 0.72, s * 0.58), (s * 0.5, s * 0.82), (s * 0.28, s * 0.58),
              (s * 0.24, s * 0.28)]
    d.polygon(shield, fill=GOLD)
    d.line([(s * 0.38, s * 0.5), (s * 0.47, s * 0.6), (s * 0.63, s * 0.38)], fill=INK, width=int(s * 0.07))
    save_sprite(img, "IconShield", 72, 72)


def star(d, cx, cy, r, color):
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        k = r if i % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * k, cy - math.sin(a) * k))
    d.polygon(pts, fill=color)


def emblem():
    w = h = 256
    img, d = canvas(w, h)
    s = w * SS
    glow(img, s // 2, s // 2, s // 3, GOLD, 90)
    slate = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    sd = ImageDraw.Draw(slate)
    sd.rounded_rectangle((s * 0.26, s * 0.14, s * 0.74, s * 0.86), s * 0.06, fill=GOLD + (255,), outline=GOLD_DARK,
                         width=4 * SS)
    sd.rounded_rectangle((s * 0.31, s * 0.2, s * 0.69, s * 0.8), s * 0.04, outline=GOLD_LIGHT, width=2 * SS)
    for i, y in enumerate((0.32, 0.42, 0.52, 0.62)):  # engraved lines of an old script
        sd.line((s * 0.37, s * y, s * (0.63 - 0.05 * (i % 2)), s * y), fill=GOLD_DARK, width=3 * SS)
    star(sd, s * 0.5, s * 0.72, s * 0.05, GOLD_DARK)
    slate = slate.rotate(-12, resample=Image.BICUBIC, center=(s / 2, s / 2))
    img.alpha_composite(slate)
    save_sprite(img, "Emblem", w, h)


# --- the guns of the armory (side views, muzzle to the right) ----------------------------------------------------------

def metal(img, polygon, top=(128, 134, 148), bottom=(44, 48, 58), outline=(16, 18, 24)):
    W, H = img.size
    m = Image.new("L", (W, H), 0)
    ImageDraw.Draw(m).polygon(polygon, fill=255)
    ys = [p[1] for p in polygon]
    y0, y1 = int(min(ys)), int(max(ys)) + 1
    g = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    g.paste(vertical_gradient(W, max(1, y1 - y0), top, bottom), (0, y0))
    g.putalpha(m)
    img.alpha_composite(g)
    ImageDraw.Draw(img).polygon(polygon, outline=outline, width=2 * SS)


WOOD = ((168, 108, 60), (96, 56, 28))
POLY = ((70, 74, 82), (28, 30, 36))


def gun(name, parts):
    w, h = 480, 185
    img, _ = canvas(w, h)
    glow(img, w * SS // 2, h * SS // 2, 80 * SS, GOLD, 40)
    for poly, colors in parts:
        pts = [(x * SS, y * SS) for x, y in poly]
        if colors:
            metal(img, pts, *colors)
        else:
            metal(img, pts)
    save_sprite(img, name, w, h)


def guns():
    gun("GunPistol", [
        ([(150, 60), (330, 60), (336, 66), (336, 92), (150, 92)], None),                        # slide
        ([(150, 92), (300, 92), (300, 104), (150, 104)], POLY),                                # frame
        ([(160, 100), (214, 100), (200, 166), (150, 166)], POLY),                              # grip
        ([(214, 104), (240, 104), (244, 122), (228, 126), (214, 112)], POLY),                  # trigger guard
        ([(320, 54), (328, 54), (328, 60), (320, 60)], None),                                  # sight
    ])
    gun("GunShotgun", [
        ([(60, 72), (250, 66), (250, 100), (60, 112)], WOOD),                                  # stock
        ([(250, 62), (330, 62), (330, 98), (250, 100)], None),                                 # receiver
        ([(330, 66), (470, 66), (470, 80), (330, 80)], None),                                  # barrel
        ([(330, 84), (440, 84), (440, 96), (330, 96)], None),                                  # magazine tube
        ([(360, 82), (430, 82), (430, 104), (360, 104)], WOOD),                                # pump
        ([(262, 100), (296, 100), (300, 122), (270, 122)], POLY),                              # trigger guard
    ])
    gun("GunBurstRifle", [
        ([(40, 70), (140, 74), (140, 104), (52, 124), (40, 124)], POLY),                       # stock
        ([(140, 64), (330, 64), (330, 100), (140, 100)], None),                                # receiver
        ([(330, 72), (460, 72), (460, 84), (330, 84)], None),                                  # barrel
        ([(330, 64), (410, 64), (410, 96), (330, 96)], POLY),                                  # handguard
        ([(220, 100), (252, 100), (262, 164), (232, 166)], POLY),                              # magazine
        ([(170, 100), (200, 100), (190, 150), (162, 150)], POLY),                              # grip
        ([(200, 50), (290, 50), (290, 64), (200, 64)], POLY),                                  # carry rail
    ])
    gun("GunAssaultRifle", [
        ([(36, 74), (150, 70), (150, 104), (48, 126), (36, 126)], WOOD),                       # stock
        ([(150, 64), (320, 62), (320, 100), (150, 102)], None),                                # receiver
        ([(320, 70), (468, 70), (468, 82), (320, 82)], None),                                  # barrel
        ([(320, 62), (400, 64), (400, 96), (320, 96)], WOOD),                                  # handguard
        ([(226, 100), (258, 100), (290, 160), (262, 170)], None),                              # curved magazine
        ([(172, 102), (204, 102), (192, 152), (164, 152)], WOOD),                              # grip
        ([(430, 60), (438, 60), (438, 70), (430, 70)], None),                                  # front sight
    ])
    gun("GunSniper", [
        ([(24, 78), (150, 74), (150, 106), (40, 128), (24, 128)], WOOD),                       # stock
        ([(150, 72), (290, 72), (290, 102), (150, 102)], None),                                # receiver
        ([(290, 80), (472, 80), (472, 90), (290, 90)], None),                                  # long barrel
        ([(170, 40), (300, 40), (300, 60), (170, 60)], POLY),                                  # scope
        ([(156, 36), (176, 36), (176, 64), (156, 64)], POLY),                                  # scope eye end
        ([(294, 34), (318, 34), (318, 66), (294, 66)], POLY),                                  # scope objective
        ([(200, 60), (212, 60), (212, 72), (200, 72)], None),                                  # mount
        ([(250, 60), (262, 60), (262, 72), (250, 72)], None),                                  # mount
        ([(176, 102), (206, 102), (196, 150), (168, 150)], WOOD),                              # grip
        ([(226, 102), (250, 102), (250, 124), (226, 124)], None),                              # magazine
    ])


# --- the fighters ---------------------------------------------------------------------------------------------------

def fighter(name, skin, hair, jacket, weapon, long_hair=False):
    w, h = 280, 380
    img, d = canvas(w, h)
    S = SS
    glow(img, 140 * S, 190 * S, 70 * S, jacket, 90)
    # shoulders and jacket
    d.rounded_rectangle((40 * S, 250 * S, 240 * S, 420 * S), 70 * S, fill=jacket + (255,), outline=INK,
                        width=3 * S)
    d.polygon([(110 * S, 250 * S), (140 * S, 300 * S), (170 * S, 250 * S)], fill=(230, 226, 214, 255))
    # neck and head
    d.rectangle((122 * S, 200 * S, 158 * S, 260 * S), fill=skin + (255,))
    if long_hair:
        # Behind the head, and down past the shoulders at both sides; the neck stays clear.
        d.rounded_rectangle((78 * S, 90 * S, 202 * S, 210 * S), 56 * S, fill=hair + (255,))
        d.rounded_rectangle((76 * S, 150 * S, 110 * S, 292 * S), 16 * S, fill=hair + (255,))
        d.rounded_rectangle((170 * S, 150 * S, 204 * S, 292 * S), 16 * S, fill=hair + (255,))
    d.ellipse((86 * S, 80 * S, 194 * S, 222 * S), fill=skin + (255,), outline=INK, width=3 * S)
    d.chord((82 * S, 70 * S, 198 * S, 180 * S), 180, 360, fill=hair + (255,))
    # eyes and brows
    for ex in (118, 162):
        d.ellipse(((ex - 7) * S, 146 * S, (ex + 7) * S, 158 * S), fill=INK)
        d.line(((ex - 12) * S, 136 * S, (ex + 12) * S, 132 * S if ex < 140 else 136 * S), fill=hair, width=4 * S)
    d.arc((122 * S, 176 * S, 158 * S, 196 * S), 20, 160, fill=INK, width=3 * S)
    weapon(d, S)
    save_sprite(img, name, w, h)


def knife(d, S):
    d.polygon([(200 * S, 330 * S), (262 * S, 210 * S), (270 * S, 214 * S), (214 * S, 338 * S)],
              fill=(214, 220, 230, 255), outline=INK)
    d.rounded_rectangle((188 * S, 330 * S, 222 * S, 370 * S), 6 * S, fill=(60, 40, 30, 255))


def crowbar(d, S):
    d.line((60 * S, 370 * S, 236 * S, 150 * S), fill=(180, 40, 36), width=14 * S)
    d.arc((214 * S, 120 * S, 264 * S, 170 * S), 180, 330, fill=(180, 40, 36), width=14 * S)


def shovel(d, S):
    d.line((230 * S, 380 * S, 230 * S, 170 * S), fill=(140, 96, 56), width=12 * S)
    d.polygon([(204 * S, 170 * S), (256 * S, 170 * S), (250 * S, 110 * S), (230 * S, 90 * S), (210 * S, 110 * S)],
              fill=(150, 156, 168, 255), outline=INK)


def bat(d, S):
    d.line((52 * S, 372 * S, 250 * S, 130 * S), fill=(196, 150, 96), width=16 * S)
    d.line((190 * S, 203 * S, 256 * S, 122 * S), fill=(196, 150, 96), width=26 * S)


def iron_fist(d, S):
    d.rounded_rectangle((188 * S, 280 * S, 262 * S, 350 * S), 18 * S, fill=(90, 96, 110, 255), outline=INK,
                        width=3 * S)
    for i in range(4):
        d.ellipse(((190 + i * 18) * S, 272 * S, (206 + i * 18) * S, 290 * S), fill=(196, 200, 210, 255))


def fighters():
    fighter("FighterMara", (236, 196, 164), (52, 30, 20), (128, 36, 48), knife, long_hair=True)
    fighter("FighterBruno", (196, 140, 104), (30, 26, 24), (54, 74, 60), crowbar)
    fighter("FighterInes", (224, 176, 140), (150, 60, 30), (60, 70, 120), shovel, long_hair=True)
    fighter("FighterKofi", (120, 80, 56), (20, 18, 18), (170, 120, 40), bat)
    fighter("FighterVera", (240, 210, 190), (210, 200, 180), (80, 50, 110), iron_fist, long_hair=True)


if __name__ == "__main__":
    os.makedirs(UI, exist_ok=True)
    background_consent()
    background_menu()
    panels()
    mode_card("ModeLevels", crossed_swords)
    mode_card("ModeStory", crosshair)
    icons()
    emblem()
    guns()
    fighters()
