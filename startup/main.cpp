// The program's entry.
#include "startup/frame.h"

int main(int argc, char** argv) { return kolvanter::WinMain(argc, argv); }
