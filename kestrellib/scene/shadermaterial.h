// CShaderMaterial: what the renderer draws for one attribute subset of a mesh: the subset's material
// colours, up to four textures (texture registry indices, -1 for none) and the mesh's effect, if any. It
// looks the handles of the standard effect parameters up once per effect and fills those the effect
// declares at every draw, so an effect opts in to an input by declaring a parameter of its name.
#pragma once

#include "core/string.h"
#include "gfx/mesh.h"

#include <cstdint>
#include <vector>

class CColor;
class CGraphics;
class EffectHandler;
class TextureHandler;
struct SRenderStateBlock;

class CShaderMaterial
{
public:
  static constexpr int32_t TEXTURE_SLOTS = 4;

  // The standard parameters, in the order of their handles.
  enum EParameter
  {
    CAMERA_POSITION,
    LIGHT_DIRECTION,
    LIGHT_COLOR,
    LIGHT_AMBIENT,
    FOG_START,
    FOG_END,
    HIGH_AMBIENT,
    AMBIENT,
    SPECULAR,
    DIFFUSE,
    EMISSIVE,
    POWER,
    WORLD_MATRIX,
    VIEW_MATRIX,
    PROJECTION_MATRIX,
    WORLD_VIEW_PROJECTION_MATRIX,
    WORLD_VIEW_MATRIX,
    TEX0,
    TEX1,
    TEX2,
    TEX3,
    BLEND_COLOR,
    PARAMETER_COUNT
  };
  static const char* GetParameterName(int32_t parameter);

  // No mesh, no textures, no effect.
  CShaderMaterial();
  // Attribute 0, with the effect (not owned; null for none) and up to four texture names: tried as they
  // are when the first exists so, else with the folder in front; with an empty folder only textures
  // already registered are taken. The effect's "tex0" to "tex3" are bound to the slots up to the first
  // empty one.
  CShaderMaterial(ID3DXMesh* mesh, const D3DXMATERIAL& material, TextureHandler* textures, ID3DXEffect* effect,
                  int32_t effectHandle, const std::vector<CString>& textureNames, const CString& folder);
  // Without effect: the material's texture into slot 0, tried as it is, else with the folder in front.
  CShaderMaterial(ID3DXMesh* mesh, int32_t attributeId, const D3DXMATERIAL& material, TextureHandler* textures,
                  const CString& folder);
  // With an effect and a normal map: the material's texture "<name>_diff.tga" into slot 0 and its normal
  // map "<name>normal.tga" (the name without its last nine characters, then "normal" and the extension)
  // into slot 1, bound to "tex0" and "tex1"; the four colours set on the effect. A texture name shorter than
  // nine characters has no normal map.
  CShaderMaterial(ID3DXMesh* mesh, int32_t attributeId, const D3DXMATERIAL& material, TextureHandler* textures,
                  ID3DXEffect* effect, int32_t effectHandle, const CString& folder);
  CShaderMaterial(const CShaderMaterial&) = delete;
  CShaderMaterial& operator=(const CShaderMaterial&) = delete;
  // Drops the texture references.
  ~CShaderMaterial();

  // The first valid technique and the handle of every standard parameter the effect declares (0 for the
  // others); all cleared without an effect.
  void CacheParameters();
  // Fills the declared parameters from the state, the graphics object's current view and the tint, then
  // draws every pass of the effect's current technique. A tint other than opaque white tints through the
  // colour-blend states (multiplied with `blend`). Without an effect the subset is drawn with the device's
  // fixed-function states.
  void Draw(const SRenderStateBlock& state, CGraphics* graphics, const CColor& tint, bool blend);
  // The four textures on device stages 0 to 3 (null for empty slots), then the subset.
  void DrawFixedFunction(IDirect3DDevice9* device);
  void DrawSubset();
  void ApplyTechnique();
  // The technique of that name, else the first valid one; set when there is one.
  void SelectTechnique(const char* name);
  // After the registry compiled effects again: a changed effect of the handle is taken and its parameters
  // cached.
  void RefreshEffect(const EffectHandler& effects);
  // Drops the reference of every slot; the slots become empty.
  void ReleaseTextures();

  int32_t GetId() const { return m_Id; }
  int32_t GetEffectHandle() const { return m_EffectHandle; }
  ID3DXEffect* GetEffect() const { return m_Effect; }
  ID3DXMesh* GetMesh() const { return m_Mesh; }
  int32_t GetAttributeId() const { return m_AttributeId; }
  const D3DMATERIAL9& GetMaterial() const { return m_Material; }
  D3DXHANDLE GetTechnique() const { return m_Technique; }
  D3DXHANDLE GetParameter(int32_t parameter) const { return m_Parameters[parameter]; }
  // A8R8G8B8.
  void SetHighAmbient(uint32_t colour) { m_HighAmbient = colour; }
  uint32_t GetHighAmbient() const { return m_HighAmbient; }
  // The texture of slot 0, by which the scene renderer groups the parts it draws.
  int32_t GetTextureIndex() const { return m_Textures[0]; }
  int32_t GetTextureIndex(int32_t slot) const { return m_Textures[slot]; }
  // A slot outside 0 to 3 is ignored. With a registry, the slot takes a reference on the new texture and
  // drops the one it held.
  void SetTextureIndex(int32_t slot, int32_t index);

private:
  // The registry index of the name when its file exists, with a reference; -1 otherwise.
  int32_t LoadIfPresent(const CString& name);
  IDirect3DBaseTexture9* TextureOf(int32_t index) const;
  void BindTexture(const char* parameter, int32_t index);
  void SetColourParameter(int32_t parameter, const D3DCOLORVALUE& colour);

  int32_t m_Id;
  ID3DXMesh* m_Mesh = nullptr;
  int32_t m_AttributeId = 0;
  D3DMATERIAL9 m_Material;
  TextureHandler* m_TextureHandler = nullptr;
  ID3DXEffect* m_Effect = nullptr;
  uint32_t m_HighAmbient = 0;
  int32_t m_EffectHandle = 0;
  int32_t m_Textures[TEXTURE_SLOTS] = {-1, -1, -1, -1};
  D3DXHANDLE m_Technique = nullptr;
  D3DXHANDLE m_Parameters[PARAMETER_COUNT] = {};
};

// A unit vector as A8R8G8B8: each component × 127 + 128, alpha × 255, truncated.
uint32_t PackNormalColor(const Vector3& normal, float alpha);
