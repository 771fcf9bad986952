// CCountryDate: another country and a date, such as the countries whose fog of war is lifted until a day.
#pragma once

#include "core/date.h"
#include "script/persistent.h"
#include "types/countrytag.h"

class CCountryDate : public CPersistent
{
public:
  CCountryDate() = default;
  CCountryDate(const CCountryTag& id, const CTorDate& date) : m_Id(id), m_Date(date) {}

  const CCountryTag& GetId() const { return m_Id; }
  const CTorDate& GetDate() const { return m_Date; }

  // "id" as the tag's letters, "date" as its text.
  void WriteMembers(ScriptWriter& writer) const override;
  // A tag that names no country reads as the null tag; other keys are passed over.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Id = NULL_COUNTRY_TAG;
  CTorDate m_Date;
};
