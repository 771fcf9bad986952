// CProjectionType and CProjectionObject: a texture laid flat onto the map from above around a point of a province
// (under the selected unit, or for a while at the province a move order targets). The type holds the look: size,
// growth, pulse, spin, lifetime and fade-out; the object its province, its place there and its timing. On land the
// texture is drawn over the province's own terrain, at sea over a square around the point.
#pragma once

#include "core/string.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>

class CGraphics;
class CProvinceManager;
class CTorGraphicalMap;
class ID3DXEffect;
class IDirect3DVertexDeclaration9;

class CProjectionType : public C3dObjectType
{
public:
  static constexpr const char* EFFECT_FILE = "gfx/FX/project.fx";
  static constexpr const char* EFFECT_NAME = "projectioneffect";

  explicit CProjectionType(CGraphics* graphics) : m_Graphics(graphics) {}
  ~CProjectionType() override;
  CProjectionType(const CProjectionType&) = delete;
  CProjectionType& operator=(const CProjectionType&) = delete;

  // "textureFile", "size", "expanding", "pulsating", "pulseLowest", "pulseSpeed", "spin", "duration", "fadeout"
  // and "additative"; the rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The texture (one reference), the effect and the sea square's vertex layout; a layout the device refuses is
  // one Error line, and the type then draws nothing.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  float PickDistance(const Vector3&, const Vector3&, SPickRecord*, bool) override { return -1.0f; }
  // Projections are made with their province (CTorGraphics::CreateProjection), never by type alone.
  C3dObject* CreateInstance() override { return nullptr; }

  // One frame's look at a time: the square's side and the opacity; draw false once the projection is over
  // (done is then set) or while nothing is to be drawn. The pulse reference follows now while the square grows.
  struct SFrame
  {
    bool draw = false;
    float size = 0.0f;
    float alpha = 1.0f;
    float spinAngle = 0.0f;
  };
  SFrame ComputeFrame(float now, float start, float& pulseReference, bool& done) const;
  // Draws one projection centred on the world point (its province's place plus its own offset): over the
  // province's mesh on land, over a square at sea. Nothing without an effect, a layout (at sea) or, on land,
  // the province in a visible part of the terrain.
  void DrawProjection(CTorGraphicalMap* map, int32_t provinceId, bool land, const Vector3& centre, float now,
                      float start, float& pulseReference, bool& done);

  const CString& GetTextureFile() const { return m_TextureFile; }
  float GetSize() const { return m_Size; }
  float GetExpanding() const { return m_Expanding; }
  bool IsPulsating() const { return m_Pulsating; }
  float GetPulseLowest() const { return m_PulseLowest; }
  float GetPulseSpeed() const { return m_PulseSpeed; }
  float GetSpin() const { return m_Spin; }
  float GetDuration() const { return m_Duration; }
  float GetFadeout() const { return m_Fadeout; }
  bool IsAdditive() const { return m_Additive; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }
  int32_t GetEffectHandle() const { return m_EffectHandle; }
  IDirect3DVertexDeclaration9* GetDeclaration() const { return m_Declaration; }

private:
  CGraphics* m_Graphics;
  CString m_TextureFile;
  float m_Size = 1.0f;
  float m_Expanding = 0.0f;
  bool m_Pulsating = false;
  float m_PulseLowest = 0.4f;
  float m_PulseSpeed = 3.0f;
  float m_Spin = 0.0f;
  float m_Duration = 0.0f;
  float m_Fadeout = 0.0f;
  bool m_Additive = false;
  int32_t m_EffectHandle = -1;
  int32_t m_TextureIndex = -1;
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
};

class CProjectionObject : public C3dVisibleObject
{
public:
  // On the province of the id (land or sea); its local translation is its centre's offset from the province's
  // place. The start time is the engine clock's now.
  CProjectionObject(CProjectionType* type, CTorGraphicalMap* map, int32_t provinceId, bool land);
  // Leaves the province it is registered with and its layer's draw queue.
  ~CProjectionObject() override;
  CProjectionObject(const CProjectionObject&) = delete;
  CProjectionObject& operator=(const CProjectionObject&) = delete;

  // One frame: drawn; once it is over it hides and reports itself finished for its owner to delete.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  bool IsDrawable() const override { return IsVisible(); }
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override { return -1.0f; }

  CProjectionType* GetProjectionType() const { return m_Type; }
  int32_t GetProvinceId() const { return m_ProvinceId; }
  bool IsOnLand() const { return m_Land; }
  bool IsDone() const { return m_Done; }
  // Over by the clock (its lifetime and fade-out passed), whether or not it was drawn since: one out of view ends too.
  bool HasExpired(float now) const;
  float GetStartTime() const { return m_StartTime; }

  void SetRegistry(CProvinceManager* registry) { m_Registry = registry; }

private:
  CProjectionType* m_Type;
  CTorGraphicalMap* m_Map;
  CProvinceManager* m_Registry = nullptr;
  int32_t m_ProvinceId;
  bool m_Land;
  float m_StartTime;
  float m_PulseReference;
  bool m_Done = false;
};

// A projection of the named type on the province, its centre offset by (x, z) from the province's place, shown:
// hung under the province and registered there, queued by the layer, which does not own it (the caller does, and
// deletes it before the map goes). Null without a projection type of the name or without the province.
CProjectionObject* CreateProvinceProjection(CTorGraphicalMap& map, const CString& type, int32_t provinceId, float x,
                                            float z);

// The map layer the projections are drawn in: close up, after the figures, while the counters are not always shown.
inline constexpr int32_t PROJECTION_LAYER = 1;
