// The program's start and end.
#pragma once

// Runs the program from its start-up to its end and answers the exit code:
// the class library's own start-up, the disk module's start-up (its warning
// boxes come before any window), the application with its three forms and
// its message loop, then the exit procedures (the application's clean-up,
// which destroys the forms, before the disk module's shut-down).
int RunTessaly(int argc, char** argv);
