// The process-wide exiting flag: set when the main window goes, when the player quits and by the assertion
// dialog's "Abort". The crash log reads it to end quietly.
#pragma once

void SetExiting(bool exiting);
bool IsExiting();
