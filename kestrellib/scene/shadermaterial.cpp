/*
 * Binds a mesh subset's colours and textures to its effect and draws it, or draws it with the
 * device's fixed-function states when there is no effect. The constructors resolve texture names
 * to registry indices, each holding a reference that is dropped on release, and then cache the
 * effect's parameter handles. Draw writes the frame's values through those handles and runs the
 * passes of whichever technique is current, so a technique has to be chosen beforehand if another
 * user of the effect may have changed it. The effect and the mesh are plain pointers that the
 * material does not release.
 */
#include "scene/shadermaterial.h"

#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/renderstate.h"
#include "scene/renderview.h"

#include <algorithm>
#include <string>

namespace
{
// Incremented before use, so the first material gets id 1 and ids are not reused.
int32_t s_LastId = 0;

// The order must match EParameter, because the same index picks the name here and the cached
// handle in m_Parameters. The four texture names must also stay adjacent, as slots are addressed
// as TEX0 + slot.
const char* const PARAMETER_NAMES[CShaderMaterial::PARAMETER_COUNT] = {
    "CameraPosition", "LightDirection", "LightColor", "LightAmbient", "FogStart", "FogEnd",
    "HighAmbient", "Ambient", "Specular", "Diffuse", "Emissive", "Power",
    "WorldMatrix", "ViewMatrix", "ProjectionMatrix", "WorldViewProjectionMatrix", "WorldViewMatrix", "tex0",
    "tex1", "tex2", "tex3", "BlendColor"};

// The normal map beside a texture "<base><five letters>.<ext>": "<base>normal.<ext>"; empty for a name too
// short to hold the suffix and the extension.
CString NormalMapName(const CString& name)
{
  // "wall_diff.tga" has 13 characters: the first 4 are kept, "normal" is added and the last 4 give
  // the extension, so the result is "wallnormal.tga". The length check keeps the subtraction of 9
  // from wrapping below zero.
  const std::string text = name.GetStdString();
  if (text.size() < 9)
    return CString();
  return CString((text.substr(0, text.size() - 9) + "normal" + text.substr(text.size() - 4)).c_str());
}

Vector4 ColourVector(const D3DCOLORVALUE& colour) { return {colour.r, colour.g, colour.b, colour.a}; }
} // namespace

const char* CShaderMaterial::GetParameterName(int32_t parameter)
{
  return parameter >= 0 && parameter < PARAMETER_COUNT ? PARAMETER_NAMES[parameter] : "";
}

CShaderMaterial::CShaderMaterial() : m_Id(++s_LastId) {}

CShaderMaterial::CShaderMaterial(ID3DXMesh* mesh, const D3DXMATERIAL& material, TextureHandler* textures,
                                 ID3DXEffect* effect, int32_t effectHandle, const std::vector<CString>& textureNames,
                                 const CString& folder)
    : m_Id(++s_LastId), m_Mesh(mesh), m_Material(material.MatD3D), m_TextureHandler(textures), m_Effect(effect),
      m_EffectHandle(effectHandle)
{
  const size_t count = std::min<size_t>(textureNames.size(), TEXTURE_SLOTS);
  if (count > 0 && m_TextureHandler != nullptr)
  {
    // The first name decides for the whole list. A later name that is missing in the chosen place
    // just leaves its slot at -1.
    if (VirtualFileSystem::Exists(textureNames[0]))
    {
      for (size_t i = 0; i < count; ++i)
        m_Textures[i] = LoadIfPresent(textureNames[i]);
    }
    else if (!folder.IsEmpty())
    {
      for (size_t i = 0; i < count; ++i)
        m_Textures[i] = LoadIfPresent(folder + textureNames[i]);
    }
    else
    {
      // Only what is registered already; the reference taken is the material's.
      for (size_t i = 0; i < count; ++i)
        if (m_TextureHandler->GetIndex(textureNames[i]) >= 0)
          m_Textures[i] = m_TextureHandler->Find(textureNames[i], false);
    }
  }
  // With slots 5, -1, 7 only "tex0" is bound, since the loop stops at the first gap.
  if (m_Effect != nullptr)
    for (int32_t slot = 0; slot < TEXTURE_SLOTS && m_Textures[slot] != -1; ++slot)
      BindTexture(PARAMETER_NAMES[TEX0 + slot], m_Textures[slot]);
  CacheParameters();
}

CShaderMaterial::CShaderMaterial(ID3DXMesh* mesh, int32_t attributeId, const D3DXMATERIAL& material,
                                 TextureHandler* textures, const CString& folder)
    : m_Id(++s_LastId), m_Mesh(mesh), m_AttributeId(attributeId), m_Material(material.MatD3D),
      m_TextureHandler(textures)
{
  if (material.pTextureFilename != nullptr && m_TextureHandler != nullptr)
  {
    const CString name(material.pTextureFilename);
    m_Textures[0] = VirtualFileSystem::Exists(name) ? LoadIfPresent(name) : LoadIfPresent(folder + name);
  }
  CacheParameters();
}

CShaderMaterial::CShaderMaterial(ID3DXMesh* mesh, int32_t attributeId, const D3DXMATERIAL& material,
                                 TextureHandler* textures, ID3DXEffect* effect, int32_t effectHandle,
                                 const CString& folder)
    : m_Id(++s_LastId), m_Mesh(mesh), m_AttributeId(attributeId), m_Material(material.MatD3D),
      m_TextureHandler(textures), m_Effect(effect), m_EffectHandle(effectHandle)
{
  if (material.pTextureFilename != nullptr && m_TextureHandler != nullptr)
  {
    const CString name(material.pTextureFilename);
    if (VirtualFileSystem::Exists(name))
    {
      const CString normalMap = NormalMapName(name);
      if (!normalMap.IsEmpty())
      {
        m_Textures[1] = LoadIfPresent(normalMap);
        BindTexture("tex1", m_Textures[1]);
      }
      m_Textures[0] = LoadIfPresent(name);
      BindTexture("tex0", m_Textures[0]);
    }
    else
    {
      const CString prefixed = folder + name;
      const CString normalMap = NormalMapName(prefixed);
      // With the folder in front, a file is loaded only if the effect declares the parameter for
      // it, so a slot can stay empty although its file exists. In the branch above, the files are
      // loaded whatever the effect declares.
      if (m_Effect != nullptr && m_Effect->GetParameterByName(nullptr, "tex1") != nullptr && !normalMap.IsEmpty())
      {
        m_Textures[1] = LoadIfPresent(normalMap);
        BindTexture("tex1", m_Textures[1]);
      }
      if (m_Effect != nullptr && m_Effect->GetParameterByName(nullptr, "tex0") != nullptr)
      {
        m_Textures[0] = LoadIfPresent(prefixed);
        BindTexture("tex0", m_Textures[0]);
      }
    }
  }
  // These look their handles up by name, so they do not depend on CacheParameters having run.
  SetColourParameter(AMBIENT, m_Material.Ambient);
  SetColourParameter(SPECULAR, m_Material.Specular);
  SetColourParameter(DIFFUSE, m_Material.Diffuse);
  SetColourParameter(EMISSIVE, m_Material.Emissive);
  CacheParameters();
}

CShaderMaterial::~CShaderMaterial() { ReleaseTextures(); }

// Looks for the file before asking the registry, so a missing one gives an empty slot. The
// reference taken by Find is the one ReleaseTextures gives back.
int32_t CShaderMaterial::LoadIfPresent(const CString& name)
{
  if (m_TextureHandler == nullptr || name.IsEmpty() || !VirtualFileSystem::Exists(name))
    return -1;
  return m_TextureHandler->Find(name);
}

// An empty slot's -1 fails the range check and yields null, so binding an empty slot clears the
// parameter or stage instead of leaving an earlier texture there.
IDirect3DBaseTexture9* CShaderMaterial::TextureOf(int32_t index) const
{
  if (m_TextureHandler == nullptr || index < 0 || index >= TextureHandler::SLOT_COUNT)
    return nullptr;
  return m_TextureHandler->GetTexture(index);
}

void CShaderMaterial::BindTexture(const char* parameter, int32_t index)
{
  if (m_Effect == nullptr)
    return;
  if (D3DXHANDLE handle = m_Effect->GetParameterByName(nullptr, parameter))
    m_Effect->SetTexture(handle, TextureOf(index));
}

void CShaderMaterial::SetColourParameter(int32_t parameter, const D3DCOLORVALUE& colour)
{
  if (m_Effect == nullptr)
    return;
  if (D3DXHANDLE handle = m_Effect->GetParameterByName(nullptr, PARAMETER_NAMES[parameter]))
  {
    const Vector4 value = ColourVector(colour);
    m_Effect->SetVector(handle, &value);
  }
}

// Everything is cleared first, so no handle of a previous effect survives if the new one lacks a
// parameter or there is no effect. The technique found is only remembered here; ApplyTechnique
// makes it current.
void CShaderMaterial::CacheParameters()
{
  m_Technique = nullptr;
  for (D3DXHANDLE& handle : m_Parameters)
    handle = nullptr;
  if (m_Effect == nullptr)
    return;
  D3DXHANDLE technique = nullptr;
  if (SUCCEEDED(m_Effect->FindNextValidTechnique(nullptr, &technique)))
    m_Technique = technique;
  for (int32_t i = 0; i < PARAMETER_COUNT; ++i)
    m_Parameters[i] = m_Effect->GetParameterByName(nullptr, PARAMETER_NAMES[i]);
}

void CShaderMaterial::Draw(const SRenderStateBlock& state, CGraphics* graphics, const CColor& tint, bool blend)
{
  // An opaque white tint would change nothing, so the blend states are then left alone. Any other
  // tint needs a graphics object, as it is applied through that object's states.
  const bool tinted = !tint.IsOpaqueWhite();
  const D3DCOLOR packed = tinted ? tint.ToArgb() : 0;
  const bool textured = m_Textures[0] != -1;
  if (m_Effect == nullptr)
  {
    if (tinted)
      graphics->SetColorBlendStates(packed, blend, textured);
    DrawSubset();
    if (tinted)
      graphics->RestoreBlendStates();
    return;
  }

  ID3DXEffect* effect = m_Effect;
  // A null handle means the effect does not declare the parameter, and these helpers skip it.
  auto setVector = [effect](D3DXHANDLE handle, const Vector4& value)
  {
    if (handle != nullptr)
      effect->SetVector(handle, &value);
  };
  auto setFloat = [effect](D3DXHANDLE handle, float value)
  {
    if (handle != nullptr)
      effect->SetFloat(handle, value);
  };
  auto setMatrix = [effect](D3DXHANDLE handle, const Matrix4& value)
  {
    if (handle != nullptr)
      effect->SetMatrix(handle, &value);
  };
  if (m_Parameters[CAMERA_POSITION] != nullptr && graphics != nullptr && graphics->GetCurrentView() != nullptr)
  {
    const Vector3& eye = graphics->GetCurrentView()->GetCamera().GetEyePosition();
    setVector(m_Parameters[CAMERA_POSITION], {eye.x, eye.y, eye.z, 1.0f});
  }
  setFloat(m_Parameters[FOG_START], state.fogStart);
  setFloat(m_Parameters[FOG_END], state.fogEnd);
  const Vector3& direction = state.lightDirection;
  setVector(m_Parameters[LIGHT_DIRECTION], {direction.x, direction.y, direction.z, 1.0f});
  const Vector3& colour = state.lightColor;
  setVector(m_Parameters[LIGHT_COLOR], {colour.x, colour.y, colour.z, 1.0f});
  const Vector3& ambient = state.lightAmbient;
  setVector(m_Parameters[LIGHT_AMBIENT], {ambient.x, ambient.y, ambient.z, 1.0f});
  // Unpacks A8R8G8B8 into red, green, blue, alpha order: 0x80FF0000 becomes (1.0, 0.0, 0.0,
  // 0.502).
  setVector(m_Parameters[HIGH_AMBIENT],
            {static_cast<float>((m_HighAmbient >> 16) & 0xFF) / 255.0f,
             static_cast<float>((m_HighAmbient >> 8) & 0xFF) / 255.0f,
             static_cast<float>(m_HighAmbient & 0xFF) / 255.0f,
             static_cast<float>((m_HighAmbient >> 24) & 0xFF) / 255.0f});
  setVector(m_Parameters[AMBIENT], ColourVector(m_Material.Ambient));
  setVector(m_Parameters[SPECULAR], ColourVector(m_Material.Specular));
  setVector(m_Parameters[DIFFUSE], ColourVector(m_Material.Diffuse));
  setVector(m_Parameters[EMISSIVE], ColourVector(m_Material.Emissive));
  setFloat(m_Parameters[POWER], m_Material.Power);
  setVector(m_Parameters[BLEND_COLOR], {tint.GetRed(), tint.GetGreen(), tint.GetBlue(), tint.GetAlpha()});
  setMatrix(m_Parameters[WORLD_MATRIX], state.world);
  setMatrix(m_Parameters[VIEW_MATRIX], state.view);
  setMatrix(m_Parameters[PROJECTION_MATRIX], state.projection);
  // Vectors are rows here, so the transform applied first stands on the left: world, then view,
  // then projection.
  setMatrix(m_Parameters[WORLD_VIEW_PROJECTION_MATRIX], state.world * state.view * state.projection);
  setMatrix(m_Parameters[WORLD_VIEW_MATRIX], state.world * state.view);
  if (m_Parameters[TEX0] != nullptr)
    effect->SetTexture(m_Parameters[TEX0], TextureOf(m_Textures[0]));
  if (m_Parameters[TEX1] != nullptr)
    effect->SetTexture(m_Parameters[TEX1], TextureOf(m_Textures[1]));

  UINT passes = 0;
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    effect->CommitChanges();
    // Set after BeginPass, because the pass applies its own render states and would overwrite the
    // tint's. For the same reason it is repeated in each pass, while the restore follows once
    // after End.
    if (tinted)
      graphics->SetColorBlendStates(packed, blend, textured);
    DrawSubset();
    effect->EndPass();
  }
  effect->End();
  if (tinted)
    graphics->RestoreBlendStates();
}

void CShaderMaterial::DrawFixedFunction(IDirect3DDevice9* device)
{
  for (int32_t slot = 0; slot < TEXTURE_SLOTS; ++slot)
    device->SetTexture(static_cast<DWORD>(slot), TextureOf(m_Textures[slot]));
  DrawSubset();
}

// Without a mesh nothing is drawn, which makes a default-constructed material harmless to draw.
void CShaderMaterial::DrawSubset()
{
  if (m_Mesh != nullptr)
    m_Mesh->DrawSubset(static_cast<DWORD>(m_AttributeId));
}

// Draw sets no technique itself, so this or SelectTechnique comes before it when the effect's
// current technique may be a different one.
void CShaderMaterial::ApplyTechnique()
{
  if (m_Effect != nullptr && m_Technique != nullptr)
    m_Effect->SetTechnique(m_Technique);
}

// The cached technique is left as it was, so a later ApplyTechnique goes back to the first valid
// one. An unknown or null name falls back to that one too.
void CShaderMaterial::SelectTechnique(const char* name)
{
  if (m_Effect == nullptr)
    return;
  D3DXHANDLE technique = name != nullptr ? m_Effect->GetTechniqueByName(name) : nullptr;
  if (technique == nullptr)
    m_Effect->FindNextValidTechnique(nullptr, &technique);
  if (technique != nullptr)
    m_Effect->SetTechnique(technique);
}

// Handles below 1 stand for no registered effect. If the registry has no effect for the handle,
// the material keeps the one it has; if the pointer is unchanged, the cached handles still fit and
// the lookup is spared.
void CShaderMaterial::RefreshEffect(const EffectHandler& effects)
{
  if (m_EffectHandle < 1)
    return;
  ID3DXEffect* effect = effects.GetEffect(m_EffectHandle);
  if (effect == nullptr || effect == m_Effect)
    return;
  m_Effect = effect;
  CacheParameters();
}

void CShaderMaterial::ReleaseTextures()
{
  for (int32_t& index : m_Textures)
  {
    if (index != -1 && m_TextureHandler != nullptr)
      m_TextureHandler->Release(index);
    // Marked empty so that the destructor, or a second call, does not release the same reference
    // again.
    index = -1;
  }
}

void CShaderMaterial::SetTextureIndex(int32_t slot, int32_t index)
{
  if (slot < 0 || slot >= TEXTURE_SLOTS)
    return;
  // The registry hands out references by name, so the index is turned into its name and looked up
  // again to take one. A negative index just empties the slot.
  if (m_TextureHandler != nullptr)
  {
    // The new reference first: the old and the new slot may hold the same texture.
    const int32_t taken = index >= 0 ? m_TextureHandler->Find(m_TextureHandler->GetTextureName(index), false) : -1;
    if (m_Textures[slot] != -1)
      m_TextureHandler->Release(m_Textures[slot]);
    m_Textures[slot] = taken;
    return;
  }
  // Without a registry there is nothing to count, so the index is stored as given.
  m_Textures[slot] = index;
}

// The normal (0, 0, 1) with alpha 1 gives 0xFF8080FF: 0 maps to 128, 1 to 255 and -1 to 1.
// Components must lie within -1 to 1, because the mask wraps instead of clamping: 1.1 would give
// 267 and come out as 11.
uint32_t PackNormalColor(const Vector3& normal, float alpha)
{
  const auto red = static_cast<uint32_t>(static_cast<int32_t>(normal.x * 127.0f + 128.0f)) & 0xFF;
  const auto green = static_cast<uint32_t>(static_cast<int32_t>(normal.y * 127.0f + 128.0f)) & 0xFF;
  const auto blue = static_cast<uint32_t>(static_cast<int32_t>(normal.z * 127.0f + 128.0f)) & 0xFF;
  const auto alphaByte = static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)) & 0xFF;
  return alphaByte << 24 | red << 16 | green << 8 | blue;
}
