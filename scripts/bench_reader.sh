#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vantoly-read over many files in one run: 1,000 and 10,000 different submission
# files, read with --jsonl, --csv and --sqlite, against cat over the same files in one
# run. Whole-process figures: wall time (median of RUNS runs) and peak memory. Prints
# one table row per figure as "figure|ours|reference|ratio|goal" (scripts/bench.sh
# adds them to its table).
#
#   bash scripts/bench_reader.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$1
runs=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build/tools/vantoly-read/vantoly-read" "$build/diskette" \
  "$root/tests/fixtures/vantoly-read/ovkapp.dat" "$work" "$runs" <<'EOF'
import os
import statistics
import subprocess
import sys
import time

reader, diskette, sample, work, runs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], \
    int(sys.argv[5])


def make(folder, n):
    """n different submission files: the sample with a numbered last name."""
    os.makedirs(folder)
    record = bytearray(open(sample, "rb").read()[:3226])
    for i in range(n):
        record[62:69] = b"Q%06d" % i
        s = sum(b if b < 128 else 65280 + b for b in record)
        t = (s >> 16) + (s & 0xFFFF)
        with open(os.path.join(folder, f"{i:05d}.dat"), "wb") as f:
            f.write(bytes(record) + b"%05d" % (((t & 0xFFFF) + (t >> 16)) % 65536))
    return sorted(os.path.join(folder, name) for name in os.listdir(folder))


peak_file = os.path.join(work, "peak")


def whole_process(cmd, before=None):
    """Wall seconds and peak resident KiB of one run, its output thrown away. The peak
    is taken by /usr/bin/time, whose own small image is the floor: a child of this
    script would count the script's memory from before its exec."""
    if before:
        before()
    start = time.monotonic()
    status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file] + cmd,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    wall = time.monotonic() - start
    if status != 0:
        sys.exit(f"{cmd[:3]} failed with status {status}")
    return wall, int(open(peak_file).read().split()[-1])


def median(cmd, before=None):
    whole_process(cmd, before)  # a warm-up: the files are in the page cache after it
    results = [whole_process(cmd, before) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


rows = []
def row(figure, ours, ref="-", ratio="-", goal="-"):
    rows.append(f"{figure}|{ours}|{ref}|{ratio}|{goal}")


folders = {n: make(os.path.join(work, str(n)), n) for n in (1000, 10000)}
db = os.path.join(work, "bench.db")
def fresh_db():
    if os.path.exists(db):
        os.remove(db)

peaks = {}
for n, files in folders.items():
    folder = os.path.dirname(files[0])
    cat_s, _ = median(["cat"] + files)
    jsonl_s, jsonl_kb = median([reader, "--jsonl", "--data", diskette, "-r", folder])
    csv_s, csv_kb = median([reader, "--csv", "--data", diskette, "-r", folder])
    sql_s, sql_kb = median([reader, "--sqlite", db, "--data", diskette, "-r", folder], fresh_db)
    peaks[n] = (jsonl_kb, csv_kb, sql_kb)
    if n == 10000:
        row(f"vantoly-read --jsonl, {n} files in one run: seconds (reference: cat over them)",
            f"{jsonl_s:.3f}", f"{cat_s:.3f}", f"{jsonl_s / cat_s:.2f}", "<= 10")
    row(f"vantoly-read --jsonl, {n} files: files per second", f"{n / jsonl_s:.0f}")
    row(f"vantoly-read --csv, {n} files: files per second", f"{n / csv_s:.0f}")
    row(f"vantoly-read --sqlite, {n} files (new database): files per second", f"{n / sql_s:.0f}")
for i, what in enumerate(("--jsonl", "--csv", "--sqlite")):
    small, big = peaks[1000][i], peaks[10000][i]
    row(f"vantoly-read {what}: peak memory, 10000 files (KiB; reference: 1000 files)",
        str(big), str(small), f"{big / small:.2f}", "flat")
print("\n".join(rows))
EOF
