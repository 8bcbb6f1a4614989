#include "kolvanter/src/fatigue/stochastic.h"
