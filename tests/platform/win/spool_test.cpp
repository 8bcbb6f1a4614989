// Printing and profile strings of the desktop back end: the profile file
// written and read back, a document delivered to a print file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/spool.h"
#include "tests/platform/fake_lp.h"

namespace {

using namespace platform::win;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Spool : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("QUELM_INI");
    if (old != nullptr) saved_ = old;
    hadIni_ = old != nullptr;
    base_ = ::testing::TempDir() + "spool" + std::to_string(::getpid());
    ini_ = base_ + ".ini";
    ::setenv("QUELM_INI", ini_.c_str(), 1);
  }
  void TearDown() override {
    if (hadIni_) ::setenv("QUELM_INI", saved_.c_str(), 1);
    else ::unsetenv("QUELM_INI");
    for (const std::string& f : {ini_, ini_ + ".new", base_ + ".prn"}) std::remove(f.c_str());
  }
  std::string base_, ini_, saved_;
  bool hadIni_ = false;
};

TEST_F(Spool, ProfileKeysAreReplacedOrAddedInTheirSection) {
  EXPECT_EQ(ProfileFile(), ini_);
  EXPECT_FALSE(ProfileGet("windows", "device"));
  std::ofstream(ini_) << "; printers\n[Windows]\nDevice = Old,lp,spooler\n\n[other]\nkey=1\n";
  EXPECT_EQ(ProfileGet("windows", "device"), "Old,lp,spooler");
  ASSERT_TRUE(ProfileSet("windows", "device", "Print file,file,/tmp/x.prn"));
  ASSERT_TRUE(ProfileSet("windows", "spooler", "yes"));
  ASSERT_TRUE(ProfileSet("fonts", "fixed", "8"));
  EXPECT_EQ(FileText(ini_),
            "; printers\n[Windows]\ndevice=Print file,file,/tmp/x.prn\nspooler=yes\n\n[other]\nkey=1\n"
            "[fonts]\nfixed=8\n");
  EXPECT_EQ(ProfileGet("windows", "device"), "Print file,file,/tmp/x.prn");
  EXPECT_EQ(ProfileGet("other", "key"), "1");
  // A value of more than one line would make a second entry: refused.
  EXPECT_FALSE(ProfileSet("windows", "device", "a\nb=c"));
  EXPECT_EQ(ProfileGet("windows", "device"), "Print file,file,/tmp/x.prn");
}

TEST_F(Spool, PrintFileTakesEachDocumentsPages) {
  const std::string prn = base_ + ".prn";
  SpoolDocument doc{"Print file", "FILE", prn, "Print", {{"a", "b"}, {"c"}}, false};
  EXPECT_TRUE(SpoolDriverKnown(doc.driver));
  EXPECT_FALSE(SpoolDriverKnown("postscript"));
  ASSERT_TRUE(SpoolDeliver(doc));
  doc.pages = {{"d"}};
  ASSERT_TRUE(SpoolDeliver(doc));
  EXPECT_EQ(FileText(prn), "a\nb\n\fc\nd\n");
  // A print file that cannot be written is a failed delivery.
  doc.port = base_ + ".missing/x.prn";
  EXPECT_FALSE(SpoolDeliver(doc));
}

// A document for a print queue goes to lp in a spool file of its own,
// written through the descriptor it was made with, and the file goes once
// lp has taken it.
TEST_F(Spool, APrintQueueGetsTheWholeDocumentAndItsSpoolFileGoes) {
  const std::filesystem::path dir = base_ + ".lp";
  std::filesystem::remove_all(dir);
  bool delivered = false;
  {
    const kvtest::FakeLp lp(dir);
    delivered = SpoolDeliver(SpoolDocument{"Office", "lp", "", "Report", {{"a", "b"}, {"c"}}, false});
    EXPECT_EQ(FileText(lp.taken().string()), "a\nb\n\fc\n");
    EXPECT_EQ(FileText(lp.args().string()).substr(0, 23), "-d Office -t Report -- ");
    EXPECT_TRUE(std::filesystem::is_empty(lp.spool()));
  }
  EXPECT_TRUE(delivered);
  std::filesystem::remove_all(dir);
}

}  // namespace
