"""The guide's described jacket, end to end: the description block of
doc/guide.md is written by make_jacket with the options of the first
"commands" block, and the program runs the blocks in line mode, one after
another as one command file on a new database: the transfer, a member
check, a joint check and a stochastic fatigue run.  A refused or failed
command gives a non-zero exit status.  The lines of each "commands-output"
block (but for the "..." of lines left out) stand in that order in what
the run prints.

    guide_frame_test.py KOLVANTER MAKE_JACKET GUIDE
"""
import os
import subprocess
import sys
import tempfile
import unittest

KOLVANTER, MAKE_JACKET, GUIDE = sys.argv[1:4]


def blocks(text, info):
    """The fenced blocks whose info string starts with INFO, with the rest
    of their info strings."""
    found, lines, rest = [], None, None
    for line in text.splitlines():
        if lines is not None:
            if line.startswith("```"):
                found.append((rest, "\n".join(lines) + "\n"))
                lines = None
            else:
                lines.append(line)
        elif line.startswith("```" + info):
            lines, rest = [], line[3 + len(info):].strip()
    return found


class GuideFrame(unittest.TestCase):
    def test_the_described_jacket_is_checked_from_the_guides_commands(self):
        with open(GUIDE, encoding="utf-8") as f:
            guide = f.read()
        description = blocks(guide, "description jacket4")
        commands = blocks(guide, "commands jacket4")
        self.assertEqual(len(description), 1)
        self.assertGreaterEqual(len(commands), 2)
        options = commands[0][0].split()
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "jacket4.txt"), "w", encoding="utf-8") as f:
                f.write(description[0][1])
            made = subprocess.run([MAKE_JACKET, *options, "jacket4.txt", "JACKET"], cwd=work,
                                  capture_output=True, text=True)
            self.assertEqual(made.returncode, 0, made.stderr)
            with open(os.path.join(work, "guide.jnl"), "w", encoding="utf-8") as f:
                f.write("".join(body for _, body in commands) + "EXIT\n")
            run = subprocess.run([KOLVANTER, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=GUIDE", "/STATUS=New",
                                  "/COMMAND-FILE=guide.jnl"], cwd=work, stdin=subprocess.DEVNULL,
                                 capture_output=True, text=True, errors="replace")
        out = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, out)
        for refusal in ("Command refused", "INPUT FILE ERROR", "not in this build"):
            self.assertNotIn(refusal, out)
        # The transfer, the two checks and the fatigue run, in this order.
        at = 0
        for step in ("Number of Elements Transferred........ :     76",
                     "Number of Loadcases Transferred...... :     57",
                     "The Type of Check you Selected is...........: YIELD",
                     "All members that have been checked have passed the Code check",
                     "The Type of Check you Selected is...........: PUNCH",
                     "All Joints that have been checked have passed the Code check",
                     "The type of FATIGUE check you selected is...: STOCHASTIC",
                     "Your KOLVANTER session is terminated"):
            found = out.find(step, at)
            self.assertNotEqual(found, -1, "missing, or out of order: " + step + "\n" + out)
            at = found
        at = 0
        for _, shown in blocks(guide, "commands-output jacket4"):
            for line in shown.splitlines():
                line = line.rstrip()
                if line in ("", "...", " ..."):
                    continue
                found = out.find(line, at)
                self.assertNotEqual(found, -1, "not printed, or out of order: " + line + "\n" + out)
                at = found + len(line)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
