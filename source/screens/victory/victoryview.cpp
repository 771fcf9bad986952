/*
 * Owns the victory window through its life: builds it from the layout, binds its close buttons to
 * Hide and fills it through the functions of victoryfigures. Reload serves both the first build
 * and later layout changes, and Release undoes it. Show and the regular calls both reach Refresh
 * through Update, which the kept day holds back.
 */
#include "screens/victory/victoryview.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "screens/ingamescreen.h"
#include "screens/victory/triggeredmodifiersview.h"
#include "screens/victory/victoryfigures.h"
#include "state/currentgamestate.h"

namespace
{
constexpr const char* FACTION_KEYS[] = {"allies", "comintern"};

// The gui may have destroyed a window whose pointer is still held here, so it is asked whether it
// knows the object before the pointer is used.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

} // namespace

CVictoryConditionsView::CVictoryConditionsView(CInGameScreen& screen)
    : CReloadableInterface(GetWindowSourceFile(screen.GetGui(), WINDOW)), m_Screen(screen),
      m_Modifiers(std::make_unique<CTriggeredModifiersView>(screen))
{
  Reload();
}

CVictoryConditionsView::~CVictoryConditionsView()
{
  // The modifiers view goes first, while this view's window still stands.
  m_Modifiers.reset();
  Release();
}

void CVictoryConditionsView::Release()
{
  // The buttons are detached while they still exist; removing the window first would take them
  // away.
  m_Bindings.DetachAll(m_Screen.GetGui());
  if (IsLive(m_Window))
    m_Window->Remove();
  m_Window = nullptr;
}

bool CVictoryConditionsView::Reload()
{
  // A changed layout neither opens nor closes the view.
  const bool shown = IsLive(m_Window) && m_Window->IsVisible();
  // Visibility has to be read before this, because Release clears the window pointer. On the first
  // build there is no window, so the view starts hidden.
  Release();
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window != nullptr)
  {
    for (const char* name : {"close_button", "close_button2"})
      m_Bindings.Attach(m_Window, name, m_CloseGlue);
    ShowWindowInFront(*m_Window, shown);
  }
  m_LastDay = -1;
  return true;
}

bool CVictoryConditionsView::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CVictoryConditionsView::Show()
{
  if (m_Window == nullptr)
    return;
  ShowWindowInFront(*m_Window, true);
  Update();
}

void CVictoryConditionsView::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CVictoryConditionsView::Update()
{
  // The day is asked for last because asking uses it up: a hidden view would otherwise spend the
  // day and open with old figures.
  if (IsVisible() && m_Screen.GetPlayerTag().GetIndex() != 0 && TakeNewGameDay(m_LastDay))
    Refresh();
}

void CVictoryConditionsView::Refresh()
{
  if (m_Window == nullptr)
    return;
  for (const char* key : FACTION_KEYS)
    FillFactionProgress(*m_Window, CString(key));
  FillNonAlignedProgress(*m_Window);
  if (const CCountry* player = m_Screen.GetPlayerTag().GetCountry())
    FillCountryRows(*m_Window, *player);
  FillTopList(*m_Window);
}

int32_t CVictoryConditionsView::SharePercent(CFixedPoint share) { return VictorySharePercent(share); }

CFixedPoint CVictoryConditionsView::FactionShare(const CString& factionKey) { return FactionShareOfWorld(factionKey); }

CFixedPoint CVictoryConditionsView::NonAlignedShare() { return NonAlignedShareOfWorld(); }

SToolTipText CVictoryConditionsView::GetTooltip(const CGuiObject* element) const
{
  return m_Window != nullptr ? GetVictoryTooltip(*m_Window, m_Screen.GetPlayerTag(), element) : SToolTipText();
}
