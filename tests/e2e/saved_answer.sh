# SPDX-License-Identifier: MIT
# For the check scripts of the end-to-end cases: the answers stored in the saved
# application on drive A:, by their offset and width in the file.
#
#   . "$(dirname "$0")/../../saved_answer.sh"
#   expect_answer 421 15 "5551234567" "home phone"
#
# The answer is the slot's text up to its terminator, its trailing blanks cut (an
# answer is stored blank padded or cut, and both mean the same). A difference is
# reported and makes `answers_fail` nonzero; finish with `exit $answers_fail`.
answers_fail=0
saved_answer() {  # saved_answer OFFSET WIDTH
  dd if="$A/saved" bs=1 skip="$1" count="$2" 2>/dev/null | tr '\0' '\n' | head -n 1 |
    sed 's/ *$//'
}
expect_answer() {  # expect_answer OFFSET WIDTH TEXT LABEL
  local got
  if [ ! -f "$A/saved" ]; then
    echo "no saved application on A:"
    answers_fail=1
    return
  fi
  got=$(saved_answer "$1" "$2")
  if [ "$got" != "$3" ]; then
    echo "$4: saved \"$got\", expected \"$3\""
    answers_fail=1
  fi
}
