// KRXCOM, the graphics kernel's one state record, and the kernel's internal
// routines that its own files and the device drivers share.
//
// The kernel and the drivers read and write this record directly: the
// drivers answer through the command record, the control record and the
// exchange areas, and reach back into the kernel only for its message line,
// its text-length helper, its error routine and its option hand-over.
//
// Invariants:
//   * the current slot is 0 (no device) or 1..4, and then the current
//     driver index equals the driver index of that slot and the current
//     device number is the slot's device number modulo 100;
//   * a slot whose driver index is 0 is free; no two slots hold the same
//     driver index;
//   * the command record's words 1..80 double as the integer exchange area
//     and words 81..120 as the real exchange area (reals as raw bit
//     patterns, never converted).
//
// Positions in the command and control records are 1-based, as the command
// vocabulary numbers them: cmd.w(1) is the command word, ctl.p(1) the first
// parameter.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace krux {

inline constexpr std::int32_t kVersion = 9408;
inline constexpr int kSlots = 4;
inline constexpr int kDeviceTableLen = 62;
inline constexpr int kCmdWords = 120;
inline constexpr int kIntArea = 80;        // words 1..80: integer exchange area
inline constexpr int kRealArea = 40;       // words 81..120: real exchange area
inline constexpr int kRealFirst = 81;
inline constexpr int kCtlParams = 16;
inline constexpr int kIntOptions = 20;
inline constexpr int kRealOptions = 20;
inline constexpr int kTextOptions = 10;
inline constexpr int kTextOptionLen = 40;
inline constexpr int kStyles = 8;          // fill patterns and hatches 3..10

// Device numbers by driver index (position 1..62 of the device table).
inline constexpr std::array<std::int32_t, kDeviceTableLen> kDeviceTable = {
    0,  1,  2,  3,  4,  5,  6,  94, 8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21,
    22, 95, 33, 40, 41, 51, 52, 53, 54, 55, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68,
    69, 80, 81, 82, 83, 84, 85, 86, 87, 70, 88, 71, 89, 35, 72, 90, 74, 92, 91, 93};

// Colour levels of indexes 0..7 that NITDEV gives every slot.
inline constexpr std::array<std::int32_t, 8> kColourLevels = {100, 0, 60, 30, 20, 50, 10, 40};

// State classes of the entry check.
enum class StateClass : int { None = -1, Picture = 0, Device = 1, DeviceNoPicture = 2, NoPicture = 3 };

// The register of the user routines present: number, name, state class.
struct RoutineEntry {
  int number;
  std::string_view name;
  StateClass cls;
};
inline constexpr RoutineEntry kRoutines[] = {
    {1, "NITDEV", StateClass::NoPicture},   {2, "RLSDEV", StateClass::NoPicture},
    {3, "SELDEV", StateClass::NoPicture},   {4, "CLRDEV", StateClass::NoPicture},
    {5, "INQDRV", StateClass::NoPicture},   {14, "NITOPT", StateClass::None},
    {15, "UPDAT", StateClass::Device},      {17, "KRUX", StateClass::None},
    {19, "DEVOPT", StateClass::None},       {300, "DATDEV", StateClass::Device},
    {320, "DATUSR", StateClass::None},      {0, "KRXPFO", StateClass::None},
    // Transformations.
    {23, "MODTRN", StateClass::None},       {24, "TRAN", StateClass::None},
    {25, "COMP", StateClass::None},         {26, "IDEN", StateClass::None},
    {28, "XLAT3", StateClass::None},        {30, "SCAL", StateClass::None},
    {33, "ROTAD", StateClass::None},        {34, "SAVTRN", StateClass::None},
    {35, "BGNTRN", StateClass::None},       {36, "ENDTRN", StateClass::None},
    {37, "PERS", StateClass::None},         {38, "AXON", StateClass::None},
    // Windows and viewports.
    {20, "WINDW", StateClass::None},        {21, "WINDW3", StateClass::None},
    {22, "CLICTL", StateClass::None},       {40, "VPORT", StateClass::NoPicture},
    {247, "NDCWIN", StateClass::None},      {248, "WINNDC", StateClass::None},
    {249, "WINUSR", StateClass::None},      {250, "USRWIN", StateClass::None},
    {306, "DATWIN", StateClass::None},      {403, "SELDWI", StateClass::DeviceNoPicture},
    // Lines, polygons, attributes.
    {104, "LINE3", StateClass::Picture},    {106, "LINE", StateClass::Picture},
    {107, "LINER", StateClass::Picture},    {188, "LINWID", StateClass::Picture},
    {132, "POLY3", StateClass::Picture},    {134, "POLY", StateClass::Picture},
    {146, "MARKER", StateClass::Picture},   {198, "MSIZE", StateClass::None},
    {200, "COTIND", StateClass::Picture},   {201, "COTRGB", StateClass::Device},
    {202, "COTHLS", StateClass::Device},    {310, "DATATR", StateClass::None},
    {311, "DATCIR", StateClass::None},      {318, "DATMAR", StateClass::None},
    // Pictures and names.
    {60, "BGNPIC", StateClass::DeviceNoPicture}, {61, "ENDPIC", StateClass::Picture},
    {66, "LPSPIC", StateClass::Device},     {166, "RETAIN", StateClass::NoPicture},
    {186, "BGNNAM", StateClass::Picture},   {187, "ENDNAM", StateClass::Picture},
    // Picture buffers.
    {6, "NITBUF", StateClass::NoPicture},   {7, "RLSBUF", StateClass::NoPicture},
    // Text.
    {90, "SOFCHA", StateClass::None},       {91, "CESCAP", StateClass::None},
    {145, "CHARC", StateClass::Picture},    {190, "CSIZES", StateClass::None},
    {193, "CROTA", StateClass::None},       {194, "CROTAD", StateClass::None},
    {195, "CJUST", StateClass::None},       {196, "CFONT", StateClass::None},
    {313, "DATCHR", StateClass::None},      {316, "DATCXC", StateClass::None},
    // Input.
    {223, "REQLOC", StateClass::Device},    {226, "SMPHIT", StateClass::Device},
};
// The state class of a routine in the register (None when it is not there).
constexpr StateClass ClassOf(int number) {
  for (const RoutineEntry& r : kRoutines) {
    if (r.number == number) return r.cls;
  }
  return StateClass::None;
}

struct KrxLifecycle {
  std::int32_t initialised = 0;
  std::int32_t inputFirstUse = 0;
  std::int32_t diagramFirstUse = 0;
  std::int32_t diagram3FirstUse = 0;
  std::int32_t calls = 0;
};

// The error record, in the order the report prints it.
struct KrxErrRecord {
  std::int32_t error = 0;
  std::int32_t routine = 0;
  std::int32_t argument = 0;
  std::int32_t severity = 0;
  std::int32_t call = 0;
  std::int32_t value = 0;
  std::int32_t version = kVersion;
};

struct KrxSlot {
  std::int32_t kind = 0;
  std::int32_t feature = 0;
  std::int32_t capability = 0;
  std::int32_t patternLimit = 0;   // highest pattern style
  std::int32_t hatchLimit = 0;     // highest hatch style
  std::array<std::int32_t, 8> levels{};
  std::array<bool, kStyles> patternSent{};
  std::array<bool, kStyles> hatchSent{};
  std::int32_t deviceWindow = 0;
};

struct KrxDevices {
  std::int32_t slot = 0;                    // current slot, 0 none
  std::array<std::int32_t, kSlots + 1> driver{};  // [0] current driver index, [1..4] per slot
  std::array<KrxSlot, kSlots> slots{};      // slots 1..4 at [0..3]
  std::int32_t tableLen = kDeviceTableLen;
  std::array<std::int32_t, kDeviceTableLen> table = kDeviceTable;
  std::int32_t device = -1;                 // current device number, -1 none
  KrxSlot& current() { return slots[static_cast<std::size_t>(slot - 1)]; }
};

struct KrxOptions {
  std::array<std::int32_t, kIntOptions> ints{};
  std::array<float, kRealOptions> reals{};
  std::array<std::array<char, kTextOptionLen>, kTextOptions> texts{};
  std::array<std::int32_t, kTextOptions> lengths{};
};

// The command record: status, length (command word plus arguments) and the
// 120-word area.
struct KrxCommand {
  std::int32_t status = 0;
  std::int32_t length = 0;
  std::array<std::int32_t, kCmdWords> words{};
  std::int32_t& w(int k) { return words[static_cast<std::size_t>(k - 1)]; }
  float r(int k) const { return std::bit_cast<float>(words[static_cast<std::size_t>(k - 1)]); }
  void setR(int k, float v) { words[static_cast<std::size_t>(k - 1)] = std::bit_cast<std::int32_t>(v); }
};

// The control record: control word n*256 + sub-code and 16 parameters.
struct KrxControl {
  std::int32_t word = 0;
  std::array<std::int32_t, kCtlParams> params{};
  std::int32_t& p(int k) { return params[static_cast<std::size_t>(k - 1)]; }
  float pr(int k) const { return std::bit_cast<float>(params[static_cast<std::size_t>(k - 1)]); }
  void setPr(int k, float v) { params[static_cast<std::size_t>(k - 1)] = std::bit_cast<std::int32_t>(v); }
};

struct KrxPictures {
  std::int32_t open = 0;          // open picture number, 0 none
  std::int32_t noPictureFlag = -1;
  std::int32_t chain = 0;         // head of the picture-buffer chain
  std::int32_t fullMode = 0;      // 0 no picture store, 1 picture buffers
};

// Routing switches of the output path.
struct KrxRouting {
  bool store = false;
  bool storeDraw = false;
  bool draw = true;
};

// The transformation stack.  Matrices are column-major: element (i, j),
// from 1, is number (i-1) + 4(j-1).
using Matrix = std::array<float, 16>;
inline constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline constexpr int kStackDepth = 10;
struct KrxTransform {
  Matrix m = kIdentity;
  bool on = false;                 // false: M is the identity
  int mode = 0;                    // 0 compose first (M x T), 1 after (T x M)
  Matrix t = kIdentity;
  int depth = 0;
  std::array<Matrix, kStackDepth> saved{};
  std::array<bool, kStackDepth> savedOn{};
  int savedModes = 0;
  Matrix inverse{};
  bool inverseValid = false;
  float tolerance = 1.0e-6f;
};

// The window, the viewport and the clipping switch.
struct KrxWindow {
  int dim = 0;
  std::array<float, 6> limits = {0, 1, 0, 1, 0, 1};
  std::array<float, 6> wc = {1, 0.5f, 1, 0.5f, 1, 0.5f};  // width, centre per axis
  int vpDim = 0;
  std::array<float, 6> vp = {1, 0.5f, 1, 0.5f, 1, 0.5f};
  bool clip = false;
};

// The line pipeline.
struct KrxLine {
  std::array<float, 3> current{};  // user coordinates
  std::array<float, 4> work{};
  std::array<float, 4> prev{};     // previous transformed point
  int ltype = 0;
  int stepKind = 0;
  std::array<float, 3> s{}, e{};
  int clipCode = 0;
  bool moveNeeded = false;
  int deviceLtype = 1;
  int width = 0;                   // tenths
};

// Text attributes.  The window sets the character size until it is set
// explicitly.  The pending flags: 1 the attribute changed and its command
// must precede the next device text; 2 it was sent into a stored picture
// only; 0 the device has it.
struct KrxText {
  bool sizeSet = false;
  float width = 0.0125f;
  float height = 0.025f;
  int escape = 42;
  float bodyRatio = 0.7f;
  float capRatio = 0.5f;
  float ex = 1.0f, ey = 0.0f;
  float slant = 0.0f;
  int software = 1;
  int propPending = 0;
  float angle = 0.0f;
  float jh = 0.0f, jv = 0.0f;
  int justPending = 0;
  int mode = 2;
  int national = 2;
  int font = 0;                    // requested font
  int softFont = 0;                // software font 0..7
  int fontPending = 0;
  int proportional = 1;
  // Working state of one CHARC or DATCXC: the segment being drawn and the
  // vector from the current position back to the start of the line.
  std::array<int, 80> seg{};
  int segCount = 0;
  std::array<float, 2> lineStart{};
};

// The polygon processor and its reentrant clipper.
inline constexpr int kMaxVertices = 10000;
struct KrxClipStage {
  bool hasFirst = false;
  std::array<float, 4> first{}, previous{};
};
struct KrxPolygon {
  int fillMode = 0;
  int style = 0;
  bool collect = false;            // software fill: vertices collected only
  std::array<std::array<float, 3>, kMaxVertices> clipped{};
  int clippedCount = 0;
  std::array<KrxClipStage, 6> stages{};
  int outState = 1;
  std::array<float, 3> firstOut{};
};

// Marker and colour attributes.
struct KrxAttributes {
  float markerSize = 0.0f;
  bool sendSize = false;
  std::array<std::int32_t, 4> ints = {0, 0, 0, 1};
  float real = 0.5f;
  std::array<std::int32_t, 2> cir = {1, 0};
};

// Pictures and pick names.
struct KrxNames {
  int retain = 0;
  int levels = 0;
  int storage = 0;                 // 0 none, 1 picture buffers
  bool stored = false;             // the open picture is being stored
  std::array<std::int32_t, 6> location{};
};

// Picture buffers: the chain of caller arrays, newest first, named by
// their handles in the drivers' memory registry.
struct KrxBuffers {
  int current = 0;                 // handle of the current buffer, 0 none
  int openRecord = 0;              // offset of the open record, 0 none
};

// The store engine: where the picture being stored goes, the scale from
// window to stored coordinates, and the replay selection.
struct KrxStore {
  bool initialised = false;
  int buffer = 0;                  // buffer handle of the store location
  int record = 0;                  // record offset
  int write = 0;                   // last word written
  int limit = 0;                   // last word the record may use
  int mode = 0;                    // 0 not storing, 2 storing
  int picture = 0;                 // picture being stored, 0 none
  bool high = false;               // the next item goes into the high half
  bool drawn = false;              // the stored picture was replayed meanwhile
  std::array<float, 2> s{}, t{};   // scale per axis
  bool scaleValid = false;
  int used = 0;                    // words used by the last stored picture
  int replayWindow = 0;
  int selBuffer = 0, selRecord = 0;  // replay selection (control 68)
};

// Input tables: the tool list of REQLOC and the last answer word of a
// data exchange.
struct KrxInput {
  std::array<std::int32_t, 2> locList{0, -1};
  std::int32_t lastAnswer = 0;
};

struct KrxCom {
  KrxLifecycle life;
  KrxErrRecord err;
  bool closing = false;           // inside the kernel close of a fatal stop
  KrxDevices dev;
  KrxOptions opt;
  KrxCommand cmd;
  KrxControl ctl;
  KrxPictures pic;
  KrxRouting route;
  std::int32_t colourIndex = 1;
  KrxTransform trn;
  KrxWindow win;
  KrxLine lin;
  KrxText txt;
  KrxPolygon pol;
  KrxAttributes att;
  KrxNames nam;
  KrxBuffers buf;
  KrxStore sto;
  KrxInput inp;
};
inline KrxCom krxcom;

// ---- what the program installs -------------------------------------------

// The driver dispatch (KRXDSP of the drivers' library) and the fatal stop
// (the application's windup, then the exit with the code).  Kept apart from
// the state record: a kernel reset does not forget them.
using DispatchFn = int (*)(int& code);
using StopFn = void (*)(int code);
struct KrxHooks {
  DispatchFn dispatch = nullptr;
  StopFn stop = nullptr;
};
inline KrxHooks krxHooks;

void KrxSetDispatch(DispatchFn dispatch);
// Without a stop routine, or when it returns, the program ends through
// AUXSTP.
void KrxSetStopHook(StopFn stop);

// ---- internal routines -----------------------------------------------------

// Call the current driver with a function code (1 announce, 2 command,
// 3 release, 4 control).
int KrxDispatch(int code);
bool KRXCHK(int routine, StateClass cls);
void KRXINI();
int KRXLEN(std::string_view text);
int KRXERR(int code, const int& value);
int KRXRNG(int value, int low, int high);
void KRXMSG(std::string_view text, int value);
// The line KRXMSG writes; the lines KRXREP writes of an error record.
std::string KrxMessageLine(std::string_view text, int value);
std::vector<std::string> KrxReportLines(const KrxErrRecord& record);
void KRXREP(const KrxErrRecord& record);
// The meaning of an error number, as the built-in message table words it
// (no lines for a number it does not know).
std::vector<std::string_view> KrxErrorText(int number);
void KRXCLS();
void KRXSEL(int& number);
void KRXCLR(int mode);
void KRXDAT(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr);
// Hand the device options to a driver: min(ni, 20) integers, min(nr, 20)
// reals, min(nt, 10) texts with their lengths, each text blank-padded or cut
// to its receiver.
void KRXOPT(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr,
            std::span<std::int32_t> lengths, std::span<const std::span<char>> texts, int nt);
void KRXCMA(int cls, int sub, std::span<const std::int32_t> args, int count);
void KRXCMV(int cls, int value);
void KRXCMC(int cls, int sub, int third);
void KRXOUT();
void KRXCTL(int n, int sub);
// End the open picture (KRXEPC).
void KrxPictureEnd();

// Transformations.
void KRXIDM(Matrix& m);
void KRXMUL(const Matrix& a, const Matrix& b, Matrix& c);
void KRXMXV(const std::array<float, 4>& p, const Matrix& m, std::array<float, 4>& r);
void KRXTPT();
void KRXAPP();
void KRXINV(Matrix& m, int& status);
// Defaults of the transformation, window, line, polygon, attribute and
// text state (part of the first-use initialisation).
void KrxGeometryInit();

// Lines and clipping.
void KRXCLP();
void KRXCSG();
int KRXOCD(const std::array<float, 3>& p);

// Polygons, pictures.
// A class-5 command to a point in window coordinates.
void KrxSendPoint(int sub, const std::array<float, 3>& p);
// The window and viewport commands (class 4, sub-codes 11 and 9).
void KrxSendWindowCommand();
void KrxSendViewportCommand();

// Picture buffers (KRXBUF): 1 begin a picture record, 2 end the open
// record, 3 delete a stored picture of the current slot, 4 forget every
// picture of a slot.
void KRXBUF(int code, int argument);
// Find picture p of the current slot in the chain: its buffer handle and
// record offset (error 9 and offset 0 when absent).
void KRXPIF(int picture, int& buffer, int& offset);
// The words of a buffer by its handle (empty when unknown).
std::span<std::int32_t> KrxBufferWords(int handle);
// Iterate the index of a buffer in ascending key order from a start key:
// at most `max` entries (key, record offset) below the end key.
int KrxIndexRange(int handle, std::int32_t from, std::int32_t below, std::span<std::int32_t> keys,
                  std::span<std::int32_t> data);
// The store engine: 2 encode the command, 4 take a control, 5 the pick.
void KRXSTO(int code);
// Set the output path's store switches for a device kind: store-only for
// kind 4, straight to the driver otherwise.
void KrxStoreSwitches(int kind);

// Text segments.  The box of the buffered segment (A and U, the line-start
// displacement less A): its visibility 0 inside, 1 partly, 4 outside, or
// the preset code with clipping off.
int KRXTBX(int preset, std::array<float, 2>& advance, std::array<float, 2>& up);
// Steps through the line pipeline relative to the last point: with the pen
// down (1) or up (0), not moving the current position (KRXSTV); a pen-up
// step that moves it (KRXSTP); steps of kind 2 (baseline point, moves it)
// and 3 (up point).
void KRXSTV(float dx, float dy, int pen);
void KRXSTP(float dx, float dy);
void KrxStepKind(float dx, float dy, int kind);
// Send a pending text attribute when its flag says so.
void KrxSendPendingFont();
void KrxSendPendingProportions();
// The flag after a pending command was emitted.
int KrxPendingAfterSend();
// The software-character segment output and the length of the buffered
// segment in the current software font.
void KRXTSW();
float KRXTWD();

// Forget the whole state record (tests only; the hooks stay).
void KrxComResetForTest();

}  // namespace krux
