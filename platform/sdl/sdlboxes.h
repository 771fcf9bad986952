// Whether a modal box can be shown and answered: a display to show it on, and a person to answer it.
#pragma once

// The environment variable that says no person will answer a box (a test, a script): set to anything but
// the empty text, boxes go to the log or standard error instead and the program goes on.
constexpr const char* UNATTENDED_VARIABLE = "KESTREL_UNATTENDED";

// SDL's video part running on a real driver, or a display named in the environment; and no one said the
// program runs unattended.
bool CanShowBoxes();
