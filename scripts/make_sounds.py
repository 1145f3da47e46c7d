#!/usr/bin/env python3
"""Writes the program's six short sounds (16-bit mono PCM WAV, 22050 Hz) into
resources/sound. The files are checked in; run this only to change them."""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
SOUND = os.path.join(HERE, "..", "resources", "sound")


def tone(parts):
    """parts: list of (frequency Hz or 0 for silence, seconds, volume 0..1)."""
    samples = []
    for freq, seconds, volume in parts:
        count = int(RATE * seconds)
        fade = max(1, int(RATE * 0.008))  # short fades keep the edges from clicking
        for i in range(count):
            envelope = min(1.0, i / fade, (count - 1 - i) / fade)
            value = math.sin(2 * math.pi * freq * i / RATE) if freq else 0.0
            samples.append(int(32767 * volume * envelope * value))
    return samples


def noise_click(seconds, volume):
    samples = []
    count = int(RATE * seconds)
    state = 12345
    for i in range(count):
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        decay = math.exp(-i / (RATE * 0.012))
        samples.append(int(32767 * volume * decay * ((state / 0x3FFFFFFF) - 1.0)))
    return samples


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


write(os.path.join(SOUND, "beeps", "default.wav"), tone([(880, 0.12, 0.4)]))
write(os.path.join(SOUND, "beeps", "error.wav"), tone([(330, 0.12, 0.5), (0, 0.04, 0), (247, 0.2, 0.5)]))
write(os.path.join(SOUND, "beeps", "warning.wav"), tone([(660, 0.1, 0.45), (0, 0.04, 0), (660, 0.1, 0.45)]))
write(os.path.join(SOUND, "beeps", "info.wav"), tone([(784, 0.09, 0.35), (1047, 0.14, 0.35)]))
write(os.path.join(SOUND, "beeps", "question.wav"), tone([(587, 0.1, 0.4), (880, 0.16, 0.4)]))
write(os.path.join(SOUND, "snapshot.wav"), noise_click(0.06, 0.6) + tone([(0, 0.05, 0)]) + noise_click(0.08, 0.5))
