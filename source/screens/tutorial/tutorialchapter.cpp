/*
 * Holds one chapter's settings and its pages, keyed by index, and steps through them. Reading a
 * script fills both; HandDownDefaults then passes the chapter's settings to the pages. SetPage
 * makes a page current, and Update waits for that page's triggers before moving to the next. A
 * chapter ends when the next index has no page, which SetPage reports by returning false.
 */
#include "screens/tutorial/tutorialchapter.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "screens/tutorial/tutorialhost.h"
#include "screens/tutorial/tutorialpage.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

CTutorialChapter::CTutorialChapter(CTutorialHost* host, const CString& name) : m_Host(host), m_Name(name) {}

CTutorialChapter::~CTutorialChapter() = default;

void CTutorialChapter::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TITLE: reader.ReadString(m_Title); return;
  case KEYWORD_BUTTONTEXT: reader.ReadString(m_ButtonText); return;
  // May occur several times; each description is appended, while a repeated title replaces the
  // earlier one.
  case KEYWORD_DESC: m_Descriptions.push_back(reader.GetValueToken().GetString()); return;
  case KEYWORD_EXCLUSIVE: reader.ReadBool(m_Exclusive); return;
  case KEYWORD_MOVEABLE: reader.ReadBool(m_Moveable); return;
  case KEYWORD_WINDOW: reader.ReadString(m_Window); return;
  case KEYWORD_SAVE_GAME: reader.ReadString(m_SaveGame); return;
  case KEYWORD_INDEX: reader.ReadInt(m_Index); return;
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  case KEYWORD_COUNTRY: m_Country = CCountryTag::Find(reader.GetValueToken().GetText()); return;
  case KEYWORD_PAGE: ReadPage(reader); return;
  case KEYWORD_CATEGORY: reader.ReadInt(m_Category); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CTutorialChapter::ReadPage(ScriptReader& reader)
{
  auto page = std::make_unique<CTutorialPage>(m_Host);
  reader.ReadObject(*page);
  // Here -1 means the script gave no index; the page takes the number of pages stored so far,
  // which is 0 for the first.
  if (page->GetIndex() == -1)
  {
    page->SetIndex(static_cast<int32_t>(m_Pages.size()));
    KLOG(LOG_ERROR) << "Tutorial page is missing index, assigning it to index: " << page->GetIndex() << std::endl;
  }
  const int32_t index = page->GetIndex();
  if (m_Pages.count(index) != 0)
  {
    KLOG(LOG_ERROR) << "Tutorial page with index: " << index << " already exists in Chapter with index: " << m_Index
                    << std::endl;
    // The page stored first wins; the later one is destroyed on return.
    return;
  }
  m_Pages[index] = std::move(page);
}

void CTutorialChapter::HandDownDefaults()
{
  for (auto& [index, page] : m_Pages)
    page->TakeChapterDefaults(m_Country, m_Exclusive, m_Moveable, m_Window);
}

bool CTutorialChapter::SetPage(int32_t index)
{
  // The old page is reset before the lookup, so it is left even when the new index does not exist.
  if (m_CurrentPage != nullptr)
    m_CurrentPage->Reset();
  const auto found = m_Pages.find(index);
  if (found == m_Pages.end())
  {
    // With no current page, further Update calls report the chapter as ended.
    m_CurrentPage = nullptr;
    KLOG(LOG_ERROR) << "Failed to set page. Page with index: " << index << " does not exist in chapter: " << m_Index
                    << std::endl;
    return false;
  }
  m_CurrentPage = found->second.get();
  // The page is entered before it is shown, also when it is the same page being started again.
  m_CurrentPage->Enter();
  m_CurrentPage->Show();
  return true;
}

bool CTutorialChapter::Update()
{
  if (m_CurrentPage == nullptr)
    return true;
  // A chapter with a country follows the player: if the player's country differs, the chapter and
  // all its pages switch to it before the triggers are checked. A chapter without one is left
  // alone.
  if (m_Country.IsValid() && m_Host != nullptr)
  {
    const CCountryTag player = m_Host->GetPlayerTag();
    if (player.GetIndex() != m_Country.GetIndex())
    {
      m_Country = player;
      for (auto& [index, page] : m_Pages)
        page->SetCountry(player);
    }
  }
  CTutorialPage& page = *m_CurrentPage;
  if (!page.CheckTriggers())
    return false;
  page.Leave();
  // Page 3 with no explicit successor (-1) leads to 4. A page naming itself is logged but still
  // entered again.
  const int32_t next = page.GetNextPage() != -1 ? page.GetNextPage() : page.GetIndex() + 1;
  if (next == page.GetIndex())
    KLOG(LOG_ERROR) << "Tutorial page " << page.GetIndex() << " in chapter " << m_Index
                    << " jumps back to self. Have you managed to write an inf loop?" << std::endl;
  if (m_Host != nullptr)
    m_Host->PlayHintSound();
  // Inverted, because a failed SetPage means that the chapter is over.
  return !SetPage(next);
}

void CTutorialChapter::ShowCurrentPage()
{
  if (m_CurrentPage != nullptr)
    m_CurrentPage->Show();
}
