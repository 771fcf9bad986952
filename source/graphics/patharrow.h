// CPathArrow: the arrow an arrow type makes between two map positions, a band rising along a parabolic arc of the
// type's height to a head whose point is the end, with a small plate above the middle of the arc. Its geometry is
// built once, in the arrow's own frame (x from start to end, y up, z across), into a strip for the band and head
// and a textured triangle list for the plate.
#pragma once

#include "core/string.h"
#include "gfx/vectormath.h"
#include "scene/3dobject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArrowType;
class CGraphics;
class CScene;
class CStrip;
class TextureHandler;

// The band's and the plate's vertices in the arrow's frame; empty for an arrow shorter than a step (0.01).
struct SPathArrowGeometry
{
  std::vector<Vector3> band;
  std::vector<Vector2> bandCoordinates;
  std::vector<Vector3> plate;
  // The head's tilt: minus the arc's slope at its last step.
  float headTilt = 0.0f;
  int32_t steps = 0;
};

// A named setting handed to an object: kind 1 a flag, kind 2 a text.
struct SNamedProperty
{
  CString name;
  int32_t kind = 0;
  bool flag = false;
  CString text;
};
// The first property of exactly that name; null for none.
const SNamedProperty* FindNamedProperty(const std::vector<SNamedProperty>& properties, const char* name);

// From start to end with the half-width, the share of the arc drawn (end-at), the arc's height, the type code
// (0 a swelling, 1 a widening, 2 a bulge in the middle; any other none) and the head's length (heading).
SPathArrowGeometry BuildPathArrowGeometry(const Vector3& start, const Vector3& end, float size, float endAt,
                                          float height, int32_t typeCode, float heading);
// The turn about y from the map's x axis to the direction (dx, dz): 0 for no direction.
float PathArrowAngle(float dx, float dz);

class CPathArrow : public C3dVisibleObject
{
public:
  static constexpr const char* BAND_TEXTURE = "gfx/white.tga";
  static constexpr const char* STRIPED_TEXTURE = "gfx/striped.tga";

  // Between the positions (fourth rows) of the two matrices; the start matrix turned to the direction goes with
  // the records. The band's two textures are found or loaded, one reference each.
  CPathArrow(CArrowType* type, CGraphics* graphics, const Matrix4& start, const Matrix4& end, float size,
             const CString& textureFile, float endAt, TextureHandler* textures, float height, int32_t typeCode,
             float heading);
  // The two references go back, and the records with their buffers.
  ~CPathArrow() override;
  CPathArrow(const CPathArrow&) = delete;
  CPathArrow& operator=(const CPathArrow&) = delete;

  // The band (tinted by the object's colour unless it is opaque white), then the plate; nothing without geometry.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void SetTime(float) override {}
  float GetTime() const override { return 0.0f; }
  void PrepareRender() override {}
  // "tex0" (a text): the band's texture, found or loaded; "transparent" (a flag).
  void Configure(const std::vector<SNamedProperty>& properties);
  // The matrix with its rotation turned to the arrow's direction.
  void SetLocalMatrix(const Matrix4& m) override;
  Matrix4& AdjustMatrix(Matrix4& out, const Matrix4& in) const override;

  float GetAngle() const { return m_Angle; }
  const CString& GetTextureName() const override { return m_TextureName; }
  const SPathArrowGeometry& GetGeometry() const { return m_Geometry; }
  const CStrip* GetStripRecord() const { return m_Strip.get(); }
  const CStrip* GetPlateRecord() const { return m_Plate.get(); }

private:
  float m_Angle = 0.0f;
  SPathArrowGeometry m_Geometry;
  std::unique_ptr<CStrip> m_Plate;
  std::unique_ptr<CStrip> m_Strip;
  CGraphics* m_Graphics;
  TextureHandler* m_Textures;
  CString m_TextureName;
  bool m_TexturesHeld = false;
};

// A triangle list of the record (vertex count / 3), its texture on stage 0 modulating the alpha when it has one.
void DrawPrimitiveRecord(const CStrip& record, TextureHandler* textures);
// A strip of vertex count - 2 triangles.
void DrawStripRecord(const CStrip& record);
// The named arrow type's arrow between the matrices, placed at the start and added to the scene; null for a name
// of no arrow type.
CPathArrow* CreateArrow(CGraphics& graphics, const CString& typeName, const Matrix4& start, const Matrix4& end,
                        CScene* scene);
