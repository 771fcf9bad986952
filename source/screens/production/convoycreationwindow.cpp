/*
 * Lets the player open a convoy by choosing an origin and then a destination from one list that is
 * refilled between the steps. Pick only records the choice and Update acts on it later, because
 * refilling the list deletes its rows, including the one that was pressed. The first pick becomes
 * m_Origin; the second posts the command and hides the window. Start has to come before each new
 * convoy, as it clears what the last one left.
 */
#include "screens/production/convoycreationwindow.h"

#include "commands/convoycommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/convoy.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "map/areas.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/production/convoyprovinceentry.h"
#include "state/currentgamestate.h"

#include <memory>

bool IsConvoyPort(const CProvince& province)
{
  return province.GetController().IsValid() && province.GetPort() != nullptr &&
         province.GetNavalBaseLevel() > CFixedPoint();
}

bool IsInHomeArea(const CCountry& country, const CProvince& province)
{
  const COwnerArea* home = country.GetCapitalArea();
  // The null test keeps a province without an area from matching a country without a capital area.
  return home != nullptr && province.GetOwnerArea() == home;
}

CConvoyCreationWindow::CConvoyCreationWindow(CInGameScreen* controller)
    : m_Frame(controller, WINDOW_TYPE), m_Controller(controller)
{
  if (CFixedWindow* window = m_Frame.Create())
    m_Frame.GetBindings().Attach(window, "cancel", m_CancelObserver);
  RebuildProvinceList();
}

CConvoyCreationWindow::~CConvoyCreationWindow() { m_Frame.Release({"list"}); }

CGuiListbox* CConvoyCreationWindow::GetList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("list") : nullptr;
}

void CConvoyCreationWindow::Start(bool supply)
{
  m_Supply = supply;
  m_ChoosingOrigin = true;
  // Cleared before the refill, since Qualifies leaves out m_Origin and would otherwise drop the
  // last convoy's port from the list.
  m_Origin = nullptr;
  m_HasPick = false;
  SetElementText(GetWindow(), "title", GetLocalised("CDW_ORIGIN"));
  RebuildProvinceList();
  m_Frame.ShowInFront();
}

void CConvoyCreationWindow::Hide() { m_Frame.Hide(); }

void CConvoyCreationWindow::Pick(const CProvince& province)
{
  // A second pick before the next Update replaces the first.
  m_Picked = &province;
  m_HasPick = true;
}

bool CConvoyCreationWindow::Qualifies(const CCountry& country, const CProvince& province) const
{
  if (!IsConvoyPort(province) || &province == m_Origin)
    return false;
  // For a resource convoy this is compared with m_ChoosingOrigin below, which covers both steps:
  // true with true rejects a home port as origin, false with false rejects an outside port as
  // destination.
  const bool home = IsInHomeArea(country, province);
  if (m_Supply)
  {
    if (m_ChoosingOrigin && !home)
      return false;
    // A port of the home area close to the capital is supplied over land.
    const int32_t cutoff = GetDefine(DEFINE_MILITARY_SUPPLY_SAME_AREA_DIST_CUTOFF).GetRaw() / 1000;
    if (!m_ChoosingOrigin && home && province.GetSupplyDistance() <= cutoff)
      return false;
    // This runs in both steps, so a port where a supply convoy already ends is offered neither as
    // origin nor as destination.
    for (const CConvoy* convoy : province.GetConvoys())
      if (convoy != nullptr && convoy->IsSupplyConvoy() && convoy->GetEndProvince() == province.GetId())
        return false;
    return true;
  }
  // A resource convoy's origin lies outside the home area, its destination in it.
  if (home == m_ChoosingOrigin)
    return false;
  // A destination is in the home area by now and passes at once. The area's convoys matter only
  // for an origin, which is refused if its area already has one.
  const COwnerArea* area = province.GetOwnerArea();
  return home || area == nullptr || area->GetConvoys().empty();
}

void CConvoyCreationWindow::RebuildProvinceList()
{
  CGuiListbox* list = GetList();
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  const CCountry* country = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country != nullptr && state != nullptr)
    for (const int32_t id : country->GetOwnedProvinces())
      if (const CProvince* province = state->GetProvince(id); province != nullptr && Qualifies(*country, *province))
        list->AddItem(std::make_unique<CConvoyProvinceEntry>(m_Controller, this, *province), false);
  list->Relayout();
}

void CConvoyCreationWindow::Update()
{
  if (m_HasPick && m_Picked != nullptr)
  {
    if (m_ChoosingOrigin)
    {
      m_Origin = m_Picked;
      m_ChoosingOrigin = false;
      SetElementText(GetWindow(), "title", GetLocalised("CDW_DESTINATION"));
      RebuildProvinceList();
    }
    else if (m_Origin != nullptr)
    {
      if (CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr)
        session->PostCommand(std::make_unique<CCreateConvoyCommand>(m_Origin->GetId(), m_Picked->GetId(), m_Supply));
      Hide();
    }
  }
  // Cleared whether or not the pick was used. m_Picked keeps its value, so without this the origin
  // would be taken again on the next frame as the destination.
  m_HasPick = false;
  // The rows are fetched only now, since the pick above may have replaced them all.
  if (CGuiListbox* list = GetList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CConvoyProvinceEntry*>(list->GetItem(index)))
        row->Update();
}
