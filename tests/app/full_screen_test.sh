#!/usr/bin/env bash
# Starts the real program under a window manager in a virtual X display: without --window the
# title fills the screen; with --window it keeps a window of that size.
set -euo pipefail
kivro="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME="$data"
xvfb-run -a -s "-screen 0 1600x900x24" bash -c '
  kivro="$0"
  openbox >/dev/null 2>&1 &
  sleep 1
  # Prints the Kivro window'"'"'s size once it has stood still past the title, WxH.
  settled_size() {
    local win="" size="" last=""
    for _ in $(seq 50); do
      win=$(xdotool search --name "^Kivro$" 2>/dev/null | head -n1 || true)
      [ -n "$win" ] && break
      sleep 0.2
    done
    [ -n "$win" ] || { echo "no window"; return; }
    sleep 3  # the title asks for full screen at its start
    for _ in $(seq 20); do
      size=$(xdotool getwindowgeometry "$win" | sed -n "s/.*Geometry: //p")
      [ "$size" = "$last" ] && break
      last=$size
      sleep 0.5
    done
    echo "$size"
    xdotool key --window "$win" Escape
  }
  "$kivro" & pid=$!
  size=$(settled_size); wait $pid || true
  [ "$size" = "1600x900" ] || { echo "without --window the window is $size, not the screen"; exit 1; }
  "$kivro" --window 1024x640 & pid=$!
  size=$(settled_size); wait $pid || true
  [ "$size" = "1024x640" ] || { echo "with --window 1024x640 the window is $size"; exit 1; }
' "$kivro"
