// CTutorialChapter: one chapter of the tutorial, its texts for the tutorial screen, the game it starts from and
// its pages by index.
#pragma once

#include "core/string.h"
#include "core/date.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CTutorialHost;
class CTutorialPage;

class CTutorialChapter : public CPersistent
{
public:
  CTutorialChapter(CTutorialHost* host, const CString& name);
  ~CTutorialChapter() override;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The chapter's country, flags and window handed to every page.
  void HandDownDefaults();
  // The page of that index shown, entered; false (logged) without one, and no page is current.
  bool SetPage(int32_t index);
  // One frame of the current page; true when the chapter has ended.
  bool Update();
  void ShowCurrentPage();

  const CString& GetTitle() const { return m_Title; }
  const CString& GetButtonText() const { return m_ButtonText; }
  const std::vector<CString>& GetDescriptions() const { return m_Descriptions; }
  const CString& GetSaveGame() const { return m_SaveGame; }
  const CCountryTag& GetCountry() const { return m_Country; }
  const CTorDate& GetStartDate() const { return m_StartDate; }
  int32_t GetIndex() const { return m_Index; }
  int32_t GetCategory() const { return m_Category; }
  const CString& GetName() const { return m_Name; }
  CTutorialPage* GetCurrentPage() const { return m_CurrentPage; }
  const std::map<int32_t, std::unique_ptr<CTutorialPage>>& GetPages() const { return m_Pages; }

private:
  void ReadPage(ScriptReader& reader);

  CTutorialHost* m_Host;
  CString m_Title;
  CString m_ButtonText;
  std::vector<CString> m_Descriptions;
  bool m_Exclusive = false;
  bool m_Moveable = false;
  CString m_Window;
  CString m_SaveGame;
  int32_t m_Index = -1;
  CString m_Name;
  CTorDate m_StartDate;
  CCountryTag m_Country;
  std::map<int32_t, std::unique_ptr<CTutorialPage>> m_Pages;
  CTutorialPage* m_CurrentPage = nullptr;
  int32_t m_Category = 0;
};
