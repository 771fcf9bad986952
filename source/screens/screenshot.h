// The screenshot of both screen controllers: the picture last presented, written as the next free
// "Screenshots/Vak_<n>.png" of the per-user folder.
#pragma once

#include "core/string.h"

class CGraphics;

// The first free "Screenshots/Vak_<n>.png" for n from 1 to 9999; empty when all exist.
CString FindScreenshotName();
// The front buffer copied and written under the next free name, "Screenshot taken: " and the name logged; a failing
// step logs its two lines. False, with nothing logged, without a device or a free name.
bool SaveScreenshot(CGraphics* graphics);
