/*
 * Reads the scripted conditions of a tutorial page and decides whether they hold. Reading fills
 * members whose starting values (-1, empty, no entries) mean "not asked", and the test passes over
 * those, so only what the script names can hold the page back. Questions about the screen go to
 * the page's host as numbered requests, while questions about units are answered from the unit
 * list of the scope's from-country. Keys not handled here fall to the base and-trigger, whose own
 * conditions must hold as well.
 */
#include "screens/tutorial/tutorialtrigger.h"

#include "country/country.h"
#include "map/map.h"
#include "province/province.h"
#include "screens/tutorial/tutorialeffect.h"
#include "screens/tutorial/tutorialhost.h"
#include "screens/tutorial/tutorialpage.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "unit/unit.h"

namespace
{
// The country's first unit of the name; with fleetsOnly its first fleet of the name, past armies of that name.
const CUnit* FindUnit(const CCountry& country, const CString& name, bool fleetsOnly = false)
{
  for (const CUnit* unit : country.GetUnits())
    if (unit->GetName() == name && (!fleetsOnly || unit->IsNavy()))
      return unit;
  return nullptr;
}

bool IsAtSea(const CUnit& unit)
{
  // A missing location or a missing map counts as not at sea, so a fleet without a location passes
  // the embarked test in TestUnits.
  const CMap* map = GetMap();
  return unit.GetLocation() != nullptr && map != nullptr && map->IsSeaProvince(unit.GetLocation()->GetId());
}
}

void CTutorialTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  // Copied once for the cases that need the raw text: the window names, the names of units that
  // must not exist, and the yes or no of the AI key.
  const CString word = reader.GetValueToken().GetString();
  switch (key)
  {
  case KEYWORD_PAUSE:
    // Kept apart from the value because false is a real demand: a script that asks for an unpaused
    // game must differ from one that does not mention the pause.
    m_PauseGiven = true;
    reader.ReadBool(m_Pause);
    return;
  case KEYWORD_SELECT_PROVINCE: ReadTutorialNumberOr(reader, KEYWORD_ANY, m_SelectProvince); return;
  case KEYWORD_NAVY_CONSTRUCTION: ReadTutorialNumberOr(reader, KEYWORD_ANY, m_NavyConstruction); return;
  case KEYWORD_ARMY_CONSTRUCTION: ReadTutorialNumberOr(reader, KEYWORD_ANY, m_ArmyConstruction); return;
  case KEYWORD_BUILDING_CONSTRUCTION: ReadTutorialNumberOr(reader, KEYWORD_ANY, m_BuildingConstruction); return;
  case KEYWORD_HAS_OFFICE: reader.ReadInt(m_HasOffice); return;
  case KEYWORD_HAS_TRANSIT: reader.ReadInt(m_HasTransit); return;
  case KEYWORD_ZOOM_IN: reader.ReadInt(m_ZoomIn); return;
  case KEYWORD_ZOOM_OUT: reader.ReadInt(m_ZoomOut); return;
  case KEYWORD_SELECT_ARMY: reader.ReadString(m_SelectArmy); return;
  case KEYWORD_SELECT_NAVY: reader.ReadString(m_SelectNavy); return;
  case KEYWORD_EMBARKED: reader.ReadString(m_Embarked); return;
  case KEYWORD_TRADE_PATROL: reader.ReadString(m_TradePatrol); return;
  case KEYWORD_ATTACHED_ARMY: reader.ReadString(m_AttachedArmy); return;
  case KEYWORD_PAGE: reader.ReadInt(m_NextPage); return;
  case KEYWORD_ARGS: reader.ReadInt(m_Args); return;
  // This key and the next two may be repeated: each occurrence adds a demand, and all of them have
  // to hold.
  case KEYWORD_CLOSE_WINDOW: m_CloseWindows.push_back(TutorialViewNumber(word)); return;
  case KEYWORD_OPEN_WINDOW: m_OpenWindows.push_back(TutorialViewNumber(word)); return;
  case KEYWORD_UNIT_NOT_EXIST: m_UnitsNotExist.push_back(word); return;
  // Anything but the exact word "yes" is stored as 0, which is still asked of the host; only the
  // untouched -1 skips the question.
  case KEYWORD_AI: m_AI = word == "yes" ? 1 : 0; return;
  default: CAndTrigger::ReadMember(reader, key); return;
  }
}

bool CTutorialTrigger::TestUnits(const CEventScope& scope) const
{
  // Without a country the unit tests are skipped and only the construction test at the end
  // decides.
  const CCountry* country = scope.GetFromCountry().GetCountry();
  if (country != nullptr)
  {
    for (const CString& name : m_UnitsNotExist)
      if (FindUnit(*country, name) != nullptr)
        return false;
    bool result = true;
    // A named unit that is not found leaves the result true, here and in the two tests below. A
    // fleet that is found must have an order, and that order must be a convoy escort.
    if (!m_TradePatrol.IsEmpty())
      if (const CUnit* fleet = FindUnit(*country, m_TradePatrol, true); fleet != nullptr)
        result = fleet->GetOrder() != nullptr && fleet->GetOrderType() == KEYWORD_CONVOY_ESCORT;
    // An army has to be aboard a transport; any other unit passes when it is not in a sea
    // province.
    if (result && !m_Embarked.IsEmpty())
      if (const CUnit* unit = FindUnit(*country, m_Embarked); unit != nullptr)
        result = unit->IsArmy() ? unit->IsTransported() : !IsAtSea(*unit);
    if (result && !m_AttachedArmy.IsEmpty())
      if (const CUnit* unit = FindUnit(*country, m_AttachedArmy); unit != nullptr && unit->IsArmy())
        result = unit->IsTransported();
    if (!result)
      return false;
  }
  // Construction is not compared with anything: a trigger that names it waits for good.
  return m_NavyConstruction == -1 && m_ArmyConstruction == -1 && m_BuildingConstruction == -1;
}

bool CTutorialTrigger::IsTrue(const CEventScope& scope) const
{
  CTutorialHost* host = m_Page != nullptr ? m_Page->GetHost() : nullptr;
  if (host == nullptr)
    return false;
  // At most one selection is tested: a province outranks a fleet name, which outranks an army
  // name, so a lower one is ignored when a higher one is given.
  bool result = true;
  if (m_SelectProvince != -1)
    result = host->TestTutorialState(3, 35, m_SelectProvince, CString());
  else if (!m_SelectNavy.IsEmpty())
    result = host->TestTutorialState(3, 32, 0, m_SelectNavy);
  else if (!m_SelectArmy.IsEmpty())
    result = host->TestTutorialState(3, 31, 0, m_SelectArmy);
  if (m_AI != -1)
    result = host->TestTutorialState(9, 0, m_AI, CString()) && result;
  if (m_PauseGiven)
    result = result && host->IsPaused() == m_Pause;
  // The one args value goes with every window of both lists, and is -1 when the script gives none.
  for (const int32_t view : m_OpenWindows)
    result = host->TestTutorialState(2, view, m_Args, CString()) && result;
  for (const int32_t view : m_CloseWindows)
    result = host->TestTutorialState(1, view, m_Args, CString()) && result;
  // The unit lists are searched only while the screen tests still hold.
  if (result)
    result = TestUnits(scope);
  // A lower camera counts as zoomed in: with 300 here, heights 300 and 250 pass and 301 fails.
  // Given together with a zoom-out of 200, the camera must stay between 200 and 300, both ends
  // included.
  if (m_ZoomIn != -1)
    result = result && host->GetCameraHeight() <= static_cast<float>(m_ZoomIn);
  if (m_ZoomOut != -1)
    result = result && host->GetCameraHeight() >= static_cast<float>(m_ZoomOut);
  return result && CAndTrigger::IsTrue(scope);
}
