#include "screens/nuclearwindow/nucleartargetentry.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "orders/order.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/nuclearwindow/nuclearmapmodewindow.h"
#include "screens/nuclearwindow/nucleartargetinfo.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"
#include "unit/unit.h"

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// The unit the player's strike record names under the key; the record is only read, never added to.
CID StrikeUnitOf(int32_t strikeKey)
{
  // No player country, no strike record and an unknown key all end in the same null id, so callers
  // need only one check.
  const CNuclearForces* forces = CNuclearMapModeWindow::GetPlayerForces();
  const CNuclearStrikes* strikes = forces != nullptr ? FindNuclearStrikes(*forces) : nullptr;
  if (strikes == nullptr)
    return CID();
  const auto found = strikes->GetAssignments().find(strikeKey);
  return found != strikes->GetAssignments().end() ? found->second : CID();
}

void ShowFlag(CFixedWindow* window, const char* name, int32_t country)
{
  CIcon* flag = window != nullptr ? window->GetIcon(name) : nullptr;
  if (flag == nullptr)
    return;
  // A sprite with the shield interface takes the country itself; with other sprites the country
  // index serves as the frame number.
  if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
    shield->SetFlag(country, false);
  else
    flag->SetFrame(country);
}
} // namespace

CString CNuclearTargetEntry::ValueText(int32_t value)
{
  // 9999 is still printed digit by digit, while 10000 is the first value to be shortened; negative
  // values stay plain.
  return value < 10000 ? CString(value) : FormatLargeNumber(value, 1);
}

CNuclearTargetEntry::CNuclearTargetEntry(CInGameScreen& screen, CNuclearMapModeWindow& owner, const STarget& target)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Screen(screen), m_Owner(owner),
      m_SelectObserver(this, &CNuclearTargetEntry::OnSelect), m_Target(target), m_Kind(KIND_TARGET)
{
  Build();
}

CNuclearTargetEntry::CNuclearTargetEntry(CInGameScreen& screen, CNuclearMapModeWindow& owner, const CString& header,
                                         const CString& reason)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Screen(screen), m_Owner(owner),
      m_SelectObserver(this, &CNuclearTargetEntry::OnSelect), m_Kind(KIND_PLACEHOLDER), m_Header(header)
{
  // The reason travels in unitInfo, so Build prints it in the same element that describes the unit
  // on other rows. The province stays null and the strike key stays 0.
  m_Target.unitInfo = reason;
  Build();
}

// The unit id is not copied: a mission row starts with a null one and looks it up by the copied
// key.
CNuclearTargetEntry::CNuclearTargetEntry(CInGameScreen& screen, const CNuclearTargetEntry& planned)
    : CStandardlistboxItem(screen.GetGui(), 0, WINDOW), m_Screen(screen), m_Owner(planned.m_Owner),
      m_SelectObserver(this, &CNuclearTargetEntry::OnSelect), m_Target(planned.m_Target), m_Kind(KIND_MISSION)
{
  Build();
}

CNuclearTargetEntry::~CNuclearTargetEntry()
{
  // The button holds a pointer to an observer that dies with this row, so it must be detached
  // here. The gui is asked first because the button may already be gone.
  const CGui* gui = m_Screen.GetGui();
  if (m_SelectButton != nullptr && gui != nullptr && gui->IsKnownObject(m_SelectButton))
    m_SelectButton->RemoveObserver(&m_SelectObserver);
}

void CNuclearTargetEntry::Build()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  window->SetScope(CNuclearTargetInfo::SCOPE);
  m_SelectButton = window->GetButton("btn_select");
  if (m_SelectButton != nullptr)
  {
    m_SelectButton->AddObserver(&m_SelectObserver);
    // Planned rows have the observer attached too, but their button is disabled; Select() still
    // reaches OnSelect directly.
    EnableButton(m_SelectButton, m_Kind == KIND_MISSION);
  }
  if (m_Kind == KIND_PLACEHOLDER)
  {
    SetElementText(window, "province_name", m_Header);
    SetElementText(window, "rank", CString());
    SetElementText(window, "ecovalue", CString());
    SetElementText(window, "milvalue", CString());
    SetElementText(window, "unitinfo", m_Target.unitInfo);
    ShowElement(window->GetIcon("country_flag"), false);
    return;
  }
  SetElementText(window, "rank", CString(m_Target.rank));
  SetElementText(window, "province_name", m_Target.province != nullptr ? m_Target.province->GetName() : CString());
  SetElementText(window, "ecovalue", ValueText(m_Target.economicValue));
  SetElementText(window, "milvalue", ValueText(m_Target.militaryValue));
  SetElementText(window, "unitinfo", m_Target.unitInfo);
  if (m_Target.province != nullptr)
    ShowFlag(window, "country_flag", m_Target.province->GetOwner().GetIndex());
}

void CNuclearTargetEntry::Show()
{
  CStandardlistboxItem::Show();
  // This must follow the base call, since hiding the flag in Build does not last once the row is
  // shown.
  if (m_Kind == KIND_PLACEHOLDER && GetWindow() != nullptr)
    ShowElement(GetWindow()->GetIcon("country_flag"), false);
}

void CNuclearTargetEntry::ShowFrame()
{
  CStandardlistboxItem::ShowFrame();
  if (m_Kind == KIND_PLACEHOLDER && GetWindow() != nullptr)
    ShowElement(GetWindow()->GetIcon("country_flag"), false);
}

const CUnit* CNuclearTargetEntry::FindStrikeUnit() const
{
  // A placeholder's key is the default 0, which can also be a real strike's key, so the kind is
  // tested before the lookup.
  if (m_Kind == KIND_PLACEHOLDER)
    return nullptr;
  CID id = m_Unit;
  if (id.IsNull())
  {
    id = StrikeUnitOf(m_Target.strikeKey);
    // A planned row looks its key up on each call and stores nothing, so HadStrikeUnit can turn
    // true only for missions. A null result leaves a mission free to try again next time.
    if (m_Kind == KIND_MISSION)
      m_Unit = id;
  }
  // The id is resolved on each call instead of keeping a pointer, because the unit can vanish
  // while the row remains.
  return id.IsNull() ? nullptr : dynamic_cast<const CUnit*>(IdRegistry::Find(id));
}

SToolTipText CNuclearTargetEntry::GetToolTip() const
{
  SToolTipText tip;
  if (m_Kind == KIND_PLACEHOLDER)
    return tip;
  const CUnit* unit = FindStrikeUnit();
  CString id = Localised("NUCLEAR_TARGET_NOID");
  CString location = Localised("NUCLEAR_TARGET_NOLOC");
  CString date;
  if (unit != nullptr)
  {
    id = unit->GetName();
    location = unit->GetLocation() != nullptr ? unit->GetLocation()->GetName() : CString();
    if (const COrder* order = unit->GetOrder())
      date = order->GetStartDate().ToDisplayText(false, true);
  }
  LocalisedText text = GetText(TEXT_TAG, CString("NUCLEAR_TARGET_INFO"));
  text.SetArgument(CString("ID"), id);
  text.SetArgument(CString("TARGET"), m_Target.province != nullptr ? m_Target.province->GetName() : CString());
  text.SetArgument(CString("DIST"), CString(m_Target.distance));
  text.SetArgument(CString("YIELD"), m_Target.yieldText);
  text.SetArgument(CString("LOC"), location);
  tip.title = text.ToString(GetDisplayGrammar());
  if (!date.IsEmpty())
    tip.text = Localised("NUCLEAR_LAUNCH_DATE") + date;
  return tip;
}

void CNuclearTargetEntry::OnSelect()
{
  if (m_Kind == KIND_PLACEHOLDER)
    return;
  const CUnit* unit = FindStrikeUnit();
  // The target province is used only when there is no unit; a unit without a location ends the
  // call below.
  CProvince* place = unit != nullptr ? unit->GetLocation() : const_cast<CProvince*>(m_Target.province);
  if (place == nullptr)
    return;
  m_Screen.CenterOnProvinceIndex(place->GetId());
  m_Screen.ShowProvinceView(place);
}
