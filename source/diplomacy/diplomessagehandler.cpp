/*
 * Shows incoming diplomatic messages as a row of icons, each holding a hidden dialog until the
 * player opens or dismisses it or it lapses. The handler owns the icons, while the container
 * window only displays theirs. Opening and dismissing merely mark an icon as done, and the
 * handler's Update later removes it and lays out the rest. Whenever icons go, the container has to
 * forget their windows before the icons are destroyed. Dismissal and expiry both decline the
 * dialog.
 */
#include "diplomacy/diplomessagehandler.h"

#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/diplomaticaction.h"
#include "gfx/color.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "ingame/tooltiptext.h"
#include "scene/graphicalobject.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cmath>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CPoint<int32_t> LayoutPosition(CGui* gui, const char* name)
{
  // A missing GUI, an unknown name or a type that is not a position gives a default point instead
  // of failing.
  const auto* position = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType(CString(name))) : nullptr;
  return position != nullptr ? CPoint<int32_t>(position->GetPosition().x, position->GetPosition().y)
                             : CPoint<int32_t>();
}

// Every element of the window, sub-windows' too, answers the tooltip group.
void SetScopeEverywhere(CFixedWindow& window, const CString& scope)
{
  window.SetScope(scope);
  for (CGuiObject* child : window.GetChildren())
    child->SetScope(scope);
}
} // namespace

// Works without a window too: if there is no GUI or the template is missing, the icon still keeps
// its dialog and lapses on time.
CDiploIcon::CDiploIcon(CInGameIdler* idler, std::unique_ptr<CTorDialog> dialog, uint32_t kind,
                       CDiploMessageHandler* handler, const CCountryTag& sender)
    : m_Idler(idler), m_Dialog(std::move(dialog)), m_Kind(kind), m_Sender(sender), m_Handler(handler),
      m_OpenObserver(this, &CDiploIcon::OnOpen),
      m_DismissObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CDiploIcon::OnDismiss)
{
  CGui* gui = idler != nullptr ? idler->GetGui() : nullptr;
  if (gui != nullptr && gui->GetType(CString(TEMPLATE)) != nullptr)
    m_Window = gui->CreateWindow(CString(TEMPLATE));
  if (m_Window != nullptr)
  {
    if (CButton* button = GetButton())
    {
      // The kind number selects the button's picture here and the tooltip's type text in
      // GetTypeKey, so the two must stay in step.
      button->SetFrame(static_cast<int32_t>(kind));
      button->AddObserver(&m_OpenObserver);
      button->AddObserver(&m_DismissObserver);
    }
    if (CInstantTextBox* flag = m_Window->GetInstantTextBox(CString("flag")))
      flag->SetText(CString("@") + sender.GetTag());
    if (CIcon* overlay = m_Window->GetIcon(CString("messageicon_bg_overlay")))
      overlay->SetFrame(0);
    // Hidden until Layout gives it a place; an icon that does not fit in the row stays hidden.
    m_Window->Hide();
  }
  if (m_Dialog != nullptr)
    m_Dialog->Hide();
  // A request arrives dated as it was made, which its open proposal keeps in the saved game: the icons a
  // loaded game makes again lapse when the unbroken game's did.
  m_Arrival = Today();
  // Only a diplomacy request with a set date earlier than today moves the arrival back. If today
  // is hour 5000 and the request was made at 4976, blinking and expiry both come 24 hours sooner
  // than if counted from today.
  if (const auto* request = dynamic_cast<const CDiplomacyDialog*>(m_Dialog.get()))
    if (const CTorDate made = request->GetProposal().GetDate(); made.GetHours() > 0 && made < m_Arrival)
      m_Arrival = made;
  m_BlinkFrom = CTorDate::FromHours(m_Arrival.GetHours() + BLINK_HOURS);
  m_Expiry = CTorDate::FromHours(m_Arrival.GetHours() + EXPIRY_HOURS);
  if (m_Window != nullptr)
    SetScopeEverywhere(*m_Window, CString(CDiploMessageHandler::SCOPE));
}

CDiploIcon::~CDiploIcon()
{
  // The GUI may already have gone or destroyed the window, so the pointer is checked against its
  // known objects before it is used.
  if (m_Window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Window))
    return;
  if (CButton* button = GetButton())
  {
    // The observers are members of this icon and must leave the button before they are destroyed
    // with it.
    button->RemoveObserver(&m_OpenObserver);
    button->RemoveObserver(&m_DismissObserver);
  }
  m_Window->Remove();
}

CButton* CDiploIcon::GetButton() const { return m_Window != nullptr ? m_Window->GetButton(CString(BUTTON)) : nullptr; }

CGuiObject* CDiploIcon::GetFlag() const
{
  return m_Window != nullptr ? m_Window->GetInstantTextBox(CString("flag")) : nullptr;
}

void CDiploIcon::SetTransparency(float transparency)
{
  m_Transparency = transparency;
  // The colour stays white, so only the opacity changes. Without a button or a fitting sprite just
  // the stored value is updated.
  if (CButton* button = GetButton())
    if (auto* sprite = dynamic_cast<CGraphicalObject*>(button->GetSprite()))
      sprite->SetColor(CColor(1.0f, 1.0f, 1.0f, transparency), true);
}

// False tells the handler to remove the icon.
bool CDiploIcon::Update(double elapsed)
{
  if (m_Done)
    return false;
  const CTorDate now = Today();
  // Both bounds are exclusive, and at the exact expiry hour the icon neither blinks nor lapses. An
  // icon not yet placed skips blinking but still lapses.
  if (m_Placed && now > m_BlinkFrom && now < m_Expiry)
  {
    // Faint for one tenth out of every five: elapsed 2.53 gives 25, and 25 % 5 is 0, so 0.1;
    // elapsed 2.34 gives 23, remainder 3, so fully opaque.
    const auto tenths = static_cast<int64_t>(std::floor(elapsed * 10.0));
    SetTransparency(tenths % 5 == 0 ? 0.1f : 1.0f);
    return true;
  }
  if (now > m_Expiry)
  {
    // Letting a request lapse counts as declining it. The handler then erases the icon, so this
    // happens once.
    if (m_Dialog != nullptr)
      m_Dialog->OnDecline();
    return false;
  }
  return true;
}

void CDiploIcon::OnOpen()
{
  if (m_Dialog != nullptr && m_Idler != nullptr)
  {
    m_Dialog->Show();
    m_Dialog->BringToFront();
    // The idler takes the dialog over, so it outlives the icon. Show and BringToFront come first
    // because the move empties the pointer.
    m_Idler->AddUpdateable(std::move(m_Dialog));
  }
  m_Dialog.reset();
  // Only marked, not destroyed: this runs inside a callback of the icon's own button, and
  // destroying the icon here would pull the button and observer away beneath it.
  m_Done = true;
}

void CDiploIcon::OnDismiss(CButton*)
{
  if (m_Dialog != nullptr)
    m_Dialog->OnDecline();
  // Update returns on this flag before it reaches the expiry test, so a dismissed dialog is not
  // declined a second time by lapsing.
  m_Done = true;
}

CDiploMessageHandler::CDiploMessageHandler(CInGameIdler* idler, CFixedWindow* container, double start)
    : m_Idler(idler), m_Container(container), m_StartTime(start)
{
}

CDiploMessageHandler::~CDiploMessageHandler() { Clear(); }

void CDiploMessageHandler::AddIcon(std::unique_ptr<CTorDialog> dialog, uint32_t kind, const CCountryTag& sender)
{
  // Taken before the move empties the pointer. It stays usable below because the new icon holds
  // the dialog.
  auto* request = dynamic_cast<CDiplomacyDialog*>(dialog.get());
  m_Icons.push_back(std::make_unique<CDiploIcon>(m_Idler, std::move(dialog), kind, this, sender));
  Layout();
  if (request != nullptr)
    request->PlayArrivalSound();
}

template <typename Place> void CDiploMessageHandler::ForEachFitting(Place&& place) const
{
  CGui* gui = m_Idler != nullptr ? m_Idler->GetGui() : nullptr;
  const int32_t gap = LayoutPosition(gui, OFFSET).x;
  const int32_t room = m_Container != nullptr ? m_Container->GetSize().x : 0;
  int32_t used = 0;
  int32_t placed = 0;
  for (const std::unique_ptr<CDiploIcon>& icon : m_Icons)
  {
    // The gap counts as part of each icon's width, and an icon without a window takes up the gap
    // alone.
    const int32_t width = (icon->GetWindow() != nullptr ? icon->GetWindow()->GetSize().x : 0) + gap;
    // Tests the space used before this icon, not its right edge. With room 100 and width 40, icons
    // go to 0, 40 and 80; the fourth finds 120 used and is left out.
    if (used <= room)
    {
      // Multiplying the icon's own width by the count relies on equal widths, which holds while
      // the windows come from one template.
      place(*icon, width * placed, placed);
      ++placed;
    }
    // Icons left out are added as well, so once the row is full the later ones stay out too.
    used += width;
  }
}

void CDiploMessageHandler::Layout()
{
  if (m_Container == nullptr)
    return;
  // The row is rebuilt from nothing, so icons that were waiting move up as earlier ones disappear.
  m_Container->ClearWindows();
  m_Container->ForgetObjects();
  ForEachFitting(
      [this](CDiploIcon& icon, int32_t x, int32_t index)
      {
        CFixedWindow* window = icon.GetWindow();
        if (window == nullptr)
          return;
        m_Container->AddWindow(CString("diploicon_") + CString(index), window);
        window->SetPositionXY(x, 0);
        window->Show();
        window->ReattachChildren();
        // Allows blinking from now on; an icon without a window returned above and is not marked.
        icon.SetPlaced();
      });
}

void CDiploMessageHandler::Update(double clock)
{
  const double elapsed = clock - m_StartTime;
  if (m_Container != nullptr)
  {
    // Read from the layout on each update, so the container follows a changed position without a
    // new Layout.
    const CPoint<int32_t> start = LayoutPosition(m_Idler != nullptr ? m_Idler->GetGui() : nullptr, START);
    m_Container->SetPositionXY(start.x, start.y);
    ForEachFitting(
        [](CDiploIcon& icon, int32_t x, int32_t)
        {
          if (CFixedWindow* window = icon.GetWindow())
          {
            window->SetPositionXY(x, 0);
            window->ReattachChildren();
          }
        });
  }
  // Icons are collected first and erased after the loop, since their windows must leave the
  // container before the destructors run.
  std::vector<CDiploIcon*> gone;
  for (const std::unique_ptr<CDiploIcon>& icon : m_Icons)
    if (!icon->Update(elapsed))
      gone.push_back(icon.get());
  if (gone.empty())
    return;
  // The container forgets its windows before any of them is killed; the layout gives the rest back.
  if (m_Container != nullptr)
  {
    m_Container->ClearWindows();
    m_Container->ForgetObjects();
  }
  std::erase_if(m_Icons, [&gone](const std::unique_ptr<CDiploIcon>& icon)
                { return std::find(gone.begin(), gone.end(), icon.get()) != gone.end(); });
  Layout();
}

const char* CDiploMessageHandler::GetTypeKey(uint32_t kind)
{
  switch (kind)
  {
  case 1: return "ICON_PEACE";
  case 2: return "ICON_ALLIANCE";
  case 4: return "ICON_ASKMIL";
  case 5: return "ICON_OFFACC";
  case 6: return "ICON_CALLALLY";
  case 7: return "ICON_NAP";
  case 8: return "INVITEFACTIONTITLE";
  case 9: return "ICON_EXPEDITION";
  case 10: return "ICON_LICENCE";
  case 11: return "ALLOWDEBTTITLE";
  // Kinds without a key, such as 3, get no tooltip.
  default: return nullptr;
  }
}

SToolTipText CDiploMessageHandler::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  // Needed before the search: GetButton and GetFlag answer null for an icon without a window, so a
  // null element would match it.
  if (element == nullptr)
    return tip;
  const auto found = std::find_if(m_Icons.begin(), m_Icons.end(),
                                  [element](const std::unique_ptr<CDiploIcon>& icon)
                                  { return icon->GetButton() == element || icon->GetFlag() == element; });
  if (found == m_Icons.end())
    return tip;
  const CDiploIcon& icon = **found;
  const char* type = GetTypeKey(icon.GetKind());
  if (type == nullptr)
    return tip;
  LocalisedText text = GetText(TEXT_TAG, "DIPLOICON_TIP");
  text.SetArgument(CString("TYPE"), Localised(type));
  text.SetArgument(CString("NATION"), icon.GetSender().GetName());
  // The date shown is when the request lapses, not when it arrived.
  text.SetArgument(CString("DATE"), icon.GetExpiry().ToLongText());
  tip.title = text.ToString(GetDisplayGrammar());
  return tip;
}

void CDiploMessageHandler::Clear()
{
  // The GUI may have destroyed the container before the handler, so it is used only while still
  // known.
  if (m_Container != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Container))
  {
    m_Container->ClearWindows();
    m_Container->ForgetObjects();
  }
  // Comes after the container has let go of the windows, because each icon's destructor removes
  // its own. It runs even when the container is gone.
  m_Icons.clear();
}
