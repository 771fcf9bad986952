// CPictureSprite: a sprite drawn through a sprite type (its quad, effect, frames and button-state techniques)
// with a picture of its own, loaded from a file named at run time: portraits, photos and unit pictures put in
// place of an icon's sprite. Its texture goes with a lost device and comes back from the same file.
#pragma once

#include "core/string.h"
#include "scene/lostdevice.h"
#include "scene/sprite.h"

#include <cstdint>

class CGraphics;
class CIcon;
class IDirect3DTexture9;

class CPictureSprite : public CSprite, public CLostDeviceInterface
{
public:
  // Registered for device loss with the graphics object; the picture is loaded at once.
  CPictureSprite(uint32_t packedScreenSize, const CString& fileName, CSpriteType* type, CGraphics* graphics);
  ~CPictureSprite() override;

  // 0 and 1 "up", 2 "down", 3 "over", 4 "disable", any other "up".
  void UpdateTechnique() override;
  // As the type draws its own sprites, with this picture and this sprite's frame; without a picture nothing.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;

  void OnLostDevice() override;
  void OnResetDevice() override;

  const CString& GetFileName() const { return m_FileName; }
  // Null while the device is lost, or when the file could not be read.
  IDirect3DTexture9* GetTexture() const { return m_Texture; }

private:
  void LoadPicture();
  void ReleasePicture();

  CGraphics* m_Graphics;
  CString m_FileName;
  IDirect3DTexture9* m_Texture = nullptr;
};

// The icon draws the file's picture through the sprite type of that name, in the old sprite's place; false, and the
// icon as it was, without the icon, the graphics object or the type. A file that cannot be read draws nothing.
bool ShowIconPicture(CIcon* icon, const CString& file, const CString& spriteType, CGraphics* graphics);
