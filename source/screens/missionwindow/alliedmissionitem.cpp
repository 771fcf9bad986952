/*
 * Shows one country in the allied-mission list and reports its tick to the owning window. A change
 * of the box reaches AddCheckedCountry or RemoveCheckedCountry through the observer, while the
 * window pushes figures in through SetNumbers; the row stores none itself.
 */
#include "screens/missionwindow/alliedmissionitem.h"

#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/missionwindow/missionmapmodewindow.h"
#include "types/flagshield.h"

namespace
{
const CString YELLOW = CString("\xA7") + "Y";
const CString WHITE = CString("\xA7") + "W";
} // namespace

CAlliedMissionItem::CAlliedMissionItem(CMissionMapmodeWindow& owner, const CCountryTag& country)
    : CStandardlistboxItem(owner.GetScreen().GetGui(), 0, WINDOW),
      m_BoxObserver(this, nullptr, &CAlliedMissionItem::OnChecked, &CAlliedMissionItem::OnUnchecked, nullptr, nullptr,
                    nullptr),
      m_Owner(owner), m_Country(country)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  window->SetScope(CMissionMapmodeWindow::SCOPE);
  m_CheckBox = dynamic_cast<CCheckBox*>(window->GetCheckBox("country_selection"));
  if (m_CheckBox != nullptr)
    m_CheckBox->AddObserver(&m_BoxObserver);
  if (CIcon* flag = window->GetIcon("flag"))
  {
    // A shield sprite takes the country's index as its flag; any other sprite is used as a strip
    // of frames, picked by the same index.
    if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
      shield->SetFlag(country.GetIndex(), false);
    else
      flag->SetFrame(country.GetIndex());
  }
  SetElementText(window, "country_name", country.GetName());
  SetNumbers(0, 0);
}

CAlliedMissionItem::~CAlliedMissionItem()
{
  // The box may already be gone, so it is touched only while the GUI manager still knows it.
  const CGui* gui = m_Owner.GetScreen().GetGui();
  if (m_CheckBox != nullptr && gui != nullptr && gui->IsKnownObject(m_CheckBox))
    m_CheckBox->RemoveObserver(&m_BoxObserver);
}

void CAlliedMissionItem::SetNumbers(int32_t assigned, int32_t available)
{
  // Each figure carries its own colour codes: 3 is written as the yellow code, 3, then the white
  // code.
  SetElementText(GetWindow(), "num_assigned", YELLOW + CString(assigned) + WHITE);
  SetElementText(GetWindow(), "num_avail", YELLOW + CString(available) + WHITE);
}

void CAlliedMissionItem::OnChecked() { m_Owner.AddCheckedCountry(m_Country); }

void CAlliedMissionItem::OnUnchecked() { m_Owner.RemoveCheckedCountry(m_Country); }
