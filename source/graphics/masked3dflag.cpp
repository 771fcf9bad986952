/*
 * Draws small flags on the map as textured quads through one D3DX effect, whose declaration,
 * effect pointer and handles sit in a file-wide record shared by the flag types. A type reads its
 * frame count, texture names and size from script; Load then takes the textures and builds the
 * quad, and a flag object hands its atlas cell, frame and world matrix to its type's DrawFlag.
 * Load has to come before drawing, since DrawFlag returns early without the effect or the quad.
 * The record is cleared when the last type is destroyed.
 */
#include "graphics/masked3dflag.h"

#include "core/log.h"
#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "graphics/flagtexturemap.h"
#include "scene/camera.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>

namespace
{
constexpr const char* EFFECT_FILE = "FX/masked3dflag.fx";
constexpr const char* EFFECT_NAME = "Masked3dFlag";

struct SFlagVertex
{
  // The vertex declaration in InitMasked3dFlagEffect describes this layout by byte offset,
  // position at 0 and texture coordinate at 8, so the two have to change together.
  float x, y;
  float u, v;
};

// The one effect record of every masked flag.
struct SEffectRecord
{
  CGraphics* graphics = nullptr;
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ID3DXEffect* effect = nullptr;
  D3DXHANDLE matrix = nullptr;
  D3DXHANDLE camera = nullptr;
  D3DXHANDLE flagOffset = nullptr;
  D3DXHANDLE flagTexture = nullptr;
  D3DXHANDLE frameTexture = nullptr;
  D3DXHANDLE frameOffset = nullptr;
  D3DXHANDLE maskTexture = nullptr;
  D3DXHANDLE technique = nullptr;

  void Clear()
  {
    // Only the declaration is released, as the record created it itself; the effect came from the
    // effect handler and is merely forgotten.
    if (declaration != nullptr)
      declaration->Release();
    *this = SEffectRecord{};
  }
};

SEffectRecord s_Record;
int32_t s_TypeCount = 0;
} // namespace

bool InitMasked3dFlagEffect(CGraphics* graphics)
{
  // Clearing first means that an early return leaves the record's graphics null, so the next Load
  // sees a mismatch and tries again.
  s_Record.Clear();
  IDirect3DDevice9* device = graphics != nullptr ? graphics->GetDevice() : nullptr;
  if (device == nullptr)
    return false;
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 8, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END(),
  };
  if (FAILED(device->CreateVertexDeclaration(elements, &s_Record.declaration)))
  {
    // The flags are left undrawn rather than the program ended.
    s_Record.declaration = nullptr;
    KLOG(LOG_KESTREL_ERROR) << "CreateVertexDeclaration failed!! (FrontVertexDecl)" << std::endl;
    return false;
  }
  s_Record.graphics = graphics;
  EffectHandler& effects = graphics->GetEffectHandler();
  const CString name(EFFECT_NAME);
  effects.Reload(name, device);
  s_Record.effect = effects.GetEffect(effects.Find(CString("gfx/") + EFFECT_FILE, name, device));
  // Without the effect the handles stay null and the result is still true; DrawFlag tests the
  // effect pointer before it uses a handle.
  if (ID3DXEffect* effect = s_Record.effect)
  {
    s_Record.matrix = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    s_Record.camera = effect->GetParameterByName(nullptr, "CameraPosition");
    s_Record.flagOffset = effect->GetParameterByName(nullptr, "FlagOffset");
    s_Record.flagTexture = effect->GetParameterByName(nullptr, "FlagTexture");
    s_Record.frameTexture = effect->GetParameterByName(nullptr, "FrameTexture");
    s_Record.frameOffset = effect->GetParameterByName(nullptr, "FrameOffset");
    s_Record.maskTexture = effect->GetParameterByName(nullptr, "MaskTexture");
    s_Record.technique = effect->GetTechniqueByName(EFFECT_NAME);
  }
  return true;
}

CMasked3dFlagType::CMasked3dFlagType(CGraphics* graphics, CFlagTextureMap* flags) : m_Graphics(graphics), m_Flags(flags)
{
  ++s_TypeCount;
}

CMasked3dFlagType::~CMasked3dFlagType()
{
  ReleaseTextures();
  // The record's declaration belongs to the device the types drew on.
  if (--s_TypeCount == 0)
    s_Record.Clear();
}

void CMasked3dFlagType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NOOFFRAMES:
  {
    // Starting from the current count keeps it when the read fails. The lower bound of 1 keeps
    // GetFrameOffset from dividing by zero.
    int32_t frames = m_FrameCount;
    if (reader.ReadInt(frames))
      m_FrameCount = std::max(frames, 1);
    break;
  }
  case KEYWORD_TEXTUREFILE1:
    reader.ReadString(m_FrameFile);
    break;
  case KEYWORD_TEXTUREFILE2:
    reader.ReadString(m_MaskFile);
    break;
  case KEYWORD_SIZE:
  {
    CPoint<float> size(m_Width, m_Height);
    if (reader.ReadFloatPoint(size))
    {
      m_Width = size.x;
      m_Height = size.y;
    }
    break;
  }
  default:
    C3dObjectType::ReadMember(reader, key);
    break;
  }
}

void CMasked3dFlagType::ReleaseTextures()
{
  // An index of -1 means no texture is held, so calling this again from Load, Unload or the
  // destructor releases nothing twice.
  for (int32_t* index : {&m_FrameTexture, &m_MaskTexture})
  {
    if (*index >= 0 && m_Graphics != nullptr)
      m_Graphics->GetTextureHandler().Release(*index);
    *index = -1;
  }
}

void CMasked3dFlagType::Load(CGraphics* graphics)
{
  // The record serves one graphics object at a time, and its declaration must exist before it is
  // given to the quad below.
  if (s_Record.graphics != m_Graphics)
    InitMasked3dFlagEffect(m_Graphics);
  ReleaseTextures();
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  m_MaskTexture = textures.Find(m_MaskFile, true);
  m_FrameTexture = textures.Find(m_FrameFile, true);
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  m_Quad = std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::PRIMITIVE_LIST);
  if (device == nullptr || !m_Quad->CreateVertices(device, 4, sizeof(SFlagVertex), 0) ||
      !m_Quad->CreateIndices(device, 6, true))
    return;
  m_Quad->SetVertexDeclaration(s_Record.declaration);
  // The quad is centred on the origin: the default size of 4 by 3 gives corners from (-2, -1.5) to
  // (2, 1.5). The v coordinate is 0 at the upper edge because texture rows run downwards.
  const float w = m_Width / 2.0f;
  const float h = m_Height / 2.0f;
  const SFlagVertex vertices[4] = {{-w, -h, 0.0f, 1.0f}, {w, -h, 1.0f, 1.0f}, {w, h, 1.0f, 0.0f}, {-w, h, 0.0f, 0.0f}};
  const uint16_t indices[6] = {2, 0, 1, 0, 3, 2};
  if (void* out = m_Quad->LockVertices())
  {
    std::copy(vertices, vertices + 4, static_cast<SFlagVertex*>(out));
    m_Quad->UnlockVertices();
  }
  if (void* out = m_Quad->LockIndices())
  {
    std::copy(indices, indices + 6, static_cast<uint16_t*>(out));
    m_Quad->UnlockIndices();
  }
}

void CMasked3dFlagType::Unload(CGraphics* graphics)
{
  m_Quad.reset();
  // The references taken at loading go back with the quad.
  ReleaseTextures();
}

C3dObject* CMasked3dFlagType::CreateInstance() { return new CMasked3dFlag(this); }

// Frames lie side by side in the texture and count from zero: with 4 frames, frame 2 gives width
// 0.25 and start 0.5. The frame number is not clamped here.
void CMasked3dFlagType::GetFrameOffset(int32_t frame, float& width, float& start) const
{
  width = 1.0f / static_cast<float>(m_FrameCount);
  start = static_cast<float>(frame) * width;
}

void CMasked3dFlagType::DrawFlag(const Matrix4& world, const float (&flagOffset)[4], int32_t frame)
{
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  CRenderView* view = m_Graphics->GetCurrentView();
  // Handles are valid only for the effect they came from, so a record set up for another graphics
  // object counts as no effect. The return below comes before any device state is changed.
  ID3DXEffect* effect = s_Record.graphics == m_Graphics ? s_Record.effect : nullptr;
  if (view == nullptr || device == nullptr || effect == nullptr || m_Quad == nullptr)
    return;
  // The old depth states are read before they are overwritten; TRUE stands in if a read fails.
  DWORD zWrite = TRUE;
  DWORD zTest = TRUE;
  device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  device->GetRenderState(D3DRS_ZENABLE, &zTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  effect->SetTechnique(s_Record.technique);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  const Vector4 offset{flagOffset[0], flagOffset[1], flagOffset[2], flagOffset[3]};
  effect->SetVector(s_Record.flagOffset, &offset);
  // Only the translation row of the world matrix is used, and it goes to the effect's
  // CameraPosition parameter. The matrix parameter gets view times projection without the world,
  // so a rotation or scale in the world matrix has no effect.
  const Vector4 position{world.m[3][0], world.m[3][1], world.m[3][2], 0.0f};
  effect->SetVector(s_Record.camera, &position);
  const Matrix4 viewProjection = view->GetCamera().GetViewMatrix() * view->GetCamera().GetProjectionMatrix();
  effect->SetMatrix(s_Record.matrix, &viewProjection);
  device->SetVertexDeclaration(s_Record.declaration);
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  effect->SetTexture(s_Record.frameTexture, m_FrameTexture >= 0 ? textures.GetTexture(m_FrameTexture) : nullptr);
  effect->SetTexture(s_Record.maskTexture, m_MaskTexture >= 0 ? textures.GetTexture(m_MaskTexture) : nullptr);
  effect->SetTexture(s_Record.flagTexture, m_Flags != nullptr ? m_Flags->GetTexture() : nullptr);
  float width = 0.0f;
  float start = 0.0f;
  GetFrameOffset(frame, width, start);
  const Vector4 frames{width, start, 0.0f, 0.0f};
  effect->SetVector(s_Record.frameOffset, &frames);
  for (UINT pass = 0; pass < std::max(passes, 1u); ++pass)
  {
    effect->BeginPass(pass);
    effect->CommitChanges();
    m_Quad->Draw(device);
    effect->EndPass();
  }
  // Begin with flags 0 makes End put back the states the effect changed, so the caller's depth
  // states are restored after End and not before.
  effect->End();
  // What is drawn after a flag keeps its own depth states.
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
  device->SetRenderState(D3DRS_ZENABLE, zTest);
}

CMasked3dFlag::CMasked3dFlag(CMasked3dFlagType* type) : C3dVisibleObject(type), m_Type(type) {}

// Both values are stored, but only the second reaches the atlas. Without an atlas the offset keeps
// its earlier contents, all zeros at first.
void CMasked3dFlag::SetFlag(int32_t first, int32_t second)
{
  m_First = first;
  m_Second = second;
  CFlagTextureMap* flags = m_Type != nullptr ? m_Type->GetFlags() : nullptr;
  if (flags == nullptr)
    return;
  const auto [columns, rows] = flags->GetGridSize();
  const auto [u, v] = flags->GetFlagUV(second, false);
  m_FlagOffset[0] = static_cast<float>(columns);
  m_FlagOffset[1] = static_cast<float>(rows);
  m_FlagOffset[2] = u;
  m_FlagOffset[3] = v;
}

// The frame drawn is the one set by SetFrame; the frame and time arguments are ignored.
void CMasked3dFlag::Render(CGraphics*, IDirect3DDevice9*, const Matrix4* world, float, uint16_t, int32_t)
{
  if (m_Type != nullptr && world != nullptr)
    m_Type->DrawFlag(*world, m_FlagOffset, m_Frame);
}
