#!/usr/bin/env python3
"""Drives the demo window with real X mouse input under Xvfb and writes screenshots.

Usage: scripts/drive-demo.py DEMO OUTDIR
Needs Xvfb, xdotool and xwd (apt-get install xvfb xdotool x11-apps). Opens the recorded trace,
drags its first cursor from a third to a sixth of the record, drags a rubber band around the
burst at 0.5 s, zooms in with the wheel there, rests the mouse on the trace, then shows the live
tab with its cross-hair, its toolbar under the mouse, a hovered legend line and the Y axis's
zoom buttons, then the Spectrum tab with the mouse on a tone (the level bar marks its level), the
slice cursor dragged (the small scope beside it shows the spectrum under it), opens the
settings of the live scope and of the waterfall on a few pages, and saves a screenshot after
each step (OUTDIR/drive-N.png). Xvfb takes
the first free display, so runs side by side do not meet.
"""
import os, struct, subprocess, sys, time, zlib

FRAME = (0, 128, 0)  # the data view's border


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def run_status(*args):
    """The output, or nothing when the command fails."""
    return subprocess.run(args, capture_output=True, text=True).stdout


def grab(window=None):
    """The screen, or one window, as (width, height, rgb rows) from xwd. A dialog over its parent
    shows black in a grab of the screen under Xvfb without a window manager, so dialogs are
    grabbed as windows of their own."""
    target = ["-id", window] if window else ["-root"]
    data = subprocess.run(["xwd", *target, "-silent"], check=True, capture_output=True).stdout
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


def start_xvfb():
    """Xvfb on the first free display; returns the process once the server is ready, and its display."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    # The whole line: Xvfb stops when it cannot write the end of it.
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("drive-demo: Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


def is_red(px):
    r, g, b = px
    return r > 200 and g < 80 and b < 80


def find_view(shot, row):
    """The data view's border: its left and right columns on row, then its top and bottom rows;
    None when row does not cross it."""
    greens = [x for x in range(1000) if pixel(shot, x, row) == FRAME]
    if len(greens) < 2:
        return None
    left, right = greens[0], greens[-1]
    rows = [y for y in range(shot[1]) if pixel(shot, left, y) == FRAME]
    return left, right, rows[0], rows[-1]


def find_spectrum(shot):
    """The spectrogram's picture (left, right, top, bottom): the span of a row through its middle
    that is not the window's dark background; None while it is not there yet."""
    row = 300
    # The small scope of the slice stands right of x = 700.
    coloured = [x for x in range(60, 700) if sum(pixel(shot, x, row)) > 150]
    if len(coloured) < 100:
        return None
    column = coloured[len(coloured) // 2]
    rows = [y for y in range(80, 600) if sum(pixel(shot, column, y)) > 150]
    return coloured[0], coloured[-1], rows[0], rows[-1]


def cursor_column(left, right, fraction):
    """Where a vertical cursor at this fraction of the full X range stands: the first column of
    the view is the range's start, its last column the end."""
    return left + round((right - left) * fraction)


def wait_for(probe, what, seconds=60):
    """The first result of probe that is not None, tried every half second."""
    end = time.time() + seconds
    while (result := probe()) is None:
        if time.time() > end:
            raise SystemExit(f"drive-demo: waited {seconds} s for {what}")
        time.sleep(0.5)
    return result


def find_window(name):
    return wait_for(lambda: (run_status("xdotool", "search", "--name", name).split() or [None])[0],
                    f"the window '{name}'")


def red_near(shot, x, y, reach=2):
    """The column of the red cursor within reach of x on row y, nearest first; None when none."""
    for dx in sorted(range(-reach, reach + 1), key=abs):
        if is_red(pixel(shot, x + dx, y)):
            return x + dx
    return None


def shoot_settings(shoot, pages):
    """Opens the current display's settings with the demo's Ctrl+, and shoots a page after each
    run of Ctrl+Tab presses: pages lists (presses, what); Esc closes the dialog."""
    run("xdotool", "key", "ctrl+comma")
    dialog = find_window("Settings")
    for presses, what in pages:
        for _ in range(presses):
            run("xdotool", "key", "ctrl+Tab")
        shoot(what, dialog)
    run("xdotool", "key", "Escape")
    time.sleep(0.5)
    if run_status("xdotool", "search", "--onlyvisible", "--name", "^Settings$").split():
        raise SystemExit("drive-demo: Esc did not close the settings")


def main():
    demo, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    app = subprocess.Popen([demo], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shots = []

    def shoot(what, window=None):
        time.sleep(0.8)
        shot = grab(window)
        path = os.path.join(outdir, f"drive-{len(shots) + 1}.png")
        save_png(path, shot)
        shots.append(path)
        print(f"{path}: {what}")
        return shot

    try:
        window = find_window("KScope demo")
        run("xdotool", "windowmove", window, "0", "0")
        time.sleep(1.0)
        run("xdotool", "mousemove", "120", "42", "click", "1")  # the "10,000,000 samples" tab
        # The data view's frame is dark green: find its edges from a row above the trace. The
        # first (red) cursor stands at a third of the record once the record is written (the
        # view's edges move while it grows); take it there above the trace, below the
        # measurement line, and drop it at a sixth.
        row = 140
        grip_row = lambda view: view[2] + (view[3] - view[2]) // 5

        def view_with_cursors():
            shot = grab()
            view = find_view(shot, row)
            ready = view and is_red(pixel(shot, cursor_column(view[0], view[1], 1 / 3), grip_row(view)))
            return view if ready else None

        left, right, top, bottom = wait_for(view_with_cursors, "the record's cursors")
        grip = grip_row((left, right, top, bottom))
        old, new = cursor_column(left, right, 1 / 3), cursor_column(left, right, 1 / 6)
        shot = shoot("recorded trace, full view: cursors at 1/3 and 2/3, measurement line, band")
        run("xdotool", "mousemove", str(old), str(grip))
        time.sleep(0.3)  # the hover marks the cursor as the item under the mouse
        run("xdotool", "mousedown", "1")
        for step in range(1, 9):
            run("xdotool", "mousemove", str(old + (new - old) * step // 8), str(grip))
        shoot("dragging the first cursor: its ghost at the mouse with the distance moved")
        run("xdotool", "mouseup", "1")
        shot = shoot("first cursor dropped at 1/6: span in the measurement label and the status bar")
        landed = red_near(shot, new, grip)
        if landed is None or is_red(pixel(shot, old, grip)):
            raise SystemExit(f"drive-demo: the cursor did not move from column {old} to {new}")
        print(f"  cursor released at column {new}, drawn at column {landed}")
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
        run("xdotool", "mousemove", "30", "42", "click", "1")  # the "Live" tab
        shot = shoot("live tab: the cross-hair and where it crosses the four traces")
        left, right, top, bottom = wait_for(lambda: find_view(grab(), 300), "the live view")
        # The mouse over the scope brings up its toolbar in the top-right corner: its yellow glyphs.
        run("xdotool", "mousemove", str((left + right) // 2), str((top + bottom) // 2))
        time.sleep(0.5)
        shot = grab()
        glyphs = [(x, y) for y in range(top - 80, top) for x in range(right, shot[0])
                  if pixel(shot, x, y) == (255, 255, 0)]
        if not glyphs:
            raise SystemExit("drive-demo: the toolbar did not show")
        gx, gy = min(glyphs, key=lambda p: (p[1], p[0]))
        run("xdotool", "mousemove", str(gx + 4), str(gy + 5))
        shoot("toolbar under the mouse: the hovered button in the hover colours")
        # The legend's second channel line: its green colour sample right of the data view.
        sample = next(((x, y) for y in range(top, bottom) for x in range(right + 3, right + 40)
                       if pixel(shot, x, y) == (0, 255, 0)), None)
        if sample is None:
            raise SystemExit("drive-demo: no legend line for the square wave")
        run("xdotool", "mousemove", str(sample[0] + 30), str(sample[1]))
        shoot("legend line of the square wave hovered: framed, its trace highlighted")
        run("xdotool", "mousemove", str(left - 20), str((top + bottom) // 2))
        shoot("mouse over the Y axis: its zoom buttons down the axis")
        shoot_settings(shoot, [(0, "the live scope's settings: the Channels page"),
                               (4, "settings: the Cursors page"),
                               (3, "settings: the X Axes page")])
        run("xdotool", "mousemove", "235", "42", "click", "1")  # the "Spectrum" tab
        time.sleep(1.0)
        shot = grab()
        # Rest the mouse on the 5 kHz tone: the first red pixel up the middle of the picture.
        view = wait_for(lambda: find_spectrum(grab()), "the spectrum's picture")
        middle = (view[0] + view[1]) // 2
        tone = next((y for y in range(view[3], view[2], -1) if is_red(pixel(shot, middle, y))), None)
        run("xdotool", "mousemove", str(middle), str(tone if tone else (view[2] + view[3]) // 2))
        shoot("spectrum: the mouse on the tone, its level marked on the level bar")
        # Drag the white cursor (the slice's) by real mouse input to a third of the picture.
        shot = grab()
        row = (view[2] + view[3]) // 2
        white = next((x for x in range(view[0], view[1] + 1) if pixel(shot, x, row) == (255, 255, 255)), None)
        if white is None:
            raise SystemExit("drive-demo: no cursor line in the spectrum")
        target = view[0] + (view[1] - view[0]) // 3
        run("xdotool", "mousemove", str(white), str(row), "mousedown", "1")
        for x in range(white, target, -10 if target < white else 10):
            run("xdotool", "mousemove", str(x), str(row))
        run("xdotool", "mousemove", str(target), str(row), "mouseup", "1")
        time.sleep(1.0)
        shot = grab()
        if pixel(shot, target, row) != (255, 255, 255):
            raise SystemExit("drive-demo: the cursor did not follow the drag")
        shoot("spectrum: the cursor dragged to a third; the scope beside it shows the spectrum there")
        shoot_settings(shoot, [(0, "the waterfall's settings: the Marker Groups page"),
                               (5, "settings: the Levels page")])
    finally:
        app.terminate()
        app.wait()
        xvfb.terminate()


if __name__ == "__main__":
    main()
