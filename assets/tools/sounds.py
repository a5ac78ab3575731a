#!/usr/bin/env python3
"""Sound recipes: every packaged sound effect, how it is made, and the
finishing chain (trim, 5 ms fades, level, MP3).

  sounds.py list                             print every sound name
  sounds.py build NAME --work DIR --out FILE --render TOOL --sf2 FILE
  sounds.py report DIR                       duration, loudness and true peak of each MP3
  sounds.py check DIR                        fails for a sound outside the loudness band

Instruments and tunes are General-MIDI notes rendered with the SoundFont
(render_notes, a libfluidsynth host tool); speech comes from festival with the
HTS "slt" voice, slowed for small children; clicks and pops are made with sox.

Level: every sound is brought to one integrated loudness (EBU R128, see
loudness.py) with its true peak under -1 dBTP, so speech, notes and effects
sound equally loud."""
import argparse
import os
import re
import subprocess
import sys

import loudness

HERE = os.path.dirname(os.path.abspath(__file__))
TUNES = os.path.join(HERE, "..", "sounds")

ABC_WORDS = ["Apple", "Ball", "Car", "Donut", "Egg", "Fish", "Grapes", "Heart", "Ice cream", "Jar", "Kite", "Lion",
             "Mug", "Nest", "Orange", "Pizza", "Queen", "Rocket", "Snowman", "Train", "Umbrella", "Violin",
             "Watermelon", "Xylophone", "Yo-yo", "Zebra"]
# how the voice says each letter's name ("aitch" comes out as a bare "ch",
# "ay" as a clipped vowel)
LETTER_NAMES = ["ey", "bee", "see", "dee", "ee", "eff", "jee", "aych", "eye", "jay", "kay", "el", "em", "en", "oh",
                "pee", "cue", "are", "ess", "tee", "you", "vee", "double you", "ex", "why", "zee"]
# spoken correctly even where the screen spells them its own way
SHAPES = ["Arrow", "Circle", "Cross", "Oval", "Heart", "Heptagon", "Hexagon", "Octagon", "Ellipse", "Pentagon",
          "Rectangle", "Rhombus", "Square", "Star"]
NUMBERS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
           "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty",
           "twenty one", "twenty two", "twenty three", "twenty four", "twenty five", "twenty six"]
COLORS = ["Red", "Blue", "Green", "Yellow", "Magenta", "Orange", "Gray", "White", "Black", "Purple", "Pink"]

C_MAJOR = [0, 2, 4, 5, 7, 9, 11]
SPEECH_RATE = 0.72  # the voice's speed: slowed for small children
LETTER_RATE = 0.6


def scale(base, count):
    """Notes of the C major scale from MIDI note base (a C) upwards."""
    return [base + 12 * (i // 7) + C_MAJOR[i % 7] for i in range(count)]


# ------------------------------------------------------------------ scores

class Score:
    def __init__(self):
        self.lines = []

    def program(self, ch, prog):
        self.lines.append(f"program {ch} {prog}")
        return self

    def note(self, t, ch, key, vel, dur):
        self.lines.append(f"note {t:.4f} {ch} {key} {vel} {dur:.4f}")
        return self

    def end(self, t):
        self.lines.append(f"end {t:.4f}")
        return self

    def text(self):
        return "\n".join(self.lines) + "\n"


def single(prog, key, dur, vel=100, tail=1.5):
    return Score().program(0, prog).note(0.02, 0, key, vel, dur).end(0.02 + dur + tail)


def drum(key, vel=110, tail=1.6):
    return Score().note(0.02, 9, key, vel, 0.3).end(tail)


def chord(prog, keys, dur=1.4, strum=0.025, vel=92):
    s = Score().program(0, prog)
    for i, k in enumerate(keys):
        s.note(0.02 + i * strum, 0, k, vel - i * 3, dur)
    return s.end(0.02 + dur + 1.2)


def arpeggio(prog, keys, step, dur, vel=96, tail=1.4, ch=0, s=None):
    s = s or Score()
    s.program(ch, prog)
    for i, k in enumerate(keys):
        s.note(0.02 + i * step, ch, k, vel, dur)
    return s.end(0.02 + step * len(keys) + dur + tail)


def read_tune(name):
    """Tune file: 'tempo BPM', 'voice CH PROG VEL', then per voice lines of
    'CH: note/beats ...' with notes like C4, F#4, r (rest)."""
    path = os.path.join(TUNES, name)
    tempo = 100.0
    voices = {}
    pos = {}
    s = Score()
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("tempo"):
                tempo = float(line.split()[1])
                continue
            if line.startswith("voice"):
                _, ch, prog, vel = line.split()
                voices[int(ch)] = int(vel)
                pos[int(ch)] = 0.0
                s.program(int(ch), int(prog))
                continue
            ch_text, notes = line.split(":", 1)
            ch = int(ch_text)
            for tok in notes.split():
                name_part, beats = tok.split("/")
                beats = float(beats)
                if name_part != "r":
                    for n in name_part.split("+"):
                        s.note(0.05 + pos[ch] * 60.0 / tempo, ch, midi_note(n), voices[ch],
                               beats * 60.0 / tempo * 0.92)
                pos[ch] += beats
    return s.end(0.05 + max(pos.values()) * 60.0 / tempo + 1.8)


def midi_note(n):
    m = re.fullmatch(r"([A-G])(#|b)?(-?\d)", n)
    if not m:
        raise SystemExit(f"bad note {n}")
    base = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}[m.group(1)]
    base += {"#": 1, "b": -1, None: 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + base


# ------------------------------------------------------------------ recipes
# kind: "midi" (score, stereo), "speech" (text[, stereo, speed]), "sox" (synth arguments)

def recipes():
    r = {}
    for i, w in enumerate(ABC_WORDS):
        r[f"ABC_Sound_{i + 1}.mp3"] = ("speech", f"{LETTER_NAMES[i]}, for {w.lower()}.")
        # a letter on its own is said slower, so its short vowel carries
        r[f"Latter_Sound_{i + 1}.mp3"] = ("speech", f"{LETTER_NAMES[i]}.", False, LETTER_RATE)
    for i, w in enumerate(SHAPES):
        r[f"Shape_{i + 1}.mp3"] = ("speech", f"{w}.")
    for i, w in enumerate(NUMBERS):
        r[f"Number_Sound_{i + 1}.mp3"] = ("speech", f"{w}.")
    for i, w in enumerate(COLORS):
        r[f"Color_{i + 1}.mp3"] = ("speech", f"{w}.")

    piano = scale(60, 6) + [61, 63, 66, 68]  # white keys C..A, black C# D# F# G#
    for i, k in enumerate(piano):
        r[f"Piano_{i + 1}.mp3"] = ("midi", single(0, k, 1.0), False)
    for i, k in enumerate(scale(72, 6)):
        r[f"Xilofon_Key_{i + 1}.mp3"] = ("midi", single(13, k, 0.5, vel=110, tail=1.2), False)
        r[f"Flute_{i + 1}.mp3"] = ("midi", single(73, k, 0.8, vel=100, tail=0.8), False)
        r[f"Guitarr_Key_{i + 1}.mp3"] = ("midi", single(40, k, 0.75, vel=100, tail=0.9), False)
    for i, keys in enumerate([(48, 52, 55, 60, 64), (53, 57, 60, 65, 69), (55, 59, 62, 67, 71)]):
        r[f"gitar_key_sound_{i + 1}.mp3"] = ("midi", chord(24, keys), False)
    # bass, high tom, floor tom, mid tom, snare, crash, splash
    for i, k in enumerate([36, 50, 41, 47, 38, 49, 55]):
        r[f"Drum_Key_{i + 1}.mp3"] = ("midi", drum(k, tail=2.2 if k in (49, 55) else 1.2), False)
    for n, tune in ((9, "twinkle.tune"), (10, "mary.tune"), (11, "rowboat.tune")):
        r[f"KeyMusic_{n}.mp3"] = ("tune", tune, True)

    # effects
    r["Button_Clik.mp3"] = ("midi", drum(76, vel=96, tail=0.35), False)
    r["btn.mp3"] = ("sox", ["synth", "0.09", "sine", "520-1500", "fade", "q", "0.003", "0.09", "0.06",
                            "gain", "-3"], False)
    r["touch_sound.mp3"] = ("sox", ["synth", "0.13", "pinknoise", "band", "2400", "1600", "fade", "q", "0.004",
                                    "0.13", "0.11"], False)
    r["Put_Image.mp3"] = ("midi", arpeggio(12, [76, 84], 0.11, 0.35, vel=105, tail=1.0), False)
    r["Sound_1.mp3"] = ("midi", arpeggio(12, [67, 62], 0.14, 0.3, vel=95, tail=0.8), False)
    r["Fail_Sound.mp3"] = ("midi", arpeggio(59, [67, 66, 65], 0.26, 0.3, vel=100, tail=0.6), False)
    r["effect_clap.mp3"] = ("midi", applause(), True)
    r["dianti2.mp3"] = ("midi", arpeggio(8, [72, 76, 79, 84, 88, 91, 96], 0.07, 0.6, vel=100, tail=1.5), True)
    r["Title_Sound.mp3"] = ("midi", arpeggio(9, [79, 84, 88, 91], 0.09, 0.35, vel=105, tail=1.0), False)
    r["Velmira_Game.mp3"] = ("tune", "jingle.tune", True)
    # the colouring page's answers to a save: a bright rising chime, a soft falling pair
    r["Save_Done.mp3"] = ("midi", arpeggio(9, [72, 76, 79, 84], 0.08, 0.3, vel=100, tail=0.9), False)
    r["Save_Refused.mp3"] = ("midi", arpeggio(11, [64, 60], 0.18, 0.3, vel=90, tail=0.6), False)
    return r


def applause():
    s = Score().program(0, 126).program(1, 126)
    s.note(0.02, 0, 60, 120, 2.2)
    s.note(0.15, 1, 64, 100, 2.0)
    return s.end(3.2)


# ------------------------------------------------------------------ build

def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


def stat(path):
    res = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True)
    vals = {}
    for line in res.stderr.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            try:
                vals[k.strip()] = float(v.split()[0])
            except (ValueError, IndexError):
                pass
    return vals


def build(name, work, out, render, sf2):
    kind, recipe, *rest = recipes()[name]
    stereo = bool(rest and rest[0])
    rate = rest[1] if len(rest) > 1 else SPEECH_RATE
    base = os.path.join(work, name[:-4])
    raw = base + ".raw.wav"
    if kind in ("midi", "tune"):
        score = read_tune(recipe) if kind == "tune" else recipe
        with open(base + ".score", "w", encoding="utf-8") as f:
            f.write(score.text())
        run([render, sf2, base + ".score", raw])
    elif kind == "speech":
        with open(base + ".txt", "w", encoding="utf-8") as f:
            f.write(recipe + "\n")
        run(["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)",
             "-eval", f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {rate}))))',
             base + ".txt", "-o", raw], stdout=subprocess.DEVNULL)
    else:
        run(["sox", "-R", "-n", "-r", "44100", "-c", "1", raw] + recipe)
    channels = "2" if stereo else "1"
    cut = base + ".cut.wav"
    # -R: the dither is seeded, so a sound builds the same every time (and
    # the recogniser hears on any machine what it heard here)
    run(["sox", "-R", raw, "-b", "16", "-r", "44100", "-c", channels, cut, "rate", "-v", "44100",
         "silence", "1", "0.002", "-55d", "reverse", "silence", "1", "0.01", "-55d", "reverse"])
    trimmed = base + ".trim.wav"
    run(["sox", "-R", cut, trimmed, "fade", "t", "0.005", "-0", "0.005", "gain", "-n", "-6"])
    tmp = out + ".tmp"

    def encode(wav, mp3):
        run(["lame", "--quiet", "--noreplaygain", "-b", "160" if stereo else "112", wav, mp3])

    loudness.level(trimmed, tmp, encode)
    os.replace(tmp, out)


def measure_all(directory):
    rows = []
    for n in sorted(os.listdir(directory)):
        if n.endswith(".mp3"):
            path = os.path.join(directory, n)
            lufs, peak = loudness.measure(path)
            rows.append((n, stat(path)["Length (seconds)"], lufs, peak))
    return rows


def report(directory):
    rows = measure_all(directory)
    for n, length, lufs, peak in rows:
        mark = "" if loudness.in_band(lufs, peak) else "  OUTSIDE"
        print(f"{n:<24} {length:6.2f} s  {lufs:6.1f} LUFS  true peak {peak:5.1f} dBTP{mark}")
    print(f"{len(rows)} sounds, {min(r[1] for r in rows):.2f} to {max(r[1] for r in rows):.2f} s, "
          f"{min(r[2] for r in rows):.1f} to {max(r[2] for r in rows):.1f} LUFS "
          f"(target {loudness.TARGET_LUFS:.0f} +/- {loudness.BAND_LU:.0f} LU), "
          f"true peaks {min(r[3] for r in rows):.1f} to {max(r[3] for r in rows):.1f} dBTP "
          f"(ceiling {loudness.CEILING_DBTP:.0f})")
    return rows


def check(directory):
    bad = [r for r in report(directory) if not loudness.in_band(r[2], r[3])]
    for n, _, lufs, peak in bad:
        print(f"outside the band: {n} {lufs:.1f} LUFS, {peak:.1f} dBTP", file=sys.stderr)
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cmd", choices=["list", "build", "report", "check"])
    ap.add_argument("name", nargs="?")
    ap.add_argument("--work")
    ap.add_argument("--out")
    ap.add_argument("--render")
    ap.add_argument("--sf2")
    a = ap.parse_args()
    if a.cmd == "list":
        for n, rec in sorted(recipes().items()):
            print(rec[0], n, rec[1] if rec[0] == "tune" else "-")
    elif a.cmd == "report":
        report(a.name)
    elif a.cmd == "check":
        sys.exit(check(a.name))
    else:
        os.makedirs(a.work, exist_ok=True)
        build(a.name, a.work, a.out, a.render, a.sf2)


if __name__ == "__main__":
    main()
