/*
 * Points g_Graphics at the newest CGraphics until that object is destroyed.
 */
#include "gfx/graphics.h"

CGraphics* g_Graphics = nullptr;

CGraphics::CGraphics(CGraphicsSettings* settings) : m_Settings(settings) { g_Graphics = this; }

CGraphics::~CGraphics()
{
  if (g_Graphics == this)
    g_Graphics = nullptr;
}
