#!/usr/bin/env python3
"""Drives the demo window with real X mouse input under Xvfb and writes screenshots.

Usage: scripts/drive-demo.py DEMO OUTDIR
Needs Xvfb, xdotool and xwd (apt-get install xvfb xdotool x11-apps). Opens the recorded trace,
drags a rubber band around the burst at 0.5 s, zooms in with the wheel there, rests the mouse
on the trace and saves a screenshot after each step (OUTDIR/drive-N.png).
"""
import os, struct, subprocess, sys, time, zlib

DISPLAY = ":97"


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def grab():
    """The screen as (width, height, rgb rows) from xwd."""
    data = subprocess.run(["xwd", "-root", "-silent"], check=True, capture_output=True).stdout
    h = struct.unpack(">25I", data[:100])
    header_size, width, height, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
    off, n = header_size + ncolors * 12, bpp // 8
    rows = []
    for y in range(height):
        row = data[off + y * bpl: off + y * bpl + width * n]
        out = bytearray(width * 3)
        out[0::3], out[1::3], out[2::3] = row[2::n], row[1::n], row[0::n]
        rows.append(bytes(out))
    return width, height, rows


def save_png(path, shot):
    width, height, rows = shot
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def pixel(shot, x, y):
    row = shot[2][y]
    return tuple(row[3 * x: 3 * x + 3])


def main():
    demo, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x800x24"], stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = DISPLAY
    time.sleep(1.5)
    app = subprocess.Popen([demo], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shots = []

    def shoot(what):
        time.sleep(0.8)
        shot = grab()
        path = os.path.join(outdir, f"drive-{len(shots) + 1}.png")
        save_png(path, shot)
        shots.append(path)
        print(f"{path}: {what}")
        return shot

    try:
        window = run("xdotool", "search", "--sync", "--name", "KScope demo").split()[0]
        run("xdotool", "windowmove", window, "0", "0")
        time.sleep(1.0)
        run("xdotool", "mousemove", "120", "42", "click", "1")  # the "10,000,000 samples" tab
        shot = shoot("recorded trace, full view")
        # The data view's frame is dark green: find its left and right edges on a row above the trace.
        row = 140
        greens = [x for x in range(1000) if pixel(shot, x, row) == (0, 128, 0)]
        left, right = greens[0], greens[-1]
        # 0 ... 10 s across the view: the burst at 0.5 s, a band of 14 pixels around it.
        burst = left + round((right - left) * 0.0502)
        run("xdotool", "mousemove", str(burst - 7), "140", "mousedown", "1")
        for step in range(1, 8):
            run("xdotool", "mousemove", str(burst - 7 + 2 * step), str(140 + 60 * step))
        run("xdotool", "mouseup", "1")
        shoot("after the rubber band")
        centre = (left + right) // 2
        run("xdotool", "mousemove", str(centre), "300")
        for _ in range(6):
            run("xdotool", "click", "4")  # wheel up: zoom in around the pointer
            time.sleep(0.1)
        shot = shoot("after six wheel notches at the centre")
        # Rest the mouse on the trace: the first pixel of its light blue down a column by the centre.
        for y in range(130, 600):
            r, g, b = pixel(shot, centre + 20, y)
            if b > 200 and g > 150 and r < 120:
                run("xdotool", "mousemove", str(centre + 20), str(y + 1))
                break
        shoot("mouse on the trace: highlight, hit point and read-out")
    finally:
        app.terminate()
        app.wait()
        xvfb.terminate()


if __name__ == "__main__":
    main()
