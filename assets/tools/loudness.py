"""Perceived loudness of the packaged sounds (EBU R128, measured by ffmpeg's
ebur128 filter): every sound is levelled to one integrated loudness with its
true peak kept under a ceiling, and the check fails for any sound outside
the band.

Integrated loudness gates 400 ms blocks, so a click shorter than one block
would measure as silence; such sounds are measured padded to one block, the
loudness of the block they sit in."""
import os
import re
import subprocess

TARGET_LUFS = -20.0   # room under the -1 dBTP ceiling for the sharpest drum hit
BAND_LU = 2.0
CEILING_DBTP = -1.0
BLOCK_S = 0.4

_I = re.compile(r"^\s*I:\s*(-?[\d.]+|-inf) LUFS", re.M)
_PEAK = re.compile(r"^\s*Peak:\s*(-?[\d.]+|-inf) dBFS", re.M)


def measure(path):
    """(integrated loudness in LUFS, true peak in dBTP) of an audio file."""
    res = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                          f"apad=whole_dur={BLOCK_S},ebur128=peak=true", "-f", "null", "-"],
                         capture_output=True, text=True, check=True)
    i = _I.findall(res.stderr)
    p = _PEAK.findall(res.stderr)
    if not i or not p:
        raise SystemExit(f"{path}: no loudness summary from ffmpeg")
    return float(i[-1]), float(p[-1])


def in_band(lufs, peak):
    return abs(lufs - TARGET_LUFS) <= BAND_LU and peak <= CEILING_DBTP


def level(src, dst, encode, headroom=1.0):
    """Writes `dst` (through encode(wav, dst)) at the target loudness. A gain
    that would push the true peak over the ceiling (less `headroom` for the
    encoder) goes through a look-ahead limiter instead; the result is
    measured and corrected until it lies in the band."""
    lufs, peak = measure(src)
    gain = TARGET_LUFS - lufs
    limit = CEILING_DBTP - headroom
    tmp = dst + ".level.wav"
    try:
        for _ in range(4):
            if peak + gain <= limit:
                chain = f"volume={gain:.3f}dB"
            else:
                # latency: the look-ahead does not shift the sound
                chain = (f"volume={gain:.3f}dB,alimiter=limit={10 ** (limit / 20):.5f}:attack=2:release=40:"
                         "level=false:latency=true")
            subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", src, "-af", chain,
                            "-c:a", "pcm_s16le", tmp], check=True)
            encode(tmp, dst)
            got, got_peak = measure(dst)
            if in_band(got, got_peak) and abs(got - TARGET_LUFS) <= BAND_LU / 2:
                return got, got_peak
            gain += TARGET_LUFS - got
            if got_peak > CEILING_DBTP:
                limit -= got_peak - CEILING_DBTP + 0.2
        return got, got_peak
    finally:
        # the levelled PCM is only the encoder's input
        if os.path.exists(tmp):
            os.remove(tmp)
