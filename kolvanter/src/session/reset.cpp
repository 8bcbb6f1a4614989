/*
 * Returns the shared session areas to freshly constructed values between tests;
 * SessionResetForTest covers four areas, while kvprog has its own reset in progress.cpp, which
 * also unhooks the message output.
 */
#include "kolvanter/src/session/kvdisp.h"
#include "kolvanter/src/session/kvmred.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"

namespace kolvanter::session {

void KvunitResetForTest() { kvunit = Kvunit{}; }
void KvdispResetForTest() { kvdisp = Kvdisp{}; }
void KvmredResetForTest() { kvmred = Kvmred{}; }

void SessionResetForTest() {
  sessionState = SessionState{};
  KvunitResetForTest();
  KvdispResetForTest();
  KvmredResetForTest();
}

}  // namespace kolvanter::session
