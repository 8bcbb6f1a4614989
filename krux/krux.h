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

// ---- transformations: M maps user to window coordinates ------------------
// Matrices are 16 reals, column-major.  Composing routines apply their
// matrix on the side the mode says: 0 M := M x T, 1 M := T x M.
void IDEN();
void TRAN(std::span<const float, 16> matrix);
void COMP(std::span<const float, 16> matrix);
void XLAT3(float dx, float dy, float dz);
void SCAL(float factor, int axis);
void ROTAD(float degrees, int axis);
void AXON(float x, float y, float z);
void PERS(float x, float y, float z);
void MODTRN(int mode);
void SAVTRN(std::span<float, 16> matrix);
void BGNTRN();
void ENDTRN();

// ---- windows, viewports and conversions ----------------------------------
void WINDW(std::span<const float, 4> limits);
void WINDW3(std::span<const float, 6> limits);
void VPORT(std::span<const float, 4> limits);
void DATWIN(std::span<float, 6> limits);
void CLICTL(int on);
void USRWIN(float x, float y, float z, float& xw, float& yw, float& zw);
void WINUSR(int mode, float xw, float yw, float zw, float& x, float& y, float& z);
void WINNDC(float xw, float yw, float zw, float& u, float& v, float& t);
void NDCWIN(float u, float v, float t, float& xw, float& yw, float& zw);
void SELDWI(int window);

// ---- lines ----------------------------------------------------------------
// Line type 0 moves, 1..255 draw.
void LINE3(float x, float y, float z, int ltype);
void LINE(float x, float y, int ltype);
void LINER(float dx, float dy, int ltype);
void LINWID(float width);

// ---- polygons: n 3..10000, style 1..127 -----------------------------------
void POLY3(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n,
           int style);
void POLY(std::span<const float> x, std::span<const float> y, int n, int style);

// ---- attributes, markers and colour tables --------------------------------
void COTIND(int index);
void COTRGB(int first, std::span<const float> red, std::span<const float> green,
            std::span<const float> blue, int n);
void COTHLS(int first, std::span<const float> hue, std::span<const float> lightness,
            std::span<const float> saturation, int n);
void MSIZE(float size);
void MARKER(int type);
void DATMAR(float& size);
void DATATR(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr);
void DATCIR(std::int32_t& first, std::int32_t& second);

// ---- pictures and pick names ----------------------------------------------
void BGNPIC(int picture);
void ENDPIC();
void RETAIN(int on);
void BGNNAM(int name);
void ENDNAM();
void LPSPIC(int picture, int on);

// ---- text ------------------------------------------------------------------
// Texts are drawn with their whole declared length (trailing blanks too).
void CSIZES(float width, float height);
void CJUST(float horizontal, float vertical);
void CROTA(float radians);
void CROTAD(float degrees);
void CFONT(int font);
void SOFCHA(int on);
void CESCAP(std::string_view c);
void CHARC(std::string_view text);
void DATCHR(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr);
void DATCXC(std::string_view text, float& width, int& lines);

// ---- input ---------------------------------------------------------------------
// Tool numbers: locators 201..299 (the screen answers 201), the pick tool 3;
// a device number may ride in bits 10..15.
void REQLOC(int tool, float& x, float& y);
// path(1..depth): the picture number, then the pick names outermost first.
void SMPHIT(int tool, int n, std::span<std::int32_t> path, int& depth);

// ---- picture buffers: caller arrays of N >= 500 words ----------------------
// The kernel owns the array from NITBUF to RLSBUF; the caller must not touch
// it in between.
void NITBUF(std::span<std::int32_t> buffer, int n);
void RLSBUF(std::span<std::int32_t> buffer);

}  // namespace krux
