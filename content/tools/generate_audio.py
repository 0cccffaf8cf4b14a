#!/usr/bin/env python3
"""Writes the game's sounds: every effect and the music loop, synthesised here from sine waves,
noise and simple filters, as 16-bit mono WAVE files in resources/Audio with a sound asset file
beside each (resources/Audio/Chop.json names Chop.wav and its volume in the mix).

Run it from anywhere:  python3 content/tools/generate_audio.py
It needs only Python 3. The same script always writes the same files (every random draw comes
from a seeded generator).
"""
import array
import math
import os
import random
import struct

import scenefile
from scenefile import Writer, take_args

OUT = Writer(__file__)
RATE = 48000        # effects
MUSIC_RATE = 22050  # the music loop: soft and long, so a lower rate keeps the file small
TAU = 2 * math.pi


# --- building blocks -----------------------------------------------------------------------

def buf(seconds, rate=RATE):
    return array.array("f", bytes(4 * int(seconds * rate)))


def add(dst, src, at=0.0, gain=1.0, rate=RATE, wrap=False):
    """Mixes src into dst from `at` seconds; with wrap, what runs past the end comes in at the start."""
    o = int(at * rate)
    n = len(dst)
    for i, v in enumerate(src):
        j = o + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def tone(freq, seconds, decay, partials=((1, 1),), attack=0.002, rate=RATE, glide_to=None, vibrato=0.0):
    """A struck or plucked tone: partials (ratio, level) each fading exponentially; `decay` is the
    time to fall by 1/e (higher partials fade faster). glide_to: the pitch slides there."""
    out = buf(seconds, rate)
    n = len(out)
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / rate
        f = freq if glide_to is None else freq * (glide_to / freq) ** (t / seconds)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * t)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        s = 0.0
        for k, (ratio, level) in enumerate(partials):
            phases[k] += TAU * f * ratio / rate
            s += level * math.sin(phases[k]) * math.exp(-t * ratio ** 0.5 / decay)
        out[i] = s * env
    return out


def noise(seconds, rng, rate=RATE):
    return array.array("f", (rng.uniform(-1, 1) for _ in range(int(seconds * rate))))


def envelope(sig, decay, attack=0.001, rate=RATE, hold=0.0):
    for i in range(len(sig)):
        t = i / rate
        a = min(1.0, t / attack) if attack > 0 else 1.0
        sig[i] *= a * (1.0 if t < hold else math.exp(-(t - hold) / decay))
    return sig


def lowpass(sig, cutoff, rate=RATE):
    """One pole; cutoff may be a function of time."""
    y = 0.0
    for i in range(len(sig)):
        c = cutoff(i / rate) if callable(cutoff) else cutoff
        a = 1 - math.exp(-TAU * c / rate)
        y += a * (sig[i] - y)
        sig[i] = y
    return sig


def highpass(sig, cutoff, rate=RATE):
    a = math.exp(-TAU * cutoff / rate)
    prev_x = prev_y = 0.0
    for i in range(len(sig)):
        x = sig[i]
        prev_y = a * (prev_y + x - prev_x)
        prev_x = x
        sig[i] = prev_y
    return sig


def bandpass(sig, centre, q, rate=RATE):
    """A two-pole resonator (constant peak gain); centre may be a function of time."""
    x1 = x2 = y1 = y2 = 0.0
    for i in range(len(sig)):
        f = centre(i / rate) if callable(centre) else centre
        w = TAU * f / rate
        alpha = math.sin(w) / (2 * q)
        b0, a0, a1, a2 = alpha, 1 + alpha, -2 * math.cos(w), 1 - alpha
        x = sig[i]
        y = (b0 * x - b0 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        sig[i] = y
    return sig


def normalise(sig, peak=0.9):
    top = max(abs(v) for v in sig) or 1.0
    for i in range(len(sig)):
        sig[i] *= peak / top
    return sig


def fade_edges(sig, rate=RATE, fade_in=0.0005, fade_out=0.01):
    n = len(sig)
    a, b = int(fade_in * rate), int(fade_out * rate)
    for i in range(min(a, n)):
        sig[i] *= i / a
    for i in range(min(b, n)):
        sig[n - 1 - i] *= i / b
    return sig


def note(name):
    """'C5' -> Hz (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    s = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        s, rest = s + 1, rest[1:]
    elif rest.startswith("b"):
        s, rest = s - 1, rest[1:]
    return 440.0 * 2 ** ((s + 12 * (int(rest) - 4)) / 12)


def write_wav(name, sig, rate=RATE):
    path = os.path.join(scenefile.ROOT, "Audio", name + ".wav")
    frames = struct.pack("<%dh" % len(sig), *(max(-32767, min(32767, int(round(v * 32767)))) for v in sig))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(frames)) + frames)


def write_sound(name, sig, volume, what, rate=RATE):
    write_wav(name, sig, rate)
    OUT.text("Audio/" + name, '{"type": "Sound", "clip": "%s.wav", "volume": %s}\n' % (name, volume), what)


# --- the effects ---------------------------------------------------------------------------

def creak(seconds, rng, rate_from=38.0, rate_to=18.0, centre=650.0):
    """Wood giving way: a train of tiny clicks slowing down, through a woody resonance."""
    out = buf(seconds)
    t = 0.0
    while t < seconds:
        u = t / seconds
        i = int(t * RATE)
        for k in range(12):
            if i + k < len(out):
                out[i + k] += (1 - k / 12) * rng.uniform(0.6, 1.0) * (1 if k % 2 == 0 else -1)
        t += 1 / (rate_from + (rate_to - rate_from) * u) * rng.uniform(0.8, 1.25)
    bandpass(out, lambda t: centre * (1 + 0.15 * math.sin(TAU * 2.3 * t)), 6)
    return out


def chop(rng):
    s = buf(0.22)
    add(s, tone(140, 0.22, 0.03, ((1, 1), (2.1, 0.3)), glide_to=85), gain=0.9)
    add(s, envelope(bandpass(noise(0.12, rng), 1300, 1.4), 0.012), gain=2.2)
    add(s, tone(620, 0.2, 0.035, ((1, 1), (1.7, 0.4))), gain=0.45)
    return fade_edges(normalise(s))


def clink(rng):
    s = buf(0.6)
    add(s, tone(2093, 0.6, 0.16, ((1, 1), (2.76, 0.55), (5.4, 0.3), (8.93, 0.15))), gain=0.8)
    add(s, envelope(highpass(noise(0.02, rng), 3000), 0.003), gain=0.9)
    add(s, tone(210, 0.1, 0.015), gain=0.6)
    return fade_edges(normalise(s))


def tree_fall(rng):
    s = buf(1.4)
    # The trunk splits at the blow, creaks over, then crashes down.
    add(s, envelope(bandpass(noise(0.1, rng), 1800, 1.2), 0.015), gain=2.0)
    c = creak(0.55, rng)
    for i in range(len(c)):
        c[i] *= min(1.0, (i / RATE) / 0.35)
    add(s, c, gain=1.6)
    crash = lowpass(noise(0.9, rng), lambda t: 1400 * math.exp(-t / 0.25) + 250)
    add(s, envelope(crash, 0.22, attack=0.004), at=0.5, gain=1.3)
    add(s, tone(70, 0.5, 0.12, ((1, 1), (2, 0.3)), glide_to=50), at=0.5, gain=0.9)
    leaves = highpass(noise(0.8, rng), 2500)
    add(s, envelope(leaves, 0.2, attack=0.05), at=0.52, gain=0.25)
    return fade_edges(normalise(s))


def rock_break(rng):
    s = buf(0.8)
    t = 0.0
    for k in range(14):
        grain = envelope(bandpass(noise(0.04, rng), rng.uniform(700, 2600), 2.5), rng.uniform(0.004, 0.012))
        add(s, grain, at=t, gain=2.5 * math.exp(-t / 0.15))
        t += rng.uniform(0.008, 0.03)
    add(s, envelope(lowpass(noise(0.6, rng), 160), 0.15, attack=0.003), gain=2.5)
    add(s, tone(90, 0.4, 0.08, glide_to=60), gain=0.6)
    return fade_edges(normalise(s))


def pop(rng):
    s = tone(420, 0.1, 0.035, ((1, 1), (2, 0.15)), glide_to=1050, attack=0.002)
    return fade_edges(normalise(s))


def coin(rng):
    s = buf(0.4)
    bell = ((1, 1), (2, 0.25), (3, 0.1))
    add(s, tone(note("B5"), 0.07, 0.5, bell), gain=0.8)
    add(s, tone(note("E6"), 0.33, 0.1, bell), at=0.065)
    return fade_edges(normalise(s))


def purchase(rng):
    s = buf(1.0)
    bell = ((1, 1), (2, 0.3), (3, 0.12), (4.2, 0.08))
    for k, n in enumerate(("C6", "E6", "G6", "C7")):
        add(s, tone(note(n), 0.75, 0.25, bell), at=0.07 * k, gain=0.7 if k < 3 else 0.9)
    sparkle = envelope(highpass(noise(0.3, rng), 6000), 0.08, attack=0.02)
    add(s, sparkle, at=0.2, gain=0.15)
    return fade_edges(normalise(s))


def knock(rng):
    s = buf(0.3)
    add(s, tone(180, 0.3, 0.06, ((1, 1), (2.6, 0.5))), gain=0.9)
    add(s, tone(470, 0.2, 0.03, ((1, 1), (1.9, 0.3))), gain=0.5)
    add(s, envelope(bandpass(noise(0.03, rng), 2200, 1.5), 0.004), gain=1.2)
    return fade_edges(normalise(s))


def launch(rng):
    s = buf(2.4)
    add(s, knock(rng), gain=0.9)  # the catch lets go
    add(s, creak(0.6, rng, 30, 14, 480), gain=1.1)
    slide = lowpass(noise(2.2, rng), 320)
    for i in range(len(slide)):
        t = i / RATE
        slide[i] *= math.sin(math.pi * min(1.0, t / 2.2)) ** 1.5
    add(s, slide, at=0.15, gain=3.0)
    whoosh = bandpass(noise(1.6, rng), lambda t: 300 + 900 * t / 1.6, 3)
    for i in range(len(whoosh)):
        whoosh[i] *= math.sin(math.pi * (i / len(whoosh)))
    add(s, whoosh, at=0.5, gain=1.2)
    return fade_edges(normalise(s), fade_out=0.2)


def splash(rng):
    s = buf(1.5)
    impact = lowpass(noise(0.6, rng), lambda t: 4500 * math.exp(-t / 0.08) + 500)
    add(s, envelope(impact, 0.15, attack=0.003), gain=1.4)
    add(s, tone(75, 0.3, 0.06), gain=0.5)
    wash = lowpass(noise(1.4, rng), 1400)
    add(s, envelope(wash, 0.4, attack=0.06), at=0.05, gain=0.8)
    for k in range(26):
        at = rng.uniform(0.08, 1.1)
        f = rng.uniform(450, 1300)
        add(s, tone(f, 0.04, 0.012, glide_to=f * 1.6), at=at, gain=0.35 * math.exp(-at / 0.5))
    return fade_edges(normalise(s), fade_out=0.1)


def jump(rng):
    s = buf(0.32)
    add(s, tone(260, 0.22, 0.08, ((1, 1), (2, 0.2)), glide_to=640), gain=0.8)
    add(s, envelope(bandpass(noise(0.25, rng), 1500, 1.2), 0.06, attack=0.03), gain=0.9)
    return fade_edges(normalise(s))


def jingle(rng):
    s = buf(2.2)
    voice = ((1, 1), (2, 0.35), (3, 0.18), (4, 0.08))
    beat = 0.13
    for k, n in enumerate(("G5", "C6", "E6", "G6")):
        add(s, tone(note(n), 0.5, 0.18, voice), at=beat * k, gain=0.8)
    add(s, tone(note("E6"), 0.35, 0.15, voice), at=beat * 5, gain=0.7)
    add(s, tone(note("G6"), 0.35, 0.15, voice), at=beat * 6, gain=0.7)
    for n, g in (("C7", 0.9), ("G6", 0.4), ("E6", 0.4), ("C5", 0.5), ("G4", 0.35)):
        add(s, tone(note(n), 1.3, 0.45, voice, vibrato=0.004), at=beat * 7, gain=g)
    return fade_edges(normalise(s), fade_out=0.15)


def time_up(rng):
    s = buf(2.0)
    step = 0.3
    for k, n in enumerate(("G4", "F#4", "F4", "E4")):
        last = k == 3
        length = 1.1 if last else step
        sig = buf(length)
        ph = 0.0
        f = note(n)
        for i in range(len(sig)):
            t = i / RATE
            ff = f * (1 + (0.012 * math.sin(TAU * 5 * t) if last else 0))
            ph += ff / RATE
            sig[i] = 2 * (ph % 1.0) - 1  # a sawtooth: a brassy buzz once filtered
        # The "wah" of each note: the filter opens and closes.
        lowpass(sig, lambda t, L=length: 300 + 1500 * math.sin(math.pi * min(1.0, t / L)) ** 2)
        envelope(sig, 0.5 if last else 0.25, attack=0.02, hold=0.6 if last else 0.1)
        add(s, fade_edges(sig, fade_out=0.03), at=step * k)
    return fade_edges(normalise(s), fade_out=0.2)


def tap(rng):
    s = buf(0.05)
    add(s, tone(1800, 0.05, 0.008), gain=0.8)
    add(s, envelope(highpass(noise(0.01, rng), 4000), 0.002), gain=0.4)
    return fade_edges(normalise(s))


# --- the music -----------------------------------------------------------------------------

def music(rng):
    """A light loop: marimba melody over soft chords, a plucked bass and a shaker, in four
    sections of eight bars whose melodies differ, so that it takes over a minute to repeat.
    Notes that ring past the end come in again at the start: the loop has no seam."""
    rate = MUSIC_RATE
    bpm = 100
    beat = 60 / bpm
    bar = 4 * beat
    chords = {
        "C": ("C", "E", "G"), "Am": ("A", "C", "E"), "F": ("F", "A", "C"), "G": ("G", "B", "D"),
        "Em": ("E", "G", "B"), "Dm": ("D", "F", "A"),
    }
    sections = [
        ["C", "Am", "F", "G", "C", "Am", "F", "G"],
        ["F", "G", "Em", "Am", "F", "G", "C", "C"],
        ["Am", "Em", "F", "C", "Dm", "G", "C", "G"],
        ["C", "F", "C", "G", "Am", "F", "G", "G"],
    ]
    progression = [c for s in sections for c in s]
    total = len(progression) * bar
    out = buf(total, rate)
    marimba = ((1, 1), (3.9, 0.12), (9.2, 0.03))
    pluck = ((1, 1), (2, 0.35), (3, 0.1))
    pad = ((1, 1), (2, 0.12), (3, 0.04))
    pentatonic = ["C", "D", "E", "G", "A"]

    def hz(n, octave):
        return note(n + str(octave))

    # Soft chords, swelling in and out over each bar.
    for b, name in enumerate(progression):
        for k, n in enumerate(chords[name]):
            t = tone(hz(n, 4), bar + 0.3, 4.0, pad, attack=0.35, rate=rate)
            for i in range(len(t)):
                u = i / len(t)
                t[i] *= math.sin(math.pi * u) ** 0.8
            add(out, t, at=b * bar, gain=0.10, rate=rate, wrap=True)
    # Bass: the root on beat 1, the fifth on beat 3, now and then a passing note.
    for b, name in enumerate(progression):
        root = chords[name][0]
        fifth = chords[name][2]
        add(out, tone(hz(root, 2), 1.2, 0.35, pluck, attack=0.005, rate=rate), at=b * bar, gain=0.42, rate=rate,
            wrap=True)
        add(out, tone(hz(fifth, 2) if fifth not in ("A", "B") else hz(fifth, 1), 0.9, 0.3, pluck, attack=0.005,
                      rate=rate), at=b * bar + 2 * beat, gain=0.3, rate=rate, wrap=True)
        if b % 4 == 3:
            add(out, tone(hz(root, 2) * 2 ** (2 / 12), 0.5, 0.2, pluck, attack=0.005, rate=rate),
                at=b * bar + 3.5 * beat, gain=0.2, rate=rate, wrap=True)
    # Shaker: eighths, the off-beats a little louder, resting in every fourth bar's second half.
    for b in range(len(progression)):
        for e in range(8):
            if b % 4 == 3 and e >= 4:
                continue
            hit = envelope(highpass(noise(0.05, rng, rate), 5000, rate), 0.012, attack=0.003, rate=rate)
            add(out, hit, at=b * bar + e * beat / 2, gain=0.05 if e % 2 else 0.028, rate=rate, wrap=True)
    # Melody: each section its own two-bar motif, answered by a variation; chord tones on the
    # strong beats, pentatonic steps between; the first bars of a section now and then rest.
    rhythms = [
        [0, 1, 1.5, 2, 3], [0, 0.5, 1, 2, 2.5, 3], [0, 1.5, 2, 3, 3.5], [0, 1, 2, 2.5],
        [0.5, 1, 1.5, 2.5, 3], [0, 2, 3],
    ]
    for si, sec in enumerate(sections):
        motif_rng = random.Random(100 + si)
        motif = []
        degree = motif_rng.randrange(len(pentatonic))
        for bar_in_motif in range(2):
            r = motif_rng.choice(rhythms)
            for pos in r:
                degree = max(0, min(9, degree + motif_rng.choice([-2, -1, -1, 1, 1, 2, 0])))
                motif.append((bar_in_motif * 4 + pos, degree))
        for phrase in range(4):
            if si == 0 and phrase == 0:
                continue  # the loop opens with the accompaniment alone
            shift = [0, 2, -1, 1][phrase]
            for pos, degree in motif:
                b = si * 8 + phrase * 2 + int(pos // 4)
                chord = chords[progression[b]]
                d = max(0, min(9, degree + shift))
                n = pentatonic[d % 5]
                octave = 5 + d // 5
                strong = pos % 2 == 0
                if strong and n not in chord:  # a chord tone on the strong beats
                    n = min(chord, key=lambda c: abs(pentatonic.index(c) - pentatonic.index(n))
                            if c in pentatonic else 9)
                if phrase == 3 and pos >= 6 and rng.random() < 0.5:
                    continue  # the answer trails off
                at = si * 8 * bar + phrase * 2 * bar + pos * beat
                add(out, tone(hz(n, octave), 0.9, 0.22, marimba, attack=0.002, rate=rate), at=at,
                    gain=0.30 if strong else 0.22, rate=rate, wrap=True)
    return normalise(out, 0.85)


SOUNDS = [
    # name, generator, volume in the mix, what it is
    ("Chop", chop, 0.55, "the axe biting into wood"),
    ("Clink", clink, 0.4, "the axe striking an ore rock"),
    ("TreeFall", tree_fall, 0.7, "a tree breaking: a creak, then the crash"),
    ("RockBreak", rock_break, 0.6, "an ore rock crumbling"),
    ("Pop", pop, 0.35, "an item popping onto the stack"),
    ("Coin", coin, 0.35, "one coin for a sold item (played higher through a sale)"),
    ("Purchase", purchase, 0.6, "an upgrade bought"),
    ("Knock", knock, 0.55, "a ship part knocking into place"),
    ("Launch", launch, 0.7, "the cradle letting the finished ship slide"),
    ("Splash", splash, 0.8, "the ship meeting the water"),
    ("Jump", jump, 0.5, "the woodcutter jumping aboard"),
    ("LevelCompleted", jingle, 0.7, "the level-completed jingle"),
    ("TimeUp", time_up, 0.65, "the time's-up sting"),
    ("Tap", tap, 0.4, "a button of the screens pressed"),
]


def main():
    take_args(__doc__)
    os.makedirs(os.path.join(scenefile.ROOT, "Audio"), exist_ok=True)
    for name, make, volume, what in SOUNDS:
        write_sound(name, make(random.Random(name)), volume, what)
    write_sound("Music", music(random.Random("Music")), 0.3, "the music loop", rate=MUSIC_RATE)


if __name__ == "__main__":
    main()
