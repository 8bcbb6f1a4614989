#!/usr/bin/env python3
"""A small decoder of binary and clear-text metafiles, for the driver tests.

    cgm_decode.py binary FILE   walk the binary elements, check their framing
    cgm_decode.py clear FILE    walk the clear-text elements

Prints one line "class,id" an element (the no-op element left out, the
elements inside the defaults replacement after it) and exits 1 with a
message on the first fault: a length past the end of the file, a missing
pad byte, an unfinished element, or no END METAFILE at the end.
"""
import sys

NAMES = {
    "Beg_MF": (0, 1), "End_MF": (0, 2), "BegPic": (0, 3), "BegPicBody": (0, 4), "EndPic": (0, 5),
    "MF_Version": (1, 1), "MF_Desc": (1, 2), "VDC_Type": (1, 3), "INTEGER_Prec": (1, 4), "REAL_Prec": (1, 5),
    "INDEX_Prec": (1, 6), "ColrPrec": (1, 7), "ColrIndexPrec": (1, 8), "MaxColrIndex": (1, 9),
    "ColrValueExt": (1, 10), "MF_ElemList": (1, 11), "BegMF_Defaults ;": (1, 12), "CharSetList": (1, 14),
    "ScaleMode": (2, 1), "MarkerSizeMode": (2, 4), "VDC_Ext": (2, 6), "BackColr": (2, 7),
    "VDC_RealPrec": (3, 2),
    "Line": (4, 1), "Marker": (4, 3), "Text": (4, 4), "Polygon": (4, 7), "CellArray": (4, 9),
    "LineType": (5, 2), "LineWidth": (5, 3), "LineColr": (5, 4), "MarkerType": (5, 6), "MarkerSize": (5, 7),
    "MarkerColr": (5, 8), "TextFontIndex": (5, 10), "TextPrec": (5, 11), "CharExpan": (5, 12),
    "CharSpace": (5, 13), "TextColr": (5, 14), "CharHeight": (5, 15), "CharOri": (5, 16),
    "CharSetIndex": (5, 19), "IntStyle": (5, 22), "FillColr": (5, 23), "PatIndex": (5, 25),
    "PatTable": (5, 32), "PatSize": (5, 33), "ColrTable": (5, 34),
}


def fail(msg):
    print("cgm_decode: " + msg, file=sys.stderr)
    sys.exit(1)


def binary(data, start, end, out):
    pos = start
    last = None
    while pos < end:
        if pos + 2 > end:
            fail("element header cut off at byte %d" % pos)
        word = data[pos] << 8 | data[pos + 1]
        pos += 2
        cls, eid, length = word >> 12, (word >> 5) & 127, word & 31
        params = bytearray()
        if length == 31:
            more = True
            while more:
                if pos + 2 > end:
                    fail("long length cut off at byte %d" % pos)
                lw = data[pos] << 8 | data[pos + 1]
                pos += 2
                more, part = bool(lw & 0x8000), lw & 0x7FFF
                if pos + part > end:
                    fail("element %d,%d runs past the end" % (cls, eid))
                params += data[pos:pos + part]
                pos += part
                if part % 2:
                    if pos >= end or data[pos] != 0:
                        fail("element %d,%d lacks its pad byte" % (cls, eid))
                    pos += 1
        else:
            if pos + length > end:
                fail("element %d,%d runs past the end" % (cls, eid))
            params = data[pos:pos + length]
            pos += length
            if length % 2:
                if pos >= end or data[pos] != 0:
                    fail("element %d,%d lacks its pad byte" % (cls, eid))
                pos += 1
        if (cls, eid) == (0, 0):
            continue
        out.append("%d,%d" % (cls, eid))
        last = (cls, eid)
        if (cls, eid) == (1, 12):
            binary(params, 0, len(params), out)
    return last


def clear(lines, out):
    open_element = False
    last = None
    for line in lines:
        if line == " ;":
            if not open_element:
                fail("an end of element with no element open")
            open_element = False
        elif line.startswith(" ") and not line.startswith("  "):
            name = line[1:]
            if name == "EndMF_Defaults":
                open_element = True
                continue
            if open_element:
                fail("element %s begins inside another" % name)
            if name not in NAMES:
                fail("unknown element name %r" % name)
            out.append("%d,%d" % NAMES[name])
            last = NAMES[name]
            open_element = name != "BegMF_Defaults ;"
        elif not open_element:
            fail("a parameter line outside an element: %r" % line)
    if open_element:
        fail("the last element is not ended")
    return last


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("binary", "clear"):
        fail("usage: cgm_decode.py binary|clear FILE")
    out = []
    if sys.argv[1] == "binary":
        with open(sys.argv[2], "rb") as f:
            data = f.read()
        last = binary(data, 0, len(data), out)
    else:
        with open(sys.argv[2], encoding="ascii") as f:
            last = clear(f.read().split("\n")[:-1], out)
    if last != (0, 2):
        fail("the metafile does not end with END METAFILE")
    print("\n".join(out))


main()
