"""Name -> drawing function table. Modules register with @picture."""
import importlib

from .paint import Painter

PICTURES = {}
MODULES = ["backgrounds", "hero", "ui", "learning", "instruments", "scenes", "answers"]


def picture(name, group):
    def deco(fn):
        if name in PICTURES:
            raise ValueError(f"picture {name} registered twice")
        PICTURES[name] = (group, fn)
        return fn
    return deco


def add(name, group, fn):
    picture(name, group)(fn)


def load_all():
    for m in MODULES:
        importlib.import_module(f"art.{m}")


def draw(name, w, h, mode="color", ns=""):
    p = Painter(w, h, mode, ns)
    PICTURES[name][1](p)
    return p.svg()
