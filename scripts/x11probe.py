#!/usr/bin/env python3
"""Input and screen probes for measuring a game under X (Xvfb), through
libX11 and libXtst directly, so that no helper process starts between a
timestamp and the event it stamps.

  x11probe.py taps N EVERY X Y            N clicks at screen (X, Y), one every EVERY s
                                          (jittered); prints each press's CLOCK_MONOTONIC ns
  x11probe.py stroke N EVERY X Y DX DY    button down at (X, Y), N moves EVERY s apart, up
  x11probe.py firstframe CMD [ARG...]     starts CMD and prints the ms until the screen
                                          first shows a pixel that is not black, then
                                          leaves CMD running and prints its pid
"""
import ctypes
import ctypes.util
import os
import random
import subprocess
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p),
                ("create_image", ctypes.c_void_p), ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def display():
    d = x11.XOpenDisplay(None)
    if not d:
        sys.exit("x11probe: cannot open the display")
    return d


def taps(n, every, x, y):
    d = display()
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
    x11.XSync(d, 0)
    for _ in range(n):
        # A random phase against the game's frames.
        time.sleep(every * random.uniform(0.7, 1.3))
        t = now_ns()
        xtst.XTestFakeButtonEvent(d, 1, 1, 0)
        x11.XFlush(d)
        print(t, flush=True)
        time.sleep(0.04)
        xtst.XTestFakeButtonEvent(d, 1, 0, 0)
        x11.XFlush(d)


def stroke(n, every, x, y, dx, dy):
    d = display()
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0)
    x11.XFlush(d)
    start = time.monotonic()
    for k in range(1, n + 1):
        # On a schedule, not sleep after sleep: the moves stay EVERY apart.
        time.sleep(max(0, start + k * every - time.monotonic()))
        xtst.XTestFakeMotionEvent(d, -1, x + (k * dx) % 400, y + (k * dy) % 300, 0)
        x11.XFlush(d)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0)
    x11.XSync(d, 0)


def nonblack(d, root):
    img = x11.XGetImage(d, root, 0, 0, 1024, 768, 0xFFFFFF, 2)  # ZPixmap, the colour planes
    if not img:
        return False
    im = ctypes.cast(img, ctypes.POINTER(XImage)).contents
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    im.destroy_image(img)
    return data.count(0) != len(data)


def firstframe(cmd):
    d = display()
    root = x11.XDefaultRootWindow(d)
    if nonblack(d, root):
        sys.exit("x11probe: the screen is not black before the start (run Xvfb with -br)")
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
    while not nonblack(d, root):
        if proc.poll() is not None or time.monotonic() - t0 > 30:
            sys.exit("x11probe: nothing was shown")
        time.sleep(0.002)
    print("%.0f %d" % (1000 * (time.monotonic() - t0), proc.pid), flush=True)
    os._exit(0)  # leave the program running for the caller


def main(a):
    if len(a) >= 5 and a[0] == "taps":
        taps(int(a[1]), float(a[2]), int(a[3]), int(a[4]))
    elif len(a) >= 7 and a[0] == "stroke":
        stroke(int(a[1]), float(a[2]), *map(int, a[3:7]))
    elif len(a) >= 2 and a[0] == "firstframe":
        firstframe(a[1:])
    else:
        sys.exit(__doc__)


main(sys.argv[1:])
