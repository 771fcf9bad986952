// Running another program to its end: the start-up's movie player.
#pragma once

#include <string>
#include <vector>

// Starts the program (a path, or a name searched on PATH) with the arguments, with no shell between and the
// program's standard streams inherited, and waits until it ends. Its exit status; -1 when it could not be
// started or did not end by exiting.
int RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments);
