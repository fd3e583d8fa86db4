#!/bin/sh
# Generates the game's sound effects into content/sounds/ with sox: short mono 16-bit
# WAV files at 22050 Hz, made from synthesised tones and noise only. Run from anywhere;
# sox -R keeps the noise-based sounds identical from run to run.
#   engine_hum   1.0 s loop, low diesel hum (55 Hz saw + harmonics, throbbing)
#   motor_whine  1.0 s loop, electric slewing motor (square 440 Hz, filtered, slight vibrato)
#   rope_winch   0.8 s loop, ratcheting winch (band-passed noise chopped at 16 Hz)
#   trolley_run  0.5 s loop, trolley wheels rolling on a jib (brown noise and a 120 Hz hum, 8 Hz rumble)
#   heli_rotor   1.0 s loop, helicopter rotor (low noise thumped 8 times a second over a turbine whine)
#   click        30 ms UI tick
#   win          rising four-note arpeggio
#   lose         falling three-note phrase
#   hydraulics   1.0 s loop, excavator hydraulic pump under load (saw 110 Hz, band-passed)
#   dirt_dump    0.7 s, a bucketful of soil falling (brown noise, low-passed, fading)
#   site_clank   0.4 s metal struck somewhere on the site (ambient, played at random)
#   site_beep    three short beeps of a reversing vehicle (ambient, played at random)
set -eu
out="$(cd "$(dirname "$0")/.." && pwd)/content/sounds"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fmt="-r 22050 -c 1 -b 16"
s() { sox -R -n $fmt "$@"; }

# Loops use whole periods of every tone so they repeat without a click.
s "$out/engine_hum.wav" synth 1.0 sawtooth 55 synth 1.0 sine amod 110 \
  lowpass 500 tremolo 11 35 gain -n -6
s "$out/motor_whine.wav" synth 1.0 square 440 gain -12 lowpass 1800 highpass 200 \
  tremolo 5 15 gain -n -10
s "$out/rope_winch.wav" synth 0.8 pinknoise band 1400 500 tremolo 16 95 \
  synth 0.8 sine amod 90 gain -n -8
s "$out/trolley_run.wav" synth 0.5 brownnoise band 600 400 tremolo 8 60 \
  synth 0.5 square amod 120 lowpass 1200 gain -n -10
s "$out/heli_rotor.wav" synth 1.0 brownnoise lowpass 400 tremolo 8 90 \
  synth 1.0 sine mix 1320 gain -n -6
s "$out/click.wav" synth 0.03 sine 1800 fade q 0.002 0.03 0.02 gain -n -6

note() {  # note FILE SECONDS HZ WAVE
  s "$1" synth "$2" "$4" "$3" synth "$2" sine mix "$(awk "BEGIN{print $3 * 2}")" \
    fade q 0.01 "$2" 0.08 gain -n -9
}
note "$tmp/w1.wav" 0.12 523.25 triangle
note "$tmp/w2.wav" 0.12 659.25 triangle
note "$tmp/w3.wav" 0.12 783.99 triangle
note "$tmp/w4.wav" 0.40 1046.50 triangle
sox -R "$tmp/w1.wav" "$tmp/w2.wav" "$tmp/w3.wav" "$tmp/w4.wav" "$out/win.wav"

note "$tmp/l1.wav" 0.22 392.00 sawtooth
note "$tmp/l2.wav" 0.22 311.13 sawtooth
note "$tmp/l3.wav" 0.55 196.00 sawtooth
sox -R "$tmp/l1.wav" "$tmp/l2.wav" "$tmp/l3.wav" "$out/lose.wav" lowpass 1500

s "$out/hydraulics.wav" synth 1.0 sawtooth 110 synth 1.0 pinknoise mix band 700 400 \
  tremolo 7 20 gain -n -12
s "$out/dirt_dump.wav" synth 0.7 brownnoise lowpass 900 fade q 0.01 0.7 0.5 gain -n -5

# The farm chores:
#   splash       0.6 s, a fish dropped into a bucket of water (noise burst, falling lowpass)
#   moo          1.2 s, a cow (low saw sliding down, vibrato, nasal band)
#   seed_throw   0.35 s, seed leaving the hand (soft noise whoosh)
#   mixer_drum   1.0 s loop, the mixer's turning drum (brown noise rumble, 2 Hz churn)
#   pour         1.0 s loop, wet concrete sliding down the chute (low band noise)
s "$out/splash.wav" synth 0.6 pinknoise lowpass 2500 fade q 0.005 0.6 0.5 gain -n -6
s "$out/moo.wav" synth 1.2 sawtooth 118-92 synth 1.2 sine amod 5 band 600 400 \
  fade q 0.15 1.2 0.3 gain -n -6
s "$out/seed_throw.wav" synth 0.35 pinknoise band 2200 1500 fade q 0.08 0.35 0.25 gain -n -14
s "$out/mixer_drum.wav" synth 1.0 brownnoise lowpass 400 tremolo 2 60 synth 1.0 sine amod 48 \
  gain -n -8
s "$out/pour.wav" synth 1.0 brownnoise band 500 300 tremolo 6 30 gain -n -10

s "$out/site_clank.wav" synth 0.4 square 620 synth 0.4 sine amod 1510 fade q 0.001 0.4 0.36 \
  lowpass 3200 gain -n -12
s "$tmp/b1.wav" synth 0.18 sine 1050 fade q 0.01 0.18 0.02 pad 0 0.22
sox -R "$tmp/b1.wav" "$tmp/b1.wav" "$tmp/b1.wav" "$out/site_beep.wav" gain -n -16

# The painting chore:
#   paint_roll   0.5 s loop, a paint roller on a wall (soft band-passed noise, 6 Hz sticky rhythm)
s "$out/paint_roll.wav" synth 0.5 pinknoise band 900 700 tremolo 6 45 synth 0.5 brownnoise mix \
  lowpass 2000 gain -n -16


# Music and ambience (loops, 2 channels are not needed: mono like the rest):
#   menu_music     8.0 s loop, a calm four-chord pad (C, A minor, F, G) over a soft bass pulse
#   site_ambience  4.0 s loop, a building site far off (low rumble, distant traffic hiss)
chord() {  # chord FILE SECONDS ROOT_HZ THIRD_HZ FIFTH_HZ
  s "$1" synth "$2" triangle "$3" synth "$2" sine mix "$4" synth "$2" sine mix "$5" \
    synth "$2" sine amod 2 fade q 0.25 "$2" 0.25 lowpass 2400 gain -n -14
}
chord "$tmp/m1.wav" 2.0 261.63 329.63 392.00
chord "$tmp/m2.wav" 2.0 220.00 261.63 329.63
chord "$tmp/m3.wav" 2.0 174.61 220.00 261.63
chord "$tmp/m4.wav" 2.0 196.00 246.94 293.66
sox -R "$tmp/m1.wav" "$tmp/m2.wav" "$tmp/m3.wav" "$tmp/m4.wav" "$tmp/pad.wav"
s "$tmp/bass.wav" synth 8.0 sine 65.41 tremolo 2 80 gain -n -18
sox -R -m "$tmp/pad.wav" "$tmp/bass.wav" "$out/menu_music.wav" gain -n -8
s "$out/site_ambience.wav" synth 4.0 brownnoise lowpass 300 tremolo 0.5 30 \
  synth 4.0 pinknoise mix band 1800 1200 gain -n -20

ls -l "$out"
