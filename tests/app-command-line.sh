#!/usr/bin/env bash
# The program's command line as a shell uses it: the switches' help ends
# without a window, a print batch on a machine without a display writes its
# PDF and ends successfully, wherever the project lives, a batch that
# cannot print says why, and one whose settings cannot be saved says so.
#   app-command-line.sh PROGRAM PROJECT EARLIER_PROJECT [HOLD]
# (EARLIER_PROJECT: a whole project file of an earlier version, which ends
# without the closing line. HOLD: a library that, preloaded, holds the
# program before it renames a written file onto PNF_HOLD_RENAME_ONTO, and
# says so on the pipe PNF_HOLD_READY.)
set -u
program=$1
project=$2
earlier=$3
hold=${4:-}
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
# A whole file with a line after its closing line prints, and the batch
# says what it found there.
{ cat "$project" && printf 'X=1\n'; } >"$work/goes-on.zpa"
"${nodisplay[@]}" "$program" /pt "$work/goes-on.zpa" "$work/goes-on.pdf" >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -eq 0 ] || fail "printing a whole file with a line after its end ended with $rc: $(cat "$work/err")"
grep -q "goes on after the line that closes every file of this program (\"X=1\" follows it)" "$work/err" ||
  fail "printing a whole file with a line after its end said: $(cat "$work/err")"
! grep -q "damaged or incomplete" "$work/err" || fail "a whole file was called damaged: $(cat "$work/err")"

# A whole file of an earlier version, written before files had a closing
# line, prints without a word, with or without empty and blank lines after
# its last line.
cp "$earlier" "$work/earlier.zpa"
{ cat "$earlier" && printf '\n\n  \n\t'; } >"$work/earlier-blanks.zpa"
for file in earlier earlier-blanks; do
  "${nodisplay[@]}" "$program" /pt "$work/$file.zpa" "$work/$file.pdf" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 0 ] || fail "printing a whole file of an earlier version ($file) ended with $rc: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "printing a whole file of an earlier version ($file) said: $(cat "$work/err")"
  [ "$(head -c 5 "$work/$file.pdf" 2>/dev/null)" = "%PDF-" ] || fail "the earlier file ($file) printed no PDF"
done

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

# The print-out never replaces what it must not, and replaces a PDF as the
# project is saved: through a temporary of its own beside the file.
# checked_pdf FILE NAME: FILE is a whole PDF of the project NAME (its
# cover page names it).
checked_pdf() {
  if command -v qpdf >/dev/null; then
    qpdf --check "$1" >/dev/null 2>&1 || fail "$1 is no whole PDF: $(qpdf --check "$1" 2>&1 | tail -3)"
  else
    pdfinfo "$1" >/dev/null 2>&1 || fail "$1 is no whole PDF"
  fi
  local text
  text=$(pdftotext "$1" - 2>/dev/null) || fail "$1 has no text"
  grep -q "$2" <<<"$text" || fail "$1 is not the print-out of $2"
}
# refused_output PROJECT OUTPUT REASON (in the folder $work)
refused_output() {
  (cd "$work" && "${nodisplay[@]}" "$program" /pt "$1" "$2") >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 1 ] || fail "printing $1 to $2 ended with $rc: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "pnf: $1 could not be printed to $2: $3." ] ||
    fail "printing $1 to $2 said: $(cat "$work/err")"
}
no_temporaries() { # FOLDER
  [ -z "$(find "$1" -maxdepth 1 -name '*.~*')" ] || fail "temporaries left in $1: $(ls -A "$1")"
}
# The project as its own output, by its name, another spelling of it, a
# link to it: refused, the project unchanged.
cp "$project" "$work/self.zpa"
ln -s self.zpa "$work/self-link.pdf"
for output in "$work/self.zpa" "$work/folder/../self.zpa" ./self.zpa "$work/self-link.pdf"; do
  refused_output self.zpa "$output" "it is the project being printed"
  cmp -s "$project" "$work/self.zpa" || fail "printing the project to $output changed it"
done
refused_output "$work/self.zpa" "$work//self.zpa" "it is the project being printed"
# A file that is not a PDF is not replaced by a batch; an empty one holds
# nothing to lose.
printf 'notes\n' >"$work/notes.txt"
refused_output "$work/plant.zpa" "$work/notes.txt" "it is a file that is not a PDF, which a print batch does not replace"
[ "$(cat "$work/notes.txt")" = notes ] || fail "a batch replaced a file that is not a PDF"
: >"$work/empty.pdf"
"${nodisplay[@]}" "$program" /pt "$work/plant.zpa" "$work/empty.pdf" >"$work/out" 2>"$work/err" ||
  fail "printing to an empty file failed: $(cat "$work/err")"
checked_pdf "$work/empty.pdf" PLANT
# A read-only output in a writable folder is refused, not replaced.
cp "$work/plant.pdf" "$work/read-only.pdf"
chmod 444 "$work/read-only.pdf"
refused_output "$work/plant.zpa" "$work/read-only.pdf" "permission denied"
cmp -s "$work/plant.pdf" "$work/read-only.pdf" || fail "a read-only output was replaced"
# An output that is a link writes its target, and stays a link; a link in
# the place of the old temporary's name is not followed.
cp "$project" "$work/beta.zpa"
cp "$work/plant.pdf" "$work/real.pdf"
ln -s real.pdf "$work/linked.pdf"
printf 'victim\n' >"$work/victim.txt"
ln -s victim.txt "$work/linked.pdf.part"
ln -s victim.txt "$work/real.pdf.part"
"${nodisplay[@]}" "$program" /pt "$work/beta.zpa" "$work/linked.pdf" >"$work/out" 2>"$work/err" ||
  fail "printing through a link failed: $(cat "$work/err")"
[ -L "$work/linked.pdf" ] && [ "$(readlink "$work/linked.pdf")" = real.pdf ] || fail "the output's link was replaced"
checked_pdf "$work/real.pdf" BETA
[ "$(cat "$work/victim.txt")" = victim ] || fail "the print-out was written through a link at its temporary's name"
no_temporaries "$work"
# Standard output by a name like /dev/stdout (a link of this folder, so
# that a fault replaces nothing of the system's): a file it is redirected
# to takes the print-out, and the name stays a link; a pipe is not a file.
ln -s /proc/self/fd/1 "$work/stdout"
"${nodisplay[@]}" "$program" /pt "$work/plant.zpa" "$work/stdout" >"$work/stdout.pdf" 2>"$work/err" ||
  fail "printing to standard output failed: $(cat "$work/err")"
[ -L "$work/stdout" ] || fail "the name of standard output is no longer a link"
checked_pdf "$work/stdout.pdf" PLANT
"${nodisplay[@]}" "$program" /pt "$work/plant.zpa" "$work/stdout" 2>"$work/err" | cat >/dev/null
[ "$(cat "$work/err")" = "pnf: $work/plant.zpa could not be printed to $work/stdout: it is not a file." ] ||
  fail "printing into a pipe said: $(cat "$work/err")"
# Two batches of two projects to one name at once: each writes its own
# temporary, both end successfully, and the file is a whole PDF of one.
cp "$project" "$work/alpha.zpa"
for round in 1 2 3 4 5 6 7 8 9 10; do
  "${nodisplay[@]}" "$program" /pt "$work/alpha.zpa" "$work/same.pdf" >/dev/null 2>"$work/err-alpha" &
  alpha=$!
  "${nodisplay[@]}" "$program" /pt "$work/beta.zpa" "$work/same.pdf" >/dev/null 2>"$work/err-beta" &
  beta=$!
  wait "$alpha" || fail "round $round: the first of two batches failed: $(cat "$work/err-alpha")"
  wait "$beta" || fail "round $round: the second of two batches failed: $(cat "$work/err-beta")"
  text=$(pdftotext "$work/same.pdf" - 2>/dev/null)
  if grep -q ALPHA <<<"$text"; then
    ! grep -q BETA <<<"$text" || fail "round $round: the PDF holds the pages of both"
    checked_pdf "$work/same.pdf" ALPHA
  else
    checked_pdf "$work/same.pdf" BETA
  fi
done
no_temporaries "$work"

# A batch that a signal ends while it writes its print-out leaves neither
# a temporary nor a changed file behind. The batch is held just before its
# print-out takes the file's place, when its temporary is whole (SIGKILL,
# which nothing can catch, is not among them).
if [ -n "$hold" ]; then
  for signal in TERM INT HUP; do
    cp "$work/plant.pdf" "$work/held.pdf"
    rm -f "$work/held"
    mkfifo "$work/held"
    exec 3<>"$work/held"
    # Started with every signal's own action, as from a terminal (a
    # background job of a script ignores SIGINT).
    env --default-signal "${nodisplay[@]}" LD_PRELOAD="$hold" PNF_HOLD_RENAME_ONTO="$work/held.pdf" \
      PNF_HOLD_READY="$work/held" "$program" /pt "$work/beta.zpa" "$work/held.pdf" >/dev/null 2>"$work/err" &
    batch=$!
    read -r -t 120 word <&3 || fail "the batch to be ended by SIG$signal was not held: $(cat "$work/err")"
    exec 3<&-
    [ -n "$(find "$work" -maxdepth 1 -name 'held.pdf.~*')" ] || fail "the held batch has no temporary"
    kill -s "$signal" "$batch"
    wait "$batch" 2>/dev/null # the shell would tell how the job ended
    rc=$?
    [ "$rc" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal ended the batch with $rc: $(cat "$work/err")"
    no_temporaries "$work"
    cmp -s "$work/plant.pdf" "$work/held.pdf" || fail "SIG$signal left the file changed"
  done
  rm -f "$work/held" "$work/held.pdf"
fi

# The system's administrator printing over a user's PDF, with the user's
# settings, leaves both files the user's (who can then open and print to
# them again).
if [ "$(id -u)" -eq 0 ]; then
  cp "$work/plant.pdf" "$work/theirs.pdf"
  chown 12345:12346 "$work/theirs.pdf" "$work/config/pnf/registry.ini"
  chmod 600 "$work/theirs.pdf" "$work/config/pnf/registry.ini"
  cp "$project" "$work/theirs.zpa" # a new recent file: the settings change
  kept=$(cat "$work/config/pnf/registry.ini")
  "${nodisplay[@]}" "$program" /pt "$work/theirs.zpa" "$work/theirs.pdf" >"$work/out" 2>"$work/err" ||
    fail "printing over a user's PDF failed: $(cat "$work/err")"
  checked_pdf "$work/theirs.pdf" THEIRS
  [ "$(cat "$work/config/pnf/registry.ini")" != "$kept" ] || fail "the batch wrote no settings"
  for file in theirs.pdf config/pnf/registry.ini; do
    [ "$(stat -c %u:%g:%a "$work/$file")" = 12345:12346:600 ] ||
      fail "the batch left $file $(stat -c %u:%g:%a "$work/$file")"
  done
  chown 0:0 "$work/config/pnf/registry.ini"
else
  echo "skipped: a user's files replaced by the system's administrator (not run as root)"
fi

# Without a printer (none named, none on this machine), the print-out goes
# beside the project as a PDF file, and the batch says where.
mkdir "$work/unnamed"
cp "$project" "$work/unnamed/plant.zpa"
unnamed() { # SWITCH ARGUMENTS...
  rm -f "$work/unnamed/plant.pdf"
  "${nodisplay[@]}" CUPS_SERVER="$work/no-printers" "$program" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  [ "$rc" -eq 0 ] || fail "'pnf $1' without a printer ended with $rc: $(cat "$work/err")"
  checked_pdf "$work/unnamed/plant.pdf" PLANT
  [ "$(cat "$work/err")" = "pnf: $work/unnamed/plant.zpa was printed to $work/unnamed/plant.pdf: this machine has no printer." ] ||
    fail "'pnf $1' without a printer said: $(cat "$work/err")"
}
unnamed /p "$work/unnamed/plant.zpa"
unnamed /pt "$work/unnamed/plant.zpa" ""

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
