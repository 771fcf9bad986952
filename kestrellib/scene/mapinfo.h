// CMapInfoType and CMapInfoObject: small signs laid flat on the map, an icon (a textured square that turns and
// pulses while selected) or a text, which may follow a path such as a battle arrow's. Like battle arrows they
// queue themselves by layer when the scene draws them; RenderAll draws every queued icon, then every queued text,
// each layer in its colour of the arrow colour list.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitmapFont;
class CFont;
class CPrimitivesContainer;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;

class CMapInfoType : public C3dObjectType
{
public:
  // The graphics object is not owned; it may be null (no texture, effect or buffers then).
  explicit CMapInfoType(CGraphics* graphics);
  // The last map-info type to go releases what all of them shared on the device: the next graphics object
  // loads its own.
  ~CMapInfoType() override;

  // "textureFile", "scale" (thousandths) and "font", the font texts of this type are laid out with; the rest
  // goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The "MapInfo" effect of "gfx/FX/mapinfo.fx" and the two vertex declarations, once for every map-info type.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override {}
  C3dObject* CreateInstance() override;

  CGraphics* GetGraphics() const { return m_Graphics; }
  int32_t GetTexture() const { return m_Texture; }
  // The icon's side.
  float GetScale() const { return m_Scale; }
  // The type's own font; null without one.
  CFont* GetFont() const;

  // The graphics object's font "allies_country"; null without one.
  static CFont* GetAlliesCountryFont(CGraphics* graphics);
  static int32_t GetEffectIndex();
  // Icons: two floats of position, two of texture coordinate. Texts: three and two.
  static IDirect3DVertexDeclaration9* GetIconDeclaration();
  static IDirect3DVertexDeclaration9* GetTextDeclaration();

private:
  CGraphics* m_Graphics;
  int32_t m_Texture = -1;
  float m_Scale = 1.0f;
  CString m_FontName;
};

class CMapInfoObject : public C3dVisibleObject
{
public:
  // One vertex of a text: position in the object's x-z plane, texture coordinate.
  struct STextVertex
  {
    float x, y, z;
    float u, v;
  };
  static constexpr int32_t GLYPH_VERTICES = 6;

  explicit CMapInfoObject(CMapInfoType* type);
  ~CMapInfoObject() override;
  CMapInfoObject(const CMapInfoObject&) = delete;
  CMapInfoObject& operator=(const CMapInfoObject&) = delete;

  // Queues the object in its layer for RenderAll.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // Never hit by the pointer.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override
  {
    return -1.0f;
  }

  // The icon's square of the type's scale around the position; nothing when the position is the anchor already.
  void SetIcon(float x, float y);
  // The text laid out centred on the position in the font (the "allies_country" font when none), no wrapping;
  // with a path (its points appended to the stored path) bent along it from the start index. Nothing when the
  // position, the size and the text are those set last.
  void SetText(float x, float y, const CString& text, CFont* font, float size, const std::vector<CPoint<float>>* path,
               int32_t startIndex);
  // Moves the glyph quads of the laid-out vertices along the path, from its start index; the text stays as it
  // is when the path is too short for it.
  static void BendTextAlongPath(STextVertex* vertices, int32_t count, const std::vector<CPoint<float>>& path,
                                int32_t startIndex);

  CMapInfoType* GetMapInfoType() const { return m_Type; }
  int32_t GetLayer() const { return m_Layer; }
  void SetLayer(int32_t layer) { m_Layer = layer; }
  bool IsSelected() const { return m_Selected; }
  void SetSelected(bool selected) { m_Selected = selected; }
  float GetRotation() const { return m_Rotation; }
  void SetRotation(float rotation) { m_Rotation = rotation; }
  const CPoint<float>& GetAnchor() const { return m_Anchor; }
  const CString& GetText() const { return m_Text; }
  const CString& GetFontName() const { return m_FontName; }
  float GetTextSize() const { return m_TextSize; }
  const std::vector<CPoint<float>>& GetTextPath() const { return m_TextPath; }
  int32_t GetPathStartIndex() const { return m_PathStart; }
  bool HasIcon() const { return m_IconBuffer != nullptr; }
  // The last text laid out, as written to the device.
  const std::vector<STextVertex>& GetTextVertices() const { return m_TextVertices; }
  const CPrimitivesContainer& GetTextGeometry() const { return *m_TextGeometry; }

  static void ClearRenderQueues();
  static const std::vector<std::vector<CMapInfoObject*>>& GetRenderQueues();
  // Every queued visible icon, then every queued visible text, layer by layer; selected ones pulse. Nothing
  // without a current view, the effect or a queued object.
  static void RenderAll(CGraphics* graphics, IDirect3DDevice9* device, const float cameraPosition[2]);

private:
  CMapInfoType* m_Type;
  IDirect3DVertexBuffer9* m_IconBuffer = nullptr;
  int32_t m_Layer = 0;
  std::unique_ptr<CPrimitivesContainer> m_TextGeometry;
  CPoint<float> m_Anchor{-1.0f, -1.0f};
  CString m_Text;
  CString m_FontName;
  float m_TextSize = 1.0f;
  std::vector<CPoint<float>> m_TextPath;
  int32_t m_PathStart = 0;
  bool m_Selected = false;
  float m_Rotation = 0.0f;
  CFont* m_Font = nullptr;
  std::vector<STextVertex> m_TextVertices;
};
