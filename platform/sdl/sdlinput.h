// The key state and the cursors of the window-message keyboard and mouse, from SDL. Both are process-wide
// objects; SDL's video part must be running for cursors to be made and the key state to change.
#pragma once

class CursorInterface;
class KeyStateInterface;

KeyStateInterface* GetSdlKeyState();
CursorInterface* GetSdlCursors();
