// CTorBitmapFont: the game's bitmap font. Its inline icons (flags by country tag, money and strength icons,
// unit counters) come with the flags and the counters; until then it answers as the engine's font.
#pragma once

#include "scene/bitmapfont.h"

class CTorBitmapFont : public CBitmapFont
{
public:
  explicit CTorBitmapFont(CGraphics* graphics) : CBitmapFont(graphics) {}
};
