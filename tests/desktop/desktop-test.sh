#!/usr/bin/env bash
# Tellhaven on a desktop of its own, as a user has it: an X server, openbox, a PulseAudio with two
# microphones (the second one the default), a session bus and a home, all private; and one of
#   xembed           tint2 holding the X11 system tray on its stock dark panel, and dunst;
#   status_notifier  a panel that hosts StatusNotifierItems (status_notifier_host plays it);
#   no_tray          nothing more: no tray and no global menu bar, and Tellhaven's first run.
# Drives Tellhaven as a user would there, and checks what the user would see on the way.
# usage: desktop-test.sh DESKTOP TELLHAVEN TRAY-ICON-CONTRAST STATUS-NOTIFIER-HOST BUS-CONFIG
set -euo pipefail
desktop=$1
tellhaven=$(realpath "$2")
contrast=$(realpath "$3")
host=$(realpath "$4")
bus_config=$(realpath "$5")
case $desktop in
    xembed | status_notifier | no_tray) ;;
    *) echo "no such desktop: $desktop" >&2; exit 2 ;;
esac

work=$(mktemp -d)
started=()
finish() {
    local status=$?
    [ $status -ne 0 ] && report
    # The last started goes first: Tellhaven before the servers it talks to.
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        # One that has ended (Tellhaven, when it quits) is reaped already: its number may be another's now.
        running "$pid" || continue
        kill "$pid" 2>/dev/null || continue
        wait_for 5 "process $pid to end" ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
    exit $status
}
trap finish EXIT

# running PID: a child of this script still runs. Read whole first: grep -q stops reading at its
# first match, and a writer cut off would fail the pipe.
running() {
    local children
    children=$(jobs -pr)
    grep -qx "$1" <<<"$children"
}

# A child that has ended stays as a zombie until it is waited for.
ended() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat")" = Z ]; }

# What there is to know when something went wrong.
report() {
    echo "--- Tellhaven said:"
    cat "$work/tellhaven.log" 2>/dev/null || true
    if [ -n "${watcher:-}" ]; then
        echo "--- the StatusNotifierWatcher saw$(running "$watcher" || echo ", and then ended"):"
        cat "$work/watcher.log"
    fi
    echo "--- windows:"
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "    $id $(xdotool getwindowname "$id" 2>/dev/null)"
    done
    echo "--- the window manager's windows, bottom first:"
    for id in $(stacking 2>/dev/null); do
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

# A throwaway home, and nothing of the caller's desktop; an X server, a session bus, a sound server
# and openbox.
start_desktop() {
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY PULSE_SERVER SESSION_MANAGER XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
           XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory \
           QT_QPA_PLATFORM=xcb
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"

    # The X server takes the first free display and writes its number once it takes clients; the
    # black desktop is what tint2's stock panel lets through.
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
}

# start_tellhaven [SETTING...]: starts Tellhaven with these lines in its settings file (without any,
# it has none: its first run), and waits for its panel.
start_tellhaven() {
    if [ $# -gt 0 ]; then
        mkdir -p "$XDG_CONFIG_HOME/tellhaven"
        printf '[General]\n' >"$XDG_CONFIG_HOME/tellhaven/tellhaven.ini"
        printf '%s\n' "$@" >>"$XDG_CONFIG_HOME/tellhaven/tellhaven.ini"
    fi
    start tellhaven "$tellhaven"
    app=${started[-1]}
    wait_for 15 "Tellhaven's panel" window_of_tellhaven '^Tellhaven$'
    panel=$(window_of_tellhaven '^Tellhaven$')
}

# Tellhaven's window named NAME (a pattern), once it shows. Without --all, xdotool takes a window
# that meets any one of the conditions.
window_of_tellhaven() { xdotool search --all --onlyvisible --pid "$app" --name "$1" | head -n 1 | grep .; }

# The record stream of Tellhaven's level meter, as "the source's index" once it is open: there is
# one while it records.
meter_source() {
    pactl list source-outputs | awk -v pid="$app" '
        /^Source Output #/ { source = "" }
        /^\tSource: / { source = $2 }
        /application.process.id = / && $3 == "\"" pid "\"" { print source; exit }' | grep .
}

# The window manager's windows, bottom first.
stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*'); do echo $((id)); done
}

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
default_source() {
    pactl list short sources | awk -v name="$(pactl get-default-source)" '$2 == name { print $1 }'
}
focused() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
named() { grep -qF "\"title\": \"$name\"" "$(find "$HOME" -path '*/VoiceMemos/recordings.json' | head -n 1)"; }

# tint2's tray and dunst; a user who has seen the welcome, with the recorder brought forward when a
# recording stops. Drives Tellhaven through the keyboard: records, stops and names a recording.
xembed_desktop() {
    start tint2 tint2
    wait_for 10 "the panel with the tray" xdotool search --class '^tint2$'
    start dunst dunst
    wait_for 10 "the notification server" sh -c \
        'gdbus call --session --dest org.freedesktop.DBus --object-path / --method org.freedesktop.DBus.NameHasOwner \
             org.freedesktop.Notifications | grep -q true'

    start_tellhaven welcomeSeen=true voiceMemosForward=true

    if wait_for 10 "the tray icon" tray_icon; then
        check_tray_icon idle
    else
        check_failed "no tray icon in the tray"
    fi

    xdotool key ctrl+alt+r
    if wait_for 10 "the level meter's record stream" meter_source; then
        [ "$(meter_source)" = "$(default_source)" ] ||
            check_failed "the level meter records from source $(meter_source), not from the default one, $(default_source)"
    else
        check_failed "the level meter opened no record stream while recording"
    fi
    # Also shows that the tray's pixels are read where the icon is.
    check_tray_icon recording

    local recorder
    recorder=$(xdotool search --all --pid "$app" --name '^Voice Memos$' | head -n 1)
    xdotool key ctrl+alt+r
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
    wait_for 10 "the stand-in to keep the recording as \"$name\"" named ||
        check_failed "the recorder has no recording named \"$name\""

    # The tray has the application's menus, so the panel's menu holds its own two entries alone: up
    # twice from no entry wraps round to "Show Voice Memos" (with the menus, to "Help"). The panel,
    # no longer kept on top once idle, comes up from under the recorder first.
    xdotool windowactivate --sync "$panel" 2>/dev/null
    if open_panel_menu; then
        xdotool key Up Up Return
        wait_for 5 "the recorder to come forward from the panel's menu" focused "$recorder" ||
            check_failed "the panel's menu holds more than its own entries while the tray shows the application's menus"
    else
        check_failed "a right click on the panel's background opened no menu"
    fi
}

# show_menu WHEN MENU: the item's menu as the host read it WHEN, after the checks on it failed.
show_menu() {
    echo "    the item's menu as read $1, without opening it:" >&2
    # shellcheck disable=SC2001 # each line of it
    sed 's/^/    | /' <<<"${2:-(no entries)}" >&2
}
# The entries of the menu's submenu NAME, as printed by status_notifier_host, without their indent.
submenu() { awk -v name="$1" '/^[^ ]/ { inside = $0 == name; next } inside { sub(/^  /, ""); print }'; }
# The item's menu has followed a recording's start.
recording_menu() {
    local menu
    menu=$("$host" menu) && [ "$(head -n 1 <<<"$menu")" = "Stop Recording" ] && grep -qxF "Pause Recording" <<<"$menu"
}

# A panel that hosts StatusNotifierItems and reads their menus as XFCE's does: never opened first.
# A user who has seen the welcome starts a recording with a left click and quits from the menu.
status_notifier_desktop() {
    start watcher "$host" watch
    watcher=${started[-1]}
    wait_for 10 "the StatusNotifierWatcher" grep -qx watching "$work/watcher.log"
    start_tellhaven welcomeSeen=true
    wait_for 15 "Tellhaven's item to register with the watcher" grep -q '^item registered' "$work/watcher.log"

    local menu failed_before=$failures
    menu=$("$host" menu) || check_failed "the item's menu could not be read"
    [ "$(head -n 1 <<<"$menu")" = "Start Recording" ] || check_failed "the idle menu does not start with \"Start Recording\""
    grep -qxF "Settings…" <<<"$menu" || check_failed "the idle menu has no \"Settings…\""
    [ "$(tail -n 1 <<<"$menu")" = "Quit Tellhaven" ] || check_failed "the idle menu does not end with \"Quit Tellhaven\""
    grep -qxF "Tellhaven Help & Support" <<<"$(submenu Help <<<"$menu")" ||
        check_failed "the idle menu has no \"Tellhaven Help & Support\" in its \"Help\" submenu"
    [ $failures -eq "$failed_before" ] || show_menu "while idle" "$menu"

    "$host" activate || check_failed "the item could not be activated"
    wait_for 10 "the level meter's record stream" meter_source ||
        check_failed "activating the item, a left click, started no recording"
    if ! wait_for 10 "the item's menu to follow the recording" recording_menu; then
        check_failed "the menu does not start with \"Stop Recording\" and hold \"Pause Recording\" while recording"
        show_menu "10 s after the recording started" "$("$host" menu 2>&1)"
    fi

    if "$host" click "Quit Tellhaven"; then
        wait_for 10 "Tellhaven to end" ended "$app" ||
            check_failed "Tellhaven still runs 10 s after \"Quit Tellhaven\" was clicked in the item's menu"
    else
        check_failed "\"Quit Tellhaven\" could not be clicked in the item's menu"
    fi
}

# below LOWER UPPER: the window LOWER is stacked below the window UPPER.
below() { stacking | awk -v lower="$1" -v upper="$2" '$1 == lower { l = NR } $1 == upper { u = NR } END { exit !(l && u && l < u) }'; }
# Tellhaven's popups on screen: its menus and tool tips are windows the window manager leaves alone.
popups() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$app" --name ''); do
        if xwininfo -id "$id" | grep -q 'Override Redirect State: yes'; then echo "$id"; fi
    done
}
# new_popup BEFORE: a popup shows that is not one of BEFORE. Read whole first: grep -q stops
# reading at its first match, and popups, cut off, would fail the pipe.
new_popup() {
    local now
    now=$(popups)
    grep -qvxF "$1" <<<"$now"
}
# Right-clicks the panel's background where no control is, near its left edge half way down, and
# waits for the menu.
open_panel_menu() {
    local before
    before=$(popups)
    xdotool mousemove --window "$panel" 10 160 click 3
    wait_for 5 "the panel's menu to open" new_popup "$before"
}

# No tray and no global menu bar: the application's menus are at the end of the panel's menu.
# Tellhaven's first run: the recorder opens behind the welcome window.
no_tray_desktop() {
    start_tellhaven
    wait_for 15 "the welcome window" window_of_tellhaven '^Welcome to Tellhaven$'
    wait_for 15 "the recorder's window" window_of_tellhaven '^Voice Memos$'
    wait_for 5 "the recorder's window to settle behind the welcome window" \
        below "$(window_of_tellhaven '^Voice Memos$')" "$(window_of_tellhaven '^Welcome to Tellhaven$')" ||
        check_failed "the recorder's window opened above the welcome window, not behind it"

    # Up from no entry reaches the last one: up past "Quit Tellhaven", "Help" and "Recording" to the
    # "Tellhaven" submenu, whose first entry is "About Tellhaven".
    if open_panel_menu; then
        xdotool key Up Up Up Up Right Return
        if wait_for 5 "the About window" window_of_tellhaven '^About Tellhaven$'; then
            # Out of the way of the next right click.
            xdotool windowminimize "$(window_of_tellhaven '^About Tellhaven$')"
        else
            check_failed "choosing \"About Tellhaven\" in the panel menu's \"Tellhaven\" submenu showed no About window"
        fi
    else
        check_failed "a right click on the panel's background opened no menu"
    fi

    if open_panel_menu; then
        xdotool key Up Return
        wait_for 10 "Tellhaven to end" ended "$app" ||
            check_failed "Tellhaven still runs 10 s after the last entry of the panel's menu was chosen"
    else
        check_failed "a second right click on the panel's background opened no menu"
    fi
}

start_desktop
"${desktop}_desktop"
[ $failures -eq 0 ]
