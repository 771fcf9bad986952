/*
 * Draws a textured screen quad whose look an effect works out from a step number. The type reads
 * its script block, holds the texture reference and the effect's handles, and does the drawing; a
 * sprite adds its own step and passes it on with its turned matrix. Load has to run before the
 * first Draw, because it finds the effect, takes the texture and builds the quad. Sprites keep a
 * plain pointer to their type, so the type must outlive them.
 */
#include "scene/scrollingsprite.h"

#include "gfx/effecthandler.h"
#include "gfx/texturehandler.h"
#include "scene/graphics.h"
#include "scene/screenquad_local.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <limits>

CScrollingSpriteType::CScrollingSpriteType(CGraphics* graphics) : CScreenQuadType(graphics) {}

CScrollingSpriteType::~CScrollingSpriteType() { ReleaseTexture(); }

void CScrollingSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (ReadQuadMember(reader, key))
    return;
  switch (key)
  {
  case KEYWORD_TEXTUREFILE1:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_STEP:
    // The step is taken modulo the count: 0 would divide by zero.
    reader.ReadInt(m_StepCount, 1, std::numeric_limits<int32_t>::max());
    break;
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

// Handles belong to one effect object. Load and each Draw therefore repeat the lookup, so that
// after a reload no handle of the former effect is used with the new one.
void CScrollingSpriteType::LookUpHandles()
{
  m_Effect = FetchEffect();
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
  FindEffect();
  LookUpHandles();
  m_StateScale = 1.0f;
  m_TextureScale = 1.0f;
  // Given back before the new lookup, so that loading twice does not hold two references.
  ReleaseTexture();
  if (!m_TextureFile.IsEmpty())
    m_TextureIndex = m_Graphics->GetTextureHandler().Find(m_TextureFile, true);
  BuildQuad(1.0f, 1.0f);
}

void CScrollingSpriteType::Unload(CGraphics* graphics) { ReleaseTexture(); }

// The index returns to -1, so Unload followed by the destructor releases the reference only once.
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
  // Step 3 of 4 gives (3 − 1) / 4 = 0.5 at a state scale of 1. All values are set before the quad
  // is drawn, as the draw begins and ends the effect itself.
  m_Effect->SetFloat(m_StateParameter, (static_cast<float>(step) - 1.0f) / static_cast<float>(m_StepCount) *
                                           m_StateScale);
  DrawQuadThroughEffect(device, m_Effect, GetQuad());
}

C2dObject* CScrollingSpriteType::CreateSprite(C2dObject*)
{
  return new CScrollingSprite(PackedScreenSize(m_Graphics), this);
}

CScrollingSprite::CScrollingSprite(uint32_t packedScreenSize, CScrollingSpriteType* type)
    : C2dVisibleObject(packedScreenSize), m_Type(type)
{
  StoreType(type);
}

// With 10 steps, 12 becomes 2 and -1 becomes 9. Without a type the count is 1, so the step is 0.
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
