// The reader of a frame's description: its lines into the tool's model,
// then the members cut into their segments and the load cases made into
// nodal and member loads, ready for the frame's analysis.
//
// A line that cannot be read stops the reading with its number and what
// the line should hold; nothing of a refused description is analysed or
// written.  Numbers count 1 ... N in the order given, so that the readers
// of the results file count them alike.
//
// The loads a case's lines give are summed: nodal forces and moments,
// line loads along members, the self-weight of the steel, the buoyancy of
// the members' parts below the still water and the wave forces on those
// parts (Morison's equation with the particle motion of the wave at the
// phase that gives the largest base shear along the wave's direction);
// a combination is the sum of earlier cases by their factors.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "startup/text/strlib.h"
#include "tools/jacket/internal.h"

namespace jacket::detail {

namespace {

// ParseDescription hands the text line by line to Parser, which picks a reader by the first word
// and checks the values against what the lines above have defined, so an item must come before the
// lines that refer to it. Finished items go straight into the Description; members, water, waves
// and other load lines wait in Lines, because their elements and water level are settled after the
// last line. Finisher then cuts the members, turns the waiting lines into loads on the resulting
// elements and adds up the combinations last. The first failure sets the error text and ends the
// work with false.
constexpr std::size_t kNameLength = 8;
// Text records of one reference value keep 64 characters of a line.
constexpr std::size_t kDescriptionLength = 64;
constexpr int kMaxSegments = 100;
constexpr int kMaxItems = 1000000;  // nodes, members, cases or loads of one description
// The strips of a member below the water that its wave force is summed
// over are at most this long, m.
constexpr double kWaveStrip = 1.0;
// The most member loads of a description (the strips of its waves among
// them, each wave's strips counted at every phase tried), which keeps an
// analysis within seconds.
constexpr std::size_t kMaxMemberLoads = 5000000;
// The budget of strip visits shared by the waves of a description. A wave whose walk visits 1000
// strips is charged 1000 * 73 = 73000 of it.
constexpr long long kMaxWaveTrials = 50000000;
// The trial phases lie 360 / 72 = 5 degrees apart. More phases find the peak more closely, but
// raise the cost of each wave in proportion.
constexpr int kPhases = 72;

std::string Numeral(int v) { return *strlib::TxtFromInt(v); }

// A member line: one or more elements in a row between two nodes.
struct MemberLine {
  // Nodes, section, material and axis are numbers counted from 1 into the lists of the
  // Description. An eccentricity of 0 means none, and an ELEMENT line keeps the single segment set
  // here.
  int ext = 0, n1 = 0, n2 = 0, section = 0, material = 0, axis = 0, segments = 1;
  std::array<int, 2> ecc{};
  std::array<bool, 2> hinge{};
};
struct LineLoadLine {
  int resultCase = 0, member = 0;
  bool local = false;
  // The intensities at end 1 and end 2 of the whole member, before it is cut. A uniform load has
  // the same vector in both.
  Vec q1{}, q2{};
};
struct WaveLine {
  int resultCase = 0;
  double height = 0, period = 0, from = 0, current = 0;
  bool stokes = false;
};
struct Combination {
  int resultCase = 0;
  std::vector<std::pair<int, double>> terms;
};

// What a description holds before its members are cut into segments and
// its cases into loads.
struct Lines {
  std::vector<MemberLine> members;
  std::vector<LineLoadLine> lineLoads;
  std::vector<std::pair<int, double>> gravity;  // case, acceleration
  std::vector<int> buoyancy;
  std::vector<WaveLine> waves;
  std::vector<Combination> combinations;
  // Left empty without a WATER line; Run() then puts the level at z = 0 and takes the depth down
  // to the lowest node.
  std::optional<std::pair<double, double>> water;  // still water level, depth
  // These coefficients hold for every wave unless a MORISON line replaces them, wherever in the
  // description that line stands, since the waves are worked out after the last line.
  double cd = 0.7, cm = 2.0;
  struct Growth {
    double thickness, low, high;
  };
  std::vector<Growth> growth;
};

class Parser {
 public:
  Parser(Description& d, Lines& l, std::string& error) : d_(d), l_(l), error_(error) {}

  // Splits the line into words and calls the reader of its keyword. The words are views into the
  // caller's text and keep their offset in the line, so the text must outlive the call. A blank or
  // comment line succeeds but still uses up its number, which keeps the numbers in messages equal
  // to those of the text.
  bool Line(int number, std::string_view line) {
    number_ = number;
    // The rest of a line from the first % on is a comment, also inside the description of a case.
    if (const std::size_t c = line.find('%'); c != std::string_view::npos) line = line.substr(0, c);
    line_ = line;
    words_.clear();
    std::size_t at = 0;
    while (true) {
      at = line.find_first_not_of(" \t\r", at);
      if (at == std::string_view::npos) break;
      // The last word has no blank after it, so the search gives npos and the minimum turns that
      // into the line's end.
      const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
      words_.push_back({line.substr(at, end - at), at});
      at = end;
    }
    if (words_.empty()) return true;
    const std::string_view key = words_[0].text;
    struct Keyword {
      std::string_view word;
      bool (Parser::*read)();
    };
    // Keywords match exactly and in capitals. PIPE and TUBE share one reader; a new keyword needs
    // its entry here and its place in the message below.
    static constexpr Keyword kKeywords[] = {
        {"NODE", &Parser::NodeLine},         {"SUPPORT", &Parser::SupportLine},
        {"FIXED", &Parser::FixedLine},       {"PINNED", &Parser::PinnedLine},
        {"SPRING", &Parser::SpringLine},     {"MATERIAL", &Parser::MaterialLine},
        {"PIPE", &Parser::PipeLine},         {"TUBE", &Parser::PipeLine},
        {"CONE", &Parser::ConeLine},         {"IBEAM", &Parser::IBeamLine},
        {"BOX", &Parser::BoxLine},           {"CHANNEL", &Parser::ChannelLine},
        {"BAR", &Parser::BarLine},           {"GENERAL", &Parser::GeneralLine},
        {"AXIS", &Parser::AxisLine},         {"ECCENTRICITY", &Parser::EccentricityLine},
        {"ELEMENT", &Parser::ElementLine},   {"MEMBER", &Parser::MemberLineRead},
        {"CASE", &Parser::CaseLine},         {"LOAD", &Parser::LoadLine},
        {"MOMENT", &Parser::MomentLine},     {"LINE", &Parser::LineLoadRead},
        {"GRAVITY", &Parser::GravityLine},   {"BUOYANCY", &Parser::BuoyancyLine},
        {"WAVE", &Parser::WaveLineRead},     {"WATER", &Parser::WaterLine},
        {"MORISON", &Parser::MorisonLine},   {"GROWTH", &Parser::GrowthLine},
        {"COMBINE", &Parser::CombineLine},   {"STILL-WATER", &Parser::StillWaterLine},
        {"HINGE", &Parser::HingeLine},
    };
    for (const Keyword& k : kKeywords)
      if (k.word == key) return (this->*k.read)();
    return Fail("unknown keyword " + std::string(key) +
                "; a line starts with NODE, SUPPORT, FIXED, PINNED, SPRING, MATERIAL, a section (TUBE, CONE, IBEAM, "
                "BOX, CHANNEL, BAR, GENERAL), AXIS, ECCENTRICITY, MEMBER, ELEMENT, HINGE, CASE, LOAD, MOMENT, "
                "LINE, GRAVITY, BUOYANCY, WAVE, WATER, MORISON, GROWTH, COMBINE or STILL-WATER");
  }

  // Returns false so that a reader can fail and return in one statement. A caller that gets false
  // from a helper passes it on without a message of its own, since a second call would overwrite
  // the first, more exact text.
  bool Fail(const std::string& what) {
    error_ = "line " + Numeral(number_) + ": " + what;
    return false;
  }

 private:
  struct Word {
    std::string_view text;
    std::size_t at = 0;
  };

  std::string Key() const { return std::string(words_[0].text); }
  // The count leaves out the keyword, hence the + 1. Readers check the number of words before they
  // fetch values, because Real, Int and Name index the words without a test of their own.
  bool Count(std::size_t values, std::string_view what) {
    if (words_.size() == values + 1) return true;
    return Fail(Key() + " takes " + Numeral(static_cast<int>(values)) + " values: " + std::string(what));
  }
  bool Real(std::size_t k, double& v) {
    // A nonzero return means the text was read. The limit of 1e30 leaves ample room for products
    // and squares of the values in later sums before a double overflows.
    if (strlib::TxtToReal(words_[k].text, v) != 0 && std::isfinite(v) && std::fabs(v) < 1e30) return true;
    return Fail("not a number: " + std::string(words_[k].text));
  }
  bool Int(std::size_t k, int& v) {
    std::int32_t i = 0;
    if (strlib::TxtToInt(words_[k].text, i) != 0) {
      v = i;
      return true;
    }
    return Fail("not a whole number: " + std::string(words_[k].text));
  }
  // Reads a number counted from 1 into a list that holds HAVE items so far. With an empty list
  // nothing passes, so a reference to an item defined further down is refused.
  bool Ref(std::size_t k, int& v, std::size_t have, std::string_view what) {
    if (!Int(k, v)) return false;
    if (v >= 1 && static_cast<std::size_t>(v) <= have) return true;
    return Fail("no " + std::string(what) + " " + std::string(words_[k].text));
  }
  // The number of a new item: the next in order.
  bool Next(std::size_t have, std::string_view what) {
    int v = 0;
    if (!Int(1, v)) return false;
    if (have >= static_cast<std::size_t>(kMaxItems)) return Fail("too many of them: at most " + Numeral(kMaxItems));
    // With three nodes read, for example, the next NODE line must carry the number 4; a gap or a
    // repeat is refused. The number therefore equals the position in the list plus 1, which the
    // lookups elsewhere rely on.
    if (static_cast<std::size_t>(v) == have + 1) return true;
    return Fail(std::string(what) + " " + std::string(words_[1].text) + " out of order: expected " +
                Numeral(static_cast<int>(have + 1)));
  }
  bool Name(std::size_t k, std::string& name) {
    if (words_[k].text.size() > kNameLength) return Fail("name longer than 8 characters: " + std::string(words_[k].text));
    name = std::string(words_[k].text);
    return true;
  }
  bool Vector(std::size_t from, Vec& v) {
    for (std::size_t i = 0; i < 3; ++i)
      if (!Real(from + i, v[i])) return false;
    return true;
  }
  // Reads COUNT dimensions from word FROM on into OUT, which must have room for them. Zero is
  // refused along with negative values.
  bool Positive(std::size_t from, std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!Real(from + i, out[i])) return false;
      if (!(out[i] > 0)) return Fail("a dimension must be positive: " + std::string(words_[from + i].text));
    }
    return true;
  }
  // The pointer goes into the node list and is good until the next node is added. On null the
  // message is already set.
  Node* NodeAt(std::size_t k) {
    int n = 0;
    if (!Ref(k, n, d_.nodes.size(), "node")) return nullptr;
    return &d_.nodes[static_cast<std::size_t>(n - 1)];
  }
  // The common end of SUPPORT, FIXED and PINNED. A node takes one such line: a second is refused
  // even with the same codes, rather than merged with the first.
  bool Hold(const std::array<int, 6>& codes) {
    Node* node = NodeAt(1);
    if (node == nullptr) return false;
    if (node->supported) return Fail("node " + std::string(words_[1].text) + " supported twice");
    node->codes = codes;
    node->supported = true;
    return true;
  }

  bool NodeLine() {
    Node n;
    if (!Count(4, "number x y z") || !Next(d_.nodes.size(), "node") || !Vector(2, n.x)) return false;
    d_.nodes.push_back(n);
    return true;
  }
  bool SupportLine() {
    std::array<int, 6> codes{};
    if (!Count(7, "node and six boundary codes (1 fixed, 0 free)")) return false;
    for (std::size_t i = 0; i < 6; ++i) {
      if (!Int(2 + i, codes[i])) return false;
      if (codes[i] != 0 && codes[i] != 1) return Fail("a boundary code is 0 or 1");
    }
    return Hold(codes);
  }
  bool FixedLine() { return Count(1, "node") && Hold({1, 1, 1, 1, 1, 1}); }
  bool PinnedLine() { return Count(1, "node") && Hold({1, 1, 1, 0, 0, 0}); }
  bool SpringLine() {
    if (!Count(7, "node and six spring stiffnesses (x y z, then rotations)")) return false;
    Node* node = NodeAt(1);
    if (node == nullptr) return false;
    for (std::size_t i = 0; i < 6; ++i) {
      double k = 0;
      if (!Real(2 + i, k)) return false;
      if (k < 0) return Fail("a spring stiffness must not be negative");
      // Stiffnesses add up, so several SPRING lines may name the same node. They do not mark it as
      // supported, and a support line may still follow.
      node->springs[i] += k;
    }
    return true;
  }
  bool MaterialLine() {
    Material m;
    if (!Count(8, "number E poisson density damping expansion yield name") || !Next(d_.materials.size(), "material") ||
        !Real(2, m.E) || !Real(3, m.nu) || !Real(4, m.rho) || !Real(5, m.damping) || !Real(6, m.alpha) ||
        !Real(7, m.fy) || !Name(8, m.name))
      return false;
    if (!(m.E > 0) || !(m.fy > 0)) return Fail("the modulus and the yield stress must be positive");
    // Within this range the shear modulus E / (2 (1 + nu)) of an isotropic material stays finite
    // and positive; at -1 it would divide by zero.
    if (!(m.nu > -1 && m.nu <= 0.5)) return Fail("Poisson's ratio must be above -1 and at most 0.5");
    if (m.rho < 0 || m.damping < 0) return Fail("the density and the damping must not be negative");
    d_.materials.push_back(m);
    return true;
  }
  // A section of KIND with VALUES dimensions after its number, then a name.
  bool Section(SectionKind kind, std::size_t values, std::string_view what, Pipe& p) {
    if (!Count(values + 2, what) || !Next(d_.pipes.size(), "section") || !Name(values + 2, p.name)) return false;
    p.kind = kind;
    return true;
  }
  // Sections enter the list here, after their reader has checked the dimensions, so their numbers
  // run on in the order of the lines.
  bool Keep(Pipe& p) {
    d_.pipes.push_back(p);
    return true;
  }
  bool PipeLine() {
    Pipe p;
    double v[2];
    if (!Section(SectionKind::kTube, 2, "number outer-diameter wall name", p) || !Positive(2, 2, v)) return false;
    p.dy = v[0], p.t = v[1];
    // Equality is allowed: a diameter of 0.5 with a wall of 0.25 is a solid round bar.
    if (!(2 * p.t <= p.dy)) return Fail("a tube's wall must be at most half its diameter");
    return Keep(p);
  }
  bool ConeLine() {
    Pipe p;
    double v[3];
    if (!Section(SectionKind::kCone, 3, "number diameter-at-end-1 diameter-at-end-2 wall name", p) ||
        !Positive(2, 3, v))
      return false;
    // The diameter at end 1 goes to dy and the one at end 2 to g[0]. Displaced() and Diameter()
    // depend on this order.
    p.dy = v[0], p.g[0] = v[1], p.t = v[2];
    if (!(2 * p.t <= std::min(p.dy, p.g[0]))) return Fail("a cone's wall must be at most half its smaller diameter");
    return Keep(p);
  }
  bool IBeamLine() {
    Pipe p;
    if (!Section(SectionKind::kIBeam, 6,
                 "number height web top-flange-width top-flange bottom-flange-width bottom-flange name", p) ||
        !Positive(2, 6, p.g.data()))
      return false;
    // The dimensions lie in g in the order of the line: height, web, top flange width and
    // thickness, bottom flange width and thickness. The flanges must leave some height for the web
    // between them.
    if (!(p.g[3] + p.g[5] < p.g[0])) return Fail("the flanges must be thinner than the height");
    if (!(p.g[1] < std::min(p.g[2], p.g[4]))) return Fail("the web must be thinner than the flanges are wide");
    // The water forces know a section by the single width dy, so a section that is not round gives
    // its largest outer dimension.
    p.dy = std::max({p.g[0], p.g[2], p.g[4]});
    return Keep(p);
  }
  bool BoxLine() {
    Pipe p;
    if (!Section(SectionKind::kBox, 5, "number height web bottom-flange top-flange width name", p) ||
        !Positive(2, 5, p.g.data()))
      return false;
    if (!(p.g[2] + p.g[3] < p.g[0])) return Fail("the flanges must be thinner than the height");
    // A box has two webs of the same thickness, so twice the web is held against the width.
    if (!(2 * p.g[1] < p.g[4])) return Fail("the webs must be thinner than half the width");
    p.dy = std::max(p.g[0], p.g[4]);
    return Keep(p);
  }
  bool ChannelLine() {
    Pipe p;
    if (!Section(SectionKind::kChannel, 4, "number height web flange-width flange name", p) ||
        !Positive(2, 4, p.g.data()))
      return false;
    if (!(2 * p.g[3] < p.g[0])) return Fail("the flanges must be thinner than half the height");
    if (!(p.g[1] < p.g[2])) return Fail("the web must be thinner than the flanges are wide");
    p.dy = std::max(p.g[0], p.g[2]);
    return Keep(p);
  }
  bool BarLine() {
    Pipe p;
    if (!Section(SectionKind::kBar, 2, "number height width name", p) || !Positive(2, 2, p.g.data())) return false;
    p.dy = std::max(p.g[0], p.g[1]);
    return Keep(p);
  }
  bool GeneralLine() {
    Pipe p;
    double v[5];
    if (!Section(SectionKind::kGeneral, 5, "number area torsion-constant Iy Iz width-in-the-water name", p) ||
        !Positive(2, 5, v))
      return false;
    // Area, torsion constant, Iy and Iz go to g. The fifth value cannot be derived from them, so
    // the line gives the width for the water forces itself.
    std::copy_n(v, 4, p.g.begin());
    p.dy = v[4];
    return Keep(p);
  }
  bool AxisLine() {
    Vec v{};
    if (!Count(4, "number ux uy uz") || !Next(d_.axes.size(), "axis") || !Vector(2, v)) return false;
    // Kept as a unit vector, so the length given in the line has no effect. A zero vector has no
    // direction and is refused.
    const std::optional<Vec> u = Unit(v);
    if (!u) return Fail("an axis vector must not be zero");
    d_.axes.push_back(*u);
    return true;
  }
  bool EccentricityLine() {
    Vec v{};
    if (!Count(4, "number ex ey ez") || !Next(d_.eccentricities.size(), "eccentricity") || !Vector(2, v)) return false;
    d_.eccentricities.push_back(v);
    return true;
  }
  // The values of a member from word 2 on: external number, nodes,
  // section, material, axis.
  bool Member(MemberLine& m) {
    // The caller has checked that words 1 to 7 are there. Nodes, section, material and axis must
    // already be defined, which lets Finisher index the lists without further tests.
    if (!Next(l_.members.size(), "member") || !Int(2, m.ext) || !Ref(3, m.n1, d_.nodes.size(), "node") ||
        !Ref(4, m.n2, d_.nodes.size(), "node") || !Ref(5, m.section, d_.pipes.size(), "section") ||
        !Ref(6, m.material, d_.materials.size(), "material") || !Ref(7, m.axis, d_.axes.size(), "axis"))
      return false;
    if (m.ext <= 0) return Fail("an external element number must be positive");
    if (m.n1 == m.n2) return Fail("a member joins two different nodes");
    return true;
  }
  bool ElementLine() {
    MemberLine m;
    if (!Count(7, "number external-number node1 node2 section material axis") || !Member(m)) return false;
    l_.members.push_back(m);
    return true;
  }
  bool MemberLineRead() {
    MemberLine m;
    // The sizes include the keyword: 7 values, 8 with the segments, or 10 with both eccentricities
    // as well. A line with one eccentricity is refused, since it would not say which end is meant.
    if (words_.size() != 8 && words_.size() != 9 && words_.size() != 11)
      return Fail("MEMBER takes number external-number node1 node2 section material axis, then the number of "
                  "segments and the eccentricities of its two ends (0 none)");
    if (!Member(m)) return false;
    if (words_.size() >= 9) {
      if (!Int(8, m.segments)) return false;
      if (m.segments < 1 || m.segments > kMaxSegments) return Fail("a member has 1 to " + Numeral(kMaxSegments) + " segments");
    }
    if (words_.size() == 11) {
      for (std::size_t j = 0; j < 2; ++j) {
        if (!Int(9 + j, m.ecc[j])) return false;
        // Tested here instead of through Ref(), because 0 is a valid entry that means no
        // eccentricity.
        if (m.ecc[j] < 0 || static_cast<std::size_t>(m.ecc[j]) > d_.eccentricities.size())
          return Fail("no eccentricity " + std::string(words_[9 + j].text));
      }
    }
    l_.members.push_back(m);
    return true;
  }
  bool HingeLine() {
    int m = 0, end = 0;
    if (!Count(2, "member and its end (1, 2 or BOTH)") || !Ref(1, m, l_.members.size(), "member")) return false;
    // Changes the member already stored, so HINGE must follow its MEMBER or ELEMENT line. Lines
    // add up: end 1 and then end 2 gives the same as BOTH. Cut() later hands the flags to the
    // outer segments.
    std::array<bool, 2>& hinge = l_.members[static_cast<std::size_t>(m - 1)].hinge;
    if (words_[2].text == "BOTH") {
      hinge = {true, true};
      return true;
    }
    if (!Int(2, end)) return false;
    if (end != 1 && end != 2) return Fail("a member's end is 1, 2 or BOTH");
    hinge[static_cast<std::size_t>(end - 1)] = true;
    return true;
  }
  bool CaseLine() {
    Case c;
    if (words_.size() < 3) return Fail("CASE takes a number, a name and a description");
    if (!Next(d_.cases.size(), "case") || !Name(2, c.name)) return false;
    if (words_.size() > 3) {
      // Taken from the line itself and not from the words, so that runs of blanks inside the
      // description survive. With three words on the line the description stays empty.
      std::string_view rest = line_.substr(words_[3].at);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
      c.description = std::string(rest);
    }
    if (c.description.size() > kDescriptionLength) return Fail("a description holds at most 64 characters");
    d_.cases.push_back(c);
    return true;
  }
  // Refuses a case that an earlier COMBINE line has made a combination, so no load line can add to
  // it afterwards and no later combination can take it as a term.
  bool CaseRef(std::size_t k, int& c) {
    if (!Ref(k, c, d_.cases.size(), "case")) return false;
    for (const Combination& m : l_.combinations)
      if (m.resultCase == c) return Fail("case " + std::string(words_[k].text) + " is a combination");
    return true;
  }
  bool Nodal(std::map<std::pair<int, int>, Vec>& map, std::string_view what) {
    int c = 0, n = 0;
    Vec f{};
    if (!Count(5, what) || !CaseRef(1, c) || !Ref(2, n, d_.nodes.size(), "node") || !Vector(3, f)) return false;
    if (map.size() >= static_cast<std::size_t>(kMaxItems)) return Fail("too many loads");
    // The key is the pair of case and node. emplace leaves an existing entry alone and reports it,
    // so a repeated line becomes an error instead of replacing or adding to the first.
    if (!map.emplace(std::pair{c, n}, f).second) return Fail("a second " + Key() + " at the same node and case");
    return true;
  }
  bool LoadLine() { return Nodal(d_.loads, "case node Fx Fy Fz"); }
  bool MomentLine() { return Nodal(d_.moments, "case node Mx My Mz"); }
  bool LineLoadRead() {
    LineLoadLine l;
    if (words_.size() != 7 && words_.size() != 10)
      return Fail("LINE takes case member GLOBAL or LOCAL and the intensity qx qy qz (uniform), or at end 1 and at "
                  "end 2 (linear)");
    if (!CaseRef(1, l.resultCase) || !Ref(2, l.member, l_.members.size(), "member")) return false;
    if (words_[3].text == "LOCAL") {
      l.local = true;
    } else if (words_[3].text != "GLOBAL") {
      return Fail("LINE takes GLOBAL or LOCAL axes, not " + std::string(words_[3].text));
    }
    if (!Vector(4, l.q1)) return false;
    // Covers the uniform form with three intensities; the linear form overwrites q2 with its last
    // three values.
    l.q2 = l.q1;
    if (words_.size() == 10 && !Vector(7, l.q2)) return false;
    if (l_.lineLoads.size() >= static_cast<std::size_t>(kMaxItems)) return Fail("too many loads");
    l_.lineLoads.push_back(l);
    return true;
  }
  bool GravityLine() {
    int c = 0;
    double g = kGravity;
    if (words_.size() != 2 && words_.size() != 3) return Fail("GRAVITY takes case and the acceleration (9.81 m/s2 when left out)");
    // The acceleration may have either sign. Several GRAVITY lines for the same case each leave
    // their own weight loads, and these add up.
    if (!CaseRef(1, c) || (words_.size() == 3 && !Real(2, g))) return false;
    l_.gravity.push_back({c, g});
    return true;
  }
  bool BuoyancyLine() {
    int c = 0;
    if (!Count(1, "case") || !CaseRef(1, c)) return false;
    l_.buoyancy.push_back(c);
    return true;
  }
  bool WaveLineRead() {
    WaveLine w;
    if (words_.size() != 6 && words_.size() != 7)
      return Fail("WAVE takes case height period direction-from AIRY or STOKES, and the current speed");
    double hp[2];
    // Height and period must be positive, since the period is divided by later. Direction and
    // current may take either sign; a negative current runs against the wave's travel.
    if (!CaseRef(1, w.resultCase) || !Positive(2, 2, hp) || !Real(4, w.from)) return false;
    w.height = hp[0], w.period = hp[1];
    if (words_[5].text == "STOKES") {
      w.stokes = true;
    } else if (words_[5].text != "AIRY") {
      return Fail("a wave theory is AIRY or STOKES, not " + std::string(words_[5].text));
    }
    if (words_.size() == 7 && !Real(6, w.current)) return false;
    l_.waves.push_back(w);
    return true;
  }
  bool WaterLine() {
    double level = 0, depth = 0;
    if (!Count(2, "still-water-level depth") || !Real(1, level) || !Real(2, depth)) return false;
    if (l_.water) return Fail("the water given twice");
    if (!(depth > 0)) return Fail("a water depth must be positive");
    l_.water = std::pair{level, depth};
    return true;
  }
  bool MorisonLine() {
    double v[2];
    if (!Count(2, "drag-coefficient inertia-coefficient") || !Positive(1, 2, v)) return false;
    l_.cd = v[0], l_.cm = v[1];
    return true;
  }
  bool GrowthLine() {
    Lines::Growth g{};
    if (!Count(3, "thickness from-z to-z") || !Real(1, g.thickness) || !Real(2, g.low) || !Real(3, g.high))
      return false;
    if (!(g.thickness > 0) || !(g.low < g.high)) return Fail("a growth has a positive thickness from a lower z to a higher");
    l_.growth.push_back(g);
    return true;
  }
  bool CombineLine() {
    Combination m;
    // The keyword, the case and n pairs make 2 + 2n words, so the count is even and at least 4.
    if (words_.size() < 4 || words_.size() % 2 != 0)
      return Fail("COMBINE takes the case and pairs of an earlier case and its factor");
    if (!Ref(1, m.resultCase, d_.cases.size(), "case")) return false;
    for (const Combination& o : l_.combinations)
      if (o.resultCase == m.resultCase) return Fail("case " + std::string(words_[1].text) + " combined twice");
    for (std::size_t k = 2; k + 1 < words_.size(); k += 2) {
      int c = 0;
      double f = 0;
      if (!CaseRef(k, c) || !Real(k + 1, f)) return false;
      // The terms must have lower numbers than the combination, which also keeps a case from
      // containing itself.
      if (c >= m.resultCase) return Fail("a combination takes cases before it");
      m.terms.push_back({c, f});
    }
    l_.combinations.push_back(m);
    return true;
  }
  bool StillWaterLine() {
    // Kept apart from the WATER line: these values go into the Description as they are and do not
    // set the level or depth used for buoyancy and waves here. The depth is a whole number.
    Description::StillWater w;
    if (!Count(2, "z-of-the-sea-bed water-depth") || !Real(1, w.mudline) || !Int(2, w.depth)) return false;
    if (d_.stillWater) return Fail("the still water given twice");
    if (w.depth <= 0) return Fail("a water depth must be positive");
    d_.stillWater = w;
    return true;
  }

  Description& d_;
  Lines& l_;
  std::string& error_;
  int number_ = 0;
  std::string_view line_;
  std::vector<Word> words_;
};

// ---- Waves ----------------------------------------------------------------

// The particle velocity and acceleration (along the wave's travel and
// upwards) of a wave at height S above the sea bed in water of depth D
// and at phase T: linear (Airy) or with Stokes' second-order terms.
struct Kinematics {
  double k = 0, omega = 0, depth = 0, height = 0;
  bool stokes = false;
  // Needs k and depth above zero, since it divides by sinh(k depth). Phase 0 is the crest, where
  // the forward velocity peaks and the forward acceleration is zero. The accelerations are time
  // derivatives at a fixed point, without convective terms.
  void At(double s, double t, double& u, double& w, double& du, double& dw) const {
    const double sh = std::sinh(k * depth);
    const double a = omega * height / 2;
    u = a * std::cosh(k * s) / sh * std::cos(t);
    w = a * std::sinh(k * s) / sh * std::sin(t);
    du = omega * a * std::cosh(k * s) / sh * std::sin(t);
    dw = -omega * a * std::sinh(k * s) / sh * std::cos(t);
    if (!stokes) return;
    // The second-order terms run at twice the phase, so their derivatives carry the factor 2
    // omega. They grow with the square of the height, whereas the linear part grows with the
    // height itself.
    const double b = 3.0 / 16.0 * omega * k * height * height / (sh * sh * sh * sh);
    u += b * std::cosh(2 * k * s) * std::cos(2 * t);
    w += b * std::sinh(2 * k * s) * std::sin(2 * t);
    du += 2 * omega * b * std::cosh(2 * k * s) * std::sin(2 * t);
    dw -= 2 * omega * b * std::sinh(2 * k * s) * std::cos(2 * t);
  }
};

// The wave number of angular frequency W in water of depth D:
// w^2 = g k tanh(k d), by Newton's method from the deep-water value.
double WaveNumber(double w, double d) {
  // Takes the larger of the deep-water and shallow-water values. Both lie below the root, because
  // tanh(x) is less than 1 and less than x. For w = 0.5 and d = 20 they are about 0.0255 and
  // 0.0357, so the search starts at 0.0357.
  double k = std::max(w * w / kGravity, w / std::sqrt(kGravity * d));
  for (int i = 0; i < 100; ++i) {
    const double t = std::tanh(k * d);
    const double f = kGravity * k * t - w * w;
    const double df = kGravity * (t + k * d * (1 - t * t));
    const double step = f / df;
    k -= step;
    // Stops on a step that is tiny relative to k. The limit of 100 rounds ends the loop should
    // rounding keep the steps above that.
    if (std::fabs(step) < 1e-14 * k) break;
  }
  return k;
}

}  // namespace

// The part of element E below the still water LEVEL as parameters
// S0 < S1; false when none is.
bool Submerged(const Description& d, const Element& e, double level, double& s0, double& s1) {
  // Heights are taken relative to the still water, so the sign tells which side a node is on. With
  // za = 5 and zb = -15 the part runs from s0 = 5 / 20 = 0.25 to 1; with the two swapped, from 0
  // to 0.75. The divisions are reached with the ends on opposite sides, so the divisor is not
  // zero. An element lying in the surface counts as dry.
  const double za = d.nodes[static_cast<std::size_t>(e.n1 - 1)].x[2] - level;
  const double zb = d.nodes[static_cast<std::size_t>(e.n2 - 1)].x[2] - level;
  s0 = 0, s1 = 1;
  if (za >= 0 && zb >= 0) return false;
  if (za > 0) s0 = za / (za - zb);
  if (zb > 0) s1 = za / (za - zb);
  return s1 > s0;
}

namespace {

// Made for a single Run(): it appends nodes, elements and loads to the Description, so a second
// run would cut the members again.
class Finisher {
 public:
  Finisher(Description& d, const Lines& l) : d_(d), l_(l) {}

  bool Run(std::string& error) {
    if (d_.nodes.empty() || l_.members.empty() || d_.cases.empty()) {
      error = "the description needs nodes, members and load cases";
      return false;
    }
    long long elements = 0;
    // Counted before Cut(), so that a description with too many segments is refused before its
    // elements are built.
    for (const MemberLine& m : l_.members) elements += m.segments;
    if (elements > kMaxMembers) {
      error = "a description holds at most " + Numeral(kMaxMembers) + " elements (its members' segments)";
      return false;
    }
    if (d_.cases.size() > static_cast<std::size_t>(kMaxCases)) {
      error = "a description holds at most " + Numeral(kMaxCases) + " load cases";
      return false;
    }
    // Comes before the loads, which refer to element numbers and use first_ to find the elements
    // of a member.
    Cut();
    level_ = l_.water ? l_.water->first : 0.0;
    depth_ = 0;
    // Without WATER the depth reaches from the level at 0 to the lowest node: 80 for a node at z =
    // -80. With no node below the level it stays 0, and Wave() refuses to work.
    for (const Node& n : d_.nodes) depth_ = std::max(depth_, level_ - n.x[2]);
    if (l_.water) depth_ = l_.water->second;
    for (const LineLoadLine& l : l_.lineLoads)
      if (!LineLoads(l, error)) return false;
    for (const auto& [c, g] : l_.gravity) Gravity(c, g);
    for (int c : l_.buoyancy) Buoyancy(c);
    for (const WaveLine& w : l_.waves)
      if (!Wave(w, error)) return false;
    // Last of the loads, since Combine() copies the loads that the other steps have made. Moved
    // earlier, it would miss them.
    for (const Combination& m : l_.combinations) Combine(m);
    // Also reports the case where Combine() stopped early because the list had grown past the
    // limit.
    if (d_.memberLoads.size() > kMaxMemberLoads) {
      error = "a description makes at most " + Numeral(static_cast<int>(kMaxMemberLoads)) +
              " member loads (line loads, weights, buoyancy and wave strips of every case)";
      return false;
    }
    d_.nodalResults = true;
    return true;
  }

 private:
  // The members cut into their segments: the nodes between segments after
  // the described nodes, the external numbers of the segments after the
  // highest of the description.
  void Cut() {
    int nextExt = 0;
    // New numbers start above the highest one in the description, so they cannot clash with a
    // later member. Members 5 and 12, the first in three segments, give elements 5, 13, 14 and 12.
    for (const MemberLine& m : l_.members) nextExt = std::max(nextExt, m.ext);
    for (const MemberLine& m : l_.members) {
      const auto end = [&](int node, int ecc) {
        const Vec& at = d_.nodes[static_cast<std::size_t>(node - 1)].x;
        return ecc > 0 ? Plus(at, d_.eccentricities[static_cast<std::size_t>(ecc - 1)]) : at;
      };
      // The ends are copies that include the eccentricities. A reference into the node list could
      // dangle once the loop below adds nodes.
      const Vec a = end(m.n1, m.ecc[0]), b = end(m.n2, m.ecc[1]);
      // Elements of a member follow one another, so this number plus s gives its segment s,
      // counted from 0.
      first_.push_back(static_cast<int>(d_.elements.size()) + 1);
      int from = m.n1;
      for (int s = 1; s <= m.segments; ++s) {
        Element e;
        e.ext = s == 1 ? m.ext : ++nextExt;
        e.n1 = from;
        e.section = m.section, e.material = m.material, e.axis = m.axis;
        // Eccentricity and hinge belong to the outer ends of the member. The joints between its
        // segments get neither, so the member stays continuous there.
        if (s == 1) e.ecc[0] = m.ecc[0], e.hinge[0] = m.hinge[0];
        if (s == m.segments) {
          e.n2 = m.n2;
          e.ecc[1] = m.ecc[1];
          e.hinge[1] = m.hinge[1];
        } else {
          Node n;
          // The node lies on the straight line between the offset ends, not between the described
          // nodes. With four segments the first new node is a quarter of the way along.
          n.x = Plus(a, Scaled(Minus(b, a), static_cast<double>(s) / m.segments));
          d_.nodes.push_back(n);
          e.n2 = static_cast<int>(d_.nodes.size());
        }
        from = e.n2;
        d_.elements.push_back(e);
      }
    }
  }

  bool LineLoads(const LineLoadLine& l, std::string& error) {
    const MemberLine& m = l_.members[static_cast<std::size_t>(l.member - 1)];
    for (int s = 0; s < m.segments; ++s) {
      const int k = first_[static_cast<std::size_t>(l.member - 1)] + s;
      // The fractions of the member at the two ends of the segment. A load from 0 to 8 over four
      // segments gives the second one t1 = 0.25 and t2 = 0.5, so it runs from 2 to 4.
      const double t1 = static_cast<double>(s) / m.segments, t2 = static_cast<double>(s + 1) / m.segments;
      Description::MemberLoad ml;
      ml.resultCase = l.resultCase, ml.element = k;
      ml.q1 = Plus(Scaled(l.q1, 1 - t1), Scaled(l.q2, t1));
      ml.q2 = Plus(Scaled(l.q1, 1 - t2), Scaled(l.q2, t2));
      // Member loads are stored in global axes, so a local intensity is turned here by the axes of
      // its element. This fails when the axis vector is parallel to the member, as no transverse
      // direction follows from it.
      if (l.local) {
        Vec x{}, y{}, z{};
        double L = 0;
        if (!Axes(d_, d_.elements[static_cast<std::size_t>(k - 1)], x, y, z, L)) {
          error = "member " + Numeral(l.member) + ": its axis vector runs along it";
          return false;
        }
        const auto global = [&](const Vec& q) {
          return Plus(Plus(Scaled(x, q[0]), Scaled(y, q[1])), Scaled(z, q[2]));
        };
        ml.q1 = global(ml.q1), ml.q2 = global(ml.q2);
      }
      d_.memberLoads.push_back(ml);
    }
    return true;
  }

  void Gravity(int c, double g) {
    for (std::size_t k = 0; k < d_.elements.size(); ++k) {
      const Element& e = d_.elements[k];
      // Density times acceleration times steel area is the weight per metre. It acts towards
      // negative z over the whole element, whatever the element's slope.
      const double w = d_.materials[static_cast<std::size_t>(e.material - 1)].rho * g *
                       Constants(d_.pipes[static_cast<std::size_t>(e.section - 1)]).area;
      Uniform(c, static_cast<int>(k + 1), 0, 1, {0, 0, -w});
    }
  }

  // The volume a metre of section P displaces: a closed tube's whole
  // round, the steel of the others.
  static double Displaced(const Pipe& p) {
    if (p.kind == SectionKind::kTube || p.kind == SectionKind::kCone) {
      // A cone counts with its mean diameter: ends of 1 m and 2 m displace as a tube of 1.5 m,
      // about 1.77 square metres. The inside of a tube counts as displaced, so it is taken as not
      // flooded.
      const double dm = p.kind == SectionKind::kCone ? (p.dy + p.g[0]) / 2 : p.dy;
      return std::numbers::pi / 4 * dm * dm;
    }
    return Constants(p).area;
  }

  void Buoyancy(int c) {
    for (std::size_t k = 0; k < d_.elements.size(); ++k) {
      const Element& e = d_.elements[k];
      double s0 = 0, s1 = 0;
      if (!Submerged(d_, e, level_, s0, s1)) continue;
      // The lift per metre acts upwards over the part below the water. Marine growth is not
      // counted in the displaced area.
      const double b = kSeaDensity * kGravity * Displaced(d_.pipes[static_cast<std::size_t>(e.section - 1)]);
      Uniform(c, static_cast<int>(k + 1), s0, s1, {0, 0, b});
    }
  }

  void Uniform(int c, int element, double s0, double s1, const Vec& q) {
    Description::MemberLoad ml;
    ml.resultCase = c, ml.element = element, ml.s1 = s0, ml.s2 = s1, ml.q1 = q, ml.q2 = q;
    d_.memberLoads.push_back(ml);
  }

  // The diameter the water sees at height Z of element E at parameter S:
  // a cone's from end 1 to end 2, with the marine growth there.
  double Diameter(const Element& e, double s, double z) const {
    const Pipe& p = d_.pipes[static_cast<std::size_t>(e.section - 1)];
    double dm = p.kind == SectionKind::kCone ? p.dy + s * (p.g[0] - p.dy) : p.dy;
    // Growth lies on both sides, hence twice the thickness: 0.05 on a diameter of 1.0 gives 1.1.
    // The limits belong to their range, and ranges that overlap add up.
    for (const Lines::Growth& g : l_.growth)
      if (z >= g.low && z <= g.high) dm += 2 * g.thickness;
    return dm;
  }

  // The strips of the part S0 ... S1 of an element of length L, as a real
  // number: a member far longer than any frame has more than an int holds.
  static double Strips(double s0, double s1, double L) { return std::max(1.0, std::ceil((s1 - s0) * L / kWaveStrip)); }

  // The strips that one walk of a wave's forces visits: those of every
  // element below the still water, the ones below the sea bed too, which
  // carry no force but cost their step all the same.
  double StripsWalked() const {
    // Uses the same Submerged() and Strips() as WaveForces(), so the count agrees with what a walk
    // really visits. The two must change together.
    double n = 0;
    for (const Element& e : d_.elements) {
      double s0 = 0, s1 = 0;
      if (!Submerged(d_, e, level_, s0, s1)) continue;
      const Vec a = d_.nodes[static_cast<std::size_t>(e.n1 - 1)].x, b = d_.nodes[static_cast<std::size_t>(e.n2 - 1)].x;
      const Vec span = Minus(b, a);
      n += Strips(s0, s1, std::sqrt(Dot(span, span)));
    }
    return n;
  }

  // The point forces of wave W at phase shift PHI on the strips of every
  // member below the still water, with their sum along the wave's travel.
  double WaveForces(const WaveLine& w, const Kinematics& kin, const Vec& to, double phi,
                    std::vector<Description::MemberLoad>* out) const {
    double shear = 0;
    for (std::size_t k = 0; k < d_.elements.size(); ++k) {
      const Element& e = d_.elements[k];
      double s0 = 0, s1 = 0;
      if (!Submerged(d_, e, level_, s0, s1)) continue;
      const Vec a = d_.nodes[static_cast<std::size_t>(e.n1 - 1)].x, b = d_.nodes[static_cast<std::size_t>(e.n2 - 1)].x;
      const Vec span = Minus(b, a);
      const double L = std::sqrt(Dot(span, span));
      const Vec t = Scaled(span, 1 / L);
      // Wave() has held the count within the trials' budget.
      const int strips = static_cast<int>(Strips(s0, s1, L));
      for (int j = 0; j < strips; ++j) {
        // The force is taken at the middle of the strip. A part 2.5 m long makes 3 strips of about
        // 0.83 m, with middles at 1/6, 1/2 and 5/6 of it.
        const double s = s0 + (s1 - s0) * (j + 0.5) / strips, length = (s1 - s0) * L / strips;
        const Vec at = Plus(a, Scaled(span, s));
        // Height above the sea bed, which lies DEPTH below the still water. Strips at or under the
        // bed are left out.
        const double above = at[2] - (level_ - depth_);
        if (above <= 0) continue;
        // The distance along the wave's travel times the wave number, less the shift. Raising phi
        // moves the crest forward, as the passing of time does.
        const double phase = kin.k * Dot(at, to) - phi;
        double u = 0, v = 0, du = 0, dv = 0;
        kin.At(above, phase, u, v, du, dv);
        // The current adds to the velocity, and so to the drag, but being steady it adds nothing
        // to the acceleration.
        const Vec vel = Plus(Scaled(to, u + w.current), Vec{0, 0, v});
        const Vec acc = Plus(Scaled(to, du), Vec{0, 0, dv});
        // Takes away the parts along the member, since Morison's equation here works on the flow
        // across it.
        const Vec vn = Minus(vel, Scaled(t, Dot(vel, t))), an = Minus(acc, Scaled(t, Dot(acc, t)));
        const double dm = Diameter(e, s, at[2]);
        // Drag is the velocity times its own magnitude, so it keeps the direction of the flow;
        // inertia goes with the circular area of the same diameter. Both are per metre until
        // multiplied by the strip's length.
        const Vec f = Scaled(Plus(Scaled(vn, 0.5 * kSeaDensity * l_.cd * dm * std::sqrt(Dot(vn, vn))),
                                  Scaled(an, kSeaDensity * l_.cm * std::numbers::pi / 4 * dm * dm)),
                             length);
        shear += Dot(f, to);
        // The phase trials pass null and need the sum alone, which spares them building a list.
        if (out == nullptr) continue;
        Description::MemberLoad ml;
        // A point load: q1 holds the strip's whole force, not an intensity, and s1 its place along
        // the element.
        ml.resultCase = w.resultCase, ml.element = static_cast<int>(k + 1), ml.s1 = s, ml.q1 = f, ml.point = true;
        out->push_back(ml);
      }
    }
    return shear;
  }

  bool Wave(const WaveLine& w, std::string& error) {
    if (!(depth_ > 0)) {
      error = "case " + Numeral(w.resultCase) + ": a wave needs water; give its WATER line";
      return false;
    }
    Kinematics kin;
    kin.omega = 2 * std::numbers::pi / w.period;
    kin.depth = depth_;
    kin.k = WaveNumber(kin.omega, depth_);
    kin.height = w.height;
    kin.stokes = w.stokes;
    // The wave comes from the direction FROM (degrees from x towards y)
    // and travels the other way.
    const double from = w.from * std::numbers::pi / 180;
    // A wave from 0 degrees travels towards negative x, and one from 90 degrees towards negative
    // y.
    const Vec to{-std::cos(from), -std::sin(from), 0};
    // The strips the wave's walks visit, at every phase and once more,
    // counted against the budget of all waves before any walk; then the
    // loads it leaves against theirs.
    const auto tooMany = [&] {
      error = "case " + Numeral(w.resultCase) + ": the waves of the description load too many strips";
      return false;
    };
    const double walked = StripsWalked() * (kPhases + 1);
    // Compared as real numbers, because a very long member can give more strips than an integer
    // holds. The conversion below is reached with a count known to fit.
    if (static_cast<double>(trials_) + walked > static_cast<double>(kMaxWaveTrials)) return tooMany();
    trials_ += static_cast<long long>(walked);
    std::vector<Description::MemberLoad> strips;
    // One walk at phase 0 finds how many loads the wave will leave. That number depends on the
    // geometry and not on the phase, so it can be checked before the search.
    WaveForces(w, kin, to, 0, &strips);
    if (d_.memberLoads.size() + strips.size() > kMaxMemberLoads) return tooMany();
    // Starts far below any likely shear, so the first phase is taken. The search wants the largest
    // shear in the direction of travel, with its sign, not the largest magnitude; on a tie the
    // earlier phase stays.
    double best = -1e300, phi = 0;
    for (int p = 0; p < kPhases; ++p) {
      const double trial = 2 * std::numbers::pi * p / kPhases;
      const double shear = WaveForces(w, kin, to, trial, nullptr);
      if (shear > best) best = shear, phi = trial;
    }
    WaveForces(w, kin, to, phi, &d_.memberLoads);
    return true;
  }

  void Combine(const Combination& m) {
    for (const auto& [c, f] : m.terms) {
      // One term can at most double the list, so testing before each term bounds its growth. Run()
      // turns the early return into an error.
      if (d_.memberLoads.size() > kMaxMemberLoads) return;
      for (auto* map : {&d_.loads, &d_.moments}) {
        std::vector<std::pair<int, Vec>> add;
        // Node numbers start at 1, so the key with node 0 sorts before the entries of the case and
        // the walk begins at its first one.
        for (auto it = map->lower_bound({c, 0}); it != map->end() && it->first.first == c; ++it)
          add.push_back({it->first.second, Scaled(it->second, f)});
        for (const auto& [n, v] : add) {
          // A missing entry starts as a zero vector, so the terms add up, also when the same case
          // is named twice.
          Vec& into = (*map)[{m.resultCase, n}];
          into = Plus(into, v);
        }
      }
      // The length is fixed before the loop, which appends to the same list; otherwise the walk
      // would run into its own copies. The load is copied by value because an append may move the
      // list.
      const std::size_t have = d_.memberLoads.size();
      for (std::size_t i = 0; i < have; ++i) {
        Description::MemberLoad l = d_.memberLoads[i];
        if (l.resultCase != c) continue;
        l.resultCase = m.resultCase;
        l.q1 = Scaled(l.q1, f), l.q2 = Scaled(l.q2, f);
        d_.memberLoads.push_back(l);
      }
    }
  }

  Description& d_;
  const Lines& l_;
  std::vector<int> first_;  // the first element of each member
  double level_ = 0, depth_ = 0;
  // Grows over the waves of the description, so they share one budget and the order of their lines
  // decides which one exceeds it.
  long long trials_ = 0;
};

}  // namespace

// Fills D and returns true, or returns false with the reason in ERROR. After a failure D may hold
// the items read so far and should not be used. An empty text has no failing line, but Finisher
// refuses it for want of nodes.
bool ParseDescription(std::string_view text, Description& d, std::string& error) {
  Lines lines;
  Parser p(d, lines, error);
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // The last line need not end in a newline: npos is brought down to the size of the text, and
    // the next start then lies past its end and closes the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (!p.Line(++number, text.substr(at, end - at))) return false;
    at = end + 1;
  }
  return Finisher(d, lines).Run(error);
}

}  // namespace jacket::detail
