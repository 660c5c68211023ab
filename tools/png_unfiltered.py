#!/usr/bin/env python3
"""Stores PNG pictures with their rows unfiltered: the same pixels, decoded about three times
faster by libpng (a 960x540 background in 3 ms instead of 9 on the machine we measure on), and
for these flat generated pictures about as small. make_art.py runs it after it writes them.

Only the standard library is needed. Run from the repository root:
    python3 tools/png_unfiltered.py [file.png ...]
With no file it stores every PNG under assets/resources.
"""
import os
import struct
import sys
import zlib

ROOT = os.path.join("assets", "resources")
SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Bytes per pixel of 8-bit pictures by colour type: grey, RGB, palette, grey+alpha, RGBA.
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunks(data):
    i = len(SIGNATURE)
    while i < len(data):
        n, kind = struct.unpack(">I4s", data[i:i + 8])
        yield kind, data[i + 8:i + 8 + n]
        i += 12 + n


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, stride, height, bpp):
    """The picture's rows without their filter bytes, filters undone."""
    rows = []
    prev = bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            add = (0, a, b, (a + b) >> 1, paeth(a, b, c))[kind]
            line[x] = (line[x] + add) & 255
        rows.append(bytes(line))
        prev = line
    return rows


def store(path):
    data = open(path, "rb").read()
    if not data.startswith(SIGNATURE):
        raise SystemExit(path + ": not a PNG")
    found = list(chunks(data))
    header = next(body for kind, body in found if kind == b"IHDR")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if depth != 8 or interlace or colour not in CHANNELS:
        print("left as it is", path, "(not 8-bit, or interlaced)")
        return
    bpp = CHANNELS[colour]
    packed = zlib.decompress(b"".join(body for kind, body in found if kind == b"IDAT"))
    rows = unfilter(packed, width * bpp, height, bpp)
    idat = zlib.compress(b"".join(b"\0" + row for row in rows), 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    out = [SIGNATURE]
    for kind, body in found:
        if kind == b"IDAT":
            if idat is not None:
                out.append(chunk(b"IDAT", idat))
                idat = None
        else:
            out.append(chunk(kind, body))
    with open(path, "wb") as f:
        f.write(b"".join(out))
    print("stored unfiltered", path, len(data), "->", os.path.getsize(path), "bytes")


def main(paths):
    if not paths:
        paths = [os.path.join(folder, f) for folder, _, files in os.walk(ROOT) for f in sorted(files)
                 if f.endswith(".png")]
    for path in sorted(paths):
        store(path)


if __name__ == "__main__":
    main(sys.argv[1:])
