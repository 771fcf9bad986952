// CMapTextType ("mapTextType"): the type of texts lying flat on the map. CMapText is one such text: drawn once
// into a 128 × 64 texture of the outline serif face and shown on a quad in the XZ plane; texts of the same
// words share their texture.
#pragma once

#include "core/string.h"
#include "gfx/vectormath.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <memory>

class CGraphicalObject;
class CGraphics;
class CStrip;
class TextureHandler;
class IDirect3DTexture9;
class CMapText;

class CMapTextType : public C3dObjectType
{
public:
  explicit CMapTextType(CGraphics* graphics) : m_Graphics(graphics) {}

  // The graphics object's texture registry.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics*) override {}
  void Render(CGraphics*, IDirect3DDevice9*, const Matrix4*, float, uint16_t, int32_t) override {}
  void AddParts(CPartList&) override {}

  CMapText* CreateMapText(const Matrix4& world, const CString& text, uint32_t colour, float size);
  TextureHandler* GetTextures() const { return m_Textures; }

private:
  CGraphics* m_Graphics;
  TextureHandler* m_Textures = nullptr;
};

class CMapText : public C3dVisibleObject
{
public:
  static constexpr int32_t TEXTURE_WIDTH = 128;
  static constexpr int32_t TEXTURE_HEIGHT = 64;

  CMapText(CMapTextType* type, CGraphics* graphics, TextureHandler* textures, const Matrix4& world,
           const CString& text, uint32_t colour, float size);
  ~CMapText() override;
  CMapText(const CMapText&) = delete;
  CMapText& operator=(const CMapText&) = delete;

  // The quad with depth testing and writing off; both states as they were afterwards.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  CPartList* GetParts() override { return nullptr; }

  const CStrip* GetQuad() const { return m_Quad.get(); }
  // The text followed by "_MapText".
  const CString& GetTextureName() const override { return m_TextureName; }

private:
  CGraphics* m_Graphics;
  TextureHandler* m_Textures;
  std::unique_ptr<CStrip> m_Quad;
  CString m_TextureName;
};

// The pixel height of a map text's face: width × 100 / 512, and for a text longer than 12 characters, × 100 / 102
// once for each word of more than 12.
int32_t MapTextFontHeight(const char* text, int32_t width);
// The text in the colour on transparent black, word-wrapped and centred both ways in the texture's level 0 of
// width × height, in the serif face "gfx/fonts/DejaVuSerif.ttf". False when the texture cannot be written.
bool RenderTextToTexture(IDirect3DTexture9* texture, const CString& text, int32_t width, int32_t height,
                         uint32_t colour);
// The named map text type's text, attached to the parent when one is given; null for a name of no such type.
CMapText* CreateMapText(CGraphics& graphics, const CString& typeName, const Matrix4& world, const CString& text,
                        uint32_t colour, float size, CGraphicalObject* parent);
