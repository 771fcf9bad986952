// The console's command table: each command word with what it does. The words before the multiplayer rule run
// in every game; the others are refused in a game of several machines.
#pragma once

#include "core/string.h"

#include <vector>

class CConsole;

// tokens[0] is the command word; true when a command of the table took it.
bool RunConsoleCommandBeforeMultiplayerRule(CConsole& console, const std::vector<CString>& tokens);
bool RunConsoleCommand(CConsole& console, const std::vector<CString>& tokens);
