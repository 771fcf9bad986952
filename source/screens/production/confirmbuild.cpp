/*
 * Runs the small order window, in which two counts are set, priced and then accepted or dropped.
 * The counts and their step buttons come from CBuildCounts, while m_Frame holds the window and its
 * bindings. Update redraws the figures from the counts and the player's country, and returns
 * m_Finished, which Accept and Cancel set. Neither of them hides the window, so the caller has to
 * act on that result.
 */
#include "screens/production/confirmbuild.h"

#include "commands/buildingcommands.h"
#include "commands/convoycommands.h"
#include "country/country.h"
#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "net/session.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

constexpr const char* LIGHTS[] = {"selected_brigade_red", "selected_brigade_orange", "selected_brigade_green"};
} // namespace

// The base class is built before m_Frame and needs the layout's source file, so a temporary
// CDesignerWindow is made to ask for it. A building passed with another kind is dropped, which
// keeps m_Building null for convoys.
CConfirmBuild::CConfirmBuild(CInGameScreen* controller, const CString& windowType, EKind kind,
                             const CBuilding* building)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()),
      CBuildCounts(GetSystem()->CreateClock()), m_Frame(controller, windowType), m_Controller(controller),
      m_Kind(kind), m_Building(kind == KIND_BUILDING ? building : nullptr)
{
  CreateAndBind();
  Show();
}

CConfirmBuild::~CConfirmBuild() { m_Frame.Release(); }

void CConfirmBuild::CreateAndBind()
{
  CFixedWindow* window = m_Frame.Create();
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  bindings.Attach(window, "accept", m_AcceptObserver);
  bindings.Attach(window, "cancel", m_CancelObserver);
  AttachStepButtons(bindings, window);
  ShowPictureAndLabel();
}

void CConfirmBuild::ShowPictureAndLabel() const
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  CString picture = "picture_convoy";
  CString label = GetLocalised("CONVOYS");
  if (m_Kind == KIND_BUILDING)
  {
    // A null building gives an empty sprite name, which skips the change of picture below, and an
    // empty label.
    picture = m_Building != nullptr ? "picture_" + m_Building->GetKey() : CString();
    label = m_Building != nullptr ? m_Building->GetName() : CString();
  }
  else if (m_Kind == KIND_ESCORTS)
  {
    picture = "picture_escort";
    label = GetLocalised("ESCORTS");
  }
  // Without the sprite the layout's picture stays.
  const CGraphics* graphics = window->GetGraphics();
  if (CIcon* photo = window->GetIcon("photo"))
  {
    if (graphics != nullptr && !picture.IsEmpty() && graphics->FindSpriteType(picture) != nullptr)
      photo->SetSpriteType(picture);
    photo->Show();
  }
  SetElementText(window, "label", label);
}

bool CConfirmBuild::Reload()
{
  // Read before the hide and release, after which the old state can no longer be asked. The kind,
  // the building and m_Finished are members and so outlast the window.
  const bool shown = IsShown();
  Hide();
  m_Frame.Release();
  CreateAndBind();
  if (shown)
    Show();
  return true;
}

void CConfirmBuild::Show() { m_Frame.ShowInFront(); }

void CConfirmBuild::Hide() { m_Frame.Hide(); }

bool CConfirmBuild::IsShown() const { return m_Frame.IsOpen(); }

CFixedPoint CConfirmBuild::UnitCost(const CCountry& country) const
{
  switch (m_Kind)
  {
  case KIND_BUILDING: return m_Building != nullptr ? country.GetBuildCost(m_Building) : CFixedPoint();
  case KIND_TRANSPORTS: return country.GetConvoyBuildCost();
  case KIND_ESCORTS: return country.GetEscortBuildCost();
  }
  return CFixedPoint();
}

// Ship build times are cut to whole days before the serial count multiplies them: 10.9 days for
// each of 3 ships gives 30 days, not 32.
int32_t CConfirmBuild::UnitDays(const CCountry& country) const
{
  switch (m_Kind)
  {
  case KIND_BUILDING: return m_Building != nullptr ? country.GetBuildingBuildTime(m_Building) : 0;
  case KIND_TRANSPORTS: return country.GetConvoyBuildTime().GetTruncated();
  case KIND_ESCORTS: return country.GetEscortBuildTime().GetTruncated();
  }
  return 0;
}

CString CConfirmBuild::BuildTimeText(CFixedPoint days)
{
  // The raw value counts thousandths of a day. 365 days is raw 365000 and shows as 365 days; 366
  // days is raw 366000, which divided by 30000 shows as 12 months. Both divisions drop the
  // remainder, so 395 days shows as 13 months.
  const int64_t whole = days.GetRaw() / 1000;
  return whole < 366 ? Number(whole) + " " + GetLocalised("DAYS")
                     : Number(days.GetRaw() / 30000) + " " + GetLocalised("MONTHS");
}

bool CConfirmBuild::Update()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  // With no window or country nothing is drawn, but a press of either button is still reported.
  if (window == nullptr || country == nullptr)
    return m_Finished;
  SetElementText(window, "paralell_value", Number(m_Parallel));
  SetElementText(window, "serial_value", Number(m_Serial));
  // From here on both counts are at least 1, which the button states, the cost and the time rely
  // on; the two texts above took them as they stood.
  m_Parallel = std::max(m_Parallel, 1);
  m_Serial = std::max(m_Serial, 1);
  EnableButton(window->GetButton("parallel_minus"), m_Parallel > 1);
  EnableButton(window->GetButton("parallell_plus"), m_Parallel < MAX_COUNT);
  EnableButton(window->GetButton("serial_minus"), m_Serial > 1);
  EnableButton(window->GetButton("serial_plus"), m_Serial < MAX_COUNT);
  // Items side by side add to the daily cost, items in a row to the time. With 3 parallel and 2
  // serial of a unit costing 1.50 a day for 100 days, the window shows 4.50 and 200 days in all,
  // as 6 months. The products are formed in 64 bits before they are saturated.
  const CFixedPoint cost = CFixedPoint::FromSaturatedRaw(int64_t{m_Parallel} * UnitCost(*country).GetRaw());
  SetElementText(window, "ic_cost_value", CString(cost, 2));
  SetElementText(window, "build_time_value",
                 BuildTimeText(CFixedPoint::FromSaturatedRaw(int64_t{m_Serial} * UnitDays(*country) * 1000)));
  for (const char* light : LIGHTS)
    ShowElement(window->GetIcon(light), false);
  ShowElement(window->GetIcon("selected_brigade_green"), true);
  return m_Finished;
}

void CConfirmBuild::Accept()
{
  // Set before the session is looked up, so the window finishes even when nothing can be posted.
  m_Finished = true;
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  if (session == nullptr)
    return;
  const CCountryTag player = m_Controller->GetPlayerTag();
  // The serial count travels inside each command: 3 parallel and 2 serial post three commands for
  // 2 units each.
  for (int32_t order = 0; order < m_Parallel; ++order)
  {
    if (m_Kind == KIND_BUILDING)
      session->PostCommand(std::make_unique<CConstructBuildingCommand>(player, m_Building, 0, m_Serial));
    else
      session->PostCommand(std::make_unique<CConstructConvoyCommand>(player, m_Kind == KIND_ESCORTS, m_Serial));
  }
}
