#!/usr/bin/env bash
# Tellhaven on a desktop of its own, as a user has it: an X server, openbox, tint2 holding the system
# tray on its stock dark panel, dunst, a PulseAudio with two microphones (the second one the
# default), a session bus and a home, all private. Drives Tellhaven through the keyboard: records,
# stops and names a recording, and checks what the user would see on the way.
# usage: desktop-test.sh TELLHAVEN TRAY-ICON-CONTRAST BUS-CONFIG
set -euo pipefail
tellhaven=$(realpath "$1")
contrast=$(realpath "$2")
bus_config=$(realpath "$3")

work=$(mktemp -d)
started=()
finish() {
    local status=$?
    [ $status -ne 0 ] && report
    # The last started goes first: Tellhaven before the servers it talks to.
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill "$pid" 2>/dev/null || continue
        wait_for 5 "process $pid to end" ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
    exit $status
}
trap finish EXIT

# A child that has ended stays as a zombie until it is waited for.
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat")" = Z ]; }

# What there is to know when something went wrong.
report() {
    echo "--- Tellhaven said:"
    cat "$work/tellhaven.log" 2>/dev/null || true
    echo "--- windows:"
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "    $id $(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# start NAME COMMAND...: starts a program of the session, its output in NAME.log.
start() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 &
    started+=($!)
}

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; after SECONDS it says what it
# waited for and fails.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ]; then
            echo "Waited ${seconds} s in vain for $what." >&2
            return 1
        fi
        sleep 0.1
    done
}

failures=0
check_failed() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# A throwaway home, and nothing of the caller's desktop.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY PULSE_SERVER SESSION_MANAGER XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
       XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory \
       QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The X server takes the first free display and writes its number once it takes clients; the black
# desktop is what tint2's stock panel lets through.
# shellcheck disable=SC2016 # $1 is the inner shell's
start xvfb sh -c 'exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -br 3>"$1"' - "$work/display"
wait_for 10 "the X server" test -s "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

start bus dbus-daemon --config-file="$bus_config" --nofork --print-address=3 3>"$work/bus"
wait_for 10 "the session bus" test -s "$work/bus"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

export PULSE_RUNTIME_PATH="$work/pulse" PULSE_STATE_PATH="$work/pulse-state" PULSE_SERVER="unix:$work/pulse/native"
start pulseaudio pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
    --log-target=stderr -L "module-null-source source_name=built_in_microphone" \
    -L "module-null-source source_name=headset_microphone" -L "module-null-sink sink_name=speakers" \
    -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1"
wait_for 10 "the sound server" pactl info
pactl set-default-source headset_microphone

start openbox openbox --sm-disable
wait_for 10 "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
start tint2 tint2
wait_for 10 "the panel with the tray" xdotool search --class '^tint2$'
start dunst dunst
wait_for 10 "the notification server" sh -c \
    'gdbus call --session --dest org.freedesktop.DBus --object-path / --method org.freedesktop.DBus.NameHasOwner \
         org.freedesktop.Notifications | grep -q true'

# A user who has seen the welcome, with the recorder brought forward when a recording stops.
mkdir -p "$XDG_CONFIG_HOME/tellhaven"
printf '[General]\nwelcomeSeen=true\nvoiceMemosForward=true\n' >"$XDG_CONFIG_HOME/tellhaven/tellhaven.ini"
start tellhaven "$tellhaven"
app=${started[-1]}
wait_for 15 "Tellhaven's panel" xdotool search --onlyvisible --pid "$app" --name '^Tellhaven$'
panel=$(xdotool search --onlyvisible --pid "$app" --name '^Tellhaven$' | head -n 1)

# The tray icon is a small window of Tellhaven's that tint2 has taken into its panel.
tray_icon() {
    local tray
    tray=$(xdotool search --class '^tint2$' | head -n 1)
    xwininfo -tree -id "$tray" | awk '/^ *0x/ { print $1 }' | while read -r id; do
        [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{ print $3 }')" = "$app" ] && echo "$id" && break
    done | grep .
}
# tray_icon_shows PICTURE: the tray's pixels show the icon; a picture of them is kept in PICTURE.
tray_icon_shows() {
    # shellcheck disable=SC2046
    "$contrast" $(xwininfo -id "$(tray_icon)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
                                                  /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }') "$1"
}
# check_tray_icon WHICH: the tray icon in the state WHICH shows on the dark tray, once it is drawn.
check_tray_icon() {
    local picture="$PWD/desktop/tray-$1.png"
    mkdir -p "$PWD/desktop"
    wait_for 5 "the $1 tray icon to show" tray_icon_shows "$picture" ||
        check_failed "the $1 tray icon does not show on the dark tray: $(tray_icon_shows "$picture") (the tray as it was: $picture)"
}

if wait_for 10 "the tray icon" tray_icon; then
    check_tray_icon idle
else
    check_failed "no tray icon in the tray"
fi

# The record stream of Tellhaven's level meter, as "the source's index" once it is open.
meter_source() {
    pactl list source-outputs | awk -v pid="$app" '
        /^Source Output #/ { source = "" }
        /^\tSource: / { source = $2 }
        /application.process.id = / && $3 == "\"" pid "\"" { print source; exit }' | grep .
}
default_source() {
    pactl list short sources | awk -v name="$(pactl get-default-source)" '$2 == name { print $1 }'
}

xdotool key ctrl+alt+r
if wait_for 10 "the level meter's record stream" meter_source; then
    [ "$(meter_source)" = "$(default_source)" ] ||
        check_failed "the level meter records from source $(meter_source), not from the default one, $(default_source)"
else
    check_failed "the level meter opened no record stream while recording"
fi
# Also shows that the tray's pixels are read where the icon is.
check_tray_icon recording

recorder=$(xdotool search --pid "$app" --name '^Voice Memos$' | head -n 1)
xdotool key ctrl+alt+r
focused() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
if wait_for 10 "the recorder to come forward" focused "$recorder"; then
    wait_for 5 "the keyboard to come back to the name field" focused "$panel" ||
        check_failed "the keyboard did not come back to the name field after the recorder came forward"
else
    check_failed "the recorder did not come forward when the recording stopped"
fi
# The name is typed into the panel whatever became of the focus, so that naming is checked apart.
focused "$panel" || xdotool windowactivate --sync "$panel" windowfocus --sync "$panel" 2>/dev/null

name="Desk check $$"
xdotool type --delay 20 "$name"
xdotool key Return
named() { grep -qF "\"title\": \"$name\"" "$(find "$HOME" -path '*/VoiceMemos/recordings.json' | head -n 1)"; }
wait_for 10 "the stand-in to keep the recording as \"$name\"" named ||
    check_failed "the recorder has no recording named \"$name\""

[ $failures -eq 0 ]
