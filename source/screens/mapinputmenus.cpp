// The menus a right click on the map opens: the province's own and the one that takes a province's anti-aircraft
// sites and radar stations back into the deployment pool.
#include "screens/ingamescreen.h"

#include "commands/redeploycommand.h"
#include "economy/building.h"
#include "graphics/maprightclickmenu.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <array>

namespace
{
// The key finds the building in the database and goes along with the menu item. The other text
// ends the label and so starts with a space: count 2 of the second kind reads "Redeploy 2 radar
// station(s)".
struct SRedeployable
{
  const char* key;
  const char* what;
};
// In the menu's order.
constexpr std::array<SRedeployable, 2> REDEPLOYABLE = {
    {{"anti_air", " anti-aircraft site(s)"}, {"radar_station", " radar station(s)"}}};
} // namespace

void CInGameScreen::BuildProvinceRightClickMenu()
{
  CGuiListbox* options = m_RightClickMenu != nullptr ? m_RightClickMenu->GetListbox("options") : nullptr;
  if (options == nullptr)
    return;
  options->DeleteAllItems();
  if (m_RightClickedProvince > 0)
    options->AddItem(std::make_unique<CStandardlistboxItem>(m_Gui, 0, CRightClickItem::EMPTY_TEMPLATE), true);
  // A province offers nothing more, so a menu of one blank line is never shown.
  if (options->GetItemCount() < 2)
    m_RightClickMenu->Hide();
}

// Offers, for each kind in REDEPLOYABLE, one entry per amount that can be taken, from one level up
// to all whole levels standing in the clicked province.
void CInGameScreen::BuildRedeployMenu(CPoint<int32_t> at)
{
  // A list found here implies a menu, so the code below uses m_RightClickMenu without a further
  // check.
  CGuiListbox* options = m_RightClickMenu != nullptr ? m_RightClickMenu->GetListbox("options") : nullptr;
  if (options == nullptr)
    return;
  options->DeleteAllItems();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Without a game state or province the list stays empty, which hides the menu below.
  CProvince* province = state != nullptr ? state->GetProvince(m_RightClickedProvince) : nullptr;
  if (province != nullptr)
    for (const SRedeployable& kind : REDEPLOYABLE)
    {
      const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(kind.key);
      if (building == nullptr || !province->HasBuilding(building))
        continue;
      // The raw value counts thousandths of a level and the division drops a started level: 2500
      // gives 2, so entries for 1 and 2; 900 gives 0 and no entry.
      const int32_t levels = province->GetBuilding(building)->GetCurrent().GetRaw() / 1000;
      for (int32_t count = 1; count <= levels; ++count)
        options->AddItem(std::make_unique<CRightClickRedeployItem>(m_Gui, GetSession(), GetPlayerTag(),
                                                                   CString("Redeploy ") + CString(count) + kind.what,
                                                                   kind.key, count, province),
                         true);
    }
  if (options->GetItemCount() == 0)
    m_RightClickMenu->Hide();
  else
  {
    ShowRightClickMenu(m_RightClickMenu, 14);
    m_RightClickMenu->BringToFront();
  }
  PlaceRightClickMenu(m_RightClickMenu, at, GetScreenSize());
}

// Changes nothing in the province itself: it posts a command for one level to the session, and
// without a session nothing happens.
void CInGameScreen::MoveBuildingToDeployment(CProvince* province, const CString& buildingKey)
{
  const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(buildingKey);
  if (province == nullptr || building == nullptr || !province->HasBuilding(building))
    return;
  // Same thousandths as in BuildRedeployMenu: 999 holds no whole level to take, 1000 is just
  // enough.
  if (province->GetBuilding(building)->GetCurrent().GetRaw() < 1000)
    return;
  if (CSession* session = GetSession())
    session->PostCommand(std::make_unique<CRedeployBuildingCommand>(GetPlayerTag(), province->GetId(), buildingKey, 1));
}
