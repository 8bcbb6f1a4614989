// NUMLB: the numerical library of the system.
//
//   * machine constants (integer, single and double precision tables) and
//     the relative spacing EPSLON;
//   * the error handler SETERR with its saved error state: every error of
//     the library prints its message on the error-message unit (unit 6) and
//     ends the program with a non-zero exit status (recovery is never
//     enabled in this program);
//   * gamma, log-gamma and the complementary incomplete gamma function,
//     with their Chebyshev-series and continued-fraction inner routines;
//   * Gauss quadrature rules of the classical weight functions and two
//     vector kernels (SSCAL, DCOPY);
//   * the generalised symmetric eigenvalue solver RSG with its parts.
//
// Arrays are std::span views of the caller's storage, indexed from element
// 0 for the system's element 1.  Matrices are stored by columns; the
// eigenvalue solver takes the declared row count nm as leading dimension.
// All reals are double precision except SMCONS, INITDS's ETA and SSCAL.
// Not re-entrant: the error state is process-wide, one copy.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace numlb {

// ---- machine constants --------------------------------------------------
// I in 1..16; any other index prints "1ERROR    1 IN I1MACH - I OUT OF
// BOUNDS" on unit 6 and ends the program with exit status 1.
std::int32_t I1MACH(std::int32_t i);
// I in 1..5 (an index outside gives 0).
float SMCONS(std::int32_t i);
double DMCONS(std::int32_t i);
// |X| times 2**-52: the rounding unit at the scale of X.
double EPSLON(double x);

// ---- error handling -----------------------------------------------------
struct NumlbErrState {
  std::int32_t current = 0;     // current error number, 0 = none standing
  std::int32_t recovery = 2;    // recovery mode, 2 = no recovery
  std::int32_t saved = 0;       // saved error number
  strlib::FText<72> message;    // saved message, blank-filled
};
inline NumlbErrState numlbErr;
void ResetErrorState();

// Report error NERR with the message MESSG (NMESSG its length); IOPT 1
// recoverable, 2 fatal.  Returns only for a recoverable error in recovery
// mode 1, which this program never sets.
void SETERR(std::string_view messg, std::int32_t nmessg, std::int32_t nerr, std::int32_t iopt);
// State word ISW (1 current error number, 2 recovery mode): returns its old
// value and stores IVALUE when SET is true.
std::int32_t I8SAVE(std::int32_t isw, std::int32_t ivalue, strlib::Logical set);
void ERROFF();
void E9RINT(std::string_view messg, std::int32_t nw, std::int32_t nerr, strlib::Logical save);
void EPRINT();
// The end of every fatal path of the library.
[[noreturn]] void FDUMP();

// Version routine (registered as VERSION_12): short name, description,
// version, two notes and the date, each blank-filled into its text.
void VERSION_12(std::span<char> name, std::span<char> descr, std::span<char> version,
                std::span<char> note1, std::span<char> note2, std::span<char> date);

// ---- gamma functions ----------------------------------------------------
double DGAMMA(double x);
double DLNGAM(double x);
void DLGAMS(double x, double& dlgam, double& sgngam);
// Complementary incomplete gamma: integral of t**(A-1) exp(-t), X..inf.
double DGAMIC(double a, double x);
double D9LGMC(double x);
void D9GAML(double& xmin, double& xmax);
double DCSEVL(double x, std::span<const double> a, std::int32_t n);
std::int32_t INITDS(std::span<const double> os, std::int32_t nos, float eta);
double D9LGIC(double a, double x, double alx);
double D9LGIT(double a, double x, double algap1);
double D9GMIT(double a, double x, double algap1, double sgngam, double alx);
double D9GMIC(double a, double x, double alx);

// The published Chebyshev tables (42 and 15 terms).
std::span<const double> GamcsTable();
std::span<const double> AlgmcsTable();

// ---- quadrature rules and vector kernels --------------------------------
// KIND 1 Legendre (also any kind outside 2..6), 2 Chebyshev first kind,
// 3 Chebyshev second kind, 4 Hermite, 5 Jacobi, 6 generalised Laguerre.
// KPTS 0 no fixed end point, 2 both ENDPTS fixed, other one at ENDPTS(1).
// T gets the N nodes ascending, W the weights; B is scratch of N.
void GAUSSQ(std::int32_t kind, std::int32_t n, double alpha, double beta, std::int32_t kpts,
            std::span<const double> endpts, std::span<double> b, std::span<double> t,
            std::span<double> w);
void CLASS(std::int32_t kind, std::int32_t n, double alpha, double beta, std::span<double> b,
           std::span<double> a, double& muzero);
double SOLVE(double shift, std::int32_t n, std::span<const double> a, std::span<const double> b);
void GBTQL2(std::int32_t n, std::span<double> d, std::span<double> e, std::span<double> z,
            std::int32_t& ierr);
void SSCAL(std::int32_t n, float sa, std::span<float> sx, std::int32_t incx);
void DCOPY(std::int32_t n, std::span<const double> dx, std::int32_t incx, std::span<double> dy,
           std::int32_t incy);

// ---- generalised symmetric eigenvalue solver ----------------------------
// A x = lambda B x, B positive definite; a, b, z have nm rows.  ierr 0,
// 10n when n > nm, 7n+1 when B is not positive definite or holds a value
// that is not finite, 8n+1 when A holds one, l when the l-th eigenvalue
// does not converge in 30 iterations.
void RSG(std::int32_t nm, std::int32_t n, std::span<double> a, std::span<double> b,
         std::span<double> w, std::int32_t matz, std::span<double> z, std::span<double> fv1,
         std::span<double> fv2, std::int32_t& ierr);
void REDUC(std::int32_t nm, std::int32_t n, std::span<double> a, std::span<double> b,
           std::span<double> dl, std::int32_t& ierr);
void TRED1(std::int32_t nm, std::int32_t n, std::span<double> a, std::span<double> d,
           std::span<double> e, std::span<double> e2);
void TQLRAT(std::int32_t n, std::span<double> d, std::span<double> e2, std::int32_t& ierr);
void TRED2(std::int32_t nm, std::int32_t n, std::span<const double> a, std::span<double> d,
           std::span<double> e, std::span<double> z);
void TQL2(std::int32_t nm, std::int32_t n, std::span<double> d, std::span<double> e,
          std::span<double> z, std::int32_t& ierr);
void REBAK(std::int32_t nm, std::int32_t n, std::span<const double> b, std::span<const double> dl,
           std::int32_t m, std::span<double> z);
void PYTHAG(double a, double b, double& r);

}  // namespace numlb
