/*
 * Draws one texture file through a sprite type found by name and keeps that texture in step with
 * the Direct3D device. The constructor registers with the graphics object and loads at once; a
 * lost device drops the texture, and a reset loads it again from the kept file name.
 * ShowIconPicture builds such a sprite and hands it to an icon.
 */
#include "gui/picturesprite.h"

#include "gfx/device.h"
#include "gfx/texturehandler.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"

CPictureSprite::CPictureSprite(uint32_t packedScreenSize, const CString& fileName, CSpriteType* type,
                               CGraphics* graphics)
    : CSprite(packedScreenSize, type), m_Graphics(graphics), m_FileName(fileName)
{
  if (m_Graphics != nullptr)
    m_Graphics->AddLostDeviceInterface(this);
  LoadPicture();
}

CPictureSprite::~CPictureSprite()
{
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  ReleasePicture();
}

void CPictureSprite::UpdateTechnique()
{
  switch (GetState())
  {
  case 2: SetTechnique("down"); return;
  case 3: SetTechnique("over"); return;
  case 4: SetTechnique("disable"); return;
  default: SetTechnique("up"); return;
  }
}

void CPictureSprite::Render(CGraphics*, IDirect3DDevice9*, const Matrix4* world, float, uint16_t, int32_t)
{
  CSpriteType* type = GetType2d();
  PrepareRender();
  // Rotation, draw factor and colour are state of the type, not arguments of its Render, so this
  // sprite's values must be set before its draw; the draw factor goes back to 1 afterwards.
  type->SetRotation(GetAngle());
  type->SetDrawFactor(GetDrawFactor());
  type->SetColor(GetColor());
  Matrix4 scaled = *world;
  // The scale travels in the last matrix element, set on a copy because the caller's matrix is
  // const.
  scaled.m[3][3] = GetScale();
  // Without its picture the type would draw its own texture in its place.
  if (m_Texture != nullptr)
    type->Render(scaled, GetFrame(), m_Texture, -1);
  type->SetDrawFactor(1.0f);
}

void CPictureSprite::OnLostDevice() { ReleasePicture(); }

void CPictureSprite::OnResetDevice()
{
  // A reset without a loss before it would otherwise leak the held texture reference.
  ReleasePicture();
  LoadPicture();
}

void CPictureSprite::LoadPicture()
{
  if (m_Graphics == nullptr)
    return;
  // A file that cannot be read is logged by the handler and leaves no picture.
  IDirect3DBaseTexture9* texture = m_Graphics->GetTextureHandler().LoadFile(m_FileName, nullptr, nullptr, true, false);
  m_Texture = static_cast<IDirect3DTexture9*>(texture);
}

void CPictureSprite::ReleasePicture()
{
  if (m_Texture != nullptr)
    m_Texture->Release();
  // Loss and reset both release; the null makes the second call harmless.
  m_Texture = nullptr;
}

bool ShowIconPicture(CIcon* icon, const CString& file, const CString& spriteType, CGraphics* graphics)
{
  // The cast also gives null for a type of that name that is not a sprite type.
  auto* type = graphics != nullptr ? dynamic_cast<CSpriteType*>(graphics->FindSpriteType(spriteType)) : nullptr;
  if (icon == nullptr || type == nullptr)
    return false;
  CPoint<int32_t> screen;
  graphics->GetScreenSize(screen);
  icon->ReplaceSprite(new CPictureSprite(PackPosition(screen.x, screen.y), file, type, graphics));
  return true;
}
