// The in-game screen's side of the scripted tutorial: it runs one, answers its questions and does its requests.
#include "audio/sound.h"
#include "commands/templateunitcommand.h"
#include "core/random.h"
#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/torgui.h"
#include "ingame/mapcamera.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/country/productionview.h"
#include "screens/divisiondesigner/divisiondesigner.h"
#include "screens/ingamescreen.h"
#include "screens/ledger/statisticsledger.h"
#include "screens/outliner/outliner.h"
#include "screens/quitdialog.h"
#include "screens/shipbuilder/shipbuilder.h"
#include "screens/sidemenu/sidemenu.h"
#include "screens/topbar.h"
#include "screens/tutorial/tutorial.h"
#include "screens/tutorial/tutorialhost.h"
#include "screens/tutorial/tutorialrequest.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// Country screens by index.
constexpr int32_t DIPLOMACY = 0;
constexpr int32_t PRODUCTION = 1;
constexpr int32_t TECHNOLOGY = 2;
constexpr int32_t POLITICS = 3;
constexpr int32_t ECONOMY = 5;
// Indexes the side menus for GetSideMenu, a separate numbering from the country screens, so
// sharing 5 with ECONOMY is no clash.
constexpr int32_t DEPLOYMENT_MENU = 5;

// Null when the view is absent or of another type, since dynamic_cast passes null through; callers
// must test the result.
CProductionView* GetProduction(const CInGameScreen& screen)
{
  return dynamic_cast<CProductionView*>(screen.GetCountryView(PRODUCTION));
}

bool IsDivisionDesignerOpen(const CInGameScreen& screen)
{
  const CProductionView* production = GetProduction(screen);
  return production != nullptr && production->GetDivisionDesigner() != nullptr &&
         production->GetDivisionDesigner()->IsOpen();
}

bool IsShipBuilderOpen(const CInGameScreen& screen)
{
  const CProductionView* production = GetProduction(screen);
  return production != nullptr && production->GetShipBuilder() != nullptr && production->GetShipBuilder()->IsOpen();
}

// The ledger has no open flag here: the mere presence of the ledger object in the top bar counts
// as open.
bool IsLedgerOpen(const CInGameScreen& screen)
{
  return screen.GetTopBar() != nullptr && screen.GetTopBar()->GetLedger() != nullptr;
}

void ToggleLedger(const CInGameScreen& screen)
{
  if (screen.GetTopBar() != nullptr)
    screen.GetTopBar()->ToggleLedger();
}

// The country screen a view subject is tested on; -1 for none.
int32_t TestedScreen(int32_t subject)
{
  switch (subject)
  {
  // Both subjects are answered by the production view, so neither can be told from the other by a
  // test.
  case 17:
  case 19: return PRODUCTION;
  case 18: return TECHNOLOGY;
  case 20: return DIPLOMACY;
  case 22: return POLITICS;
  default: return -1;
  }
}

// The screen that is shown to open or close it (economy is tested on production, shown through its own).
int32_t ShownScreen(int32_t subject) { return subject == 17 ? ECONOMY : TestedScreen(subject); }

// Tutorial map numbers to the screen's map modes; -1 for those that select none.
int32_t MapModeOf(int32_t number)
{
  // The mapping does not keep the order (4 gives 3 but 6 gives 2, and 14 gives 8), so it cannot be
  // replaced by an offset.
  switch (number)
  {
  case 1: return 0;
  case 2: return 1;
  case 6: return 2;
  case 4: return 3;
  case 8: return 4;
  case 14: return 8;
  case 15: return 9;
  default: return -1;
  }
}

// Adapter through which CTutorial reaches the running game without knowing the screen. Requests
// and questions are packed into STutorialRequest and sent back to the screen's own methods; the
// rest reads or changes the camera, speed, outliner and sound directly. It holds the screen by
// reference, so the screen must outlive it.
class CInGameTutorialHost : public CTutorialHost
{
public:
  explicit CInGameTutorialHost(CInGameScreen& screen) : m_Screen(screen) {}

  void HandleTutorialRequest(int32_t kind, int32_t value, int32_t x, int32_t y, const CString& name) override
  {
    STutorialRequest request;
    request.kind = kind;
    request.subject = value;
    // Actions read their operand from the value field, and it is y that lands there; the parameter
    // called value becomes the subject.
    request.value = y;
    request.text = name;
    m_Screen.RunTutorialAction(request);
  }
  bool TestTutorialState(int32_t kind, int32_t value, int32_t argument, const CString& name) override
  {
    STutorialRequest request;
    request.kind = kind;
    request.subject = value;
    // Conditions read their operand from number, whereas actions read it from value, so the two
    // fields are not interchangeable.
    request.number = argument;
    request.text = name;
    return m_Screen.QueryTutorialCondition(request);
  }
  bool IsPaused() const override { return m_Screen.IsPaused(); }
  float GetCameraHeight() const override
  {
    const CMapCamera* camera = m_Screen.GetMapCamera();
    // Without a camera the height reads as 0, and the setters below do nothing.
    return camera != nullptr ? camera->GetHeight() : 0.0f;
  }
  void SetCameraHeight(float height) override
  {
    if (CMapCamera* camera = m_Screen.GetMapCamera())
      camera->SetHeight(height);
  }
  void SetZoomLocked(bool locked) override
  {
    if (CMapCamera* camera = m_Screen.GetMapCamera())
      camera->SetZoomLocked(locked);
  }
  void CenterOnProvince(int32_t province) override { m_Screen.CenterOnProvinceIndex(province); }
  int32_t GetGameSpeed() const override
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    return state != nullptr ? state->GetSpeed() : 0;
  }
  // Speed steps go by command; the steps for a target are posted once, until the game reaches it.
  void SetGameSpeed(int32_t speed) override
  {
    const int32_t current = GetGameSpeed();
    // The target has been reached, so it is forgotten; otherwise a later request for the same
    // speed, after the player changed it, would be taken as still pending.
    if (current == m_RequestedSpeed)
      m_RequestedSpeed = -1;
    if (speed == current || speed == m_RequestedSpeed)
      return;
    // Going from 2 to 4 posts two speed-ups and remembers 4. Calls repeated while the game still
    // reports 2 or 3 return above instead of stacking further steps.
    m_RequestedSpeed = speed;
    for (int32_t step = current; step < speed; ++step)
      m_Screen.RequestSpeedUp();
    for (int32_t step = current; step > speed; --step)
      m_Screen.RequestSlowDown();
  }
  void PlaceUnit(std::shared_ptr<const CUnitTemplate> unit, const CCountryTag& owner) override
  {
    // The unit is created by a command posted to the session, not on the spot; with no session the
    // request is dropped.
    if (CSession* session = m_Screen.GetSession())
      session->PostCommand(std::make_unique<CTemplateUnitCommand>(std::move(unit), owner));
  }
  void ShowOutlinerSection(const CString& name, bool show) override
  {
    COutLiner* outliner = m_Screen.GetTopBar() != nullptr ? m_Screen.GetTopBar()->GetOutLiner() : nullptr;
    if (outliner == nullptr)
      return;
    // The name "all" is reserved and switches every section at once; other names address one
    // section.
    if (name == "all")
      outliner->SetAllToggles(show);
    else
      outliner->SetToggle(name, show);
  }
  bool IsInGameMenuVisible() const override
  {
    return m_Screen.GetInGameMenu() != nullptr && m_Screen.GetInGameMenu()->IsVisible();
  }
  CCountryTag GetPlayerTag() const override { return m_Screen.GetPlayerTag(); }
  void PlayHintSound() override
  {
    CSound* device = GetSoundDevice();
    const int32_t sound = GetSoundIndex(CString("hint"), false);
    if (device == nullptr || sound < 0)
      return;
    // A hint that is still sounding is stopped first, so that two hints in quick succession
    // restart the sound.
    if (device->IsPlaying(sound))
      device->Stop(sound);
    device->PlayDefault(sound);
  }
  void OpenQuitDialog() override
  {
    // The selection is dropped before the dialog comes up. The dialog call needs its leading ::
    // because this method has the same name and would hide the free function.
    m_Screen.ClearSelection();
    ::OpenQuitDialog(m_Screen, CQuitDialog::RESIGN);
  }
  CGui* GetGui() const override { return m_Screen.GetGui(); }
  // CTutorial passes this as the parent of its minimized bar, which therefore gets no parent
  // object.
  C2dObject* GetGuiRoot() const override { return nullptr; }

private:
  // Not owned; the screen itself owns the tutorial that owns this host.
  CInGameScreen& m_Screen;
  // Speed whose steps are posted but not yet reached; -1 when nothing is pending.
  int32_t m_RequestedSpeed = -1;
};
}

void CInGameScreen::StartTutorial(int32_t start, int32_t chapter)
{
  // The old tutorial goes first, so its windows are closed before a new one creates its own. With
  // start 0 this is all that happens, which makes the call the way to stop a tutorial.
  m_Tutorial.reset();
  // Its effects change the game without commands: a game of this machine alone only.
  if (start == 0 || IsMultiplayer())
    return;
  // Cleared only on a real start, so stopping with start 0 leaves the flag as it was.
  m_TutorialFinished = false;
  m_Tutorial = std::make_unique<CTutorial>(std::make_unique<CInGameTutorialHost>(*this));
  // Chapters are numbered by their index, which may leave gaps.
  m_Tutorial->StartChapter(m_Tutorial->FindPosition(std::max(chapter, 1)));
}

// Called repeatedly while the game runs. The random mode flag is turned off around each stretch of
// tutorial work and must be turned on again before returning, so no early return may be added
// between the two calls.
void CInGameScreen::UpdateTutorial()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // A tutorial game starts its chapter; the tutorial's own draws stay off the game's random mode.
  if (state != nullptr && state->IsAIStopped() && m_Tutorial == nullptr && !m_TutorialFinished)
  {
    SetRandomModeFlag(false);
    StartTutorial(1, state->GetTutorialChapter());
    SetRandomModeFlag(true);
  }
  if (m_Tutorial == nullptr)
    return;
  SetRandomModeFlag(false);
  if (m_Tutorial->Update())
  {
    // The tutorial is destroyed only after its Update has returned. Leaving is merely requested,
    // so the finished flag has to keep the block above from starting the chapter again in the
    // meantime.
    StartTutorial(0, 0);
    m_TutorialFinished = true;
    RequestLeaveGame();
  }
  SetRandomModeFlag(true);
}

// Fills no text, so it does not suit selecting units by name (kind 3, subjects 31 and 32), which
// compares against the request's text.
void CInGameScreen::ApplyTutorialAction(int32_t kind, int32_t subject, int32_t value)
{
  STutorialRequest request;
  request.kind = kind;
  request.subject = subject;
  request.value = value;
  RunTutorialAction(request);
}

// Kind 1 asks whether something is closed, 2 whether it is open and 3 whether something is
// selected. Unknown kinds and subjects answer false.
bool CInGameScreen::QueryTutorialCondition(const STutorialRequest& request)
{
  if (request.kind == 1 || request.kind == 2)
  {
    const bool wanted = request.kind == 2;
    const int32_t screen = TestedScreen(request.subject);
    // Kind 1 with subject 18 makes wanted false, so the answer is true exactly while the
    // technology screen is closed.
    if (screen >= 0)
      return IsCountryViewOpen(screen) == wanted;
    switch (request.subject)
    {
    case 27:
    {
      const CSideMenu* menu = GetSideMenu(DEPLOYMENT_MENU);
      return (menu != nullptr && menu->IsOpen()) == wanted;
    }
    case 29: return IsShipBuilderOpen(*this) == wanted;
    case 30: return IsDivisionDesignerOpen(*this) == wanted;
    case 25: return IsLedgerOpen(*this);
    default: return false;
    }
  }
  if (request.kind != 3)
    return false;
  switch (request.subject)
  {
  case 35:
  {
    // With nothing selected the answer is false, even for -5.
    const CProvince* province = GetSelectedProvince();
    // "any" (-5) waits for any province.
    return province != nullptr && (request.number == -5 || province->GetId() == request.number);
  }
  case 36:
  {
    const CSelection& selection = GetSelection();
    const CSelectable* first = selection.GetFirst();
    // An empty selection must fail here, because the loop below would run zero times and report
    // success.
    if (first == nullptr || first->GetSelectionKind() < 0 || first->GetSelectionKind() > 2)
      return false;
    // Every selected object has to be a unit standing in the wanted province; one stray unit fails
    // the whole test.
    for (const CSelectable* object : selection.GetList())
    {
      const CUnit* unit = dynamic_cast<const CUnit*>(object);
      if (unit == nullptr || unit->GetLocation() == nullptr || unit->GetLocation()->GetId() != request.number)
        return false;
    }
    return true;
  }
  case 31:
  case 32:
  {
    // The type and the exact name must both match, so a navy bearing the army's name does not
    // satisfy subject 31.
    const CUnit* unit = GetSelectedUnit();
    return unit != nullptr && (request.subject == 31 ? unit->IsArmy() : unit->IsNavy()) &&
           unit->GetName() == request.text;
  }
  default: return false;
  }
}

// Kind 1 closes, 2 opens, 3 selects, 4 limits what may be selected, 5 pauses and 6 changes the map
// mode. Subject numbers mean different things per kind, and unknown ones do nothing.
void CInGameScreen::RunTutorialAction(const STutorialRequest& request)
{
  const int32_t subject = request.subject;
  switch (request.kind)
  {
  case 1:
    if (subject == 16)
    {
      CloseSideMenus();
      CloseOrdersView();
      ClearSelection();
      HideProvinceView();
      if (CGuiObject* log = m_Gui != nullptr ? m_Gui->FindObjectByName(CString("messagelog_window")) : nullptr;
          log != nullptr && log->IsVisible())
        ToggleMessageLog();
      // Showing the view that is already open closes it, hence the check that one is open.
      if (IsAnyCountryViewOpen())
        ShowCountryView(GetCurrentCountryView());
    }
    else if (TestedScreen(subject) >= 0)
    {
      // ShowCountryView acts as a toggle, so it may run only while the tested screen is open; kind
      // 2 has the opposite guard for the same reason.
      if (IsCountryViewOpen(TestedScreen(subject)))
        ShowCountryView(ShownScreen(subject));
    }
    else if (subject == 25)
      ToggleLedger(*this);
    else if (subject == 30 && IsDivisionDesignerOpen(*this))
    {
      // The first call closes the production screen together with its designer, the second brings
      // the screen back without it.
      ShowCountryView(PRODUCTION);
      ShowCountryView(PRODUCTION);
    }
    return;
  case 2:
    if (TestedScreen(subject) >= 0)
    {
      if (!IsCountryViewOpen(TestedScreen(subject)))
        ShowCountryView(ShownScreen(subject));
    }
    else if (subject == 25)
      ToggleLedger(*this);
    else if (subject == 30)
      if (CProductionView* production = GetProduction(*this))
        production->OpenDivisionDesigner();
    return;
  case 3:
    if (subject == 35 || subject == 36)
    {
      // Menus and panels are closed before the province is looked up, so this happens even when
      // the number matches none.
      CloseSideMenus();
      CloseTransientPanels();
      const CCurrentGameState* state = CCurrentGameState::GetExisting();
      CProvince* province = state != nullptr ? state->GetProvince(request.value) : nullptr;
      if (province == nullptr)
        return;
      if (subject == 35)
      {
        if (GetSelection().CanAdd(*province))
          GetSelection().Add(*province);
        return;
      }
      const int32_t player = GetPlayerTag().GetIndex();
      // The units are copied before selecting, so the second loop does not depend on the
      // province's own list staying unchanged while Add runs.
      std::vector<CUnit*> units;
      for (CUnit* unit : province->GetUnits())
        units.push_back(unit);
      for (CUnit* unit : units)
        if (unit->GetOwner().GetIndex() == player && GetSelection().CanAdd(*unit))
          GetSelection().Add(*unit);
    }
    else if (subject == 31 || subject == 32)
    {
      const CCountry* country = GetPlayerTag().GetCountry();
      if (country == nullptr)
        return;
      std::vector<CUnit*> units;
      for (CUnit* unit : country->GetUnits())
        units.push_back(unit);
      for (CUnit* unit : units)
        if ((subject == 31 ? unit->IsArmy() : unit->IsNavy()) && unit->GetName() == request.text &&
            GetSelection().CanAdd(*unit))
          GetSelection().Add(*unit);
    }
    return;
  case 4:
    // Subject 0 lifts all limits. The other subjects only forbid kinds, so successive requests add
    // up until 0 is sent.
    if (subject == 0)
      GetSelection().AllowAllKinds();
    else if (subject == 31)
      GetSelection().SetKindAllowed(0, false);
    else if (subject == 32)
    {
      GetSelection().SetKindAllowed(1, false);
      GetSelection().SetKindAllowed(4, false);
    }
    else if (subject == 33)
    {
      GetSelection().SetKindAllowed(2, false);
      GetSelection().SetKindAllowed(8, false);
    }
    else if (subject == 35)
      GetSelection().SetKindAllowed(3, false);
    return;
  case 5:
    // As the pause key: only in a game of one player.
    if (!IsMultiplayer())
      RequestPause();
    return;
  case 6:
    // Subject 14 selects mode 8; a number without a mode, such as 3, leaves the map as it is.
    if (const int32_t mode = MapModeOf(subject); mode >= 0)
      SelectMapMode(mode);
    return;
  default: return;
  }
}
