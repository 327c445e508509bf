#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vantoly-read as a campus runs it: 100,000 different submission files read with
# --jsonl, --csv and --sqlite against cat over the same files, and the direct
# PostgreSQL load of 1,000 and 100,000 files into a server of this script's own (a
# cluster in a temporary folder on a socket there, stopped at the end) against
# --sqlite over the same files, measured in one run. Whole-process figures: wall time
# (median of RUNS runs after a warm-up, the files in the page cache) and peak memory.
# Prints one table row per figure as "figure|ours|reference|ratio|goal".
#
#   bash scripts/bench_reader_campus.sh BUILD_DIR [RUNS] [FILES]
set -euo pipefail
build=$1
runs=${2:-3}
files=${3:-100000}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
python3 - "$build/tools/vantoly-read/vantoly-read" "$build/diskette" \
  "$root/tests/fixtures/vantoly-read/ovkapp.dat" "$work" "$runs" "$files" <<'EOF'
import glob
import os
import pwd
import statistics
import subprocess
import sys
import time

reader, diskette, sample, work, runs, many = sys.argv[1:7]
runs, many = int(runs), int(many)


def make(folder, n):
    """n different submission files: the sample with a numbered name and street."""
    os.makedirs(folder)
    record = bytearray(open(sample, "rb").read()[:3226])
    for i in range(n):
        record[62:69] = b"Q%06d" % i
        record[181:188] = b"%07d" % (i * 7)
        s = sum(b if b < 128 else 65280 + b for b in record)
        t = (s >> 16) + (s & 0xFFFF)
        with open(os.path.join(folder, f"{i:06d}.dat"), "wb") as f:
            f.write(bytes(record) + b"%05d" % (((t & 0xFFFF) + (t >> 16)) % 65536))
    return folder


peak_file = os.path.join(work, "peak")


def whole_process(cmd, before=None):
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
    whole_process(cmd, before)
    results = [whole_process(cmd, before) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


rows = []
def row(figure, ours, ref="-", ratio="-", goal="-"):
    rows.append(f"{figure}|{ours}|{ref}|{ratio}|{goal}")


small = make(os.path.join(work, "small"), 1000)
big = make(os.path.join(work, "big"), many)
names = sorted(os.path.join(big, n) for n in os.listdir(big))
db = os.path.join(work, "bench.db")
def fresh_db():
    for p in (db, db + "-journal"):
        if os.path.exists(p):
            os.remove(p)

# cat over the files in as few processes as the command line allows.
cat_script = os.path.join(work, "cat.sh")
with open(cat_script, "w") as f:
    f.write(f"cd {big} && find . -name '*.dat' -print0 | xargs -0 cat\n")
cat_s, _ = median(["sh", cat_script])
for what in ("--jsonl", "--csv"):
    s, _ = median([reader, what, "--data", diskette, "-r", big])
    row(f"vantoly-read {what}, {many} files in one run: seconds (reference: cat over them)",
        f"{s:.2f}", f"{cat_s:.2f}", f"{s / cat_s:.2f}", "<= 3")
sql_s, sql_kb = median([reader, f"--sqlite={db}", "--data", diskette, "-r", big], fresh_db)
row(f"vantoly-read --sqlite, {many} files (new database): seconds (reference: cat over them)",
    f"{sql_s:.2f}", f"{cat_s:.2f}", f"{sql_s / cat_s:.2f}", "<= 3")

# PostgreSQL: a cluster of this run's own.
bins = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
if not bins:
    print("\n".join(rows))
    sys.exit(0)
bindir = os.path.dirname(bins[-1])
as_user = []
if os.geteuid() == 0:
    as_user = ["runuser", "-u", "nobody", "--"]
    nobody = pwd.getpwnam("nobody")
data = os.path.join(work, "pgdata")
sock = os.path.join(work, "sock")
os.makedirs(sock)
if as_user:
    os.chown(sock, nobody.pw_uid, nobody.pw_gid)
    os.chown(work, nobody.pw_uid, nobody.pw_gid)
def server(*args):
    return subprocess.run(as_user + [os.path.join(bindir, args[0])] + list(args[1:]),
                          capture_output=True, text=True, timeout=60, cwd=work)
server("initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--no-sync",
       "--no-locale")
started = server("pg_ctl", "-D", data, "-l", os.path.join(work, "log"), "-w", "-t", "30", "-o",
                 f"-c listen_addresses='' -k {sock} -p 5432", "start").returncode == 0
try:
    if started:
        n = [0]
        def fresh_pg():
            n[0] += 1
            subprocess.run([os.path.join(bindir, "psql"), "-X", "-q", "-h", sock, "-U", "postgres",
                            "-d", "postgres", "-c", f"CREATE DATABASE b{n[0]}"], check=True,
                           capture_output=True)
        def pg(folder):
            return [reader, f"--postgresql=host={sock} user=postgres dbname=b{n[0] + 1}",
                    "--data", diskette, "-r", folder]
        # Each run into a new database; the command names the one fresh_pg makes.
        def run_pg(folder):
            results = []
            for _ in range(runs + 1):
                cmd = pg(folder)
                results.append(whole_process(cmd, fresh_pg))
            results = results[1:]
            return statistics.median(r[0] for r in results), max(r[1] for r in results)
        pg_small_s, pg_small_kb = run_pg(small)
        pg_s, pg_kb = run_pg(big)
        row(f"vantoly-read --postgresql, {many} files (new database): seconds (reference: "
            "--sqlite over them)", f"{pg_s:.2f}", f"{sql_s:.2f}", f"{pg_s / sql_s:.2f}", "<= 2")
        row(f"vantoly-read --postgresql: peak memory, {many} files (KiB; reference: 1000 files)",
            str(pg_kb), str(pg_small_kb), f"{pg_kb / pg_small_kb:.2f}", "flat")
finally:
    if started:
        server("pg_ctl", "-D", data, "-m", "immediate", "-w", "stop")
print("\n".join(rows))
EOF
