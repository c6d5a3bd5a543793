#!/usr/bin/env python3
"""Measures screenshots for the Wayland end-to-end test. Reads binary PPM
(ImageMagick's "convert FILE ppm:-") from stdin; coordinates are device pixels
of that image.

  wayland_pixels.py nonwhite X0 Y0 X1 Y1  share of pixels in the box that are not white
  wayland_pixels.py magenta              magenta pixels: their count, then the
                                         bounding boxes of their clusters (lone
                                         corner pixels left out)
  wayland_pixels.py detail               the largest share, over 16x16 blocks, of
                                         neighbouring pixels that differ strongly
                                         both across and down (1.0 = a 1-pixel
                                         checkerboard, 0.5 = one of 2x2 blocks)
  wayland_pixels.py checkerboard W H FILE   writes a 1-pixel black and white
                                         checkerboard of W x H as binary PPM
"""
import sys


def read_ppm(stream):
    data = stream.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("wayland_pixels: expected an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def luma(pixels, width, x, y):
    i = (y * width + x) * 3
    return pixels[i] * 3 + pixels[i + 1] * 6 + pixels[i + 2]  # 0 .. 2550


def nonwhite(args):
    width, height, pixels = read_ppm(sys.stdin.buffer)
    x0, y0, x1, y1 = (int(a) for a in args)
    x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, width), min(y1, height)
    total = marked = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = (y * width + x) * 3
            total += 1
            if min(pixels[i], pixels[i + 1], pixels[i + 2]) < 230:
                marked += 1
    print(f"{marked / total if total else 0:.4f}")


def magenta(_args):
    width, height, pixels = read_ppm(sys.stdin.buffer)
    block = 4
    cells = {}
    for y in range(height):
        row = y * width * 3
        for x in range(width):
            i = row + x * 3
            if pixels[i] > 240 and pixels[i + 1] < 20 and pixels[i + 2] > 240:
                cells.setdefault((x // block, y // block), []).append((x, y))
    # Clusters of touching blocks, each reported as x y width height. A speck
    # of at most 3 x 3 pixels is a rounded corner of Qt's own title bar, not a hole.
    seen = set()
    boxes = []
    for start in cells:
        if start in seen:
            continue
        seen.add(start)
        stack, members = [start], []
        while stack:
            cx, cy = stack.pop()
            members.extend(cells[(cx, cy)])
            for nx in (cx - 1, cx, cx + 1):
                for ny in (cy - 1, cy, cy + 1):
                    if (nx, ny) in cells and (nx, ny) not in seen:
                        seen.add((nx, ny))
                        stack.append((nx, ny))
        xs = [p[0] for p in members]
        ys = [p[1] for p in members]
        boxes.append((len(members), min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
    boxes = [box for box in boxes if box[3] > 3 or box[4] > 3]
    print(sum(box[0] for box in boxes))
    for size, x, y, w, h in sorted(boxes, reverse=True)[:20]:
        print(f"{x} {y} {w} {h} ({size} pixels)")


def detail(_args):
    width, height, pixels = read_ppm(sys.stdin.buffer)
    size, step, strong = 16, 8, 1000
    best = 0.0
    for top in range(0, height - size, step):
        for left in range(0, width - size, step):
            across = down = 0
            for y in range(top, top + size):
                for x in range(left, left + size):
                    here = luma(pixels, width, x, y)
                    if abs(here - luma(pixels, width, x + 1, y)) > strong:
                        across += 1
                    if abs(here - luma(pixels, width, x, y + 1)) > strong:
                        down += 1
            best = max(best, min(across, down) / (size * size))
            if best == 1.0:
                print("1.0000")
                return
    print(f"{best:.4f}")


def checkerboard(args):
    width, height, path = int(args[0]), int(args[1]), args[2]
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            rows += b"\xff\xff\xff" if (x + y) % 2 else b"\x00\x00\x00"
    with open(path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(rows))


if __name__ == "__main__":
    commands = {"nonwhite": nonwhite, "magenta": magenta, "detail": detail, "checkerboard": checkerboard}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2:])
