#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "startup/registry/invoka.h"
#include "startup/registry/regstate.h"
#include "startup/text/ftext.h"

namespace {

using invoka::Routine;

int calls1 = 0, calls2 = 0;
std::string lastAction;

void Cbk1(std::string_view action, int& status) {
  ++calls1;
  lastAction = std::string(action);
  status = 7;
}
void Cbk1b(std::string_view, int& status) { status = 8; }
void Cbk2(const char* action, int& status) {
  ++calls2;
  lastAction = action != nullptr ? action : "<null>";
  status = -1;
}
void Upper1(std::span<char> text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
void Append2(std::string& text) { text += "-XYZ"; }
void Add1(std::span<char> text, int& second) { second += static_cast<int>(strlib::UsedLen({text.data(), text.size()})); }
void Add2(std::string& text, int& second) {
  second += static_cast<int>(text.size());
  text = "R";
}
void Version(std::span<char> m, std::span<char> s, std::span<char> v, std::span<char> u,
             std::span<char> f, std::span<char> d) {
  strlib::AssignPadded(m, "MODX");
  strlib::AssignPadded(s, "A subtitle");
  strlib::AssignPadded(v, "1.0-01");
  strlib::AssignPadded(u, "build");
  strlib::AssignPadded(f, "free");
  strlib::AssignPadded(d, "30-MAY-2011");
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    invoka::RegistryResetForTest();
    calls1 = calls2 = 0;
    lastAction.clear();
  }
};

TEST_F(Registry, RegisterRejectsNullOrEmptyNameAndReplacesByLookup) {
  EXPECT_EQ(invoka::InvokaRegister(Cbk1, nullptr, 1), 1);
  EXPECT_EQ(invoka::InvokaRegister(Cbk1, "", 1), 1);
  EXPECT_EQ(invoka::InvokaRegister(Cbk1, "KCINIT", 1), 0);
  EXPECT_EQ(invoka::InvokaRegister(Cbk1b, "KCINIT", 1), 0);
  EXPECT_EQ(invoka::registryState.nodes.size(), 1u);
  EXPECT_EQ(invoka::InvokaFind("kcinit"), Routine(Cbk1b));
  EXPECT_EQ(invoka::InvokaKindOf(Cbk1b), 1);
  EXPECT_EQ(invoka::InvokaKindOf(Cbk1), 0);
  // Found ignoring case, so the node keeps its name; as kind 2 it is then
  // found only by that exact name.
  EXPECT_EQ(invoka::InvokaRegister(Cbk2, "kcinit", 2), 0);
  EXPECT_EQ(invoka::registryState.nodes.size(), 1u);
  EXPECT_EQ(invoka::registryState.nodes.front().name, "KCINIT");
  EXPECT_EQ(invoka::InvokaFind("KCINIT"), Routine(Cbk2));
  EXPECT_EQ(invoka::InvokaFind("kcinit"), Routine());
  EXPECT_EQ(invoka::InvokaKindOf(Cbk2), 2);
}

TEST_F(Registry, KindOneIgnoresCaseOverNinetyFiveCharactersKindTwoIsExact) {
  invoka::InvokaRegister(Cbk1, "VERSION_0", 1);
  invoka::InvokaRegister(Cbk2, "MyCbk", 2);
  EXPECT_NE(invoka::InvokaLookup("Version_0"), nullptr);
  EXPECT_NE(invoka::InvokaLookup("MyCbk"), nullptr);
  EXPECT_EQ(invoka::InvokaLookup("MYCBK"), nullptr);
  EXPECT_EQ(invoka::InvokaLookup(nullptr), nullptr);

  const std::string longName = std::string(95, 'a').append("tail-one");
  invoka::InvokaRegister(Cbk1, longName, 1);
  const std::string other = std::string(95, 'A').append("OTHER");
  const invoka::Registration* node = invoka::InvokaLookup(other);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->name, longName);
  EXPECT_EQ(invoka::InvokaLookup(std::string(94, 'A')), nullptr);
}

TEST_F(Registry, MemoryExhaustedGivesMinus99AndRegistersNothing) {
  invoka::registryState.failAllocations = 1;
  EXPECT_EQ(invoka::InvokaRegister(Cbk1, "KCINIT", 1), -99);
  EXPECT_EQ(invoka::InvokaLookup("KCINIT"), nullptr);
  EXPECT_EQ(invoka::InvokaRegister(Cbk1, "KCINIT", 1), 0);
}

TEST_F(Registry, CallbackByKind) {
  invoka::InvokaRegister(Cbk1, "ONE", 1);
  invoka::InvokaRegister(Cbk2, "TWO", 2);
  invoka::InvokaRegister(Cbk1, "ODD", 3);    // a kind no call handles
  invoka::InvokaRegister(Cbk2, "WRONG", 1);  // kind 1 but a kind-2 signature
  int status = 0;
  EXPECT_EQ(invoka::InvokaCallback("one", "Fil+Acc", status), 0);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(lastAction, "Fil+Acc");
  EXPECT_EQ(invoka::InvokaCallback("ONE", nullptr, status), 0);
  EXPECT_EQ(lastAction, "");
  EXPECT_EQ(invoka::InvokaCallback("TWO", "x+Upd", status), 0);
  EXPECT_EQ(status, -1);
  status = 42;
  for (const char* name : {"NOSUCH", "two", "ODD", "WRONG"}) {
    EXPECT_EQ(invoka::InvokaCallback(name, "a", status), 1) << name;
    EXPECT_EQ(status, 42) << name;
  }
  EXPECT_EQ(calls1, 2);
  EXPECT_EQ(calls2, 1);
}

TEST_F(Registry, VersionTextsBySelector) {
  invoka::InvokaRegister(Version, "VERSION_7", 1);
  invoka::InvokaRegister(Cbk1, "NOTVERSION", 1);
  const struct {
    const char* request;
    const char* text;
  } cases[] = {{"PROGRAM", "MODX"}, {"Subtitle", "A subtitle"}, {"VERSION", "1.0-01"},
               {"I", "build"},      {"R", "free"},             {"Date", "30-MAY-2011"},
               {"date", "Error in GETVRS"}, {"", "Error in GETVRS"}};
  for (const auto& c : cases) {
    EXPECT_EQ(invoka::InvokaText("version_7", c.request), std::optional<std::string>(c.text))
        << c.request;
  }
  EXPECT_EQ(invoka::InvokaText("VERSION_8", "P"), std::nullopt);
  EXPECT_EQ(invoka::InvokaText(nullptr, "P"), std::nullopt);
  EXPECT_EQ(invoka::InvokaText("VERSION_7", nullptr), std::nullopt);

  strlib::FText<20> m, v, u, d;
  strlib::FText<255> s;
  strlib::FText<100> f;
  m.assign("junk");
  invoka::InvokaVersionTexts("VERSION_8           ", m.span(), s.span(), v.span(), u.span(),
                             f.span(), d.span());
  int st = 0;
  invoka::InvokaStatus(1, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(m.blank());
  invoka::InvokaVersionTexts("NOTVERSION", m.span(), s.span(), v.span(), u.span(), f.span(),
                             d.span());
  invoka::InvokaStatus(1, st);
  EXPECT_EQ(st, 1);
  invoka::InvokaVersionTexts("VERSION_7  ", m.span(), s.span(), v.span(), u.span(), f.span(),
                             d.span());
  invoka::InvokaStatus(1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(m.str(), "MODX");
  // A receiver shorter than the text is cut.
  strlib::FText<4> small;
  invoka::GETVRS("VERSION_7", "S", small.span());
  EXPECT_EQ(small.str(), "A su");
}

TEST_F(Registry, Invok1AndInvok2ConvertTextsForKindTwo) {
  invoka::InvokaRegister(Upper1, "UP1", 1);
  invoka::InvokaRegister(Append2, "APP2", 2);
  invoka::InvokaRegister(Add1, "ADD1", 1);
  invoka::InvokaRegister(Add2, "ADD2", 2);
  int st = 0;

  strlib::FText<8> t("abc");
  invoka::INVOK1("up1     ", t.span());
  invoka::InvokaStatus(1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(t.view(), "ABC     ");

  strlib::FText<8> t2("abcde");
  invoka::INVOK1("APP2", t2.span());  // "abcde-XYZ" cut to 8 characters
  EXPECT_EQ(t2.view(), "abcde-XY");

  invoka::INVOK1("NOSUCH", t2.span());
  invoka::InvokaStatus(1, st);
  EXPECT_EQ(st, 1);
  invoka::INVOK1("ADD1", t2.span());  // an INVOK2 form is not an INVOK1 call
  invoka::InvokaStatus(1, st);
  EXPECT_EQ(st, 1);

  int second = 1;
  strlib::FText<6> t3("ab");
  invoka::INVOK2("ADD1", t3.span(), second);
  EXPECT_EQ(second, 3);
  invoka::INVOK2("ADD2", t3.span(), second);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(t3.view(), "R     ");
  invoka::InvokaStatus(1, st);
  EXPECT_EQ(st, 0);
  st = 9;
  invoka::InvokaStatus(2, st);
  int back = 0;
  invoka::InvokaStatus(1, back);
  EXPECT_EQ(back, 9);
}

TEST_F(Registry, SystemCommandWaitsForTheCommand) {
  const std::string path = ::testing::TempDir() + "/invoka_system_done_" + std::to_string(::getpid());
  std::filesystem::remove(path);
  EXPECT_EQ(invoka::InvokaSystem("echo done > '" + path + "'", 0), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
  EXPECT_EQ(invoka::InvokaSystem("true", 1), 0);
}

TEST_F(Registry, VelkorStartRecord) {
  EXPECT_EQ(invoka::VelkorInitCount(), 0);
  EXPECT_EQ(invoka::VelkorInitForce(), strlib::kFalse);
  invoka::VelkorInitCountInc();
  invoka::VelkorInitCountInc();
  EXPECT_EQ(invoka::VelkorInitCount(), 2);
  invoka::VelkorInitForceSet(strlib::kTrue);
  EXPECT_TRUE(strlib::IsTrue(invoka::VelkorInitForce()));
}

}  // namespace
