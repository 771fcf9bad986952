// The rows of the tutorial screen's lists: a category, and a chapter of the chosen category. Each row's check box
// tells the screen its number, checked or unchecked.
#pragma once

#include "gui/listbox.h"
#include "gui/observers.h"

#include <cstdint>

class CCheckBox;
class CTutorialChapter;
class CTutorialScreen;

class CTutorialCategoryEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "tutorial_category_entry";

  CTutorialCategoryEntry(CGui* gui, int32_t category, CTutorialScreen* screen);
  ~CTutorialCategoryEntry() override;

  int32_t GetCategory() const { return m_Category; }
  CCheckBox* GetButton() const;

  // The text key of a category's short name, title or description: "TUT_PART_<category><suffix>".
  static CString TextKey(int32_t category, const char* suffix);

private:
  void OnChanged(CCheckBox*);

  int32_t m_Category;
  CTutorialScreen* m_Screen;
  CCheckBoxObserverGlue<CTutorialCategoryEntry> m_Observer{
    this, nullptr, nullptr, nullptr, nullptr, nullptr, &CTutorialCategoryEntry::OnChanged};
};

class CTutorialChapterEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "tutorial_chapter_entry";

  CTutorialChapterEntry(CGui* gui, const CTutorialChapter& chapter, CTutorialScreen* screen);
  ~CTutorialChapterEntry() override;

  int32_t GetNumber() const { return m_Number; }
  CCheckBox* GetButton() const;

private:
  void OnChanged(CCheckBox*);

  CString m_Title;
  int32_t m_Number;
  CTutorialScreen* m_Screen;
  CCheckBoxObserverGlue<CTutorialChapterEntry> m_Observer{
    this, nullptr, nullptr, nullptr, nullptr, nullptr, &CTutorialChapterEntry::OnChanged};
};
