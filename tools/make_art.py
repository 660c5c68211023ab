#!/usr/bin/env python3
"""Draws the game's generated pictures: the portraits, the backgrounds of the sect's mountain gate
and the town, and the interface frames, and stores every PNG of the content pack as 8-bit (RGB
when opaque, a palette when one holds every colour, rows unfiltered: see png_unfiltered.py).

Needs Debian's python3-pil (and fonts-wqy-microhei for the gate's plaque). Run from the
repository root:
    /usr/bin/python3 tools/make_art.py [--portraits] [--backgrounds] [--frames] [--optimise]
With no option it does all four.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

import png_unfiltered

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


def zhou():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    robe(d, (128, 52, 44), (210, 176, 110), (60, 40, 30))
    head(d, (30, 28, 26), bun=False, brows=(30, 28, 26))
    # A round merchant's cap with a knot on top, and a thin moustache: the escort agency's master.
    d.chord(s([164, 150, 336, 270]), 180, 360, fill=(36, 30, 28))
    d.ellipse(s([238, 134, 262, 158]), fill=(170, 40, 40))
    d.line(s([222, 284, 248, 278]), fill=(30, 28, 26), width=4 * SS)
    d.line(s([252, 278, 278, 284]), fill=(30, 28, 26), width=4 * SS)
    return img


def yaopu():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    robe(d, (86, 110, 120), (226, 222, 206), (60, 80, 88))
    head(d, (170, 170, 166), brows=(150, 150, 146))
    # A short grey goatee and a herb pouch at the sash: the apothecary.
    d.polygon(s([236, 300, 264, 300, 258, 350, 250, 362, 242, 350]), fill=(196, 196, 192))
    d.rounded_rectangle(s([300, 540, 348, 600]), radius=10 * SS, fill=(150, 120, 70))
    d.line(s([306, 556, 342, 556]), fill=(90, 130, 70), width=4 * SS)
    return img


def mengmian():
    img = canvas(500, 800)
    d = ImageDraw.Draw(img)
    robe(d, (92, 86, 76), (62, 58, 52), (62, 58, 52))
    head(d, (40, 36, 32), bun=False, brows=(40, 36, 32))
    # A wide bamboo hat and a grey veil up to the eyes: the informant of the black market.
    d.rectangle(s([168, 268, 332, 336]), fill=(120, 114, 104))
    d.polygon(s([110, 214, 250, 120, 390, 214, 370, 226, 130, 226]), fill=(176, 146, 92))
    d.line(s([130, 222, 370, 222]), fill=(120, 96, 60), width=4 * SS)
    return img


PORTRAITS = {"linyuan": linyuan, "suqing": suqing, "elder": elder, "laoqi": laoqi, "heiyi": heiyi,
             "zhou": zhou, "yaopu": yaopu, "mengmian": mengmian}


def make_portraits():
    for name, draw in PORTRAITS.items():
        path = os.path.join(ROOT, "character", name + ".png")
        finish(draw(), 500, 800).save(path)
        print("drew", path)


SKY_TOP = (156, 195, 217)
SKY_LOW = (206, 218, 214)
HILL = (109, 138, 107)
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def sky_and_hills(w, h):
    img = Image.new("RGBA", (w * SS, h * SS), SKY_TOP + (255,))
    d = ImageDraw.Draw(img)
    for y in range(h * SS):
        t = y / (h * SS * 0.6)
        c = tuple(int(a + (b - a) * min(t, 1)) for a, b in zip(SKY_TOP, SKY_LOW))
        d.line([(0, y), (w * SS, y)], fill=c)
    d.polygon(s([0, 330, 200, 240, 380, 320, 560, 200, 760, 300, 960, 230, 960, 540, 0, 540]), fill=(128, 156, 124))
    d.polygon(s([0, 400, 260, 330, 520, 380, 760, 320, 960, 370, 960, 540, 0, 540]), fill=HILL)
    return img, d


def tiled_roof(d, left, right, base, height, overhang, tile=(58, 66, 70), ridge=(40, 46, 50)):
    # A tiled roof whose eaves curl up at both ends, as on halls and gates of the old towns.
    d.polygon(s([left - overhang, base - 14, left, base, right, base, right + overhang, base - 14,
                 right - 10, base - height, left + 10, base - height]), fill=tile)
    d.rectangle(s([left + 4, base - height - 8, right - 4, base - height]), fill=ridge)
    for x in range(left + 12, right - 6, 14):
        d.line(s([x, base - height, x - 2, base - 2]), fill=ridge, width=SS)


def mountain_gate():
    # The sect's stone gate (a pailou of three bays) at the head of the steps up the mountain.
    img, d = sky_and_hills(960, 540)
    d.polygon(s([380, 540, 430, 430, 530, 430, 580, 540]), fill=(183, 165, 138))
    for y in range(440, 540, 16):
        d.line(s([430 - (y - 430) // 2, y, 530 + (y - 430) // 2, y]), fill=(160, 142, 116), width=2 * SS)
    stone, dark = (168, 160, 146), (120, 112, 100)
    # Four pillars on plinths; the middle bay is wider and taller.
    for x in (292, 392, 568, 668):
        d.rectangle(s([x - 12, 250, x + 12, 440]), fill=stone)
        d.rectangle(s([x - 22, 420, x + 22, 446]), fill=dark)
    # Beams across each bay.
    d.rectangle(s([380, 200, 580, 226]), fill=(140, 52, 40))
    d.rectangle(s([380, 262, 580, 278]), fill=stone)
    d.rectangle(s([280, 262, 404, 282]), fill=(140, 52, 40))
    d.rectangle(s([556, 262, 680, 282]), fill=(140, 52, 40))
    # The plaque with the sect's name between the beams of the middle bay.
    d.rectangle(s([428, 214, 532, 262]), fill=(44, 40, 58))
    d.rectangle(s([432, 218, 528, 258]), outline=(217, 183, 107), width=2 * SS)
    if os.path.exists(FONT):
        font = ImageFont.truetype(FONT, 30 * SS)
        d.text((480 * SS, 238 * SS), "青霞派", font=font, fill=(230, 196, 110), anchor="mm")
    # Roofs: the middle one above the others.
    tiled_roof(d, 368, 592, 200, 40, 26)
    tiled_roof(d, 272, 412, 262, 30, 20)
    tiled_roof(d, 548, 688, 262, 30, 20)
    return img


def town():
    # A street of the town below the mountain: white walls, tiled roofs, red lanterns.
    img, d = sky_and_hills(960, 540)
    d.rectangle(s([0, 400, 960, 540]), fill=(170, 156, 132))
    d.line(s([0, 404, 960, 404]), fill=(140, 126, 104), width=3 * SS)
    for i, (x, w, h) in enumerate([(20, 200, 150), (240, 170, 190), (430, 220, 160), (670, 150, 200), (840, 140, 150)]):
        top = 400 - h
        d.rectangle(s([x, top, x + w, 400]), fill=(226, 220, 204))
        d.rectangle(s([x, 388, x + w, 400]), fill=(120, 112, 100))
        d.rectangle(s([x + w // 2 - 24, 330, x + w // 2 + 24, 400]), fill=(96, 60, 40))
        d.rectangle(s([x + 18, top + 40, x + 54, top + 76]), fill=(96, 60, 40))
        tiled_roof(d, x, x + w, top, 36, 18)
        if i % 2 == 0:
            d.line(s([x + w - 30, top + 4, x + w - 30, top + 30]), fill=(60, 40, 30), width=2 * SS)
            d.ellipse(s([x + w - 44, top + 30, x + w - 16, top + 64]), fill=(200, 50, 40))
    return img


BACKGROUNDS = {"mountain_gate": mountain_gate, "town": town}


def make_backgrounds():
    for name, draw in BACKGROUNDS.items():
        path = os.path.join(ROOT, "background", name + ".png")
        finish(draw(), 960, 540).convert("RGB").save(path)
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
    png_unfiltered.store(path)  # the same pixels, decoded about three times faster
    print("stored", path, out.mode, os.path.getsize(path), "bytes")


def optimise_all():
    for folder, _, files in os.walk(ROOT):
        for f in sorted(files):
            if f.endswith(".png"):
                optimise(os.path.join(folder, f))


def main(args):
    todo = set(args) or {"--portraits", "--backgrounds", "--frames", "--optimise"}
    if "--portraits" in todo:
        make_portraits()
    if "--backgrounds" in todo:
        make_backgrounds()
    if "--frames" in todo:
        make_frames()
    if "--optimise" in todo:
        optimise_all()


if __name__ == "__main__":
    main(sys.argv[1:])
