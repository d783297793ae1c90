#!/usr/bin/env python3
"""Checks the committed pictures' headers: sizes, bit depths and layout that the windows rely on."""

import os
import struct
import sys

# name: (width, height, corner colour or None); the white-background pictures must stay white at the edge.
BITMAPS = {
    "logo.bmp": (76, 80, (255, 255, 255)),
    "wordmark.bmp": (100, 26, (255, 255, 255)),
    "badge.bmp": (40, 18, (255, 255, 255)),
    "flag_gb.bmp": (50, 24, None),
    "flag_de.bmp": (50, 24, None),
}


def check_bitmap(path, width, height, corner):
    data = open(path, "rb").read()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    hsize, w, h, planes, bits, comp, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, 14)
    stride = (w * 3 + 3) & ~3
    problems = []
    if magic != b"BM" or size != len(data):
        problems.append("not a whole BMP file")
    if hsize != 40 or planes != 1 or comp != 0:
        problems.append("header is not a plain BITMAPINFOHEADER")
    if (w, h) != (width, height):
        problems.append(f"size {w}x{h}, wants {width}x{height} (height > 0: bottom-up)")
    if bits != 24 or used != 0:
        problems.append(f"{bits} bits per pixel, wants 24 without palette")
    if offset + stride * abs(h) > len(data):
        problems.append("pixel data cut short")
    if not problems and corner:
        for row in (0, h - 1):
            for col in (0, w - 1):
                b, g, r = data[offset + row * stride + col * 3: offset + row * stride + col * 3 + 3]
                if (r, g, b) != corner:
                    problems.append(f"corner pixel {(r, g, b)}, wants {corner}")
    return problems


def check_icon(path):
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count < 1:
        return ["not an icon file"]
    problems, sizes = [], []
    for i in range(count):
        w, h, colours, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        w, h = w or 256, h or 256
        sizes.append((w, h))
        hsize, bw, bh, _, bbits, comp, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, offset)
        if hsize != 40 or comp != 0 or (bw, bh) != (w, 2 * h) or bbits != 8 or bits != 8 or colours != 0:
            problems.append(f"image {i} ({w}x{h}) is not an 8-bit, 256-colour DIB of its listed size")
            continue
        entries = used or 256
        palette = offset + hsize
        pixels = palette + 4 * entries
        stride = (w + 3) & ~3
        mask = ((w + 31) // 32) * 4
        if pixels + stride * h + mask * h > len(data) or offset + length > len(data):
            problems.append(f"image {i} ({w}x{h}) is cut short")
            continue

        def grey(x, y):
            # rows are stored bottom-up
            index = data[pixels + (h - 1 - y) * stride + x]
            b, g, r = data[palette + 4 * index: palette + 4 * index + 3]
            return r, g, b
        if grey(0, 0) != (255, 255, 255) or grey(w // 2, h // 2) != (0, 0, 0):
            problems.append(f"image {i} ({w}x{h}) is not white at the edge and black at the centre")
    if (16, 16) not in sizes:
        problems.append(f"no 16x16 image (has {sizes})")
    return problems


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    failed = False
    checks = [(n, lambda p, s=s: check_bitmap(p, *s)) for n, s in BITMAPS.items()]
    checks.append(("vemokeep.ico", check_icon))
    for name, check in checks:
        path = os.path.join(folder, name)
        try:
            problems = check(path)
        except (OSError, struct.error) as e:
            problems = [str(e) or "unreadable"]
        for p in problems:
            print(f"{name}: {p}")
        failed |= bool(problems)
    if not failed:
        print(f"{len(checks)} pictures fine")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
