#!/usr/bin/env python3
"""Draws the surfaces of the painting level into content/textures/: the primer layer
that the roller clears (opaque, dusty grey) and the finished paint of the two walls
that shows where it is gone. Uses the menu pictures' canvas (plain Python).

    python3 content/textures/make_paint_textures.py

The primer is 256 x 192 texels over a 3.6 x 2.7 m wall panel (about 70 texels per
metre, so a 24 x 8 brush is the roller's 0.34 m sleeve).
"""
import random

from make_textures import Canvas, YELLOW

W, H = 256, 192
FRESH = (96, 164, 204)   # the new coat
BAND = YELLOW            # the company band on the right wall


def primer():
    rnd = random.Random(16)
    c = Canvas(W, H, (178, 174, 166, 255))
    # Dust and old filler: soft blotches, then fine specks.
    for _ in range(90):
        g = rnd.randint(150, 200)
        c.circle(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(3, 14), (g, g - 4, g - 12, 70))
    for _ in range(900):
        g = rnd.randint(120, 215)
        x, y = rnd.randrange(W), rnd.randrange(H)
        c.rect(x, y, x + 1, y + 1, (g, g - 3, g - 10, 255))
    # Joints of the rendered blocks behind.
    for y in range(0, H, 48):
        c.rect(0, y, W, y + 1, (150, 146, 140, 255))
    return c


def finish(band):
    rnd = random.Random(7 if band else 5)
    c = Canvas(W, H, FRESH + (255,))
    # Roller lanes: faint vertical variation of the fresh coat.
    for x in range(0, W, 2):
        d = rnd.randint(-6, 6)
        c.rect(x, 0, x + 2, H, (FRESH[0] + d, FRESH[1] + d, FRESH[2] + d, 90))
    if band:
        c.rect(0, 120, W, 136, BAND + (255,))   # texel rows count from the top here
    return c


if __name__ == "__main__":
    primer().save("paint_primer.png")
    finish(False).save("paint_wall_left.png")
    finish(True).save("paint_wall_right.png")
    print("paint textures written")
