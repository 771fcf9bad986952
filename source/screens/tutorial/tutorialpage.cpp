/*
 * Builds the tutorial's page windows from script and runs a page from entry to leaving. Reading
 * only fills fields; TakeChapterDefaults must follow it, since it supplies missing window
 * templates and creates the windows, hidden. Enter runs the page's effect and looks up the GUI
 * objects it works on, CheckTriggers is then polled each frame until it returns true, and Leave
 * undoes the disabling. Button observers only change the page's state, which the polling picks up.
 * GUI objects belong to the GUI and may vanish, so kept pointers are checked with IsKnownObject
 * before they are released or polled.
 */
#include "screens/tutorial/tutorialpage.h"

#include "core/log.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "gui/windowtype.h"
#include "log/logcategories.h"
#include "screens/tutorial/tutorialeffect.h"
#include "screens/tutorial/tutorialhost.h"
#include "screens/tutorial/tutorialtrigger.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/valuelists.h"
#include "text/localisedtext.h"

#include <string>

namespace
{
CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

struct SOrientation
{
  const char* word;
  int32_t number;
};
constexpr SOrientation ORIENTATIONS[] = {{"UPPER_LEFT", 0}, {"UPPER_RIGHT", 1}, {"LOWER_LEFT", 2}, {"LOWER_RIGHT", 3},
                                         {"CENTER", 4},     {"CENTER_UP", 5},   {"CENTER_DOWN", 6}};

// The line break goes only between paragraphs: "A" followed by "B" gives "A\nB", with none at
// either end.
void AppendParagraph(CString& text, const CString& paragraph)
{
  if (!text.IsEmpty())
    text += "\n";
  text += paragraph;
}

// Names a made child by its place in the script's list: Numbered("button_", 2) gives "button_2".
// Places are unique within a list, so names under one prefix do not collide.
CString Numbered(const char* prefix, size_t index) { return CString((prefix + std::to_string(index)).c_str()); }
}

void CTutorialExtraPage::CTutorialOption::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(name); return;
  case KEYWORD_BUTTON: reader.ReadString(button); return;
  // The word is kept as written. CreateWindow acts on "close", "continue" and "minimize"; a button
  // with another word gets no observer.
  case KEYWORD_ACTION: action = reader.GetValueToken().GetString(); return;
  case KEYWORD_TEXT: reader.ReadString(text); return;
  case KEYWORD_TOOLTIP: reader.ReadString(tooltip); return;
  // The reader's result is kept, so a position that fails to read leaves the button where the
  // layout put it.
  case KEYWORD_POSITION: positionGiven = reader.ReadIntPoint(position); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// The observers are members of this object, so they must be taken off the buttons before it goes.
CTutorialExtraPage::~CTutorialExtraPage() { CloseWindow(); }

void CTutorialExtraPage::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_WINDOW: reader.ReadString(m_WindowTemplate); return;
  case KEYWORD_TITLE: reader.ReadString(m_Title); return;
  // Sprites, objectives and texts share one list, which keeps their script order. The two flags
  // are sprite and object; a plain text has neither.
  case KEYWORD_SPRITE: m_Items.push_back({reader.GetValueToken().GetString(), true, false}); return;
  case KEYWORD_OBJECT: m_Items.push_back({reader.GetValueToken().GetString(), false, true}); return;
  case KEYWORD_TEXT: m_Items.push_back({reader.GetValueToken().GetString(), false, false}); return;
  case KEYWORD_OPTION:
  {
    auto option = std::make_unique<CTutorialOption>();
    reader.ReadObject(*option);
    m_Options.push_back(std::move(option));
    return;
  }
  case KEYWORD_POSITION:
  {
    // Read into a local first, so a failed read keeps the old offset. The values are then narrowed
    // to 16 bits.
    CPoint<int32_t> offset;
    if (reader.ReadIntPoint(offset))
      m_Offset = {static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y)};
    return;
  }
  case KEYWORD_ORIENTATION:
  {
    const CString word = reader.GetValueToken().GetString();
    // Set before the search, so an unknown word gives 0, the same as UPPER_LEFT, and still counts
    // as given.
    m_Orientation = 0;
    m_OrientationGiven = true;
    for (const SOrientation& entry : ORIENTATIONS)
      if (word == entry.word)
        m_Orientation = entry.number;
    return;
  }
  case KEYWORD_HIDE_ON_PARENT_HIDE: reader.ReadBool(m_HideOnParentHide); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// May be called with no window, or after the GUI has already destroyed it; then only the kept
// pointers are dropped.
void CTutorialExtraPage::CloseWindow()
{
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  if (m_Window != nullptr && gui != nullptr && gui->IsKnownObject(m_Window))
  {
    // Which observer a button got is not recorded, so all three are removed from each, before the
    // window is destroyed.
    for (CButton* button : m_Buttons)
    {
      button->RemoveObserver(&m_CloseObserver);
      button->RemoveObserver(&m_ContinueObserver);
      button->RemoveObserver(&m_MinimizeObserver);
    }
    m_Window->Hide();
    m_Window->Destroy();
  }
  m_Buttons.clear();
  m_Window = nullptr;
}

bool CTutorialExtraPage::CreateWindow()
{
  // Lets the function be called again without leaving a second window behind.
  CloseWindow();
  // The texts are kept whether or not a window shows them.
  m_PageText = CString();
  m_ObjectivesText = CString();
  for (const SItem& item : m_Items)
    if (!item.sprite)
      AppendParagraph(item.object ? m_ObjectivesText : m_PageText, Localise(item.name));
  // Done before the GUI check, so a page with a continue option counts as having the button even
  // when no window is built. Reset relies on this flag.
  for (const std::unique_ptr<CTutorialOption>& option : m_Options)
    if (option->action == "continue")
    {
      m_ContinuePressed = false;
      m_HasContinueButton = true;
    }
  // Having no GUI, template or window is not a failure: the function returns true and m_Window
  // stays null, which the other methods allow for.
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  if (gui == nullptr || m_WindowTemplate.IsEmpty())
    return true;
  m_Window = gui->CreateWindowIn(m_WindowTemplate, m_Host->GetGuiRoot());
  if (m_Window == nullptr)
    return true;
  if (!m_Title.IsEmpty())
    if (CTextBox* title = m_Window->GetTextBox(CString("title")))
      title->SetText(Localise(m_Title));
  // The text boxes are optional; a layout without one simply does not show that text.
  if (CTextBox* text = m_Window->GetTextBox(CString("page_text")))
    text->SetText(m_PageText);
  if (CTextBox* text = m_Window->GetTextBox(CString("objectives_text")))
    text->SetText(m_ObjectivesText);
  CWindowType* type = m_Window->GetType();
  // The index counts all items, not only sprites: a sprite after two texts is named "item_2".
  for (size_t index = 0; index < m_Items.size(); ++index)
    if (m_Items[index].sprite && type != nullptr)
      if (CIcon* picture = type->CreateIconChild(CString("TutorialPagePictureItem"), m_Window, m_Window->GetRootObject()))
      {
        picture->SetSpriteType(m_Items[index].name);
        m_Window->AddObject(Numbered("item_", index), picture);
      }
  for (size_t index = 0; index < m_Options.size(); ++index)
  {
    const CTutorialOption& option = *m_Options[index];
    CButton* button = nullptr;
    // An option either takes over a button that the layout already has, found by name, or gets a
    // new one made from the layout's template button.
    if (!option.name.IsEmpty())
      button = m_Window->GetButton(option.name);
    else if (type != nullptr)
    {
      // The layout's own button is the template of the options' buttons.
      if (CButton* own = m_Window->GetButton(option.button))
        own->Hide();
      if (CTextButton* made = type->CreateButtonChild(option.button, m_Window, m_Window->GetRootObject()))
      {
        m_Window->AddObject(Numbered("button_", index), made);
        made->Show();
        button = made;
      }
    }
    // A named child the window lacks: nothing to work on.
    if (button == nullptr)
      continue;
    // A named child may be a button without text, so the label is set only where the type has one.
    if (auto* text = dynamic_cast<CTextButton*>(button))
      text->SetText(Localise(option.text));
    if (option.action == "close")
      button->AddObserver(&m_CloseObserver);
    else if (option.action == "continue")
      button->AddObserver(&m_ContinueObserver);
    else if (option.action == "minimize")
      button->AddObserver(&m_MinimizeObserver);
    // The button carries its option's place in m_Options.
    button->SetUserValue(static_cast<int32_t>(index));
    if (option.positionGiven)
      button->SetPosition(PackPosition(option.position.x, option.position.y));
    // Kept so that CloseWindow can detach the observers.
    m_Buttons.push_back(button);
  }
  // Windows are built ahead of use and stay hidden until Show.
  m_Window->Hide();
  int32_t x = 0;
  int32_t y = 0;
  // The script's offset is added to the layout's position: a window at (100, 50) with position
  // (10, -5) ends at (110, 45).
  m_Window->GetScreenPosition(x, y);
  m_Window->SetPositionXY(x + m_Offset.x, y + m_Offset.y);
  return true;
}

bool CTutorialExtraPage::IsWindowVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

// Does nothing when the window is already visible, so UpdateConnectedIcons can call it each frame
// without raising the window again.
void CTutorialExtraPage::Show()
{
  if (m_Window != nullptr && !m_Window->IsVisible())
  {
    m_Window->Show();
    m_Window->BringToFront();
  }
}

void CTutorialExtraPage::Hide()
{
  if (IsWindowVisible())
    m_Window->Hide();
}

// Acts only on a change of state. The extra BringToFront covers a window that is already visible,
// where Show would do nothing.
void CTutorialExtraPage::SetMinimized(bool minimized)
{
  if (!minimized && m_Minimized)
  {
    Show();
    if (m_Window != nullptr)
      m_Window->BringToFront();
  }
  else if (minimized && !m_Minimized)
    Hide();
  m_Minimized = minimized;
}

// The window is put away as if minimized, so SetMinimized(false) can bring it back.
void CTutorialExtraPage::OnClose()
{
  if (!m_Minimized)
    Hide();
  m_Minimized = true;
  if (m_Host != nullptr)
    m_Host->OpenQuitDialog();
}

// Only sets a flag; CheckTriggers reads it on its next call, so the page does not change inside
// the button's own callback.
void CTutorialExtraPage::OnContinue() { m_ContinuePressed = true; }

void CTutorialExtraPage::OnMinimize()
{
  if (!m_Minimized)
    Hide();
  m_Minimized = true;
}

// The effect only stores the page pointer here, which matters because the page is still under
// construction.
CTutorialPage::CTutorialPage(CTutorialHost* host)
    : CTutorialExtraPage(host), m_Effect(std::make_unique<CTutorialEffect>(this))
{
}

// The extra windows close their windows before the page's.
CTutorialPage::~CTutorialPage() = default;

void CTutorialPage::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_EFFECT: reader.ReadObject(*m_Effect); return;
  case KEYWORD_LEAVE_PAGE_EFFECT: reader.ReadObject(m_LeaveEffect); return;
  case KEYWORD_TRIGGER:
  {
    auto trigger = std::make_unique<CTutorialTrigger>(this);
    reader.ReadObject(*trigger);
    m_Triggers.push_back(std::move(trigger));
    return;
  }
  case KEYWORD_EXCLUSIVE: reader.ReadBool(m_Exclusive); return;
  case KEYWORD_MOVEABLE: reader.ReadBool(m_Moveable); return;
  case KEYWORD_INDEX: reader.ReadInt(m_Index); return;
  case KEYWORD_EXTRA_WINDOW:
  {
    auto extra = std::make_unique<CTutorialExtraPage>(m_Host);
    reader.ReadObject(*extra);
    m_ExtraWindows.push_back(std::move(extra));
    return;
  }
  case KEYWORD_DISABLED_GUI_OBJECT:
  {
    std::vector<CString> path;
    ReadStringList(reader, path);
    // An empty path is dropped here because DisableObjects reads path[0] without a check.
    if (!path.empty())
      m_DisabledPaths.push_back(std::move(path));
    return;
  }
  case KEYWORD_CONNECTED_ICONS:
  {
    std::vector<CString> names;
    ReadStringList(reader, names);
    // The first name is an extra window's template and the rest a path of at least two names. For
    // example, "hint", "topbar", "button" ties the window hint to the child button of topbar.
    if (names.size() < 3)
      return;
    CTutorialExtraPage* window = nullptr;
    // Only extra windows read so far are searched, so extra_window must stand before
    // connected_icons in the script. With equal templates the first one is taken.
    for (const std::unique_ptr<CTutorialExtraPage>& extra : m_ExtraWindows)
      if (extra->GetWindowTemplate() == names[0])
      {
        window = extra.get();
        break;
      }
    if (window == nullptr)
      return;
    std::vector<SPathEntry> path;
    for (size_t index = 1; index < names.size(); ++index)
      path.push_back({window, names[index], nullptr});
    m_ConnectedPaths.push_back(std::move(path));
    return;
  }
  default: CTutorialExtraPage::ReadMember(reader, key); return;
  }
}

void CTutorialPage::TakeChapterDefaults(const CCountryTag& country, bool exclusive, bool moveable,
                                        const CString& window)
{
  m_Country = country;
  m_Exclusive = exclusive;
  m_Moveable = moveable;
  // The chapter's window fills in only for an empty template. This has to happen before
  // CreateWindow, which builds no window without a template.
  for (const std::unique_ptr<CTutorialExtraPage>& extra : m_ExtraWindows)
  {
    if (extra->GetWindowTemplate().IsEmpty())
      extra->SetWindowTemplate(window);
    if (extra->HasContent())
      extra->CreateWindow();
  }
  if (m_WindowTemplate.IsEmpty())
    m_WindowTemplate = window;
  if (HasContent())
    CreateWindow();
  // Applies to the page's own window alone; the extra windows do not get these two settings.
  if (m_Window != nullptr)
  {
    m_Window->SetExclusive(m_Exclusive);
    m_Window->SetMoveable(m_Moveable);
  }
}

void CTutorialPage::Show()
{
  for (const std::unique_ptr<CTutorialExtraPage>& extra : m_ExtraWindows)
    extra->Show();
  CTutorialExtraPage::Show();
}

// Extra windows are left as they are; Leave decides about them one by one.
void CTutorialPage::Hide() { CTutorialExtraPage::Hide(); }

// The country matters to the effect: a placed unit whose template has no valid country goes to the
// scope's from-country.
CEventScope CTutorialPage::MakeScope() const
{
  CEventScope scope;
  scope.fromCountry = m_Country;
  return scope;
}

// The effect runs first because it may open and close views, and the lookups after it should find
// the resulting screen.
void CTutorialPage::Enter()
{
  CEventScope scope = MakeScope();
  m_Effect->Execute(scope, 0);
  ResolveConnectedIcons();
  DisableObjects();
}

bool CTutorialPage::CheckTriggers()
{
  const CEventScope scope = MakeScope();
  // Without triggers the continue state alone ends the page.
  if (m_Triggers.empty())
    m_Done = m_ContinuePressed;
  // The loop does not stop at the first hit: if triggers leading to pages 3 and 5 both hold, the
  // next page is 5. A true trigger still waits for continue, which counts as pressed from Reset on
  // when the page has no such button.
  for (const std::unique_ptr<CTutorialTrigger>& trigger : m_Triggers)
    if (trigger->IsTrue(scope))
    {
      m_NextPage = trigger->GetPage();
      m_Done = m_ContinuePressed;
    }
  if (IsWindowVisible())
    UpdateConnectedIcons();
  if (!m_Done)
    m_Effect->ReapplyEachFrame();
  // An exclusive page is raised every frame. The visible extra windows are raised after it, so
  // they end up above it.
  if (m_Exclusive && IsWindowVisible())
    m_Window->BringToFront();
  for (const std::unique_ptr<CTutorialExtraPage>& extra : m_ExtraWindows)
    if (extra->IsWindowVisible())
      extra->GetWindow()->BringToFront();
  return m_Done;
}

void CTutorialPage::Leave()
{
  CEventScope scope = MakeScope();
  m_LeaveEffect.Execute(scope, 0);
  m_ActiveIcons.clear();
  ReleaseObjects();
  // A finished page hides all its extra windows. One left early hides only those with
  // hide_on_parent_hide, and the others stay visible.
  for (const std::unique_ptr<CTutorialExtraPage>& extra : m_ExtraWindows)
    if (m_Done || extra->HidesOnParentHide())
      extra->Hide();
}

void CTutorialPage::Reset()
{
  Hide();
  m_Done = false;
  // A page without a continue button counts as already continued, so its triggers alone can finish
  // it.
  m_ContinuePressed = !m_HasContinueButton;
}

// The first name is looked up in the whole GUI and each later one among the children of the object
// found before. The result is null as soon as a step fails.
CGuiObject* CTutorialPage::FollowPath(const std::vector<CString>& path) const
{
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  if (gui == nullptr || path.empty())
    return nullptr;
  CGuiObject* element = gui->FindObjectByName(path[0]);
  for (size_t index = 1; element != nullptr && index < path.size(); ++index)
    element = element->FindChild(path[index]);
  return element;
}

void CTutorialPage::DisableObjects()
{
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  for (const std::vector<CString>& path : m_DisabledPaths)
  {
    // A missing first object is passed over silently; only a path that breaks further down is
    // logged.
    if (gui == nullptr || gui->FindObjectByName(path[0]) == nullptr)
      continue;
    if (CGuiObject* element = FollowPath(path))
    {
      element->Disable();
      // Remembered so that Leave enables exactly the objects this page disabled.
      m_DisabledObjects.push_back(element);
    }
    else
      KLOG(LOG_ERROR) << "Failed to find guiobject to disable in tutorial: " << path[0] << std::endl;
  }
}

void CTutorialPage::ReleaseObjects()
{
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  // An object may have been destroyed while the page was up, so it is touched only if the GUI
  // still knows it.
  for (CGuiObject* element : m_DisabledObjects)
    if (gui != nullptr && gui->IsKnownObject(element))
      element->Enable();
  m_DisabledObjects.clear();
}

void CTutorialPage::ResolveConnectedIcons()
{
  // Rebuilt on each entry, since objects found on an earlier visit may no longer exist.
  m_ActiveIcons.clear();
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  for (const std::vector<SPathEntry>& entries : m_ConnectedPaths)
  {
    std::vector<CString> path;
    for (const SPathEntry& entry : entries)
      path.push_back(entry.name);
    if (gui == nullptr || gui->FindObjectByName(path[0]) == nullptr)
      continue;
    CGuiObject* element = FollowPath(path);
    if (element == nullptr)
    {
      KLOG(LOG_ERROR) << "Failed to find guiobject to show in tutorial: " << path[0] << std::endl;
      continue;
    }
    // A copy takes the found object, so the entries in m_ConnectedPaths stay as read. All entries
    // of a path share one window, so the last is enough.
    SPathEntry last = entries.back();
    last.element = element;
    if (element->IsVisible())
      last.window->Show();
    else
      last.window->Hide();
    m_ActiveIcons.push_back(last);
  }
}

// Keeps each extra window's visibility equal to that of its connected object, each frame while the
// page's own window is visible.
void CTutorialPage::UpdateConnectedIcons()
{
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  for (const SPathEntry& entry : m_ActiveIcons)
  {
    // The order of the tests matters: the object is used only after the GUI confirms it. A
    // destroyed object counts as hidden.
    const bool visible = gui != nullptr && gui->IsKnownObject(entry.element) && entry.element->IsVisible();
    if (visible)
      entry.window->Show();
    else
      entry.window->Hide();
  }
}
