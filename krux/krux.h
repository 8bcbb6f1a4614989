// KRUX-F, the graphics kernel: the user routines of devices, options and the
// kernel's life cycle.
//
// Every routine begins with the entry check: the first call of any routine
// initialises the kernel, and the routine's state class decides whether it
// may run now.  No routine returns a failure: misuse is reported on the
// program's output unit, and errors of severity 3 and 4 close the kernel's
// devices and end the program with exit status 1.
//
// Device numbers are 0..9999; the number modulo 100 finds the driver, the
// hundreds are a variant handed to the driver at initialisation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace krux {

void NITDEV(int device);
int RLSDEV(int device);
void SELDEV(int device);
void CLRDEV(int device, int mode);
// -2 no such device number, -1 its driver is not loaded, 1 present.
void INQDRV(int device, int& answer);
// Integer options 1..n for the next NITDEV; n+1..10 become 0.
void NITOPT(std::span<const std::int32_t> options, int n);
void UPDAT(int mode);
strlib::Logical KRUX();
// n above 0 sets options 1..n, below 0 option -n from the first value.
void DEVOPT(std::span<const std::int32_t> ints, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> texts, int nt);
void DATDEV(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr);
void DATUSR(float& x, float& y, float& z);
// The plot file of a device: for codes 8 and 3 the name is kept for the
// driver (99); otherwise the file named up to the first blank is created
// and its descriptor returned (-1 when it cannot be).
int KRXPFO(int code, std::string_view name);

}  // namespace krux
