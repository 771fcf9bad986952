/*
 * Fills one row of the save list while it is constructed: the name comes from the file name, the
 * date and shield from the save's head. If the head cannot be read, construction stops after the
 * name, with no date and the country left at its default.
 */
#include "screens/savegameentry.h"

#include "country/country.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/saving.h"
#include "types/flagshield.h"

namespace
{
void SetText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(name) : nullptr)
    box->SetText(text);
}
} // namespace

CSaveGameEntry::CSaveGameEntry(CGui* gui, const CString& fileName)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_FileName(fileName)
{
  // Cuts at the first ".vak": "spain.vak" shows as "spain", and a name without it is shown whole.
  const int cut = fileName.Find(".vak");
  m_DisplayName = cut < 0 ? fileName : fileName.Mid(0, cut);
  SetText(GetWindow(), "title", CString("\xA7I") + m_DisplayName);
  if (CCheckBox* box = GetCheckBox())
    box->SetText(m_DisplayName);
  const CString path = GetSavePath(fileName);
  MakeFileWritable(path);
  SSaveHead head;
  if (!ReadSaveHead(path, head))
    return;
  m_HasDate = true;
  m_Date = head.date;
  SetText(GetWindow(), "date", m_Date.ToLongText());
  // A save without a player shows country index 0, the null tag.
  if (!head.tag.IsEmpty())
    m_Country = CCountryDataBase::GetInstance()->GetCountryByTag(head.tag.GetCharPtr());
  CIcon* icon = GetWindow() != nullptr ? GetWindow()->GetIcon("player_shield") : nullptr;
  // The flag is set only if the icon's sprite is a shield; another sprite is left as it is.
  if (auto* shield = icon != nullptr ? dynamic_cast<IFlagShield*>(icon->GetSprite()) : nullptr)
    shield->SetFlag(m_Country.GetIndex(), false);
}

CCheckBox* CSaveGameEntry::GetCheckBox() const
{
  // Null when the row has no window or its "game" element is not a CCheckBox.
  return GetWindow() != nullptr ? dynamic_cast<CCheckBox*>(GetWindow()->GetCheckBox("game")) : nullptr;
}
