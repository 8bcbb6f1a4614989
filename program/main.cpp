// The program's entry.
#include "program/frame.h"

int main(int argc, char** argv) { return kolvanter::WinMain(argc, argv); }
