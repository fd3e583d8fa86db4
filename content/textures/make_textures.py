#!/usr/bin/env python3
"""Draws the game's menu pictures into content/textures/: the level pictures (one
playable and one locked version per level), the menu backdrop, the splash logo and
the white UI icons. Plain Python (zlib only): shapes are filled at twice the size
and averaged down, which smooths their edges.

    python3 content/textures/make_textures.py           # writes the pictures
    python3 content/textures/make_textures.py --check   # compares them with the files

The palette is the game's: slate and steel blues, safety yellow, signal orange,
concrete grey. Level numbers and names are set in type by the menu itself, so the
pictures carry no text and stay readable at any size.
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))
# --check: nothing is written; each picture is compared with its file, and the names of
# those that differ (or are missing) are collected here.
CHECK = "--check" in sys.argv[1:]
DIFFERENT = []

SLATE = (30, 42, 56)
SLATE2 = (43, 58, 77)
STEEL = (58, 110, 165)
SKY_TOP = (126, 176, 222)
SKY_LOW = (214, 232, 245)
YELLOW = (242, 183, 5)
ORANGE = (232, 119, 46)
CONCRETE = (154, 165, 177)
LIGHT = (244, 241, 234)
GREEN = (59, 178, 115)
RED = (214, 69, 69)
WATER = (52, 120, 170)
GRASS = (104, 160, 86)
WHITE = (255, 255, 255)


class Canvas:
    """An RGBA picture with alpha-blended shape fills."""

    def __init__(self, w, h, color=(0, 0, 0, 0)):
        self.w, self.h = w, h
        c = color if len(color) == 4 else color + (255,)
        self.px = bytearray(bytes(c) * (w * h))

    def blend(self, x, y, color, a):
        i = (y * self.w + x) * 4
        p = self.px
        if a >= 255:
            p[i:i + 4] = bytes((color[0], color[1], color[2], 255))
            return
        da = p[i + 3]
        oa = a + da * (255 - a) // 255
        if oa == 0:
            return
        for k in range(3):
            p[i + k] = (color[k] * a + p[i + k] * da * (255 - a) // 255) // oa
        p[i + 3] = oa

    def span(self, y, x0, x1, color):
        a = color[3] if len(color) == 4 else 255
        x0 = max(0, int(math.ceil(x0 - 0.5)))
        x1 = min(self.w, int(math.ceil(x1 - 0.5)))
        if x1 <= x0 or y < 0 or y >= self.h:
            return
        if a == 0:  # a fully transparent colour cuts a hole
            i = (y * self.w + x0) * 4
            self.px[i:i + (x1 - x0) * 4] = bytes(4 * (x1 - x0))
        elif a >= 255:
            i = (y * self.w + x0) * 4
            self.px[i:i + (x1 - x0) * 4] = bytes((color[0], color[1], color[2], 255)) * (x1 - x0)
        else:
            for x in range(x0, x1):
                self.blend(x, y, color, a)

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            self.span(y, x0, x1, color)

    def poly(self, pts, color):
        """Even-odd fill, sampled at pixel centres."""
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                self.span(y, xs[k], xs[k + 1], color)

    def circle(self, cx, cy, r, color, r2=None):
        """A disc, or a ring from r2 to r."""
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            dy = y + 0.5 - cy
            if abs(dy) > r:
                continue
            dx = math.sqrt(r * r - dy * dy)
            if r2 is not None and abs(dy) < r2:
                dx2 = math.sqrt(r2 * r2 - dy * dy)
                self.span(y, cx - dx, cx - dx2, color)
                self.span(y, cx + dx2, cx + dx, color)
            else:
                self.span(y, cx - dx, cx + dx, color)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d * width / 2, dx / d * width / 2
        self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], color)

    def rounded(self, x0, y0, x1, y1, r, color):
        self.rect(x0 + r, y0, x1 - r, y1, color)
        self.rect(x0, y0 + r, x0 + r, y1 - r, color)
        self.rect(x1 - r, y0 + r, x1, y1 - r, color)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            self.quarter(cx, cy, r, color, cx < (x0 + x1) / 2, cy < (y0 + y1) / 2)

    def quarter(self, cx, cy, r, color, left, top):
        for y in range(int(cy - r) if top else int(cy), int(cy) if top else int(cy + r) + 1):
            dy = y + 0.5 - cy
            if abs(dy) > r or y < 0 or y >= self.h:
                continue
            dx = math.sqrt(r * r - dy * dy)
            if left:
                self.span(y, cx - dx, cx, color)
            else:
                self.span(y, cx, cx + dx, color)

    def vgradient(self, y0, y1, top, bottom):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            t = (y - y0) / max(1, (y1 - y0 - 1))
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3))
            self.span(y, 0, self.w, c)

    def down(self, k):
        """Box-filters by k in each direction."""
        w, h = self.w // k, self.h // k
        out = Canvas(w, h)
        src, dst, sw = self.px, out.px, self.w
        kk = k * k
        for y in range(h):
            for x in range(w):
                acc = [0, 0, 0, 0]
                for j in range(k):
                    i = ((y * k + j) * sw + x * k) * 4
                    for _ in range(k):
                        a = src[i + 3]
                        acc[0] += src[i] * a
                        acc[1] += src[i + 1] * a
                        acc[2] += src[i + 2] * a
                        acc[3] += a
                        i += 4
                o = (y * w + x) * 4
                if acc[3]:
                    dst[o] = acc[0] // acc[3]
                    dst[o + 1] = acc[1] // acc[3]
                    dst[o + 2] = acc[2] // acc[3]
                dst[o + 3] = acc[3] // kk
        return out

    def greyed(self, light=0.55):
        """The locked look: desaturated, darkened and tinted towards slate."""
        out = Canvas(self.w, self.h)
        p, q = self.px, out.px
        for i in range(0, len(p), 4):
            g = (p[i] * 30 + p[i + 1] * 59 + p[i + 2] * 11) // 100
            g = int(g * light)
            q[i] = (g + SLATE[0]) // 2
            q[i + 1] = (g + SLATE[1]) // 2
            q[i + 2] = (g + SLATE[2]) // 2 + 8
            q[i + 3] = p[i + 3]
        return out

    def save(self, name):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        path = os.path.join(OUT, name)
        if CHECK:
            # The pixels and the header, not the compressed bytes: another zlib may pack
            # the same rows differently.
            if png_content(path) != (struct.pack(">II", self.w, self.h), raw):
                DIFFERENT.append(name)
            return
        with open(path, "wb") as f:
            f.write(png)


def png_content(path):
    """(width and height, unpacked rows) of a PNG file as save() writes them; None when the
    file is missing or not such a PNG."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        i, size, idat = 8, None, b""
        while i < len(data):
            n = struct.unpack(">I", data[i:i + 4])[0]
            tag, body = data[i + 4:i + 8], data[i + 8:i + 8 + n]
            if tag == b"IHDR":
                size = body[:8]
            elif tag == b"IDAT":
                idat += body
            i += 12 + n
        return size, zlib.decompress(idat)
    except (OSError, struct.error, zlib.error):
        return None


# ------------------------------------------------------------------ level scenes
# Level pictures are 480 x 270 (drawn at 960 x 540). Coordinates below are in the
# drawn size, y down; the ground line is at GY.
W, H, GY = 960, 540, 420


def site(c, sky=(SKY_TOP, SKY_LOW), ground=CONCRETE):
    c.vgradient(0, GY, sky[0], sky[1])
    # Far skyline, then the site fence line.
    for i, (x, w, h) in enumerate([(30, 90, 120), (140, 60, 190), (210, 110, 90), (560, 80, 160),
                                   (650, 120, 110), (800, 70, 210), (880, 90, 130)]):
        c.rect(x, GY - h, x + w, GY, (150, 175, 200))
    c.rect(0, GY, W, H, ground)
    c.rect(0, GY, W, GY + 6, (110, 120, 132))
    hazard(c, H - 44, H)


def hazard(c, y0, y1):
    c.rect(0, y0, W, y1, SLATE)
    step = 60
    for x in range(-step, W + step, step):
        c.poly([(x, y1), (x + 30, y0), (x + 60, y0), (x + 30, y1)], YELLOW)


def wheels(c, xs, y, r):
    for x in xs:
        c.circle(x, y, r, SLATE)
        c.circle(x, y, r * 0.45, CONCRETE)


def mobile_crane(c, boom_angle=38):
    c.rect(230, 330, 620, 385, YELLOW)          # carrier
    c.rect(520, 290, 610, 335, YELLOW)          # cab
    c.rect(540, 300, 595, 325, STEEL)
    wheels(c, [280, 360, 470, 560], 395, 30)
    c.rect(300, 300, 420, 332, SLATE2)          # superstructure
    a = math.radians(boom_angle)
    tip = (330 + math.cos(a) * 420, 305 - math.sin(a) * 420)
    c.line(330, 305, tip[0], tip[1], 34, YELLOW)
    c.line(330, 305, tip[0], tip[1], 10, ORANGE)
    c.line(tip[0], tip[1], tip[0], 250, 4, SLATE)  # rope
    c.rect(tip[0] - 45, 250, tip[0] + 45, 300, ORANGE)  # load
    c.rect(tip[0] - 45, 262, tip[0] + 45, 268, SLATE2)


def tower_crane(c):
    c.rect(400, 80, 440, GY, YELLOW)             # mast
    for y in range(90, GY, 40):
        c.line(400, y, 440, y + 40, 5, SLATE2)
    c.rect(120, 70, 900, 100, YELLOW)            # jib
    for x in range(130, 900, 40):
        c.line(x, 100, x + 20, 70, 4, SLATE2)
    c.rect(150, 100, 260, 150, CONCRETE)         # counterweight
    c.rect(380, 40, 460, 72, SLATE2)             # apex
    c.line(420, 40, 130, 72, 3, SLATE)
    c.line(420, 40, 890, 72, 3, SLATE)
    c.rect(690, 98, 730, 112, SLATE)             # trolley
    c.line(710, 110, 710, 270, 4, SLATE)
    c.rect(640, 270, 780, 320, ORANGE)           # load
    building(c, 560, 880, 300)


def building(c, x0, x1, top):
    c.rect(x0, top, x1, GY, (200, 190, 175))
    for x in range(x0 + 20, x1 - 30, 60):
        for y in range(top + 20, GY - 30, 50):
            c.rect(x, y, x + 34, y + 28, STEEL)


def ship_crane(c):
    c.rect(0, 330, W, GY + 30, WATER)
    c.poly([(160, 340), (800, 340), (740, 410), (220, 410)], SLATE2)   # hull
    c.rect(240, 300, 360, 342, LIGHT)
    c.rect(120, 60, 160, 420, YELLOW)            # gantry legs
    c.rect(800, 60, 840, 420, YELLOW)
    c.rect(100, 40, 860, 80, YELLOW)
    c.rect(560, 78, 620, 100, SLATE)
    c.line(590, 100, 590, 240, 4, SLATE)
    c.rect(520, 240, 660, 300, ORANGE)


def excavator(c, dig=0):
    c.rect(250, 350, 560, 400, SLATE)            # tracks
    wheels(c, [280, 360, 450, 530], 375, 22)
    c.rect(280, 280, 540, 350, YELLOW)           # house
    c.rect(300, 220, 400, 285, YELLOW)           # cab
    c.rect(315, 232, 385, 275, STEEL)
    c.line(500, 290, 650, 170, 30, YELLOW)       # boom
    c.line(650, 170, 760, 300 + dig, 24, YELLOW)  # stick
    c.poly([(740, 290 + dig), (810, 300 + dig), (790, 350 + dig), (730, 340 + dig)], SLATE2)  # bucket
    c.poly([(700, GY), (900, GY), (860, 370), (760, 360)], (120, 96, 70))  # spoil heap


def pallet_jack(c):
    c.rect(330, 360, 720, 380, SLATE)            # forks
    wheels(c, [350, 700], 392, 14)
    c.line(330, 370, 260, 190, 18, ORANGE)       # handle
    c.rect(230, 170, 300, 195, SLATE2)
    c.rect(380, 250, 700, 360, (176, 132, 80))   # pallet with boxes
    c.rect(395, 265, 535, 350, (206, 164, 104))
    c.rect(545, 265, 685, 350, (206, 164, 104))


def road_roller(c):
    c.rect(0, 380, W, GY, (70, 74, 80))          # fresh asphalt
    c.rect(360, 250, 640, 330, YELLOW)
    c.rect(440, 180, 560, 255, SLATE2)
    c.rect(455, 192, 545, 245, STEEL)
    c.circle(300, 345, 70, SLATE)                # drum
    c.circle(300, 345, 40, CONCRETE)
    c.circle(690, 355, 60, SLATE)
    c.circle(690, 355, 28, CONCRETE)


def helicopter(c):
    c.poly([(300, 200), (560, 190), (620, 240), (560, 290), (320, 290), (280, 250)], RED)
    c.rect(560, 225, 860, 245, RED)              # tail boom
    c.rect(830, 180, 850, 250, RED)
    c.line(180, 170, 720, 160, 8, SLATE)         # rotor
    c.rect(440, 165, 460, 195, SLATE)
    c.poly([(300, 205), (400, 200), (400, 250), (290, 250)], STEEL)  # canopy
    c.line(340, 290, 320, 320, 6, SLATE)
    c.line(520, 290, 540, 320, 6, SLATE)
    c.rect(290, 318, 580, 326, SLATE)
    c.line(450, 326, 450, 380, 4, SLATE)         # sling
    c.rect(390, 380, 510, 420, ORANGE)


def fishing(c):
    c.rect(0, 300, W, H, WATER)
    for x in range(0, W, 120):
        c.line(x, 330, x + 60, 330, 4, (120, 170, 210))
    c.poly([(180, 300), (520, 300), (470, 350), (230, 350)], (176, 96, 60))  # boat
    c.line(420, 300, 700, 120, 6, SLATE)         # rod
    c.line(700, 120, 740, 400, 2, SLATE)         # line
    c.poly([(700, 420), (780, 390), (820, 420), (780, 450)], ORANGE)  # fish
    c.poly([(700, 420), (670, 395), (670, 445)], ORANGE)


def milking(c):
    c.rect(0, GY, W, H, GRASS)
    c.rect(300, 230, 620, 340, LIGHT)            # cow
    for x, y, w, h in [(340, 250, 80, 50), (480, 280, 70, 50)]:
        c.rect(x, y, x + w, y + h, SLATE)
    c.rect(600, 200, 690, 270, LIGHT)
    c.rect(660, 215, 680, 235, SLATE)
    for x in (320, 360, 560, 600):
        c.rect(x, 340, x + 20, 410, LIGHT)
    c.rect(430, 370, 490, 420, CONCRETE)         # bucket


def seeding(c):
    c.rect(0, GY - 20, W, H, (120, 90, 60))
    for x in range(0, W, 70):
        c.rect(x, GY - 20, x + 40, GY - 8, (96, 70, 46))
    c.rect(300, 260, 560, 340, GREEN)            # tractor
    c.rect(420, 190, 530, 265, GREEN)
    c.rect(435, 203, 515, 255, STEEL)
    c.circle(360, 350, 60, SLATE)
    c.circle(530, 365, 40, SLATE)
    c.rect(140, 300, 300, 330, SLATE2)           # seeder
    for i in range(9):
        c.circle(160 + i * 16, 350 + (i % 3) * 14, 5, YELLOW)


def mixing(c):
    c.rect(260, 320, 760, 370, SLATE2)           # truck
    c.rect(640, 250, 760, 325, ORANGE)
    c.rect(660, 262, 740, 300, STEEL)
    c.poly([(300, 310), (330, 200), (560, 170), (620, 230), (600, 320)], LIGHT)  # drum
    for k in range(3):
        c.line(360 + k * 80, 310, 420 + k * 80, 190, 10, ORANGE)
    wheels(c, [320, 460, 700], 385, 30)


def painting(c):
    c.rect(150, 120, 810, GY, (220, 214, 200))   # wall
    c.rect(150, 120, 480, GY, (90, 160, 200))    # painted part
    c.line(500, 380, 560, 200, 10, SLATE)        # roller handle
    c.rect(520, 160, 640, 200, YELLOW)
    c.rect(480, 120, 500, GY, (90, 160, 200, 160))


def truck(c):
    c.rect(200, 230, 620, 360, STEEL)            # box
    c.rect(620, 270, 780, 360, ORANGE)           # cab
    c.rect(650, 285, 740, 320, LIGHT)
    wheels(c, [270, 360, 560, 700], 380, 34)


def forklift(c):
    c.rect(360, 270, 600, 370, ORANGE)
    c.rect(420, 160, 560, 275, SLATE2)
    c.rect(435, 175, 545, 265, STEEL)
    c.rect(300, 120, 320, 380, SLATE)            # mast
    c.rect(220, 330, 320, 345, SLATE)            # forks
    c.rect(200, 240, 300, 330, (206, 164, 104))  # crate
    c.circle(400, 385, 34, SLATE)
    c.circle(560, 385, 34, SLATE)


def inspection(c):
    for x, w, h, col in [(180, 150, 120, ORANGE), (360, 150, 160, STEEL), (540, 150, 110, GREEN)]:
        c.rect(x, GY - h, x + w, GY, col)        # crates
        c.rect(x + 10, GY - h + 10, x + w - 10, GY - h + 18, SLATE2)
    c.rounded(720, 120, 880, 340, 14, (176, 132, 80))   # clipboard
    c.rect(740, 150, 860, 320, LIGHT)
    for y in range(180, 310, 32):
        c.rect(752, y, 770, y + 14, GREEN)
        c.rect(780, y + 4, 850, y + 10, CONCRETE)
    c.rect(770, 108, 830, 130, SLATE)


def safety(c):
    for x in (200, 720):
        c.poly([(x - 50, GY), (x + 50, GY), (x + 12, GY - 170), (x - 12, GY - 170)], ORANGE)  # cones
        c.poly([(x - 34, GY - 60), (x + 34, GY - 60), (x + 26, GY - 90), (x - 26, GY - 90)], LIGHT)
    c.rect(300, 300, 640, 340, RED)              # barrier
    for x in range(300, 640, 80):
        c.rect(x, 300, x + 40, 340, LIGHT)
    c.rect(320, 340, 336, GY, SLATE)
    c.rect(604, 340, 620, GY, SLATE)
    c.rect(455, 120, 485, 300, SLATE)            # site light
    c.rounded(410, 90, 530, 130, 10, SLATE2)
    c.rect(420, 100, 520, 122, YELLOW)


# One picture per level, in level order (the menu names the levels in type).
LEVELS = [
    ("mobile crane", lambda c: mobile_crane(c, 38)),
    ("mobile crane", lambda c: mobile_crane(c, 62)),
    ("tower crane", tower_crane),
    ("tower crane", tower_crane),
    ("ship-building crane", ship_crane),
    ("excavator", lambda c: excavator(c, 0)),
    ("excavator", lambda c: excavator(c, 30)),
    ("pallet jack", pallet_jack),
    ("road roller", road_roller),
    ("helicopter", helicopter),
    ("helicopter", helicopter),
    ("fishing", fishing),
    ("milking", milking),
    ("seeding", seeding),
    ("mixing", mixing),
    ("painting", painting),
    ("driving", truck),
    ("fork lifter", forklift),
    ("inspection", inspection),
    ("safety check", safety),
]


def level_pictures():
    for i, (_, draw) in enumerate(LEVELS):
        c = Canvas(W, H)
        site(c)
        draw(c)
        small = c.down(2)
        small.save("level%02d.png" % (i + 1))
        small.greyed().save("level%02d_locked.png" % (i + 1))


# ------------------------------------------------------------------ backdrop and logo
def backdrop():
    w, h = 1280, 720
    c = Canvas(w, h)
    c.vgradient(0, h, SLATE, (16, 24, 33))
    # A skyline of cranes and blocks along the bottom, in two shades.
    for x, bw, bh in [(40, 120, 150), (180, 90, 230), (290, 140, 120), (860, 110, 200), (990, 150, 140),
                      (1160, 100, 250)]:
        c.rect(x, h - 140 - bh, x + bw, h - 140, SLATE2)
        for wy in range(h - 140 - bh + 16, h - 150, 34):
            for wx in range(x + 14, x + bw - 20, 30):
                c.rect(wx, wy, wx + 12, wy + 16, (62, 84, 108))
    c.rect(600, 150, 624, h - 140, (58, 76, 98))         # tower crane mast
    c.rect(380, 140, 1100, 162, (58, 76, 98))            # jib
    c.rect(420, 162, 500, 200, (58, 76, 98))
    c.line(1040, 162, 1040, 250, 3, (58, 76, 98))
    c.rect(1010, 250, 1070, 286, ORANGE)
    c.rect(0, h - 140, w, h, (22, 31, 42))
    step = 80
    for x in range(-step, w + step, step):
        c.poly([(x, h - 110), (x + 40, h - 140), (x + 80, h - 140), (x + 40, h - 110)], YELLOW)
    c.rect(0, h - 110, w, h - 104, YELLOW)
    c.save("backdrop.png")


def logo():
    c = Canvas(512, 512)
    c.circle(256, 256, 240, YELLOW)
    c.circle(256, 256, 240, SLATE, 214)
    c.rect(236, 120, 268, 400, SLATE)                    # mast
    c.rect(120, 110, 420, 140, SLATE)                    # jib
    c.rect(140, 140, 200, 180, SLATE)                    # counterweight
    c.line(370, 140, 370, 270, 6, SLATE)
    c.rect(330, 270, 410, 320, ORANGE)
    c.rect(150, 400, 362, 420, SLATE)
    c.down(2).save("logo.png")


# ------------------------------------------------------------------ icons (white, 128 x 128)
def icon(name, draw, size=256):
    c = Canvas(size, size)
    draw(c, size)
    c.down(2).save("icon_%s.png" % name)


def i_lock(c, s):
    c.circle(s / 2, s * 0.38, s * 0.24, WHITE, s * 0.15)
    c.rounded(s * 0.18, s * 0.46, s * 0.82, s * 0.9, s * 0.06, WHITE)
    c.circle(s / 2, s * 0.64, s * 0.07, SLATE)
    c.rect(s * 0.47, s * 0.64, s * 0.53, s * 0.78, SLATE)


def i_pause(c, s):
    c.rounded(s * 0.24, s * 0.18, s * 0.42, s * 0.82, s * 0.04, WHITE)
    c.rounded(s * 0.58, s * 0.18, s * 0.76, s * 0.82, s * 0.04, WHITE)


def i_play(c, s):
    c.poly([(s * 0.3, s * 0.16), (s * 0.84, s * 0.5), (s * 0.3, s * 0.84)], WHITE)


def i_home(c, s):
    c.poly([(s * 0.5, s * 0.14), (s * 0.9, s * 0.5), (s * 0.1, s * 0.5)], WHITE)
    c.rect(s * 0.22, s * 0.48, s * 0.78, s * 0.86, WHITE)
    c.rect(s * 0.42, s * 0.6, s * 0.58, s * 0.86, (0, 0, 0, 0))


def arc(c, cx, cy, r, width, a0, a1, color):
    steps = 48
    outer = [(cx + math.cos(math.radians(a0 + (a1 - a0) * k / steps)) * r,
              cy + math.sin(math.radians(a0 + (a1 - a0) * k / steps)) * r) for k in range(steps + 1)]
    inner = [(cx + math.cos(math.radians(a0 + (a1 - a0) * k / steps)) * (r - width),
              cy + math.sin(math.radians(a0 + (a1 - a0) * k / steps)) * (r - width)) for k in range(steps, -1, -1)]
    c.poly(outer + inner, color)


def i_restart(c, s):
    arc(c, s / 2, s / 2, s * 0.36, s * 0.12, -60, 240, WHITE)
    x = s / 2 + math.cos(math.radians(-60)) * s * 0.3
    y = s / 2 + math.sin(math.radians(-60)) * s * 0.3
    c.poly([(x - s * 0.18, y - s * 0.1), (x + s * 0.12, y - s * 0.16), (x + s * 0.02, y + s * 0.16)], WHITE)


def i_next(c, s):
    c.rect(s * 0.14, s * 0.42, s * 0.6, s * 0.58, WHITE)
    c.poly([(s * 0.52, s * 0.22), (s * 0.88, s * 0.5), (s * 0.52, s * 0.78)], WHITE)


def i_star(c, s):
    pts = []
    for k in range(10):
        r = s * (0.42 if k % 2 == 0 else 0.18)
        a = math.radians(-90 + k * 36)
        pts.append((s / 2 + math.cos(a) * r, s * 0.54 + math.sin(a) * r))
    c.poly(pts, WHITE)


def i_grid(c, s):
    for x in (0.16, 0.56):
        for y in (0.16, 0.56):
            c.rounded(s * x, s * y, s * (x + 0.28), s * (y + 0.28), s * 0.05, WHITE)


def i_shield(c, s):
    c.poly([(s * 0.5, s * 0.1), (s * 0.84, s * 0.22), (s * 0.8, s * 0.56), (s * 0.5, s * 0.9),
            (s * 0.2, s * 0.56), (s * 0.16, s * 0.22)], WHITE)
    c.line(s * 0.34, s * 0.5, s * 0.46, s * 0.62, s * 0.07, SLATE)
    c.line(s * 0.46, s * 0.62, s * 0.68, s * 0.38, s * 0.07, SLATE)


def i_power(c, s):
    arc(c, s / 2, s * 0.54, s * 0.34, s * 0.1, -50, 230, WHITE)
    c.rounded(s * 0.45, s * 0.1, s * 0.55, s * 0.52, s * 0.04, WHITE)


def i_clock(c, s):
    c.circle(s / 2, s / 2, s * 0.42, WHITE, s * 0.33)
    c.rect(s * 0.46, s * 0.24, s * 0.54, s * 0.54, WHITE)
    c.line(s * 0.5, s * 0.5, s * 0.68, s * 0.62, s * 0.08, WHITE)


def i_check(c, s):
    c.line(s * 0.18, s * 0.52, s * 0.42, s * 0.76, s * 0.14, WHITE)
    c.line(s * 0.38, s * 0.76, s * 0.84, s * 0.26, s * 0.14, WHITE)


def i_cross(c, s):
    c.line(s * 0.22, s * 0.22, s * 0.78, s * 0.78, s * 0.14, WHITE)
    c.line(s * 0.78, s * 0.22, s * 0.22, s * 0.78, s * 0.14, WHITE)


def i_arrow_left(c, s):
    c.poly([(s * 0.66, s * 0.16), (s * 0.3, s * 0.5), (s * 0.66, s * 0.84), (s * 0.74, s * 0.76),
            (s * 0.46, s * 0.5), (s * 0.74, s * 0.24)], WHITE)


def i_arrow_right(c, s):
    c.poly([(s * 0.34, s * 0.16), (s * 0.7, s * 0.5), (s * 0.34, s * 0.84), (s * 0.26, s * 0.76),
            (s * 0.54, s * 0.5), (s * 0.26, s * 0.24)], WHITE)


def i_knob(c, s):
    c.circle(s / 2, s / 2, s * 0.46, WHITE)


def i_ring(c, s):
    c.circle(s / 2, s / 2, s * 0.48, WHITE, s * 0.42)
    c.circle(s / 2, s / 2, s * 0.42, (255, 255, 255, 60))


def i_marker(c, s):
    c.poly([(s * 0.5, s * 0.92), (s * 0.18, s * 0.42), (s * 0.82, s * 0.42)], WHITE)
    c.circle(s * 0.5, s * 0.36, s * 0.3, WHITE)
    c.circle(s * 0.5, s * 0.36, s * 0.13, SLATE)


def hoarding():
    """A site hoarding panel for the fence around the yard, 256 x 64 (a panel 8 m long and
    2 m high): slate boards with panel seams, a machine-yellow top rail and a hazard band
    along the foot."""
    w, h = 256, 64
    c = Canvas(w, h, SLATE + (255,))
    c.rect(0, 0, w, 6, YELLOW)
    for x in range(0, w, 64):
        c.rect(x, 6, x + 2, h, (22, 31, 42))
    c.rect(0, 6, w, 8, (22, 31, 42))
    band = h - 14
    c.rect(0, band, w, h, SLATE)
    for x in range(-16, w + 16, 16):
        c.poly([(x, h), (x + 8, band), (x + 16, band), (x + 8, h)], YELLOW)
    c.save("hoarding.png")


# ------------------------------------------------------------------ surfaces
# Textures for machines and props, 64-128 texels a side, shared by every level. Most
# are near-white detail (seams, grain, mortar) that the material's colour tints, so one
# picture serves a yellow crane and an orange truck alike; the hazard stripes, the
# tyre, the glass and the decal carry their own colours and are used with white.
# Noise comes from an integer hash, never from a random generator, so the files are
# the same on every run.

def hash01(x, y, seed):
    """A repeatable value in [0, 1) for an integer lattice point."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0


def value_noise(x, y, cell, seed, period):
    """Smooth noise in [0, 1) that repeats every `period` texels (a multiple of cell)."""
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    n = period // cell
    a = hash01(x0 % n, y0 % n, seed)
    b = hash01((x0 + 1) % n, y0 % n, seed)
    c = hash01(x0 % n, (y0 + 1) % n, seed)
    d = hash01((x0 + 1) % n, (y0 + 1) % n, seed)
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


def shade(c, x, y, k):
    """Multiplies texel (x, y) by k (0..1+), keeping alpha."""
    i = (y * c.w + x) * 4
    for j in range(3):
        c.px[i + j] = max(0, min(255, int(c.px[i + j] * k)))


def grain(c, seed, strength, cell=8):
    """Fine speckle plus soft blotches, wrapping at the texture's edges."""
    for y in range(c.h):
        for x in range(c.w):
            k = 1 - strength * (0.6 * value_noise(x, y, cell, seed, c.w) + 0.4 * hash01(x, y, seed + 1))
            shade(c, x, y, k)


def panel():
    """Painted sheet metal, 128 x 128 for 2 m: one seam a side with a row of rivets, a
    little wear towards the lower seam."""
    n = 128
    c = Canvas(n, n, (244, 244, 244, 255))
    grain(c, 11, 0.06, 16)
    c.rect(0, 0, 1, n, (196, 196, 196))
    c.rect(1, 0, 2, n, (255, 255, 255))
    c.rect(0, 0, n, 1, (196, 196, 196))
    c.rect(0, 1, n, 2, (255, 255, 255))
    for k in range(8, n, 16):
        c.rect(4, k, 5, k + 1, (200, 200, 200))
        c.rect(k, 4, k + 1, 5, (200, 200, 200))
    for y in range(n - 12, n):
        for x in range(n):
            shade(c, x, y, 1 - (y - (n - 12)) * 0.005)
    c.save("tex_panel.png")


def hazard_stripes():
    """Black and machine-yellow stripes at 45 degrees, 64 x 64 (two stripe pairs)."""
    n = 64
    c = Canvas(n, n, YELLOW + (255,))
    for y in range(n):
        for x in range(n):
            if ((x + y) % 32) >= 16:
                i = (y * n + x) * 4
                c.px[i:i + 3] = bytes((32, 36, 40))
    grain(c, 21, 0.1, 8)
    c.save("tex_hazard.png")


def steel():
    """Rolled steel, 128 x 128 for 1 m: brushed streaks along u and a bolted joint."""
    n = 128
    c = Canvas(n, n, (236, 238, 240, 255))
    for y in range(n):
        row = 0.9 + 0.1 * hash01(0, y // 2, 31)
        for x in range(n):
            shade(c, x, y, row - 0.05 * value_noise(x, y, 32, 32, n))
    c.rect(0, 0, 2, n, (160, 162, 166))
    for y in range(10, n, 28):
        c.circle(8, y + 0.5, 3, (180, 182, 186))
        c.circle(7.5, y, 1.5, (250, 250, 250))
    c.save("tex_steel.png")


def corrugated():
    """Container wall, 64 x 64 for 1 m: four ribs with shaded flanks, streaks of dirt."""
    n = 64
    c = Canvas(n, n, (240, 240, 240, 255))
    for x in range(n):
        t = (x % 16) / 16
        k = 1.0 if t < 0.35 else 0.78 if t < 0.5 else 0.9 if t < 0.85 else 0.7
        for y in range(n):
            shade(c, x, y, k * (1 - 0.12 * value_noise(x, y * 0.25, 8, 41, n)))
    c.save("tex_corrugated.png")


def brick():
    """Brick bond, 128 x 128 for 1 m: 4 bricks by 16 courses, mortar joints, each brick a
    shade of its own so the wall is not flat."""
    n = 128
    c = Canvas(n, n, (238, 234, 226, 255))
    for row in range(16):
        off = 16 if row % 2 else 0
        for col in range(-1, 5):
            x0 = col * 32 + off
            k = 0.62 + 0.22 * hash01(col % 4 + (1 if off and col < 0 else 0), row, 51)
            for y in range(row * 8 + 1, row * 8 + 8):
                for x in range(x0 + 1, x0 + 32):
                    if 0 <= x < n:
                        shade(c, x, y, k)
    grain(c, 52, 0.12, 4)
    c.save("tex_brick.png")


def concrete():
    """Cast concrete, 128 x 128 for 2 m: speckle, blotches, a formwork joint and tie holes."""
    n = 128
    c = Canvas(n, n, (240, 240, 238, 255))
    grain(c, 61, 0.16, 16)
    c.rect(0, 0, n, 1, (196, 196, 194))
    c.rect(0, 0, 1, n, (196, 196, 194))
    for x, y in ((32, 32), (96, 32), (32, 96), (96, 96)):
        c.circle(x, y, 2.5, (170, 170, 168))
    c.save("tex_concrete.png")


def wood():
    """Sawn timber, 64 x 64 for 0.5 m: grain along u, a board joint every 16 texels."""
    n = 64
    c = Canvas(n, n, (244, 240, 232, 255))
    for y in range(n):
        for x in range(n):
            w = math.sin((y + 3 * value_noise(x, y, 16, 71, n)) * 1.6) * 0.5 + 0.5
            shade(c, x, y, 0.86 + 0.1 * w - 0.08 * hash01(x // 4, y, 72))
    for y0 in range(0, n, 16):
        c.rect(0, y0, n, y0 + 1, (150, 140, 128))
    for x, y in ((10, 8), (42, 24), (26, 40), (54, 56)):
        c.circle(x, y, 1.2, (120, 110, 100))
    c.save("tex_wood.png")


def tyre():
    """Tyre rubber, 64 x 64, in its own colours: chevron lugs along u for the tread;
    the round faces show the same rubber."""
    n = 64
    c = Canvas(n, n, (46, 48, 50, 255))
    for y in range(n):
        for x in range(n):
            # A chevron pointing along u, eight to a tread's turn around the texture.
            v = abs(y - n / 2) / (n / 2)
            if ((x + v * 6) % 8) < 3 and v < 0.85:
                i = (y * n + x) * 4
                c.px[i:i + 3] = bytes((24, 25, 27))
    grain(c, 81, 0.1, 8)
    c.save("tex_tyre.png")


def hub():
    """A wheel's rim and hub, 64 x 64, in its own colours, for the round face of a
    cylinder: a steel rim, a darker dish, five wheel nuts around a cap."""
    n = 128
    c = Canvas(n, n, (46, 48, 50, 255))
    m = n / 2
    c.circle(m, m, m, (150, 156, 162))
    c.circle(m, m, m * 0.86, (112, 118, 124))
    c.circle(m, m, m * 0.4, (160, 166, 172))
    for k in range(5):
        a = 2 * math.pi * k / 5
        c.circle(m + math.cos(a) * m * 0.58, m + math.sin(a) * m * 0.58, m * 0.09, (70, 74, 78))
    c.circle(m, m, m * 0.16, (90, 94, 98))
    c.down(2).save("tex_hub.png")


def glass():
    """Cab glass, 64 x 64: a dark pane with a pale diagonal sheen and a thin frame."""
    n = 64
    c = Canvas(n, n, (150, 170, 190, 255))
    for y in range(n):
        for x in range(n):
            d = (x - y) / n
            k = 0.8 + 0.5 * max(0.0, 1 - abs(d + 0.25) * 8) + 0.3 * max(0.0, 1 - abs(d - 0.2) * 14)
            shade(c, x, y, k)
    c.rect(0, 0, n, 3, (40, 44, 48))
    c.rect(0, n - 3, n, n, (40, 44, 48))
    c.rect(0, 0, 3, n, (40, 44, 48))
    c.rect(n - 3, 0, n, n, (40, 44, 48))
    c.save("tex_glass.png")


# Strokes of the decal's capitals in a 4 x 6 box (x right, y down), drawn as lines.
LETTERS = {
    "W": [(0, 0, 1, 6), (1, 6, 2, 2), (2, 2, 3, 6), (3, 6, 4, 0)],
    "O": [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (0, 6, 0, 0)],
    "R": [(0, 6, 0, 0), (0, 0, 4, 0), (4, 0, 4, 3), (4, 3, 0, 3), (1.5, 3, 4, 6)],
    "K": [(0, 0, 0, 6), (4, 0, 0, 3.5), (1.3, 2.7, 4, 6)],
    "S": [(4, 0, 0, 0), (0, 0, 0, 3), (0, 3, 4, 3), (4, 3, 4, 6), (4, 6, 0, 6)],
    "I": [(2, 0, 2, 6)],
    "T": [(0, 0, 4, 0), (2, 0, 2, 6)],
    "E": [(4, 0, 0, 0), (0, 0, 0, 6), (0, 6, 4, 6), (0, 3, 3, 3)],
}


def decal():
    """The WORKSITE plate for machine flanks, 256 x 64 (drawn at twice the size): slate
    capitals on machine yellow between two hazard bands."""
    w, h = 512, 128
    c = Canvas(w, h, YELLOW + (255,))
    for y0, y1 in ((0, 16), (h - 16, h)):
        c.rect(0, y0, w, y1, SLATE)
        for x in range(-16, w + 16, 32):
            c.poly([(x, y1), (x + 16, y0), (x + 32, y0), (x + 16, y1)], YELLOW)
    text = "WORKSITE"
    unit, gap = 11, 18          # texels per letter-box unit, between letters
    width = len(text) * 4 * unit + (len(text) - 1) * gap
    x = (w - width) / 2
    top = (h - 6 * unit) / 2
    for ch in text:
        for x0, y0, x1, y1 in LETTERS[ch]:
            a = (x + x0 * unit, top + y0 * unit)
            b = (x + x1 * unit, top + y1 * unit)
            c.line(a[0], a[1], b[0], b[1], 9, SLATE)
            c.circle(a[0], a[1], 4.5, SLATE)
            c.circle(b[0], b[1], 4.5, SLATE)
        x += 4 * unit + gap
    c.down(2).save("tex_decal.png")


SURFACES = [panel, hazard_stripes, steel, corrugated, brick, concrete, wood, tyre, hub, glass, decal]


ICONS = {"lock": i_lock, "pause": i_pause, "play": i_play, "home": i_home, "restart": i_restart,
         "next": i_next, "star": i_star, "grid": i_grid, "shield": i_shield, "power": i_power,
         "clock": i_clock, "check": i_check, "cross": i_cross, "left": i_arrow_left,
         "right": i_arrow_right, "knob": i_knob, "ring": i_ring, "marker": i_marker}

if __name__ == "__main__":
    for n, d in ICONS.items():
        icon(n, d)
    logo()
    backdrop()
    level_pictures()
    hoarding()
    for surface in SURFACES:
        surface()
    if CHECK:
        if DIFFERENT:
            print("textures differ from what make_textures.py draws (run it again):", " ".join(DIFFERENT))
            sys.exit(1)
        print("textures match make_textures.py")
    else:
        print("textures written to", OUT)
