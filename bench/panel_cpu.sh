#!/usr/bin/env bash
# What Tellhaven costs while it sits idle, records and waits for a name, against a bare Qt tray
# application: both run side by side on a private X server for the same time in each phase, and
# the CPU seconds each used (user + system) are printed with their ratio and as % of one core.
#
#   bench/panel_cpu.sh [seconds per phase, default 30]
#
# BUILD_DIR names the build folder (default build/). The app's phases are driven from outside with
# its global shortcut, Control+Alt+R: it starts idle, the first press records, the second stops and
# asks for a name. Settings live in a fresh temporary HOME, never the user's.
#
# A private PulseAudio server plays the microphone: while recording, its default source carries
# digital silence first and then speech-like sound made here (syllables between -30 and -6 dBFS
# with pauses), so the level meter and the ring work as they do for a user who speaks.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
phase_seconds=${1:-30}
build_dir=${BUILD_DIR:-$root/build}

need_package() {
    command -v "$1" >/dev/null && return
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$2" >/dev/null
}
need_package xdotool xdotool
need_package Xvfb xvfb
need_package pulseaudio pulseaudio
need_package pacat pulseaudio-utils
need_package perl perl-base

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if ! build_log=$(cmake --build "$build_dir" -j"$(nproc)" --target tellhaven bare_tray_app 2>&1); then
    echo "$build_log" >&2
    exit 1
fi

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache XDG_STATE_HOME=$scratch/state XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_QPA_PLATFORM

# Xvfb picks a free display and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$scratch/display")

# The sound server, where libpulse looks for the user's: a silent microphone "silence", and
# "speech", the monitor of an output that the generator below plays into.
export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse PULSE_STATE_PATH=$scratch/pulse-state
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no --log-target=stderr \
    -L "module-null-source source_name=silence" \
    -L "module-null-sink sink_name=voice" \
    -L "module-native-protocol-unix auth-anonymous=1" 2>"$scratch/pulseaudio.log" &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start; see $scratch/pulseaudio.log" >&2; exit 1; }
pactl set-default-source silence

# Speech-like sound, 48 kHz mono: voiced syllables of 0.1 to 0.35 s with a falling pitch and a few
# harmonics, each peaking at a level between -30 and -6 dBFS, parted by short pauses and now and
# then a breath of up to a second. The same every run; the output takes it at the speed it plays.
speech() {
    perl -e '
        use strict; use warnings;
        my $rate = 48000; my $pi = 4 * atan2(1, 1);
        srand(22);
        binmode STDOUT;
        # Harmonics at 1, 1/2 and 1/3 have an RMS of sqrt((1 + 1/4 + 1/9) / 2).
        my $carrierRms = sqrt((1 + 1 / 4 + 1 / 9) / 2);
        while (1) {
            my $seconds = 0.1 + rand(0.25);
            my $db = -30 + rand(24);
            my $amplitude = 10 ** ($db / 20) / $carrierRms;
            my ($pitch, $phase) = (110 + rand(120), 0);
            my $n = int($seconds * $rate);
            my @samples;
            for my $i (0 .. $n - 1) {
                my $f = $pitch * (1.1 - 0.2 * $i / $n);
                $phase += 2 * $pi * $f / $rate;
                my $envelope = sin($pi * $i / $n) ** 2;
                my $v = sin($phase) + sin(2 * $phase) / 2 + sin(3 * $phase) / 3;
                push @samples, int(32767 * $amplitude * $envelope * $v);
            }
            my $pause = rand() < 0.2 ? 0.4 + rand(0.6) : 0.04 + rand(0.12);
            push @samples, (0) x int($pause * $rate);
            print pack("s<*", @samples);
        }'
}
speech | pacat --playback --raw --format=s16le --rate=48000 --channels=1 --device=voice 2>/dev/null &
pids+=($!)

"$build_dir/tellhaven" >"$scratch/tellhaven.log" 2>&1 &
app=$!
pids+=("$app")
"$build_dir/bench/bare_tray_app" >/dev/null 2>&1 &
bare=$!
pids+=("$bare")
# Launching, grabbing the shortcut and opening the stand-in recorder's window settle first.
sleep 5

# CPU seconds a process has used so far. The scheduler's own count is exact to the nanosecond,
# where /proc/PID/stat counts whole clock ticks (10 ms: more than the bare app uses in a phase);
# it is per thread, and the threads of both apps live as long as the app.
cpu_seconds() {
    if [ -r "/proc/$1/sched" ]; then
        cat /proc/"$1"/task/*/sched 2>/dev/null |
            awk '$1 == "se.sum_exec_runtime" { ms += $3 } END { printf "%.6f\n", ms / 1000 }'
    else
        awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); printf "%.6f\n", ($12 + $13) / hz }' "/proc/$1/stat"
    fi
}

alive() { kill -0 "$1" 2>/dev/null || { echo "process $1 has ended; see $scratch/tellhaven.log" >&2; exit 1; }; }

printf '%-20s %12s %12s %8s %12s\n' phase "tellhaven s" "bare s" ratio "% of a core"
measure() {
    local app0 bare0 app1 bare1
    app0=$(cpu_seconds "$app") bare0=$(cpu_seconds "$bare")
    sleep "$phase_seconds"
    app1=$(cpu_seconds "$app") bare1=$(cpu_seconds "$bare")
    alive "$app"
    alive "$bare"
    awk -v phase="$1" -v a0="$app0" -v a1="$app1" -v b0="$bare0" -v b1="$bare1" -v s="$phase_seconds" \
        'BEGIN { a = a1 - a0; b = b1 - b0; ratio = b > 0 ? sprintf("%.1f", a / b) : "-";
                 printf "%-20s %12.3f %12.3f %8s %11.2f%%\n", phase, a, b, ratio, 100 * a / s }'
}

press_shortcut() { xdotool key --clearmodifiers ctrl+alt+r; }

measure idle
press_shortcut
# The stand-in recorder launches and starts recording.
sleep 3
measure "recording, silence"
# The meter's stream follows the server's default source.
pactl set-default-source voice.monitor
sleep 1
measure "recording, speech"
press_shortcut
sleep 3
measure naming
