#!/usr/bin/env bash
# The window's saves through the real dialogs, under a real X server and
# window manager, driven by keys as a user would: the open GEDCOM file is never
# replaced (by a symbolic or a hard link), the question before replacing names
# the file really written, the Compare window keeps its dialogs over itself and
# proposes a name its filter matches, and windows started together keep each
# other's Recent Files.
# Usage: saves_e2e.sh PROGRAM    (exit 77: a tool is missing, skipped)
set -euo pipefail
prog=$1
. "$(dirname "$0")/xvfb_session.sh"
ini="$APPDATA/Fennimoor Software/tagmetry.INI"

# Keys to the window titled $1 once it shows.
keys_to() {
  local id
  id=$(find_window "$1" 20) || fail "no window '$1'"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.3
  shift
  xdotool key --clearmodifiers "$@"
}
save_as=$(printf 'Save results to Spreadsheet')
save_cmp=$(printf 'Save Comparison to Spreadsheet')

ged() {
  cat > "$1" <<GED
0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME $2 /Smith/
0 TRLR
GED
}
ged "$work/tree.ged" Ann
ged "$work/other.ged" Bob
cp "$work/tree.ged" "$work/tree.keep"
cp "$work/other.ged" "$work/other.keep"
ln -s tree.ged "$work/link.xlsx"
ln "$work/tree.ged" "$work/hard.xls"
ln "$work/other.ged" "$work/copy.xlsx"
printf old > "$work/rep.xls"

"$prog" "$work/tree.ged" 2>"$work/prog.log" &
app=$!
pids+=($app)
main=$(find_window "tree.ged - GEDCOM Statistics" 30) || fail "no main window"
sleep 0.5

# 1. SaveAs onto a symbolic link and a hard link to the open file: refused with
#    the reason, the dialog comes back, the file is untouched.
for target in link.xlsx hard.xls; do
  keys_to "tree.ged - GEDCOM Statistics" ctrl+s
  type_name "$save_as" "$work/$target"
  keys_to Tagmetry Return   # the error box
  keys_to "$save_as" Escape
  gone_window "$save_as" 10 || fail "save dialog still open after $target"
  cmp -s "$work/tree.ged" "$work/tree.keep" || fail "the open file was replaced through $target"
done

# 2. "rep" under the .xls filter with rep.xls there: the question is about
#    rep.xls; No brings the dialog back and keeps the file, Yes replaces it.
keys_to "tree.ged - GEDCOM Statistics" ctrl+s
type_name "$save_as" "$work/rep"
keys_to "$save_as" alt+n    # the question, with the dialog's title
keys_to "$save_as" Escape   # the dialog again
gone_window "$save_as" 10 || fail "save dialog still open after No"
[ "$(cat "$work/rep.xls")" = old ] || fail "rep.xls replaced without a question"
keys_to "tree.ged - GEDCOM Statistics" ctrl+s
type_name "$save_as" "$work/rep"
keys_to "$save_as" alt+y
for _ in $(seq 100); do [ "$(head -c 4 "$work/rep.xls" | od -An -tx1 | tr -d ' ')" = d0cf11e0 ] && break; sleep 0.1; done
[ "$(head -c 4 "$work/rep.xls" | od -An -tx1 | tr -d ' ')" = d0cf11e0 ] || fail "rep.xls not written as .xls after Yes"
[ ! -e "$work/rep" ] || fail "a file named rep was written"

# 3. Compare With... (File menu: Open, Recent Files, SaveAs, Compare With...).
keys_to "tree.ged - GEDCOM Statistics" alt+f
sleep 0.3
xdotool key Down Down Down Return
type_name "Choose File to Compare With" "$work/other.ged"
cmpwin=$(find_window "Compare - tree.ged with other.ged" 30) || fail "no Compare window"
# Ctrl+S until the comparison has ended and the save dialog opens.
dlg=""
for _ in $(seq 30); do
  xdotool windowactivate --sync "$cmpwin" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers ctrl+s
  dlg=$(find_window "$save_cmp" 1) && break
done
[ -n "$dlg" ] || fail "no Save Comparison dialog"
# Its dialog belongs to the Compare window, and the main window stays below.
transient=$(xprop -id "$dlg" WM_TRANSIENT_FOR | awk '{print $NF}')
[ $((transient)) = "$cmpwin" ] || fail "save dialog is transient for $transient, not the Compare window $cmpwin"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
pos() { local i=0; for w in $stacking; do [ $((w)) = "$1" ] && { echo $i; return; }; i=$((i + 1)); done; echo -1; }
[ "$(pos "$main")" -lt "$(pos "$cmpwin")" ] || fail "the main window was raised over the Compare window"
# A compared file through a hard link: refused, over the Compare window.
type_name "$save_cmp" "$work/copy.xlsx"
err=$(find_window Tagmetry 20) || fail "no error box for a compared file"
transient=$(xprop -id "$err" WM_TRANSIENT_FOR | awk '{print $NF}')
[ $((transient)) = "$cmpwin" ] || fail "error box is not over the Compare window"
keys_to Tagmetry Return
cmp -s "$work/other.ged" "$work/other.keep" || fail "a compared file was replaced"
# The proposed name ends in .xlsx and its filter is selected: a name typed
# without an ending gets .xlsx.
type_name "$save_cmp" "$work/cmp"
for _ in $(seq 100); do [ -s "$work/cmp.xlsx" ] && break; sleep 0.1; done
[ -s "$work/cmp.xlsx" ] || fail "no cmp.xlsx (written: $(cd "$work" && ls cmp* 2>/dev/null | tr '\n' ' '))"
kill "$app"
wait "$app" 2>/dev/null || true

# 4. Windows started together each add their file to Recent Files.
rm -f "$ini"
apps=()
for n in 1 2 3 4; do
  ged "$work/w$n.ged" "P$n"
  "$prog" "$work/w$n.ged" 2>>"$work/prog.log" &
  apps+=($!)
  pids+=($!)
done
for n in 1 2 3 4; do find_window "w$n.ged - GEDCOM Statistics" 30 >/dev/null || fail "no window for w$n.ged"; done
for _ in $(seq 100); do
  [ "$(grep -c '^File[0-9]*=' "$ini" 2>/dev/null || true)" = 4 ] && break
  sleep 0.1
done
for n in 1 2 3 4; do grep -q "=$work/w$n.ged\$" "$ini" || fail "w$n.ged lost from Recent Files: $(cat "$ini")"; done
for p in "${apps[@]}"; do kill "$p"; wait "$p" 2>/dev/null || true; done
echo "saves end-to-end: passed"
