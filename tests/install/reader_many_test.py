#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# vantoly-read over many files in one run: the files the acceptance walks write, plus
# damaged ones (short, long, a changed byte, a control character, a folder, a FIFO, a
# device) and files whose names and fields need escaping.
#
# Every JSON line parses and agrees with the acceptance suite's own reader
# (decode_files) field by field; the CSV parses with one row per valid submission
# file; SQLite is loaded twice without duplicates and queried; a read-only, a locked
# and a full database fail with the reason and stay as they were; nothing raw from a
# file reaches the terminal.
#
#   reader_many_test.py VANTOLY_READ VANTOLY DISKETTE DECODE_FILES SOURCE_DIR
import csv
import hashlib
import io
import json
import os
import pwd
import resource
import shutil
import signal
import sqlite3
import stat
import subprocess
import sys
import tempfile

reader, prog, diskette, decoder, source = sys.argv[1:6]
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def run(args, **kw):
    kw.setdefault("timeout", 60)
    return subprocess.run([reader] + args, capture_output=True, **kw)


def checksum(record):
    s = sum(b if b < 128 else 65280 + b for b in record)
    t = (s >> 16) + (s & 0xFFFF)
    return b"%05d" % (((t & 0xFFFF) + (t >> 16)) % 65536)


def with_checksum(record):
    return record + checksum(record)


work = tempfile.mkdtemp()
try:
    # ---- The acceptance walks, all at once, each in its own folder.
    students = sorted(os.listdir(os.path.join(source, "tests/acceptance/students")))
    walks = []
    for name in students:
        student = os.path.join(source, "tests/acceptance/students", name)
        run_dir = os.path.join(work, "walk", name)
        shutil.copytree(diskette, os.path.join(run_dir, "A"))
        os.makedirs(os.path.join(run_dir, "B"))
        walks.append(subprocess.Popen(
            ["timeout", "60", prog, "--keys", os.path.join(student, "walk"), "--screen",
             os.path.join(run_dir, "screen"), "--drive-b", os.path.join(run_dir, "B")],
            cwd=os.path.join(run_dir, "A"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    for w in walks:
        w.wait()

    inputs = os.path.join(work, "inputs")
    os.makedirs(os.path.join(inputs, "more"))
    valid_submissions = {}  # path -> bytes
    valid_saved = []
    for name in students:
        for drive in "AB":
            for f in ("ovkapp.dat", "saved"):
                p = os.path.join(work, "walk", name, drive, f)
                if not os.path.exists(p):
                    continue
                # The B: files go one folder down, for -r.
                to = os.path.join(inputs, "more" if drive == "B" else "", f"{name}.{drive}.{f}")
                shutil.copyfile(p, to)
                (valid_submissions.__setitem__(to, open(to, "rb").read()) if f == "ovkapp.dat"
                 else valid_saved.append(to))
    if len(valid_submissions) < 8:
        fail(f"the walks wrote {len(valid_submissions)} submission files, expected at least 8")
    some = open(sorted(valid_submissions)[0], "rb").read()

    # ---- Damaged files.
    damaged = {}
    def write(name, data, folder=inputs):
        p = os.path.join(folder, name)
        with open(p, "wb") as f:
            f.write(data)
        return p
    damaged[write("short.dat", some[:-1])] = "3230 bytes long"
    damaged[write("long.dat", some + b"\n")] = "3232 bytes long"
    damaged[write("huge.dat", some * 30)] = "far too long"
    changed = bytearray(some)
    changed[62] = ord("Q") if changed[62] != ord("Q") else ord("X")
    damaged[write("changed.dat", bytes(changed))] = "does not match the record"
    control = bytearray(some[:3226])
    control[70] = 0x1B  # ESC inside the last name, with a checksum made for it
    damaged[write("control.dat", with_checksum(bytes(control)))] = "control character 0x1b"
    saved_short = open(valid_saved[0], "rb").read()[:100]
    damaged[write("saved", saved_short, os.path.join(inputs, "more"))] = "100 bytes long"
    empty = write("empty.dat", b"")
    damaged[empty] = "0 bytes long"

    # ---- Valid files whose names and fields need escaping.
    tricky = bytearray(some[:3226])
    last = b'O"Neil, \\Mac\x82'  # quote, comma, backslash, and an e-acute of code page 437
    tricky[62:62 + 25] = last.ljust(25)
    tricky_name = os.path.join(inputs, 'odd "name", with\nnewline.dat')
    write(os.path.basename(tricky_name), with_checksum(bytes(tricky)))
    valid_submissions[tricky_name] = open(tricky_name, "rb").read()

    # A second application of a student to the same campus: another record (another
    # street), the same person.
    second = bytearray(some[:3226])
    second[181:206] = b"99 SECOND STREET".ljust(25)
    second_name = write("second.dat", with_checksum(bytes(second)))
    valid_submissions[second_name] = open(second_name, "rb").read()

    # ---- Paths that are no files, named on the command line.
    fifo = os.path.join(work, "fifo.dat")
    os.mkfifo(fifo)
    folder = os.path.join(work, "a folder")
    os.makedirs(folder)

    def no_raw_bytes(out, what):
        # Only line ends: no escape sequence or other control character of a file.
        for b in set(out):
            if b < 0x20 and b not in (0x0A, 0x0D):
                fail(f"{what}: a control character 0x{b:02x} reaches the terminal")
                return

    # ---- JSON lines over everything in one run.
    r = run(["--jsonl", "-r", "--data", diskette, inputs, fifo, "/dev/null",
             os.path.join(work, "missing.dat")], timeout=20)
    if r.returncode != 2:
        fail(f"--jsonl over damaged and unreadable inputs: status {r.returncode}, expected 2")
    no_raw_bytes(r.stdout, "--jsonl")
    no_raw_bytes(r.stderr, "--jsonl messages")
    lines = r.stdout.decode("utf-8").split("\n")
    if lines[-1] != "":
        fail("--jsonl output does not end with a line end")
    objects = []
    for line in lines[:-1]:
        try:
            objects.append(json.loads(line))
        except ValueError as e:
            fail(f"a JSON line does not parse ({e}): {line[:120]}")
    by_file = {o["file"]: o for o in objects}
    expected_inputs = (set(valid_submissions) | set(valid_saved) | set(damaged) |
                       {fifo, "/dev/null", os.path.join(work, "missing.dat")})
    if set(by_file) != expected_inputs or len(objects) != len(expected_inputs):
        fail(f"one JSON line per input: missing {sorted(expected_inputs - set(by_file))}, "
             f"extra {sorted(set(by_file) - expected_inputs)}, {len(objects)} lines")
    for path, problem in damaged.items():
        o = by_file.get(path, {})
        if o.get("valid") is not False or problem not in (o.get("problem") or ""):
            fail(f"{path}: expected damaged with '{problem}', got {str(o)[:200]}")
        msg = os.path.basename(path).encode()
        if msg not in r.stderr:
            fail(f"{path} is not named on the standard error")
    for path, reason in ((fifo, "is a FIFO"), ("/dev/null", "is a character device"),
                         (os.path.join(work, "missing.dat"), "No such file or directory")):
        o = by_file.get(path, {})
        if o.get("kind") is not None or o.get("valid") is not False or \
                reason not in (o.get("problem") or ""):
            fail(f"{path}: expected unreadable with '{reason}', got {o}")
        if reason.encode() not in r.stderr:
            fail(f"the standard error does not say {path} {reason}")
    for path in valid_saved:
        o = by_file.get(path, {})
        if o.get("kind") != "saved" or o.get("valid") is not True:
            fail(f"{path}: expected a valid saved application, got {str(o)[:200]}")

    # Every valid submission line against the independent reader's field lines.
    def jsonl_path(name):
        """The decoder's field name as a path into the JSON object."""
        row_names = {"prep": "prep_courses", "current": "current_courses",
                     "planned": "planned_courses", "colleges": "colleges"}
        if "." in name:
            group, key = name.split(".", 1)
            index = None
            if "[" in group:
                group, n = group[:-1].split("[")
                index = int(n) - 1
            group = row_names.get(group, group)
            if group.startswith("ge_"):
                key = {"institution_code": "institution"}.get(key, key)
            key = {"term_code": "term", "degree_code": "degree"}.get(key, key)
            return (group, index, key)
        if name.endswith("_code") and name != "hs_code":
            name = name[:-5]
        return (name, None, None)

    def lookup(o, path):
        group, index, key = path
        v = o.get(group, "missing")
        if key is None:
            return v
        if index is not None:
            v = v[index] if isinstance(v, list) and index < len(v) else "missing"
        return v.get(key, "missing") if isinstance(v, dict) else "missing"

    def agrees(v, raw):
        raw = raw.strip()
        if isinstance(v, dict):
            return v.get("code") == raw and set(v) <= {"code", "description", "not_listed"}
        if isinstance(v, bool):
            return raw == ("Y" if v else "N")
        if isinstance(v, int):
            return v == int(raw) or (len(raw) == 2 and v == 1900 + int(raw))
        if isinstance(v, float):
            return abs(v - int(raw) / 100) < 1e-9
        if isinstance(v, str):
            if len(raw) == 6 and raw.isdigit() and v == f"19{raw[4:]}-{raw[:2]}-{raw[2:4]}":
                return True
            if len(raw) == 4 and raw.isdigit() and v == f"19{raw[2:]}-{raw[:2]}":
                return True
            return v == raw
        return False

    compared = 0
    for path, data in valid_submissions.items():
        o = by_file.get(path)
        if not o or o.get("valid") is not True or o.get("kind") != "submission":
            fail(f"{path}: not a valid submission line: {str(o)[:200]}")
            continue
        if o.get("checksum") != data[-5:].decode():
            fail(f"{path}: checksum {o.get('checksum')}")
        if path == tricky_name:
            if o.get("last_name") != 'O"Neil, \\Mac\u00e9':
                fail(f"the escaped last name reads back as {o.get('last_name')!r}")
            continue
        plain = os.path.join(work, "plain.dat")
        with open(plain, "wb") as f:
            f.write(data)
        d = subprocess.run([decoder, "submission", plain], capture_output=True, text=True)
        named = 0
        for line in d.stdout.splitlines():
            if line.startswith(("length ", "checksum ", "fault ")):
                continue
            name, raw = line.split(" ", 1)
            raw = raw[1:-1]
            if "\\x" in raw:
                continue  # bytes outside ASCII: compared by the tricky file above
            v = lookup(o, jsonl_path(name))
            named += 1
            if not agrees(v, raw):
                fail(f"{os.path.basename(path)}: {name} is \"{raw}\" for the decoder, "
                     f"{v!r} in the JSON line")
        # Every field the JSON line has a value for is one the decoder lists.
        values = 0
        for k, v in o.items():
            if k in ("file", "kind", "valid", "problem", "checksum") or v is None:
                continue
            rows = v if isinstance(v, list) else [v] if isinstance(v, dict) and "code" not in v \
                else None
            if rows is None:
                values += 1
            else:
                values += sum(1 for row in rows for x in row.values() if x is not None)
        if values != named:
            fail(f"{os.path.basename(path)}: {values} values in the JSON line, "
                 f"{named} fields for the decoder")
        compared += 1
    if compared < 8:
        fail(f"only {compared} files compared with the decoder")

    # Typed values of one file, by name.
    first = by_file[sorted(p for p in valid_submissions if p != tricky_name)[0]]
    if not isinstance(first.get("prep_courses"), list) or len(first["prep_courses"]) != 45:
        fail("prep_courses is not an array of 45 rows")
    if not isinstance(first.get("colleges"), list) or not isinstance(first.get("ge_oral"), dict):
        fail("colleges is not an array or ge_oral not an object")

    # --no-blank leaves out every null, and the blank rows at the end of a grid.
    nb = run(["--jsonl", "--no-blank", "--data", diskette, sorted(valid_submissions)[0]])
    o = json.loads(nb.stdout)
    if any(v is None for k, v in o.items() if k != "problem") or \
            len(json.dumps(o)) >= len(json.dumps(first)):
        fail("--no-blank keeps blank fields")
    if "prep_courses" in o and any(all(v is None for v in r.values()) and not r
                                   for r in o["prep_courses"][-1:]):
        fail("--no-blank keeps a blank row at the end of a grid")

    # ---- CSV: one row per valid submission file, parsed back.
    c = run(["--csv", "-r", "--data", diskette, inputs])
    if c.returncode != 1:
        fail(f"--csv with damaged files: status {c.returncode}, expected 1")
    no_raw_bytes(c.stderr, "--csv messages")
    rows = list(csv.reader(io.StringIO(c.stdout.decode("utf-8"), newline="")))
    header, body = rows[0], rows[1:]
    if len(set(header)) != len(header):
        fail("the CSV header repeats a column")
    if len(body) != len(valid_submissions):
        fail(f"{len(body)} CSV rows for {len(valid_submissions)} valid submission files")
    if any(len(row) != len(header) for row in body):
        fail("a CSV row has a different number of columns than the header")
    for row in body:
        rec = dict(zip(header, row))
        o = by_file.get(rec["file"])
        if o is None:
            fail(f"a CSV row names {rec['file']!r}, which the JSON lines do not")
            continue
        data = valid_submissions[rec["file"]]
        if rec["sha256"] != hashlib.sha256(data).hexdigest():
            fail(f"{rec['file']!r}: CSV sha256 {rec['sha256']} is not the file's")
        for col, want in (("last_name", o["last_name"]), ("campus", o["campus"]["code"]),
                          ("campus_description", o["campus"]["description"]),
                          ("prep_courses_1_title", o["prep_courses"][0]["title"]),
                          ("birth_date", o["birth_date"]), ("term_year", str(o["term_year"]))):
            if rec.get(col) != (want or ""):
                fail(f"{rec['file']!r}: CSV {col} {rec.get(col)!r}, JSON {want!r}")

    # ---- Summary: one line per input; the SSN by its last four digits.
    s = run(["--summary", "-r", "--data", diskette, inputs])
    no_raw_bytes(s.stdout, "--summary")
    out = s.stdout.decode("utf-8")
    if len(out.splitlines()) != len(valid_submissions) + len(valid_saved) + len(damaged):
        fail(f"--summary: {len(out.splitlines())} lines")
    if "***-**-" not in out or "damaged submission file" not in out:
        fail("--summary shows no masked SSN or no damaged file")
    ssns = [o.get("ssn") for o in objects if o.get("kind") == "submission" and o.get("ssn")]
    if any(n in out for n in ssns):
        fail("--summary shows a whole SSN without --show-ssn")
    shown = run(["--summary", "--show-ssn", "--data", diskette] + sorted(valid_submissions))
    if ssns and ssns[0] not in shown.stdout.decode():
        fail("--show-ssn does not show the SSN")
    if b"with\\x0anewline.dat: valid submission file" not in shown.stdout:
        fail("a newline in a file name is not shown escaped in the summary")

    # ---- The text listing, with and without blanks.
    t = run(["--data", diskette, tricky_name])
    tb = run(["--no-blank", "--data", diskette, tricky_name])
    no_raw_bytes(t.stdout, "the listing")
    if t.returncode != 0 or tb.returncode != 0 or len(tb.stdout) >= len(t.stdout) or \
            b'"     ' in tb.stdout.split(b"\n", 2)[2]:
        fail("--no-blank does not leave out the blank fields of the listing")

    # ---- A folder needs -r; - reads standard input.
    f = run(["--jsonl", "--data", diskette, folder, inputs])
    if f.returncode != 2 or len(f.stdout.splitlines()) != 2 or \
            json.loads(f.stdout.splitlines()[0])["problem"] != "is a folder (-r reads the files in it)":
        fail(f"a folder without -r is read: {f.stdout[:200]} {f.stderr}")
    with open(sorted(valid_submissions)[0], "rb") as f:
        p = run(["--jsonl", "--data", diskette, "-"], stdin=f)
    if p.returncode != 0 or json.loads(p.stdout).get("file") != "-":
        fail(f"standard input is not read: {p.stderr}")

    # ---- SQLite, twice (unless this vantoly-read was built without it).
    probe = run(["--sqlite", os.path.join(work, "probe.db"), "-"], input=b"")
    have_sqlite = b"built without SQLite" not in probe.stderr
    if not have_sqlite:
        print("note: vantoly-read was built without SQLite: its database is not tested")
    else:
        db = os.path.join(work, "applications.db")
        count = len(set(valid_submissions.values()))
        copies = len(valid_submissions) - count  # files with the same bytes as another
        for attempt in (1, 2):
            q = run(["--sqlite", db, "-r", "--data", diskette, inputs])
            if q.returncode != 1:
                fail(f"--sqlite run {attempt}: status {q.returncode} ({q.stderr.decode()[-300:]})")
            # A copy of a file under another path is a duplicate, in every run; the
            # files loaded before are already there.
            want = f"{count if attempt == 1 else 0} applications loaded, " \
                   f"{0 if attempt == 1 else count} already there, {copies} duplicate files"
            if want not in q.stdout.decode():
                fail(f"--sqlite run {attempt}: '{q.stdout.decode().strip()}', expected '{want}'")
        if stat.S_IMODE(os.stat(db).st_mode) != 0o600:
            fail(f"the database was created with mode {oct(stat.S_IMODE(os.stat(db).st_mode))}")
        con = sqlite3.connect(db)
        n = con.execute("SELECT count(*) FROM applications").fetchone()[0]
        if n != count:
            fail(f"{n} applications in the database, expected {count}")
        per_campus = con.execute("SELECT campus, campus_description, term_year, term, count(*) "
                                 "FROM applications GROUP BY campus, campus_description, term_year, "
                                 "term ORDER BY campus, term_year, term").fetchall()
        if sum(row[4] for row in per_campus) != count or per_campus[0][2] != 1995:
            fail(f"applications per campus and term: {per_campus}")
        twice = con.execute("SELECT ssn, last_name, first_name, campus, count(*) FROM applications "
                            "WHERE ssn IS NOT NULL GROUP BY ssn, last_name, first_name, campus "
                            "HAVING count(*) > 1").fetchall()
        # The same from the JSON lines, one per distinct record.
        distinct = {}
        for o in objects:
            if o.get("kind") == "submission" and o.get("valid"):
                distinct[hashlib.sha256(valid_submissions[o["file"]]).hexdigest()] = o
        jl = {}
        for o in distinct.values():
            key = (o.get("ssn"), o.get("last_name"), o.get("first_name"), o["campus"]["code"])
            jl[key] = jl.get(key, 0) + 1
        want_twice = sorted(k + (v,) for k, v in jl.items() if v > 1 and k[0])
        if not want_twice or sorted(twice) != want_twice:
            fail(f"applicants with more than one application to a campus: {twice}, "
                 f"expected {want_twice}")
        prep = con.execute("SELECT count(*) FROM prep_courses").fetchone()[0]
        want_prep = sum(1 for o in distinct.values() for row in o["prep_courses"]
                        if any(v is not None for v in row.values()))
        if prep != want_prep:
            fail(f"{prep} preparatory course rows, expected {want_prep}")
        dob = con.execute("SELECT birth_date, hs_gpa, typeof(term_year) FROM applications "
                          "WHERE birth_date IS NOT NULL LIMIT 1").fetchone()
        if not dob or len(dob[0]) != 10 or dob[2] != "integer":
            fail(f"typed columns: {dob}")
        con.close()

        def db_bytes():
            return open(db, "rb").read()
        before = db_bytes()
        extra = os.path.join(work, "extra")
        os.makedirs(extra)
        other = bytearray(some[:3226])
        other[62:67] = b"ZZZZZ"
        write("other.dat", with_checksum(bytes(other)), extra)

        # Locked by another program: the run waits a little, then fails with the reason.
        holder = sqlite3.connect(db, isolation_level=None)
        holder.execute("BEGIN EXCLUSIVE")
        q = run(["--sqlite", db, "-r", "--data", diskette, extra])
        holder.execute("ROLLBACK")
        holder.close()
        if q.returncode != 2 or b"locked" not in q.stderr or db_bytes() != before:
            fail(f"a locked database: status {q.returncode}, {q.stderr.decode().strip()}")

        # A full disk: no byte more may be written.
        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            size = os.path.getsize(db)
            resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
        big = os.path.join(work, "big")
        os.makedirs(big)
        for i in range(40):
            other[62:67] = b"Y%04d" % i
            write(f"other{i}.dat", with_checksum(bytes(other)), big)
        q = subprocess.run([reader, "--sqlite", db, "-r", "--data", diskette, big], capture_output=True,
                           timeout=60, preexec_fn=small_files)
        if q.returncode != 2 or b"nothing was loaded" not in q.stderr or db_bytes() != before:
            fail(f"a full disk: status {q.returncode}, {q.stderr.decode().strip()}")
        elif b"full" not in q.stderr and b"large" not in q.stderr and b"I/O" not in q.stderr:
            fail(f"a full disk is not named: {q.stderr.decode().strip()}")
        # The database file is whole on its own: no journal left to roll it back later,
        # and a copy of the file alone (a backup) passes the integrity check.
        if os.path.exists(db + "-journal") and os.path.getsize(db + "-journal") > 0:
            fail("a full disk left a journal beside the database")
        alone = os.path.join(work, "alone.db")
        shutil.copyfile(db, alone)
        c = sqlite3.connect(alone)
        try:
            check = c.execute("PRAGMA integrity_check").fetchone()[0]
        finally:
            c.close()
        if check != "ok":
            fail(f"after a full disk the database file alone is not whole: {check}")
        if q.stderr.count(b"\n") > 3:
            fail(f"the run went on reading files after the database failed: {q.stderr.decode()}")

        # Interrupted: the run waits on standard input after loading the folder, and is
        # killed there; what it had loaded is not kept.
        def count_rows(path):
            c = sqlite3.connect(path)
            try:
                return c.execute("SELECT count(*) FROM applications").fetchone()[0]
            finally:
                c.close()
        rows_before = count_rows(db)
        p = subprocess.Popen([reader, "--sqlite", db, "-r", "--data", diskette, big, "-"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            p.wait(timeout=1.5)
            fail("the run did not wait on its standard input")
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGINT)
            p.communicate(timeout=20)
        if count_rows(db) != rows_before:
            fail(f"an interrupted load kept {count_rows(db) - rows_before} applications")
        journal = db + "-journal"
        if os.path.exists(journal) and stat.S_IMODE(os.stat(journal).st_mode) & 0o077:
            fail("the database's journal can be read by others")
        before = db_bytes()

        # Read-only: the run fails and the database stays as it was.
        ro_dir = os.path.join(work, "ro")
        os.makedirs(ro_dir)
        ro = os.path.join(ro_dir, "ro.db")
        shutil.copyfile(db, ro)
        # Its owner's own (a database others may read is refused before it is opened).
        os.chmod(ro, 0o400)
        os.chmod(ro_dir, 0o555)
        os.chmod(work, 0o755)
        cmd = [reader, "--sqlite", ro, "-r", "--data", diskette, extra]
        if os.geteuid() == 0:
            # The owner of everything may write anything: run as a user who may not.
            os.chown(ro, pwd.getpwnam("nobody").pw_uid, -1)
            cmd = ["runuser", "-u", "nobody", "--"] + cmd
            for d in (extra, os.path.join(extra, "other.dat")):
                os.chmod(d, 0o755)
        q = subprocess.run(cmd, capture_output=True, timeout=60)
        if q.returncode != 2 or b"read-only" not in q.stderr or open(ro, "rb").read() != before:
            fail(f"a read-only database: status {q.returncode}, {q.stderr.decode().strip()}")

        # --progress on a terminal: a line rewritten in place, ended at the end.
        import pty
        master, slave = pty.openpty()
        q = subprocess.run([reader, "--progress", "--summary", "-r", "--data", diskette, big],
                           stdout=subprocess.DEVNULL, stderr=slave, timeout=60)
        os.close(slave)
        shown = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
        os.close(master)
        if b"\rvantoly-read: 40 files, " not in shown or b"0 rejected" not in shown:
            fail(f"--progress on a terminal showed {shown[-200:]!r}")
        q = run(["--progress", "--summary", "-r", "--data", diskette, big])
        if b"a second" in q.stderr:
            fail("--progress wrote its line where no terminal is")

        # A database that cannot be created names the reason.
        q = run(["--sqlite", os.path.join(work, "no such folder", "x.db"), "-r", extra])
        if q.returncode != 2 or b"No such file or directory" not in q.stderr:
            fail(f"a database in a missing folder: {q.returncode} {q.stderr.decode().strip()}")
        if os.path.exists(os.path.join(work, "empty-run.db")):
            fail("left a database behind")
finally:
    for d, _, files in os.walk(work):
        os.chmod(d, 0o755)
    shutil.rmtree(work, ignore_errors=True)

print("ok" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
