#!/usr/bin/env bash
# The program's command line as a shell uses it: the switches' help ends
# without a window, and a print batch on a machine without a display writes
# its PDF and ends successfully.
#   app-command-line.sh PROGRAM PROJECT
set -u
program=$1
project=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" XDG_CONFIG_HOME="$work/config"
  XDG_DATA_HOME="$work/data" PNF_SYSTEM_CONFIG_DIR="$work/system")

for flag in --help -h '/?'; do
  out=$("${nodisplay[@]}" "$program" "$flag" 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || fail "'pnf $flag' ended with $rc: $out"
  grep -q "pnf /pt FILE PRINTER" <<<"$out" || fail "'pnf $flag' did not list the switches: $out"
done

cp "$project" "$work/plant.zpa"
out=$("${nodisplay[@]}" "$program" /pt "$work/plant.zpa" "$work/plant.pdf" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the print batch without a display ended with $rc: $out"
[ "$(head -c 5 "$work/plant.pdf" 2>/dev/null)" = "%PDF-" ] || fail "the print batch wrote no PDF: $out"

# A file that cannot be printed still ends with a failure and its reason.
out=$("${nodisplay[@]}" "$program" /pt "$work/missing.zpa" "$work/missing.pdf" 2>&1)
rc=$?
[ "$rc" -ne 0 ] || fail "printing a missing file ended with 0"
grep -q "could not be printed" <<<"$out" || fail "no reason on standard error: $out"
echo "the command line: help and a print batch without a display work"
