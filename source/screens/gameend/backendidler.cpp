/*
 * Runs the closing screen from the game state as it stands when the game ends. Start creates the
 * render view and the window, fills the window from that state and picks the music; Update then
 * feeds the queued input to the GUI and draws each frame. The exit button reaches OnExit, which
 * resets the world through one hook and gives the application the controller made by the other.
 * Stop releases what Start made and has to run before this object is deleted, since the button
 * refers to an observer that lives inside it.
 */
#include "screens/gameend/backendidler.h"

#include "app/systemsettings.h"
#include "app/application.h"
#include "audio/music.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/packedposition.h"
#include "gui/torgui.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "screens/victory/victoryfigures.h"
#include "state/currentgamestate.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

namespace
{
constexpr int32_t NORMAL_CURSOR = 0;
constexpr int32_t BUSY_CURSOR = 1;
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;
// Where the tooltip stands from the mouse.
constexpr float TOOLTIP_OFFSET_X = 40.0f;
constexpr float TOOLTIP_OFFSET_Y = 20.0f;

// The faction's share of the world's victory points, rounded to a whole percent.
int32_t RoundedShare(const CFaction* faction) { return faction != nullptr ? faction->GetProgressPercent().GetRounded() : 0; }
} // namespace

CBackEndIdler::CBackEndIdler(CTorGraphics* graphics, CTorGui* gui, CTorApplication* application, SExitHooks hooks)
    : m_Graphics(graphics), m_Gui(gui), m_Application(application), m_Hooks(std::move(hooks)),
      m_Camera(std::make_unique<CMapCamera>(graphics)), m_ExitObserver(this, &CBackEndIdler::OnExit)
{
  // The data number of the build version one up.
  if (CApplication* application = ::GetApplication())
  {
    CVersion& version = application->GetBuildVersion();
    // Added as unsigned, so the largest value wraps round instead of overflowing a signed integer:
    // 2147483647 becomes -2147483648. Each construction of this screen adds one.
    version.SetData(static_cast<int32_t>(static_cast<uint32_t>(version.GetData()) + 1u));
  }
  // The model's controller pointers name the in-game controller alone: this screen runs no game.
  if (CMap* map = GetMap())
    map->SetIdler(nullptr);
  CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
  CMessageHandler::Get().Disable();
  m_Timer.reset(GetSystem()->CreateClock());
  if (m_Timer != nullptr)
    m_Timer->Start();
}

CBackEndIdler::~CBackEndIdler() { m_InputEvents.RemoveAll(); }

CGui* CBackEndIdler::GetGui() const { return m_Gui; }

CCountryTag CBackEndIdler::GetPlayerTag() const { return CCurrentGameState::GetInstance()->GetLocalCountry(); }

void CBackEndIdler::Start()
{
  CTorIdler::Start();
  if (m_RenderView == nullptr && m_Graphics != nullptr)
  {
    CPoint<int32_t> screen;
    m_Graphics->GetScreenSize(screen);
    // The aspect ratio is divided as floats, so 1920 by 1080 gives about 1.78; a height of 0 falls
    // back to a ratio of 1.
    m_RenderView = m_Graphics->CreateRenderView(
        Vector3(0.0f, 0.0f, -3.0f), Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), false, FIELD_OF_VIEW,
        screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f, NEAR_PLANE, FAR_PLANE,
        true, 0, PackPosition(screen.x, screen.y));
  }
  if (m_Window == nullptr && m_Gui != nullptr)
    m_Window = m_Gui->CreateWindow(WINDOW);
  if (m_Window != nullptr)
  {
    if (CButton* exit = m_Window->GetButton(EXIT_BUTTON))
      exit->AddObserver(&m_ExitObserver);
    FillFactionProgress(*m_Window, ALLIES);
    FillFactionProgress(*m_Window, COMINTERN);
    FillNonAlignedProgress(*m_Window);
    if (const CCountry* player = GetPlayerTag().GetCountry())
      FillCountryRows(*m_Window, *player);
    FillTopList(*m_Window);
    m_Window->Show();
  }
  PlayClosingMusic();
}

bool CBackEndIdler::IsCountryLost(const CCountryTag& player)
{
  // Index 0 is the null country: it is never looked up, and the null pointer makes the test below
  // answer false.
  const CCountry* country = player.GetIndex() != 0 ? player.GetCountry() : nullptr;
  return country != nullptr && country->GetNumberOfOwnedProvinces() < 1 && !IsRebelTag(player) &&
         !country->IsSelectCountryPending();
}

const char* CBackEndIdler::ChooseMusic(const CCountryTag& player)
{
  const CIdeologyDataBase* ideologies = CIdeologyDataBase::GetInstance();
  const CFaction* allies = ideologies->GetFactionByKey(ALLIES);
  const CFaction* comintern = ideologies->GetFactionByKey(COMINTERN);
  const int32_t alliesShare = RoundedShare(allies);
  const int32_t cominternShare = RoundedShare(comintern);
  // The rounded shares are compared, so 40.6 and 41.2 percent both count as 41 and leave no
  // winner. A faction that is not found counts as 0.
  const CFaction* winner = alliesShare > cominternShare ? allies : cominternShare > alliesShare ? comintern : nullptr;
  const CCountry* country = player.GetCountry();
  const CFaction* own = country != nullptr && country->HasFaction() ? country->GetFaction() : nullptr;
  // A player outside any faction has a null own here, so that player hears the neutral piece, just
  // as a member of the losing side does.
  if (winner == nullptr || !winner->IsValid() || own != winner)
    return NEUTRAL_MUSIC;
  return winner->GetKey() == COMINTERN ? COMINTERN_MUSIC : ALLIES_MUSIC;
}

void CBackEndIdler::PlayClosingMusic() const
{
  const CApplication* application = ::GetApplication();
  const CSystemSettings* settings = application != nullptr ? application->GetSettings() : nullptr;
  CMusic* music = GetMusicDevice();
  // With the master volume at zero the piece is not started at all, rather than played unheard.
  if (settings == nullptr || music == nullptr || settings->GetMasterVolume() <= 0.0f)
    return;
  music->Play(CString(ChooseMusic(GetPlayerTag())));
}

void CBackEndIdler::Update(bool frame)
{
  CTorIdler::Update(frame);
  if (CApplication* application = ::GetApplication())
    application->UpdateSessions();
  if (m_Mouse != nullptr && m_Mouse->Update())
  {
    // A true result from the mouse's update becomes a button event here, ahead of the GUI's
    // update, so that it is handled in this same frame.
    CInputEvent event;
    event.InitMouseButton(m_Mouse, 1, 1);
    m_InputEvents.Append(event);
  }
  if (m_Gui != nullptr)
    m_Gui->Update(m_Mouse, m_Keyboard, m_InputEvents);
  UpdateTooltip();
  // Emptied once the GUI has seen the events; otherwise the same click would be handed over again
  // in the next frame.
  m_InputEvents.RemoveAll();
  if (m_Keyboard != nullptr)
    m_Keyboard->Update();
  DrawFrame(false, m_RenderView, &m_Scene);
}

void CBackEndIdler::OnExit()
{
  if (m_Mouse != nullptr)
    m_Mouse->SetCursor(BUSY_CURSOR);
  // Calling an empty std::function throws, so each hook is tested before its use.
  if (m_Hooks.resetWorld)
    m_Hooks.resetWorld();
  if (m_Mouse != nullptr)
    m_Mouse->SetCursor(NORMAL_CURSOR);
  if (m_Window != nullptr)
    m_Window->Hide();
  // The window goes with Stop. The application stops and deletes this controller when it switches.
  CApplication* application = ::GetApplication();
  // Has to stay the last statement, as no member may be used once the switch has been made.
  if (m_Hooks.createFrontEnd && application != nullptr)
    application->SetIdler(m_Hooks.createFrontEnd());
}

void CBackEndIdler::Stop()
{
  // The GUI is asked whether it still knows the window, because the stored pointer alone does not
  // tell whether the window still exists. The pointer is cleared in either case, so a repeated
  // Stop passes over this block and a later Start makes a new window.
  if (m_Window != nullptr && m_Gui != nullptr && m_Gui->IsKnownObject(m_Window))
  {
    if (CButton* exit = m_Window->GetButton(EXIT_BUTTON))
      exit->RemoveObserver(&m_ExitObserver);
    m_Window->Hide();
    m_Window->Destroy();
  }
  m_Window = nullptr;
  CTorIdler::Stop();
  if (m_RenderView != nullptr)
  {
    if (m_Graphics != nullptr)
      m_Graphics->DeleteRenderView(m_RenderView);
    m_RenderView = nullptr;
    // Takes the view from the map as well, so the map does not keep a pointer to the one just
    // deleted.
    if (CTorGraphicalMap* map = GetGraphicalMap())
      map->SetView(nullptr);
  }
}

void CBackEndIdler::GetElementTooltip(SToolTipText& result, CGuiObject* element)
{
  result = m_Window != nullptr ? GetVictoryTooltip(*m_Window, GetPlayerTag(), element) : SToolTipText();
}

void CBackEndIdler::GetMouseTooltip(SToolTipText& result)
{
  result = SToolTipText();
  if (CGuiObject* element = m_Gui != nullptr ? m_Gui->GetHoverObject() : nullptr)
    GetElementTooltip(result, element);
  const CPoint<int32_t> mouse = m_Mouse != nullptr ? m_Mouse->GetPosition() : CPoint<int32_t>();
  // Written after GetElementTooltip, which replaces the whole result and would wipe the position.
  // A mouse at (100, 50) gives (140, 70), packed into one number.
  result.number = static_cast<int32_t>(PackPosition(static_cast<int32_t>(static_cast<float>(mouse.x) + TOOLTIP_OFFSET_X),
                                                    static_cast<int32_t>(static_cast<float>(mouse.y) + TOOLTIP_OFFSET_Y)));
  result.flag = 1;
}
