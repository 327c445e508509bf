#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# vantoly-read's CSV loaded into a real PostgreSQL server of the test's own: a cluster
# in a temporary folder, listening only on a socket in that folder, run by a user who
# is not root. The schema the program installs is created, the acceptance walks'
# files are copied in with \copy twice (no duplicates), and the man page's two example
# queries give what the files hold. The server is always stopped.
#
#   reader_postgresql_test.py VANTOLY_READ VANTOLY DISKETTE SCHEMA_POSTGRESQL SOURCE_DIR
#
# Exits 77 (skipped) only when no PostgreSQL server can be started here.
import csv
import glob
import io
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

reader, prog, diskette, schema, source = sys.argv[1:6]
SKIP = 77


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


bins = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"),
              key=lambda p: int(p.split("/")[4]) if p.split("/")[4].isdigit() else 0)
if not bins:
    skip("PostgreSQL is not installed (Debian package postgresql; scripts/setup.sh)")
bindir = os.path.dirname(bins[-1])

work = tempfile.mkdtemp(prefix="vantoly-pg-")
os.chmod(work, 0o755)
# The server refuses to run as root: it runs as nobody then.
as_user = []
if os.geteuid() == 0:
    as_user = ["runuser", "-u", "nobody", "--"]
    nobody = pwd.getpwnam("nobody")
data = os.path.join(work, "data")
sock = os.path.join(work, "sock")
os.makedirs(sock)
if as_user:
    os.chown(sock, nobody.pw_uid, nobody.pw_gid)
    os.chown(work, nobody.pw_uid, nobody.pw_gid)
started = False
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def server(*args, timeout=30):
    return subprocess.run(as_user + [os.path.join(bindir, args[0])] + list(args[1:]),
                          capture_output=True, text=True, timeout=timeout, cwd=work)


def psql(*args, check=True):
    r = subprocess.run([os.path.join(bindir, "psql"), "-X", "-q", "-h", sock, "-p", "5432",
                        "-U", "postgres", "-d", "postgres", "-v", "ON_ERROR_STOP=1",
                        "-A", "-t", "-F", "|"] + list(args),
                       capture_output=True, text=True, timeout=60, cwd=work)
    if check and r.returncode != 0:
        fail(f"psql {' '.join(args)[:80]}: {r.stderr.strip()}")
    return r.stdout


try:
    init = server("initdb", "-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8",
                  "--no-sync", "--no-locale")
    if init.returncode != 0:
        skip(f"initdb cannot make a cluster here: {init.stderr.strip()[-300:]}")
    start = server("pg_ctl", "-D", data, "-l", os.path.join(work, "server.log"), "-w", "-t", "20",
                   "-o", f"-c listen_addresses='' -k {sock} -p 5432 -c fsync=off", "start")
    if start.returncode != 0:
        log = open(os.path.join(work, "server.log")).read()[-400:] \
            if os.path.exists(os.path.join(work, "server.log")) else ""
        skip(f"the PostgreSQL server cannot start here: {start.stderr.strip()} {log}")
    started = True

    # The acceptance walks' files.
    files = os.path.join(work, "files")
    os.makedirs(files)
    walks = []
    for name in sorted(os.listdir(os.path.join(source, "tests/acceptance/students"))):
        run_dir = os.path.join(work, "walk", name)
        shutil.copytree(diskette, os.path.join(run_dir, "A"))
        os.makedirs(os.path.join(run_dir, "B"))
        walks.append((name, run_dir, subprocess.Popen(
            ["timeout", "60", prog, "--keys",
             os.path.join(source, "tests/acceptance/students", name, "walk"),
             "--drive-b", os.path.join(run_dir, "B")],
            cwd=os.path.join(run_dir, "A"), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)))
    for name, run_dir, p in walks:
        p.wait()
        for drive in "AB":
            f = os.path.join(run_dir, drive, "ovkapp.dat")
            if os.path.exists(f):
                shutil.copyfile(f, os.path.join(files, f"{name}.{drive}.ovkapp.dat"))
    count = len(os.listdir(files))
    # A second application of one student to the same campus (another street), and a
    # copy of a file: the copy is loaded once.
    first = sorted(os.listdir(files))[0]
    record = bytearray(open(os.path.join(files, first), "rb").read()[:3226])
    record[181:206] = b"99 SECOND STREET".ljust(25)
    s = sum(b if b < 128 else 65280 + b for b in record)
    t = (s >> 16) + (s & 0xFFFF)
    with open(os.path.join(files, "second.dat"), "wb") as f:
        f.write(bytes(record) + b"%05d" % (((t & 0xFFFF) + (t >> 16)) % 65536))
    shutil.copyfile(os.path.join(files, first), os.path.join(files, "copy.dat"))
    if count < 8:
        fail(f"the walks wrote {count} submission files")

    out = subprocess.run([reader, "--csv", "--data", diskette, "-r", files], capture_output=True,
                         timeout=60)
    if out.returncode != 0:
        fail(f"--csv: status {out.returncode}: {out.stderr.decode()}")
    csv_path = os.path.join(work, "applications.csv")
    with open(csv_path, "wb") as f:
        f.write(out.stdout)
    rows = list(csv.DictReader(io.StringIO(out.stdout.decode("utf-8"), newline="")))

    psql("-f", schema)
    for attempt in (1, 2):
        psql("-c", f"\\copy csv_import FROM '{csv_path}' WITH (FORMAT csv, HEADER true)")
        loaded = psql("-c", "SELECT load_csv_import()").strip()
        distinct = len({r["sha256"] for r in rows})
        want = str(distinct if attempt == 1 else 0)
        if loaded != want:
            fail(f"load {attempt}: load_csv_import() loaded {loaded}, expected {want}")
    n = psql("-c", "SELECT count(*) FROM applications").strip()
    if n != str(len({r["sha256"] for r in rows})):
        fail(f"{n} applications after two loads of {len(rows)} rows")

    # The man page's two queries.
    per_campus = psql("-c", "SELECT campus, campus_description, term_year, term, count(*) "
                            "FROM applications GROUP BY campus, campus_description, term_year, "
                            "term ORDER BY campus, term_year, term")
    want = {}
    seen = set()
    for r in rows:
        if r["sha256"] in seen:
            continue
        seen.add(r["sha256"])
        key = (r["campus"], r["campus_description"], r["term_year"], r["term"])
        want[key] = want.get(key, 0) + 1
    got = {tuple(line.split("|")[:4]): int(line.split("|")[4])
           for line in per_campus.splitlines() if line}
    if got != want:
        fail(f"applications per campus and term: {got}, expected {want}")
    twice = psql("-c", "SELECT ssn, last_name, first_name, campus, count(*) FROM applications "
                       "WHERE ssn IS NOT NULL GROUP BY ssn, last_name, first_name, campus "
                       "HAVING count(*) > 1")
    by_person = {}
    for r in {r["sha256"]: r for r in rows}.values():
        if r["ssn"]:
            k = (r["ssn"], r["last_name"], r["first_name"], r["campus"])
            by_person[k] = by_person.get(k, 0) + 1
    want_twice = sorted("|".join(k) + f"|{v}" for k, v in by_person.items() if v > 1)
    if not want_twice or sorted(line for line in twice.splitlines() if line) != want_twice:
        fail(f"applicants with more than one application to a campus: {twice!r}")

    # Typed columns: a date of birth is a date, a year a number, a mark a boolean.
    types = psql("-c", "SELECT pg_typeof(birth_date), pg_typeof(term_year), "
                       "pg_typeof(dependent_student) FROM applications LIMIT 1").strip()
    if types != "date|integer|boolean":
        fail(f"column types {types}")
    prep = psql("-c", "SELECT count(*) FROM prep_courses").strip()
    want_prep = sum(1 for r in {r["sha256"]: r for r in rows}.values() for i in range(1, 46)
                    if any(r[f"prep_courses_{i}_{k}"] for k in
                           ("level", "title", "sem1_grade", "sem2_grade", "honors")))
    if prep != str(want_prep):
        fail(f"{prep} preparatory course rows, expected {want_prep}")
finally:
    if started:
        stop = server("pg_ctl", "-D", data, "-m", "immediate", "-w", "-t", "20", "stop")
        if stop.returncode != 0:
            print("could not stop the server:", stop.stderr)
            pid_file = os.path.join(data, "postmaster.pid")
            if os.path.exists(pid_file):
                try:
                    os.kill(int(open(pid_file).readline()), 9)
                except (OSError, ValueError):
                    pass
    shutil.rmtree(work, ignore_errors=True)

print(f"ok: {len(rows)} CSV rows loaded twice" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
