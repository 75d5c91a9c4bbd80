#!/usr/bin/env bash
# Starts the real program in a virtual X display and plays it through the window system as a
# child would: the title opens and draws, taps lead through the menus into a game, and Esc quits.
set -euo pipefail
kivro="$1"
log=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$log" "$data"' EXIT
export XDG_DATA_HOME="$data"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  kivro="$0" log="$1"
  "$kivro" --window 1024x640 --verbose > "$log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    win=$(xdotool search --name "^Kivro$" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "no window appeared"; kill $pid; exit 1; }
  sleep 4
  kill -0 $pid || { echo "kivro ended early"; exit 1; }
  # Menus are the title (0), the older menu (1), the trains, the main menu (31) and the contact
  # form (75); any other scene that comes up is a game.
  in_game() {
    grep -oE "scene [0-9]+ .* is up" "$log" | tail -n1 | grep -qvE "^scene (0|1|9|20|31|40|50|51|57|62|75) "
  }
  # Taps around the middle of the window, where the menus put what they offer first, away from
  # the back button in the top left corner.
  game=
  for round in $(seq 12); do
    for at in "512 330" "512 250" "430 300" "600 300" "512 420"; do
      xdotool mousemove --window "$win" $at click 1
      sleep 1.2
      if in_game; then game=yes; break 2; fi
    done
  done
  [ -n "$game" ] || { echo "no game came up"; grep -E "is up" "$log" || true; kill $pid; exit 1; }
  sleep 2
  kill -0 $pid || { echo "kivro ended in the game"; exit 1; }
  xdotool key --window "$win" Escape
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then echo "Esc did not quit"; kill $pid; exit 1; fi
  wait $pid
' "$kivro" "$log" || { echo "kivro failed:"; cat "$log"; exit 1; }
if grep -q "^error" "$log"; then cat "$log"; exit 1; fi
