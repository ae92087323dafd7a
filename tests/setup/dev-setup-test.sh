#!/usr/bin/env bash
# Runs `dev setup` with stand-ins of dpkg-query, apt-get, sudo and id (standin/) alone on PATH, and
# checks which packages it asks for and what it tells the user.
# usage: dev-setup-test.sh DEV
set -uo pipefail
dev=$(realpath "$1")
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

standins=$(dirname "$(realpath "$0")")/standin
# The machine's tools that dev and the stand-ins use.
tools=(bash awk grep dirname env)

# Runs `dev setup` as the user `uid` (0 is root), with sudo when `with_sudo` is set.
run_setup() {
    local bin="$work/bin"
    rm -rf "$bin" "$work/calls" "$work/asked"
    mkdir -p "$bin"
    touch "$work/calls"
    local tool
    for tool in "${tools[@]}"; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
    for tool in dpkg-query apt-get id ${with_sudo:+sudo}; do ln -s "$standins/$tool" "$bin/$tool"; done
    env -i PATH="$bin" work="$work" uid="$uid" unknown="$unknown" removed="$removed" knows_none="$knows_none" \
        apt_fails="$apt_fails" "$bash" "$dev" setup >"$work/out" 2>"$work/err"
}

failures=0
fail() {
    echo "FAILED ($case): $*"
    echo "  it said:"; sed 's/^/    /' "$work/err"
    echo "  apt-get calls:"; sed 's/^/    /' "$work/calls"
    failures=$((failures + 1))
}

# case | uid | with_sudo | unknown | removed | knows_none | apt_fails | status
cases=(
    "everything installed|1000|yes|||||0"
    "some missing, as a user with sudo|1000|yes|tint2 dunst|xdotool|||0"
    "a fresh machine, as root without sudo|0||||yes||0"
    "no sudo as a user|1000||tint2 dunst||||1"
    "the registry cannot be reached|0||openbox|||update|1"
    "apt-get install fails|1000|yes|openbox|||install|1"
)
for row in "${cases[@]}"; do
    IFS='|' read -r case uid with_sudo unknown removed knows_none apt_fails expected_status <<<"$row"
    run_setup
    status=$?

    # What it should have found missing, in the order dev asks for its packages.
    missing=()
    while read -r p; do
        if [ -n "$knows_none" ] || [[ " $unknown $removed " == *" $p "* ]]; then missing+=("$p"); fi
    done <"$work/asked"
    for p in $unknown $removed; do
        grep -qx "$p" "$work/asked" || fail "dev does not ask for $p, which the case takes as missing"
    done

    [ "$status" -eq 0 ] && [ "$expected_status" -ne 0 ] && fail "it ended with status 0"
    [ "$status" -ne 0 ] && [ "$expected_status" -eq 0 ] && fail "it ended with status $status"

    if [ ${#missing[@]} -eq 0 ]; then
        [ -s "$work/calls" ] && fail "it called apt-get with nothing missing"
        [ -s "$work/err" ] && fail "it spoke with nothing missing"
        continue
    fi
    grep -qxF "Installing the packages Tellhaven needs that are missing: ${missing[*]}" "$work/err" ||
        fail "it did not say which packages it installs"

    prefix=
    [ "$uid" -ne 0 ] && prefix="sudo "
    expected_calls=()
    if [ "$uid" -eq 0 ] || [ -n "$with_sudo" ]; then
        expected_calls+=("${prefix}apt-get update -qq")
        [ "$apt_fails" != update ] &&
            expected_calls+=("${prefix}DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${missing[*]}")
    fi
    [ "$(cat "$work/calls")" = "$(printf '%s\n' "${expected_calls[@]+"${expected_calls[@]}"}" | sed '/^$/d')" ] ||
        fail "apt-get was not called as expected: $(printf '\n    %s' "${expected_calls[@]+"${expected_calls[@]}"}")"

    if [ "$expected_status" -ne 0 ]; then
        grep -q "^Could not install the missing packages: " "$work/err" || fail "it did not say that it could not install"
        by_hand="apt-get install --no-install-recommends ${missing[*]}"
        [ -n "$with_sudo" ] && by_hand="sudo $by_hand"
        grep -qxF "    $by_hand" "$work/err" || fail "it did not give the command to install by hand: $by_hand"
    fi
done

[ $failures -eq 0 ] && echo "All set-up cases passed."
[ $failures -eq 0 ]
