// CWar: one conflict between two ordered sides, each led by its first country: its name, date and limited-war
// flags, its dated history, each participant's losses and the call-to-arms record. The game state owns every
// war; the statuses of the countries that fight each other in it point to it.
#pragma once

#include "combat/lossrecord.h"
#include "core/date.h"
#include "core/list.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "diplomacy/relationties.h"
#include "history/warhistory.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <memory>

class CWar : public CPersistent
{
public:
  // Dated today, empty and unnamed.
  CWar();
  explicit CWar(const CString& name);
  CWar(const CWar&) = delete;
  CWar& operator=(const CWar&) = delete;
  // Every attacker leaves, then every defender, without history: no pair stays at war through it.
  ~CWar() override;

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  // "NORMAL_WAR_NAME" or, not normal, "AGGRESSION_WAR_NAME" after the leaders of both sides, with an order
  // ("2ND ") that no active or previous war's name has yet.
  void MakeName(bool normal);

  const CList<CCountryTag>& GetAttackers() const { return m_Attackers; }
  const CList<CCountryTag>& GetDefenders() const { return m_Defenders; }
  bool IsAttacker(const CCountryTag& tag) const { return Holds(m_Attackers, tag); }
  bool IsDefender(const CCountryTag& tag) const { return Holds(m_Defenders, tag); }
  bool IsPartOfWar(const CCountryTag& tag) const { return IsAttacker(tag) || IsDefender(tag); }
  bool HasParticipantsOnBothSides() const { return !m_Attackers.IsEmpty() && !m_Defenders.IsEmpty(); }

  // The country joins a side: at war with every country of the other, fighting together with its own, losses
  // from zero. It leads its side by the side's lead rule; a country on the other side, or the null tag, is refused.
  void AddAttacker(const CCountryTag& tag, bool recordHistory = false, bool claimLead = false);
  void AddDefender(const CCountryTag& tag, bool recordHistory = false, bool claimLead = false);
  // The country leaves its side: at peace with the other side's countries; its losses stay.
  void RemoveAttacker(const CCountryTag& tag, bool recordHistory = false);
  void RemoveDefender(const CCountryTag& tag, bool recordHistory = false);
  // Both directions, between the country and every other country of the side.
  static void SetFightingTogether(const CList<CCountryTag>& side, const CCountryTag& tag);
  static void ClearFightingTogether(const CList<CCountryTag>& side, const CCountryTag& tag);
  // Every entry of the index takes the tag (a swap of two countries' tags).
  void ReplaceParticipantTag(int32_t index, const CCountryTag& tag);

  // "limited" set is a limited war; "is_def_limited" a limited defensive war defending "limited_defended".
  bool IsLimited() const { return m_Limited; }
  void SetLimited(bool limited) { m_Limited = limited; }
  bool IsDefensiveLimited() const { return m_DefensiveLimited; }
  void SetDefensiveLimited(bool limited)
  {
    if (limited != m_DefensiveLimited)
      CRelationTies::NoteChanged();
    m_DefensiveLimited = limited;
  }
  const CList<CCountryTag>& GetLimitedDefended() const { return m_LimitedDefended; }
  void AddLimitedDefended(const CCountryTag& tag)
  {
    CRelationTies::NoteChanged();
    m_LimitedDefended.Append(tag);
  }
  bool IsRevolutionary() const { return m_Revolutionary; }
  void SetRevolutionary(bool revolutionary) { m_Revolutionary = revolutionary; }
  // A nuclear attack was ordered in the war ("nuclear", written only when set).
  bool IsNuclear() const { return m_Nuclear; }
  void SetNuclear(bool nuclear) { m_Nuclear = nuclear; }

  // The war's date: its declaration, then the last battle fought in it.
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }
  // The first and the last history entry dated after year 1; today without one.
  CTorDate GetStartDate() const;
  CTorDate GetLastHistoryDate() const;
  // Whole calendar months from the start date to today; 0 when the war starts today.
  int32_t GetCurrentRunningTimeInMonths() const;

  CWarHistory& GetHistory() { return m_History; }
  const CWarHistory& GetHistory() const { return m_History; }
  // The entry takes the date and its place in date order.
  void AddHistoryEntry(std::unique_ptr<CHistoryEntry> entry, const CTorDate& date);
  // Drops the entries dated after today.
  void RemoveFutureHistory();

  // The call-to-arms record: an ally called into the war once is not called again.
  void SetAllyCalled(const CCountryTag& tag, bool called) { m_AlliesCalled[tag.GetIndex()] = called ? 1 : 0; }
  bool IsAllyCalled(const CCountryTag& tag) const;
  const std::map<int32_t, int32_t>& GetAlliesCalled() const { return m_AlliesCalled; }

  // Each participant's losses by the index of its tag, made when it joins and kept when it leaves.
  const std::map<int32_t, SLossRecord>& GetLosses() const { return m_Losses; }
  const SLossRecord* FindLosses(int32_t countryIndex) const;
  // A battle's losses, added into the country's record when it has one.
  void AddLosses(int32_t countryIndex, const SLossRecord& battle);

  // --- The war score, worked out from the map on demand ---
  // How the war stands between two countries of opposite sides, seen from the first: 100 when the second is
  // wholly occupied, -100 when the first is, else the shares of war value each side holds of the other, less a
  // quarter of the share of every held province the enemy blockades, within -99..99. A side's leader stands
  // for its whole side, any other country for itself.
  int32_t GetWarScore(const CCountryTag& first, const CCountryTag& second) const;
  // The score's lines, the defending side's first: "+12.5%: " and the province's name; empty at full occupation.
  CString GetWarScoreBreakdown(const CCountryTag& first, const CCountryTag& second) const;
  // Every province the country owns is held by the enemy (by the enemy's side when the enemy leads it), and the
  // country holds none; so also for a country that owns and holds nothing.
  static bool IsFullyOccupied(const CCountryTag& country, const CCountryTag& enemy,
                              const CList<CCountryTag>& enemySide);
  // In whole percent of the total: the shares of the enemy's (side's) provinces the country holds, less a quarter
  // of each held province's share of its owner's total where the enemy's ships blockade it.
  static int32_t GetOccupationScore(const CCountryTag& country, const CCountryTag& enemy,
                                    const CList<CCountryTag>& enemySide, int32_t total);
  // The lines of one country's part of the score, its shares signed by the factor.
  static CString DescribeOccupation(const CCountryTag& country, const CCountryTag& enemy,
                                    const CList<CCountryTag>& enemySide, int32_t total, int32_t factor);

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // Who attacks and who defends of the two, the first's sign, and whether each leads its side.
  struct SScoreSides
  {
    CCountryTag attacker;
    CCountryTag defender;
    int32_t sign = 1;
    bool attackerLeads = false;
    bool defenderLeads = false;
  };
  SScoreSides OrientScore(const CCountryTag& first, const CCountryTag& second) const;
  // The side when its country leads it, else the country alone.
  static CList<CCountryTag> Counted(const CList<CCountryTag>& side, const CCountryTag& tag, bool leads);
  static int32_t TotalWarValue(const CList<CCountryTag>& countries);
  static bool Holds(const CList<CCountryTag>& side, const CCountryTag& tag);
  // The newcomer of the side takes the lead: the local player hears of it.
  void SendTakeOver(const CList<CCountryTag>& own, const CList<CCountryTag>& other, const CCountryTag& tag) const;
  void AddParticipant(CList<CCountryTag>& own, const CList<CCountryTag>& other, const CCountryTag& tag,
                      bool attacker, bool recordHistory, bool lead);
  void RemoveParticipant(CList<CCountryTag>& own, const CList<CCountryTag>& other, const CCountryTag& tag,
                         bool attacker, bool recordHistory);
  void ReadParticipant(ScriptReader& reader, bool attacker);
  void ReadLosses(ScriptReader& reader, const CCountryTag& tag);

  bool m_Revolutionary = false;
  bool m_Nuclear = false;
  CTorDate m_Date;
  CString m_Name;
  CList<CCountryTag> m_Attackers;
  CList<CCountryTag> m_Defenders;
  CList<CCountryTag> m_LimitedDefended;
  CWarHistory m_History;
  bool m_Limited = false;
  bool m_DefensiveLimited = false;
  std::map<int32_t, int32_t> m_AlliesCalled;
  std::map<int32_t, SLossRecord> m_Losses;
  // While a saved participant joins.
  bool m_Reading = false;
};

const SLuaClass& GetWarLuaClass();
