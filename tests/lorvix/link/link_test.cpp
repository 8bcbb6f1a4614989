/*
 * Runs the PrTlk and PrBuf calls against a partner held in memory, so that headers, data blocks,
 * dumps and traces can be compared exactly without a second process. Connect installs the
 * partner's transport, selects "Parent" and opens it. What the program sends is kept in order in
 * one list; what it receives comes from a queue, filled by the partner's answers or by the test's
 * own script. Tests that do not connect check the fall-back: data dumped to standard output and
 * commands read from standard input.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "tests/platform/temp_dir.h"
#include "tests/lorvix/fixture.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/store.h"
#include "lorvix/link/link.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace lorvix;

using Bytes = std::vector<std::byte>;

// Lays out the 40-byte header in host byte order: code at byte 0, count at 4, key from 8, zeros
// after it. keyBytes may be at most 32, since 8 + 32 is the whole record; with 32 a long key
// leaves no room for a terminating zero.
Bytes Record(std::int32_t code, std::int32_t count, const std::string& key, std::size_t keyBytes) {
  Bytes r(40, std::byte{0});
  std::memcpy(r.data(), &code, 4);
  std::memcpy(r.data() + 4, &count, 4);
  std::memcpy(r.data() + 8, key.data(), std::min(key.size(), keyBytes));
  return r;
}
// The limit of 31 keeps byte 39 zero, so a key of any length ends inside the record.
Bytes Header(std::int32_t code, std::int32_t count, const std::string& key = "") {
  return Record(code, count, key, 31);
}
std::int32_t Int32At(const Bytes& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
// The terminating zero is part of the block and of its announced count: "RUN" travels as 4 bytes.
Bytes TextBlock(const std::string& s) {
  Bytes b(s.size() + 1, std::byte{0});
  std::memcpy(b.data(), s.data(), s.size());
  return b;
}

// A partner on the other end that answers every header and data block the
// program sends with an acceptance, and hands over a script of records
// when the program receives.
struct LoopBack {
  // The bytes are copied out of the caller's span, so a test can still read them after the send
  // has returned.
  struct Block {
    char kind;
    Bytes data;
  };
  std::vector<Block> sent;
  // Each receive takes one whole record from the front, so headers and their data blocks must be
  // queued in the order the program asks for them.
  std::deque<Bytes> inbox;
  bool answer = true;   // acknowledge what the program sends
  // Set when the last header announced a data block. A text of 39 characters and its zero is also
  // 40 bytes of kind 'b', and only this flag tells it from a header.
  bool blockNext = false;

  // The send and receive callbacks hold this object's address, so it must stay alive and in place
  // for as long as the link is used.
  void Install() {
    PrTlkTransport t;
    t.connect = [](const std::optional<std::string>&, int, int& ident) { ident = 7; };
    t.send = [this](char kind, int, std::span<const std::byte> data, int count, int& moved) {
      sent.push_back({kind, Bytes(data.begin(), data.end())});
      moved = count;
      if (!answer) return;
      if (kind == 'b' && !blockNext && data.size() == 40) {
        const Bytes h(data.begin(), data.end());
        const std::int32_t code = Int32At(h, 0);
        const std::int32_t n = Int32At(h, 4);
        inbox.push_back(Header(0, 0));
        // Codes 101 to 106 are followed by a data block, 109 only when its count is above zero.
        // After 107 or 108 another header comes, so the flag stays off.
        blockNext = (code >= 101 && code <= 106) || (code == 109 && n > 0);
      } else {
        inbox.push_back(Header(0, count));
        blockNext = false;
      }
    };
    t.receive = [this](char, int, std::span<std::byte> data, int count, int& moved) {
      moved = 0;
      // An empty queue answers at once with nothing moved, so a script that is too short shows as
      // a failed receive and not as a test that hangs.
      if (inbox.empty()) return;
      const Bytes b = inbox.front();
      inbox.pop_front();
      const std::size_t n = std::min(b.size(), data.size());
      std::memcpy(data.data(), b.data(), n);
      // The count is given back in elements, not bytes: a 4-byte buffer for 1 value has size 4,
      // and 4 copied bytes make moved 1. The max below avoids a division by zero when the buffer
      // has fewer bytes than count.
      const std::size_t size = count > 0 ? data.size() / static_cast<std::size_t>(count) : 1;
      moved = static_cast<int>(n / std::max<std::size_t>(size, 1));
    };
    t.release = [](int& h) { h = 0; };
    PrTlkSetTransport(t);
  }
};

// The link is reset after each test as well as before it, because the partner is a local of the
// test body and no longer exists when TearDown runs.
class ParentLink : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ResetLorvix();
    PrTlkResetForTest();
  }
  void TearDown() override { PrTlkResetForTest(); }
  // The transport must be in place before the open, and the process selected before its attribute
  // is set. A failed ASSERT leaves only this helper; the calling test goes on.
  void Connect(LoopBack& peer) {
    peer.Install();
    PrTlkSelect("Parent");
    PrTlkSetInt("NET-ADDRESS", 5);
    PrTlkOpen();
    ASSERT_EQ(PrTlkIsOpen(), 1);
  }
};

// An event without a connection counts as not sent (0), yet it is no error: the data goes to
// standard output and the message status stays clean.
TEST_F(ParentLink, EventWithDataWithoutConnectionDumpsTheBuffer) {
  PrTlkSelect("Parent");
  BfPutTxt("Prompt", "# ");
  ::testing::internal::CaptureStdout();
  const int sent = PrTlkSendEvent(0, 1);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(out, "  Prompt :\n      # \n");
  EXPECT_EQ(notika::MsgStatusNotOk(), 0);
}

// XSPINT makes another buffer current, so a dump of whichever buffer is current would show "Other"
// in place of "Answer".
TEST_F(ParentLink, EventDumpsThePartnersBufferAfterStoreCalls) {
  PrTlkSelect("Parent");
  BfPutInt("Answer", 42);
  int istat = 0;
  XSPINT("Other", 1, istat);  // the store selects its own buffer
  ::testing::internal::CaptureStdout();
  PrTlkSendEvent(1, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  Answer :\n      42\n");
}

// Descriptor 0 is pointed at a file for the reads and put back before the checks. The limit of
// 2000 does not count the newline: 2000 x's pass, 3000 y's do not.
TEST_F(ParentLink, CommandsFromStandardInputWithoutConnection) {
  const std::string path = ::testing::TempDir() + "/link_stdin_" + kvtest::RunTag() + ".txt";
  {
    std::ofstream f(path);
    f << "abc\n" << std::string(2000, 'x') << "\n" << std::string(3000, 'y') << "\ndef\n";
  }
  std::fflush(stdin);
  const int saved = ::dup(0);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ::dup2(fd, 0);
  ::close(fd);
  // An end-of-file mark left on stdin by an earlier read would end the first read here at once;
  // the same is done after the reads, which run to the end of the file.
  std::clearerr(stdin);
  PrTlkSelect("Parent");
  ::testing::internal::CaptureStdout();
  struct Got {
    std::optional<std::string> text;
    LineRead how = LineRead::End;
  };
  // Five reads for four lines, so that the last one meets the end of the input.
  std::vector<Got> got(5);
  for (Got& g : got) g.text = PrTlkReceiveCommand("? ", 2000, g.how);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ::dup2(saved, 0);
  ::close(saved);
  std::clearerr(stdin);
  EXPECT_EQ(got[0].text, "abc\n");
  // A long line within the limit arrives whole, never as two commands; a
  // longer one is skipped, and the line after it is read as it is.
  EXPECT_EQ(got[1].text, std::string(2000, 'x') + "\n");
  EXPECT_EQ(got[1].how, LineRead::Read);
  EXPECT_EQ(got[2].text, "");
  // The text is empty both for a skipped line and at the end of input; the how value alone tells
  // them apart.
  EXPECT_EQ(got[2].how, LineRead::TooLong);
  EXPECT_EQ(got[3].text, "def\n");
  EXPECT_EQ(got[4].text, "");
  EXPECT_EQ(got[4].how, LineRead::End);
  EXPECT_EQ(out, "? ? ? ? ? ");
  std::remove(path.c_str());
}

// Setting fails with -4 when no process is selected and with -11 for an unknown or null name. The
// messages are drained after each failure, so each check sees its own text alone.
TEST_F(ParentLink, TextAttributes) {
  EXPECT_EQ(PrTlkSetText("NODE", "n"), -4);
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Cannot set text attribute: NODE, no process is selected"));
  PrTlkSelect("Parent");
  EXPECT_EQ(PrTlkSetText("FOO", "x"), -11);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("There is no text attribute named: FOO"));
  EXPECT_EQ(notika::MsgStatusNumber(), -11);
  notika::MSGSTC();
  EXPECT_EQ(PrTlkSetText(nullptr, "x"), -11);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Illegal attribute type: NULL"));

  EXPECT_EQ(PrTlkSetText("parent-node", "n1"), 0);
  EXPECT_EQ(PrTlkCurrent()->parentNode, "n1");
  EXPECT_EQ(PrTlkSetText("p-n", "  n2  "), 0);  // abbreviated by parts, stored trimmed
  EXPECT_EQ(PrTlkCurrent()->parentNode, "n2");
  // A value of blanks trims to nothing and unsets the attribute; it does not become an empty
  // string.
  EXPECT_EQ(PrTlkSetText("MODEL-N", "   "), 0);
  EXPECT_EQ(PrTlkCurrent()->modelName, std::nullopt);

  // The list goes from "old" to "old -a", "prog -a" and "prog -a -b"; the last add changes
  // nothing.
  PrTlkSetText("PROGRAM", "old");  // creates the list
  PrTlkSetText("ARG-ADD", "-a");
  PrTlkSetText("PROGRAM", "prog");  // replaces the first element
  PrTlkSetText("ARG-ADD", "-b");
  PrTlkSetText("ARG-ADD", "-a");    // already there
  EXPECT_THAT(PrTlkCurrent()->arguments, ElementsAre("prog", "-a", "-b"));
  PrTlkSetText("ARG-DELETE", "-a");
  EXPECT_THAT(PrTlkCurrent()->arguments, ElementsAre("prog", "-b"));
  PrTlkSetText("PASSWORD", "secret");
  EXPECT_TRUE(PrTlkCurrent()->hasPassword);

  EXPECT_EQ(PrTlkSetInt("PROCESS", 3), 0);
  EXPECT_EQ(PrTlkCurrent()->processIdent, 3);
  EXPECT_EQ(PrTlkSetInt("BAR", 3), -11);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("There is no integer attribute named: BAR"));
}

// Names match whatever their case, and the first spelling is kept. An open process must be closed
// before it can be deleted.
TEST_F(ParentLink, SelectDeleteAndClose) {
  PrTlkSelect("Parent");
  PrTlkSelect("parent");
  EXPECT_EQ(PrTlkCurrent()->name, "Parent");
  EXPECT_EQ(BfCurrentName(), "Parent");
  EXPECT_EQ(PrTlkClose(), -3);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Cannot close Parent, process is not open"));
  LoopBack peer;
  Connect(peer);
  EXPECT_EQ(PrTlkDelete("PARENT"), -2);
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Cannot delete process PARENT, it has an open connection"));
  EXPECT_EQ(PrTlkClose(), 0);
  EXPECT_EQ(PrTlkIsOpen(), 0);
  EXPECT_EQ(PrTlkDelete("Parent"), 0);
  EXPECT_FALSE(PrTlkCurrent());
  EXPECT_EQ(PrTlkDelete("Parent"), -1);
  // The delete left no process selected, hence -4 here where a selected but closed process gave
  // -3.
  EXPECT_EQ(PrTlkClose(), -4);
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Cannot delete process Parent, it does not exist",
                          "Cannot close process, no process is selected"));
  EXPECT_EQ(PrTlkSendEvent(1, 0), 0);
  EXPECT_THAT(kvtest::DrainMessages(), ElementsAre("Cannot send event: 1, no process is selected"));
}

// The entry is looked up by its full 40-character key; only the copy in the header is shortened to
// 31 characters and a zero.
TEST_F(ParentLink, LongKeyIsCutInTheHeader) {
  LoopBack peer;
  Connect(peer);
  const std::string key(40, 'K');
  BfPutInt(key, 9);
  EXPECT_EQ(PrBufSendData(key, 101), 0);
  ASSERT_EQ(peer.sent.size(), 2U);
  const Bytes& h = peer.sent[0].data;
  ASSERT_EQ(h.size(), 40U);
  EXPECT_EQ(Int32At(h, 0), 101);
  EXPECT_EQ(Int32At(h, 4), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.data() + 8)), std::string(31, 'K'));
  EXPECT_EQ(h[39], std::byte{0});
  EXPECT_EQ(peer.sent[1].kind, 'i');
  EXPECT_EQ(Int32At(peer.sent[1].data, 0), 9);
}

TEST_F(ParentLink, EventWithDataOverAConnection) {
  LoopBack peer;
  Connect(peer);
  BfPutTxt("Prompt", "# ");
  const strlib::TxtArray t{std::string("a"), std::nullopt};
  BfPutTvc("List", 2, t);
  EXPECT_EQ(PrTlkSendEvent(1, 1), 1);
  std::vector<std::int32_t> codes;
  // The two texts take 3 and 2 bytes with their zeros, so the size of 40 picks out the headers.
  for (const auto& b : peer.sent)
    if (b.kind == 'b' && b.data.size() == 40) codes.push_back(Int32At(b.data, 0));
  // TXT: its header, a text header and the text; TVC: its header, then one
  // text header per element (none for the absent one's bytes); the event.
  EXPECT_THAT(codes, ElementsAre(107, 109, 108, 109, 109, 1));
  // Blocks 0 and 1 are the 107 and 109 headers, so the text itself is the third block sent.
  EXPECT_EQ(peer.sent[2].data, TextBlock("# "));
}

TEST_F(ParentLink, ReceiveEventStoresDataAndDropsOtherEvents) {
  LoopBack peer;
  Connect(peer);
  // With answers on, each acknowledgement the program sends would itself be answered, and those
  // answers would mix with the script.
  peer.answer = false;
  std::int32_t seven = 7;
  Bytes value(4);
  std::memcpy(value.data(), &seven, 4);
  // In turn: integer N with its value, event 5, which is not awaited and is dropped, the command
  // text in 4 bytes, and event 201, which completes the command.
  peer.inbox = {Header(101, 1, "N"), value, Header(5, 0), Header(107, 1, "Commandtext"),
                Header(109, 4), TextBlock("RUN"), Header(201, 0)};
  LineRead how = LineRead::End;
  const auto cmd = PrTlkReceiveCommand("? ", 100, how);
  EXPECT_EQ(cmd, "RUN");
  std::int32_t n = 0;
  EXPECT_EQ(BfGetInt("N", n), 0);
  EXPECT_EQ(n, 7);
  // Every header and block was acknowledged with acceptance.
  for (const auto& b : peer.sent) EXPECT_EQ(Int32At(b.data, 0), 0);
}

TEST_F(ParentLink, ReceivedRecordsAreNotTrusted) {
  LoopBack peer;
  Connect(peer);
  peer.answer = false;
  Bytes unterminated = TextBlock("abcd");
  unterminated.back() = std::byte{'e'};  // no terminating zero
  // The key fills its field without a zero and must be stored under 31 Z's; the 5-byte text must
  // arrive as "abcde". The count for "Huge" is one over the limit, so no entry may be made for it.
  peer.inbox = {Record(107, 1, std::string(40, 'Z'), 32), Header(109, 5), unterminated,
                Header(102, kWireMaxCount + 1, "Huge"), Header(0, 0)};
  EXPECT_EQ(PrTlkReceiveEvent(999), 0);
  std::optional<std::string> t;
  EXPECT_EQ(BfGetTxt(std::string(31, 'Z'), t), 0);
  EXPECT_EQ(t, "abcde");
  EXPECT_EQ(BfFindEntry("Huge"), nullptr);
  EXPECT_THAT(kvtest::DrainMessages(),
              ElementsAre("Failed to receive IVC data with key: Huge to Parent"));
}

TEST_F(ParentLink, TraceFile) {
  const std::string path = ::testing::TempDir() + "/link_trace_" + kvtest::RunTag() + ".txt";
  LoopBack peer;
  Connect(peer);
  PrTlkSetText("DEBUG-FILE", path);
  PrTlkSetText("PASSWORD", "hush");
  BfPutInt("N", 1);
  PrTlkSendEvent(0, 1);
  // The trace must be closed before it is read, or lines still buffered could be missing.
  PrTlkSetText("DEBUG-FILE", nullptr);  // closes the trace
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string trace = ss.str();
  EXPECT_THAT(trace, HasSubstr("PrTlkSendEvent start\n"));
  EXPECT_THAT(trace, HasSubstr("Sending:       101 with        1 values and key \"N\"\n"));
  EXPECT_THAT(trace, HasSubstr("Sending:         1 values of type i\n"));
  EXPECT_THAT(trace, HasSubstr("Sending:         0 with        0 values and no key\n"));
  EXPECT_THAT(trace, HasSubstr("PrTlkSendEvent exit\n"));
  // The password was set while the trace was open, so this shows that its value is not written
  // there.
  EXPECT_THAT(trace, ::testing::Not(HasSubstr("hush")));
  std::remove(path.c_str());
}

// The texts are wider than their values, and u and f must come back blank.
TEST_F(ParentLink, VersionRecord) {
  strlib::FText<20> m, v, u, d;
  strlib::FText<255> s;
  strlib::FText<100> f;
  VERSION_20(m.span(), s.span(), v.span(), u.span(), f.span(), d.span());
  EXPECT_EQ(m.str(), "KOMULINK");
  EXPECT_EQ(s.str(), "Process communication Module");
  EXPECT_EQ(v.str(), "2.1-04");
  EXPECT_TRUE(u.blank());
  EXPECT_TRUE(f.blank());
  EXPECT_EQ(d.str(), "30-MAY-2011");
}

}  // namespace
