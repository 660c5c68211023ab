#!/usr/bin/env python3
"""Draws the game's generated pictures: the portraits and the interface frames, and stores every
PNG of the content pack as 8-bit (RGB when opaque, a palette when one holds every colour).

Needs Debian's python3-pil. Run from the repository root:
    /usr/bin/python3 tools/make_art.py [--portraits] [--frames] [--optimise]
With no option it does all three.
"""
import os
import sys

from PIL import Image, ImageDraw

ROOT = os.path.join("assets", "resources")
SS = 2  # supersampling factor for smooth edges

SKIN = (233, 200, 166)
EYE = (40, 28, 22)


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def s(values):
    return [v * SS for v in values]


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def robe(d, body, trim, sash):
    # Shoulders widen into a long robe; the collar crosses over the chest.
    d.polygon(s([140, 380, 235, 338, 265, 338, 360, 380, 410, 800, 90, 800]), fill=body)
    d.polygon(s([235, 338, 265, 338, 300, 800, 200, 800]), fill=trim)
    d.polygon(s([220, 342, 250, 420, 280, 342, 268, 338, 250, 392, 232, 338]), fill=body)
    d.rectangle(s([136, 520, 364, 548]), fill=sash)
    # Sleeves hang at the sides.
    d.polygon(s([140, 380, 96, 600, 150, 610, 176, 430]), fill=body)
    d.polygon(s([360, 380, 404, 600, 350, 610, 324, 430]), fill=body)
    d.ellipse(s([104, 586, 146, 626]), fill=SKIN)
    d.ellipse(s([354, 586, 396, 626]), fill=SKIN)


def head(d, hair, bun=True, brows=None):
    d.ellipse(s([160, 170, 340, 340]), fill=SKIN)
    d.chord(s([158, 150, 342, 330]), 180, 360, fill=hair)
    d.rectangle(s([160, 238, 172, 262]), fill=hair)
    d.rectangle(s([328, 238, 340, 262]), fill=hair)
    if bun:
        d.ellipse(s([224, 96, 276, 148]), fill=hair)
    d.ellipse(s([206, 246, 224, 264]), fill=EYE)
    d.ellipse(s([276, 246, 294, 264]), fill=EYE)
    if brows:
        d.line(s([200, 232, 228, 226]), fill=brows, width=5 * SS)
        d.line(s([272, 226, 300, 232]), fill=brows, width=5 * SS)
    d.arc(s([232, 282, 268, 306]), 20, 160, fill=(150, 90, 80), width=3 * SS)


def linyuan():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    robe(d, (72, 104, 137), (200, 214, 228), (200, 214, 228))
    head(d, (26, 26, 28), brows=(26, 26, 28))
    # A headband with trailing ends: the young one.
    d.rectangle(s([162, 196, 338, 210]), fill=(180, 60, 50))
    d.polygon(s([336, 198, 380, 236, 372, 246, 332, 210]), fill=(180, 60, 50))
    return img


def suqing():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    # A sword on her back, showing over the shoulder.
    d.line(s([330, 120, 170, 700]), fill=(90, 70, 50), width=10 * SS)
    d.rectangle(s([314, 150, 350, 160]), fill=(200, 170, 90))
    robe(d, (62, 142, 118), (232, 242, 236), (40, 90, 76))
    head(d, (20, 20, 22), brows=(20, 20, 22))
    # Long hair falling behind the shoulders and a jade pin in the bun.
    d.rectangle(s([150, 250, 168, 420]), fill=(20, 20, 22))
    d.rectangle(s([332, 250, 350, 420]), fill=(20, 20, 22))
    d.line(s([206, 120, 296, 118]), fill=(120, 200, 170), width=6 * SS)
    return img


def elder():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    robe(d, (106, 80, 140), (228, 220, 240), (228, 220, 240))
    head(d, (214, 214, 214), brows=(240, 240, 240))
    # A long white beard.
    d.polygon(s([214, 300, 286, 300, 270, 420, 250, 450, 230, 420]), fill=(238, 238, 238))
    d.ellipse(s([196, 280, 232, 312]), fill=(238, 238, 238))
    d.ellipse(s([268, 280, 304, 312]), fill=(238, 238, 238))
    return img


def laoqi():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    robe(d, (139, 106, 74), (218, 200, 170), (96, 70, 48))
    head(d, (140, 140, 140), bun=False, brows=(110, 110, 110))
    # A cloth cap and an apron: the innkeeper.
    d.chord(s([168, 140, 332, 260]), 180, 360, fill=(96, 70, 48))
    d.rectangle(s([196, 560, 304, 760]), fill=(226, 214, 190))
    d.line(s([220, 300, 250, 314, 280, 300]), fill=(120, 120, 120), width=6 * SS)
    return img


def heiyi():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    robe(d, (28, 28, 30), (92, 18, 18), (92, 18, 18))
    head(d, (12, 12, 12), brows=(12, 12, 12))
    # A mask over the lower face and a hood.
    d.rectangle(s([170, 272, 330, 330]), fill=(10, 10, 10))
    d.chord(s([148, 130, 352, 360]), 180, 360, fill=(20, 20, 22))
    d.ellipse(s([224, 96, 276, 148]), fill=(20, 20, 22))
    return img


PORTRAITS = {"linyuan": linyuan, "suqing": suqing, "elder": elder, "laoqi": laoqi, "heiyi": heiyi}


def make_portraits():
    for name, draw in PORTRAITS.items():
        path = os.path.join(ROOT, "character", name + ".png")
        finish(draw(), 500, 800).save(path)
        print("drew", path)


def frame(w, h, radius, line, fill, edge=(217, 183, 107, 255)):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(s([0, 0, w - 1, h - 1]), radius=radius * SS, fill=edge)
    d.rounded_rectangle(s([line, line, w - 1 - line, h - 1 - line]), radius=(radius - line) * SS, fill=fill)
    return finish(img, w, h)


# The frames are small pictures drawn sliced: their borders keep this width at every size.
# Keep these numbers in step with UiFactory's slice borders.
FRAMES = {
    "panel": (64, 64, 18, 4, (27, 21, 16, 255)),
    "button": (48, 48, 14, 4, (42, 31, 20, 204)),
    # The enemy's stance box: a light face, so its black number reads.
    "battle/stance": (48, 48, 6, 4, (238, 228, 204, 255)),
}


def make_frames():
    for name, (w, h, radius, line, fill) in FRAMES.items():
        path = os.path.join(ROOT, "ui", name + ".png")
        frame(w, h, radius, line, fill).save(path)
        print("drew", path)


def optimise(path):
    img = Image.open(path)
    img.load()
    rgba = img.convert("RGBA")
    opaque = rgba.getchannel("A").getextrema()[0] == 255
    colours = rgba.getcolors(256)
    if colours is not None:
        # Every colour fits a palette, so the picture is kept exactly.
        out = rgba.quantize(colors=len(colours), method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        if out.convert("RGBA").tobytes() != rgba.tobytes():
            out = rgba if not opaque else rgba.convert("RGB")
    else:
        out = rgba.convert("RGB") if opaque else rgba
    out.save(path, optimize=True)
    print("stored", path, out.mode, os.path.getsize(path), "bytes")


def optimise_all():
    for folder, _, files in os.walk(ROOT):
        for f in sorted(files):
            if f.endswith(".png"):
                optimise(os.path.join(folder, f))


def main(args):
    todo = set(args) or {"--portraits", "--frames", "--optimise"}
    if "--portraits" in todo:
        make_portraits()
    if "--frames" in todo:
        make_frames()
    if "--optimise" in todo:
        optimise_all()


if __name__ == "__main__":
    main(sys.argv[1:])
