/*
 * Keeps one instance's clock, textures and pinned effects, and feeds them to a type object that
 * many instances share. Render and Draw both go through PrepareRender, which stores this
 * instance's time and world matrix in the type, handles a play-once end and then places the
 * attachments. Show and Hide pair the references on the type and the textures, guarded by the
 * visible state. The texture indices record what is held, so a change of name must release through
 * them before loading again.
 */
#include "scene/animatedobject.h"

#include "gfx/color.h"
#include "gfx/texturehandler.h"
#include "scene/animatedtype.h"
#include "scene/flareeffect.h"
#include "scene/graphics.h"
#include "system/systeminterface.h"

namespace
{
struct SKindMode
{
  int32_t kind;
  int32_t mode;
  int32_t count;
};
// A kind outside this table changes nothing: AttachEffect then leaves the flare in the mode it
// already had.
constexpr SKindMode KIND_MODES[] = {
    {CAnimatedObject::EFFECT_PUFF, CFlareEffect::MODE_PUFF, 72},
    {CAnimatedObject::EFFECT_CLOUD, CFlareEffect::MODE_CLOUD, 72},
    {CAnimatedObject::EFFECT_SHORT_BURST, CFlareEffect::MODE_SHORT_BURST, 3},
    {CAnimatedObject::EFFECT_BURST, CFlareEffect::MODE_BURST, 48},
};
} // namespace

CAnimatedObject::CAnimatedObject(CAnimatedType* type, CGraphics* graphics)
    : C3dVisibleObject(type), m_AnimatedType(type), m_Graphics(graphics)
{
  ++s_Live;
  // Masking the sign bit gives 0 to 2147483647, which is scaled to a fraction and then to at most
  // 5 seconds: a draw of 1073741824 becomes 0.5, an offset of 2.5.
  const auto draw = static_cast<uint32_t>(type->GetRandom().GetInteger()) & 0x7FFFFFFFu;
  m_TimeOffset = static_cast<float>(draw) * (1.0f / 2147483648.0f) * 5.0f;
  m_TextureName = type->GetTextureFile();
}

CAnimatedObject::~CAnimatedObject()
{
  // Must come before the loop below, since Hide still walks the attachments. It also gives back
  // the type and texture references if the object is visible.
  Hide();
  --s_Live;
  for (SAttachment& attachment : m_Attachments)
  {
    if (m_Graphics != nullptr)
      m_Graphics->DeleteObject(attachment.object, attachment.object->GetOwner());
    else
      delete attachment.object;
  }
}

void CAnimatedObject::PrepareRender()
{
  const uint32_t frame = m_Graphics != nullptr ? m_Graphics->GetFrameCount() : 0;
  // Several passes may prepare the object in one graphics frame, and all of them must show the
  // same pose, so the clock is read once per frame count. m_HaveFrame lets the first call through
  // even when the count equals the initial 0.
  if (!m_HaveFrame || frame != m_LastFrame)
  {
    m_HaveFrame = true;
    m_LastFrame = frame;
    // Computed from the absolute clock, not accumulated: at clock 10 with factor 2 and offset 1.5
    // the time is 21.5. An animation made active again therefore continues at the clock's pose,
    // not at the one it held.
    if (m_Active)
      m_Time = ::GetTime() * m_SpeedFactor + m_TimeOffset;
  }
  // Everything below reads the type's current frame, so the time has to go in first; another
  // instance may have left its own there.
  m_AnimatedType->SetTime(m_Time);
  m_AnimatedType->SetWorldMatrix(GetWorldMatrix());
  if (m_PlayOnce && m_AnimatedType->IsLastFrame())
  {
    // Taken out of the tree and marked; its scene's owner deletes it (as the timed objects are), since the
    // scene's draw list may be walked right now.
    Hide();
    Detach();
    SetFinished(true);
  }
  // True on each call while the start frame is current, not just on the first.
  const bool triggering = m_AnimatedType->GetCurrentFrame() == m_AnimatedType->GetEffectStartFrame();
  for (SAttachment& attachment : m_Attachments)
  {
    attachment.object->SetEnabled(true);
    // The locator is relative to the mesh, so its matrix is applied before the world matrix. A
    // frame without the locator yields the identity and puts the effect at the object's origin.
    attachment.object->SetWorldMatrix(m_AnimatedType->GetLocatorMatrix(attachment.locator) * GetWorldMatrix());
    if (triggering)
      attachment.object->TriggerEffect();
  }
}

void CAnimatedObject::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                             uint16_t frame, int32_t)
{
  PrepareRender();
  if (m_ColorMask)
    m_AnimatedType->RenderColored(m_Colors, m_ColorTexture, m_MaskTexture);
  else
    m_AnimatedType->Render(graphics, device, world, time, frame, m_PlainIndex);
}

void CAnimatedObject::Draw(CGraphics* graphics, int32_t pass)
{
  PrepareRender();
  m_AnimatedType->Draw(graphics, pass);
}

void CAnimatedObject::Show()
{
  // Testing the old state first keeps it to one reference per visible period, however often Show
  // is called.
  if (!IsVisible())
  {
    m_AnimatedType->AddRef();
    LoadTextures();
  }
  for (SAttachment& attachment : m_Attachments)
    attachment.object->Show();
  C3dVisibleObject::Show();
}

void CAnimatedObject::Hide()
{
  if (IsVisible())
  {
    m_AnimatedType->Release();
    ReleaseTextures();
  }
  for (SAttachment& attachment : m_Attachments)
    attachment.object->Hide();
  C3dVisibleObject::Hide();
}

CString CAnimatedObject::GetMaskName(const CString& textureName)
{
  // "unit.tga" becomes "unit_col" and then "unit_color.tga".
  std::string name = textureName.GetStdString();
  const size_t at = name.find(".tga");
  if (at != std::string::npos)
    name.replace(at, 4, "_col");
  return CString(name + "or.tga");
}

void CAnimatedObject::LoadTextures()
{
  if (m_TextureName.IsEmpty() || m_Graphics == nullptr)
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  if (m_ColorMask)
  {
    m_ColorTextureIndex = textures.Find(m_TextureName, true, false);
    m_MaskIndex = textures.Find(GetMaskName(m_TextureName), false, false);
    // An index above 9999 gets no texture pointer but is still stored, so ReleaseTextures gives
    // its reference back.
    m_ColorTexture = m_ColorTextureIndex >= 0 && m_ColorTextureIndex <= 9999 ? textures.GetTexture(m_ColorTextureIndex)
                                                                             : nullptr;
    m_MaskTexture = m_MaskIndex >= 0 ? textures.GetTexture(m_MaskIndex) : nullptr;
    return;
  }
  m_PlainIndex = textures.Find(m_TextureName, true, false);
  m_Texture = textures.GetTexture(m_PlainIndex);
}

void CAnimatedObject::ReleaseTextures()
{
  if (m_TextureName.IsEmpty() || m_Graphics == nullptr)
    return;
  TextureHandler& textures = m_Graphics->GetTextureHandler();
  if (m_ColorMask)
  {
    if (m_ColorTextureIndex >= 0)
      textures.Release(m_ColorTextureIndex);
    if (m_MaskIndex >= 0)
      textures.Release(m_MaskIndex);
    m_ColorTextureIndex = m_MaskIndex = -1;
    m_ColorTexture = m_MaskTexture = nullptr;
    return;
  }
  // The reference Show took, by its index: a name given since names another texture.
  if (m_PlainIndex >= 0)
    textures.Release(m_PlainIndex);
  m_PlainIndex = -1;
  m_Texture = nullptr;
}

bool CAnimatedObject::SetTextureName(const CString& name)
{
  if (name.IsEmpty())
    return false;
  if (IsVisible())
  {
    // LoadTextures overwrites the stored indices, so the old references have to be returned before
    // it runs.
    ReleaseTextures();
    m_TextureName = name;
    LoadTextures();
    return true;
  }
  m_TextureName = name;
  TextureHandler* textures = m_Graphics != nullptr ? &m_Graphics->GetTextureHandler() : nullptr;
  m_Texture = textures != nullptr ? textures->FindLoaded(name) : nullptr;
  // No reference is held while hidden; -1 keeps a later release from returning one.
  m_PlainIndex = -1;
  return true;
}

int32_t CAnimatedObject::GetEffectStartFrame() const { return m_AnimatedType->GetEffectStartFrame(); }

C3dVisibleObject* CAnimatedObject::FindAttachment(const CString& locator) const
{
  for (const SAttachment& attachment : m_Attachments)
    if (attachment.locator.GetStdString() == locator.GetStdString())
      return attachment.object;
  return nullptr;
}

bool CAnimatedObject::HasLocator(const CString& locator) const { return m_AnimatedType->HasLocator(locator); }

void CAnimatedObject::AttachEffect(const CString& locator, C3dVisibleObject* effect, int32_t kind)
{
  // On this early return the effect is not taken over and stays with the caller.
  if (effect == nullptr || !m_AnimatedType->HasLocator(locator))
    return;
  effect->Detach();
  effect->AttachTo(this);
  effect->SetTransparent(true);
  effect->SetLocalMatrix(m_AnimatedType->GetLocatorMatrix(locator) * GetWorldMatrix());
  effect->SetUserValue(2);
  if (auto* flare = dynamic_cast<CFlareEffect*>(effect))
    for (const SKindMode& entry : KIND_MODES)
      if (entry.kind == kind)
        flare->SetMode(entry.mode, entry.count);
  // The name is stored, not the matrix, because PrepareRender looks the locator up again in
  // whichever frame is current. From here on the destructor deletes the effect.
  m_Attachments.push_back({locator, effect});
}

void CAnimatedObject::SetColors(const CColor& first, const CColor& second, const CColor& third)
{
  const CColor* colors[3] = {&first, &second, &third};
  for (int i = 0; i < 3; ++i)
  {
    m_Colors[i * 4] = colors[i]->GetRed();
    m_Colors[i * 4 + 1] = colors[i]->GetGreen();
    m_Colors[i * 4 + 2] = colors[i]->GetBlue();
    m_Colors[i * 4 + 3] = 1.0f;
  }
  m_ColorMask = true;
}
