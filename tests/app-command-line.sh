#!/usr/bin/env bash
# The program's command line as a shell uses it: the switches' help ends
# without a window, a print batch on a machine without a display writes its
# PDF and ends successfully, wherever the project lives, a batch that
# cannot print says why, and one whose settings cannot be saved says so.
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

# In a mount name space of its own (where this machine allows one), with
# FOLDER read-only or a full disk of its own holding what it held; once
# the command ended, FILE of it (when named) is copied to AFTER and the
# names in it are listed in AFTER.list:
#   in_namespace ro|full FOLDER FILE AFTER COMMAND...
# Ends with 77 when no name space can be made.
in_namespace() {
  local own=(unshare -m)
  [ "$(id -u)" -eq 0 ] || own=(unshare -rm)
  "${own[@]}" true 2>/dev/null || return 77
  "${own[@]}" bash -c '
    set -e
    mode=$1 folder=$2 file=$3 after=$4
    shift 4
    mount --make-rprivate /
    if [ "$mode" = ro ]; then
      mount --bind "$folder" "$folder"
      mount -o remount,bind,ro "$folder"
    else
      kept=$(mktemp -d)
      cp -a "$folder/." "$kept/"
      mount -t tmpfs -o size=256k tmpfs "$folder"
      cp -a "$kept/." "$folder/"
      rm -rf "$kept"
      dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null || true
      dd if=/dev/zero of="$folder/filler2" bs=1 2>/dev/null || true
    fi
    set +e
    "$@"
    rc=$?
    [ -z "$file" ] || cp "$folder/$file" "$after"
    ls -A "$folder" >"$after.list"
    exit $rc' in-namespace "$@"
}

# Settings that cannot be written (a read-only or full folder): the batch
# says so with the reason, still ends successfully when it printed, and
# the settings file stays as it was.
settings="$work/config/pnf"
[ -f "$settings/registry.ini" ] || fail "the batches wrote no settings file"
for mode in ro full; do
  kept=$(cat "$settings/registry.ini")
  cp "$project" "$work/settings-$mode.zpa" # a new recent file: the settings change
  in_namespace "$mode" "$settings" registry.ini "$work/settings-after" "${nodisplay[@]}" "$program" /pt \
    "$work/settings-$mode.zpa" "$work/settings-$mode.pdf" >"$work/out" 2>"$work/err"
  rc=$?
  if [ "$rc" -eq 77 ] && [ ! -s "$work/err" ]; then
    echo "skipped: settings in a $mode folder (no mount name space on this machine)"
    continue
  fi
  reason="read-only file system"
  [ "$mode" = ro ] || reason="no space left on device"
  [ "$rc" -eq 0 ] || fail "a batch with $mode settings ended with $rc: $(cat "$work/err")"
  [ "$(head -c 5 "$work/settings-$mode.pdf" 2>/dev/null)" = "%PDF-" ] || fail "a batch with $mode settings printed nothing"
  [ "$(cat "$work/err")" = "The settings could not be saved in $settings/registry.ini: $reason." ] ||
    fail "a batch with $mode settings said: $(cat "$work/err")"
  [ "$(cat "$work/settings-after")" = "$kept" ] || fail "a batch with $mode settings changed the settings file"
done

# A print-out on a full disk says so, and leaves nothing half-written.
mkdir "$work/disk"
in_namespace full "$work/disk" "" "$work/disk-after" "${nodisplay[@]}" "$program" /pt "$work/plant.zpa" \
  "$work/disk/plant.pdf" >"$work/out" 2>"$work/err"
rc=$?
if [ "$rc" -eq 77 ] && [ ! -s "$work/err" ]; then
  echo "skipped: a print-out on a full disk (no mount name space on this machine)"
else
  [ "$rc" -eq 1 ] || fail "a print-out on a full disk ended with $rc: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "pnf: $work/plant.zpa could not be printed to $work/disk/plant.pdf: no space left on device." ] ||
    fail "a print-out on a full disk said: $(cat "$work/err")"
  [ "$(cat "$work/disk-after.list")" = "filler
filler2" ] || fail "a print-out on a full disk left: $(cat "$work/disk-after.list")"
fi

# The print switch without a file shows how the program is called.
for flag in /pt /p; do
  out=$(timeout 120 "${nodisplay[@]}" "$program" "$flag" 2>&1 >/dev/null)
  rc=$?
  [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "'pnf $flag' without a file ended with $rc: $out"
  grep -q "pnf /pt FILE PRINTER" <<<"$out" || fail "'pnf $flag' without a file showed no use: $out"
done
echo "the command line: help and print batches without a display work"
