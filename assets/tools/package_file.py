#!/usr/bin/env python3
"""Checks and copies the hand-written and system-supplied packaged files.

  package_file.py plist SRC DST     a particle description: must parse, carry
                                    the particle keys the renderer reads, and
                                    name a texture the build makes
  package_file.py font SRC DST LICENCE_SRC LICENCE_DST
                                    the TrueType font (glyf outlines: stb_truetype
                                    reads no CFF) and its licence
"""
import gzip
import os
import plistlib
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

REQUIRED = ["maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed", "speedVariance",
            "gravityx", "gravityy", "particleLifespan", "particleLifespanVariance", "sourcePositionVariancex",
            "sourcePositionVariancey", "startParticleSize", "finishParticleSize", "blendFuncSource",
            "blendFuncDestination", "textureFileName"] + \
    [f"{w}Color{c}" for w in ("start", "finish") for c in ("Red", "Green", "Blue", "Alpha")] + \
    [f"{w}ColorVariance{c}" for w in ("start", "finish") for c in ("Red", "Green", "Blue", "Alpha")]


def copy(src, dst):
    tmp = dst + ".tmp"
    shutil.copyfile(src, tmp)
    os.replace(tmp, dst)


def plist(src, dst):
    from pictures import read_sizes
    with open(src, "rb") as f:
        d = plistlib.load(f)
    missing = [k for k in REQUIRED if k not in d]
    if missing:
        raise SystemExit(f"{src}: missing keys {missing}")
    if d["textureFileName"] not in read_sizes():
        raise SystemExit(f"{src}: texture {d['textureFileName']} is not a packaged picture")
    if not (0 < d["maxParticles"] <= 500 and d["particleLifespan"] > 0):
        raise SystemExit(f"{src}: implausible particle counts")
    copy(src, dst)


def font(src, dst, lic_src, lic_dst):
    with open(src, "rb") as f:
        head = f.read(4)
    if head != b"\x00\x01\x00\x00":
        raise SystemExit(f"{src}: not a TrueType (glyf) font")
    copy(src, dst)
    opener = gzip.open if lic_src.endswith(".gz") else open
    with opener(lic_src, "rt", encoding="utf-8") as f:
        text = f.read()
    with open(lic_dst + ".tmp", "w", encoding="utf-8") as f:
        f.write("MyFont_1.TTF is Comfortaa Bold from the Debian package fonts-comfortaa,\n"
                "copied unchanged under this file name.\n\n" + text)
    os.replace(lic_dst + ".tmp", lic_dst)


if __name__ == "__main__":
    kind = sys.argv[1]
    {"plist": plist, "font": font}[kind](*sys.argv[2:])
