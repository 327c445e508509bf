#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every key-script case of tests/e2e with the Windows program under wine, in
# parallel, except the cases that need something only a POSIX host has (listed
# below, each with its reason).
#
#   e2e_under_wine.sh VANTOLY_EXE DISKETTE_DIR [JOBS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
diskette=$2
jobs=${3:-4}
WINE_WORK=$(mktemp -d)
trap 'wine_done; rm -rf "$WINE_WORK"' EXIT
. "$here/wine_env.sh"

# Cases that cannot run under Windows, and why.
declare -A posix_only=(
  [print_closes_its_input]="a print command fed on its input (no print commands on Windows)"
  [print_fifo_reader_gone]="a FIFO as the printer file (mkfifo; Windows has none)"
  [print_fifo_stalled]="a FIFO as the printer file (mkfifo; Windows has none)"
  [print_command_error]="a print command's error output (no print commands on Windows)"
  [print_job_title]="lp's job title (the Windows spooler titles the job itself)"
  [print_reads_nothing]="a print command that reads nothing (no print commands on Windows)"
  [print_through_command]="printing through tee (no print commands on Windows)"
  [print_time_limit_left_session]="a print command whose child leaves its session (no print commands on Windows)"
  [print_time_limit]="a print command's time limit (no print commands on Windows)"
  [recovery_damaged_fifo]="a FIFO in place of the recovery copy (mkfifo; Windows has none)"
  [recovery_second_program]="another program holding the folder with flock(1)"
  [recovery_state_folder]="the state folder from XDG_STATE_HOME (%LOCALAPPDATA% on Windows)"
  [recovery_unprotected]="a state folder that XDG_STATE_HOME makes impossible"
)

# The program under wine, as run_case.sh runs a program.
runner=$WINE_WORK/vantoly
cat >"$runner" <<RUNNER
#!/usr/bin/env bash
exec env WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;explorer.exe=d" wine "$exe" "\$@"
RUNNER
chmod +x "$runner"

cases=()
skipped=0
for dir in "$here"/../e2e/cases/*/; do
  name=$(basename "$dir")
  if [ -n "${posix_only[$name]:-}" ]; then
    skipped=$((skipped + 1))
    continue
  fi
  cases+=("$name")
done
mkdir -p "$WINE_WORK/logs"
export runner diskette WINE_WORK here
printf '%s\n' "${cases[@]}" | xargs -P "$jobs" -I{} bash -c '
  bash "$here/../e2e/run_case.sh" "$here/../e2e/cases/{}" "$runner" "$diskette" \
    >"$WINE_WORK/logs/{}" 2>&1 || echo {} >>"$WINE_WORK/failed"'
failed=0
if [ -f "$WINE_WORK/failed" ]; then
  while read -r name; do
    echo "=== e2e.$name under wine failed:"
    head -40 "$WINE_WORK/logs/$name"
    failed=$((failed + 1))
  done < <(sort "$WINE_WORK/failed")
fi
echo "under wine: $((${#cases[@]} - failed)) of ${#cases[@]} cases passed, $skipped POSIX-only cases left out"
[ $failed = 0 ]
