#!/usr/bin/env python3
"""The command-store dump on files built here, whole and damaged."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "krxdump.py")


def record(words):
    words = list(words) + [0] * (279 - len(words))
    return struct.pack("<i4s279ii", 1120, b"SKRU", *words, 1120)


def bits(f):
    return struct.unpack("<i", struct.pack("<f", f))[0]


class KrxDump(unittest.TestCase):
    def run_tool(self, data):
        with tempfile.NamedTemporaryFile(delete=False, suffix=".krx") as f:
            f.write(data)
        try:
            return subprocess.run([sys.executable, TOOL, f.name], capture_output=True, text=True)
        finally:
            os.remove(f.name)

    def test_one_line_picture(self):
        words = [26, 1045, bits(0.0), bits(0.0), 1077, bits(0.5), bits(0.25),
                 2 * 256 + 16 + 7, (ord("A") << 8) | ord("B"), 10, 65352, 99, 99]
        r = self.run_tool(record(words))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines(), [
            "        26 class 10 value 1",
            "      1045 class  5 sub  1 c 4 | 0 0",
            "      1077 class  5 sub  3 c 4 | 0.5 0.25",
            "       535 class  7 sub  1 c 2 | \"AB\"",
            "        10 class 10 value 0",
            "     65352 class  8 sub  4 c 255",
        ])

    def test_a_command_across_records(self):
        words = [19] * 276 + [1716, 1, 2, 3, 4, 5, 6, 65352]
        r = self.run_tool(record(words[:279]) + record(words[279:]))
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.splitlines()
        self.assertEqual(len(lines), 278)
        self.assertTrue(lines[276].startswith("      1716 class  4 sub 11 c 6 | "))

    def test_damaged_files(self):
        cases = {
            "short": record([65352])[:-1],
            "framing": b"\x61" + record([65352])[1:],
            "unfinished": record([26, 10]),
            "past the end": record([0] * 278 + [1716]),
        }
        for name, data in cases.items():
            with self.subTest(name):
                r = self.run_tool(data)
                self.assertEqual(r.returncode, 1)
                self.assertTrue(r.stderr.startswith("krxdump: "), r.stderr)


if __name__ == "__main__":
    unittest.main()
