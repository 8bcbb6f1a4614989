// The program's entry.
#include "kolvanter/frame.h"

int main(int argc, char** argv) { return kolvanter::WinMain(argc, argv); }
