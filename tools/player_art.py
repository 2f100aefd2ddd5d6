#!/usr/bin/python3
"""Draws the third-person HUD's pictures into assets/ui/ (one PNG per sprite, the file name is the sprite's name).

Needs Debian's python3-pil:  apt-get install python3-pil && /usr/bin/python3 tools/player_art.py
Drawn white (the scenes tint them) at four times their size and scaled down, so edges come out smooth: the touch
stick's ring and knob, the round action button, the lock-on reticle, and the interaction prompt's key and pad icons.
"""
import os

from assetgen import SS, UI, canvas, save_sprite


def ring(size, width, fill_alpha):
    img, d = canvas(size, size)
    S = size * SS
    d.ellipse((0, 0, S - 1, S - 1), fill=(255, 255, 255, fill_alpha))
    d.ellipse((0, 0, S - 1, S - 1), outline=(255, 255, 255, 255), width=width * SS)
    return img


def reticle(size):
    """Four corner brackets round a small centre dot: the marker over a locked target."""
    img, d = canvas(size, size)
    S = size * SS
    arm, w = S * 0.32, 3 * SS
    for cx in (0, 1):
        for cy in (0, 1):
            x0 = 0 if cx == 0 else S - 1
            y0 = 0 if cy == 0 else S - 1
            sx = 1 if cx == 0 else -1
            sy = 1 if cy == 0 else -1
            d.line((x0, y0 + sy * w / 2, x0 + sx * arm, y0 + sy * w / 2), fill=(255, 255, 255, 255), width=w)
            d.line((x0 + sx * w / 2, y0, x0 + sx * w / 2, y0 + sy * arm), fill=(255, 255, 255, 255), width=w)
    r = S * 0.06
    d.ellipse((S / 2 - r, S / 2 - r, S / 2 + r, S / 2 + r), fill=(255, 255, 255, 255))
    return img


def key_icon(size, letter_strokes):
    """A keyboard key with a letter drawn in strokes (no font needed)."""
    img, d = canvas(size, size)
    S = size * SS
    d.rounded_rectangle((2 * SS, 2 * SS, S - 2 * SS, S - 2 * SS), 10 * SS, fill=(255, 255, 255, 60),
                        outline=(255, 255, 255, 255), width=3 * SS)
    for (x0, y0, x1, y1) in letter_strokes:
        d.line((x0 * S, y0 * S, x1 * S, y1 * S), fill=(255, 255, 255, 255), width=4 * SS)
    return img


def pad_icon(size):
    """The gamepad's bottom face button: a filled circle with an A cut into it."""
    img, d = canvas(size, size)
    S = size * SS
    d.ellipse((2 * SS, 2 * SS, S - 2 * SS, S - 2 * SS), fill=(255, 255, 255, 255))
    clear = (0, 0, 0, 0)
    d.line((0.33 * S, 0.72 * S, 0.5 * S, 0.28 * S), fill=clear, width=4 * SS)
    d.line((0.5 * S, 0.28 * S, 0.67 * S, 0.72 * S), fill=clear, width=4 * SS)
    d.line((0.4 * S, 0.56 * S, 0.6 * S, 0.56 * S), fill=clear, width=4 * SS)
    return img


def main():
    os.makedirs(UI, exist_ok=True)
    save_sprite(ring(160, 3, 40), "TouchRing", 160, 160)
    save_sprite(ring(64, 2, 150), "TouchKnob", 64, 64)
    save_sprite(ring(96, 3, 60), "TouchButton", 96, 96)
    save_sprite(reticle(64), "LockOnReticle", 64, 64)
    # The interaction key, E.
    e = [(0.36, 0.28, 0.36, 0.72), (0.36, 0.28, 0.64, 0.28), (0.36, 0.5, 0.6, 0.5), (0.36, 0.72, 0.64, 0.72)]
    save_sprite(key_icon(48, e), "PromptKey", 48, 48)
    save_sprite(pad_icon(48), "PromptPad", 48, 48)


if __name__ == "__main__":
    main()
