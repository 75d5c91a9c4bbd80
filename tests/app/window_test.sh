#!/usr/bin/env bash
# Starts the real program in a virtual X display, lets the title play, and quits it with Esc
# through the window system: the window opens, draws and closes cleanly.
set -euo pipefail
kivro="$1"
log=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$log" "$data"' EXIT
export XDG_DATA_HOME="$data"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$0" --window 1024x640 > "$1" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    win=$(xdotool search --name "^Kivro$" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "no window appeared"; kill $pid; exit 1; }
  sleep 4
  kill -0 $pid || { echo "kivro ended early"; exit 1; }
  xdotool mousemove --window "$win" 500 400 click 1
  sleep 1
  xdotool key --window "$win" Escape
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then echo "Esc did not quit"; kill $pid; exit 1; fi
  wait $pid
' "$kivro" "$log" || { echo "kivro failed:"; cat "$log"; exit 1; }
if grep -q "error" "$log"; then cat "$log"; exit 1; fi
