#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages against the programs: every option that --help lists is described
# in the page, the version agrees, every exit status is there, and the page renders
# without a warning.
#
# With README, the page's KEYS section names every key of the README's key table.
#
#   man_page_test.sh PROGRAM MAN_PAGE [README]
set -u
prog=$1
page=$2
readme=${3:-}
name=$(basename "$prog")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
text=$(MANWIDTH=200 man --no-hyphenation --no-justification -l "$page" 2>/dev/null)
help=$("$prog" --help) || fail "$name --help failed"

# Each option of the help text appears in the page's OPTIONS section as a tag.
options=$(printf '%s\n' "$text" | sed -n '/^OPTIONS/,/^[A-Z]/p')
for option in $(printf '%s\n' "$help" | grep -oE '(^|[ ,])--?[a-zA-Z][a-z-]*' | tr -d ' ,' | sort -u); do
  printf '%s\n' "$options" | grep -qE -- "(^|[ ,])$option([=, ]|$)" ||
    fail "$name: $option is in --help but not in the OPTIONS of $page"
done

# The version in the page's header is the program's.
version=$("$prog" --version | head -1 | awk '{print $NF}')
printf '%s\n' "$text" | tail -1 | grep -qF "$version" ||
  fail "$page does not carry version $version"

# Every exit status of the help text is described.
section=$(printf '%s\n' "$text" | sed -n '/^EXIT STATUS/,/^[A-Z]/p')
for status in $(printf '%s\n' "$help" | sed -n '/^Exit status/,$p' | grep -oE '(^| )[0-9]+( |$|;|,)' | tr -d ' ;,' | sort -u); do
  printf '%s\n' "$section" | grep -qE "^ +$status( |$)" || fail "$page lacks exit status $status"
done

if [ -n "$readme" ]; then
  # Hyphens as the terminal shows them, whatever the locale renders.
  keys=$(printf '%s\n' "$text" | sed -n '/^KEYS/,/^[A-Z]/p' | sed 's/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g')
  [ -n "$keys" ] || fail "$page has no KEYS section"
  while IFS= read -r key; do
    printf '%s\n' "$keys" | grep -qxF -- "       $key" || printf '%s\n' "$keys" | grep -qF -- "       $key " ||
      fail "$page: the key '$key' of the README's table is not in its KEYS"
  done < <(sed -n '/^| Key | What it does |$/,/^$/p' "$readme" | sed '1,2d; /^$/d' |
           awk -F'|' '{gsub(/^ +| +$/, "", $2); print $2}' | tr -d '`')
fi

[ $failures = 0 ] && echo "ok"
exit $((failures > 0))
