/*
 * Checks how a configuration handed in as text lines answers the AUX lookups, from memory size and
 * key words to the installation texts. InstallSetForTest puts the lines and a computer name in
 * place of the real installation, and the AUX routine called next reads them. The program name,
 * the start-up arguments and the idents are state shared between tests, so the fixture resets them
 * on both sides of every test. Environment variables lie outside those resets.
 */
#include "startup/util/install.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "startup/util/args.h"
#include "startup/util/startup.h"

namespace {

using namespace utilka;

class Install : public ::testing::Test {
 protected:
  // The name is stored after the resets because keys such as MSIZE-KOLVANTER are matched against
  // it.
  void SetUp() override {
    ArgResetForTest();
    StartupResetForTest();
    std::string name = "KOLVANTER";
    AUXPGM("PUT", name);
  }
  void TearDown() override {
    InstallResetForTest();
    StartupResetForTest();
    ArgResetForTest();
  }
  // A blank area asks for the size of the program as a whole. The result starts at -1, so a 0 must
  // have been written by AUXMSZ.
  static std::int64_t Size(std::vector<std::string> cfg, const char* computer,
                           std::string_view area = "        ") {
    InstallSetForTest(std::move(cfg), computer);
    std::int64_t size = -1;
    AUXMSZ(area, size);
    return size;
  }
  // Returns all max slots and not just the count found, so that a test also sees what AUXCFG puts
  // into the unused ones.
  static std::vector<std::string> Get(std::vector<std::string> cfg, const char* mode,
                                      const char* key, int max, int& count) {
    InstallSetForTest(std::move(cfg), "PC1");
    std::vector<strlib::FText<20>> out(static_cast<std::size_t>(max));
    AUXCFG(mode, key, std::span<strlib::FText<20>>(out), max, count);
    std::vector<std::string> v;
    for (auto& t : out) v.push_back(t.str());
    return v;
  }
};

// The longer key wins whatever else is present, and within its line an entry for the computer
// beats the plain value: PC1 gets 400, OTHER gets 200. A value that is no number (abc) falls
// through to the next key, which gives 100, and without any key the size is 0.
TEST_F(Install, MemorySizeFromTheMostParticularKey) {
  const std::vector<std::string> both = {"MSIZE-KOLVANTER 200 PC1=400", "MSIZE 100"};
  EXPECT_EQ(Size(both, "PC1"), 400);
  EXPECT_EQ(Size(both, "OTHER"), 200);
  EXPECT_EQ(Size({"MSIZE 100"}, "PC1"), 100);
  EXPECT_EQ(Size({"MSIZE-KOLVANTER-DHSBUF 7", "MSIZE 100"}, "PC1", "DHSBUF  "), 7);
  EXPECT_EQ(Size({"MSIZE-KOLVANTER abc", "MSIZE 100"}, "PC1"), 100);
  EXPECT_EQ(Size({}, "PC1"), 0);
}

TEST_F(Install, ConfigurationLookup) {
  int count = -1;
  std::vector<std::string> v =
      Get({"LOCAL-ADDRESSES Main-1 Town", "  Country", "OTHER x"}, "GET", "LOCAL-ADDRESSES", 5,
          count);
  // The indented line continues the entry above it, so Main-1, Town and Country make three words.
  // The two slots left of five hold a comma each.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(v, (std::vector<std::string>{"Main-1", "Town", "Country", ",", ","}));

  v = Get({"NOTHING here"}, "GET", "INSTALLATION", 2, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(v, (std::vector<std::string>{",", ","}));

  // IDENTS returns the keys themselves that begin with the given text. Three lines match here, but
  // max is 2, so the count stops at 2.
  v = Get({"MSIZE 1", "MSIZE-A 2", "MSIZE-B 3", "OTHER 4"}, "IDENTS", "MSIZE", 2, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(v, (std::vector<std::string>{"MSIZE", "MSIZE-A"}));

  // Text directly after the colon ends at the first blank, which drops "rest". If a blank follows
  // the colon, as for MAIL, the whole remainder of the line is taken.
  v = Get({"PATH:/opt/x rest", "MAIL: a b c"}, "GET-TAIL", "PATH", 1, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(v[0], "/opt/x");
  v = Get({"PATH:/opt/x rest", "MAIL: a b c"}, "GET-TAIL", "MAIL", 1, count);
  EXPECT_EQ(v[0], "a b c");
}

TEST_F(Install, InstallationTextWithoutEntryAndLetterCase) {
  InstallSetForTest(std::vector<std::string>{"LETTER-CASE UPPER"}, "PC1");
  std::string inst(50, '?'), computer(50, '?'), os(50, '?');
  std::int32_t machine = 0;
  strlib::Logical upper = strlib::kFalse;
  AUXINS(inst, computer, os, machine, upper);
  // Without an INSTALLATION line a comma takes the place of the first word. The 5 characters of ",
  // PC1" and 45 blanks fill the field of 50.
  EXPECT_EQ(inst, ", PC1" + std::string(45, ' '));
  EXPECT_TRUE(strlib::IsTrue(upper));

  InstallSetForTest(std::vector<std::string>{"INSTALLATION Test Yard"}, "PC1");
  AUXINS(inst, computer, os, machine, upper);
  // Just the first word of the entry goes before the computer name. The flag, true from the call
  // above, must come back false now that no LETTER-CASE line is set.
  EXPECT_EQ(inst.substr(0, 10), "Test PC1  ");
  EXPECT_FALSE(strlib::IsTrue(upper));
}

TEST_F(Install, InstallationIdentIsStoredAtStartUp) {
  InstallSetForTest(std::vector<std::string>{"INSTALLATION Test Yard", "  North"}, "PC1");
  std::string id(kIdentLen, ' ');
  std::string outName = "NOOPEN";
  outName.resize(kIdentLen, ' ');
  // This has to precede AUXINI, which would otherwise open a message log in the current directory.
  AUXIDS("PUT", "OUTNAME", outName);
  strlib::Logical ok = strlib::kFalse;
  AUXINI("KOLVANTER", "T", "3.6-02", " ", " ", "07-JUN-2011", "NONE", ok);
  AUXIDS("GET", "INSTALLATION", id);
  // The entry and its continuation line are joined with single blanks into one ident.
  EXPECT_EQ(id.substr(0, 16), "Test Yard North ");
}

TEST_F(Install, BatchRunFromRunMode) {
  ASSERT_EQ(ArgParseLine("/RUN-MODE=batch"), 0);
  // The reset between changing the arguments and asking AUXBAT keeps an answer from earlier state
  // out of the result.
  InstallResetForTest();
  EXPECT_TRUE(strlib::IsTrue(AUXBAT()));
  ArgResetForTest();
  InstallResetForTest();
  EXPECT_FALSE(strlib::IsTrue(AUXBAT()));
}

// A leading V and everything from the first blank on are dropped from the version. A version
// starting with D, or a blank one, leaves the version argument out, and a program name containing
// a blank gives an empty result.
TEST_F(Install, StatusListArguments) {
  EXPECT_EQ(AuxStatusListArgs("KOLVANTER", "V3.6-02 beta"), "/program=KOLVANTER/version=3.6-02");
  EXPECT_EQ(AuxStatusListArgs("KOLVANTER", "3.6-02"), "/program=KOLVANTER/version=3.6-02");
  EXPECT_EQ(AuxStatusListArgs("KOLVANTER", "D1.0"), "/program=KOLVANTER");
  EXPECT_EQ(AuxStatusListArgs("KOLVANTER", " "), "/program=KOLVANTER");
  EXPECT_EQ(AuxStatusListArgs("QUELM MANAGER", "V1.0"), "");
}

TEST_F(Install, EnvironmentAndFacts) {
  ::setenv("UTILKA_TEST_VALUE", "abcdef", 1);
  std::string v(4, '?');
  AUXENV("UTILKA_TEST_VALUE", v);
  EXPECT_EQ(v, "abcd");
  // An overlong name is treated like an unset variable: the field is blanked, so the "abcd" from
  // the call before must disappear.
  AUXENV(std::string(80, 'N'), v);
  EXPECT_EQ(v, "    ");
  AUXENV("UTILKA_NOT_SET_AT_ALL", v);
  EXPECT_EQ(v, "    ");
  int lines = -1;
  AUXSCH(lines);
  EXPECT_EQ(lines, 0);
  std::string prc(10, '?');
  AUXPRC(prc);
  EXPECT_NE(prc[0], ' ');
}

TEST_F(Install, ProgramFromEnvironmentOnlyWhenExecutable) {
  const std::string plain =
      (std::filesystem::temp_directory_path() / ("utk_plain_" + std::to_string(::getpid()))).string();
  { std::ofstream(plain) << "not a program\n"; }
  // With read and write permission alone the file exists but cannot be executed, so naming it in
  // the variable must not be enough.
  std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ::setenv("QUELM_UTKTEST", plain.c_str(), 1);
  EXPECT_FALSE(AuxFindProgram(1, "UTKTEST"));
  std::filesystem::remove(plain);
  ::setenv("QUELM_UTKTEST", "/bin/sh", 1);
  EXPECT_EQ(AuxFindProgram(1, "UTKTEST").value_or("?"), "/bin/sh");
  // The variable still names /bin/sh here, so the empty result comes from the first argument
  // alone.
  EXPECT_FALSE(AuxFindProgram(0, "UTKTEST"));
  ::unsetenv("QUELM_UTKTEST");
}

}  // namespace
