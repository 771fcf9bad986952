/*
 * Fills a category list and a chapter list from the tutorial's data, keeps one selection in each,
 * and turns the selected chapter into a running game state. Control runs downwards: SelectCategory
 * stores the category, refills the chapter list and selects its first chapter, and SelectChapter
 * updates the play button and the description. OnPlay then seeds the random numbers, gives this
 * machine the chapter's country, loads a save or moves the date, and requests the launch last.
 * Controls are looked up by name at each use, and a missing one is skipped.
 */
#include "frontend/tutorial/tutorialscreen.h"

#include "app/application.h"
#include "commands/setupcommands.h"
#include "core/random.h"
#include "files/virtualfilesystem.h"
#include "frontend/frontend.h"
#include "frontend/tutorial/tutorialentries.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "history/historydatabase.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "screens/tutorial/tutorial.h"
#include "screens/tutorial/tutorialchapter.h"
#include "screens/tutorial/tutorialhost.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "system/systeminterface.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The row of the number gets its box checked and every other row's cleared, without telling the screen.
template <typename Entry> void CheckOnly(CGuiListbox* list, int32_t number, int32_t (Entry::*numberOf)() const)
{
  if (list == nullptr)
    return;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<Entry*>(list->GetItem(index)); entry != nullptr)
      if (CCheckBox* button = entry->GetButton())
      {
        // The silent setters matter: a change that told the row's observer would call back into
        // the screen's select methods, which call this function again.
        if ((entry->*numberOf)() == number)
          button->SetSilently();
        else
          button->ClearSilently();
      }
}
}

CTutorialScreen::CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* panel)
    : CFrontEndView(frontEnd), m_Panel(panel), m_Tutorial(std::make_unique<CTutorial>(nullptr))
{
  // The back and play buttons hold pointers to observer members of this screen, so the destructor
  // has to take both off again.
  if (CButton* back = m_Panel != nullptr ? m_Panel->GetButton(CString("back_button")) : nullptr)
    back->AddObserver(&m_BackObserver);
  // Chapters are fetched by position, counted from 1. The position is not the chapter's own
  // number, which GetIndex gives.
  for (int32_t number = 1; number <= m_Tutorial->GetChapterCount(); ++number)
  {
    const int32_t category = m_Tutorial->GetChapter(number)->GetCategory();
    // Inserting at the upper bound keeps the numbers sorted without a later sort: categories met
    // as 3, 1, 3, 2 end as 1, 2, 3.
    if (std::find(m_Categories.begin(), m_Categories.end(), category) == m_Categories.end())
      m_Categories.insert(std::upper_bound(m_Categories.begin(), m_Categories.end(), category), category);
  }
  if (CGuiListbox* list = GetList("category_list"))
  {
    for (const int32_t category : m_Categories)
      list->AddItem(std::make_unique<CTutorialCategoryEntry>(GetFrontEnd() != nullptr ? GetFrontEnd()->GetGui() : nullptr,
                                                             category, this),
                    false);
    list->Relayout();
  }
  if (CButton* play = m_Panel != nullptr ? m_Panel->GetButton(CString("play_button")) : nullptr)
  {
    play->AddObserver(&m_PlayObserver);
    // Play starts disabled; SelectChapter enables it once a chapter is found.
    play->Disable();
  }
  // With no chapter there is no category to select: the lists stay empty and play stays off.
  if (!m_Categories.empty())
    SelectCategory(m_Categories.front());
  Hide();
}

CTutorialScreen::~CTutorialScreen()
{
  if (m_Panel == nullptr)
    return;
  if (CButton* back = m_Panel->GetButton(CString("back_button")))
    back->RemoveObserver(&m_BackObserver);
  if (CButton* play = m_Panel->GetButton(CString("play_button")))
    play->RemoveObserver(&m_PlayObserver);
}

CGuiListbox* CTutorialScreen::GetList(const char* name) const
{
  return m_Panel != nullptr ? m_Panel->GetListbox(CString(name)) : nullptr;
}

void CTutorialScreen::SetText(const char* box, const CString& text) const
{
  if (CTextBox* target = m_Panel != nullptr ? m_Panel->GetTextBox(CString(box)) : nullptr)
    target->SetText(text);
}

// Compares the chapters' own numbers one by one, so numbers may have gaps or differ from the
// positions. Of two equal numbers the first position wins.
const CTutorialChapter* CTutorialScreen::FindChapter(int32_t number) const
{
  for (int32_t position = 1; position <= m_Tutorial->GetChapterCount(); ++position)
    if (m_Tutorial->GetChapter(position)->GetIndex() == number)
      return m_Tutorial->GetChapter(position);
  return nullptr;
}

void CTutorialScreen::Activate()
{
  CSession* session = GetFrontEnd() != nullptr ? GetFrontEnd()->GetGameSession() : nullptr;
  if (session == nullptr)
    return;
  // The seed and its count go out before the player, so commands run in posting order find the
  // generator set first.
  session->PostCommand(std::make_unique<CSetRandomSeed>(GetRandomSeed(), GetRandomCount()));
  session->PostCommand(std::make_unique<CAddPlayer>(CString("Mr Human"), session->GetMachineId(), true));
}

void CTutorialScreen::ResetPlayerAssignments() const
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Clears the players and the local country together, so neither keeps a value from an earlier
  // choice. Show and OnBack both rely on this.
  state->ResetPlayers();
  state->SetLocalCountry(CCountryTag());
}

void CTutorialScreen::Show()
{
  if (m_Panel != nullptr)
    m_Panel->Show();
  ResetPlayerAssignments();
  if (CSession* session = GetFrontEnd() != nullptr ? GetFrontEnd()->GetGameSession() : nullptr)
    session->Connect(0);
}

void CTutorialScreen::Hide()
{
  if (m_Panel != nullptr)
    m_Panel->Hide();
}

void CTutorialScreen::SelectCategory(int32_t category)
{
  // Stored before the list is filled, because FillChapterList picks the chapters by this member.
  m_SelectedCategory = category;
  SetText("tutorial_title", Localised(CTutorialCategoryEntry::TextKey(category, "_TITLE")));
  SetText("tutorial_desc", Localised(CTutorialCategoryEntry::TextKey(category, "_DESC")));
  CheckOnly(GetList("category_list"), category, &CTutorialCategoryEntry::GetCategory);
  SelectChapter(FillChapterList());
}

int32_t CTutorialScreen::FillChapterList()
{
  CGuiListbox* list = GetList("tutorial_list");
  // A click on a category row arrives here through SelectCategory. Only chapter rows are deleted,
  // so the row whose callback is still running survives.
  if (list != nullptr)
    list->DeleteAllItems();
  int32_t first = -1;
  for (int32_t position = 1; position <= m_Tutorial->GetChapterCount(); ++position)
  {
    const CTutorialChapter& chapter = *m_Tutorial->GetChapter(position);
    if (chapter.GetCategory() != m_SelectedCategory)
      continue;
    // The result is the chapter's own number, not its position, since SelectChapter looks it up by
    // number. It is found even when there is no list control to fill.
    if (first == -1)
      first = chapter.GetIndex();
    if (list != nullptr)
      list->AddItem(
          std::make_unique<CTutorialChapterEntry>(GetFrontEnd() != nullptr ? GetFrontEnd()->GetGui() : nullptr, chapter, this),
          false);
  }
  if (list != nullptr)
    list->Relayout();
  return first;
}

// Accepts a number that no chapter has, such as the -1 of an empty category: it is stored, play is
// disabled, the description is emptied and the rows are unchecked.
void CTutorialScreen::SelectChapter(int32_t number)
{
  m_SelectedChapter = number;
  const CTutorialChapter* chapter = FindChapter(number);
  if (CButton* play = m_Panel != nullptr ? m_Panel->GetButton(CString("play_button")) : nullptr)
  {
    if (chapter != nullptr)
      play->Enable();
    else
      play->Disable();
  }
  CString description;
  if (chapter != nullptr)
    for (const CString& key : chapter->GetDescriptions())
      description += Localised(key) + "\n";
  CheckOnly(GetList("tutorial_list"), number, &CTutorialChapterEntry::GetNumber);
  SetText("tutorial_part_desc", description);
}

void CTutorialScreen::OnBack()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Takes back the AI stop and the chapter number that OnPlay sets, so they do not carry over into
  // a game started from the main menu.
  state->SetAIStopped(false);
  state->SetTutorialChapter(0);
  ResetPlayerAssignments();
  if (GetFrontEnd() != nullptr)
    GetFrontEnd()->SetView(CFrontEnd::VIEW_MAIN_MENU);
}

void CTutorialScreen::OnPlay()
{
  // Looked up again rather than trusted from the button's state, so a call without a valid
  // selection changes nothing.
  const CTutorialChapter* chapter = FindChapter(m_SelectedChapter);
  if (chapter == nullptr)
    return;
  SetRandomSeed(static_cast<int32_t>(GetTime()));
  SeedRandom();
  IdRegistry::SetIdBase(0, 1);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetAIStopped(true);
  state.SetTutorialChapter(m_SelectedChapter);
  CSession* session = GetFrontEnd() != nullptr ? GetFrontEnd()->GetGameSession() : nullptr;
  const int32_t machine = session != nullptr ? session->GetMachineId() : CSession::FIRST_MACHINE_ID;
  // Run here at once, not posted: the game is this machine's alone.
  CSetCountryControllerCommand control(chapter->GetCountry(), CCountryTag(), machine);
  // The command does not pass through PostCommand, so its sender is filled in by hand before it is
  // checked and run.
  control.SetSenderMachineId(machine);
  if (control.IsValid())
    control.Execute();
  state.SetLocalCountry(chapter->GetCountry());
  if (!chapter->GetSaveGame().IsEmpty())
  {
    const CString path = CString(CTutorial::FOLDER) + "/" + chapter->GetSaveGame();
    if (VirtualFileSystem::Exists(path))
    {
      CApplication* application = ::GetApplication();
      if (application != nullptr)
        application->SetInputLoading(true);
      // The random mode flag is off only while the save loads and is set again straight after, as
      // is the input's loading state.
      SetRandomModeFlag(false);
      state.LoadSaveFile(VirtualFileSystem::GetRealPath(path));
      SetRandomModeFlag(true);
      if (application != nullptr)
        application->SetInputLoading(false);
    }
  }
  else
  {
    CTorDate date = chapter->GetStartDate();
    // A start year below 3 counts as no start date. The current date is then taken and only its
    // year, month and day are replaced, with 1805, 0 and 0.
    if (date.GetYear() < 3)
    {
      date = state.GetCurrentDate();
      date.SetYear(1805);
      date.SetMonth(0);
      date.SetDayOfMonth(0);
    }
    if (date.GetHours() != state.GetCurrentDate().GetHours())
    {
      // The old date is copied before the state moves on, because the history is run over the span
      // from old to new.
      const CTorDate old = state.GetCurrentDate();
      state.SetCurrentDate(date);
      if (HistoryDatabase* history = GetHistoryDatabase())
        history->ExecuteHistory(old, date);
    }
  }
  // The launch is requested last, when country, date or save, and message handling are already in
  // place.
  CMessageHandler::Get().Disable();
  if (GetFrontEnd() != nullptr)
    GetFrontEnd()->RequestLaunch();
}
