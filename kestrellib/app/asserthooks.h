// The application frame's part in a failed assertion: no box while the graphics device is full screen, and
// the exiting flag set before "Abort" ends the process.
#pragma once

// Installs them as the engine's assertion hooks (SetAssertHooks); the program does so at its start.
void InstallAssertHooks();
