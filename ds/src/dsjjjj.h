// Database parameters: the named codes that every caller of the model
// database library passes, and the constants the library is built with.
// The values are stored in files and shown in messages; they never change.
#pragma once

#include <cstdint>

namespace ds {

// Markers.
inline constexpr std::int32_t JNONE = -2;
inline constexpr std::int32_t JNOADR = -1;
inline constexpr std::int32_t JMXINT = 2147483647;

// Record operations (5 is "replace" in the dynamic-array routines, unnamed).
inline constexpr std::int32_t JPUT = 1;
inline constexpr std::int32_t JGET = 2;
inline constexpr std::int32_t JINS = 3;
inline constexpr std::int32_t JREM = 4;
inline constexpr std::int32_t JAPP = 6;

// Array element types.
inline constexpr std::int32_t JIARR = 1;
inline constexpr std::int32_t JRARR = 2;
inline constexpr std::int32_t JDARR = 3;

// Walk directions.
inline constexpr std::int32_t JALLNX = 11;
inline constexpr std::int32_t JALLPV = 12;

// Table kinds.
inline constexpr std::int32_t JINIT = 21;
inline constexpr std::int32_t JAPPL = 22;

// Sort states and directions.
inline constexpr std::int32_t JSTOFF = 31;
inline constexpr std::int32_t JSTON = 32;
inline constexpr std::int32_t JSTONL = 33;
inline constexpr std::int32_t JSTONR = 34;
inline constexpr std::int32_t JFORWD = 35;
inline constexpr std::int32_t JREVER = 36;

// Page operations of DSPAGE.
inline constexpr std::int32_t JPF = 41;
inline constexpr std::int32_t JPRT = 42;
inline constexpr std::int32_t JPRDT = 43;
inline constexpr std::int32_t JPDT = 44;
inline constexpr std::int32_t JPT = 45;

// Table numbering of a directory.
inline constexpr std::int32_t JCOMON = 51;
inline constexpr std::int32_t JPARAM = 52;

// Database file status.
inline constexpr std::int32_t JNEW = 53;
inline constexpr std::int32_t JOLD = 54;
inline constexpr std::int32_t JSCR = 58;

// Directory open status.
inline constexpr std::int32_t JNEWRW = 55;
inline constexpr std::int32_t JOLDRW = 56;
inline constexpr std::int32_t JOLDR = 57;

// Field kinds.
inline constexpr std::int32_t JIVAR = 101;
inline constexpr std::int32_t JIARF = 102;
inline constexpr std::int32_t JIARV = 103;
inline constexpr std::int32_t JIARD = 104;
inline constexpr std::int32_t JIKEY = 105;
inline constexpr std::int32_t JIAKY = 106;
inline constexpr std::int32_t JIAK2 = 107;
inline constexpr std::int32_t JAVAR = 108;
inline constexpr std::int32_t JAARF = 109;
inline constexpr std::int32_t JAARV = 110;
inline constexpr std::int32_t JAARD = 111;
inline constexpr std::int32_t JAKEY = 112;
inline constexpr std::int32_t JAAKY = 113;
inline constexpr std::int32_t JAAK2 = 114;
inline constexpr std::int32_t JRVAR = 115;
inline constexpr std::int32_t JRARF = 116;
inline constexpr std::int32_t JRARV = 117;
inline constexpr std::int32_t JRARD = 118;
inline constexpr std::int32_t JDVAR = 119;
inline constexpr std::int32_t JDARF = 120;
inline constexpr std::int32_t JDARV = 121;
inline constexpr std::int32_t JDARD = 122;
inline constexpr std::int32_t JCVAF = 123;
inline constexpr std::int32_t JCVAV = 124;
inline constexpr std::int32_t JCAFF = 125;
inline constexpr std::int32_t JCAVF = 126;
inline constexpr std::int32_t JCKEY = 127;
inline constexpr std::int32_t JCARD = 128;

// ---- constants the library is built with --------------------------------
inline constexpr std::int32_t JNBYIN = 4;        // bytes per integer word
inline constexpr std::int32_t JNBYRE = 4;        // bytes per real
inline constexpr std::int32_t JNBYDP = 8;        // bytes per double
inline constexpr std::int32_t JNALLO = 2;        // allocation granule in words
inline constexpr std::int32_t JNGBTS = 3;        // reuse bits of a record address
inline constexpr std::int32_t JMXCKY = 80;       // longest character key
inline constexpr std::int32_t JCODEW = -13579;   // code word of a database file
inline constexpr std::int32_t JDSVNO = 971217;   // file version written (granule layout)
inline constexpr std::int32_t JDSVWD = 941101;   // last file version of the word layout
inline constexpr std::int32_t JNGRAN = 16;       // words of an address granule (granule layout)
inline constexpr std::int32_t JDSVMN = 870123;   // oldest file version accepted
inline constexpr std::int32_t JMXPAG = 64;       // common pages reported at least
inline constexpr std::int32_t JLNPAG = 4096;     // page length in words
inline constexpr std::int32_t JLNFRC = 4096;     // page length written into the header
inline constexpr std::int32_t JSIZIA = 262144;   // default common block in words
inline constexpr std::int32_t JSIZRA = 262144;   // the same in reals
inline constexpr std::int32_t JSIZDA = 131072;   // the same in doubles
inline constexpr std::int32_t MTDIR = 80;        // characters of a directory title
inline constexpr std::int32_t WDBCT = 28;        // words of the file header table
inline constexpr std::int32_t WDBDR = 23;        // words of a file directory entry
inline constexpr std::int32_t WCBCT = 48;        // words of the fixed common control table
inline constexpr std::int32_t WDDCT = 30;        // words of a directory control table
inline constexpr std::int32_t WWTAB = 29;        // words of a tables-table entry
inline constexpr std::int32_t WWFLD = 31;        // words of a fields-table entry
inline constexpr std::int32_t WWRCA = 10;        // words of a record-access entry
inline constexpr std::int32_t WWHED = 5;         // words of an area header
inline constexpr std::int32_t WWTAL = 1;         // words of an area tail

// Fill of words never used or not loaded.
inline constexpr std::int32_t JUNSET = -2147483647;
// Largest data space of a directory: addresses keep their offset below 2**28
// (words in the word layout, granules in the granule layout).  A directory
// asked for with MSDIR = JMXMSD on a file of the granule layout gets the
// largest that layout holds, 2**28 granules.
inline constexpr std::int32_t JMXMSD = 268435456;
// Default data space of a new directory.
inline constexpr std::int32_t JDFMSD = 16777216;

}  // namespace ds
