#!/usr/bin/env bash
# Writes the tiny seeds of the sound_fuzz corpus: one short tone in each kind
# of file that goes through libsndfile, made with sox, lame and opusenc. Run
# from anywhere; overwrites them.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/sound"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
sox -n -r 8000 -c 2 -b 16 tone.wav synth 0.02 sine 440 sine 660
sox -n -r 48000 -c 1 -b 16 tone48.wav synth 0.02 sine 440
cp tone.wav "$out/pcm16.wav"
sox tone.wav "$out/tone.flac"
sox tone.wav "$out/tone.aiff"
sox tone.wav "$out/tone.caf"
sox tone.wav "$out/tone.w64"
sox tone.wav "$out/tone.au"
sox tone.wav -B "$out/rifx.wav"
sox tone.wav -e u-law "$out/mu_law.wav"
sox tone.wav -e ima-adpcm "$out/ima_adpcm.wav"
sox tone.wav -e gsm-full-rate -c 1 "$out/gsm.wav"
sox tone.wav "$out/tone.ogg"
lame --quiet -b 32 tone.wav "$out/tone.mp3"
opusenc --quiet tone48.wav "$out/tone.opus"
