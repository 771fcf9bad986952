/*
 * Forwards drawing to the owner's callback, and does nothing while either pointer is null.
 */
#include "scene/customdraw2dobject.h"

void CCustomDraw2dObject::Render(CGraphics*, IDirect3DDevice9*, const Matrix4* world, float, uint16_t, int32_t)
{
  if (m_User != nullptr && m_Callback != nullptr)
    m_Callback(m_User, world);
}
