#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# vantoly-read's CSV loaded into a real PostgreSQL server of the test's own: a cluster
# in a temporary folder, listening only on a socket in that folder, run by a user who
# is not root. The schema the program installs is created, the acceptance walks'
# files are copied in with \copy twice (no duplicates), and the man page's two example
# queries give what the files hold; two such imports at once lose nothing. Then the
# direct load (--postgresql): once, again (nothing new), two and four loads at once of
# overlapping sets of the files (every table as one load leaves it), a dry run, a
# failing server said in one line. A student who types the grade point averages "3.5"
# through the program gets 3.5 in the JSON lines, the CSV, SQLite and PostgreSQL. The
# server is always stopped.
#
#   reader_postgresql_test.py VANTOLY_READ VANTOLY DISKETTE SCHEMA_POSTGRESQL SOURCE_DIR
#
# Exits 77 (skipped) only when no PostgreSQL server can be started here.
import csv
import glob
import io
import json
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
    students = os.path.join(source, "tests/acceptance/students")
    # A transfer student who types both grade point averages as "3.5": the field keeps
    # "35 ".
    gpa_walk = os.path.join(work, "gpa.walk")
    with open(os.path.join(students, "transfer_upper", "walk")) as f:
        keys = f.read()
    keys = keys.replace('"0689" "280" ', '"0689" "35" Enter', 1)
    keys = keys.replace('"Y" "305" Enter ', '"Y" "35" Enter', 1)
    with open(gpa_walk, "w") as f:
        f.write(keys)
    for name in sorted(os.listdir(students)) + ["gpa"]:
        run_dir = os.path.join(work, "walk", name)
        shutil.copytree(diskette, os.path.join(run_dir, "A"))
        os.makedirs(os.path.join(run_dir, "B"))
        walk = gpa_walk if name == "gpa" else os.path.join(students, name, "walk")
        walks.append((name, run_dir, subprocess.Popen(
            ["timeout", "60", prog, "--keys", walk, "--drive-b", os.path.join(run_dir, "B")],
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
    if count < 9 or not os.path.exists(os.path.join(files, "gpa.A.ovkapp.dat")):
        fail(f"the walks wrote {count} submission files")

    out = subprocess.run([reader, "--csv", "--csv-raw", "--data", diskette, "-r", files],
                         capture_output=True, timeout=60)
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
    gpa = psql("-c", "SELECT hs_gpa, college_gpa FROM applications WHERE path LIKE "
                     "'%gpa.A.ovkapp.dat'").strip()
    if gpa != "3.50|3.50":
        fail(f"the CSV route reads the typed GPAs 3.5 as {gpa!r}")
    prep = psql("-c", "SELECT count(*) FROM prep_courses").strip()
    want_prep = sum(1 for r in {r["sha256"]: r for r in rows}.values() for i in range(1, 46)
                    if any(r[f"prep_courses_{i}_{k}"] for k in
                           ("level", "title", "sem1_grade", "sem2_grade", "honors")))
    if prep != str(want_prep):
        fail(f"{prep} preparatory course rows, expected {want_prep}")

    # Two imports of the CSV at once, each copied and moved in its own session: the
    # second's rows are not deleted by the first.
    psql("-c", "CREATE DATABASE csv2")
    def psql_db(db, *args, check=True):
        r = subprocess.run([os.path.join(bindir, "psql"), "-X", "-q", "-h", sock, "-p", "5432",
                            "-U", "postgres", "-d", db, "-v", "ON_ERROR_STOP=1",
                            "-A", "-t", "-F", "|"] + list(args),
                           capture_output=True, text=True, timeout=120, cwd=work)
        if check and r.returncode != 0:
            fail(f"psql {db} {' '.join(args)[:80]}: {r.stderr.strip()}")
        return r.stdout
    psql_db("csv2", "-f", schema)
    half = len(rows) // 2
    parts = []
    for i, part in enumerate((rows[:half + 2], rows[half - 2:])):
        path = os.path.join(work, f"part{i}.csv")
        with open(path, "w", newline="") as f:
            w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
            w.writeheader()
            w.writerows(part)
        parts.append(path)
    procs = [subprocess.Popen([os.path.join(bindir, "psql"), "-X", "-q", "-h", sock, "-p", "5432",
                               "-U", "postgres", "-d", "csv2", "-v", "ON_ERROR_STOP=1",
                               "-c", f"\\copy csv_import FROM '{p}' WITH (FORMAT csv, HEADER true)",
                               "-c", "SELECT pg_sleep(0.3)", "-c", "SELECT load_csv_import()"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=work)
             for p in parts]
    for p in procs:
        _, e = p.communicate(timeout=120)
        if p.returncode != 0:
            fail(f"a CSV import at the same time as another: {e.decode().strip()}")

    def table_counts(db):
        names = ["applications", "prep_courses", "ge_courses", "colleges", "current_courses",
                 "planned_courses"]
        return {n: psql_db(db, "-c", f"SELECT count(*) FROM {n}").strip() for n in names}
    if table_counts("csv2") != table_counts("postgres"):
        fail(f"two CSV imports at once: {table_counts('csv2')}, one: {table_counts('postgres')}")
    if psql_db("csv2", "-c", "SELECT count(*) FROM csv_import").strip() != "0":
        fail("rows were left in csv_import")

    # The direct load.
    def conninfo(db):
        return f"host={sock} port=5432 user=postgres dbname={db}"
    def direct(db, *args, inputs=None):
        return subprocess.run([reader, f"--postgresql={conninfo(db)}", "--data", diskette]
                              + list(args) + (inputs if inputs is not None else ["-r", files]),
                              capture_output=True, text=True, timeout=120)
    for db in ("single", "two", "four", "dry", "broken"):
        psql("-c", f"CREATE DATABASE {db}")
    distinct = len({r["sha256"] for r in rows})
    first = direct("single")
    if first.returncode != 0 or f"{distinct} applications loaded, 0 already there" not in first.stdout:
        fail(f"direct load: {first.returncode} {first.stdout} {first.stderr}")
    again = direct("single")
    if again.returncode != 0 or "0 applications loaded" not in again.stdout:
        fail(f"direct load again: {again.stdout} {again.stderr}")
    single = table_counts("single")
    if single != table_counts("postgres"):
        fail(f"the direct load: {single}; the CSV route: {table_counts('postgres')}")
    runs = psql_db("single", "-c", "SELECT count(*), sum(loaded) FROM load_runs").strip()
    if runs != f"2|{distinct}":
        fail(f"load_runs after two loads: {runs}")
    dups = psql_db("single", "-c", "SELECT d.path, a.path FROM duplicates d JOIN applications a "
                                   "USING (sha256)").strip()
    pairs = [line.split("|") for line in dups.splitlines()]
    if not any(p.endswith("/copy.dat") for pair in pairs for p in pair) or \
            any(kept > dup for dup, kept in pairs):
        fail(f"the duplicate copy is not on record with the path kept first: {dups!r}")
    types = psql_db("single", "-c", "SELECT pg_typeof(hs_gpa), pg_typeof(hs_grad_date), "
                                    "hs_gpa, college_gpa FROM applications WHERE path LIKE "
                                    "'%gpa.A.ovkapp.dat'").strip()
    if types != "numeric|date|3.50|3.50":
        fail(f"the typed GPAs through the direct load: {types!r}")

    # Loads at the same time, of overlapping sets of the files.
    names = sorted(os.listdir(files))
    for db, n in (("two", 2), ("four", 4)):
        sets = []
        for k in range(n):
            chosen = [os.path.join(files, f) for i, f in enumerate(names) if (i + k) % n != 0]
            sets.append(chosen)
        procs = [subprocess.Popen([reader, f"--postgresql={conninfo(db)}", "--data", diskette]
                                  + chosen, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                 for chosen in sets]
        for p in procs:
            o, e = p.communicate(timeout=120)
            if p.returncode != 0:
                fail(f"{n} loads at once: status {p.returncode}: {e.decode().strip()}")
        if table_counts(db) != single:
            fail(f"{n} loads at once: {table_counts(db)}, one load: {single}")

    # A database of the first schema, loaded through its own CSV import, is brought up
    # to date by a direct load: its general-education tables become ge_courses.
    psql("-c", "CREATE DATABASE old")
    psql_db("old", "-f", os.path.join(source, "tests/fixtures/vantoly-read/schema-postgresql-v1.sql"))
    psql_db("old", "-c", f"\\copy csv_import FROM '{csv_path}' WITH (FORMAT csv, HEADER true)",
            "-c", "SELECT load_csv_import()")
    old_ge = psql_db("old", "-c", "SELECT (SELECT count(*) FROM ge_oral) + (SELECT count(*) FROM "
                                  "ge_written) + (SELECT count(*) FROM ge_critical) + (SELECT "
                                  "count(*) FROM ge_quantitative)").strip()
    up = direct("old")
    if up.returncode != 0 or "0 applications loaded" not in up.stdout:
        fail(f"a load into a database of the first schema: {up.stdout} {up.stderr}")
    if table_counts("old") != single or old_ge != single["ge_courses"]:
        fail(f"the first schema brought up to date: {table_counts('old')} ({old_ge} courses), "
             f"a new one: {single}")
    if psql_db("old", "-c", "SELECT version FROM schema_version").strip() != "2" or \
            psql_db("old", "-c", "SELECT to_regclass('ge_oral') IS NULL").strip() != "t":
        fail("the first schema's version or tables are left")

    dry = direct("dry", "--dry-run")
    if dry.returncode != 0 or "would be loaded" not in dry.stdout or \
            psql_db("dry", "-c", "SELECT count(*) FROM applications").strip() != "0":
        fail(f"a dry run: {dry.stdout} {dry.stderr}")

    # A server that refuses the load says why in one line, without the statement.
    psql_db("broken", "-c", "CREATE TABLE load_runs (id integer)")
    broken = direct("broken")
    lines = [l for l in broken.stderr.splitlines() if "PostgreSQL" in l]
    if broken.returncode != 2 or len(lines) != 1 or "INSERT" in broken.stderr or \
            "CREATE" in broken.stderr or "load_runs" not in lines[0]:
        fail(f"a refused load: {broken.returncode} {broken.stderr!r}")
    nowhere = subprocess.run([reader, f"--postgresql=host={sock} port=5433 user=postgres",
                              "--data", diskette, files + "/copy.dat"],
                             capture_output=True, text=True, timeout=60)
    if nowhere.returncode != 2 or "cannot connect" not in nowhere.stderr or \
            len(nowhere.stderr.strip().splitlines()) != 1:
        fail(f"no server: {nowhere.returncode} {nowhere.stderr!r}")

    # The GPA typed "3.5" through the other outputs.
    gpa_file = os.path.join(files, "gpa.A.ovkapp.dat")
    line = json.loads(subprocess.run([reader, "--jsonl", "--data", diskette, gpa_file],
                                     capture_output=True, timeout=60).stdout)
    if line.get("hs_gpa") != 3.5 or line.get("college_gpa") != 3.5:
        fail(f"JSON lines read the GPAs as {line.get('hs_gpa')!r}, {line.get('college_gpa')!r}")
    gpa_rows = list(csv.DictReader(io.StringIO(subprocess.run(
        [reader, "--csv", "--data", diskette, gpa_file], capture_output=True,
        timeout=60).stdout.decode(), newline="")))
    if [(r["hs_gpa"], r["college_gpa"]) for r in gpa_rows] != [("3.5", "3.5")]:
        fail(f"the CSV reads the GPAs as {gpa_rows and (gpa_rows[0]['hs_gpa'], gpa_rows[0]['college_gpa'])}")
    db_path = os.path.join(work, "gpa.db")
    q = subprocess.run([reader, f"--sqlite={db_path}", "--data", diskette, gpa_file],
                       capture_output=True, timeout=60)
    import sqlite3
    c = sqlite3.connect(db_path)
    got = c.execute("SELECT typeof(hs_gpa), hs_gpa, college_gpa FROM applications").fetchall()
    c.close()
    if q.returncode != 0 or got != [("real", 3.5, 3.5)]:
        fail(f"SQLite reads the GPAs as {got} ({q.stderr.decode().strip()})")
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
