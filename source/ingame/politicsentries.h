// Rows of the politics screens that other screens borrow: a government position's minister and a government
// policy, each a window of its row type holding its subject. What they show comes with the politics screens.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "types/countrytag.h"

class CInGameIdler;
class CMinister;
class CPoliticsChoice;
class CPoliticsGroup;

class CMinisterItem : public CStandardlistboxItem
{
public:
  // A null country stands for the local player's, looked up when asked.
  CMinisterItem(const CString& rowType, CInGameIdler* idler, const CCountryTag& country,
                const CPoliticsGroup* position);

  // The local player's country for the null tag.
  CCountryTag GetCountry() const;
  // May be null.
  const CPoliticsGroup* GetGovernmentPosition() const { return m_Position; }
  // The country's minister in the position; the null minister when there is none.
  const CMinister& GetMinister() const;

private:
  CInGameIdler* m_Idler;
  CCountryTag m_Country;
  const CPoliticsGroup* m_Position;
};

class CGovPolicyEntry : public CStandardlistboxItem
{
public:
  CGovPolicyEntry(const CString& rowType, CInGameIdler* idler, const CPoliticsChoice* policy);

  const CPoliticsChoice* GetPolicy() const { return m_Policy; }

private:
  const CPoliticsChoice* m_Policy;
};
