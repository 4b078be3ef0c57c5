// The run-time library's System unit: the chain of exit procedures and the
// program's parameters.
#pragma once

#include <string>

// The head of the chain of exit procedures. A module registers its clean-up
// by keeping the current head and making its own procedure the head; that
// procedure puts the kept head back when it runs, so the chain goes on.
using TExitProc = void (*)();
extern TExitProc ExitProc;

// Runs the chain at program end: takes each procedure off the head before it
// runs it, until the head is empty. The last registered runs first.
void RunExitProcs();

// Remembers the program's command line for ParamStr (called from main).
void SetProgramArguments(int argc, char** argv);

// Number 0: the full path of the program file; 1 and up: the arguments.
// An empty text for a number that does not exist.
std::string ParamStr(int Index);
