#!/usr/bin/env bash
# The real program against faults of its files, in a virtual X display: a damaged or missing
# product-settings file stops the start with one line and status 1; of two copies started at
# once one declines and no start is lost from the count; a pipe in place of the settings or the
# statistics holds nothing up; a full data folder (a small tmpfs, so this part needs root) costs
# no setting once there is room again; kills at random moments leave whole files.
set -euo pipefail
kivro="$1"
work=$(mktemp -d)
cleanup() {
  mountpoint -q "$work/full/kivro" 2>/dev/null && umount -l "$work/full/kivro"
  rm -rf "$work"
}
trap cleanup EXIT
export work
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -uo pipefail
  kivro="$0"
  fail() { echo "FAIL: $*"; exit 1; }
  windows() { xdotool search --name "^Kivro$" 2>/dev/null | wc -l; }
  # Waits up to 10 s for the settings to hold a start count; prints it.
  count_of() {
    for _ in $(seq 50); do
      n=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1])).get(\"Count\", \"\"))" "$1" 2>/dev/null || true)
      [ -n "$n" ] && { echo "$n"; return 0; }
      sleep 0.2
    done
    return 1
  }
  # Asks a copy to quit as the window system would; it must end within 5 s.
  quit() {
    kill -TERM "$1" 2>/dev/null || true
    for _ in $(seq 25); do kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }; sleep 0.2; done
    kill -9 "$1"; fail "$2: did not quit within 5 s"
  }
  whole_json_lines() {
    [ -e "$1" ] || return 0
    python3 -c "import json,sys; [json.loads(l) for l in open(sys.argv[1])]" "$1" || fail "$2: damaged line in $1"
  }

  # A product-settings file that cannot be used.
  mkdir -p "$work/config/folder.json"
  echo "[1, 2]" > "$work/config/array.json"
  printf "{\"mail\": {\"host\": \"smtp.exa" > "$work/config/cut.json"
  for file in "$work/config/array.json" "$work/config/cut.json" "$work/config/folder.json" /dev/zero \
              "$work/config/missing.json"; do
    rc=0
    out=$(XDG_DATA_HOME="$work/config-data" timeout 10 "$kivro" --config "$file" 2>&1) || rc=$?
    [ "$rc" = 1 ] || fail "--config $file: status $rc, not 1: $out"
    [ "$(printf "%s\n" "$out" | wc -l)" = 1 ] || fail "--config $file: more than one line: $out"
    case "$out" in "kivro: product settings $file: "*) ;; *) fail "--config $file: says $out";; esac
  done
  [ ! -e "$work/config-data/kivro/settings.json" ] || fail "a refused start stored settings"

  # Two copies at once, five times: one plays, the other declines before it opens anything.
  export XDG_DATA_HOME="$work/pair"
  for round in 1 2 3 4 5; do
    "$kivro" --window 640x400 > "$work/a.log" 2>&1 & a=$!
    "$kivro" --window 640x400 > "$work/b.log" 2>&1 & b=$!
    sleep 2.5
    [ "$(windows)" = 1 ] || fail "round $round: $(windows) windows"
    declined=0
    for p in $a $b; do
      if ! kill -0 $p 2>/dev/null; then
        rc=0; wait $p || rc=$?
        [ "$rc" = 1 ] || fail "round $round: the second copy ended with $rc"
        declined=$((declined + 1)); gone=$p
      fi
    done
    [ "$declined" = 1 ] || fail "round $round: $declined copies declined"
    log=$([ "$gone" = "$a" ] && echo "$work/a.log" || echo "$work/b.log")
    grep -q "running already" "$log" || fail "round $round: the second copy said: $(cat "$log")"
    for p in $a $b; do [ "$p" = "$gone" ] || quit $p "round $round"; done
  done
  n=$(count_of "$work/pair/kivro/settings.json") || fail "no count after the pairs"
  [ "$n" = 5 ] || fail "five starts counted as $n"

  # A pipe where a file should be.
  for name in settings.json statistics.jsonl; do
    export XDG_DATA_HOME="$work/pipe-$name"
    mkdir -p "$XDG_DATA_HOME/kivro"
    mkfifo "$XDG_DATA_HOME/kivro/$name"
    "$kivro" --window 640x400 > "$work/pipe.log" 2>&1 & p=$!
    n=$(count_of "$XDG_DATA_HOME/kivro/settings.json") || fail "a pipe as $name: the start was held"
    [ "$(windows)" = 1 ] || fail "a pipe as $name: no window"
    quit $p "a pipe as $name" || fail "a pipe as $name: status $?"
    [ -p "$XDG_DATA_HOME/kivro/$name" ] || [ -p "$XDG_DATA_HOME/kivro/$name.damaged" ] || fail "the pipe $name is gone"
  done

  # A full data folder: the game plays on and the settings arrive once there is room.
  if mkdir -p "$work/full/kivro" && mount -t tmpfs -o size=64k tmpfs "$work/full/kivro" 2>/dev/null; then
    export XDG_DATA_HOME="$work/full"
    head -c 1000000 /dev/zero > "$work/full/kivro/filler" 2>/dev/null || true
    "$kivro" --window 640x400 > "$work/full.log" 2>&1 & p=$!
    sleep 3
    [ "$(windows)" = 1 ] || fail "a full disk: no window"
    [ ! -s "$work/full/kivro/settings.json" ] || fail "a full disk took the settings"
    rm "$work/full/kivro/filler"
    n=$(count_of "$work/full/kivro/settings.json") || fail "a full disk: the settings never arrived: $(cat "$work/full.log")"
    [ "$n" = 1 ] || fail "a full disk: count $n"
    quit $p "a full disk" || fail "a full disk: status $?"
    [ "$(grep -c "not saved" "$work/full.log")" = 1 ] || fail "a full disk: $(cat "$work/full.log")"
    whole_json_lines "$work/full/kivro/statistics.jsonl" "a full disk"
    umount -l "$work/full/kivro"
  else
    echo "skipped the full disk: mounting a small file system needs root"
  fi

  # Kills at random moments of the start and the first frames, where both files are written.
  export XDG_DATA_HOME="$work/kills"
  for round in 1 2 3 4 5 6; do
    "$kivro" --window 640x400 > /dev/null 2>&1 & p=$!
    sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
    kill -9 $p; wait $p 2>/dev/null || true
    settings="$work/kills/kivro/settings.json"
    [ ! -e "$settings" ] || python3 -c "import json,sys; json.load(open(sys.argv[1]))" "$settings" ||
      fail "kill $round: damaged settings"
    whole_json_lines "$work/kills/kivro/statistics.jsonl" "kill $round"
    ls "$work/kills/kivro" 2>/dev/null | grep -q damaged && fail "kill $round: a file was set aside"
  done
  exit 0
' "$kivro"
