# Sourced by the end-to-end tests: a real X server and window manager of
# their own, settings in a scratch home, and helpers to find windows.
# Skips the test (exit 77) when a tool is missing.
for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts a screen of $1 (WIDTHxHEIGHT) with a window manager, and makes it the
# display of what runs next. A display number of its own: Xvfb picks a free
# one and tells it on fd 3.
start_display() {
  local fd="$work/display.$1"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fd" 2>>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$fd" ] && break; sleep 0.1; done
  [ -s "$fd" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$fd")"
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
}
start_display 1366x768

export QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" APPDATA="$work/appdata"
mkdir -p "$HOME"

# Waits up to $2 seconds for a visible window titled $1; prints its id.
find_window() {
  local id=""
  for _ in $(seq $(( $2 * 10 ))); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits up to $2 seconds until no visible window is titled $1.
gone_window() {
  for _ in $(seq $(( $2 * 10 ))); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# Types a whole file name ($2) into the file dialog titled $1 and presses
# Return; $3 is the failure when the dialog does not show.
type_name() {
  local id
  id=$(find_window "$1" 20) || fail "${3:-no dialog '$1'}"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 5 "$2"
  xdotool key Return
}
