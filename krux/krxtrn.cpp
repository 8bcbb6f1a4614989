// The transformation stack: the current transformation M from user to
// window coordinates, its composition, views, the stack of ten saved
// transformations and the inverse.
//
// Points are column vectors (x, y, z, w) and the image of p is M x p; the
// translation stands in the fourth column, perspective terms in the fourth
// row.
#include <cmath>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

constexpr float kDegree = 0.017453292f;

// Row and column count from 1 and the matrix is stored by columns, so element 1, 4, the X
// translation, is index 12.
float& At(Matrix& m, int i, int j) { return m[static_cast<std::size_t>((i - 1) + 4 * (j - 1))]; }

KrxTransform& T() { return krxcom.trn; }

// Rotation about an axis; the axis is checked after its cosine and sine.
void KRXROT(float angle, int axis) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  axis = KRXRNG(axis, 1, 3);
  Matrix& t = T().t;
  KRXIDM(t);
  // Axis 1 turns Y and Z, axis 2 X and Z, and axis 3 X and Y.
  const int a = axis == 1 ? 2 : 1;  // the two axes the rotation turns
  const int b = axis == 3 ? 2 : 3;
  At(t, a, a) = c;
  At(t, b, b) = c;
  // The sine signs are swapped for axis 2 because a and b are X and Z there, while the positive
  // turn runs from Z to X. A turn of 90 degrees takes the Z axis to X about axis 2, and X to Y
  // about axis 3.
  if (axis == 2) {
    At(t, 1, 3) = s;
    At(t, 3, 1) = -s;
  } else {
    At(t, b, a) = s;
    At(t, a, b) = -s;
  }
  KRXAPP();
}

// The view matrix: kind 0 axonometric, 1 perspective.
void KRXPRJ(int kind, float x, float y, float z) {
  const float r = std::sqrt(x * x + y * y + z * z);
  // A view point too near the origin gives no direction, and the negated test also refuses a NaN.
  // M is then unchanged.
  if (!(r > T().tolerance)) {
    KRXERR(113, 0);
    return;
  }
  const float nx = x / r, ny = y / r, nz = z / r;
  Matrix& t = T().t;
  KRXIDM(t);
  // The third row is the unit direction to the view point. The first is level and perpendicular to
  // it, and the second is the cross product of the third with the first. A view point of 0, 0, 5
  // gives the identity.
  At(t, 3, 1) = nx;
  At(t, 3, 2) = ny;
  At(t, 3, 3) = nz;
  At(t, 3, 4) = 0.0f;
  const float d = std::sqrt(x * x + z * z);
  if (d / r >= 1.0e-5f) {
    At(t, 1, 1) = z / d;
    At(t, 1, 2) = 0.0f;
    At(t, 1, 3) = -x / d;
    At(t, 2, 1) = -ny * x / d;
    At(t, 2, 2) = (nz * z + nx * x) / d;
    At(t, 2, 3) = -ny * z / d;
  } else {
    At(t, 2, 1) = 0.0f;
    At(t, 2, 2) = nz;
    At(t, 2, 3) = -ny;
  }
  if (kind == 1) {
    // This row makes w equal to 1 minus the dot product of the point and the view point over r
    // squared. It is 1 at the origin and 0 at the view point; for a view point of 0, 0, 5 the
    // point 0, 0, 2.5 gets 0.5.
    const float r2 = r * r;
    At(t, 4, 1) = -x / r2;
    At(t, 4, 2) = -y / r2;
    At(t, 4, 3) = -z / r2;
    At(t, 4, 4) = 1.0f;
  }
  KRXAPP();
}

}  // namespace

void KRXIDM(Matrix& m) { m = kIdentity; }

// The result is written while a and b are still being read, so c must be a different matrix from
// both. KRXAPP uses a local product for that reason.
void KRXMUL(const Matrix& a, const Matrix& b, Matrix& c) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[static_cast<std::size_t>(i + 4 * k)] * b[static_cast<std::size_t>(k + 4 * j)];
      c[static_cast<std::size_t>(i + 4 * j)] = sum;
    }
  }
}

// The column of a coordinate that is exactly 0 is skipped.
void KRXMXV(const std::array<float, 4>& p, const Matrix& m, std::array<float, 4>& r) {
  // The local result allows p and r to be the same array, as in KRXTPT.
  std::array<float, 4> out{};
  for (int j = 0; j < 4; ++j) {
    const float v = p[static_cast<std::size_t>(j)];
    if (v == 0.0f) continue;
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] += m[static_cast<std::size_t>(i + 4 * j)] * v;
  }
  r = out;
}

void KRXTPT() { KRXMXV(krxcom.lin.work, T().m, krxcom.lin.work); }

void KRXAPP() {
  KrxTransform& t = T();
  // While M is off it counts as the identity, so the new matrix is simply copied.
  if (!t.on) {
    t.m = t.t;
  } else {
    Matrix product{};
    // Mode 1 applies the new matrix after M, any other mode before it. With M a shift by 10 and a
    // new scale of 2, X = 1 becomes 22 in mode 1 and 12 otherwise.
    if (t.mode == 1) {
      KRXMUL(t.t, t.m, product);
    } else {
      KRXMUL(t.m, t.t, product);
    }
    t.m = product;
  }
  t.on = true;
}

// Inverts in place by Gauss-Jordan elimination with full pivoting, after scaling columns and then
// rows. On status -1 the matrix is left partly reduced, so a caller that needs the original must
// keep a copy.
void KRXINV(Matrix& a, int& status) {
  status = 0;
  auto e = [&a](int i, int j) -> float& { return At(a, i, j); };
  std::array<float, 5> c{}, r{};
  std::array<bool, 5> cMark{}, rMark{}, used{};
  for (int j = 1; j <= 4; ++j) {
    float big = 0.0f;
    for (int i = 1; i <= 4; ++i) big = std::max(big, std::fabs(e(i, j)));
    c[static_cast<std::size_t>(j)] = big;
    if (big > 0.0f) {
      for (int i = 1; i <= 4; ++i) e(i, j) /= big;
      cMark[static_cast<std::size_t>(j)] = true;
    }
  }
  for (int i = 1; i <= 4; ++i) {
    float big = 0.0f;
    for (int j = 1; j <= 4; ++j) big = std::max(big, std::fabs(e(i, j)));
    r[static_cast<std::size_t>(i)] = big;
    if (big > 0.0f && big < 1.0f) {
      for (int j = 1; j <= 4; ++j) e(i, j) /= big;
      rMark[static_cast<std::size_t>(i)] = true;
    }
  }
  std::array<int, 4> pivRow{}, pivCol{};
  for (int step = 0; step < 4; ++step) {
    float big = 0.0f;
    int pr = 0, pc = 0;
    for (int i = 1; i <= 4; ++i) {
      if (used[static_cast<std::size_t>(i)]) continue;
      for (int j = 1; j <= 4; ++j) {
        if (used[static_cast<std::size_t>(j)]) continue;
        if (std::fabs(e(i, j)) > big) {
          big = std::fabs(e(i, j));
          pr = i;
          pc = j;
        }
      }
    }
    // The limit applies to the scaled elements, so the overall size of the matrix hardly matters.
    if (!(big > 1.0e-6f)) {
      status = -1;
      return;
    }
    // One mark serves for row and column alike, because the swap below brings the pivot onto the
    // diagonal.
    used[static_cast<std::size_t>(pc)] = true;
    if (pr != pc) {
      for (int j = 1; j <= 4; ++j) std::swap(e(pr, j), e(pc, j));
    }
    pivRow[static_cast<std::size_t>(step)] = pr;
    pivCol[static_cast<std::size_t>(step)] = pc;
    const float pivot = e(pc, pc);
    // Setting the pivot to 1 before the division leaves its reciprocal there, so the inverse grows
    // in the space of the matrix: a pivot of 4 becomes 0.25.
    e(pc, pc) = 1.0f;
    for (int j = 1; j <= 4; ++j) e(pc, j) /= pivot;
    for (int i = 1; i <= 4; ++i) {
      if (i == pc) continue;
      const float f = e(i, pc);
      e(i, pc) = 0.0f;
      for (int j = 1; j <= 4; ++j) e(i, j) -= f * e(pc, j);
    }
  }
  // Row swaps of the matrix are undone as column swaps of its inverse, in reverse order.
  for (int step = 3; step >= 0; --step) {
    const int pr = pivRow[static_cast<std::size_t>(step)];
    const int pc = pivCol[static_cast<std::size_t>(step)];
    if (pr != pc) {
      for (int i = 1; i <= 4; ++i) std::swap(e(i, pr), e(i, pc));
    }
  }
  // Scaling changes sides under inversion: a column divided by 5 beforehand needs the same row of
  // the inverse divided by 5 now, and rows likewise need columns.
  for (int j = 1; j <= 4; ++j) {
    if (cMark[static_cast<std::size_t>(j)]) {
      for (int k = 1; k <= 4; ++k) e(j, k) /= c[static_cast<std::size_t>(j)];
    }
  }
  for (int i = 1; i <= 4; ++i) {
    if (rMark[static_cast<std::size_t>(i)]) {
      for (int k = 1; k <= 4; ++k) e(k, i) /= r[static_cast<std::size_t>(i)];
    }
  }
}

void IDEN() {
  if (!KRXCHK(26, ClassOf(26))) return;
  T().m = kIdentity;
  // With the flag off, the next KRXAPP copies its matrix instead of multiplying.
  T().on = false;
}

void TRAN(std::span<const float, 16> matrix) {
  if (!KRXCHK(24, ClassOf(24))) return;
  // The 16 values are taken column by column and replace M whatever the composition mode.
  std::copy(matrix.begin(), matrix.end(), T().m.begin());
  T().on = true;
}

void COMP(std::span<const float, 16> matrix) {
  if (!KRXCHK(25, ClassOf(25))) return;
  std::copy(matrix.begin(), matrix.end(), T().t.begin());
  KRXAPP();
}

void XLAT3(float dx, float dy, float dz) {
  if (!KRXCHK(28, ClassOf(28))) return;
  Matrix& t = T().t;
  KRXIDM(t);
  At(t, 1, 4) = dx;
  At(t, 2, 4) = dy;
  At(t, 3, 4) = dz;
  KRXAPP();
}

void SCAL(float factor, int axis) {
  if (!KRXCHK(30, ClassOf(30))) return;
  krxcom.err.argument = 2;
  axis = KRXRNG(axis, 0, 3);
  Matrix& t = T().t;
  KRXIDM(t);
  for (int k = 1; k <= 3; ++k) {
    // Axis 0 scales all three axes, 1 to 3 only the one named; w keeps its factor of 1.
    if (axis == 0 || axis == k) At(t, k, k) = factor;
  }
  KRXAPP();
}

void ROTAD(float degrees, int axis) {
  if (!KRXCHK(33, ClassOf(33))) return;
  krxcom.err.argument = 2;
  KRXROT(degrees * kDegree, axis);
}

void AXON(float x, float y, float z) {
  if (!KRXCHK(38, ClassOf(38))) return;
  KRXPRJ(0, x, y, z);
}

void PERS(float x, float y, float z) {
  if (!KRXCHK(37, ClassOf(37))) return;
  KRXPRJ(1, x, y, z);
}

void MODTRN(int mode) {
  if (!KRXCHK(23, ClassOf(23))) return;
  krxcom.err.argument = 1;
  T().mode = KRXRNG(mode, 0, 1);
}

void SAVTRN(std::span<float, 16> matrix) {
  if (!KRXCHK(34, ClassOf(34))) return;
  // Only the matrix is copied out, not the on flag or the composition mode.
  std::copy(T().m.begin(), T().m.end(), matrix.begin());
}

void BGNTRN() {
  if (!KRXCHK(35, ClassOf(35))) return;
  KrxTransform& t = T();
  if (t.depth == kStackDepth) {
    KRXERR(162, kStackDepth);
    return;
  }
  if (t.depth == 0) t.savedModes = 0;
  t.saved[static_cast<std::size_t>(t.depth)] = t.m;
  t.savedOn[static_cast<std::size_t>(t.depth)] = t.on;
  // Modes are stacked as bits with the newest lowest: saving 1, 0 and 1 gives 1, 2 and 5. M itself
  // stays in force after the save.
  t.savedModes = t.mode + 2 * t.savedModes;
  ++t.depth;
}

void ENDTRN() {
  if (!KRXCHK(36, ClassOf(36))) return;
  KrxTransform& t = T();
  if (t.depth == 0) {
    KRXERR(162, 0);
    return;
  }
  // The depth names the next free place, so it is lowered before reading. The mode then comes off
  // the low bit: 5 gives 1 and leaves 2.
  --t.depth;
  t.m = t.saved[static_cast<std::size_t>(t.depth)];
  t.on = t.savedOn[static_cast<std::size_t>(t.depth)];
  t.mode = t.savedModes % 2;
  t.savedModes /= 2;
}

}  // namespace krux
