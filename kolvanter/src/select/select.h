// The selection bodies behind the joint and member selection commands, and
// the redraw of each object they select.
//
// A body walks the joints or members of the current superelement, tests
// each by geometry (a pick, the visible window, a line or plane through
// joints, a box) or by attribute (connection, section, material, chord or
// brace status, can, stub, cone, pile), and hands every object found to the
// operation: "Include" and "Only" add it to the selection set, "Exclude"
// removes it, any other text changes nothing.  For "Only" the command has
// emptied the set before the body runs.  Each object found is redrawn at
// once in the selection colours (or erased for "Exclude") so that the user
// sees the selection grow or shrink; with no graphics display established
// the redraw does nothing.
//
// The bodies take (operation, set, directory, sub-directory, status): the
// set number of the selection and the directory of the objects it lists.
// Status is in and out: the caller passes 0; 1 after an input error (the
// message given, nothing selected); otherwise what each body's notes say.
// Deleted objects (a negative "JNT.KEY" or "MEM.KEY") are never selected.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kolvanter::select {

// ---- redraw of one selected object ------------------------------------------------
// Redraws member IMEM (joint IJNT) into the display "KCDISP" in the
// selection colours, or in the background colour for "Exclude".  STATUS
// 0 done or nothing to draw (record -1, no display established, redraw
// suppressed), 1 the drawing library refused to begin (reported).
void KSMDIS(std::string_view operation, std::int32_t imem, std::int32_t& status);
void KSJDIS(std::string_view operation, std::int32_t ijnt, std::int32_t& status);

// ---- geometric selection ------------------------------------------------------------
// Picks in the graphics window until a double click or a pick in the band
// along the top: the first joint or member hit per pick ("GraTol",
// "PckTol", default 0.005 in normalised device units).  STATUS 1 when a
// pick fails, or for members when no graphics display is established.
void KSJPCK(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMPCK(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
// Every joint (member with both ends) inside the visible window.
void KSJWIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMWIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
// Every joint (member with both ends) within the tolerance ("JntTol",
// "Tolerance", default 1.0 model lengths) of the segment between the
// joints "StartJnt" and "EndJnt" ("Start", "End").
void KSJLIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMLIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
// Every joint (member with both ends) within the tolerance ("NodTol",
// "PntTol", default 1.0) of the plane through "Joint1" .. "Joint3"
// ("Pnt1" .. "Pnt3").
void KSJPLN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMPLN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
// Every joint inside the box of the fields "LX", "HX", "LY", "HY", "LZ",
// "HZ" (limits included); STATUS the first limit read that failed.
void KSJBOX(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
// Every member with both ends inside BOX (low X, high X, low Y, high Y,
// low Z, high Z).
void KSMBOX(std::string_view operation, std::span<const float, 6> box, std::int32_t iset,
            std::int32_t idir, std::int32_t idir2);

// ---- selection by attribute -----------------------------------------------------------
// Joints: both end joints of the members named in "MemCon"; the joints
// whose first chord member ("JntCan") or any brace ("JntStub") has a can
// or stub at the joint, or ends there in the section named.
void KSJMEM(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSJCAN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSJSTB(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
// Members: those at the joints named in "JntCon"; made of the section
// "Sec" or the material "Mat"; chords or braces at an end; with a can
// ("Can") or stub ("Stub") at an end; with a cone segment ("Cone"); made
// from a pile concept ("Pile").
void KSMJNT(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMSEC(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMMAT(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMCHO(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMBRA(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMCAN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMSTB(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMCON(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);
void KSMPIL(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status);

// The kept redraw colours back to their start.
void SelectResetForTest();

}  // namespace kolvanter::select
