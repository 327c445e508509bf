#!/bin/sh
# SPDX-License-Identifier: MIT
# A print-server filter for the test queue: plain text to PostScript in Courier,
# one line after another, a form feed starting a new page, carriage returns dropped.
# The report's text stays text in the PDF the queue makes, so it can be read back.
#
# Called as every filter is: JOB USER TITLE COPIES OPTIONS [FILE].
exec awk '
function start_page() { page++; printf "%%%%Page: %d %d\n/Courier-Text findfont 10 scalefont setfont\n", page, page; y = 770; open = 1 }
function end_page() { print "showpage"; open = 0 }
BEGIN {
  print "%!PS-Adobe-3.0"; print "%%Pages: (atend)"; print "%%EndComments"
  # Courier with the typewriter apostrophe and grave accent of plain text.
  print "/Courier findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall"
  print "/Encoding StandardEncoding 256 array copy dup 39 /quotesingle put dup 96 /grave put def"
  print "currentdict end /Courier-Text exch definefont pop"
  start_page()
}
{
  line = $0; gsub(/\r/, "", line)
  n = split(line, parts, "\f")
  for (i = 1; i <= n; i++) {
    if (i > 1) { end_page(); start_page() }
    t = parts[i]; gsub(/\\/, "\\\\", t); gsub(/\(/, "\\(", t); gsub(/\)/, "\\)", t)
    if (y < 40) { end_page(); start_page() }
    if (t != "") printf "36 %d moveto (%s) show\n", y, t
    y -= 11
  }
}
END { if (open) end_page(); printf "%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n", page }
' "${6:--}"
