// Hand-made stored results for the result print tests: a run with its
// code-check layout, its lists of record addresses, member result rows
// (CHK) and punch rows (PCH), written straight into the model database as
// a check run stores them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/runs/runs.h"
#include "startup/text/ftext.h"

namespace printstest {

namespace rowsdbx = kolvanter::dbx;

// A run NAME of CODE and TYPE with its layout: its record.
inline std::int32_t StoredRun(std::string_view name, std::string_view code,
                              std::string_view type) {
  // Each text is filled to the width of its database field: 8 for the name, 72 for the description
  // and 16 for the others.
  std::string n = strlib::Padded(name, 8), text = strlib::Padded("Result print run", 72),
              c = strlib::Padded(code, 16), t = strlib::Padded(type, 16),
              ls = strlib::Padded("LOADS", 16);
  float strlim = 0.0f;
  // The -1 goes in as "no record yet", and GTRUN puts the number of the stored run in its place.
  std::int32_t irec = -1;
  kolvanter::runs::GTRUN("PUT", n, text, c, t, ls, strlim, irec);
  EXPECT_GT(irec, 0);
  return irec;
}

// IRUN is the record from StoredRun. The lists have to agree with each other: two members in
// RUN.MEM and two cases in RUN.LCS need four rows in RUN.RES, the last one for the last member
// under the last case.
inline void StoredRunList(std::string_view field, std::int32_t irun, std::vector<std::int32_t> v) {
  rowsdbx::PutDynInts(rowsdbx::Resolve(field), irun, v);
}

// One check position of a member result row.
struct StoredPosition {
  // The usage is stored by itself and not taken from the values, so a caller who wants both to
  // agree gives the number twice, as in 1.1 and {1.1, 1.0}.
  float rel, usage;
  std::string outcome;
  std::vector<float> values;
  std::string sectionType = "GPIPE", section = "      P1";
  float phase = 0.0f;
};

// A member result row of member MEM under load case LCS: its record.  IPF
// gives the (line, place) pair of each value of a position, CRS the
// character results.
inline std::int32_t StoredMemberRow(std::int32_t mem, std::int32_t lcs,
                                    const std::vector<StoredPosition>& ps, std::int32_t worst,
                                    std::vector<std::int32_t> ipf,
                                    const std::vector<std::string>& crsTexts,
                                    std::string_view ltp = "OPE") {
  // The positions are taken apart into one flat array per field, all in the order of PS, so entry
  // k of each array describes the same position.
  const std::int32_t n = static_cast<std::int32_t>(ps.size());
  std::vector<float> pvl, pha, rrs, ufa;
  std::vector<std::int32_t> idx;
  std::string stp, snm, cms, crs;
  for (const std::string& t : crsTexts) crs += strlib::Padded(t, 16);
  // Without character results one blank text is stored, so the field still has an entry.
  if (crs.empty()) crs = std::string(16, ' ');
  for (const StoredPosition& p : ps) {
    pvl.push_back(p.rel);
    pha.push_back(p.phase);
    ufa.push_back(p.usage);
    // This is the number of values at the position, not an offset. Three positions of two values
    // give 2, 2, 2 and six values in a row in CHK.RRS.
    idx.push_back(static_cast<std::int32_t>(p.values.size()));
    rrs.insert(rrs.end(), p.values.begin(), p.values.end());
    stp += strlib::Padded(p.sectionType, 8);
    snm += strlib::Padded(p.section, 8);
    cms += strlib::Padded(p.outcome, 72);
  }
  const std::int32_t nv = static_cast<std::int32_t>(rrs.size());
  const std::int32_t ncrs = static_cast<std::int32_t>(crs.size() / 16);
  const char* names[] = {"CHK.PVL", "CHK.PHA", "CHK.STP", "CHK.SNM", "CHK.CMS",
                         "CHK.IDX", "CHK.UFA", "CHK.CRS", "CHK.RRS", "CHK.IPF"};
  // The sizes match the names by index, so a field added to one list needs its size at the same
  // place in the other.
  std::int32_t fields[10], sizes[10] = {n, n, n, n, n, n, n, ncrs, std::max(nv, 1),
                                        static_cast<std::int32_t>(ipf.size())};
  for (int k = 0; k < 10; ++k) fields[k] = rowsdbx::Resolve(names[k]).fld;
  const rowsdbx::Fld nam = rowsdbx::Resolve("CHK.NAM");
  std::int32_t row = -1, st = 0, got = 0;
  // The row is created with the lengths of its ten variable fields, so these must be known before
  // any array is written.
  ds::DSRECV(nam.tab, 10, sizes, fields, row, st);
  EXPECT_EQ(st, 0);
  rowsdbx::PutPair(nam, row, {mem, lcs});
  const auto reals = [&](std::string_view f, std::vector<float>& v) {
    const rowsdbx::Fld h = rowsdbx::Resolve(f);
    got = static_cast<std::int32_t>(v.size());
    // Without values nothing is written, though the field was given room for one.
    if (got > 0) ds::DSRA01(ds::JPUT, h.tab, row, h.fld, v, got, got);
  };
  const auto ints = [&](std::string_view f, std::vector<std::int32_t>& v) {
    const rowsdbx::Fld h = rowsdbx::Resolve(f);
    got = static_cast<std::int32_t>(v.size());
    ds::DSIA01(ds::JPUT, h.tab, row, h.fld, v, got, got);
  };
  const auto texts = [&](std::string_view f, std::string& t, std::int32_t len) {
    const rowsdbx::Fld h = rowsdbx::Resolve(f);
    // The count follows from the fixed width: 24 characters of 8 each are 3 texts.
    std::int32_t cnt = static_cast<std::int32_t>(t.size()) / len, nchr = len;
    ds::DSCA01(ds::JPUT, h.tab, row, h.fld, ds::DsTexts{t, len}, cnt, cnt, nchr);
  };
  reals("CHK.PVL", pvl);
  reals("CHK.PHA", pha);
  reals("CHK.UFA", ufa);
  reals("CHK.RRS", rrs);
  ints("CHK.IDX", idx);
  ints("CHK.IPF", ipf);
  texts("CHK.STP", stp, 8);
  texts("CHK.SNM", snm, 8);
  texts("CHK.CMS", cms, 72);
  texts("CHK.CRS", crs, 16);
  rowsdbx::PutInt(rowsdbx::Resolve("CHK.POS"), row, n);
  // The worst position is counted from 1: a 2 for the usages 0.2, 1.1 and 0.9 points to the 1.1.
  rowsdbx::PutInt(rowsdbx::Resolve("CHK.WST"), row, worst);
  rowsdbx::PutText(rowsdbx::Resolve("CHK.LTP"), row, ltp, 3);
  return row;
}

// A punch row of run IRUN for BRACE at JOINT under load case LCS.
struct StoredPunch {
  std::int32_t joint = 0, brace = 0, loadcase = 0, chord = 0;
  float usage = 0.0f, phase = 0.0f;
  std::string outcome;
  std::vector<std::string> types;
  // One share for each joint type. Both arrays are written with the count of the types, so there
  // must be at least as many shares.
  std::vector<float> shares;
  std::vector<float> values;
  std::vector<std::int32_t> ipf;
  std::string ltp = "OPE";
};
inline std::int32_t StoredPunchRow(std::int32_t irun, const StoredPunch& p) {
  const rowsdbx::Fld nam = rowsdbx::Resolve("PCH.NAM");
  const std::int32_t nt = static_cast<std::int32_t>(p.types.size());
  const std::int32_t nv = static_cast<std::int32_t>(p.values.size());
  const char* names[] = {"PCH.JTP", "PCH.JPR", "PCH.RRS", "PCH.IPF"};
  // An empty list still gets room for one entry, while its write below is skipped.
  std::int32_t fields[4], sizes[4] = {std::max(nt, 1), std::max(nt, 1), std::max(nv, 1),
                                      std::max(static_cast<std::int32_t>(p.ipf.size()), 1)};
  for (int k = 0; k < 4; ++k) fields[k] = rowsdbx::Resolve(names[k]).fld;
  std::int32_t row = -1, st = 0;
  ds::DSRECV(nam.tab, 4, sizes, fields, row, st);
  EXPECT_EQ(st, 0);
  // The order run, joint, brace, load case is the key of the row and must not change.
  std::array<std::int32_t, 4> key{irun, p.joint, p.brace, p.loadcase};
  std::int32_t n = 4;
  ds::DSIA01(ds::JPUT, nam.tab, row, nam.fld, key, 4, n);
  rowsdbx::PutReal(rowsdbx::Resolve("PCH.PHA"), row, p.phase);
  rowsdbx::PutText(rowsdbx::Resolve("PCH.LTP"), row, p.ltp, 3);
  rowsdbx::PutText(rowsdbx::Resolve("PCH.CMS"), row, p.outcome, 72);
  rowsdbx::PutReal(rowsdbx::Resolve("PCH.USF"), row, p.usage);
  rowsdbx::PutInt(rowsdbx::Resolve("PCH.CHO"), row, p.chord);
  // A punch row has a single set of values, so one count is enough where a member row keeps one
  // for each position.
  rowsdbx::PutInt(rowsdbx::Resolve("PCH.IDX"), row, nv);
  if (nt > 0) {
    std::string t;
    for (const std::string& s : p.types) t += strlib::Padded(s, 3);
    const rowsdbx::Fld h = rowsdbx::Resolve("PCH.JTP");
    std::int32_t cnt = nt, nchr = 3;
    ds::DSCA01(ds::JPUT, h.tab, row, h.fld, ds::DsTexts{t, 3}, cnt, cnt, nchr);
    std::vector<float> sh = p.shares;
    const rowsdbx::Fld r = rowsdbx::Resolve("PCH.JPR");
    // Set again because the text call before it was also given this variable as its count.
    cnt = nt;
    ds::DSRA01(ds::JPUT, r.tab, row, r.fld, sh, cnt, cnt);
  }
  if (nv > 0) {
    std::vector<float> v = p.values;
    const rowsdbx::Fld r = rowsdbx::Resolve("PCH.RRS");
    std::int32_t cnt = nv;
    ds::DSRA01(ds::JPUT, r.tab, row, r.fld, v, cnt, cnt);
  }
  if (!p.ipf.empty()) {
    std::vector<std::int32_t> v = p.ipf;
    const rowsdbx::Fld r = rowsdbx::Resolve("PCH.IPF");
    std::int32_t cnt = static_cast<std::int32_t>(v.size());
    ds::DSIA01(ds::JPUT, r.tab, row, r.fld, v, cnt, cnt);
  }
  return row;
}

}  // namespace printstest
