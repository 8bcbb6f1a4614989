#!/usr/bin/env python3
"""The batch tool on the sample jacket and on generated jackets, through GNU
parallel and through a Slurm cluster of one node started here.

    kvbatch_test.py PROGRAM MAKE_JACKET [unittest arguments]

Under CI=true a missing GNU parallel, Slurm or munge fails the tests that
need them instead of skipping them.
"""
import csv
import fcntl
import hashlib
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.normpath(os.path.join(HERE, "..", ".."))
TOOL = os.path.join(TREE, "tools", "kvbatch.py")
sys.path.insert(0, os.path.join(TREE, "tools"))
import kvbatch  # noqa: E402

PROGRAM = MAKE_JACKET = None
CI = os.environ.get("CI") == "true"


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None and not os.path.exists(os.path.join("/usr/sbin", t))]
    if not missing:
        return
    message = f"{' '.join(missing)} not installed (test.sh installs them as root)"
    if CI:
        raise AssertionError(message)
    raise unittest.SkipTest(message)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def batch(*args, env=None):
    return subprocess.run([sys.executable, TOOL, "--program", PROGRAM, *args], capture_output=True,
                          text=True, env=env, stdin=subprocess.DEVNULL)


def summary(folder):
    with open(os.path.join(folder, "summary.csv"), encoding="utf-8") as f:
        return {row["run"]: row for row in csv.DictReader(f)}


def make_jacket(folder, name, *size):
    args = [MAKE_JACKET, *size, name] if size else [MAKE_JACKET, os.path.join(TREE, "examples", "jacket.txt"), name]
    subprocess.run(args, cwd=folder, check=True, capture_output=True)


# ---- an independent reading of the print files -------------------------------------------
# The prints of these tests are chosen so that a plain reading finds their
# figures: at the SUMMARY level every number with three decimals in the rows
# of a code-check result table is a usage factor, and the damage of a member
# fatigue print is the first number after the member's position.

def result_rows(path, fatigue):
    """(line number, line) of the rows of the code-check or (FATIGUE) the
    fatigue result tables of a print file."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    rows, table, body, title = [], False, False, None
    for n, line in enumerate(lines, 1):
        if line.startswith("\f"):
            table = body = False
            title = None
        elif title is None and line.strip() and not line.startswith(" DATE:"):
            title = line
        elif "Run:" in line:
            table = ("fatigue" in title) == fatigue
        elif table and re.fullmatch(r" -{10,}", line):
            body = True
        elif body:
            rows.append((n, line))
    return rows


def usage_factors(path):
    return [(float(w), w, n) for n, line in result_rows(path, False) for w in line.split()
            if re.fullmatch(r"\d+\.\d{3}", w)]


def damages(path):
    found = []
    for n, line in result_rows(path, True):
        m = re.match(r"^ (\S+)\s+PIPE\s+\S+\s+(\d\.\d\dE[-+]\d\d)", line)
        if m:
            found.append((float(m.group(2)), m.group(2), n, m.group(1)))
    return found


class PrintFigures:
    def assertFiguresMatchPrints(self, row):
        """The row's highest usage and damage are the highest of its prints."""
        prints = [p for p in row["print_files"].split(";") if p]
        usage = [u for p in prints for u in usage_factors(p)]
        damage = [d for p in prints for d in damages(p)]
        if usage:
            best = max(usage, key=lambda u: u[0])
            self.assertEqual(row["usage"], best[1], row)
            line = row["usage_file"].split(":")
            with open(os.path.join(os.path.dirname(prints[0]), line[0]), encoding="latin-1") as f:
                self.assertIn(row["usage"], f.read().split("\n")[int(line[1]) - 1].split())
        else:
            self.assertEqual(row["usage"], "", row)
        if damage:
            best = max(damage, key=lambda d: d[0])
            self.assertEqual(row["damage"], best[1], row)
            self.assertTrue(row["damage_at"].endswith(f"member {best[3]}"), row)
        else:
            self.assertEqual(row["damage"], "", row)


# ---- command files ------------------------------------------------------------------------

def transfer(results):
    return (f"FILE OPEN QIN-DIRECT-ACCESS ./ {results}\n"
            f"FILE TRANSFER 1 JACKET LOADS 'Batch model'\n"
            "SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\n")


PRINT_FILE = "SET PRINT FILE LANDSCAPE ./ CHECKS\n"
YIELD = ("SELECT MEMBERS ONLY ALL ;\nSELECT CODE-OF-PRACTICE API-AISC-WSD\n"
         "RUN YIELD-CHECK YIELD1 'Yield check'\n"
         "PRINT CODE-CHECK-RESULTS YIELD1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n")
LRFD = ("SELECT MEMBERS ONLY ALL ;\nSELECT CODE-OF-PRACTICE API-AISC-LRFD\n"
        "RUN MEMBER-CHECK LRFD1 'LRFD member check'\n"
        "PRINT CODE-CHECK-RESULTS LRFD1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n")
PUNCH = ("SELECT JOINTS ONLY ALL ;\nSELECT CODE-OF-PRACTICE API-AISC-WSD\n"
         "RUN PUNCH-CHECK PUNCH1 'Punch check'\n"
         "PRINT CODE-CHECK-RESULTS PUNCH1 SUMMARY WORST-LOADCASE-ALL-BRACES ABOVE 0.0 1.0 0.0 1.0\n")
STOCHASTIC = (
    "CREATE WAVE-STATISTICS WS1 'Three sea states' SCATTER-DIAGRAM PROBABILITY "
    "( ONLY 2.5 6.5 0.2 4.5 8.5 0.3 6.5 10.5 0.5 )\n"
    + "".join(f"ASSIGN WAVE-STATISTICS {d} WS1\nASSIGN WAVE-DIRECTION-PROBABILITY {d} 0.25\n"
              for d in (0, 90, 180, 270))
    + "CREATE SN-CURVE LOW USER 'Slope 3 through 1 MPa at 1E7 cycles' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
    "ASSIGN SN-CURVE MEMBER 1 SAME LOW\nSELECT MEMBERS ONLY ALL ;\n"
    "RUN FATIGUE-CHECK FAT1 'Stochastic fatigue'\n"
    "PRINT FATIGUE-CHECK-RESULTS FAT1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n")


def generated_batch(root):
    """Four runs on generated jackets, one of them failing on purpose (it
    names a code of practice that does not exist); the manifest's path."""
    make_jacket(root, "GEN", "--size", "40", "2")
    make_jacket(root, "WAVES", "--size", "40", "2", "--wave-frequencies", "4", "12", "--modes", "2")
    make_jacket(root, "BIG", "--size", "60", "3")
    write(os.path.join(root, "yield.jnl"), transfer("GEN") + PRINT_FILE + YIELD + "EXIT\n")
    write(os.path.join(root, "lrfd.jnl"), transfer("BIG") + PRINT_FILE + LRFD + YIELD + "EXIT\n")
    write(os.path.join(root, "fatigue.jnl"), transfer("WAVES") + PRINT_FILE + STOCHASTIC + "EXIT\n")
    write(os.path.join(root, "broken.jnl"), transfer("GEN") + PRINT_FILE + YIELD.replace("WSD", "WDS") + "EXIT\n")
    os.makedirs(os.path.join(root, "dbs"))
    manifest = os.path.join(root, "batch.txt")
    write(manifest, guide_block("kvbatch-manifest"))
    return manifest


def guide():
    with open(os.path.join(TREE, "doc", "guide.md"), encoding="utf-8") as f:
        return f.read()


def guide_block(info):
    """The text of the user's guide's block marked INFO."""
    text = guide()
    start = text.index(f"```{info}\n") + len(info) + 4
    return text[start:text.index("```", start)]


def odd_names_batch(root):
    """One run whose database folder and command file have names that a
    shell would take apart: a blank, "$(", ")" and ";"; the manifest's path."""
    make_jacket(root, "GEN", "--size", "40", "2")
    os.makedirs(os.path.join(root, "a $(touch PWNED1) b"))
    write(os.path.join(root, "t;touch PWNED2.jnl"), transfer("GEN") + PRINT_FILE + YIELD + "EXIT\n")
    manifest = os.path.join(root, "odd.txt")
    write(manifest, "'a $(touch PWNED1) b/ODD.MOD' 't;touch PWNED2.jnl' GEN.QIN odd\n")
    return manifest


class OddNameChecks:
    def check_odd_names(self, root, result):
        """The program opened the names as they are, and nothing of them ran."""
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        row = summary(os.path.join(root, "odd.runs"))["odd"]
        self.assertEqual(row["exit"], "0", row)
        self.assertNotEqual(row["usage"], "", row)
        folder = os.path.join(root, "a $(touch PWNED1) b")
        self.assertTrue(os.path.isfile(os.path.join(folder, "ODD.MOD")))
        self.assertTrue(os.path.isfile(os.path.join(folder, "ODD.JNL")))
        for where, _, files in os.walk(root):
            self.assertFalse({"PWNED1", "PWNED2.jnl"} & set(files), where)


class GeneratedChecks(PrintFigures):
    """What both fan-outs must give on the generated batch."""

    def check_generated(self, root, result):
        out = os.path.join(root, "batch.runs")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        rows = summary(out)
        self.assertEqual({k: v["exit"] for k, v in rows.items()},
                         {"yield40": "0", "lrfd60": "0", "fatigue40": "0", "broken": "2"})
        for name, row in rows.items():
            self.assertFiguresMatchPrints(row)
            self.assertTrue(os.path.isfile(row["journal"]), row)
            self.assertGreater(float(row["wall_s"]), 0.0)
        self.assertEqual(rows["broken"]["print_files"].count(";"), 0)
        self.assertNotEqual(rows["yield40"]["usage"], "")
        self.assertNotEqual(rows["lrfd60"]["usage"], "")
        self.assertEqual(rows["yield40"]["damage"], "")
        # The stochastic damage of member 1 on its weak SN curve is the
        # highest of the generated jacket (as the user's guide shows it).
        self.assertEqual((rows["fatigue40"]["damage"], rows["fatigue40"]["damage_at"]), ("5.42E-02", "FAT1 member 1"))
        text = result.stdout
        self.assertIn("3 of 4 runs ended with 0; not: broken", text)
        self.assertRegex(text, r"\nfatigue40 +0 +[\d.]+ +- +5\.42E-02 +FAT1 member 1 +fatigue40/CHECKS\.LIS +")
        with open(os.path.join(out, "summary.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), text[text.index("Run "):])
        # The summary is the user's guide's, but for the wall times.
        def unclocked(lines):
            return [re.sub(r"^(\S+ +\S+ +)[\d.]+ ", r"\1", line) for line in lines]
        shown = guide_block("kvbatch-summary").splitlines()
        got = text[text.index("Run "):].splitlines()[:len(shown)]
        self.assertEqual([line.split() for line in unclocked(got)], [line.split() for line in unclocked(shown)])
        with open(os.path.join(root, "yield.jnl"), encoding="utf-8") as f:
            self.assertIn("```\n" + f.read() + "```\n", guide())
        return out


# ---- GNU parallel -------------------------------------------------------------------------

class LocalBatch(unittest.TestCase, GeneratedChecks, OddNameChecks):
    def setUp(self):
        need("parallel")
        self.root = tempfile.mkdtemp(prefix="kvbatch")
        self.addCleanup(shutil.rmtree, self.root, True)

    def test_generated_jackets_with_one_run_failing_then_resumed(self):
        manifest = generated_batch(self.root)
        r = batch("--jobs", "3", manifest)
        out = self.check_generated(self.root, r)
        before = {n: digest(os.path.join(out, n, "status.json")) for n in ("yield40", "lrfd60", "fatigue40")}
        # Mended, the failed run alone runs again, on a database made anew.
        write(os.path.join(self.root, "broken.jnl"), transfer("GEN") + PRINT_FILE + YIELD + "EXIT\n")
        r = batch("--resume", manifest)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertRegex(r.stdout, r"^broken: exit 0 after")
        self.assertEqual(len(re.findall(r"^\S+: exit", r.stdout, re.M)), 1, r.stdout)
        rows = summary(out)
        self.assertEqual({k: v["exit"] for k, v in rows.items()}, dict.fromkeys(rows, "0"))
        self.assertEqual(rows["broken"]["usage"], rows["yield40"]["usage"])
        self.assertEqual(rows["yield40"]["note"], "from an earlier run")
        self.assertEqual(rows["broken"]["note"], "")
        for n, d in before.items():
            self.assertEqual(digest(os.path.join(out, n, "status.json")), d, n)
        for row in rows.values():
            self.assertFiguresMatchPrints(row)
        # Nothing left to do: the summary alone.
        r = batch("--resume", manifest)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("nothing to run", r.stdout)

    def test_sample_jacket_from_a_master_database_and_by_transfer(self):
        root = self.root
        make_jacket(root, "JACKET")
        os.makedirs(os.path.join(root, "master"))
        write(os.path.join(root, "master.jnl"), transfer("JACKET") +
              "DEFINE HYDROSTATIC-DATA WATER-DEPTH 50\nSELECT MEMBERS ONLY ALL ;\nEXIT\n")
        made = subprocess.run([PROGRAM, "/INTERFACE=LINE", "/PREFIX=master/", "/NAME=MASTER", "/STATUS=New",
                               "/COMMAND-FILE=master.jnl"], cwd=root, capture_output=True, stdin=subprocess.DEVNULL)
        self.assertEqual(made.returncode, 0, made.stdout)
        master = os.path.join(root, "master", "MASTER.MOD")
        kept = digest(master)
        cases = "SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\n"
        write(os.path.join(root, "yield.jnl"), cases + PRINT_FILE + YIELD + "EXIT\n")
        write(os.path.join(root, "lrfd.jnl"), cases + PRINT_FILE + LRFD + "EXIT\n")
        write(os.path.join(root, "both.jnl"), transfer("JACKET") + PRINT_FILE + YIELD + LRFD + PUNCH + "EXIT\n")
        os.makedirs(os.path.join(root, "dbs"))
        manifest = os.path.join(root, "jacket.txt")
        # The copies of the master find its results file in their folders.
        write(manifest, "dbs/WSD.MOD  yield.jnl  JACKET.QIN  wsd  from=master/MASTER.MOD\n"
                        "dbs/LRFD.MOD lrfd.jnl   JACKET.QIN  lrfd from=master/MASTER.MOD\n"
                        "dbs/BOTH.MOD both.jnl   JACKET.QIN\n")
        r = batch("--jobs", "2", manifest)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        rows = summary(os.path.join(root, "jacket.runs"))
        self.assertEqual(list(rows), ["wsd", "lrfd", "BOTH"])
        # The sample's figures: the WSD yield check's highest usage is a leg
        # under the storm, 0.491 (legs 103 and 104 alike to the third
        # decimal); the LRFD member check's is 0.373 in leg 103.
        self.assertEqual(rows["wsd"]["usage"], "0.491")
        self.assertIn(rows["wsd"]["usage_at"], ("YIELD1 member 103 UsfNorm", "YIELD1 member 104 UsfNorm"))
        self.assertEqual((rows["lrfd"]["usage"], rows["lrfd"]["usage_at"]), ("0.373", "LRFD1 member 103 UFgove"))
        # Beside them the punch check's print gives the brace ends at joint
        # 7 a factor of API 4.1-1 (Usfac1) of 0.961, above the run's
        # governing usage there (0.126, with the geometry validity range
        # off): the summary takes the print's highest and names its column.
        self.assertEqual((rows["BOTH"]["usage"], rows["BOTH"]["usage_at"]), ("0.961", "PUNCH1 joint 7 Usfac1"))
        for row in rows.values():
            self.assertEqual(row["exit"], "0")
            self.assertFiguresMatchPrints(row)
        self.assertEqual(digest(master), kept)
        with open(rows["wsd"]["journal"], encoding="latin-1") as f:
            self.assertIn("SET PRINT FILE", f.read())

        # A database put in the place of one that the batch made is never
        # overwritten: the batch is refused before anything starts.
        wsd = os.path.join(root, "dbs", "WSD.MOD")
        shutil.copyfile(master, wsd + ".new")
        os.replace(wsd + ".new", wsd)
        r = batch(manifest)
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertIn("dbs/WSD.MOD exists and this batch did not make it", r.stderr)
        self.assertEqual(digest(wsd), kept)
        self.assertEqual(r.stdout, "")

    def test_names_a_shell_would_take_apart_are_opened_as_they_are(self):
        manifest = odd_names_batch(self.root)
        self.check_odd_names(self.root, batch(manifest))

    def test_a_run_stopped_by_a_signal_runs_again_on_resume(self):
        root = self.root
        make_jacket(root, "JACKET")
        os.makedirs(os.path.join(root, "dbs"))
        # The session is killed after its transfer, as by a node that fails.
        write(os.path.join(root, "yield.jnl"), transfer("JACKET") + PRINT_FILE + YIELD + "EXIT\n")
        write(os.path.join(root, "killed.jnl"), transfer("JACKET") + "! kill -KILL $PPID\n" + YIELD + "EXIT\n")
        manifest = os.path.join(root, "batch.txt")
        write(manifest, "dbs/OK.MOD yield.jnl JACKET.QIN ok\ndbs/K.MOD killed.jnl JACKET.QIN killed\n")
        r = batch(manifest)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        rows = summary(os.path.join(root, "batch.runs"))
        self.assertEqual((rows["killed"]["exit"], rows["killed"]["note"]), ("", "stopped by signal 9"))
        self.assertNotEqual(rows["killed"]["wall_s"], "")
        self.assertRegex(r.stdout, r"\nkilled +- +[\d.]+ +- +- +- +\.\./dbs/K\.JNL +stopped by signal 9\n")
        self.assertTrue(os.path.exists(os.path.join(root, "dbs", "K.MOD")))
        write(os.path.join(root, "killed.jnl"), transfer("JACKET") + PRINT_FILE + YIELD + "EXIT\n")
        r = batch("--resume", manifest)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        rows = summary(os.path.join(root, "batch.runs"))
        self.assertEqual((rows["killed"]["exit"], rows["killed"]["usage"]), ("0", "0.491"))

    def test_refused_before_anything_starts(self):
        root = self.root
        os.makedirs(os.path.join(root, "dbs"))
        os.symlink("dbs", os.path.join(root, "same"))
        for f in ("a.jnl", "JACKET.QIN"):
            write(os.path.join(root, f), "EXIT\n")
        write(os.path.join(root, "dbs", "OLD.MOD"), "a model database of someone\n")
        long_folder = os.path.join(root, "x" * 70)
        os.makedirs(long_folder)
        cases = [
            ("dbs/A.MOD a.jnl JACKET.QIN A\ndbs/../dbs/A.MOD a.jnl JACKET.QIN B\n",
             "dbs/A.MOD is written by runs A and B: a database has one writer"),
            ("dbs/A.MOD a.jnl JACKET.QIN A\nsame/A.MOD a.jnl JACKET.QIN B\n", "is written by runs A and B"),
            ("dbs/OLD.MOD a.jnl - A\ndbs/B.MOD a.jnl - B from=dbs/OLD.MOD\n",
             "run B copies the database " + os.path.join(root, "dbs", "OLD.MOD") + " that run A writes"),
            ("dbs/OLD.MOD a.jnl JACKET.QIN\n", "dbs/OLD.MOD exists and this batch did not make it"),
            ("dbs/C.MOD a.jnl - C from=dbs/OLD.MOD\ndbs/OLD.MOD a.jnl - D from=dbs/C.MOD\n",
             "run C copies the database"),
            ("dbs/NONE.MOD a.jnl -\n", "dbs/NONE.MOD does not exist"),
            ("dbs/A.MOD missing.jnl JACKET.QIN\n", "missing.jnl does not exist"),
            ("dbs/A.MOD a.jnl MISSING.QIN\n", "MISSING.QIN does not exist"),
            ("dbs/A.mod a.jnl JACKET.QIN\n", "is not a file name ending in .MOD"),
            ("nowhere/A.MOD a.jnl JACKET.QIN\n", "the folder of the database"),
            ("dbs/A.MOD a.jnl JACKET.QIN R\ndbs/B.MOD a.jnl JACKET.QIN R\n", "have the same name R"),
            ("dbs/A.MOD a.jnl JACKET.QIN 'a b'\n", "a run name is letters"),
            ("dbs/A.MOD a.jnl JACKET.QIN slurm\n", "a run name is letters"),
            ("dbs/A.MOD\n", "batch.txt:1: expected DATABASE COMMAND-FILE"),
            ("dbs/A.MOD a.jnl 'JACKET.QIN\n", "batch.txt:1: No closing quotation"),
            ("% nothing\n", "names no run"),
            (f"{long_folder}/LONGNAME.MOD a.jnl JACKET.QIN\n", "is longer than the program takes (80 characters)"),
            ("batch.runs/A/A.MOD a.jnl JACKET.QIN\n", "lies in the batch folder"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                manifest = os.path.join(root, "batch.txt")
                write(manifest, text)
                os.makedirs(os.path.join(root, "batch.runs", "A"), exist_ok=True)
                r = batch(manifest)
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                self.assertIn(message, r.stderr)
                self.assertEqual(r.stdout, "")
                self.assertEqual(sorted(os.listdir(os.path.join(root, "dbs"))), ["OLD.MOD"])
                self.assertFalse(os.path.exists(os.path.join(root, "batch.runs", "plan.json")))
                with open(os.path.join(root, "dbs", "OLD.MOD"), encoding="utf-8") as f:
                    self.assertEqual(f.read(), "a model database of someone\n")
        # Two batches in one batch folder at once would clear each other's runs.
        write(manifest, "dbs/A.MOD a.jnl JACKET.QIN\n")
        with open(os.path.join(root, "batch.runs", ".lock"), "a") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            r = batch(manifest)
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertIn("another batch is running in", r.stderr)
        self.assertFalse(os.path.exists(os.path.join(root, "dbs", "A.MOD")))
        r = batch("--jobs", "0", manifest)
        self.assertEqual(r.returncode, 2)
        r = batch("--mem", "1G", manifest)
        self.assertEqual(r.returncode, 2)
        self.assertIn("options of --slurm", r.stderr)


# ---- the print files ------------------------------------------------------------------------

PAGE = ("\f\n DATE: 17-DEC-2026 TIME: 04:56:51   PROGRAM: QUELM    KOLVANTER 3.6-02   7-JUN-2011  PAGE:     {page}\n"
        " \n \n"
        "                                    MEMBER check: API/AISC-LRFD, 1993/1999\n"
        "                                    Run:      Superelement:     Loadset:\n"
        "                                    {run:<10}JACKET            LOADS\n"
        "                                    Usage factor: Above   0.00               SUB PAGE:     2\n"
        " \n"
        " Member   LoadCase CND Type     Joint/Po Outcome  UFgove  UFAx/1/C    fa\n"
        "           Phase       SctNam                     UFnorm  UFMy/2     Fa/fh\n"
        " ---------------------------------------------------------------------------\n")


class PrintFiles(unittest.TestCase):
    def read(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".LIS", delete=False, encoding="latin-1") as f:
            f.write(text)
        self.addCleanup(os.remove, f.name)
        return kvbatch.read_print_file(f.name), os.path.basename(f.name)

    def test_figures_of_records_over_pages(self):
        text = (PAGE.format(page=1, run="R1") +
                " 103      2            PIPE     3            Stab   0.373   0.107  -2.07E+07\n"
                "                       LEG                          0.000   0.516   2.28E+08\n"
                "          2            PIPE     0.50         Stab   0.374   0.108  -2.07E+07\n"
                "                                                    0.000   0.266   2.28E+08\n"
                " \n" + PAGE.format(page=2, run="R1") +
                " 7        1            PIPE     3            Not checked: no section 1.500\n"
                "                       LEG                                          2.28E+08\n"
                " \n"
                " 8        1            PIPE     3            Stab   *******   0.107  -9.99E+99\n"
                "                       LEG                          0.000   0.266   2.28E+08\n")
        figures, name = self.read(text)
        # Member 103: both positions, the second without its name, and the
        # usage factor of the second line (UFMy/2) the highest of them.
        self.assertEqual([(f[1], f[4]) for f in figures[:8]],
                         [("0.373", "member 103"), ("0.107", "member 103"), ("0.000", "member 103"),
                          ("0.516", "member 103"), ("0.374", "member 103"), ("0.108", "member 103"),
                          ("0.000", "member 103"), ("0.266", "member 103")])
        self.assertEqual(kvbatch.highest(figures[:8], "usage")[1:],
                         ("0.516", 0.516, "R1", "member 103", f"{name}:14", "UFMy/2"))
        # A long outcome holds no figure; a field of stars is above them all.
        self.assertEqual(kvbatch.highest(figures, "usage")[1:5], ("*******", float("inf"), "R1", "member 8"))
        self.assertNotIn("1.500", [f[1] for f in figures])
        self.assertFalse([f for f in figures if f[1].endswith("E+08") or f[1].endswith("E+07")])

    def test_printed_numbers(self):
        cases = [("0.491", 0.491), ("5.42E-02", 0.0542), ("1.00-100", 1e-100), ("2.5D+01", 25.0),
                 ("*******", float("inf")), ("-", None), ("LEG", None), ("1.2.3", None), ("", None)]
        for text, value in cases:
            with self.subTest(text=text):
                self.assertEqual(kvbatch.value_of(text), value)


class Summary(unittest.TestCase):
    def test_a_run_ended_within_a_tenth_keeps_its_time(self):
        # A run refused at its first command may end in less than the tenth
        # of a second the summary table shows: the table rounds, the rows
        # of summary.csv keep the milliseconds.
        out = tempfile.mkdtemp(prefix="kvbatch")
        self.addCleanup(shutil.rmtree, out, True)
        os.makedirs(os.path.join(out, "quick"))
        write(os.path.join(out, "quick", kvbatch.STATUS_FILE), '{"exit": 2, "wall": 0.04, "note": ""}')
        rows = kvbatch.gather([{"name": "quick", "database": os.path.join(out, "quick", "Q.MOD")}], out, {"quick"})
        self.assertEqual(rows[0]["wall_s"], "0.040")
        self.assertRegex(kvbatch.summary_text(rows, out), r"\nquick +2 +0\.0 ")


# ---- Slurm ----------------------------------------------------------------------------------

def free_ports(count):
    socks = [socket.socket() for _ in range(count)]
    for s in socks:
        s.bind(("127.0.0.1", 0))
    ports = [s.getsockname()[1] for s in socks]
    for s in socks:
        s.close()
    return ports


class Cluster:
    """munged, slurmctld and slurmd of a one-node cluster of its own, in a
    folder of its own, on free ports of localhost."""

    def __init__(self, folder):
        self.dir = folder
        self.conf = os.path.join(folder, "slurm.conf")
        self.pids = []
        for sub in ("munge", "state", "spool", "log"):
            os.makedirs(os.path.join(folder, sub), mode=0o700)
        key = os.path.join(folder, "munge", "munge.key")
        with open(os.open(key, os.O_WRONLY | os.O_CREAT, 0o600), "wb") as f:
            f.write(os.urandom(1024))
        self.socket = os.path.join(folder, "munge", "munge.sock")
        user = os.environ.get("USER") or subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
        ctld, slurmd = free_ports(2)
        d = folder
        write(self.conf, "\n".join([
            "ClusterName=kvbatch", "SlurmctldHost=localhost(127.0.0.1)",
            f"SlurmctldPort={ctld}", f"SlurmdPort={slurmd}",
            "AuthType=auth/munge", f"AuthInfo=socket={self.socket}", "CredType=cred/munge",
            f"SlurmUser={user}", f"SlurmdUser={user}",
            f"StateSaveLocation={d}/state", f"SlurmdSpoolDir={d}/spool",
            f"SlurmctldPidFile={d}/slurmctld.pid", f"SlurmdPidFile={d}/slurmd.pid",
            f"SlurmctldLogFile={d}/log/slurmctld.log", f"SlurmdLogFile={d}/log/slurmd.log",
            "ProctrackType=proctrack/linuxproc", "TaskPlugin=task/none",
            "JobAcctGatherType=jobacct_gather/none", "AccountingStorageType=accounting_storage/none",
            "JobCompType=jobcomp/none", "SchedulerType=sched/builtin",
            "SelectType=select/cons_tres", "SelectTypeParameters=CR_Core_Memory", "DefMemPerCPU=100",
            "SlurmdParameters=config_overrides", "ReturnToService=2", "MpiDefault=none",
            "SwitchType=switch/none", "MailProg=/bin/true",
            "NodeName=kvnode NodeHostname=localhost NodeAddr=127.0.0.1 CPUs=4 RealMemory=4000 State=UNKNOWN",
            "PartitionName=batch Nodes=kvnode Default=YES MaxTime=INFINITE State=UP", ""]))
        self.env = {**os.environ, "SLURM_CONF": self.conf}

    def daemon(self, args, pidfile):
        subprocess.run(args, env=self.env, check=True, capture_output=True, stdin=subprocess.DEVNULL)
        self.pids.append(pidfile)

    def start(self):
        sbin = lambda name: shutil.which(name) or os.path.join("/usr/sbin", name)  # noqa: E731
        m = os.path.join(self.dir, "munge")
        self.daemon([sbin("munged"), "--force", f"--socket={self.socket}", f"--key-file={m}/munge.key",
                     f"--log-file={m}/munged.log", f"--pid-file={m}/munged.pid", f"--seed-file={m}/munged.seed"],
                    f"{m}/munged.pid")
        self.daemon([sbin("slurmctld"), "-i"], os.path.join(self.dir, "slurmctld.pid"))
        self.daemon([sbin("slurmd"), "-N", "kvnode"], os.path.join(self.dir, "slurmd.pid"))
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            r = subprocess.run(["sinfo", "-h", "-o", "%T"], env=self.env, capture_output=True, text=True)
            if r.stdout.strip() == "idle":
                return
            time.sleep(0.2)
        raise AssertionError("the Slurm node did not come up:\n" + self.logs())

    def logs(self):
        text = ""
        for log in ("log/slurmctld.log", "log/slurmd.log", "munge/munged.log"):
            try:
                with open(os.path.join(self.dir, log), encoding="utf-8", errors="replace") as f:
                    text += f"== {log}\n" + "".join(f.readlines()[-20:])
            except OSError:
                pass
        return text

    def stop(self):
        """Stops the daemons it started, the last started first."""
        for pidfile in reversed(self.pids):
            try:
                with open(pidfile, encoding="utf-8") as f:
                    pid = int(f.read().strip())
                os.kill(pid, signal.SIGTERM)
            except (OSError, ValueError):
                continue
            deadline = time.monotonic() + 15
            while time.monotonic() < deadline:
                try:
                    os.kill(pid, 0)
                except OSError:
                    break
                time.sleep(0.1)
            else:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
        self.pids = []


class SlurmBatch(unittest.TestCase, GeneratedChecks, OddNameChecks):
    @classmethod
    def setUpClass(cls):
        need("sbatch", "squeue", "sinfo", "slurmctld", "slurmd", "munged")
        cls.folder = tempfile.mkdtemp(prefix="kvslurm")
        cls.addClassCleanup(shutil.rmtree, cls.folder, True)
        cls.cluster = Cluster(os.path.join(cls.folder, "cluster"))
        cls.addClassCleanup(cls.cluster.stop)
        cls.cluster.start()

    def test_generated_jackets_as_a_job_array(self):
        root = os.path.join(self.folder, "batch")
        os.makedirs(root)
        manifest = generated_batch(root)
        r = batch("--slurm", "--cpus-per-task", "1", "--mem", "400", "--time", "10", manifest, env=self.cluster.env)
        out = self.check_generated(root, r)
        with open(os.path.join(out, "slurm", "batch.sbatch"), encoding="utf-8") as f:
            script = f.read()
        for line in ("#SBATCH --array=0-3", "#SBATCH --cpus-per-task=1", "#SBATCH --mem=400",
                     "#SBATCH --time=10"):
            self.assertIn(line + "\n", script)
        with open(os.path.join(out, "slurm-job"), encoding="utf-8") as f:
            job = f.read().strip()
        self.assertIn(f"Slurm job {job}, 4 tasks", r.stdout)
        self.assertEqual(len(os.listdir(os.path.join(out, "slurm"))), 5)
        # Mended, the failed run alone is a task of the next array.
        write(os.path.join(root, "broken.jnl"), transfer("GEN") + PRINT_FILE + YIELD + "EXIT\n")
        r = batch("--slurm", "--resume", manifest, env=self.cluster.env)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        with open(os.path.join(out, "slurm", "batch.sbatch"), encoding="utf-8") as f:
            self.assertIn("#SBATCH --array=3\n", f.read())
        self.assertEqual(summary(out)["broken"]["exit"], "0")
        # A job array that Slurm does not take runs nothing, and says so.
        write(os.path.join(root, "one.txt"), "dbs/ONE.MOD yield.jnl GEN.QIN one\n")
        r = batch("--slurm", "--mem", "100000", os.path.join(root, "one.txt"), env=self.cluster.env)
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertIn("sbatch did not take the job array", r.stderr)
        self.assertEqual(summary(os.path.join(root, "one.runs"))["one"]["note"], "did not run")
        self.assertFalse(os.path.exists(os.path.join(root, "dbs", "ONE.MOD")))


    def test_names_a_shell_would_take_apart_are_opened_as_they_are(self):
        root = os.path.join(self.folder, "odd")
        os.makedirs(root)
        manifest = odd_names_batch(root)
        self.check_odd_names(root, batch("--slurm", manifest, env=self.cluster.env))

    def test_a_job_array_left_running_holds_its_batch(self):
        root = os.path.join(self.folder, "slow")
        os.makedirs(os.path.join(root, "dbs"))
        make_jacket(root, "GEN", "--size", "40", "2")
        write(os.path.join(root, "slow.jnl"), transfer("GEN") + "! sleep 8\nEXIT\n")
        manifest = os.path.join(root, "slow.txt")
        write(manifest, "dbs/SLOW.MOD slow.jnl GEN.QIN slow\n")
        out = os.path.join(root, "slow.runs")
        p = subprocess.Popen([sys.executable, TOOL, "--program", PROGRAM, "--slurm", manifest], env=self.cluster.env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(os.path.join(out, "slurm-job")) and time.monotonic() < deadline:
            time.sleep(0.05)
        # Interrupted, the tool says that the array goes on and sums up.
        p.send_signal(signal.SIGINT)
        stdout, stderr = p.communicate(timeout=60)
        self.assertEqual(p.returncode, 1, stdout + stderr)
        with open(os.path.join(out, "slurm-job"), encoding="utf-8") as f:
            job = f.read().strip()
        self.assertIn(f"the Slurm job {job} goes on (scancel {job} stops it)", stderr)
        self.assertIn("0 of 1 runs ended with 0; not: slow", stdout)
        # While it runs the batch is refused, its run folder left alone.
        r = batch("--slurm", "--resume", manifest, env=self.cluster.env)
        self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
        self.assertIn(f"the Slurm job {job} of an earlier call still runs", r.stderr)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            q = subprocess.run(["squeue", "-h", "-j", job, "-o", "%i"], env=self.cluster.env, capture_output=True,
                               text=True)
            if not q.stdout.strip():
                break
            time.sleep(0.2)
        r = batch("--slurm", "--resume", manifest, env=self.cluster.env)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertIn("nothing to run", r.stdout)


def main():
    global PROGRAM, MAKE_JACKET
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAM, MAKE_JACKET = (os.path.abspath(a) for a in sys.argv[1:3])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])


if __name__ == "__main__":
    main()
