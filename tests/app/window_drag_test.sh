#!/usr/bin/env bash
# Fast gestures in the real window, through the window system, in one drag game of each family:
# a press followed at once by a long move must pick up the item pressed (and keep it under the
# pointer), and a release followed at once by a press elsewhere must not carry the item let go.
# Where the items are comes from the hint hand's trace line; what happened, from the log.
set -euo pipefail
kivro="$1"
if [ "${2:-}" != "--inside" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$kivro" --inside
fi

width=1024 height=640
fail() { echo "$*"; [ -n "${log:-}" ] && cat "$log"; exit 1; }

# The first "hint shows" line after line $1: sets name, x, y (window pixels, origin top left),
# goal, gx, gy.
hint_after() {
  local from=$1 line
  for _ in $(seq 100); do
    line=$(tail -n +"$((from + 1))" "$log" | grep -m1 "hint shows" || true)
    [ -n "$line" ] && break
    sleep 0.2
  done
  [ -n "$line" ] || fail "scene $scene: the hint hand never showed a move"
  read -r name x y goal gx gy < <(echo "$line" | sed -E 's/.*hint shows (.*) at ([0-9-]+) ([0-9-]+) to (.*) at ([0-9-]+) ([0-9-]+)$/\1 \2 \3 \4 \5 \6/')
  y=$((height - y))
  gy=$((height - gy))
}

lines() { wc -l < "$log"; }

# Glides the held pointer from ($1,$2) to ($3,$4) in $5 steps, a frame apart.
glide() {
  local i
  for i in $(seq "$5"); do
    xdotool mousemove $((left + $1 + ($3 - $1) * i / $5)) $((top + $2 + ($4 - $2) * i / $5))
    sleep 0.03
  done
}

for scene in 34 59 10; do
  log=$(mktemp)
  data=$(mktemp -d)
  XDG_DATA_HOME="$data" "$kivro" --scene "$scene" --window "${width}x${height}" --verbose > "$log" 2>&1 &
  pid=$!
  win=
  for _ in $(seq 50); do
    win=$(xdotool search --onlyvisible --name "^Kivro$" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || fail "scene $scene: no window appeared"

  # A fast grab: the press and a 60-pixel step toward the place reach the program together.
  hint_after 0
  # The window as it stands once the game plays; pointer moves go to the screen, offset by it.
  win=$(xdotool search --onlyvisible --name "^Kivro$" | tail -n1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  left=$X top=$Y
  mark=$(lines)
  step_x=$(( x + (gx > x ? 60 : -60) ))
  xdotool mousemove $((left + x)) $((top + y)) mousedown 1 mousemove $((left + step_x)) $((top + y))
  glide "$step_x" "$y" "$gx" "$gy" 10
  xdotool mouseup 1
  sleep 1.5
  tail -n +"$((mark + 1))" "$log" | grep -q "grabbed $name\$" || fail "scene $scene: a fast grab missed item $name"
  tail -n +"$((mark + 1))" "$log" | grep -q "placed $name on" || fail "scene $scene: item $name, grabbed fast, was not placed"

  # A quick second gesture: item let go on empty ground, and the next press lands on its place
  # before the next frame. The item flies home; nothing is placed.
  hint_after "$mark"
  mark=$(lines)
  empty_x=$((width / 2)) empty_y=40
  xdotool mousemove $((left + x)) $((top + y)) mousedown 1
  sleep 0.1
  glide "$x" "$y" "$empty_x" "$empty_y" 8
  xdotool mouseup 1 mousemove $((left + gx)) $((top + gy)) mousedown 1 mousemove $((left + gx + 4)) $((top + gy + 4))
  sleep 0.1
  xdotool mouseup 1
  sleep 2
  tail -n +"$((mark + 1))" "$log" | grep -q "grabbed $name\$" || fail "scene $scene: item $name was not grabbed"
  if tail -n +"$((mark + 1))" "$log" | grep -q "placed $name on"; then
    fail "scene $scene: item $name, let go on empty ground, was placed by the next press"
  fi

  # The window is looked up again: the one found at the start may have been replaced since.
  for _ in 1 2 3; do
    win=$(xdotool search --onlyvisible --name "^Kivro$" 2>/dev/null | tail -n1 || true)
    [ -n "$win" ] && xdotool key --window "$win" Escape 2>/dev/null && break
    sleep 0.3
  done
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  if kill -0 $pid 2>/dev/null; then kill $pid; fail "scene $scene: Esc did not quit"; fi
  wait $pid || fail "scene $scene: kivro failed"
  if grep -q "^error" "$log"; then fail "scene $scene: errors in the log"; fi
  rm -rf "$log" "$data"
done
