// "dialogdebug [ARG]": the developers' look at a dialog or popup with made-up contents. The action dialogs are made
// by the country "PAL" for "ISR" and opened by the diplomacy screen as a click on the action would open them; the
// popups go to this machine's message handler. Nothing of the game changes: the popups' texts travel with their
// message, and an action is only offered (its dialog posts as any other would).
#pragma once

#include "core/string.h"

#include <vector>

class CConsole;

void DialogDebug(CConsole& console, const std::vector<CString>& tokens);
