// CSaveGameEntry: one save of the save menu's list "games": its name, the game date and the shield of the country
// played, read from the save's head; its box "game" is labelled with the name, so picking it prepares an overwrite.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "types/countrytag.h"

class CCheckBox;
class CGui;

class CSaveGameEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "save_game_entry";

  // fileName: the file in the save folder, which is made writable. A file whose head does not read keeps the
  // title alone.
  CSaveGameEntry(CGui* gui, const CString& fileName);

  CCheckBox* GetCheckBox() const;
  const CString& GetFileName() const { return m_FileName; }
  // The name without ".vak" and what follows it.
  const CString& GetDisplayName() const { return m_DisplayName; }
  bool HasDate() const { return m_HasDate; }
  const CTorDate& GetDate() const { return m_Date; }
  // The country the shield shows: the save's player; the null tag (index 0) when the save names none.
  const CCountryTag& GetCountry() const { return m_Country; }

private:
  CString m_FileName;
  CString m_DisplayName;
  bool m_HasDate = false;
  CTorDate m_Date;
  CCountryTag m_Country;
};
