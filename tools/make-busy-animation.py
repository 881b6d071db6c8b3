#!/usr/bin/env python3
"""Writes the main window's busy indicator: a ring of eight dots whose bright head turns once a second, as an
animated GIF of 32 x 32 pixels on a transparent ground.

Usage: tools/make-busy-animation.py [out.gif]   (default resources/mainwindow/Loading.gif)
The output is committed; run this again only to change the picture.
"""
import math
import os
import struct
import sys

SIZE = 32
DOTS = 8
FRAMES = 8
DELAY_CS = 12  # eight frames of 120 ms: about one turn a second
RING = 10.5
DOT = 2.9
# Index 0 is the transparent ground; 1..DOTS are the dots from the head back to the faintest tail.
GREYS = [round(235 - i * (235 - 75) / (DOTS - 1)) for i in range(DOTS)]


def frame_pixels(frame):
    pixels = bytearray(SIZE * SIZE)
    centre = (SIZE - 1) / 2.0
    for dot in range(DOTS):
        angle = 2 * math.pi * dot / DOTS - math.pi / 2
        cx = centre + RING * math.cos(angle)
        cy = centre + RING * math.sin(angle)
        age = (frame - dot) % DOTS  # 0 for the head
        radius = DOT * (1.0 - 0.06 * age)
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    pixels[y * SIZE + x] = 1 + age
    return pixels


def lzw_literals(pixels, min_code_size=8):
    """LZW data that sends every pixel as a literal code and clears the table before the code width would grow:
    valid for every decoder, and small enough for a picture of a few hundred pixels."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes = [clear]
    since_clear = 0
    for p in pixels:
        if since_clear == (1 << width) - end - 2:
            codes.append(clear)
            since_clear = 0
        codes.append(p)
        since_clear += 1
    codes.append(end)
    out, bits, count = bytearray(), 0, 0
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    return out


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return out


def gif():
    palette = bytearray(3 * 256)
    for i, grey in enumerate(GREYS, start=1):
        palette[3 * i:3 * i + 3] = bytes((grey, grey, grey))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", SIZE, SIZE, 0xF7, 0, 0)
    out += palette
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", 0) + b"\x00"  # loop for ever
    for frame in range(FRAMES):
        # Restore to the ground after each frame, index 0 transparent.
        out += b"\x21\xF9\x04" + struct.pack("<BHB", (2 << 2) | 1, DELAY_CS, 0) + b"\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        out.append(8)
        out += sub_blocks(lzw_literals(frame_pixels(frame)))
    out += b"\x3B"
    return bytes(out)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "resources", "mainwindow", "Loading.gif")
    with open(target, "wb") as f:
        f.write(gif())
    print(target)


if __name__ == "__main__":
    main()
