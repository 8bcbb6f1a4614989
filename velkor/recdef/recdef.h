// RECDEF, the data definitions of the results interface files: the fields
// of the cross-section records, the texts of the analysis types and of the
// result reference parameters, and the tables of the element types.
//
// Every routine is a lookup in fixed tables; there is no state.  Texts are
// copied into the caller's texts blank-padded or cut to their lengths.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace recdef {

// Version record of the library (registered as VERSION_11).
void VERSION_11(std::span<char> name, std::span<char> description, std::span<char> version,
                std::span<char> note, std::span<char> field, std::span<char> date);

// ---- cross-section records ------------------------------------------------
// The short name, title and fields of section record NAME ("GBARM" ...
// "GUSYI", case-sensitive).  NF is set whenever the record is known; the
// field arrays are filled only when NARR is not below NF.  IERR 0, -1 for an
// unknown record (nothing set), -2 when NARR is below NF (arrays untouched).
void DDSECD(std::string_view NAME, int NARR, std::span<char> SHORT, std::span<char> TITLE,
            std::span<const std::span<char>> FNAMES, std::span<const std::span<char>> FDESCS,
            int& NF, int& IERR);
// The same for the kind codes and the second codes of the fields.
void DDSECA(std::string_view NAME, int NARR, std::span<int> KINDS, std::span<int> CODES2, int& NF,
            int& IERR);

// ---- analysis types and result reference parameters -----------------------
// Text of analysis-type CODE (-1 starts an iteration: CODE becomes 0) and the
// next code.  IERR 0, 1 on the last entry (NEXT not set), -1 unknown.
void DDANTX(int& CODE, int& NEXT, std::span<char> TEXT, int& IERR);
// Text of result reference parameter CODE (-1: the first) and the next code.
// IERR 0, 1 on the last (NEXT 0), -1 unknown (TEXT "?").
void DDPRTX(int CODE, int& NEXT, std::span<char> TEXT, int& IERR);

// ---- element types --------------------------------------------------------
// Number of nodes (21 plus the bits of TYPE - 100 for 100 ... 163, -1 for
// 70); IERR 0, or -1 with 0 nodes for an unknown type.
void ELNNOD(int TYPE, int& NNOD, int& IERR);
// Spatial dimension (0 point, 1 line, 2 surface, 3 solid; -1 for 70).
void ELDIMN(int TYPE, int& NDIM, int& IERR);
// Shape code: 0 lines, points and unknown types, 1 surfaces, 2 the surface
// types 56 to 58, 4 to 6 solids.
void ELSHAP(int TYPE, int& SHAPE);
// The boundary list of side SIDE (dimension 2 or less) or the nodes of face
// SIDE (solids), at most 8 entries of LIST.  IERR 0; 1 when the type has no
// boundary list (NNOD its node count, LIST untouched); -1 for an unknown
// type and for the solid without nodes (type 22).  A face the tables do not
// have stops the program.
void ELBNSD(int TYPE, int SIDE, int& NNOD, std::span<int> LIST, int& IERR);

// Table entry of a type (1 ... 70 as themselves, 100 ... 163 entry 71);
// IERR -1 for an unknown type.
void ELTIDX(int TYPE, int& INDEX, int& IERR);
// Whether the type is known: IERR 0 or -1.
void ELTCHK(int TYPE, int& IERR);
// Solid shape code of the shape table; IERR -2 when it holds none.
void ELSHTB(int TYPE, int& SHAPE, int& IERR);
// Basic type: 100 for 100 ... 163, the type itself otherwise.
void ELBTYP(int TYPE, int& BASIC);

}  // namespace recdef
