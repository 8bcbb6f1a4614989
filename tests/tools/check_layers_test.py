#!/usr/bin/env python3
"""Tests of tools/check_layers.py, run on small trees built for each case."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                       "..", "..", "tools", "check_layers.py"))

# A small stack: platform <- msg <- ui <- velkor <- velkor_if <- kolvanter.
# velkor_if sits inside velkor's folder; velkor/interfaces/ is velkor's own.
TARGETS = [
    ("library", "platform", "platform", "", "platform/os.cpp"),
    ("library", "msg", "startup/msg", "platform", "startup/msg/msg.cpp"),
    ("library", "ui", "ui", "msg", "ui/menu.cpp"),
    ("library", "velkor", "velkor", "ui msg", "velkor/core.cpp"),
    ("library", "velkor_if", "velkor/interface", "velkor", "velkor/interface/rif.cpp"),
    ("program", "kolvanter", "kolvanter", "velkor_if ui", "kolvanter/main.cpp"),
    ("test", "ui_test", "tests/ui", "ui GTest::gtest GTest::gtest_main",
     "tests/ui/menu_test.cpp"),
    ("test", "tools_test", "tests/tools", "velkor", "tests/tools/writer_test.cpp"),
]

FILES = {
    "platform/os.h": "#pragma once\n#include <cstdio>\nint os_open();\n",
    "platform/os.cpp": '#include "platform/os.h"\nint os_open() { return 0; }\n',
    "startup/msg/msg.h": '#pragma once\n#include "platform/os.h"\nvoid msg();\n',
    "startup/msg/msg.cpp": '#include "startup/msg/msg.h"\nvoid msg() {}\n',
    "ui/menu.h": '#pragma once\n#include "startup/msg/msg.h"\n',
    "ui/menu.cpp": '#include "ui/menu.h"\n#include "menu.h"\n#include "version.h"\n'
                   "int menu() { return 1'000; }\n",
    "velkor/core.h": '#pragma once\n#include "ui/menu.h"\n#include "startup/msg/msg.h"\n',
    "velkor/core.cpp": '#include "velkor/core.h"\n#include "interfaces/old.h"\n',
    "velkor/interfaces/old.h": "#pragma once\n",
    "velkor/interface/rif.h": '#pragma once\n#include "velkor/core.h"\n',
    "velkor/interface/rif.cpp": '#include "rif.h"\n',
    "kolvanter/main.cpp": '#include "velkor/interface/rif.h"\n#include "ui/menu.h"\n',
    "tests/ui/fake_tty.h": '#pragma once\n#include "ui/menu.h"\n#include "platform/os.h"\n',
    "tests/ui/menu_test.cpp": '#include <gtest/gtest.h>\n#include "fake_tty.h"\n'
                              '#include "startup/msg/msg.h"\n',
    "tests/tools/writer_test.cpp": '#include "velkor/core.h"\n',
    "tools/writer.cpp": '#include "velkor/interface/rif.h"\n',
}

# Twelve files of the libraries and the program, plus three test files;
# tools/writer.cpp belongs to no target and is not read.
CLEAN_LINE = "layers: 8 targets, 15 files checked, no violation"


def manifest_text(targets):
    return "# kind\tname\tdir\tdeps\tsources\n\n" + "".join(
        "\t".join(t) + "\n" for t in targets)


class LayerCheck(unittest.TestCase):
    def run_check(self, files=None, targets=None, manifest=None):
        """Build a tree from FILES with files overriding, and run the check."""
        work = tempfile.TemporaryDirectory(prefix="layers-")
        self.addCleanup(work.cleanup)
        root = work.name
        tree = dict(FILES, **(files or {}))
        for rel, text in tree.items():
            if text is None:
                continue
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        if manifest is None:
            manifest = manifest_text(TARGETS if targets is None else targets)
        manifest_path = os.path.join(root, "kv_targets.txt")
        with open(manifest_path, "w", encoding="utf-8") as f:
            f.write(manifest)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root,
                               "--manifest", manifest_path],
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout.splitlines(), done.stderr

    def test_clean_tree_passes(self):
        rc, out, err = self.run_check()
        self.assertEqual((rc, out), (0, [CLEAN_LINE]), err)

    def test_library_includes_outside_its_direct_dependencies(self):
        cases = [
            # (file, text, expected violation)
            ("ui/menu.cpp", '#include "ui/menu.h"\n\n#include "velkor/core.h"\n',
             "ui/menu.cpp:3: includes velkor/core.h of library velkor, "
             "which ui does not declare as a dependency"),
            # platform comes to ui through msg only; ui names msg, not platform.
            ("ui/menu.h", '#pragma once\n#include "platform/os.h"\n',
             "ui/menu.h:2: includes platform/os.h of library platform, "
             "which ui does not declare as a dependency"),
            # Resolved against the including file's folder.
            ("ui/menu.h", '#include "../velkor/core.h"\n',
             "ui/menu.h:1: includes ../velkor/core.h of library velkor, "
             "which ui does not declare as a dependency"),
            ("platform/os.h", '#  include   "kolvanter/main.cpp"\n',
             "platform/os.h:1: includes kolvanter/main.cpp of program kolvanter, "
             "which platform does not declare as a dependency"),
            # A file not listed among the sources is checked all the same.
            ("startup/msg/extra/list.h", '#include "ui/menu.h"\n',
             "startup/msg/extra/list.h:1: includes ui/menu.h of library ui, "
             "which msg does not declare as a dependency"),
            ("ui/menu.cpp", '#include "tests/ui/fake_tty.h"\n',
             "ui/menu.cpp:1: includes tests/ui/fake_tty.h, a test support file, "
             "which library code never uses"),
            # Quotes and comment markers inside literals start no comment.
            ("ui/menu.cpp", 'const char* a = "/*"; char b = \'"\';\n'
                            '#include "velkor/core.h"\nconst char* c = "*/";\n',
             "ui/menu.cpp:2: includes velkor/core.h of library velkor, "
             "which ui does not declare as a dependency"),
        ]
        for rel, text, expected in cases:
            with self.subTest(file=rel, text=text):
                rc, out, _ = self.run_check({rel: text})
                self.assertEqual((rc, out), (1, [expected]))

    def test_includes_that_do_not_count(self):
        cases = [
            '// #include "velkor/core.h"\n',
            '/* #include "velkor/core.h" */\n',
            '/*\n#include "velkor/core.h"\n*/\n',
            'int x; /* a note\n   #include "velkor/core.h"\n*/ int y;\n',
            "#include <velkor/core.h>\n",
            '#include "generated/kv_version.h"\n',
            '#include "../../outside.h"\n',
        ]
        for text in cases:
            with self.subTest(text=text):
                rc, out, err = self.run_check({"ui/menu.cpp": text})
                self.assertEqual((rc, out), (0, [CLEAN_LINE]), err)

    def test_nested_folder_belongs_to_the_longest_prefix(self):
        # velkor/interface/ is velkor_if's, which velkor does not depend on;
        # velkor/interfaces/ (a mere string prefix) stays velkor's own.
        rc, out, _ = self.run_check(
            {"velkor/core.cpp": '#include "interfaces/old.h"\n'
                                '#include "velkor/interface/rif.h"\n'})
        self.assertEqual(rc, 1)
        self.assertEqual(out, ["velkor/core.cpp:2: includes velkor/interface/rif.h of "
                               "library velkor_if, which velkor does not declare as a "
                               "dependency"])

    def test_test_files_may_use_the_closure_of_their_dependencies(self):
        # The clean tree already has a test including msg and platform headers
        # that come through ui; a further tests/ header chain is followed too.
        rc, out, err = self.run_check(
            {"tests/ui/fake_tty.h": '#include "tests/ui/deep/screen.h"\n',
             "tests/ui/deep/screen.h": '#include "platform/os.h"\n'})
        self.assertEqual((rc, out), (0, [CLEAN_LINE.replace("15 files", "16 files")]), err)

    def test_test_includes_outside_the_closure(self):
        cases = [
            ("tests/ui/menu_test.cpp", '#include "fake_tty.h"\n#include "velkor/core.h"\n',
             "tests/ui/menu_test.cpp:2: includes velkor/core.h of library velkor, "
             "which ui_test does not declare as a dependency"),
            # A support header reached from the test's sources holds the include.
            ("tests/ui/fake_tty.h", '#pragma once\n#include "velkor/interface/rif.h"\n',
             "tests/ui/fake_tty.h:2: includes velkor/interface/rif.h of library "
             "velkor_if, which ui_test does not declare as a dependency"),
        ]
        for rel, text, expected in cases:
            with self.subTest(file=rel):
                rc, out, _ = self.run_check({rel: text})
                self.assertEqual((rc, out), (1, [expected]))

    def test_support_header_reached_by_no_test_is_not_judged(self):
        rc, out, err = self.run_check({"tests/ui/unused.h": '#include "kolvanter/main.cpp"\n'})
        self.assertEqual((rc, out), (0, [CLEAN_LINE]), err)

    def test_dependency_cycle_is_reported_once(self):
        targets = [t if t[1] != "platform" else ("library", "platform", "platform",
                                                   "ui", "platform/os.cpp")
                   for t in TARGETS]
        rc, out, _ = self.run_check(targets=targets)
        self.assertEqual(rc, 1)
        self.assertEqual(out, ["cycle: msg -> platform -> ui -> msg"])

    def test_test_links_outside_the_library_under_test(self):
        targets = TARGETS + [("test", "menu_more_test", "tests/ui/menu",
                              "ui kolvanter", "tests/ui/menu_test.cpp")]
        rc, out, _ = self.run_check(targets=targets)
        self.assertEqual(rc, 1)
        # kolvanter brings velkor_if and velkor too; ui's closure has none of them.
        self.assertEqual(out, [f"menu_more_test: links {name}, outside the closure of ui"
                               for name in ("kolvanter", "velkor", "velkor_if")])

    def test_two_libraries_in_one_folder_are_reported(self):
        targets = TARGETS + [("library", "ui_extra", "ui", "", "ui/extra.cpp")]
        rc, out, _ = self.run_check(targets=targets)
        self.assertEqual(rc, 1)
        self.assertEqual(out, ["ui_extra: shares folder 'ui' with ui; "
                               "each library needs a folder of its own"])

    def test_bad_target_list_stops_with_status_2(self):
        good = manifest_text(TARGETS)
        cases = [
            ("too few fields", good + "library\tnumlib\tnumlib\n", ":11: expected 5"),
            ("spaces for tabs", good + "library numlib numlib  numlib/a.cpp\n",
             ":11: expected 5"),
            ("unknown kind", good + "module\tnumlib\tnumlib\t\tnumlib/a.cpp\n",
             ":11: unknown kind 'module'"),
            ("listed twice", good + "library\tui\tui2\t\t\n", ":11: target ui is listed twice"),
            ("empty name", good + "library\t\tnumlib\t\t\n", ":11: target name '' is empty"),
            ("folder outside", good + "library\tnumlib\t../numlib\t\t\n",
             ":11: folder '../numlib' is not inside"),
        ]
        for label, text, message in cases:
            with self.subTest(label):
                rc, out, err = self.run_check(manifest=text)
                self.assertEqual((rc, out), (2, []))
                self.assertIn(message, err)

    def test_missing_target_list_stops_with_status_2(self):
        done = subprocess.run([sys.executable, SCRIPT, "--root", tempfile.gettempdir(),
                               "--manifest", "/nonexistent/kv_targets.txt"],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertIn("cannot read target list /nonexistent/kv_targets.txt", done.stderr)


if __name__ == "__main__":
    unittest.main()
