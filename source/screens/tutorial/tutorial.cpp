/*
 * Loads the chapter scripts of the tutorial folder, sorts them by index and runs one at a time
 * through the host it is given. The owner calls StartChapter with a position in the sorted list
 * and then Update repeatedly; each Update lets the chapter check its page and moves on to the next
 * chapter when one ends. Update returns true once the following chapter is missing or belongs to
 * another category. A small bar stands in for a page while that page is minimized, and its button
 * restores the page.
 */
#include "screens/tutorial/tutorial.h"

#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/textbox.h"
#include "log/logcategories.h"
#include "screens/tutorial/tutorialchapter.h"
#include "screens/tutorial/tutorialeffect.h"
#include "screens/tutorial/tutorialhost.h"
#include "screens/tutorial/tutorialpage.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
// Prefers the file that really defined the tutorial window; the fixed layout path serves when
// there is no host, GUI, window type or recorded source.
CString WatchedFile(const CTutorialHost* host)
{
  const CGui* gui = host != nullptr ? host->GetGui() : nullptr;
  if (const CGuiType* type = gui != nullptr ? gui->GetType(CString(CTutorial::WINDOW_TYPE)) : nullptr)
    if (!type->GetSourceFile().IsEmpty())
      return type->GetSourceFile();
  return CString(CTutorial::LAYOUT_FILE);
}
}

// The base class is initialised before m_Host, so the file is looked up through the parameter
// while it still owns the host; m_Host must not be used there.
CTutorial::CTutorial(std::unique_ptr<CTutorialHost> host)
    : CReloadableInterface(WatchedFile(host.get())), m_Host(std::move(host))
{
  Load();
}

// Both calls run before any member is destroyed, so pages and the bar can still use the host.
CTutorial::~CTutorial()
{
  Clear();
  CloseBar();
}

bool CTutorial::Reload()
{
  Clear();
  Load();
  return true;
}

void CTutorial::Load()
{
  CArray<CString> files;
  VirtualFileSystem::EnumerateFiles(CString(FOLDER), files, ".txt");
  for (size_t k = 0; k < files.size(); ++k)
  {
    const CString path = CString(FOLDER) + "/" + files[k];
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    while (reader.PeekType() != TOKEN_END && !reader.IsBad())
    {
      if (!reader.NextToken())
        break;
      // A top-level entry without a block is reported and skipped, and reading goes on with the
      // next one.
      if (!reader.HasUnreadBlock())
      {
        reader.ReportMalformed();
        continue;
      }
      auto chapter = std::make_unique<CTutorialChapter>(m_Host.get(), reader.GetFileName());
      reader.ReadObject(*chapter);
      // Must wait until the whole chapter is read, because its own settings may stand after its
      // pages in the script.
      chapter->HandDownDefaults();
      if (k < m_SavedPages.size() && m_SavedPages[k] >= 0)
        chapter->SetPage(m_SavedPages[k]);
      m_Chapters.push_back(std::move(chapter));
    }
    reader.ReportErrors();
  }
  // Stable, so chapters with equal indexes keep the order in which they were read. Positions such
  // as m_Current refer to this sorted order.
  std::stable_sort(m_Chapters.begin(), m_Chapters.end(),
                   [](const auto& a, const auto& b) { return a->GetIndex() < b->GetIndex(); });
  CreateMinimizedBar();
}

void CTutorial::Clear()
{
  // Page indexes are noted before the chapters are destroyed, with -1 for a chapter that has no
  // current page.
  m_SavedPages.clear();
  for (const std::unique_ptr<CTutorialChapter>& chapter : m_Chapters)
    m_SavedPages.push_back(chapter->GetCurrentPage() != nullptr ? chapter->GetCurrentPage()->GetIndex() : -1);
  m_Chapters.clear();
  m_Finished = false;
}

// The number is a position counted from 1, not the chapter's own index; out of range gives null.
CTutorialChapter* CTutorial::GetChapter(int32_t number) const
{
  if (number < 1 || number > GetChapterCount())
    return nullptr;
  return m_Chapters[static_cast<size_t>(number - 1)].get();
}

// With indexes 1, 2 and 5, number 5 gives position 2. Number 4 is not found and gives 3, which
// StartChapter clamps to the last position, 2.
int32_t CTutorial::FindPosition(int32_t number) const
{
  for (size_t position = 0; position < m_Chapters.size(); ++position)
    if (m_Chapters[position]->GetIndex() == number)
      return static_cast<int32_t>(position);
  return number - 1;
}

CTutorialChapter* CTutorial::GetCurrentChapter() const
{
  // The range check matters after a reload, which keeps m_Current although fewer chapters may have
  // been found.
  return m_Current >= 0 && m_Current < GetChapterCount() ? m_Chapters[static_cast<size_t>(m_Current)].get() : nullptr;
}

bool CTutorial::StartChapter(int32_t position)
{
  // With no chapter there is nothing to start.
  if (m_Chapters.empty())
    return false;
  position = std::clamp(position, 0, GetChapterCount() - 1);
  m_Finished = false;
  if (CTutorialChapter* current = GetCurrentChapter(); current != nullptr && current->GetCurrentPage() != nullptr)
    current->GetCurrentPage()->Hide();
  CTutorialChapter& chapter = *m_Chapters[static_cast<size_t>(position)];
  chapter.ShowCurrentPage();
  m_Current = position;
  // Chapters begin at the page with index 1, whatever order the script lists them in; false means
  // there is no such page.
  return chapter.SetPage(1);
}

bool CTutorial::Update()
{
  CTutorialChapter* chapter = GetCurrentChapter();
  // While the in-game menu is up the page is hidden and no triggers are checked, so the tutorial
  // cannot advance.
  if (m_Host != nullptr && m_Host->IsInGameMenuVisible())
  {
    if (chapter != nullptr && chapter->GetCurrentPage() != nullptr)
      chapter->GetCurrentPage()->Hide();
    return m_Finished;
  }
  if (chapter == nullptr || m_Finished)
    return m_Finished;
  if (chapter->Update())
  {
    const int32_t category = chapter->GetCategory();
    const int32_t next = m_Current + 1;
    // With categories 1, 1 and 2, the first chapter leads into the second, but the end of the
    // second finishes the tutorial.
    if (next >= GetChapterCount() || m_Chapters[static_cast<size_t>(next)]->GetCategory() != category)
    {
      m_Finished = true;
      m_Current = GetChapterCount() - 1;
      return true;
    }
    StartChapter(next);
  }
  // After a handover this is still the old chapter, whose current page is null by now, so the bar
  // is hidden for this call.
  UpdateMinimizedBar(chapter->GetCurrentPage());
  return m_Finished;
}

bool CTutorial::CanTogglePause() const
{
  const CTutorialChapter* chapter = GetCurrentChapter();
  // Without a page nothing restricts pausing; otherwise the page's effect decides.
  if (chapter == nullptr || chapter->GetCurrentPage() == nullptr)
    return true;
  return chapter->GetCurrentPage()->GetEffect().IsPauseable();
}

void CTutorial::ShowCurrentPage()
{
  if (CTutorialChapter* chapter = GetCurrentChapter())
    chapter->ShowCurrentPage();
}

void CTutorial::CloseBar()
{
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  // The GUI may already have dropped the window, so the pointer is used only if the GUI still
  // knows it. The observer is detached before the window is destroyed.
  if (m_Bar != nullptr && gui != nullptr && gui->IsKnownObject(m_Bar))
  {
    if (CButton* maximize = m_Bar->GetButton(CString("hint_maximize")))
      maximize->RemoveObserver(&m_MaximizeObserver);
    m_Bar->Hide();
    m_Bar->Destroy();
  }
  m_Bar = nullptr;
}

void CTutorial::CreateMinimizedBar()
{
  CloseBar();
  CGui* gui = m_Host != nullptr ? m_Host->GetGui() : nullptr;
  // A GUI without this window type simply gets no bar; the other methods accept a null m_Bar.
  if (gui == nullptr || gui->GetType(CString("tutorial_minimized")) == nullptr)
    return;
  m_Bar = gui->CreateWindowIn(CString("tutorial_minimized"), m_Host->GetGuiRoot());
  if (m_Bar == nullptr)
    return;
  m_Bar->Hide();
  if (CButton* maximize = m_Bar->GetButton(CString("hint_maximize")))
    maximize->AddObserver(&m_MaximizeObserver);
}

void CTutorial::UpdateMinimizedBar(CTutorialPage* page)
{
  if (m_Bar == nullptr)
    return;
  if (page != nullptr && page->IsMinimized())
  {
    if (CTextBox* title = m_Bar->GetTextBox(CString("tutorial_page_title")))
      title->SetText(GetText(TEXT_TAG, page->GetTitle()).ToString(GetDisplayGrammar()));
    m_Bar->BringToFront();
    m_Bar->Show();
  }
  else if (m_Bar->IsVisible())
    m_Bar->Hide();
}

void CTutorial::OnMaximize()
{
  if (m_Bar != nullptr)
    m_Bar->Hide();
  CTutorialChapter* chapter = GetCurrentChapter();
  if (chapter != nullptr && chapter->GetCurrentPage() != nullptr && chapter->GetCurrentPage()->IsMinimized())
    chapter->GetCurrentPage()->SetMinimized(false);
}
