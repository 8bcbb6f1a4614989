#include "kolvanter/stubs/modelling.h"

namespace kolvanter {
}  // namespace kolvanter
