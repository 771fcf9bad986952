/*
 * Builds the rows of the two lists from their window templates and links each row's check box to
 * the tutorial screen. A row registers its own observer member with the box when it is built and
 * takes it off when it is destroyed. In between, a change of the box runs OnChanged, which hands
 * the row's stored number to the screen.
 */
#include "frontend/tutorial/tutorialentries.h"

#include "frontend/tutorial/tutorialscreen.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "screens/tutorial/tutorialchapter.h"
#include "text/localisedtext.h"

#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Null when the window is missing or the named control is not a CCheckBox, so callers test the
// result before use.
CCheckBox* FindBox(const CFixedWindow* window, const char* name)
{
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(CString(name))) : nullptr;
}
}

CTutorialCategoryEntry::CTutorialCategoryEntry(CGui* gui, int32_t category, CTutorialScreen* screen)
    : CStandardlistboxItem(gui, 0, CString(TEMPLATE)), m_Category(category), m_Screen(screen)
{
  if (CCheckBox* button = GetButton())
    button->AddObserver(&m_Observer);
  if (CTextBox* title = GetWindow() != nullptr ? GetWindow()->GetTextBox(CString("title")) : nullptr)
    title->SetText(Localised(TextKey(category, "_SHORT")));
}

CString CTutorialCategoryEntry::TextKey(int32_t category, const char* suffix)
{
  return CString(("TUT_PART_" + std::to_string(category) + suffix).c_str());
}

CTutorialCategoryEntry::~CTutorialCategoryEntry()
{
  // This body runs before the observer member and the base row are destroyed, so the box can still
  // be reached and drops its pointer in time.
  if (CCheckBox* button = GetButton())
    button->RemoveObserver(&m_Observer);
}

CCheckBox* CTutorialCategoryEntry::GetButton() const { return FindBox(GetWindow(), "category_button"); }

void CTutorialCategoryEntry::OnChanged(CCheckBox*) { m_Screen->SelectCategory(m_Category); }

CTutorialChapterEntry::CTutorialChapterEntry(CGui* gui, const CTutorialChapter& chapter, CTutorialScreen* screen)
    : CStandardlistboxItem(gui, 0, CString(TEMPLATE)), m_Title(chapter.GetTitle()), m_Number(chapter.GetIndex()),
      m_Screen(screen)
{
  CCheckBox* button = GetButton();
  if (button == nullptr)
    return;
  button->AddObserver(&m_Observer);
  // A chapter without its own button text gets the general word with its number straight after it:
  // number 4 gives the text of TUT_CHAPTER followed by "4", with no space added here.
  const CString label = chapter.GetButtonText().IsEmpty()
                          ? Localised(CString("TUT_CHAPTER")) + CString(std::to_string(m_Number).c_str())
                          : Localised(chapter.GetButtonText());
  button->SetText(label);
  // A layout whose box draws no text shows the label beside it.
  if (CTextBox* title = GetWindow()->GetTextBox(CString("title")))
    title->SetText(label);
}

CTutorialChapterEntry::~CTutorialChapterEntry()
{
  if (CCheckBox* button = GetButton())
    button->RemoveObserver(&m_Observer);
}

CCheckBox* CTutorialChapterEntry::GetButton() const { return FindBox(GetWindow(), "chapter_button"); }

void CTutorialChapterEntry::OnChanged(CCheckBox*) { m_Screen->SelectChapter(m_Number); }
