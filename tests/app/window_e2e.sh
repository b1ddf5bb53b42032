#!/usr/bin/env bash
# The real program under a real X server and window manager, driven by keys as
# a user would: a file from the command line, a resize, an .xlsx saved through
# the keyboard, and a close during the run of a large file.
# Usage: window_e2e.sh PROGRAM    (exit 77: a tool is missing, skipped)
set -euo pipefail
prog=$1
. "$(dirname "$0")/xvfb_session.sh"

cat > "$work/small.ged" <<'GED'
0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Ann /Smith/
1 BIRT
2 DATE 1 JAN 1900
1 FAMS @F1@
0 @I2@ INDI
1 NAME Bob /Smith/
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
0 TRLR
GED

# 1. A file named on the command line is opened and analysed at start.
"$prog" "$work/small.ged" 2>"$work/prog.log" &
app=$!
pids+=($app)
win=$(find_window "small.ged - GEDCOM Statistics" 30) || fail "no window titled after the file"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true

# 2. Resized by the window manager: it takes the new size.
xdotool windowsize --sync "$win" 900 700 || true
for _ in $(seq 50); do
  w=$(xwininfo -id "$win" | awk '/Width:/ {print $2}')
  [ "$w" = 900 ] && break
  sleep 0.1
done
[ "$w" = 900 ] || fail "window width $w after resizing to 900"

# 3. Save As through the keyboard: Ctrl+S, a typed .xlsx name, Enter.
sleep 0.5
xdotool key --clearmodifiers ctrl+s
type_name "Save results to Spreadsheet" "$work/out.xlsx" "no save dialog"
for _ in $(seq 100); do [ -s "$work/out.xlsx" ] && break; sleep 0.1; done
[ -s "$work/out.xlsx" ] || fail "no workbook written"
if /usr/bin/python3 -c 'import openpyxl' 2>/dev/null; then
  sheets=$(/usr/bin/python3 -c 'import openpyxl,sys; print(" ".join(openpyxl.load_workbook(sys.argv[1]).sheetnames))' "$work/out.xlsx")
  [ "$sheets" = "FAM HEAD INDI Conformance" ] || fail "sheets '$sheets'"
fi

# Closed by the window manager (Alt+F4): the program ends.
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "program still running after close"
wait "$app" || fail "program exit status $?"

# 4. Closed during the run of a large file: it stops and ends.
/usr/bin/python3 - "$work/big.ged" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("0 HEAD\n1 CHAR UTF-8\n")
    for b in range(300):
        f.write("".join(f"0 @I{i}@ INDI\n1 NAME Person {i} /Family/\n1 SEX M\n1 BIRT\n"
                        f"2 DATE 1 JAN 1900\n2 PLAC Somewhere in a county\n"
                        for i in range(b * 10000, (b + 1) * 10000)))
    f.write("0 TRLR\n")
PY
"$prog" "$work/big.ged" 2>>"$work/prog.log" &
app=$!
pids+=($app)
win=$(find_window "big.ged - GEDCOM Statistics" 30) || fail "no window for the large file"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
xdotool key alt+F4
# Generous: a hang guard, not a timing (the figure is measured in bench/).
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "program still running 10 s after close during a run"
wait "$app" || fail "program exit status $? after close during a run"
# 5. Answering during and after a run on odd files: 4,077 record types and one
# tab of a million rows. The probe is F1 (the help window appears) and Esc (it
# goes); the bound is a hang guard, the latency is printed (bench/ measures it).
gen="$(cd "$(dirname "$0")/../../bench/data" && pwd)"
/usr/bin/python3 "$gen/gen-record-types.py" > "$work/types.ged"
# With a header: the question about a file without one would hold the probe.
{ printf '0 HEAD\n1 CHAR UTF-8\n'; /usr/bin/python3 "$gen/gen-distinct-paths.py" --lines 1100000 --one-type INDI; } > "$work/onetab.ged"
probe() {  # $1: what is probed
  local t0 t1 help
  t0=$(date +%s%N)
  xdotool key --clearmodifiers F1
  help=$(find_window "Tagmetry Help" 20) || fail "no help window ($1)"
  t1=$(date +%s%N)
  echo "probe $1: help shown after $(( (t1 - t0) / 1000000 )) ms"
  xdotool windowactivate --sync "$help" >/dev/null 2>&1 || true
  xdotool key Escape
  for _ in $(seq 50); do xdotool search --onlyvisible --name "^Tagmetry Help\$" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "Esc did not close the help window ($1)"
}
wait_idle() {  # until the program's CPU time stops growing (its run has ended)
  local last=-1 now
  for _ in $(seq 240); do
    now=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 1
  done
}
for f in types onetab; do
  "$prog" "$work/$f.ged" 2>>"$work/prog.log" &
  app=$!
  pids+=($app)
  win=$(find_window "$f.ged - GEDCOM Statistics" 30) || fail "no window for $f.ged"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  probe "$f during the run"
  wait_idle "$app"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  probe "$f after the run"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "program still running after closing $f.ged"
  wait "$app" || true
done

# 6. Dense screens: QT_SCALE_FACTOR=2 on 1366x768 and 1920x1080, and 1 on
# 1024x600. The main, Compare and help windows each fit: their smallest size
# is within the screen, and maximised they lie on it whole, so the status
# line, progress bar and Cancel at their bottoms are shown. E2E_SHOTS=DIR
# keeps a picture of each (with ImageMagick's import).
cp "$work/small.ged" "$work/other.ged"
fits() {  # $1: window id, $2: what it is, $3 $4: screen width and height
  local minw minh geo w h x y
  read -r minw minh < <(xprop -id "$1" WM_NORMAL_HINTS | awk '/minimum size/ {gsub("by", ""); print $(NF-1), $NF}')
  [ -n "${minw:-}" ] && { [ "$minw" -le "$3" ] && [ "$minh" -le "$4" ] || fail "$2: minimum size ${minw}x${minh} on $3x$4"; }
  # Maximised as the window manager would: the screen less the frame.
  local l r t b
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | awk -F' = ' '{gsub(",", ""); print $2}')
  xdotool windowsize --sync "$1" $(( $3 - ${l:-0} - ${r:-0} )) $(( $4 - ${t:-0} - ${b:-0} )) >/dev/null 2>&1 || true
  xdotool windowmove --sync "$1" 0 0 >/dev/null 2>&1 || true
  sleep 0.5
  geo=$(xwininfo -id "$1")
  w=$(awk '/Width:/ {print $2}' <<<"$geo"); h=$(awk '/Height:/ {print $2}' <<<"$geo")
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$geo"); y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geo")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $(( x + w )) -le "$3" ] && [ $(( y + h )) -le "$4" ] ||
    fail "$2: ${w}x${h} at $x,$y does not fit $3x$4"
  if command -v import >/dev/null && [ -n "${E2E_SHOTS:-}" ]; then
    import -window root "$E2E_SHOTS/$(tr ' ' _ <<<"$2")-$3x$4.png" 2>/dev/null || true
  fi
}
for screen in "1366 768 2" "1920 1080 2" "1024 600 1"; do
  read -r sw sh scale <<<"$screen"
  [ "$sw" = 1366 ] || start_display "${sw}x${sh}"
  QT_SCALE_FACTOR=$scale "$prog" "$work/small.ged" 2>>"$work/prog.log" &
  app=$!
  pids+=($app)
  win=$(find_window "small.ged - GEDCOM Statistics" 30) || fail "no window on ${sw}x${sh}"
  # The first size fits the screen as it comes.
  geo=$(xwininfo -id "$win")
  w=$(awk '/Width:/ {print $2}' <<<"$geo"); h=$(awk '/Height:/ {print $2}' <<<"$geo")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$geo")
  [ "$w" -le "$sw" ] && [ $(( y + h )) -le "$sh" ] || fail "first size ${w}x${h} at y $y on ${sw}x${sh}"
  fits "$win" "main window at scale $scale" "$sw" "$sh"
  # Compare With... from the File menu, the other file typed.
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  sleep 0.3
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key c
  type_name "Choose File to Compare With" "$work/other.ged" "no compare dialog on ${sw}x${sh}"
  cmp=$(find_window "Compare - small.ged with other.ged" 30) || fail "no Compare window on ${sw}x${sh}"
  fits "$cmp" "Compare window at scale $scale" "$sw" "$sh"
  xdotool windowactivate --sync "$cmp" >/dev/null 2>&1 || true
  xdotool key Escape
  gone_window "Compare - small.ged with other.ged" 10 || fail "Esc did not close the Compare window"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers F1
  help=$(find_window "Tagmetry Help" 20) || fail "no help window on ${sw}x${sh}"
  fits "$help" "help window at scale $scale" "$sw" "$sh"
  xdotool windowactivate --sync "$help" >/dev/null 2>&1 || true
  xdotool key Escape
  gone_window "Tagmetry Help" 10 || fail "Esc did not close the help window"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  wait "$app" || true
done
echo "window end-to-end: passed"
