/*
 * Puts a button into the 3D scene as a mesh object and keeps its look, place and tooltip in step
 * with the button's state. The constructor creates the object and registers it for picking under
 * this button; the state itself is moved by CButton, whose Update ends in RefreshLook, where look
 * and tooltip follow. Everything after construction copes with a null m_Object, since the
 * constructor stops early without graphics or when no object is made.
 */
#include "gui/3dbutton.h"

#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/3dobject.h"
#include "scene/graphics.h"
#include "system/clock.h"
#include "system/systeminterface.h"

C3dButton::C3dButton(CGuiType* type, CGraphics* graphics, CGui* gui, CScene* scene, const SArgs& args)
    : CButton(type, gui), m_Graphics(graphics), m_Scene(scene), m_TooltipKey(args.tooltipKey),
      m_TooltipText(args.tooltipText), m_DelayedTooltipText(args.delayedTooltipText), m_Caption(args.caption),
      m_HasTooltip(!args.tooltipKey.IsEmpty() && args.tooltipKey != "NOTOOLTIP"), m_Position(args.position),
      m_Position3d{args.position3d[0], args.position3d[1], args.position3d[2]}
{
  if (GetSystem() != nullptr)
    m_Timer.reset(GetSystem()->CreateClock());
  if (graphics == nullptr)
    return;
  m_Object = graphics->CreateObject(args.mesh, scene);
  if (m_Object == nullptr)
    return;
  if (!args.caption.IsEmpty())
  {
    // Bitmap fonts are searched first and the general fonts only when that finds nothing. The
    // object is given the font's name, not m_Font, which is kept for GetFont.
    m_Font = graphics->GetBitmapFonts().Find(args.font);
    if (m_Font == nullptr)
      m_Font = graphics->FindFont(args.font);
    m_Object->CustomHookA(graphics, args.font, args.caption, CString(), 0, 0, 0, 0, 2, 1);
  }
  else if (!args.texture.IsEmpty())
    m_Object->SetTextureName(args.texture);
  graphics->Add3dCollisionObject(m_Object, this);
  Set3dPosition(m_Position3d[0], m_Position3d[1], m_Position3d[2]);
  m_Object->Show();
}

C3dButton::~C3dButton() { RemoveObject(); }

void C3dButton::RemoveObject()
{
  if (m_Object == nullptr || m_Graphics == nullptr)
    return;
  // The pick entry refers to both the button and the object, so it goes before the object is
  // deleted.
  m_Graphics->Remove3dCollisionObject(this, m_Object);
  m_Graphics->DeleteObject(m_Object, m_Scene);
  m_Object = nullptr;
}

void C3dButton::RefreshLook(CMouse*)
{
  const int32_t state = GetState();
  // m_Look starts at 0, which no state gives, so the first refresh sets a look even for state 0. A
  // state outside 0 to 3, such as one added by a derived button, keeps the last look.
  if (state >= BUTTON_STATE_UP && state <= BUTTON_STATE_DISABLED && state + 1 != m_Look)
  {
    m_Look = state + 1;
    if (m_Object != nullptr)
      m_Object->SetState(static_cast<int16_t>(m_Look));
  }
  if (state != BUTTON_STATE_OVER)
  {
    if (m_TooltipBox != nullptr)
      m_TooltipBox->Hide();
    if (m_Timer != nullptr)
      m_Timer->Reset();
    return;
  }
  if (m_Timer == nullptr)
    return;
  // A time of zero is taken as a clock not yet running, so it is started on the first refresh over
  // the button and not restarted on later ones.
  if (m_Timer->GetTime() == 0.0)
    m_Timer->Start();
  const double elapsed = m_Timer->GetTime();
  // At 0.5 seconds or less nothing is shown; at 1.2 the first text, and from exactly 2.0 the
  // delayed one.
  if (elapsed > 0.5 && elapsed < 2.0)
    ShowTooltip(m_TooltipText);
  else if (elapsed >= 2.0)
    ShowTooltip(m_DelayedTooltipText);
}

void C3dButton::ShowTooltip(const CString& text)
{
  if (m_TooltipBox == nullptr)
    return;
  m_TooltipBox->SetText(text);
  // Uses the packed 2D position, which Set3dPosition leaves alone: a button at (100, 50) has its
  // box at (130, 60).
  m_TooltipBox->SetPosition(PackPosition(PackedX(m_Position) + 30, PackedY(m_Position) + 10));
  m_TooltipBox->Show();
}

void C3dButton::Destroy()
{
  if (m_Object != nullptr && m_Graphics != nullptr)
  {
    m_Object->Detach();
    m_Object->Hide();
    // m_Object stays set here, so that the destructor still deletes the object.
    m_Graphics->Remove3dCollisionObject(this, m_Object);
  }
  CGuiObject::Destroy();
}

void C3dButton::Show()
{
  SetVisible(true);
  if (m_Object != nullptr)
    m_Object->Show();
}

void C3dButton::Hide()
{
  SetVisible(false);
  if (m_Object != nullptr)
    m_Object->Hide();
}

void C3dButton::SetPosition(uint32_t packed)
{
  m_Position = packed;
  Set3dPosition(static_cast<float>(PackedX(packed)), static_cast<float>(PackedY(packed)), 0.0f);
}

void C3dButton::Set3dPosition(float x, float y, float z)
{
  m_Position3d[0] = x;
  m_Position3d[1] = y;
  m_Position3d[2] = z;
  if (m_Object != nullptr)
    m_Object->SetTransform(0.0f, 0.0f, 0.0f, Vector3(x, y, z));
}

void C3dButton::Get3dPosition(float& x, float& y, float& z) const
{
  x = m_Position3d[0];
  y = m_Position3d[1];
  z = m_Position3d[2];
}
