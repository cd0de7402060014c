#!/usr/bin/env bash
# The program's command line as a shell uses it: the switches' help ends
# without a window, a print batch on a machine without a display writes its
# PDF and ends successfully, wherever the project lives, and a batch that
# cannot print says why.
#   app-command-line.sh PROGRAM PROJECT EARLIER_PROJECT
# (EARLIER_PROJECT: a whole project file of an earlier version, which ends
# without the closing line.)
set -u
program=$1
project=$2
earlier=$3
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

# A project wherever it lives: a folder of letters beyond ASCII, of letters
# the program's code page lacks, and a file named in them too. The batch
# prints it and says nothing else.
for place in "Jürgen/plant.zpa" "Проекты/plant.zpa" "图纸/设备.zpa"; do
  mkdir -p "$work/$(dirname "$place")"
  cp "$project" "$work/$place"
  pdf="$work/${place%.zpa}.pdf"
  "${nodisplay[@]}" "$program" /pt "$work/$place" "$pdf" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 0 ] || fail "printing $place ended with $rc: $(cat "$work/err")"
  [ "$(head -c 5 "$pdf" 2>/dev/null)" = "%PDF-" ] || fail "printing $place wrote no PDF"
  [ ! -s "$work/err" ] || fail "printing $place wrote to standard error: $(cat "$work/err")"
done

# A file that cannot be printed ends with a failure and says why.
refused() { # FILE REASON
  out=$(timeout 120 "${nodisplay[@]}" "$program" /pt "$1" "$work/refused.pdf" 2>&1)
  rc=$?
  [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "printing $1 ended with $rc: $out"
  grep -q "could not be printed" <<<"$out" || fail "printing $1: no failure on standard error: $out"
  grep -q "$2" <<<"$out" || fail "printing $1: no reason ($2) on standard error: $out"
}
refused "$work/missing.zpa" "missing.zpa was not found"
printf 'x' >"$work/Jürgen/one-byte.zpa"
refused "$work/Jürgen/one-byte.zpa" "Jürgen/one-byte.zpa has an invalid format"
# A project of the root folder is a project, not a switch; a folder is
# named as one.
root_project="/$(basename "$work")-plant.zpa"
refused "$root_project" "$root_project was not found"
refused "$work/Jürgen" "Jürgen is a folder, not a file"
# Only a file is read: a pipe nobody writes to and a device that never ends
# are refused at once, not read for ever.
mkfifo "$work/pipe.zpa"
refused "$work/pipe.zpa" "pipe.zpa is not a file"
refused /dev/zero "/dev/zero is not a file"
# A file cut short, inside its last part or before its closing line, is
# refused; the whole file without the line feed after its last line prints.
lines=$(wc -l <"$project")
head -n $((lines - 3)) "$project" >"$work/cut.zpa"
refused "$work/cut.zpa" "cut.zpa is damaged or incomplete"
head -c -8 "$project" >"$work/cut-inside.zpa"
refused "$work/cut-inside.zpa" "cut-inside.zpa is damaged or incomplete"
head -c -1 "$project" >"$work/no-line-feed.zpa"
"${nodisplay[@]}" "$program" /pt "$work/no-line-feed.zpa" "$work/no-line-feed.pdf" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "printing the sample without its last line feed ended with $rc: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "printing the sample without its last line feed said: $(cat "$work/err")"

# A whole file of an earlier version, written before files had a closing
# line, prints without a word.
cp "$earlier" "$work/earlier.zpa"
"${nodisplay[@]}" "$program" /pt "$work/earlier.zpa" "$work/earlier.pdf" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "printing a whole file of an earlier version ended with $rc: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "printing a whole file of an earlier version said: $(cat "$work/err")"
[ "$(head -c 5 "$work/earlier.pdf" 2>/dev/null)" = "%PDF-" ] || fail "the earlier file printed no PDF"

# An output that cannot be made or written says why after the failure,
# and nothing else: a missing folder, a folder, a device that takes
# nothing more. A path (a name with a slash, which no printer has) is a
# file like a name ending in .pdf.
mkdir "$work/folder"
unwritable() { # OUTPUT REASON
  "${nodisplay[@]}" "$program" /pt "$work/plant.zpa" "$1" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "printing to $1 ended with $rc: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "pnf: $work/plant.zpa could not be printed to $1: $2." ] ||
    fail "printing to $1 said: $(cat "$work/err")"
}
unwritable "$work/nowhere/plant.pdf" "its folder does not exist"
[ ! -e "$work/nowhere" ] || fail "printing into a missing folder made it"
unwritable "$work/folder" "it is a folder"
unwritable "$work/folder/" "it is a folder"
unwritable /dev/full "no space left on device"
[ -z "$(ls -A "$work/folder")" ] || fail "printing to a folder left $(ls -A "$work/folder")"
for output in "$work/plant-documentation" /dev/null; do
  "${nodisplay[@]}" "$program" /pt "$work/plant.zpa" "$output" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 0 ] && [ ! -s "$work/err" ] || fail "printing to $output ended with $rc: $(cat "$work/err")"
done
[ "$(head -c 5 "$work/plant-documentation")" = "%PDF-" ] || fail "printing to a path wrote no PDF"

# The print switch without a file shows how the program is called.
for flag in /pt /p; do
  out=$(timeout 120 "${nodisplay[@]}" "$program" "$flag" 2>&1 >/dev/null)
  rc=$?
  [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "'pnf $flag' without a file ended with $rc: $out"
  grep -q "pnf /pt FILE PRINTER" <<<"$out" || fail "'pnf $flag' without a file showed no use: $out"
done
echo "the command line: help and print batches without a display work"
