// The switch between full screen and a window that Alt+Enter and the console's "fullscreen" make.
#pragma once

class CGraphics;

// The graphics settings' flag flipped and the device reset with the back buffer's size and the settings' refresh
// rate; nothing without graphics.
void ToggleFullScreen(CGraphics* graphics);
