// CTimedModifier: a static modifier applied until an end date, as scripts give them to provinces and
// countries for a while. Saved as the static modifier's key and the end date.
#pragma once

#include "core/date.h"
#include "script/persistent.h"

class CStaticModifier;

class CTimedModifier : public CPersistent
{
public:
  // No modifier, the default date (which never ends).
  CTimedModifier() = default;
  CTimedModifier(CStaticModifier* modifier, const CTorDate& date) : m_Modifier(modifier), m_Date(date) {}

  // "modifier" (the key) and "date" ("%d.%d.%d.%d").
  void WriteMembers(ScriptWriter& writer) const override;
  // "date", and "modifier": the static modifier of the key, null when the table has none.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Not owned; null when a read key names no static modifier, and an owner keeps such an entry not.
  virtual CStaticModifier* GetModifier() const { return m_Modifier; }
  virtual bool IsFlexible() const { return false; }
  const CTorDate& GetDate() const { return m_Date; }
  // The end date lies before the day given; a year of 1 or earlier never ends.
  bool HasExpired(const CTorDate& now) const { return m_Date.GetYear() > 1 && m_Date < now; }
  // The end date of a modifier given for so many days from today; negative days give year 1, which never ends.
  static CTorDate EndDateAfter(CTorDate today, int32_t days)
  {
    if (days < 0)
      today.SetYear(1);
    else
      today.AddDays(days);
    return today;
  }

private:
  CStaticModifier* m_Modifier = nullptr;
  CTorDate m_Date;
};
