/*
 * Runs the settings page inside the in-game menu, with one list row per message type. Open fills
 * the list and swaps the page in for its neighbours; a category box refills the list through Fill,
 * which is the one place where rows are made. The rows edit the message handler's own types
 * directly, so closing has only to write them out, and Update copies the types back into the boxes
 * while the page is shown.
 */
#include "screens/messagesettings/messagesettingspage.h"

#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "messages/messagehandler.h"
#include "screens/ingamescreen.h"
#include "screens/messagesettings/messagesettingsitem.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

namespace
{
// The position is the category number handed to Fill, so the order must match the types'
// categories, with messagecat_all at 6, ALL_CATEGORIES.
constexpr const char* CATEGORY_BOXES[CMessageSettingsPage::BOX_COUNT] = {
    "messagecat_combat", "messagecat_diplomacy", "messagecat_units", "messagecat_provinces",
    "messagecat_events", "messagecat_others",    "messagecat_all"};
} // namespace

CMessageSettingsPage::CMessageSettingsPage(CInGameScreen& screen) : m_Screen(screen)
{
  CFixedWindow* menu = screen.GetInGameMenu();
  m_Page = menu != nullptr ? menu->GetWindow(PAGE) : nullptr;
  // Without the page m_List and m_Boxes stay null, and the methods that use them check for that.
  if (m_Page == nullptr)
    return;
  m_List = m_Page->GetListbox("settings");
  for (int32_t category = 0; category < BOX_COUNT; ++category)
  {
    auto* box = dynamic_cast<CCheckBox*>(m_Page->GetCheckBox(CATEGORY_BOXES[category]));
    m_Boxes[static_cast<size_t>(category)] = box;
    if (box != nullptr)
      box->AddObserver(&m_CategoryGlue);
  }
  if (CButton* close = m_Page->GetButton("close"))
    close->AddObserver(&m_CloseGlue);
  if (CButton* reset = m_Page->GetButton("reset"))
    reset->AddObserver(&m_ResetGlue);
}

CMessageSettingsPage::~CMessageSettingsPage()
{
  m_SettingWindow.reset();
  if (m_Page == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Page))
    return;
  // The rows name the page's observer: they go first.
  if (m_List != nullptr)
    m_List->DeleteAllItems();
  for (CCheckBox* box : m_Boxes)
    if (box != nullptr)
      box->RemoveObserver(&m_CategoryGlue);
  if (CButton* close = m_Page->GetButton("close"))
    close->RemoveObserver(&m_CloseGlue);
  if (CButton* reset = m_Page->GetButton("reset"))
    reset->RemoveObserver(&m_ResetGlue);
}

bool CMessageSettingsPage::IsOpen() const { return m_Page != nullptr && m_Page->IsVisible(); }

void CMessageSettingsPage::Open()
{
  CFixedWindow* menu = m_Screen.GetInGameMenu();
  if (m_Page == nullptr || menu == nullptr || !menu->IsVisible())
    return;
  Fill(ALL_CATEGORIES);
  for (const char* page : {"menu_panel", "menu_save"})
    if (CFixedWindow* window = menu->GetWindow(page))
      window->Hide();
  m_Page->Show();
}

void CMessageSettingsPage::Fill(int32_t category)
{
  if (m_List == nullptr)
    return;
  // Deleting a row detaches its observers. The new rows all share m_EntryGlue, so a click is told
  // apart only by the button it passes on.
  m_List->DeleteAllItems();
  for (CMessageType* type : CMessageHandler::Get().GetMessageTypes())
    if (type != nullptr && (category == ALL_CATEGORIES || type->GetCategory() == category))
      m_List->AddItem(std::make_unique<CMessageSettingsItem>(m_Screen.GetGui(), type, &m_EntryGlue), true);
}

void CMessageSettingsPage::Update()
{
  if (!IsOpen() || m_List == nullptr)
    return;
  for (int32_t index = 0; index < m_List->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CMessageSettingsItem*>(m_List->GetItem(index)))
      row->ShowSettings();
}

void CMessageSettingsPage::OnCategoryChanged(CCheckBox* box)
{
  if (box == nullptr)
    return;
  if (box->IsChecked())
    OnCategoryChecked(box);
  else
    OnCategoryUnchecked(box);
}

// The other boxes are cleared silently; a notification would come back through OnCategoryChanged
// for each of them. Checking box 2 while 6 is checked clears 6 and lists category 2 once.
void CMessageSettingsPage::OnCategoryChecked(CCheckBox* box)
{
  int32_t category = -1;
  for (int32_t index = 0; index < BOX_COUNT; ++index)
  {
    CCheckBox* other = m_Boxes[static_cast<size_t>(index)];
    if (other == box)
      category = index;
    else if (other != nullptr)
      other->ClearSilently();
  }
  // A box outside m_Boxes leaves the list as it was.
  if (category >= 0)
    Fill(category);
}

void CMessageSettingsPage::OnCategoryUnchecked(CCheckBox*)
{
  // While another box is still checked the list stays as it is; with none checked it falls back to
  // every type.
  for (CCheckBox* box : m_Boxes)
    if (box != nullptr && box->IsChecked())
      return;
  if (CCheckBox* all = m_Boxes[ALL_CATEGORIES])
    all->ClearSilently();
  Fill(ALL_CATEGORIES);
}

CMessageSettingsItem* CMessageSettingsPage::FindRow(const CButton* button) const
{
  // A row whose template lacks the button holds null, so a null button is refused before it could
  // match.
  if (m_List == nullptr || button == nullptr)
    return nullptr;
  for (int32_t index = 0; index < m_List->GetItemCount(); ++index)
    if (auto* row = dynamic_cast<CMessageSettingsItem*>(m_List->GetItem(index)); row != nullptr && row->GetMessageButton() == button)
      return row;
  return nullptr;
}

void CMessageSettingsPage::OnEntryClicked(CButton* button)
{
  CMessageSettingsItem* row = FindRow(button);
  if (row == nullptr)
    return;
  // The assignment destroys the window an earlier row opened, so the page owns at most one.
  m_SettingWindow = std::make_unique<CMessageSettingWindow>(&m_Screen, "MessageSettingWindow", row->GetType());
  // The row's place on the screen, where its button is drawn.
  const uint32_t at = button->GetDrawnPosition();
  m_SettingWindow->SetPosition(PackedX(at), PackedY(at));
}

void CMessageSettingsPage::OnClosed()
{
  // An open settings window goes on by itself, as the controller's updateable.
  if (m_SettingWindow != nullptr)
    m_Screen.AddUpdateable(std::move(m_SettingWindow));
  CMessageHandler::Get().WriteCustomTypes();
  m_Screen.ShowMainMenu();
}

void CMessageSettingsPage::OnReset()
{
  const CString custom(CMessageHandler::CUSTOM_TYPES_FILE);
  if (VirtualFileSystem::Exists(custom))
    VirtualFileSystem::Delete(custom);
  // The rows are not refilled: they keep their type pointers, and the next Update while the page
  // is shown sets their boxes from what was read.
  CMessageHandler::Get().ReadMessageTypes(std::make_unique<ScriptReader>(
      new TextLexer(CString(CMessageHandler::TYPES_FILE)), ScriptReader::FALLBACK_FILE_NAME, true));
}

SToolTipText CMessageSettingsPage::GetTooltip(const CGuiObject* element) const
{
  if (m_List != nullptr && IsOpen())
    for (int32_t index = 0; index < m_List->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CMessageSettingsItem*>(m_List->GetItem(index)); row != nullptr && row->OwnsGuiObject(element))
        return row->GetTooltip(element);
  return SToolTipText();
}
