#!/usr/bin/env python3
"""Run many KOLVANTER sessions at once and gather what each one did.

    kvbatch.py [options] MANIFEST

The manifest has one line per run; "%" or "#" starts a comment line:

    DATABASE  COMMAND-FILE  [RESULTS-FILE | -]  [NAME]  [from=MASTER]

- DATABASE is the run's model database, a path ending in ".MOD".  A
  database has one writer: a batch in which two runs name the same database,
  or in which one run copies from a database that another run writes, is
  refused before anything starts.
- COMMAND-FILE is read by the program as its /COMMAND-FILE.
- RESULTS-FILE is the results interface file that the run needs.  The run
  finds it under its own name in its folder, so that "FILE OPEN
  QIN-DIRECT-ACCESS ./ JACKET" opens it when it is JACKET.QIN.  Without a
  master the run transfers it: it makes its database anew (/STATUS=New).
- NAME names the run (its folder and its line of the summary); by default
  the database's name.
- from=MASTER starts the run on a fresh copy of the master database, made
  by this tool just before the run starts.
A run with neither a results file nor a master works on its database as it
stands (/STATUS=Old).  Relative paths are taken from the manifest's folder.

A database that a run would make anew (a transfer, or a copy of a master)
must not exist unless an earlier run of this batch made it: an engineer's
model database is never overwritten.

Each run works in a folder of its own, BATCH/NAME, where BATCH is --out
(by default the manifest's path with ".runs" in place of its extension): the
program's output (output.txt), message log, print files (those the command
file names with the prefix "./") and the record of the run (status.json).

The runs go through GNU parallel on this machine (--jobs at once), or, with
--slurm, as one Slurm job array, one task per run, that the tool submits
and waits for; the batch folder must then be seen by the nodes at the same
path.  At the end the tool prints a summary, one line per run: its exit
status, wall time, highest usage factor and highest damage found in its
print files (as printed, with the run and the member or joint that gave
them), its print files and its journal; the summary is also written as
BATCH/summary.txt and BATCH/summary.csv.  --resume runs only the runs that
did not end with 0 the last time (or whose manifest line changed).

Exit status: 0 when every run ended with 0; 1 when a run did not (it failed,
was stopped or never ran); 2 when the batch was refused and nothing started
(a bad manifest or option, a shared database, a tool that is missing).
"""
import argparse
import csv
import errno
import fcntl
import json
import os
import re
import shlex
import shutil
import socket
import subprocess
import sys
import time

TOOL = os.path.abspath(__file__)
TREE = os.path.dirname(os.path.dirname(TOOL))
DEFAULT_PROGRAM = os.path.join(TREE, "build", "run", "kolvanter", "kolvanter")
# The program takes a model database name (prefix, name and extension) of
# at most this many characters.
MAX_DATABASE_NAME = 80
RUN_NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_.+-]*$")
STATUS_FILE = "status.json"
OUTPUT_FILE = "output.txt"
MADE_FILE = "database.made"
PLAN_FILE = "plan.json"
JOB_FILE = "slurm-job"
# What stays in a run folder from one run to the next: its lock and the
# record of the database it made.
KEEP = {".lock", MADE_FILE}
# Names of the batch folder that are not run folders.
RESERVED = {"slurm", PLAN_FILE, JOB_FILE, "summary.txt", "summary.csv"}


class Refused(Exception):
    """The batch cannot start; the message says why."""


def say(message):
    print(f"kvbatch: {message}", file=sys.stderr)


# ---- the manifest -----------------------------------------------------------------------

def read_manifest(path):
    """The runs of the manifest as dicts with absolute paths; Refused with
    every fault found (line by line) when the manifest cannot be taken."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise Refused(f"cannot read the manifest {path}: {e}")
    base = os.path.dirname(os.path.abspath(path))
    runs, faults = [], []

    def where(p):
        return os.path.normpath(os.path.join(base, os.path.expanduser(p)))

    for number, line in enumerate(lines, 1):
        text = line.strip()
        if not text or text[0] in "%#":
            continue
        try:
            words = shlex.split(text)
        except ValueError as e:
            faults.append(f"{path}:{number}: {e}")
            continue
        master = None
        positional = []
        for w in words:
            if w.startswith("from="):
                if master is not None or len(w) == 5:
                    faults.append(f"{path}:{number}: from= takes one master database")
                master = w[5:]
            else:
                positional.append(w)
        if not 2 <= len(positional) <= 4:
            faults.append(f"{path}:{number}: expected DATABASE COMMAND-FILE [RESULTS-FILE|-] [NAME] [from=MASTER]")
            continue
        database, commands = positional[0], positional[1]
        results = positional[2] if len(positional) > 2 and positional[2] != "-" else None
        db = where(database)
        name = positional[3] if len(positional) > 3 else os.path.basename(db)[:-4]
        run = {
            "line": number,
            "name": name,
            "database": db,
            "commands": where(commands),
            "results": where(results) if results else None,
            "master": where(master) if master else None,
        }
        run["status"] = "Old" if run["master"] or not run["results"] else "New"
        runs.append(run)
    if faults:
        raise Refused("the manifest is refused:\n  " + "\n  ".join(faults))
    if not runs:
        raise Refused(f"the manifest {path} names no run")
    return runs


def database_prefix(run, folder):
    """The prefix and name that the program is given for the run's database,
    working in FOLDER: the shorter of its relative and absolute paths."""
    directory, file = os.path.split(run["database"])
    relative = os.path.relpath(directory, folder)
    prefix = min(relative + "/", directory + "/", key=len)
    return prefix, file[:-4]


def same_file(a, b):
    if os.path.realpath(a) == os.path.realpath(b):
        return True
    try:
        return os.path.samefile(a, b)
    except OSError:
        return False


def made_by_batch(run, folder):
    """Whether an earlier run of this batch made the run's database: the
    file it left there (the same file, not one put in its place since), or
    one a run that did not end was making."""
    made = read_json(os.path.join(folder, MADE_FILE))
    if not made or not os.path.exists(run["database"]) or not same_file(made.get("path", ""), run["database"]):
        return False
    if made.get("ino") is None:
        return True
    st = os.stat(run["database"])
    return (st.st_dev, st.st_ino) == (made.get("dev"), made.get("ino"))


def mark_made(run, folder, pending=False):
    """Records that this batch made the run's database (as it now stands),
    or (PENDING) is making it."""
    made = {"path": run["database"], "dev": None, "ino": None}
    if not pending and os.path.exists(run["database"]):
        st = os.stat(run["database"])
        made.update(dev=st.st_dev, ino=st.st_ino)
    write_json(os.path.join(folder, MADE_FILE), made)


def inside(path, folder):
    return os.path.commonpath([os.path.realpath(path), os.path.realpath(folder)]) == os.path.realpath(folder)


def check_runs(runs, out, todo):
    """Refused, with every fault, when the runs cannot start as they are
    (the runs of TODO, which are to run; no two runs share a database)."""
    faults = []
    for i, r in enumerate(runs):
        tag = f"run {r['name']} (line {r['line']})"
        folder = os.path.join(out, r["name"])
        if not RUN_NAME.match(r["name"]) or r["name"] in RESERVED:
            faults.append(f"{tag}: a run name is letters, digits and _ . + - (a folder is made of it), "
                          f"and none of {' '.join(sorted(RESERVED))}")
        if not r["database"].endswith(".MOD") or len(os.path.basename(r["database"])) <= 4:
            faults.append(f"{tag}: the database {r['database']} is not a file name ending in .MOD")
            continue
        for what in ("database", "commands", "results", "master"):
            if r[what] and inside(r[what], out):
                faults.append(f"{tag}: {r[what]} lies in the batch folder {out}, whose run folders are cleared")
        if i not in todo:
            continue
        if not os.path.isdir(os.path.dirname(r["database"])):
            faults.append(f"{tag}: the folder of the database {r['database']} does not exist")
        prefix, name = database_prefix(r, folder)
        if len(prefix) + len(name) + 4 > MAX_DATABASE_NAME:
            faults.append(f"{tag}: the database name {prefix}{name}.MOD is longer than the program takes "
                          f"({MAX_DATABASE_NAME} characters)")
        if not os.path.isfile(r["commands"]):
            faults.append(f"{tag}: the command file {r['commands']} does not exist")
        if r["results"] and not os.path.isfile(r["results"]):
            faults.append(f"{tag}: the results file {r['results']} does not exist")
        if r["master"]:
            if not os.path.isfile(r["master"]):
                faults.append(f"{tag}: the master database {r['master']} does not exist")
            elif same_file(r["master"], r["database"]):
                faults.append(f"{tag}: the master database is the run's own database")
        exists = os.path.exists(r["database"])
        if r["status"] == "New" or r["master"]:
            if exists and not made_by_batch(r, folder):
                how = "copies a master database over it" if r["master"] else "transfers into a new database"
                faults.append(f"{tag}: the database {r['database']} exists and this batch did not make it: "
                              f"the run {how}; remove the file or name another database")
        elif not exists:
            faults.append(f"{tag}: the database {r['database']} does not exist "
                          f"(a run that transfers names its results file; from= copies a master)")
    for i, a in enumerate(runs):
        for b in runs[i + 1:]:
            if a["name"] == b["name"]:
                faults.append(f"runs of lines {a['line']} and {b['line']} have the same name {a['name']}")
            if same_file(a["database"], b["database"]):
                faults.append(f"the database {a['database']} is written by runs {a['name']} and {b['name']}: "
                              f"a database has one writer")
        for b in runs:
            if b is not a and b["master"] and same_file(b["master"], a["database"]):
                faults.append(f"run {b['name']} copies the database {a['database']} that run {a['name']} writes")
    if faults:
        raise Refused("the batch is refused, nothing was started:\n  " + "\n  ".join(faults))


def definition(run, program):
    """What a run is, as a resume compares it."""
    keys = ("name", "database", "commands", "results", "master", "status")
    return {**{k: run[k] for k in keys}, "program": program}


# ---- one run ----------------------------------------------------------------------------

def write_json(path, data):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def try_lock(path, exclusive):
    """An open descriptor holding a lock on PATH, or None when another
    program holds one that excludes it."""
    fd = os.open(path, os.O_RDONLY | os.O_CLOEXEC)
    try:
        fcntl.flock(fd, (fcntl.LOCK_EX if exclusive else fcntl.LOCK_SH) | fcntl.LOCK_NB)
    except OSError as e:
        if e.errno in (errno.ENOLCK, errno.EOPNOTSUPP, errno.ENOSYS):
            return fd  # a file system without locks: nothing to go by
        os.close(fd)
        if e.errno in (errno.EWOULDBLOCK, errno.EACCES):
            return None
        raise
    return fd


def copy_master(run):
    """Copies the master database over the run's database; the reason it
    could not, or None."""
    master, target = run["master"], run["database"]
    held = try_lock(master, exclusive=False)
    if held is None:
        return f"the master database {master} is open in another session"
    try:
        if os.path.exists(target):
            own = try_lock(target, exclusive=True)
            if own is None:
                return f"the database {target} is open in another session"
            os.close(own)
        tmp = f"{target}.{os.getpid()}.tmp"
        try:
            shutil.copyfile(master, tmp)
            with open(tmp, "rb+") as f:
                os.fsync(f.fileno())
            os.replace(tmp, target)
        except OSError as e:
            try:
                os.remove(tmp)
            except OSError:
                pass
            return f"the master database could not be copied: {e}"
    finally:
        os.close(held)
    return None


def clear_folder(folder, keep):
    """Removes what an earlier run left in its folder: the run writes it anew."""
    for entry in os.listdir(folder):
        path = os.path.join(folder, entry)
        if entry not in keep and (os.path.islink(path) or os.path.isfile(path)):
            os.remove(path)


def run_one(out, index):
    """Carries out run INDEX of the batch in OUT and records it; the exit
    status is the program's (1 when it could not be started)."""
    plan = read_json(os.path.join(out, PLAN_FILE))
    if plan is None or not 0 <= index < len(plan["runs"]):
        say(f"no run {index} in the batch {out}")
        return 1
    run = plan["runs"][index]
    folder = os.path.join(out, run["name"])
    os.makedirs(folder, exist_ok=True)
    lock_path = os.path.join(folder, ".lock")
    open(lock_path, "a").close()
    lock = try_lock(lock_path, exclusive=True)
    if lock is None:
        say(f"run {run['name']} is already running")
        return 1
    status_path = os.path.join(folder, STATUS_FILE)
    clear_folder(folder, KEEP)
    record = {"definition": definition(run, plan["program"]), "host": socket.gethostname(),
              "start": time.time(), "exit": None, "signal": None, "wall": None, "note": ""}
    problem = None
    makes = bool(run["master"]) or run["status"] == "New"
    if makes:
        # Until the program has ended the database is the batch's in the
        # making, whatever file it is then.
        mark_made(run, folder, pending=True)
    if run["master"]:
        problem = copy_master(run)
    if problem is None and run["results"]:
        os.symlink(run["results"], os.path.join(folder, os.path.basename(run["results"])))
    if problem is not None:
        record["note"] = problem
        write_json(status_path, record)
        say(f"{run['name']}: {problem}")
        return 1
    prefix, name = database_prefix(run, folder)
    args = [plan["program"], "/INTERFACE=LINE", f"/PREFIX={prefix}", f"/NAME={name}",
            f"/STATUS={run['status']}", f"/COMMAND-FILE={run['commands']}"]
    began = time.monotonic()
    try:
        with open(os.path.join(folder, OUTPUT_FILE), "wb") as output, open(os.devnull, "rb") as nothing:
            code = subprocess.call(args, cwd=folder, stdin=nothing, stdout=output, stderr=subprocess.STDOUT)
    except OSError as e:
        record["note"] = f"the program could not be started: {e}"
        write_json(status_path, record)
        say(f"{run['name']}: {record['note']}")
        return 1
    record["wall"] = time.monotonic() - began
    if makes:
        mark_made(run, folder)
    if code < 0:
        record["signal"] = -code
        record["note"] = f"stopped by signal {-code}"
    else:
        record["exit"] = code
    write_json(status_path, record)
    print(f"{run['name']}: {'exit ' + str(code) if code >= 0 else record['note']} "
          f"after {record['wall']:.1f} s", flush=True)
    os.close(lock)
    return code if code >= 0 else 128 - code


# ---- the print files --------------------------------------------------------------------

NUMBER = re.compile(r"^[-+]?(\d+\.?\d*|\.\d+)([EeDd][-+]?\d+|[-+]\d{3})?$")


def value_of(cell):
    """The value of a printed number; infinity for a field of stars (a value
    too large for its field); None for anything else."""
    if cell and set(cell) == {"*"}:
        return float("inf")
    if not NUMBER.match(cell):
        return None
    text = cell.upper().replace("D", "E")
    m = re.match(r"^(.*\d)([-+]\d{3})$", text)
    if m and "E" not in text:
        text = m.group(1) + "E" + m.group(2)
    try:
        return float(text)
    except ValueError:
        return None


def figure_kind(heading):
    """'usage' for a usage-factor column, 'damage' for the damage column."""
    if heading.startswith(("Usf", "UF")):
        return "usage"
    if heading == "Damage":
        return "damage"
    return None


def words(line):
    """The words of a printed line with their columns, first and after last."""
    return [(m.group(0), m.start(), m.end()) for m in re.finditer(r"\S+", line)]


def heading_of(word, heads):
    """The heading under which a printed word stands: a field's heading and
    its value share the field's columns (a value stands to the right, a
    heading in the middle), and fields do not share columns."""
    best, most = None, 0
    for h, s, e in heads:
        overlap = min(e, word[2]) - max(s, word[1])
        if overlap > most:
            best, most = h, overlap
    return best


def run_name(title):
    for i, line in enumerate(title[:-1]):
        at = line.find("Run:")
        if at >= 0:
            found = title[i + 1][at:].split()
            return found[0] if found else ""
    return ""


def read_print_file(path):
    """Every usage factor and damage of the result tables of a print file,
    as (kind, printed text, value, run, what, file:line, column heading).

    A page starts with a form feed; a table's page has its title lines up to
    the one that ends with "SUB PAGE:", a blank line, one heading line per
    line of a record, and a line of dashes.  The records follow, each of as
    many lines as there are heading lines, and a blank line ends the rows of
    one member or joint; the first column names it (on its first record)."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    starts = [i for i, l in enumerate(lines) if l.startswith("\f")]
    figures = []
    for p, top in enumerate(starts):
        bottom = starts[p + 1] if p + 1 < len(starts) else len(lines)
        sub = next((i for i in range(top, bottom) if "SUB PAGE:" in lines[i]), None)
        if sub is None:
            continue
        dash = next((i for i in range(sub + 1, bottom)
                     if len(lines[i].strip()) >= 10 and set(lines[i].strip()) == {"-"}), None)
        if dash is None or dash < sub + 3:
            continue
        heads = [words(l) for l in lines[sub + 2:dash]]
        if not heads[0] or not any(figure_kind(h) for line in heads for h, _, _ in line):
            continue
        run = run_name(lines[top:sub + 1])
        first = heads[0][0]
        i, what = dash + 1, ""
        while i < bottom:
            if not lines[i].strip():
                i, what = i + 1, ""
                continue
            for k, line in enumerate(lines[i:min(i + len(heads), bottom)]):
                for word in words(line):
                    heading = heading_of(word, heads[k])
                    if k == 0 and heading == first[0] and word[1] < first[2]:
                        what = f"{first[0].lower()} {word[0]}"
                    kind = figure_kind(heading or "")
                    value = value_of(word[0]) if kind else None
                    if value is not None:
                        figures.append((kind, word[0], value, run, what,
                                        f"{os.path.basename(path)}:{i + k + 1}", heading))
            i += len(heads)
    return figures


def highest(figures, kind):
    """The figure of KIND with the highest value, the first of equals."""
    best = None
    for f in figures:
        if f[0] == kind and (best is None or f[2] > best[2]):
            best = f
    return best


# ---- the summary ------------------------------------------------------------------------

def gather(runs, out, ran):
    """One summary row per run of the manifest, from what its folder holds;
    RAN names the runs that ran this time."""
    rows = []
    for r in runs:
        folder = os.path.join(out, r["name"])
        record = read_json(os.path.join(folder, STATUS_FILE))
        prints = sorted(e for e in os.listdir(folder) if e.upper().endswith(".LIS")) if os.path.isdir(folder) else []
        figures, unread = [], []
        for p in prints:
            try:
                figures += read_print_file(os.path.join(folder, p))
            except OSError as e:
                unread.append(f"{p} could not be read: {e.strerror}")
        journal = r["database"][:-4] + ".JNL"
        row = {"run": r["name"], "exit": "", "wall_s": "", "note": "",
               "usage": "", "usage_at": "", "usage_file": "",
               "damage": "", "damage_at": "", "damage_file": "",
               "print_files": ";".join(os.path.join(folder, p) for p in prints),
               "journal": journal if os.path.exists(journal) else "",
               "database": r["database"], "output": os.path.join(folder, OUTPUT_FILE)}
        if record is None:
            row["note"] = "not finished" if os.path.exists(os.path.join(folder, OUTPUT_FILE)) else "did not run"
        else:
            if record.get("exit") is not None:
                row["exit"] = str(record["exit"])
            if record.get("wall") is not None:
                # To the millisecond: a run refused at its first command
                # takes less than the tenth the summary table shows.
                row["wall_s"] = f"{record['wall']:.3f}"
            notes = [record.get("note", ""), "" if r["name"] in ran else "from an earlier run"]
            row["note"] = "; ".join(n for n in notes if n)
        row["note"] = "; ".join([n for n in [row["note"]] if n] + unread)
        for kind in ("usage", "damage"):
            f = highest(figures, kind)
            if f:
                # A usage factor says which one it is: the columns of a
                # table are not all its governing usage.
                at = (f[3], f[4], f[6] if kind == "usage" else "")
                row[kind], row[kind + "_at"], row[kind + "_file"] = f[1], " ".join(x for x in at if x), f[5]
        rows.append(row)
    return rows


CSV_FIELDS = ["run", "exit", "wall_s", "usage", "usage_at", "usage_file", "damage", "damage_at",
              "damage_file", "print_files", "journal", "database", "output", "note"]


def summary_text(rows, out):
    head = ["Run", "Exit", "Wall s", "Usage", "at", "Damage", "at", "Print files", "Journal", "Note"]
    table = [head]
    for r in rows:
        prints = " ".join(os.path.relpath(p, out) for p in r["print_files"].split(";") if p)
        journal = os.path.relpath(r["journal"], out) if r["journal"] else ""
        wall = f"{float(r['wall_s']):.1f}" if r["wall_s"] else "-"
        table.append([r["run"], r["exit"] or "-", wall, r["usage"] or "-", r["usage_at"],
                      r["damage"] or "-", r["damage_at"], prints or "-", journal or "-", r["note"]])
    widths = [max(len(t[c]) for t in table) for c in range(len(head))]
    right = {1, 2, 3, 5}
    lines = []
    for t in table:
        cells = [t[c].rjust(widths[c]) if c in right else t[c].ljust(widths[c]) for c in range(len(head))]
        lines.append("  ".join(cells).rstrip())
    failed = [r["run"] for r in rows if r["exit"] != "0"]
    lines.append("")
    lines.append(f"{len(rows) - len(failed)} of {len(rows)} runs ended with 0"
                 + (f"; not: {' '.join(failed)}" if failed else ""))
    lines.append(f"Print files and journals are named from {out}")
    return "\n".join(lines) + "\n"


def write_summary(rows, out):
    text = summary_text(rows, out)
    with open(os.path.join(out, "summary.txt"), "w", encoding="utf-8") as f:
        f.write(text)
    with open(os.path.join(out, "summary.csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.DictWriter(f, fieldnames=CSV_FIELDS)
        w.writeheader()
        w.writerows(rows)
    return text


# ---- the batch --------------------------------------------------------------------------

def slurm_job_running(out):
    """The id of a job array of an earlier call that Slurm still runs."""
    try:
        with open(os.path.join(out, JOB_FILE), encoding="utf-8") as f:
            job = f.read().strip()
    except OSError:
        return None
    if not job or shutil.which("squeue") is None:
        return None
    r = subprocess.run(["squeue", "-h", "-j", job, "-o", "%i"], capture_output=True, text=True)
    return job if r.returncode == 0 and r.stdout.strip() else None


def run_local(out, todo, jobs):
    command = ["parallel", "--will-cite", "--quote", "--halt", "never", "--jobs", str(jobs),
               sys.executable, TOOL, "--run-one", out, "{}", ":::"] + [str(i) for i in todo]
    subprocess.call(command, stdin=subprocess.DEVNULL)


def ranges(indices):
    """Sorted indices as the ranges of a job array: 0-3,5,7-8."""
    found = []
    for i in indices:
        if found and found[-1][1] == i - 1:
            found[-1][1] = i
        else:
            found.append([i, i])
    return [f"{a}-{b}" if b > a else str(a) for a, b in found]


def run_slurm(out, todo, options):
    folder = os.path.join(out, "slurm")
    os.makedirs(folder, exist_ok=True)
    array = ",".join(ranges(todo)) + (f"%{options.jobs}" if options.jobs else "")
    lines = ["#!/bin/sh", "#SBATCH --job-name=kvbatch", f"#SBATCH --array={array}",
             f"#SBATCH --output={folder}/task-%A_%a.out", f"#SBATCH --chdir={out}"]
    for option, value in (("cpus-per-task", options.cpus_per_task), ("mem", options.mem),
                          ("time", options.time), ("partition", options.partition)):
        if value:
            lines.append(f"#SBATCH --{option}={value}")
    lines.append(f"exec {shlex.quote(sys.executable)} {shlex.quote(TOOL)} --run-one {shlex.quote(out)} "
                 f'"$SLURM_ARRAY_TASK_ID"')
    script = os.path.join(folder, "batch.sbatch")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    r = subprocess.run(["sbatch", "--parsable", script], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    job = r.stdout.strip().split(";")[0] if r.returncode == 0 else ""
    if not job:
        say(f"sbatch did not take the job array (status {r.returncode}): the runs did not run\n"
            + r.stderr.strip())
        return
    # From here on the array runs whatever becomes of this call: an interrupt
    # that comes while the job's id is written down must say so too.
    try:
        with open(os.path.join(out, JOB_FILE), "w", encoding="utf-8") as f:
            f.write(job + "\n")
        print(f"kvbatch: Slurm job {job}, {len(todo)} tasks", flush=True)
        wait_for(job)
    except KeyboardInterrupt:
        say(f"the Slurm job {job} goes on (scancel {job} stops it); the batch is refused until it has ended")
        raise


def wait_for(job):
    """Returns when no task of the job array is pending or running any more
    (or when Slurm has not answered for minutes).  The polls start often, for
    short runs, and thin out to one in 15 s."""
    delay, silent = 0.25, 0
    while True:
        r = subprocess.run(["squeue", "-h", "-j", job, "-o", "%i"], capture_output=True, text=True,
                           stdin=subprocess.DEVNULL)
        if r.returncode == 0:
            silent = 0
            if not r.stdout.strip():
                return
        elif "Invalid job id" in r.stderr:
            return  # ended long enough ago to be forgotten
        else:
            silent += 1
            if silent >= 20:
                say(f"Slurm does not answer about job {job}: {r.stderr.strip()}; the summary shows what has ended")
                return
        time.sleep(delay)
        delay = min(delay * 1.5, 15.0)


def main(argv):
    if argv[:1] == ["--run-one"]:
        if len(argv) != 3 or not argv[2].isdigit():
            say("usage: kvbatch.py --run-one BATCH INDEX")
            return 2
        return run_one(os.path.abspath(argv[1]), int(argv[2]))
    parser = argparse.ArgumentParser(prog="kvbatch.py", description=__doc__.split("\n\n")[0])
    parser.add_argument("manifest")
    parser.add_argument("--out", help="the batch folder (default: the manifest's path with .runs)")
    parser.add_argument("--program", default=os.environ.get("KOLVANTER", DEFAULT_PROGRAM),
                        help="the kolvanter program (default: $KOLVANTER or the tree's build/run)")
    parser.add_argument("--jobs", type=int, help="runs at once (default here: the cores; Slurm: no limit)")
    parser.add_argument("--resume", action="store_true", help="run only what did not end with 0")
    parser.add_argument("--slurm", action="store_true", help="run as a Slurm job array and wait for it")
    parser.add_argument("--cpus-per-task", help="Slurm: cores of each task")
    parser.add_argument("--mem", help="Slurm: memory of each task (as sbatch --mem)")
    parser.add_argument("--time", help="Slurm: time limit of each task (as sbatch --time)")
    parser.add_argument("--partition", help="Slurm: the partition")
    options = parser.parse_args(argv)
    if options.jobs is not None and options.jobs < 1:
        parser.error("--jobs takes a number above 0")
    if not options.slurm and any((options.cpus_per_task, options.mem, options.time, options.partition)):
        parser.error("--cpus-per-task, --mem, --time and --partition are options of --slurm")
    out = os.path.abspath(options.out or os.path.splitext(options.manifest)[0] + ".runs")
    program = os.path.abspath(options.program)
    try:
        runs = read_manifest(options.manifest)
        if not (os.path.isfile(program) and os.access(program, os.X_OK)):
            raise Refused(f"the program {program} is not there (build it, or name it with --program)")
        need = ["sbatch"] if options.slurm else ["parallel"]
        missing = [t for t in need if shutil.which(t) is None]
        if missing:
            raise Refused(f"{' '.join(missing)} is not installed (Debian: "
                          f"{'slurm-client' if options.slurm else 'parallel'})")
        os.makedirs(out, exist_ok=True)
        lock_path = os.path.join(out, ".lock")
        open(lock_path, "a").close()
        lock = try_lock(lock_path, exclusive=True)
        if lock is None:
            raise Refused(f"another batch is running in {out}")
        job = slurm_job_running(out)
        if job:
            raise Refused(f"the Slurm job {job} of an earlier call still runs in {out}: wait for it or cancel it")
        todo = []
        for i, r in enumerate(runs):
            record = read_json(os.path.join(out, r["name"], STATUS_FILE))
            done = record is not None and record.get("exit") == 0 and record.get("definition") == definition(r, program)
            if not (options.resume and done):
                todo.append(i)
        check_runs(runs, out, set(todo))
    except Refused as e:
        say(str(e))
        return 2
    write_json(os.path.join(out, PLAN_FILE), {"program": program, "runs": runs})
    if todo:
        # What a run left the last time must not count as this time's.
        for i in todo:
            folder = os.path.join(out, runs[i]["name"])
            if os.path.isdir(folder):
                clear_folder(folder, KEEP)
        try:
            if options.slurm:
                run_slurm(out, todo, options)
            else:
                run_local(out, todo, options.jobs or os.cpu_count() or 1)
        except KeyboardInterrupt:
            # The summary says what became of each run all the same.
            say("interrupted: the summary shows what each run had done by then")
    else:
        print("kvbatch: every run ended with 0 before: nothing to run", flush=True)
    rows = gather(runs, out, {runs[i]["name"] for i in todo})
    sys.stdout.write(write_summary(rows, out))
    os.close(lock)
    return 0 if all(r["exit"] == "0" for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
