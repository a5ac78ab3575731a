#!/usr/bin/env python3
"""Speech content check: a recogniser (pocketsphinx, US English model) listens
to every spoken sound and picks, among the items of its own list, what it
heard; the expected item comes from the game's content tables
(screens/learning/LearningContent.cpp), so the voice is checked against the
words the screens show.

  speech_check.py ASSET_DIR --cache DIR [--report FILE]

A result is cached under the hash of the sound file, the grammar and the
dictionary, so an unchanged sound is not heard again. Exits 1 when a list falls below its
threshold."""
import argparse
import concurrent.futures
import hashlib
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "..", "screens", "learning", "LearningContent.cpp")
MODEL = "/usr/share/pocketsphinx/model/en-us"
# words of the tables the dictionary lacks
EXTRA_PRONUNCIATIONS = {"heptagon": "HH EH P T AH G AA N", "rhombus": "R AA M B AH S"}
COMPUTER_COLOURS = 11
# The model knows adult voices, most of them lower than the game's; the voice
# is heard three semitones down (both pitch and formants, a rough vocal-tract
# normalisation), which was measured best for every list (-150 to -600 tried).
PITCH_CENTS = -300
# Share of each list that must be heard right, set from the measured figures
# (build/speech-report.txt): every word of the shapes, numbers and colours is
# recognised, so one miss fails; of the letter names (alone and in "bee, for
# ball", whose words are all heard right) 22 of 26 are, the rest being the
# confusions this recogniser makes between like letters (c/t, d/t, e/b, n/m,
# f/m, v/b); the line there leaves one letter of slack for a borderline one
# heard otherwise on another machine. A misspelt table word or a voice saying
# another word fails.
THRESHOLDS = {"Shape": 1.0, "Number_Sound": 1.0, "Color": 1.0, "ABC_Sound": 0.8, "Latter_Sound": 0.8}


def table(source, name):
    m = re.search(r"\b" + name + r"\[[^\]]*\]\s*=\s*\{(.*?)\};", source, re.S)
    if not m:
        raise SystemExit(f"{CONTENT}: table {name} not found")
    return re.findall(r'"([^"]*)"', m.group(1))


def spoken(word):
    """A shown word as the recogniser's words: lower case, hyphen and the
    yo-yo's space as the dictionary has them."""
    return word.lower().replace("-", " ").replace("yo yo", "yoyo")


def expectations():
    src = open(CONTENT, encoding="utf-8").read()
    abc = table(src, "kAbc")
    numbers = table(src, "kNumbersBelowTwentyOne") + table(src, "kComputerTwenties")
    colours = table(src, "kColours")[:COMPUTER_COLOURS]
    letters = [chr(ord("a") + i) for i in range(26)]
    return {
        "Latter_Sound": letters,
        "ABC_Sound": [f"{letters[i]} for {spoken(w)}" for i, w in enumerate(abc)],
        "Shape": [spoken(w) for w in table(src, "kShapes")],
        "Number_Sound": [spoken(w) for w in numbers],
        "Color": [spoken(w) for w in colours],
    }


def grammars_for(lists, known):
    """One grammar per list, of its items; an item with a word that is no
    English word (a misspelling) cannot be said, so it is left out."""
    def sayable(item):
        return all(t in known for t in item.split())
    letters = lists["Latter_Sound"]
    out = {}
    for key, items in lists.items():
        if key == "ABC_Sound":
            words = sorted({i.split(" for ", 1)[1] for i in items if sayable(i)})
            rule = f"<letter> for <item>;\n<letter> = {' | '.join(letters)};\n<item> = {' | '.join(words)};"
        else:
            rule = " | ".join(i for i in items if sayable(i)) + ";"
        out[key] = f"#JSGF V1.0;\ngrammar playroom;\npublic <said> = {rule}\n"
    return out


def dictionary(lists):
    words = {t for items in lists.values() for item in items for t in item.split()}
    found = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for line in f:
            parts = line.split(None, 1)
            base = parts[0].split("(")[0]
            if base in words:
                found.setdefault(base, []).append(parts[1].strip())
    for w, p in EXTRA_PRONUNCIATIONS.items():
        if w in words and w not in found:
            found[w] = [p]
    out = []
    for w in sorted(found):
        out += [(w if k == 0 else f"{w}({k + 1})") + " " + p for k, p in enumerate(found[w])]
    return "\n".join(out) + "\n", set(found)


def recognise(files, grammar, dict_text, work):
    """Heard text per file. Each file is its own recogniser run, so what one
    file is heard as never depends on which others are heard with it."""
    gram = os.path.join(work, "said.gram")
    dic = os.path.join(work, "words.dict")
    with open(gram, "w") as f:
        f.write(grammar)
    with open(dic, "w") as f:
        f.write(dict_text)

    def hear(i_f):
        i, f = i_f
        wav = os.path.join(work, f"u{i}.wav")
        # 16 kHz as the model was trained, with a little silence around it; no
        # dither, whose noise would change what is heard from run to run
        subprocess.run(["sox", "-D", f, "-r", "16000", "-c", "1", "-b", "16", wav, "pitch", str(PITCH_CENTS),
                        "pad", "0.3", "0.3"], check=True,
                       stderr=subprocess.DEVNULL)
        res = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-jsgf", gram, "-dict", dic, "-hmm",
                              os.path.join(MODEL, "en-us"), "-remove_noise", "no", "-logfn", os.devnull],
                             capture_output=True, text=True, check=True)
        return " ".join(res.stdout.split())

    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        return list(pool.map(hear, enumerate(files)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("assets")
    ap.add_argument("--cache", required=True)
    ap.add_argument("--report")
    a = ap.parse_args()
    os.makedirs(a.cache, exist_ok=True)
    lists = expectations()
    dict_text, known = dictionary(lists)
    grammars = grammars_for(lists, known)
    lines, failed = [], []
    for key, items in lists.items():
        files = [os.path.join(a.assets, f"{key}_{n}.mp3") for n in range(1, len(items) + 1)]
        keys = []
        for f in files:
            h = hashlib.sha1(open(f, "rb").read())
            h.update(grammars[key].encode() + dict_text.encode() + str(PITCH_CENTS).encode())
            keys.append(os.path.join(a.cache, h.hexdigest()))
        todo = [i for i, k in enumerate(keys) if not os.path.exists(k)]
        if todo:
            with tempfile.TemporaryDirectory() as work:
                for i, text in zip(todo, recognise([files[i] for i in todo], grammars[key], dict_text, work)):
                    open(keys[i], "w").write(text)
        right = 0
        for f, k, want in zip(files, keys, items):
            got = open(k).read()
            right += got == want
            lines.append(f"{os.path.basename(f):<22} {'ok  ' if got == want else 'MISS'} "
                         f"expected '{want}', heard '{got}'")
        share = right / len(items)
        summary = f"{key}: {right} of {len(items)} heard right ({share:.0%}, threshold {THRESHOLDS[key]:.0%})"
        lines.append(summary)
        if share < THRESHOLDS[key]:
            failed.append(summary)
    text = "\n".join(lines) + "\n"
    if a.report:
        with open(a.report, "w") as f:
            f.write(text)
    sys.stdout.write(text)
    for s in failed:
        print("below threshold: " + s, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
