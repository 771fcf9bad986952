// The in-game menu's save page "menu_save": the list "games" of the save folder's saves, oldest first, the name
// to save under in "game_name", and its "save" button.
#include "screens/ingamescreen.h"

#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "ingame/saving.h"
#include "screens/savegameentry.h"
#include "state/currentgamestate.h"
#include "system/systeminterface.h"

#include <memory>

// Null while there is no in-game menu. The list and name box getters below pass that null on, so
// callers need to test only the final pointer.
CFixedWindow* CInGameScreen::GetSaveMenu() const
{
  return m_InGameMenu != nullptr ? m_InGameMenu->GetWindow("menu_save") : nullptr;
}

CGuiListbox* CInGameScreen::GetSaveList() const
{
  const CFixedWindow* save = GetSaveMenu();
  return save != nullptr ? save->GetListbox("games") : nullptr;
}

CEditBox* CInGameScreen::GetSaveNameBox() const
{
  const CFixedWindow* save = GetSaveMenu();
  return save != nullptr ? save->GetEditBox("game_name") : nullptr;
}

// Rebuilds the page on each opening: the menu is shown first, its pages are hidden, the list and
// the name are filled, and only then does the save page appear.
void CInGameScreen::OpenSaveMenu()
{
  if (m_InGameMenu == nullptr)
    return;
  m_InGameMenu->Show();
  for (const char* page : {"menu_panel", "menu_save", "menu_message_settings"})
    if (CFixedWindow* window = m_InGameMenu->GetWindow(page))
      window->Hide();
  if (CGuiListbox* list = GetSaveList())
  {
    // Without this, the entries of an earlier opening would stay and the files would be listed a
    // second time.
    list->DeleteAllItems();
    // The saves lie in the write folder, where every save is written.
    const CString folder = VirtualFileSystem::GetWriteFolder() + "/" + GetSaveFolder();
    for (const CString& file : GetSystem()->ListFiles(folder, "vak", true))
    {
      auto entry = std::make_unique<CSaveGameEntry>(m_Gui, file);
      // The observer is attached while entry still owns the object; after the move into the list
      // below, entry is null.
      if (CCheckBox* box = entry->GetCheckBox())
        box->AddObserver(&m_SaveEntryObserver);
      list->AddItem(std::move(entry), true);
    }
  }
  const CCountry* player = GetPlayerTag().GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // With no country or no running state, an empty tag or a default date goes into the proposal
  // instead of a null pointer being followed.
  const CString proposed = ProposeSaveName(player != nullptr ? player->GetCountryTag().GetName() : CString(),
                                           state != nullptr ? state->GetCurrentDate() : CTorDate(), IsMultiplayer());
  if (CEditBox* name = GetSaveNameBox())
  {
    name->Clear(proposed);
    name->UpdateDisplay();
    if (m_Gui != nullptr)
      m_Gui->SetFocus(name);
  }
  if (CFixedWindow* save = GetSaveMenu())
    save->Show();
}

// Makes the check boxes act as one choice and copies the clicked entry's text into the name box.
// If box belongs to no entry of the list, the other boxes are still cleared and the name becomes
// empty.
void CInGameScreen::OnSaveEntryClicked(CCheckBox* box)
{
  CGuiListbox* list = GetSaveList();
  if (list == nullptr || box == nullptr)
    return;
  CString label;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    // Items that are not save entries yield null and are passed over; box is not null here, so
    // such an item cannot match it.
    auto* entry = dynamic_cast<CSaveGameEntry*>(list->GetItem(index));
    CCheckBox* other = entry != nullptr ? entry->GetCheckBox() : nullptr;
    if (other == box)
      label = box->GetText();
    else if (other != nullptr)
      other->ClearSilently();
  }
  if (CEditBox* name = GetSaveNameBox())
  {
    name->Clear(label);
    name->UpdateDisplay();
  }
}

void CInGameScreen::OnSaveButton()
{
  if (CEditBox* name = GetSaveNameBox())
    SaveUnderTypedName(name->GetText());
}

void CInGameScreen::ToggleMenuAfterSave()
{
  // The save page closes with the menu, and a game the menu paused runs again.
  if (CFixedWindow* save = GetSaveMenu())
    save->Hide();
  // With the menu already closed, only the page is hidden.
  if (IsMainMenuOpen())
    CloseMainMenu();
}
