// Parameters of VKFILE through IDHS00, the split mode and the identification.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fixture.h"

namespace velkor::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ParamsTest : public VelkorTest {};

void Set(std::string_view name, std::int64_t value) {
  std::int64_t v = value;
  IDHS00(name, v, 1);
}

std::int64_t Get(std::string_view name) {
  std::int64_t v = -12345;
  IDHS00(name, v, 2);
  return v;
}

TEST_F(ParamsTest, ExtendedBufferConfirmsItsSizeInGigabytes) {
  Set("LENEXT", 134217728);
  EXPECT_THAT(Out(), ElementsAre("     Extended buffer:   LENEXT =   134217728 Numbers    1.00 GB"));
  EXPECT_EQ(vk.LENEXT, 134217728);
}

TEST_F(ParamsTest, PrintUnitConfirmsOnTheNewUnitAndKeepsIt) {
  platform::fio::OpenMemory(7, platform::fio::Form::Formatted);
  Set("IW", 7);
  MSGW00();
  EXPECT_THAT(Out(7), ElementsAre("     Print unit:        IW     =     7",
                                  " DUMMY ROUTINE MSGW00 CALLED:"));
  EXPECT_THAT(Out(6), IsEmpty());
}

TEST_F(ParamsTest, SpareSwitchNameIsIgnoredSilently) {
  std::int64_t v = 77;
  IDHS00("IPSW10", v, 2);
  EXPECT_EQ(v, 77);
  IDHS00("IPSW10", v, 1);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(ParamsTest, LogicalTakesOnlyZeroOrOne) {
  Set("LZERO", 2);
  EXPECT_EQ(vk.LZERO, kTrue);
  EXPECT_THAT(Out(), IsEmpty());
  EXPECT_EQ(Get("LZERO"), 1);
  Set("LZERO", 0);
  EXPECT_EQ(vk.LZERO, kFalse);
  EXPECT_EQ(Get("LZERO"), 0);
  Set("LASY", 1);
  EXPECT_EQ(vk.LASY, kTrue);
  EXPECT_EQ(Get("LASY"), 1);
  EXPECT_EQ(Get("LMASY"), 0);
}

TEST_F(ParamsTest, StartUpCountsCannotBeSet) {
  Set("NMDF", 3);
  EXPECT_THAT(Out(), ElementsAre("", "     Not allowed to change parameter: NMDF", "", "",
                                 " *** ERROR return from IDHS00 ***"));
  EXPECT_EQ(vk.NMDF, 0);
}

TEST_F(ParamsTest, TraceSwitchActsWithinTheSameCall) {
  Set("IPSWAL", 3);
  EXPECT_THAT(Out(), ElementsAre("     Leaving IDHS00: CPAR=IPSWAL IPAR=         3 IOP=   1"));
  ClearOut();
  EXPECT_EQ(Get("NWR"), 1024);
  EXPECT_THAT(Out(), ElementsAre("", "     Entering IDHS00: CPAR=NWR IPAR=    -12345 IOP=   2",
                                 "     Leaving IDHS00: CPAR=NWR IPAR=      1024 IOP=   2"));
}

TEST_F(ParamsTest, ConfirmationLines) {
  struct Case {
    std::string_view name;
    std::int64_t value;
    std::string line;
  };
  const Case cases[] = {
      {"IERR", 0, "     Error Flag:        IERR =  0"},
      {"MAXSUB", 48, "     Submatrix size:    MAXSUB =    48"},
      {"NWORK", 2000000, "     Real work area:    NWORK  = 2000000"},
      {"NIWORK", 500, "     Integer work area: NIWORK =     500"},
      {"LENGT", 900000, "     Buffer area:       LENGT  =      900000"},
      {"NWR", 2048, "     Buffer size:       NWR    =  2048"},
      {"DIRTRA", 8000, "     Direct transfer:   IDRTRA =  8000"},
      {"LZERO", 0, "     Files Not cleared: LZERO  =       F"},
      {"LZERO", 1, "     Zeroing of files:  IZERO  =     0"},
      // A value too wide for its field fills it with "*".
      {"IERR", -100, "     Error Flag:        IERR =***"},
  };
  for (const Case& c : cases) {
    ClearOut();
    Set(c.name, c.value);
    EXPECT_THAT(Out(), ElementsAre(c.line)) << c.name;
  }
}

TEST_F(ParamsTest, QuietSetsAndGetsOfEveryName) {
  const std::array<std::string_view, 16> quiet = {"IPSW01", "IPSW09", "IPSWCD", "IPSWMD",
                                                  "IPSWSA", "NWS",    "NIPRL",  "NBYIN",
                                                  "IZERO",  "FSAVE",  "MEMA",   "MEMH",
                                                  "MEMR",   "MEMP",   "MEMV",   "NSPI"};
  for (std::string_view name : quiet) {
    const std::int64_t value = name == "NSPI" ? 2 : 5;
    Set(name, value);
    EXPECT_EQ(Get(name), value) << name;
  }
  EXPECT_THAT(Out(), IsEmpty());
  EXPECT_EQ(vk.IPSW[0], 5);
  EXPECT_EQ(vk.IPSWMD, 5);
  const std::array<std::pair<std::string_view, std::int64_t>, 6> initial = {
      {{"IW", 6}, {"LENGT", 1000000}, {"NWORK", 1000000}, {"DIRTRA", 16000}, {"NSF", 0},
       {"NCDA", 0}}};
  for (const auto& [name, value] : initial) EXPECT_EQ(Get(name), value) << name;
}

TEST_F(ParamsTest, ValuesTheAreaCannotWorkWithAreRefused) {
  const std::array<std::pair<std::string_view, std::int64_t>, 5> refused = {
      {{"LENGT", 1000001}, {"LENGT", 10}, {"NWR", 3}, {"NSPI", 1}, {"NCDF", 1}}};
  for (const auto& [name, value] : refused) {
    ClearOut();
    Set(name, value);
    EXPECT_THAT(Out(), ElementsAre("", "     Not allowed to change parameter: " + std::string(name),
                                   "", "", " *** ERROR return from IDHS00 ***"))
        << name << " " << value;
  }
  EXPECT_EQ(vk.LENGT, 1000000);
  EXPECT_EQ(vk.NWR, 1024);
  EXPECT_EQ(vk.NSPI, 2);
}

TEST_F(ParamsTest, UnknownNamesAndOptions) {
  std::int64_t v = 9;
  IDHS00("NOSUCH", v, 2);
  EXPECT_EQ(v, 9);
  EXPECT_THAT(Out(), ElementsAre("", "     Parameter name not recognized :NOSUCH", "", "",
                                 " *** ERROR return from IDHS00 ***"));
  ClearOut();
  IDHS00("NOSUCH", v, 1);
  EXPECT_THAT(Out(), ElementsAre("", "     Not allowed to change parameter: NOSUCH", "", "",
                                 " *** ERROR return from IDHS00 ***"));
  ClearOut();
  vk.IPSWAL = 3;
  IDHS00("IW", v, 7);
  EXPECT_EQ(vk.IW, 6);
  EXPECT_THAT(Out(), ElementsAre("", "     Entering IDHS00: CPAR=IW IPAR=         9 IOP=   7", "",
                                 "     Option value not recognized :         7",
                                 "     Leaving IDHS00: CPAR=IW IPAR=         9 IOP=   7"));
  EXPECT_EQ(vk.IERR, 0);
}

TEST_F(ParamsTest, NamesCompareAsBlankPaddedTexts) {
  EXPECT_EQ(Get("NWR     "), 1024);
  EXPECT_EQ(Get("IPSWAL  "), 0);
}

TEST_F(ParamsTest, SplitMode) {
  std::int64_t code = 2;
  EXPECT_FALSE(SPLT00("PUT", "", code));
  struct Case {
    std::string_view mode;
    bool result;
    std::int64_t code;
  };
  const Case cases[] = {{"MATRIX", false, 2},       {"SPLIT", true, 2},
                        {"SPLIT+SUPER", true, 2},   {"SPLIT+MATRIX", false, 2},
                        {"SPLIT+SUPER+MATRIX", false, 2}, {"SUPER", false, 0}};
  for (const Case& c : cases) {
    code = 99;
    EXPECT_EQ(SPLT00("GET", c.mode, code), c.result) << c.mode;
    EXPECT_EQ(code, c.code) << c.mode;
  }
  code = 5;
  SPLT00("PUT", "", code);
  code = 0;
  EXPECT_TRUE(SPLT00("GET", "SPLIT+SUPER+MATRIX", code));
  code = 7;
  EXPECT_FALSE(SPLT00("DROP", "SPLIT", code));
  EXPECT_EQ(code, 7);
}

TEST_F(ParamsTest, LibraryIdentification) {
  std::array<char, 30> text;
  text.fill('x');
  LBID00(text);
  EXPECT_EQ(std::string(text.data(), text.size()), "VELKOR 8.4-02 /30-MAY-2011/DP ");
  std::array<char, 10> shortText;
  LBID00(shortText);
  EXPECT_EQ(std::string(shortText.data(), shortText.size()), "VELKOR 8.4");
}

TEST_F(ParamsTest, VersionRecord) {
  std::array<char, 20> name, version, note, date;
  std::array<char, 255> description;
  std::array<char, 100> field;
  VERSION_5(name, description, version, note, field, date);
  EXPECT_EQ(RTrim(std::string(name.data(), name.size())), "VELKOR");
  EXPECT_EQ(RTrim(std::string(description.data(), description.size())),
            "General Finite Element Library");
  EXPECT_EQ(RTrim(std::string(version.data(), version.size())), "8.4-02");
  EXPECT_EQ(RTrim(std::string(date.data(), date.size())), "30-MAY-2011");
}

}  // namespace
}  // namespace velkor::test
