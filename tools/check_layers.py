#!/usr/bin/env python3
"""Keep every target's includes within its declared dependencies.

The libraries form a one-way stack: platform at the bottom, the program at the
top. A lower library never includes a higher one; where it must reach up, the
program installs a hook at start. This check reads the target list that the
configure step writes (one line per target, TAB-separated:
KIND NAME DIR DEPS SOURCES) and reports:

- a library or program file that includes a file of a target its own target
  does not name among its direct dependencies, or a test support file;
- a test source, or a test support header it reaches, that includes a file of
  a target outside the link closure of the test's dependencies;
- a cycle among the dependencies of libraries and programs;
- a test that links a target outside the closure of the library it tests.

A file belongs to the library or program whose folder is the longest prefix of
the file's folder; files under tests/ belong to no target. Includes that name
no file of the tree (system or generated headers) are left alone.

Exit status: 0 clean, 1 violations found, 2 unreadable or malformed target list.
"""
import argparse
import os
import re
import sys

KINDS = ("library", "program", "test")
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")
# Comments (replaced by their newlines) and literals (kept, so that "/*" or
# "//" inside a string starts no comment).
LEXEME = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|"(?:\\.|[^"\\\n])*"'
                    r"|'(?:\\.|[^'\\\n])+'", re.S)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"\n]+)"', re.M)


class Target:
    def __init__(self, kind, name, folder, deps, sources):
        self.kind, self.name, self.dir = kind, name, folder
        self.deps, self.sources = deps, sources


def fail_setup(message):
    print(f"check_layers: {message}", file=sys.stderr)
    sys.exit(2)


def clean_path(path):
    path = os.path.normpath(path.replace("\\", "/")).replace(os.sep, "/")
    return "" if path == "." else path


def read_manifest(path):
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        fail_setup(f"cannot read target list {path}: {e}")
    targets = {}
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        where = f"{path}:{number}"
        fields = line.split("\t")
        if len(fields) != 5:
            fail_setup(f"{where}: expected 5 TAB-separated fields "
                       f"(KIND NAME DIR DEPS SOURCES), found {len(fields)}")
        kind, name, folder, deps, sources = (x.strip() for x in fields)
        if kind not in KINDS:
            fail_setup(f"{where}: unknown kind '{kind}' "
                       f"(expected {', '.join(KINDS)})")
        if not name or " " in name:
            fail_setup(f"{where}: target name '{name}' is empty or has spaces")
        if name in targets:
            fail_setup(f"{where}: target {name} is listed twice")
        folder = clean_path(folder)
        if os.path.isabs(folder) or folder.split("/")[0] == "..":
            fail_setup(f"{where}: folder '{folder}' is not inside the project")
        targets[name] = Target(kind, name, folder, deps.split(),
                               [clean_path(s) for s in sources.split()])
    return targets


def is_test_file(rel):
    return rel == "tests" or rel.startswith("tests/")


class Layers:
    def __init__(self, root, targets):
        self.root, self.targets = root, targets
        self.owners = {}                # folder -> owning library or program
        self.violations, self.scanned = [], set()
        for t in targets.values():
            if t.kind == "test":
                continue
            if t.dir not in self.owners:
                self.owners[t.dir] = t
                continue
            self.violations.append(f"{t.name}: shares folder '{t.dir}' with "
                                   f"{self.owners[t.dir].name}; each library needs "
                                   "a folder of its own")

    def owner_of(self, rel):
        """Owning target of a root-relative file, or None (tests/ or unowned)."""
        if is_test_file(rel):
            return None
        return self.folder_owner(os.path.dirname(rel))

    def folder_owner(self, folder):
        """Library or program whose folder is the longest prefix of folder."""
        while True:
            if folder in self.owners:
                return self.owners[folder]
            if not folder:
                return None
            folder = os.path.dirname(folder)

    def deps_of(self, target):
        return [self.targets[d] for d in target.deps
                if d in self.targets and self.targets[d].kind != "test"]

    def closure(self, start):
        """Every library or program reachable from the targets in start."""
        seen, todo = {}, list(start)
        while todo:
            t = todo.pop()
            if t.name not in seen:
                seen[t.name] = t
                todo.extend(self.deps_of(t))
        return seen

    def includes(self, rel):
        """(line, text, resolved root-relative path) of each quoted include."""
        self.scanned.add(rel)
        try:
            with open(os.path.join(self.root, rel), encoding="utf-8",
                      errors="replace") as f:
                text = f.read()
        except OSError:
            return
        def blank(m):
            s = m.group(0)
            return s if s[0] in "\"'" else "\n" * s.count("\n")
        text = LEXEME.sub(blank, text)
        for m in INCLUDE.finditer(text):
            inc = m.group(1).strip()
            line = text.count("\n", 0, m.start()) + 1
            for base in ("", os.path.dirname(rel)):
                target = clean_path(os.path.join(base, inc))
                if (target and not os.path.isabs(target)
                        and target.split("/")[0] != ".."
                        and os.path.isfile(os.path.join(self.root, target))):
                    yield line, inc, target
                    break

    def report(self, rel, line, inc, owner, name):
        self.violations.append(
            f"{rel}:{line}: includes {inc} of {owner.kind} {owner.name}, "
            f"which {name} does not declare as a dependency")

    def is_other(self, rel_dir):
        return is_test_file(rel_dir) or rel_dir in self.owners

    def owned_files(self, t):
        top = os.path.join(self.root, t.dir)
        for folder, subdirs, files in os.walk(top):
            rel_dir = clean_path(os.path.relpath(folder, self.root))
            # Folders of other targets and of the tests hold nothing of ours.
            subdirs[:] = sorted(d for d in subdirs if not d.startswith(".") and
                                not self.is_other(clean_path(os.path.join(rel_dir, d))))
            for name in sorted(files):
                rel = clean_path(os.path.join(rel_dir, name))
                if name.endswith(SOURCE_EXTENSIONS) and self.owner_of(rel) is t:
                    yield rel

    def check_library(self, t):
        allowed = {t.name} | {d.name for d in self.deps_of(t)}
        for rel in self.owned_files(t):
            for line, inc, target in self.includes(rel):
                if is_test_file(target):
                    self.violations.append(
                        f"{rel}:{line}: includes {inc}, a test support file, "
                        f"which {t.kind} code never uses")
                    continue
                owner = self.owner_of(target)
                if owner is not None and owner.name not in allowed:
                    self.report(rel, line, inc, owner, t.name)

    def check_test(self, t):
        linked = self.closure(self.deps_of(t))
        todo, seen = [s for s in t.sources
                      if os.path.isfile(os.path.join(self.root, s))], set()
        while todo:
            rel = todo.pop(0)
            if rel in seen:
                continue
            seen.add(rel)
            for line, inc, target in self.includes(rel):
                if is_test_file(target):
                    todo.append(target)
                    continue
                owner = self.owner_of(target)
                if owner is not None and owner.name not in linked:
                    self.report(rel, line, inc, owner, t.name)
        # The test links only what the library it tests already brings.
        tested = self.folder_owner(
            t.dir[len("tests/"):] if t.dir.startswith("tests/") else t.dir)
        if tested is None:
            return
        allowed = self.closure([tested])
        for name in sorted(set(linked) - set(allowed)):
            self.violations.append(f"{t.name}: links {name}, "
                                   f"outside the closure of {tested.name}")

    def check_cycles(self):
        state, path, found = {}, [], set()
        def visit(t):
            state[t.name] = "open"
            path.append(t.name)
            for d in self.deps_of(t):
                if state.get(d.name) == "open":
                    cycle = path[path.index(d.name):]
                    first = cycle.index(min(cycle))
                    found.add(tuple(cycle[first:] + cycle[:first]))
                elif d.name not in state:
                    visit(d)
            path.pop()
            state[t.name] = "done"
        for name in sorted(self.targets):
            t = self.targets[name]
            if t.kind != "test" and name not in state:
                visit(t)
        for cycle in sorted(found):
            self.violations.append("cycle: " + " -> ".join(cycle + cycle[:1]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="project root folder")
    parser.add_argument("--manifest", required=True,
                        help="target list written by the configure step")
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        fail_setup(f"project root {args.root} is not a folder")
    targets = read_manifest(args.manifest)
    layers = Layers(os.path.abspath(args.root), targets)
    layers.check_cycles()
    for t in targets.values():
        if t.kind == "test":
            layers.check_test(t)
        else:
            layers.check_library(t)
    for v in layers.violations:
        print(v)
    if layers.violations:
        print(f"layers: {len(layers.violations)} violation(s)", file=sys.stderr)
        return 1
    print(f"layers: {len(targets)} targets, {len(layers.scanned)} files checked, "
          "no violation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
