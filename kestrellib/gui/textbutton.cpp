/*
 * Turns a button's state into what is seen and heard: RefreshLook reads GetState(), records a look
 * number, passes it to the picture and runs the hover timer behind the tooltip box. The base class
 * holds the picture, stored position, parent, timer and box; the text button changes how the
 * picture is made and anchored, and adds sounds. Pictures enter through AdoptPicture, and
 * ReleasePicture must run before a replacement is adopted. The look number lives apart from the
 * picture, so it survives a change of picture.
 */
#include "gui/textbutton.h"

#include "audio/sound.h"
#include "gui/controlsprite.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/textobject.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "scene/textsprite.h"
#include "system/clock.h"
#include "system/systeminterface.h"

namespace
{
// Both limits are in seconds of hover time. At 0.3 nothing has been shown yet, at 0.6 the short
// text is up, and at 2.1 the delayed text has taken its place in the same box.
constexpr double TOOLTIP_DELAY = 0.5;
constexpr double DELAYED_TOOLTIP_DELAY = 2.0;
constexpr int32_t TOOLTIP_OFFSET_X = 30;
constexpr int32_t TOOLTIP_OFFSET_Y = 10;
// These go straight to the picture's SetState, so they are state numbers of the sprite, not
// BUTTON_STATE values; RefreshLook maps one to the other.
constexpr int32_t LOOK_UP = 1;
constexpr int32_t LOOK_DOWN = 2;
constexpr int32_t LOOK_OVER = 3;
constexpr int32_t LOOK_DISABLED = 4;
constexpr int32_t LOOK_FIFTH = 5;

// The -1 is the mark that PlayStateSound and PlayClickSound test for "no sound", so an empty name
// never reaches the lookup.
int32_t SoundIndexOf(const CString& name) { return name.IsEmpty() ? -1 : GetSoundIndex(name, true); }
} // namespace

// --- The plain sprite button ---

CPlainSpriteButton::CPlainSpriteButton(CGuiType* type, CGraphics* graphics, CGui* gui, const SButtonArgs& args)
    : CPlainSpriteButton(type, graphics, gui, args, true)
{
}

// With makeSprite false the picture stays null here. The text button needs this because its
// MakePicture reads the text, font name and size, which are set only after this constructor has
// finished.
CPlainSpriteButton::CPlainSpriteButton(CGuiType* type, CGraphics* graphics, CGui* gui, const SButtonArgs& args,
                                       bool makeSprite)
    : CButton(type, gui), m_Graphics(graphics), m_Parent(args.parent), m_Position(args.position),
      m_Timer(GetSystem()->CreateClock()), m_TooltipText(args.tooltipText),
      m_DelayedTooltipText(args.delayedTooltipText)
{
  if (!args.tooltipType.IsEmpty() && args.tooltipType != "NOTOOLTIP" && gui != nullptr)
  {
    m_TooltipKey = args.tooltipType;
    m_TooltipBox = gui->CreateTextBox(args.tooltipType);
  }
  if (m_TooltipBox != nullptr)
  {
    // The box starts hidden but already filled and placed; Hover() shows it once the rest time is
    // reached.
    m_TooltipBox->Hide();
    m_TooltipBox->SetPosition(
        PackPosition(PackedX(m_Position) + TOOLTIP_OFFSET_X, PackedY(m_Position) + TOOLTIP_OFFSET_Y));
    m_TooltipBox->SetText(m_TooltipText);
  }
  if (makeSprite && graphics != nullptr)
  {
    AdoptPicture(graphics->CreateSprite(args.spriteType, m_Parent, false, CString()));
    PlacePicture(m_Picture);
  }
}

// Only the picture is released here; the tooltip box is given up in Destroy().
CPlainSpriteButton::~CPlainSpriteButton() { ReleasePicture(); }

// Null is accepted: the member is stored before the checks, so it becomes null and the other
// methods skip it.
void CPlainSpriteButton::AdoptPicture(C2dObject* picture)
{
  m_Picture = picture;
  if (picture == nullptr || m_Graphics == nullptr)
    return;
  m_Graphics->Append2dCollisionObject(this, picture);
  // The current look is applied, not the up look, so a picture swapped in while the button is
  // pressed starts out pressed.
  picture->SetState(static_cast<int16_t>(m_Look));
  if (!IsVisible())
    picture->Hide();
}

void CPlainSpriteButton::ReleasePicture() { ReleaseSprite(m_Graphics, m_Picture); }

void CPlainSpriteButton::PlacePicture(C2dObject* picture)
{
  if (picture != nullptr)
    picture->SetPosition(PackedX(m_Position), PackedY(m_Position));
}

// The number is kept even without a picture. The result is true only on the first call with a new
// look: going from 1 to 2 gives true, and repeating 2 gives false, which is how CTextButton plays
// a sound once.
bool CPlainSpriteButton::SetLook(int32_t look)
{
  const bool changed = look != m_Look;
  m_Look = look;
  if (m_Picture != nullptr)
    m_Picture->SetState(static_cast<int16_t>(look));
  return changed;
}

// Hover() takes a time of 0.0 as "not started", so the reset makes the next rest on the button
// count afresh.
void CPlainSpriteButton::StopHover()
{
  if (m_Timer != nullptr)
    m_Timer->Reset();
}

// Relies on being called again and again while the mouse is over the button; each call only
// compares the elapsed time with the two limits.
void CPlainSpriteButton::Hover()
{
  if (m_Timer == nullptr)
    return;
  if (m_Timer->GetTime() == 0.0)
    m_Timer->Start();
  const double time = m_Timer->GetTime();
  if (m_TooltipBox == nullptr)
    return;
  // Worked out on each call because CTextButton::SetPosition stores a new position without moving
  // the box.
  const uint32_t place =
      PackPosition(PackedX(m_Position) + TOOLTIP_OFFSET_X, PackedY(m_Position) + TOOLTIP_OFFSET_Y);
  if (time > TOOLTIP_DELAY && time < DELAYED_TOOLTIP_DELAY)
  {
    m_TooltipBox->SetText(m_TooltipText);
    m_TooltipBox->SetPosition(place);
    m_TooltipBox->Show();
  }
  if (time > DELAYED_TOOLTIP_DELAY)
  {
    // Only text and place change here; whether the box is visible stays as the earlier time span
    // left it.
    m_TooltipBox->SetText(m_DelayedTooltipText);
    m_TooltipBox->SetPosition(place);
  }
}

void CPlainSpriteButton::RefreshLook(CMouse*)
{
  switch (GetState())
  {
  case BUTTON_STATE_OVER:
    SetLook(LOOK_OVER);
    Hover();
    // Returns before the shared tail, which would reset the timer and hide the tooltip on each
    // refresh.
    return;
  case BUTTON_STATE_DOWN:
    SetLook(LOOK_DOWN);
    break;
  case BUTTON_STATE_DISABLED:
    SetLook(LOOK_DISABLED);
    break;
  default:
    SetLook(LOOK_UP);
    break;
  }
  StopHover();
  if (m_TooltipBox != nullptr)
    m_TooltipBox->Hide();
}

void CPlainSpriteButton::Destroy()
{
  if (m_TooltipBox != nullptr)
  {
    m_TooltipBox->Hide();
    m_TooltipBox->Destroy();
    // Cleared so that a later Hide, SetPosition or RefreshLook does not touch the destroyed box.
    m_TooltipBox = nullptr;
  }
  if (m_Picture != nullptr)
  {
    // The picture is only taken out of the tree and hidden; m_Picture stays set until the
    // destructor releases it.
    m_Picture->Detach();
    m_Picture->Hide();
  }
  m_Killed = true;
  CGuiObject::Destroy();
}

void CPlainSpriteButton::Show()
{
  // The tooltip box waits for the mouse to rest on the button.
  if (IsHiddenByOwner())
    return;
  SetVisible(true);
  if (m_Picture != nullptr)
    m_Picture->Show();
}

void CPlainSpriteButton::Hide()
{
  SetVisible(false);
  if (m_Picture != nullptr)
    m_Picture->Hide();
  if (m_TooltipBox != nullptr)
    m_TooltipBox->Hide();
}

void CPlainSpriteButton::SetPosition(uint32_t packed)
{
  m_Position = packed;
  PlacePicture(m_Picture);
  if (m_TooltipBox != nullptr)
    m_TooltipBox->SetPosition(
        PackPosition(PackedX(packed) + TOOLTIP_OFFSET_X, PackedY(packed) + TOOLTIP_OFFSET_Y));
}

uint32_t CPlainSpriteButton::GetDrawnPosition() const { return PackSpritePosition(m_Picture); }

void CPlainSpriteButton::SetParentObject(C2dObject* parent)
{
  // Stored even when there is no picture, since RaiseSprite and a later MakePicture read it.
  m_Parent = parent;
  ReattachControlSprite(m_Picture, parent);
}

void CPlainSpriteButton::RaiseSprite() { RaiseControlSprite(this, m_Picture, m_Parent, m_Graphics); }

void CPlainSpriteButton::LowerSprite() { LowerControlSprite(m_Picture); }

uint32_t CPlainSpriteButton::GetSpriteSize() const { return PackControlSpriteSize(m_Picture); }

void CPlainSpriteButton::SetScale(float scale)
{
  if (m_Picture != nullptr)
    m_Picture->SetScale(scale);
}

float CPlainSpriteButton::GetScaleX() const { return m_Picture != nullptr ? m_Picture->GetScale() : 1.0f; }

// --- The text button ---

CTextButton::CTextButton(CGuiType* type, CGraphics* graphics, CGui* gui, const SButtonArgs& args)
    : CPlainSpriteButton(type, graphics, gui, args, false), m_SpriteType(args.spriteType), m_FontName(args.font),
      m_Orientation(args.orientation), m_ReferenceWidth(args.referenceWidth),
      m_ReferenceHeight(args.referenceHeight), m_Alignment(args.alignment), m_Size(args.size), m_Scale(args.scale),
      m_Rotation(args.rotation)
{
  // The base version only is called, as there is no picture to update yet. It must come before
  // MakePicture, which reads the text back through GetText().
  CButton::SetText(args.text);
  if (!args.shortcut.IsEmpty())
    SetShortcut(args.shortcut);
  if (graphics != nullptr)
  {
    AdoptPicture(MakePicture(args.spriteType));
    if (m_Picture != nullptr && m_Scale != 1.0f)
      m_Picture->SetScale(m_Scale);
  }
  SetPosition(args.position);
  // The order must match ESound (over, down, up, click), because those values index m_Sounds.
  const CString* names[4] = {&args.overSound, &args.downSound, &args.upSound, &args.clickSound};
  for (int32_t sound = 0; sound < 4; ++sound)
    m_Sounds[sound] = SoundIndexOf(*names[sound]);
  if (!m_FontName.IsEmpty() && graphics != nullptr)
    m_Font = graphics->FindFont(m_FontName);
}

// Chooses among three pictures. Text and font without a sprite type give a text object; text, font
// and sprite type give a sprite built with the text; if text or font is missing, a plain sprite is
// made.
C2dObject* CTextButton::MakePicture(const CString& spriteType)
{
  CGraphics* graphics = GetGraphics();
  const CString& text = GetText();
  C2dObject* parent = GetParent2d();
  if (!text.IsEmpty() && !m_FontName.IsEmpty() && spriteType.IsEmpty())
  {
    // The button anchors the picture itself, so the text object keeps the upper-left corner.
    auto* object = new CTextObject(graphics, m_FontName, CPoint<int32_t>(), CPoint<int32_t>(), m_Size.x, m_Size.y,
                                   m_Alignment, ORIENTATION_UPPER_LEFT, CPoint<int32_t>(), false, false, text,
                                   GetType() != nullptr ? GetType()->GetName() : CString());
    // The text object's constructor takes no parent, unlike the two sprite calls below, so it is
    // hung in the tree by hand, under the root when there is no parent.
    object->AttachTo(parent != nullptr ? parent : graphics->GetRoot2d());
    return object;
  }
  if (!text.IsEmpty() && !m_FontName.IsEmpty())
    return graphics->CreateSpriteFromType(spriteType, m_FontName, text, CString(), m_Size.x, m_Size.y, 0, 0,
                                          m_Alignment, 1, parent);
  return graphics->CreateSprite(spriteType, parent, false, CString());
}

void CTextButton::HandleEvent(CInputEvent& event, CMouse* input)
{
  if (GetParent2d() != nullptr && !GetParent2d()->IsActive())
    return;
  CButton::HandleEvent(event, input);
}

void CTextButton::PlayStateSound(int32_t which) const
{
  if (m_Sounds[which] != -1 && AreSoundsEnabled())
    GetSoundDevice()->PlayDefault(m_Sounds[which]);
}

void CTextButton::PlayClickSound()
{
  if (m_Sounds[SOUND_CLICK] != -1 && AreSoundsEnabled())
    GetSoundDevice()->PlayIfIdle(m_Sounds[SOUND_CLICK]);
}

void CTextButton::RefreshLook(CMouse*)
{
  // A state's sound plays as its look begins, not again in every frame it lasts.
  switch (GetState())
  {
  case BUTTON_STATE_OVER:
    // The old look is compared before it is overwritten below; setting it first would hide the
    // arrival, and neither the sound nor the notice would come.
    if (GetLook() != LOOK_OVER)
    {
      PlayStateSound(SOUND_OVER);
      Notify([](CButtonObserver* observer) { observer->OnReservedB(); });
    }
    if (m_Frame > 0)
    {
      // SetLook would send the picture to state 3, so only the number changes and the chosen frame
      // stays. The number must still change, or the over sound would repeat on each refresh.
      SetLookNumberOnly(LOOK_OVER);
      if (m_Picture != nullptr)
        m_Picture->SetFrame(static_cast<uint16_t>(m_Frame));
    }
    else
      SetLook(LOOK_OVER);
    Hover();
    return;
  case BUTTON_STATE_DOWN:
    if (SetLook(LOOK_DOWN))
      PlayStateSound(SOUND_DOWN);
    break;
  case TEXT_BUTTON_STATE_FIFTH:
    SetLook(LOOK_FIFTH);
    StopHover();
    return;
  case BUTTON_STATE_DISABLED:
    SetLook(LOOK_DISABLED);
    break;
  default:
    // Played on any change into the up look, so also when the mouse leaves without a press (3 to
    // 1). The look starts at 1, so a new button is silent.
    if (SetLook(LOOK_UP))
      PlayStateSound(SOUND_UP);
    break;
  }
  StopHover();
  if (GetTooltipBox() != nullptr)
    GetTooltipBox()->Hide();
}

void CTextButton::SetPosition(uint32_t packed)
{
  // The position is stored as given and only the picture gets the anchored x and y. GetPosition()
  // can therefore be passed back in, as SetSpriteType does, without applying the orientation
  // twice.
  SetStoredPosition(packed);
  int32_t x = PackedX(packed);
  int32_t y = PackedY(packed);
  ApplyOrientation(m_Orientation, m_ReferenceWidth, m_ReferenceHeight, x, y);
  if (m_Picture != nullptr)
    m_Picture->SetPosition(x, y);
}

void CTextButton::SetFrame(int32_t frame)
{
  m_Frame = frame;
  if (m_Picture != nullptr)
    m_Picture->SetFrame(static_cast<uint16_t>(frame));
}

bool CTextButton::SetSpriteType(const CString& name)
{
  CGraphics* graphics = GetGraphics();
  // Checked before anything is released, so an unknown name leaves the old picture in place.
  if (graphics == nullptr || graphics->FindSpriteType(name) == nullptr)
    return false;
  // Must be read before ReleasePicture; afterwards the old picture can no longer tell where it
  // hung.
  CGraphicalObject* attachment = m_Picture != nullptr ? m_Picture->GetParent() : nullptr;
  ReleasePicture();
  m_SpriteType = name;
  C2dObject* picture = MakePicture(name);
  if (picture == nullptr)
    return false;
  if (attachment != nullptr)
    picture->AttachTo(attachment);
  AdoptPicture(picture);
  picture->SetState(static_cast<int16_t>(GetLook()));
  if (m_Frame != 0)
    picture->SetFrame(static_cast<uint16_t>(m_Frame));
  SetPosition(GetPosition());
  if (IsVisible())
    picture->Show();
  return true;
}

// An empty font name keeps the present font, and the font is looked up again only when the name
// differs. Without a picture the text and font are still stored.
void CTextButton::SetText(const CString& text, const CString& font)
{
  CButton::SetText(text);
  if (!font.IsEmpty() && font != m_FontName)
  {
    m_FontName = font;
    m_Font = GetGraphics() != nullptr ? GetGraphics()->FindFont(font) : nullptr;
  }
  if (m_Picture == nullptr || m_FontName.IsEmpty())
    return;
  if (auto* object = dynamic_cast<CTextObject*>(m_Picture))
    object->SetFontAndText(text, m_Font, m_Alignment);
  else
    m_Picture->CustomHookA(GetGraphics(), m_FontName, text, CString(), m_Size.x, m_Size.y, 0, 0, m_Alignment, 1);
}

// The casts give null for a null picture, so no separate check is needed. A text object uses the
// colour at its next Render, while a text sprite is given its text again after the colour.
void CTextButton::SetTextColor(const CColor& colour)
{
  m_TextColour = colour;
  if (auto* object = dynamic_cast<CTextObject*>(m_Picture))
    object->SetColor(colour);
  else if (auto* sprite = dynamic_cast<CTextSprite*>(m_Picture))
  {
    sprite->SetTextColor(colour);
    sprite->SetText(GetGraphics(), GetText(), m_FontName);
  }
}
