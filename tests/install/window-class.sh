#!/usr/bin/env bash
# Starts the window on a private Xvfb and checks that a dock can tie it to its launcher: its X window
# class (WM_CLASS, name or class) is the desktop entry's StartupWMClass.
# Usage: window-class.sh PROGRAM DESKTOP_ENTRY
set -euo pipefail
program=$1 entry=$2
scratch=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT

wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted" ] || { echo "FAIL: $entry has no StartupWMClass" >&2; exit 1; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$scratch/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do
  [ ! -s "$scratch/display" ] || break
  sleep 0.1
done
export DISPLAY=:$(cat "$scratch/display")
QT_QPA_PLATFORM=xcb "$program" > /dev/null 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kelvane' | head -n 1)
class=$(xprop -id "$window" WM_CLASS)
if [[ "$class" != *"\"$wanted\""* ]]; then
  echo "FAIL: the window's $class is not StartupWMClass=$wanted of $entry" >&2
  exit 1
fi
