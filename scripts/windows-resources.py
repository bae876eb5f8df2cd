#!/usr/bin/env python3
"""Makes the Windows resource files from the drawn pictures, with nothing but the standard
library: the launcher bitmap 130 as a 24-bit BMP and icon 107 as an icon file holding the
64 and 256 pixel PNGs. python3 scripts/windows-resources.py RESOURCES_DIR OUT_DIR"""
import os
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA without interlace is read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def write_bmp(path, width, height, channels, rows):
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for line in reversed(rows):  # bottom-up
        out = bytearray()
        for x in range(width):
            r, g, b = line[x * channels:x * channels + 3]
            out += bytes((b, g, r))
        pixels += out + bytes(stride - len(out))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    open(path, "wb").write(header + info + pixels)


def write_ico(path, pngs):
    entries, images = b"", b""
    offset = 6 + 16 * len(pngs)
    for size, data in pngs:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset + len(images))
        images += data
    open(path, "wb").write(struct.pack("<HHH", 0, 1, len(pngs)) + entries + images)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "130.bmp"), *read_png(os.path.join(source, "130.png")))
    pngs = []
    for name in ("107.png", "107-256.png"):
        data = open(os.path.join(source, name), "rb").read()
        pngs.append((read_png(os.path.join(source, name))[0], data))
    write_ico(os.path.join(out, "107.ico"), pngs)


if __name__ == "__main__":
    main()
