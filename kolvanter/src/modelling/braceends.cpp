// The brace ends of the joint dialogs: the joint and brace names they
// keep, the walk over the (joint, member) pairs those names give, and the
// first brace end found, which the second dialog shows.
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {

// Steps a cursor over (joint, member) pairs and builds on it the search for the first brace end
// and the messages that tell the outcome. The dialog functions move the two names between the
// value store and a BraceEnds, and CheckBraceEnds searches only once both names are read. A walk
// starts from a fresh BracePairs, calls Next until it gives false or the caller has what it wants,
// and finishes with Close, because the cursor's own flags record which iterations are still open.
bool BracePairs::Next() {
  access::GTJMPR(names.brace, names.joint, member, memberOpen, joint, jointOpen, end, sta);
  return joint != -1 && end != 0;
}

void BracePairs::Close() {
  if (strlib::IsTrue(jointOpen)) access::JNTEND();
  if (strlib::IsTrue(memberOpen)) access::MEMEND();
}

void NoBraceAssigned(const BraceEnds& ends, int& status, bool twoLines) {
  const std::string_view joint = Blank(ends.joint) ? std::string_view("selected") : std::string_view(ends.joint);
  if (twoLines) {
    notika::MSGPUT("The Joint $$$$$$$$");
    notika::MSGFTX(joint);
    notika::MSGPUT("has no Brace member assigned.");
    notika::MSGUSE(1);
  } else {
    session::Say("The Joint $$$$$$$$ has no Brace member assigned.", joint, {}, 1);
  }
  status = 1;
}

bool BraceDialogUpdate(std::string_view act, const BraceDialog& d, BraceEnds& ends, int& status) {
  int vs = 0;
  if (Holds(act, "+Jnt+Upd")) {
    lorvix::XSPTXT("JntNam", ends.joint, vs);
    // A positive status from the joint put lets the brace put go ahead; a negative one skips it,
    // so vs still holds the joint's failure for the message below.
    if (vs >= 0) lorvix::XSPTXT(d.braceIdent, ends.brace, vs);
    if (vs < 0) SayInt(d.failure, vs, 2), status = vs;
    return true;
  }
  if (Holds(act, "+Bra+Upd")) {
    ends.brace = " DEFAULT";
    lorvix::XSPTXT(d.braceIdent, ends.brace, vs);
    if (vs != 0) SayInt(d.failure, vs, 2), status = vs;
    return true;
  }
  return false;
}

bool ReadBraceNames(const BraceDialog& d, BraceEnds& ends, int& status) {
  for (std::string* kept : {&ends.joint, &ends.brace}) {
    const bool brace = kept == &ends.brace;
    strlib::FText<8> t;
    int vs = 0;
    access::GTTXTR(brace ? d.braceIdent : "JntNam", t.span(), vs);
    // A positive status fails only for the brace of a strictBrace dialog; elsewhere it gives eight
    // blanks. The joint comes first, so a failing brace leaves the new joint already in ends.
    if (vs < 0 || (brace && d.strictBrace && vs != 0)) {
      SayInt(d.failure, vs, 2);
      status = vs;
      return false;
    }
    *kept = vs == 0 ? std::string(t.view()) : std::string(8, ' ');
  }
  return true;
}

void CheckBraceEnds(const BraceDialog& d, BraceEnds& ends, int& status) {
  if (!ReadBraceNames(d, ends, status)) return;
  FirstBraceEnd(ends, status);
}

void FirstBraceEnd(BraceEnds& ends, int& status) {
  BracePairs w{ends};
  bool found = false;
  while (w.Next()) {
    // With sta values 1, 0, 2 the walk stops at the third pair.
    if (w.sta > 1) {
      found = true;
      ends.member = w.member;
      ends.end = w.end;
      break;
    }
  }
  w.Close();
  // Without a find, ends.member and ends.end keep their earlier values, so status 1 is what tells
  // the caller.
  if (!found) NoBraceAssigned(ends, status);
}

void BraceEndsDone(std::string_view done, const BraceEnds& ends, std::int32_t count, int& status,
                   bool twoLines) {
  if (count == 0) return NoBraceAssigned(ends, status, twoLines);
  if (count == 1) return session::Say(std::string(done) + " Joint $$$$$$$$.", ends.joint, {}, 0);
  notika::MSGPUT(done);
  notika::MSGADI(1, count);
  notika::MSGADT(1, "Braces.");
  notika::MSGUSE(0);
}

void ActionLine(std::string_view text) {
  int input = 0, output = 0;
  utilka::AUXUNT(2, input, output);
  platform::fio::WriteLine(output, std::string(text));
}

}  // namespace kolvanter::modelling
