/*
 * Reads the settings of a text sprite type from a script and holds the effect and texture its
 * sprites share. Load and Unload work on the graphics object given at construction, not on their
 * parameter, and without one Load does nothing. The texture index doubles as a mark of ownership:
 * from 0 up, this type holds a texture that ReleaseTexture gives back, called from Unload or the
 * destructor.
 */
#include "scene/textspritetype.h"

#include "scene/graphics.h"
#include "scene/textsprite.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <limits>

CTextSpriteType::CTextSpriteType(const CString& name, CGraphics* graphics, int32_t width, int32_t height)
    : m_Graphics(graphics), m_Width(width), m_Height(height)
{
  SetName(name);
}

CTextSpriteType::~CTextSpriteType() { ReleaseTexture(); }

void CTextSpriteType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NOOFFRAMES:
    reader.ReadUInt(m_FrameCount, 1, std::numeric_limits<uint32_t>::max());
    break;
  case KEYWORD_TEXTUREFILE:
    reader.ReadString(m_TextureFile);
    break;
  case KEYWORD_DEFAULTANIMATIONTIME:
    reader.ReadFloat(m_AnimationTime);
    break;
  case KEYWORD_EFFECTFILE:
    reader.ReadString(m_EffectFile);
    break;
  case KEYWORD_CLICKSOUND:
    reader.ReadString(m_ClickSound);
    break;
  default:
    C2dObjectType::ReadMember(reader, key);
    break;
  }
}

void CTextSpriteType::Load(CGraphics* graphics)
{
  if (m_Graphics == nullptr)
    return;
  if (!m_EffectFile.IsEmpty())
  {
    EffectHandler& effects = m_Graphics->GetEffectHandler();
    m_EffectHandle = effects.Find(m_EffectFile, EFFECT_NAME, m_Graphics->GetDevice());
    SetEffect(effects.GetEffect(m_EffectHandle));
  }
  // The index test keeps a second Load from asking for the texture again, as only one Release
  // would follow.
  if (IsNoRefCount() && !m_TextureFile.IsEmpty() && m_TextureIndex < 0)
    m_TextureIndex = m_Graphics->GetTextureHandler().Find(m_TextureFile, true);
}

void CTextSpriteType::Unload(CGraphics* graphics)
{
  if (IsNoRefCount())
    ReleaseTexture();
}

C2dObject* CTextSpriteType::CreateSprite(C2dObject* parent)
{
  return m_Graphics != nullptr ? new CTextSprite(this, m_Graphics) : nullptr;
}

void CTextSpriteType::ReleaseTexture()
{
  if (m_TextureIndex >= 0 && m_Graphics != nullptr)
    m_Graphics->GetTextureHandler().Release(m_TextureIndex);
  // Back to -1, so Unload followed by the destructor releases once.
  m_TextureIndex = -1;
}
