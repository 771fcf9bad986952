/*
 * Records a page's script keys in plain fields and later replays them as requests to the screen's
 * host. Reading touches nothing on screen; Execute sends the requests in a fixed order and
 * finishes with the ordinary effects kept by the base class. While the page waits,
 * ReapplyEachFrame repeats the window and speed parts, which may have changed since. View and
 * map-mode words become numbers during reading, through two tables that share one lookup.
 */
#include "screens/tutorial/tutorialeffect.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "screens/tutorial/tutorialhost.h"
#include "screens/tutorial/tutorialpage.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "unit/unittemplate.h"

#include <cstring>

namespace
{
struct SWord
{
  const char* word;
  int32_t number;
};

// The numbers travel as the value of request kinds 1 (close) and 2 (open): "open_window =
// tradeview" stores 21, and Execute sends (2, 21, m_Args). The gap from 31 to 36 holds the
// selection subjects that Execute uses.
constexpr SWord VIEW_WORDS[] = {
  {"all", 16},           {"economyview", 17},           {"technologyview", 18},         {"productionview", 19},
  {"diplomacyview", 20}, {"tradeview", 21},              {"politicsview", 22},           {"missionview", 23},
  {"ideasview", 24},     {"ledgerview", 25},             {"militaryview", 26},           {"deployment", 27},
  {"build_building_view", 28}, {"build_ship_view", 29},  {"div_designer_view", 30},      {"provinceview_buildings", 37},
  {"provinceview_regiment", 38}, {"provinceview_ship", 39}, {"macrobuild_build", 40},    {"macrobuild_units", 41},
  {"tradenode", 42}};

// Numbering starts at 1 because 0 in m_MapMode means that no map mode was given.
constexpr SWord MAP_MODE_WORDS[] = {
  {"terrain", 1},  {"political", 2},  {"trade", 3},    {"region", 4},      {"imperial", 5},
  {"diplomatic", 6}, {"dominance", 7}, {"logistics", 8}, {"revolt", 9},     {"economy", 10},
  {"manpower", 11}, {"fort_level", 12}, {"supply", 13}, {"theatre", 14},    {"strength", 15}};

// Exact, case-sensitive search in table order. An unknown word is logged and yields the caller's
// fallback, so reading goes on.
template <size_t N> int32_t Lookup(const SWord (&words)[N], const CString& word, int32_t otherwise)
{
  for (const SWord& entry : words)
    if (std::strcmp(entry.word, word.GetCharPtr()) == 0)
      return entry.number;
  KLOG(LOG_ERROR) << "Invalid argument to tutorial function: " << word << std::endl;
  return otherwise;
}
}

// The token's type is tested before any number is read, because the keyword is not a number. "all"
// stores -5, which stays distinct from the -1 of a key never given; "3" stores 3.
void ReadTutorialNumberOr(ScriptReader& reader, int32_t keyword, int32_t& out)
{
  if (reader.GetValueToken().IsType(keyword))
    out = CTutorialEffect::ALL;
  else
    reader.ReadInt(out);
}

int32_t TutorialViewNumber(const CString& word) { return Lookup(VIEW_WORDS, word, 0); }

// The fallback 1 is the number of "terrain", so a misspelt mode still makes Execute send a
// map-mode request.
int32_t TutorialMapModeNumber(const CString& word) { return Lookup(MAP_MODE_WORDS, word, 1); }

void CTutorialEffect::CBox::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_MAX)
    reader.ReadVector3(max);
  else if (key == KEYWORD_MIN)
    reader.ReadVector3(min);
  else
    CPersistent::ReadMember(reader, key);
}

// The page is not owned: CTutorialPage makes its effect and passes itself. A null page is accepted
// and leaves only the ordinary effects to run.
CTutorialEffect::CTutorialEffect(CTutorialPage* page) : m_Page(page) {}

CTutorialEffect::~CTutorialEffect() = default;

void CTutorialEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  // Used by the keys whose value is a word: the map mode, the windows and the outliner sections.
  const CString word = reader.GetValueToken().GetString();
  switch (key)
  {
  case KEYWORD_PAUSEABLE: reader.ReadBool(m_Pauseable); return;
  case KEYWORD_LOCK_ZOOM: reader.ReadBool(m_LockZoom); return;
  case KEYWORD_RESET_LOCK_BOX: reader.ReadBool(m_ResetLockBox); return;
  case KEYWORD_ALLOW_SELECT_PROVINCE: reader.ReadBool(m_AllowSelectProvince); return;
  case KEYWORD_ALLOW_SELECT_ARMY: reader.ReadBool(m_AllowSelectArmy); return;
  case KEYWORD_ALLOW_SELECT_NAVY: reader.ReadBool(m_AllowSelectNavy); return;
  case KEYWORD_ALLOW_SELECT_AIR: reader.ReadBool(m_AllowSelectAir); return;
  case KEYWORD_PAUSE: reader.ReadBool(m_Pause); return;
  case KEYWORD_KEEP_WINDOW_OPEN: reader.ReadBool(m_KeepWindowOpen); return;
  case KEYWORD_KEEP_WINDOW_CLOSED: reader.ReadBool(m_KeepWindowClosed); return;
  case KEYWORD_DISBAND_PLAYER_UNITS: reader.ReadBool(m_DisbandPlayerUnits); return;
  case KEYWORD_AI: reader.ReadBool(m_AI); return;
  case KEYWORD_INSTANT_BUILD: reader.ReadBool(m_InstantBuild); return;
  case KEYWORD_INSTANT_COLONY: reader.ReadBool(m_InstantColony); return;
  case KEYWORD_SELECT_PROVINCE: reader.ReadInt(m_SelectProvince); return;
  case KEYWORD_GOTO: reader.ReadInt(m_Goto); return;
  case KEYWORD_ZOOM: reader.ReadInt(m_Zoom); return;
  case KEYWORD_SELECT_UNITS: reader.ReadInt(m_SelectUnits); return;
  case KEYWORD_SPEED: reader.ReadInt(m_Speed); return;
  case KEYWORD_MAX_SPEED: reader.ReadInt(m_MaxSpeed); return;
  case KEYWORD_FLAG: reader.ReadInt(m_Flag); return;
  case KEYWORD_ARGS: reader.ReadInt(m_Args); return;
  case KEYWORD_CLEAR_NAVY_CONSTRUCTION: ReadTutorialNumberOr(reader, KEYWORD_ALL, m_ClearNavyConstruction); return;
  case KEYWORD_CLEAR_ARMY_CONSTRUCTION: ReadTutorialNumberOr(reader, KEYWORD_ALL, m_ClearArmyConstruction); return;
  case KEYWORD_CLEAR_BUILDING_CONSTRUCTION:
    ReadTutorialNumberOr(reader, KEYWORD_ALL, m_ClearBuildingConstruction);
    return;
  case KEYWORD_SELECT_ARMY: reader.ReadString(m_SelectArmy); return;
  case KEYWORD_SELECT_NAVY: reader.ReadString(m_SelectNavy); return;
  case KEYWORD_MAPMODE: m_MapMode = TutorialMapModeNumber(word); return;
  // Window keys may be repeated; each one appends, and Execute follows the script's order.
  case KEYWORD_CLOSE_WINDOW: m_CloseWindows.push_back(TutorialViewNumber(word)); return;
  case KEYWORD_OPEN_WINDOW: m_OpenWindows.push_back(TutorialViewNumber(word)); return;
  // Show and hide share one list so that their order survives: hiding "all" and then showing one
  // section leaves that section visible.
  case KEYWORD_OUTLINER_SHOW: m_Outliner.push_back({word, true}); return;
  case KEYWORD_OUTLINER_HIDE: m_Outliner.push_back({word, false}); return;
  case KEYWORD_LOCK_CAMERA_TO_BOX:
    m_LockBoxGiven = true;
    reader.ReadObject(m_LockBox);
    return;
  case KEYWORD_ARMY:
  case KEYWORD_NAVY: m_Units.push_back(ReadUnitTemplate(reader, key)); return;
  // Keys not known here go to the base class, so ordinary effects can stand in the same block.
  default: CEffect::ReadMember(reader, key); return;
  }
}

void CTutorialEffect::Execute(CEventScope& scope, int32_t value) const
{
  // Without a page or host the screen steps are skipped, but the base effect at the end still
  // runs.
  CTutorialHost* host = m_Page != nullptr ? m_Page->GetHost() : nullptr;
  if (host != nullptr)
  {
    if (m_Flag != -1)
      m_Page->SetFlag(m_Flag);
    // Sent on every entry, not only when the key is given. As m_AI defaults to true, a page
    // without the key undoes an earlier page's "ai = no".
    host->HandleTutorialRequest(9, 0, m_AI ? 1 : 0);
    // Closing comes before opening, so a view named in both lists is opened last.
    for (const int32_t view : m_CloseWindows)
      host->HandleTutorialRequest(1, view, m_Args);
    for (const int32_t view : m_OpenWindows)
      host->HandleTutorialRequest(2, view, m_Args);
    if (m_Zoom != -1)
      host->SetCameraHeight(static_cast<float>(m_Zoom));
    // Also sent when false, which releases a lock left by an earlier page.
    host->SetZoomLocked(m_LockZoom);
    if (m_DisbandPlayerUnits)
      host->HandleTutorialRequest(7, 16, 0);
    // One selection at most is sent, the first given in this order. With select_province = 12 and
    // a select_army name, only (3, 35, 12) goes out.
    if (m_SelectProvince >= 1)
      host->HandleTutorialRequest(3, 35, m_SelectProvince);
    else if (m_SelectUnits >= 1)
      host->HandleTutorialRequest(3, 36, m_SelectUnits);
    else if (!m_SelectArmy.IsEmpty())
      host->HandleTutorialRequest(3, 31, 0, 0, m_SelectArmy);
    else if (!m_SelectNavy.IsEmpty())
      host->HandleTutorialRequest(3, 32, 0, 0, m_SelectNavy);
    if (m_Goto > 0)
      host->CenterOnProvince(m_Goto);
    // Request 5 carries no wanted state, so it is sent only when the current state differs.
    // m_Pause defaults to true: a page without the key asks for a pause if the game is running.
    if (host->IsPaused() != m_Pause)
      host->HandleTutorialRequest(5, 0, 0);
    if (m_MapMode != 0)
      host->HandleTutorialRequest(6, m_MapMode, 0);
    // A template whose place is not on the map builds nothing: its unit would only be destroyed again.
    for (const std::shared_ptr<const CUnitTemplate>& unit : m_Units)
      if (unit->GetLocation() != 0)
        host->PlaceUnit(unit, unit->GetCountry().IsValid() ? unit->GetCountry() : scope.GetFromCountry());
    // Speeds run from 0 to 4; the default -1 falls outside and leaves the speed alone.
    if (m_Speed >= 0 && m_Speed < 5)
      host->SetGameSpeed(m_Speed);
    for (const SOutlinerEntry& entry : m_Outliner)
      host->ShowOutlinerSection(entry.name, entry.show);
    // Subject 0 goes first on every entry, then one request for each forbidden kind:
    // "allow_select_army = no" adds (4, 31, 0).
    host->HandleTutorialRequest(4, 0, 0);
    const std::pair<bool, int32_t> locks[] = {
      {m_AllowSelectArmy, 31}, {m_AllowSelectNavy, 32}, {m_AllowSelectAir, 33}, {m_AllowSelectProvince, 35}};
    for (const auto& [allowed, subject] : locks)
      if (!allowed)
        host->HandleTutorialRequest(4, subject, 0);
  }
  CEffect::Execute(scope, value);
}

// Called by the page's CheckTriggers on each frame that does not finish the page. It changes no
// fields, so it can be repeated freely.
void CTutorialEffect::ReapplyEachFrame() const
{
  CTutorialHost* host = m_Page != nullptr ? m_Page->GetHost() : nullptr;
  if (host == nullptr)
    return;
  if (m_KeepWindowClosed)
    for (const int32_t view : m_CloseWindows)
      host->HandleTutorialRequest(1, view, 0);
  if (m_KeepWindowOpen)
    for (const int32_t view : m_OpenWindows)
      host->HandleTutorialRequest(2, view, 0);
  // The comparison avoids issuing a speed command every frame. Any difference counts: with
  // max_speed = 2, both 4 and 1 are set back to 2.
  if (m_MaxSpeed >= 0 && m_MaxSpeed < 5 && host->GetGameSpeed() != m_MaxSpeed)
    host->SetGameSpeed(m_MaxSpeed);
}
