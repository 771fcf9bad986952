#include "scene/scrollingsprite.h"

#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/screenquad_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <limits>

namespace
{
uint32_t ScreenOf(CGraphics* graphics)
{
  CPoint<int32_t> size;
  graphics->GetScreenSize(size);
  return (static_cast<uint32_t>(size.x) & 0xFFFF) | (static_cast<uint32_t>(size.y) << 16);
}
} // namespace

CScrollingSpriteType::CScrollingSpriteType(CGraphics* graphics) : m_Graphics(graphics) {}

CScrollingSpriteType::~CScrollingSpriteType() { ReleaseTexture(); }

void CScrollingSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TEXTUREFILE1:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_SIZE:
  {
    CPoint<int32_t> size(m_Width, m_Height);
    if (reader.ReadIntPoint(size))
    {
      m_Width = size.x;
      m_Height = size.y;
    }
    break;
  }
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_HORIZONTAL:
    reader.ReadBool(m_Horizontal);
    break;
  case KEYWORD_STEP:
    // The step is taken modulo the count: 0 would divide by zero.
    reader.ReadInt(m_StepCount, 1, std::numeric_limits<int32_t>::max());
    break;
  case KEYWORD_ALLWAYSTRANSPARENT:
    reader.ReadBool(m_AlwaysTransparent);
    break;
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

void CScrollingSpriteType::LookUpHandles()
{
  m_Effect = m_Graphics->GetEffectHandler().GetEffect(m_EffectHandle);
  if (m_Effect == nullptr)
    return;
  m_MatrixParameter = m_Effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
  m_StateParameter = m_Effect->GetParameterByName(nullptr, "CurrentState");
  m_Plain = m_Effect->GetTechniqueByName("tec0");
  m_Scroll = m_Effect->GetTechniqueByName("ScrollTech");
  m_TextureParameter = m_Effect->GetParameterByName(nullptr, "tex0");
}

void CScrollingSpriteType::Load(CGraphics* graphics)
{
  m_EffectHandle = m_Graphics->GetEffectHandler().Find(m_EffectFile, m_EffectFile, m_Graphics->GetDevice());
  LookUpHandles();
  m_StateScale = 1.0f;
  m_TextureScale = 1.0f;
  ReleaseTexture();
  if (!m_TextureFile.IsEmpty())
    m_TextureIndex = m_Graphics->GetTextureHandler().Find(m_TextureFile, true);
  BuildScreenQuad(m_Quad, m_Width, m_Height, 1.0f, 1.0f, m_Horizontal);
}

void CScrollingSpriteType::Unload(CGraphics* graphics) { ReleaseTexture(); }

void CScrollingSpriteType::ReleaseTexture()
{
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  m_TextureIndex = -1;
}

void CScrollingSpriteType::Draw(const Matrix4& world, uint16_t step)
{
  LookUpHandles();
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  if (m_Effect == nullptr || device == nullptr)
    return;
  if (m_TextureIndex < 0)
    m_Effect->SetTechnique(m_Plain);
  else
  {
    m_Effect->SetTechnique(m_Scroll);
    m_Effect->SetTexture(m_TextureParameter,
                         m_TextureIndex <= 9999 ? m_Graphics->GetTextureHandler().GetTexture(m_TextureIndex) : nullptr);
  }
  const Matrix4 product = ProjectOnScreen(m_Graphics, world);
  m_Effect->SetMatrix(m_MatrixParameter, &product);
  m_Effect->SetFloat(m_StateParameter, (static_cast<float>(step) - 1.0f) / static_cast<float>(m_StepCount) *
                                           m_StateScale);
  DrawQuadThroughEffect(device, m_Effect, m_Quad);
}

bool CScrollingSpriteType::IsInside(uint16_t x, uint16_t y, int16_t left, int16_t top, float) const
{
  return x > left && x < left + m_Width && y > top && y < top + m_Height;
}

void CScrollingSpriteType::GetSize(uint32_t& width, uint32_t& height) const
{
  width = static_cast<uint32_t>(std::max(m_Width, 0));
  height = static_cast<uint32_t>(std::max(m_Height, 0));
}

C2dObject* CScrollingSpriteType::CreateSprite(C2dObject*) { return new CScrollingSprite(ScreenOf(m_Graphics), this); }

CScrollingSprite::CScrollingSprite(uint32_t packedScreenSize, CScrollingSpriteType* type)
    : C2dVisibleObject(packedScreenSize), m_Type(type)
{
  StoreType(type);
}

void CScrollingSprite::SetStep(int32_t step)
{
  const int32_t count = m_Type != nullptr ? m_Type->GetStepCount() : 1;
  // A negative value counts back from the end rather than wrapping into the 16 bits.
  int32_t wrapped = step % count;
  if (wrapped < 0)
    wrapped += count;
  m_Step = static_cast<uint16_t>(wrapped);
}

void CScrollingSprite::Render(CGraphics*, IDirect3DDevice9*, const Matrix4* world, float, uint16_t, int32_t)
{
  if (m_Type == nullptr || world == nullptr)
    return;
  m_Type->Draw(TurnAboutZ(*world, GetAngle()), m_Step);
}

float CScrollingSprite::PickDistance(float x, float y, const Matrix4*, float, float, float, SPickRecord*, bool)
{
  return PickTurnedObject(*this, m_Type, x, y, m_Step);
}
