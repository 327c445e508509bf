#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The student copy through the system's real print queue: a print server of the test's
# own with a PDF printer as its default queue; the program loads a complete application
# and prints it with menu choice 5 on the "lp" destination; the PDF the queue makes is
# read back as text and compared with the report the same run prints to a file. Then
# the program in a terminal (tmux), without --printer, prints on the default printer.
#
#   print_queue_test.sh VANTOLY DISKETTE_DIR SOURCE_DIR
#
# Skips (status 77) where the print server or the PDF printer cannot run here: not
# root (the PDF printer runs only as root), a program missing, or a server that does
# not start.
set -u
prog=$1
diskette=$2
source=$3
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" = 0 ] || skip "the PDF printer runs only for root"
for tool in cupsd lpadmin lp lpstat lpq cupsenable cupsdisable cupsaccept cupsreject pdftotext; do
  command -v "$tool" >/dev/null 2>&1 || PATH=$PATH:/usr/sbin command -v "$tool" >/dev/null 2>&1 ||
    skip "$tool is not installed"
done
export PATH=$PATH:/usr/sbin
backend=/usr/lib/cups/backend/cups-pdf
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
[ -x "$backend" ] && [ -n "$ppd" ] || skip "the PDF printer (printer-driver-cups-pdf) is not installed"
[ -d /etc/cups ] && [ -w /etc/cups ] || skip "/etc/cups cannot take the PDF printer's settings"

work=$(mktemp -d)
chmod 755 "$work"
queue=vantoly_test_$$
pdf_settings=/etc/cups/cups-pdf-$queue.conf
server_pid=
cleanup() {
  tmux -L "vantoly_print_$$" kill-server 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -f "$pdf_settings"
  rm -rf "$work"
}
trap cleanup EXIT

# The server's own folders and settings: it listens on a socket in the work folder only.
mkdir -p "$work"/{etc,spool,cache,state,log,pdf,filter}
mkdir -m 1777 "$work/tmp"
cat >"$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel warn
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
SystemGroup root
EOF
export CUPS_SERVER=$work/cups.sock

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ -S "$work/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 ||
  skip "the print server does not start here: $(cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null | tail -5)"

# The PDF printer, the default queue: its PDFs land in the work folder. Plain text
# goes through the test's own text filter (see text_to_ps.sh).
install -m 755 "$source/tests/print/text_to_ps.sh" "$work/filter/text_to_ps"
sed "/^\*PCFileName/a *cupsFilter2: \"text/plain application/vnd.cups-postscript 0 $work/filter/text_to_ps\"" \
  "$ppd" >"$work/queue.ppd"
printf 'Out %s\nLabel 0\n' "$work/pdf" >"$pdf_settings"
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$work/queue.ppd" >"$work/log/lpadmin.out" 2>&1 ||
  skip "the PDF printer cannot be added: $(cat "$work/log/lpadmin.out")"
lpadmin -d "$queue" >/dev/null 2>&1 || skip "the PDF printer cannot be the default"

# The program loads the complete application from drive B: and prints it.
run_program() {  # run_program PRINTER_DESTINATION
  local run=$work/run_$1_$RANDOM
  mkdir -p "$run/A" "$run/B"
  cp -a "$diskette"/. "$run/A"/
  cp "$source/tests/fixtures/e2e/complete.saved" "$run/B/saved"
  (cd "$run/A" && timeout 60 "$prog" --keys "$source/tests/print/print_copy.keys" \
    --drive-b "$run/B" --printer "$1" >"$run/out" 2>&1)
  echo $?
}
status=$(run_program "$work/copy.prn")
[ "$status" = 3 ] || fail "printing to a file: exit status $status"
[ -s "$work/copy.prn" ] || fail "nothing was printed to the file"
status=$(run_program lp)
[ "$status" = 3 ] || fail "printing on lp: exit status $status"

# Text against text: line ends, page breaks, blank lines and runs of blanks aside.
normalise() { tr '\f' '\n' | tr -d '\r' | sed 's/[[:space:]]\+/ /g; s/^ //; s/ $//' | grep -v '^$'; }
normalise <"$work/copy.prn" >"$work/expected.txt"
[ -s "$work/expected.txt" ] || fail "the report is empty"

# check_printed WHAT: the one PDF the queue made holds the report; it is then removed.
check_printed() {
  local pdf=""
  # The job is done when the queue is empty and its PDF has been written.
  for _ in $(seq 300); do
    pdf=$(ls "$work/pdf"/*.pdf 2>/dev/null | head -1)
    [ -n "$pdf" ] && [ -z "$(lpstat -o 2>/dev/null)" ] && break
    sleep 0.1
  done
  [ -n "$pdf" ] || fail "$1: no PDF came out of the queue: $(grep -a '^E' "$work/log/error_log" | tail -3)"
  sleep 0.2  # the PDF printer renames its file into place last
  pdftotext -layout "$pdf" "$work/printed.txt" || fail "$1: pdftotext cannot read $pdf"
  normalise <"$work/printed.txt" >"$work/actual.txt"
  if ! cmp -s "$work/expected.txt" "$work/actual.txt"; then
    echo "FAIL: $1: the printed copy differs from the report"
    diff -u "$work/expected.txt" "$work/actual.txt" | head -40
    exit 1
  fi
  rm -f "$work/pdf"/*.pdf
  echo "ok: $1: $(wc -l <"$work/expected.txt") lines printed through the queue $queue"
}
check_printed "--printer lp"

# The job's title names the student, in the queue: a paused (disabled) queue holds
# the job, and the program says that the copy waits there.
run_held() {  # run_held LABEL: the program prints on lp; its screen, output and status in $work/LABEL.*
  local run=$work/$1
  mkdir -p "$run/A" "$run/B"
  cp -a "$diskette"/. "$run/A"/
  cp "$source/tests/fixtures/e2e/complete.saved" "$run/B/saved"
  (cd "$run/A" && timeout 60 "$prog" --keys "$source/tests/print/print_copy.keys" \
    --drive-b "$run/B" --printer lp --screen "$work/$1.screen" >"$work/$1.out" 2>"$work/$1.err")
  echo $? >"$work/$1.status"
}
title="VANTOLY application - Smith, Ann"
cupsdisable "$queue" || fail "cupsdisable"
run_held paused
[ "$(cat "$work/paused.status")" = 3 ] || fail "a paused queue: status $(cat "$work/paused.status"): $(cat "$work/paused.err")"
lpq -l -P "$queue" >"$work/lpq.out" 2>&1
grep -qF "$title" "$work/lpq.out" || fail "the job's title is not in the queue: $(cat "$work/lpq.out")"
grep -qF "The print queue $queue is paused." "$work/paused.screen" ||
  fail "a paused queue: not said on the screen: $(sed -n 9,16p "$work/paused.screen")"
grep -qF "vantoly: the printed copy waits in the paused print queue $queue until the queue is resumed" \
  "$work/paused.err" || fail "a paused queue: not said on the console: $(cat "$work/paused.err")"
cupsenable "$queue" || fail "cupsenable"
check_printed "a paused queue, resumed"
echo "ok: the queue showed the job as '$title'"

# A queue that refuses jobs: lp's own words are shown with the off-line notice and
# reach the console.
cupsreject "$queue" || fail "cupsreject"
run_held refused
cupsaccept "$queue" || fail "cupsaccept"
grep -qF "is not accepting" "$work/refused.screen" ||
  fail "a refusing queue: lp's words are not on the screen: $(sed -n 9,16p "$work/refused.screen")"
grep -qF "The printer is off-line" "$work/refused.screen" || fail "a refusing queue: no off-line notice"
grep -qE "^vantoly: printing failed: lp ended with status 1: lp: .*is not accepting jobs" "$work/refused.err" ||
  fail "a refusing queue: lp's words are not on the console: $(cat "$work/refused.err")"
[ -z "$(lpstat -o 2>/dev/null)" ] || fail "a refusing queue holds a job"
echo "ok: a refusing queue: $(grep -o 'lp: .*' "$work/refused.err")"

# In a terminal, without --printer: the system's default printer.
command -v tmux >/dev/null 2>&1 || { echo "(tmux is not installed: the terminal run is left out)"; exit 0; }
T() { tmux -L "vantoly_print_$$" "$@"; }
run=$work/run_terminal
mkdir -p "$run/A" "$run/B"
cp -a "$diskette"/. "$run/A"/
cp "$source/tests/fixtures/e2e/complete.saved" "$run/B/saved"
T -f /dev/null new-session -d -s p -x 80 -y 25 \
  "cd '$run/A' && env TERM=xterm-256color LANG=C.UTF-8 CUPS_SERVER='$CUPS_SERVER' '$prog' --drive-b '$run/B'; sleep 60" ||
  fail "tmux could not start"
# step TEXT KEY...: once the pane shows TEXT, the keys are typed.
step() {
  local text=$1
  shift
  for _ in $(seq 200); do
    T capture-pane -p -t p 2>/dev/null | grep -qF -- "$text" && { T send-keys -t p "$@"; return; }
    sleep 0.05
  done
  fail "the terminal never showed '$text': $(T capture-pane -p -t p)"
}
step "INSTRUCTIONS" Escape
step "VANTOLY MAIN MENU" 3
step "Drive:" B Enter
step "press any key" Space
step "SCREEN 0" Escape
step "VANTOLY MAIN MENU" 5
check_printed "a terminal without --printer"
