#!/usr/bin/env bash
# Runs a test program on a desktop of its own: a virtual X server with a
# window manager, where windows take the activation and the keyboard focus
# as on a user's screen (on the offscreen platform of the other tests a
# window is active the moment it is asked to be, and nothing moves the
# activation behind the program's back). Ends with the program's status;
# with 77 (skipped) when Xvfb is not installed.
#   desktop-session.sh PROGRAM [ARGUMENTS...]
set -u
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/install-deps installs it)"
  exit 77
fi
for tool in openbox xprop; do
  command -v "$tool" >/dev/null || {
    echo "FAILED: $tool is not installed (scripts/install-deps installs it)"
    exit 1
  }
done
work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -z "$wm" ] || kill "$wm" 2>/dev/null
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server takes a free display and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$work/display" 2>/dev/null)
if [ -z "$display" ]; then
  echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 1
fi
export DISPLAY=":$display"

# The window manager is there once it names itself on the root window. On
# a loaded machine its first connection can be refused while the server
# still settles: a manager that ends without naming itself starts again.
wm_named() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in 1 2 3 4 5; do
  HOME="$work" openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm=$!
  for _ in $(seq 200); do
    wm_named && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
  wm_named && break
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  wm=""
  sleep 0.2
done
if ! wm_named; then
  echo "FAILED: the window manager did not start: $(cat "$work/wm.log")"
  exit 1
fi

QT_QPA_PLATFORM=xcb "$@"
