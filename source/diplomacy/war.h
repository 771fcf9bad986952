// CWar: a war, running or ended, as far as the game state and the relation queries keep it so far: its name,
// its two sides, whether it is limited, and the countries a limited defensive war defends.
#pragma once

#include "combat/greatbattle.h"
#include "core/date.h"
#include "core/list.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <map>

class CWar
{
public:
  explicit CWar(const CString& name) : m_Name(name) {}
  CWar(const CWar&) = delete;
  CWar& operator=(const CWar&) = delete;
  virtual ~CWar() = default;

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  const CList<CCountryTag>& GetAttackers() const { return m_Attackers; }
  const CList<CCountryTag>& GetDefenders() const { return m_Defenders; }
  void AddAttacker(const CCountryTag& tag) { m_Attackers.Append(tag); }
  void AddDefender(const CCountryTag& tag) { m_Defenders.Append(tag); }
  void RemoveAttacker(const CCountryTag& tag) { m_Attackers.Remove(tag); }
  void RemoveDefender(const CCountryTag& tag) { m_Defenders.Remove(tag); }
  bool IsAttacker(const CCountryTag& tag) const { return m_Attackers.Contains(tag); }
  bool IsDefender(const CCountryTag& tag) const { return m_Defenders.Contains(tag); }
  bool HasParticipantsOnBothSides() const { return !m_Attackers.IsEmpty() && !m_Defenders.IsEmpty(); }

  // A limited war ("limited"); a limited defensive war ("is_def_limited") with the countries it defends
  // ("limited_defended").
  bool IsLimited() const { return m_Limited; }
  void SetLimited(bool limited) { m_Limited = limited; }
  bool IsDefensiveLimited() const { return m_DefensiveLimited; }
  void SetDefensiveLimited(bool limited) { m_DefensiveLimited = limited; }
  const CList<CCountryTag>& GetLimitedDefended() const { return m_LimitedDefended; }
  void AddLimitedDefended(const CCountryTag& tag)
  {
    if (!m_LimitedDefended.Contains(tag))
      m_LimitedDefended.Append(tag);
  }

  // The last date a battle of the war was fought.
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }
  // The losses of the war's battles by the index of the country's tag; the country's record is made empty when
  // it has none.
  const std::map<int32_t, CGreatBattle>& GetLosses() const { return m_Losses; }
  CGreatBattle& GetLossRecord(int32_t countryIndex)
  {
    CGreatBattle& record = m_Losses[countryIndex];
    record.SetCountryIndex(countryIndex);
    return record;
  }

private:
  CString m_Name;
  CTorDate m_Date;
  std::map<int32_t, CGreatBattle> m_Losses;
  CList<CCountryTag> m_Attackers;
  CList<CCountryTag> m_Defenders;
  bool m_Limited = false;
  bool m_DefensiveLimited = false;
  CList<CCountryTag> m_LimitedDefended;
};
