// The program: Tessaly's entry point.
#include "window/tsy.h"

int main(int argc, char** argv) { return RunTessaly(argc, argv); }
