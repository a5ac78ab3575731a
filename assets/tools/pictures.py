#!/usr/bin/env python3
"""Picture generator: every packaged picture is a drawing function registered
here under its file name; sizes come from assets/sizes.txt.

  pictures.py list                      print "group name width height" for every picture
  pictures.py svg --group G --out DIR   write the SVGs of one group
  pictures.py sizes NAME...             print "name width height"

SVGs are written only when their text changes, so the build re-renders just
the pictures whose drawing really changed."""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

SIZES_FILE = os.path.join(HERE, "..", "sizes.txt")


CUT_PREFIXES = ("Jig_Puzz_", "Hexa_Puzzle_", "Xexa_Shape_", "Xexa_Border_Top_")


def read_sizes(path=SIZES_FILE):
    """name -> (width, height); patterns with %d are expanded by their N..M range."""
    sizes = {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].rstrip() if raw.lstrip().startswith("#") else raw.rstrip()
            if not line.strip():
                continue
            parts = line.split(None, 3)
            name, w, h = parts[0], int(parts[1]), int(parts[2])
            note = parts[3] if len(parts) > 3 else ""
            if "%d" in name:
                m = re.match(r"(\d+)\.\.(\d+)", note)
                if not m:
                    raise SystemExit(f"sizes.txt: {name} needs an N..M range")
                for i in range(int(m.group(1)), int(m.group(2)) + 1):
                    sizes[name.replace("%d", str(i), 1)] = (w, h)
            else:
                sizes[name] = (w, h)
    return sizes


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def main():
    from art import registry
    registry.load_all()
    ap = argparse.ArgumentParser()
    ap.add_argument("cmd", choices=["list", "svg", "sizes"])
    ap.add_argument("--group")
    ap.add_argument("--out")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    sizes = read_sizes()
    if a.cmd == "list":
        # every picture of sizes.txt: drawn ones by their group, the rest are
        # cut by cut_pieces.py
        missing = [n for n in registry.PICTURES if n not in sizes]
        if missing:
            raise SystemExit("no size in sizes.txt for: " + ", ".join(missing))
        for name in sorted(sizes):
            if name in registry.PICTURES:
                group = registry.PICTURES[name][0]
            elif name.startswith(CUT_PREFIXES):
                group = "pieces"
            else:
                raise SystemExit(f"sizes.txt names {name}, which nothing draws")
            print(group, name, *sizes[name])
        return
    if a.cmd == "sizes":
        for n in a.names:
            print(n, *sizes[n])
        return
    os.makedirs(a.out, exist_ok=True)
    for name, (group, fn) in sorted(registry.PICTURES.items()):
        if group != a.group:
            continue
        w, h = sizes[name]
        text = registry.draw(name, w, h)
        write_if_changed(os.path.join(a.out, name[:-4] + ".svg"), text)


if __name__ == "__main__":
    main()
