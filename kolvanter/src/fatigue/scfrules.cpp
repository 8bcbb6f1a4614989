// The parametric SCF routines as the fatigue run meets them while their
// equations are not in place: the pre-step and the chord length leave the
// joint data as they came, the butt-weld SCF keeps the global axial SCF, and
// every rule reports that it is not available and fails.
#include "kolvanter/src/fatigue/scfrules.h"

#include "startup/msg/notika.h"

namespace kolvanter::fatigue {

namespace {

void NotAvailable(std::string_view rule, std::int32_t& status) {
  notika::MSGPUT("Parametric SCF rule $$$$$$$$$$$$$$$$ is not available");
  notika::MSGFTX(rule);
  notika::MSGUSE(2);
  status = -1;
}

}  // namespace

void SCFPRE(std::int32_t, std::int32_t, std::int32_t, const JointBraces&, JointTypes&, std::span<float, 7>,
            std::string_view, float, bool) {}

void CHDLEN(std::int32_t, float&, float& factor) { factor = 1.0f; }

void SCFBUT(std::int32_t, std::int32_t, std::span<const float>, std::int32_t, std::string_view,
            std::string_view, float, float, float, float&, float&, float&, std::int32_t& status) {
  notika::MSGPUT("Error in SCF calculations. Global axial SCF used");
  notika::MSGUSE(2);
  status = 1;
}

void SCFEFT(const RuleInput&, std::array<float, 8>&, std::int32_t& status) { NotAvailable("EFTHYMIOU", status); }

void SCFLLO(const RuleInput&, std::array<float, 8>&, std::int32_t& status) { NotAvailable("LLOYDS", status); }

void SCFRUL(std::string_view rule, std::string_view, const JointTypes&, bool, float, std::span<const float, 3>,
            std::span<const float>, std::array<float, 3>&, float&, std::int32_t& status) {
  NotAvailable(rule, status);
}

}  // namespace kolvanter::fatigue
