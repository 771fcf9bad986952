/*
 * Turns time into progress, and progress into the height, size and opacity of one text. After
 * construction only SetTime moves the progress; GetOpacity, GetTextScale and Render just read it.
 * The object is registered with the graphics object as a lost-device listener from constructor to
 * destructor, so the graphics object must outlive it.
 */
#include "scene/animatedmaptext.h"

#include "scene/animatedmaptexttype.h"
#include "scene/billboard.h"
#include "scene/camera.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "scene/renderview.h"

CAnimatedMapText::CAnimatedMapText(CGraphics* graphics, void* ownerList, const CTextBlock& block,
                                   const CAnimatedMapTextType* type, float startProgress, float maximum, bool fixed)
    : C3dVisibleObject(nullptr), m_Graphics(graphics), m_OwnerList(ownerList), m_Block(block), m_Maximum(maximum),
      m_Type(type), m_Fixed(fixed)
{
  // Without a type the text moves at a type's default speed.
  m_Speed = type != nullptr ? type->GetSpeed() : CAnimatedMapTextType().GetSpeed();
  const float rate = m_Speed * m_Maximum;
  // The inverse of SetTime, so that AddTime carries on from the start progress: speed 0.01 and
  // maximum 50 give a rate of 0.5, and progress 10 then means time 20. A zero rate gives time 0
  // instead of a division by zero.
  m_Time = rate != 0.0f ? startProgress / rate : 0.0f;
  m_Progress = startProgress;
  if (graphics != nullptr)
  {
    graphics->AddLostDeviceInterface(this);
    m_Font = graphics->FindFont(CString("AnimatedMapText"));
  }
}

CAnimatedMapText::~CAnimatedMapText()
{
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
}

void CAnimatedMapText::SetTime(float time)
{
  m_Time = time;
  m_Progress = m_Speed * m_Maximum * time;
  // Reaching the maximum exactly does not finish the text, only passing it does. The flag stays
  // set if a smaller time follows.
  if (m_Progress > m_Maximum)
  {
    m_Progress = m_Maximum;
    m_Finished = true;
  }
}

float CAnimatedMapText::GetOpacity() const
{
  // With a maximum of 40 the fade starts at 30, and progress 35 gives 5 / 10 = 0.5. A zero maximum
  // returns before the division.
  const float fadeStart = m_Maximum - m_Maximum * 0.25f;
  if (m_Fixed || !(m_Progress > fadeStart) || m_Maximum == 0.0f)
    return 1.0f;
  return (m_Maximum - m_Progress) / (m_Maximum * 0.25f);
}

float CAnimatedMapText::GetTextScale() const
{
  if (m_Fixed)
    return m_Type != nullptr ? m_Type->GetScale() : 1.0f;
  // The text grows only while it fades: with a maximum of 40 the scale is 20 up to progress 30, 30
  // at 35 and 40 at the end.
  return m_Maximum - m_Maximum * 0.5f * GetOpacity();
}

void CAnimatedMapText::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4*, float, uint16_t, int32_t)
{
  CRenderView* view = graphics != nullptr ? graphics->GetCurrentView() : nullptr;
  if (m_Font == nullptr || device == nullptr || view == nullptr)
    return;
  m_Font->SetColor(m_Block.GetColor());
  const float opacity = GetOpacity();
  Vector3 position{0.0f, m_Progress * 3.0f, 0.0f};
  if (m_Fixed && m_Type != nullptr)
    position = {m_Type->GetPosition()[0], m_Type->GetPosition()[1], m_Type->GetPosition()[2]};
  Vector3 up;
  Vector3 right;
  CameraAxes(view->GetCamera().GetViewMatrix(), up, right);
  const int32_t alignment = m_Fixed ? m_Block.GetFormat() : 2;
  // TRUE is what gets restored if the device does not report its current state.
  DWORD zTest = TRUE;
  DWORD zWrite = TRUE;
  device->GetRenderState(D3DRS_ZENABLE, &zTest);
  device->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  m_Font->DrawText3d(m_Block.GetText().GetCharPtr(), alignment, 320.0f, position, up, right, GetTextScale(), opacity, 0,
                     15);
  device->SetRenderState(D3DRS_ZENABLE, zTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, zWrite);
  m_Font->ResetColor();
}
