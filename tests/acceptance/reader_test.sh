#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The reader of the acceptance suite on small files whose fields are known: a file
# is made from its recipe, read, and what the reader prints is compared with the
# expected lines; the exit status says whether the reader found a fault.
#
#   reader_test.sh DECODER
set -u
decoder=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

blanks() { head -c "$1" /dev/zero | tr '\0' ' '; }
zeros() { head -c "$1" /dev/zero; }

# check NAME KIND EXPECTED_STATUS EXPECTED_OUTPUT  (the file is $work/NAME)
check() {
  local out status
  out=$("$decoder" "$2" "$work/$1")
  status=$?
  if [ "$status" != "$3" ] || [ "$out" != "$4" ]; then
    echo "--- $1: status $status (expected $3)"
    diff -u <(printf '%s\n' "$4") <(printf '%s\n' "$out")
    fail=1
  fi
}

# A record of 3226 blanks sums to 37697.
{ blanks 3226; printf 37697; } >"$work/blank.dat"
check blank.dat submission 0 $'length 3231\nchecksum matches'

# The same record with a checksum one off.
{ blanks 3226; printf 37698; } >"$work/checksum.dat"
check checksum.dat submission 1 $'length 3231\nfault checksum "37698", the record sums to 37697'

# A record one byte short.
{ blanks 3225; printf 37697; } >"$work/short.dat"
check short.dat submission 1 $'length 3230\nfault length is not 3231'

# Fields at their offsets: campus code at 55, the third prep row's title at
# 667 + 2 * 30 + 2, the signature at 3201; a byte of 128 or more adds 65280 + b.
{
  blanks 55; printf 01; blanks $((667 - 57)); blanks 62; printf 'ALGEBRA 2'; blanks $((3201 - 738))
  printf 'Ann Smith'; blanks 16
} >"$work/fields.rec"
sum=$(od -An -v -tu1 "$work/fields.rec" | tr -s ' ' '\n' | awk 'NF { s += $1 < 128 ? $1 : 65280 + $1 }
  END { t = int(s / 65536) + s % 65536; printf "%05d", (t % 65536 + int(t / 65536)) % 65536 }')
{ cat "$work/fields.rec"; printf '%s' "$sum"; } >"$work/fields.dat"
check fields.dat submission 0 $'length 3231\nchecksum matches\ncampus_code "01"\nprep[3].title "ALGEBRA 2"\nsignature "Ann Smith"'

# A zero byte left in the record.
{ blanks 100; zeros 1; blanks 3125; printf 37665; } >"$work/zero.dat"
check zero.dat submission 1 $'length 3231\nfault zero byte at offset 100\nchecksum matches\nmiddle_name "             \\x00"'

# Saved: an empty application; a text, a marker and a confirmed college row.
zeros 4691 >"$work/empty.saved"
cp "$work/empty.saved" "$work/some.saved"
printf 'LORVANE' | dd of="$work/some.saved" bs=1 seek=1481 conv=notrunc status=none
printf 'Y' | dd of="$work/some.saved" bs=1 seek=1555 conv=notrunc status=none
printf '\1' | dd of="$work/some.saved" bs=1 seek=$((3276 + 70 + 68)) conv=notrunc status=none
printf '  Y   ' | dd of="$work/some.saved" bs=1 seek=3696 conv=notrunc status=none
check empty.saved saved 1 $'length 4691\nfault colleges.not_listed: not six of "Y" or blank and a zero byte\nfault current.not_listed: not six of "Y" or blank and a zero byte\nfault planned.not_listed: not six of "Y" or blank and a zero byte'
printf '      ' | dd of="$work/some.saved" bs=1 seek=4179 conv=notrunc status=none
printf '      ' | dd of="$work/some.saved" bs=1 seek=4654 conv=notrunc status=none
check some.saved saved 0 $'length 4691\nhs_state "LORVANE"\nhs_name_not_listed set\ncolleges.not_listed "  Y   "\ncolleges[2].institution_confirmed 1'

# Bytes after a text's end, and a marker that is not "Y".
cp "$work/some.saved" "$work/bad.saved"
printf 'x' | dd of="$work/bad.saved" bs=1 seek=10 conv=notrunc status=none
printf 'N' | dd of="$work/bad.saved" bs=1 seek=494 conv=notrunc status=none
check bad.saved saved 1 $'length 4691\nfault campus: bytes after its text are not zero\nfault residence_state_not_listed: marker is neither "Y" nor empty\nhs_state "LORVANE"\nhs_name_not_listed set\ncolleges.not_listed "  Y   "\ncolleges[2].institution_confirmed 1'

exit $fail
