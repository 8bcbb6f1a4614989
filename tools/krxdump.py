#!/usr/bin/env python3
"""Print a command-store file of the graphics kernel, one command a line.

The file is a sequence of unformatted records of 1128 bytes: the record
length 1120 (4 bytes, little-endian), the identification word "SKRU", 279
words of commands and their arguments (a command may go on in the next
record), and the record length again. The last command is the clear command
with mode 255 (word 65352); what follows it in the last record is left over.

Each line holds the command word, its class, sub-code and count, then its
arguments: reals for classes 4 and 5, the characters for class 7, integers
otherwise. A point command whose word has 1024 in it was stored without z.

Exit status: 0, or 1 for a damaged file (the message says where).
"""
import struct
import sys

RECORD = 1128
WORDS = 279
CLEAR = 65352


def words_of(data):
    if len(data) == 0 or len(data) % RECORD != 0:
        raise ValueError(f"size {len(data)} is not a whole number of {RECORD}-byte records")
    words = []
    for r in range(0, len(data), RECORD):
        head, ident = struct.unpack_from("<i4s", data, r)
        (tail,) = struct.unpack_from("<i", data, r + RECORD - 4)
        if head != 1120 or tail != 1120 or ident != b"SKRU":
            raise ValueError(f"record at byte {r} is not a command-store record")
        words.extend(struct.unpack_from(f"<{WORDS}i", data, r + 8))
    return words


def arguments(word):
    """How many argument words follow a command word, and their kind."""
    u = word & 0xFFFFFFFF
    cls, sub, c = u % 16, (u // 16) % 16, u // 256
    if cls == 5:
        return (2 if u & 1024 else 3), "real"
    if cls == 4:
        return c, "real"
    if cls == 7:
        return (c + 1) // 2, "text"
    if cls == 11:
        return c, "int"
    if cls == 14:
        return 1, "int"
    return 0, "int"


def line(word, args, kind):
    u = word & 0xFFFFFFFF
    cls, sub, c = u % 16, (u // 16) % 16, u // 256
    head = f"{word:>10} class {cls:>2} sub {sub:>2} c {c}"
    if cls in (3, 9, 10, 14):
        head = f"{word:>10} class {cls:>2} value {u // 16}"
    if kind == "real":
        body = " ".join(f"{struct.unpack('<f', struct.pack('<i', a))[0]:.7g}" for a in args)
    elif kind == "text":
        chars = bytearray()
        for a in args:
            chars += bytes([(a >> 8) & 0xFF, a & 0xFF])
        body = '"' + chars[:c].decode("latin-1") + '"'
    else:
        body = " ".join(str(a) for a in args)
    return head + (" | " + body if body else "")


def dump(words):
    out = []
    k = 0
    while k < len(words):
        word = words[k]
        n, kind = arguments(word)
        if k + 1 + n > len(words):
            raise ValueError(f"command {word} at word {k} runs past the end")
        out.append(line(word, words[k + 1:k + 1 + n], kind))
        k += 1 + n
        if word == CLEAR:
            return out
    raise ValueError("no clear command with mode 255: the file was not finished")


def main(argv):
    if len(argv) != 2:
        print("usage: krxdump.py FILE", file=sys.stderr)
        return 2
    try:
        with open(argv[1], "rb") as f:
            data = f.read()
        for text in dump(words_of(data)):
            print(text)
    except (OSError, ValueError) as e:
        print(f"krxdump: {argv[1]}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
