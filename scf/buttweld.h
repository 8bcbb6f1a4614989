// SCFs of circumferential welds inside a tubular member: the butt weld
// between two tube segments of different wall thickness, and the junction
// of a cylinder with a cone.  Single precision; lengths in model units;
// angles in radians.
#pragma once

namespace scf {

// Butt weld with eccentricity DELTA over the transition length L between
// walls of thickness t (the thinner) and T (the thicker) on a tube of
// diameter D (the larger): 1 + 6 (delta/t) f e^-b with f = 1/(1 + (T/t)^2.5)
// and b = 1.82 L/sqrt(D t) f.
float ButtWeldScf(float D, float t, float T, float delta, float L);

// Which face of a cone junction the SCF is wanted at.
enum class ConeFace { kOutside, kInside, kMaximum };

// Cone junction of cone angle A: the cylinder wall tc, the wall t of the
// SCF, the junction diameter dj, the stiffener area ring (above 0) and
// whether the cone widens from the cylinder.  k = 1 + 1.1 t sqrt(dj t)/ring,
// q = 0.91 dj tc/ring tan a, SCF 1 +- (q + 0.54)/k widening and 1 +- (0.54 -
// q)/k narrowing, each as an absolute value.
float ConeScf(float a, float tc, float t, float dj, float ring, bool widening, ConeFace face);

}  // namespace scf
