// CLeader: a military leader (land, sea or air) of one country, found by its id of type ID_TYPE: rank, skill
// growing with experience, loyalty, traits, its dated history and the unit it commands. CNullLeader: the
// leader of a unit without one.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "history/leaderhistory.h"
#include "ingame/tooltiptext.h"
#include "script/id.h"
#include "types/countrytag.h"
#include "types/idtypes.h"

#include <cstdint>

class CTrait;
class CUnit;

class CLeader : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = LEADER_ID_TYPE;
  static constexpr int32_t MAX_RANK = 4;

  enum EType : int32_t
  {
    TYPE_LAND,
    TYPE_SEA,
    TYPE_AIR,
    // A type word the file did not know: no rank name, no trait allows it.
    TYPE_UNKNOWN,
  };

  // Not yet entered: a loader gives it an id (its file's, or AssignLeaderId).
  CLeader();
  // Entered under (ID_TYPE, number), with its start skill and experience.
  CLeader(uint32_t number, int32_t skill, CFixedPoint experience);
  // The unit it commands is left without a leader.
  ~CLeader() override;

  // The leader entered under (ID_TYPE, number); null when there is none.
  static CLeader* Find(uint32_t number);

  virtual bool IsValid() const { return true; }

  int32_t GetType() const { return m_Type; }
  void SetType(int32_t type) { m_Type = type; }
  bool IsLandLeader() const { return m_Type == TYPE_LAND; }
  bool IsNavalLeader() const { return m_Type == TYPE_SEA; }
  bool IsAirLeader() const { return m_Type == TYPE_AIR; }
  int32_t GetRank() const { return m_Rank; }
  void SetRank(int32_t rank)
  {
    m_Rank = rank;
    NoteMomentumChanged();
  }
  bool HasRank() const { return m_Rank != 0; }
  int32_t GetSkill() const { return m_Skill; }
  // A negative skill becomes 0.
  void SetSkill(int32_t skill) { m_Skill = skill < 0 ? 0 : skill; }
  int32_t GetMaxSkill() const { return m_MaxSkill; }
  void SetMaxSkill(int32_t maxSkill) { m_MaxSkill = maxSkill; }
  CFixedPoint GetExperience() const { return m_Experience; }
  CFixedPoint GetLoyalty() const { return m_Loyalty; }
  void SetLoyalty(CFixedPoint loyalty) { m_Loyalty = loyalty; }
  const CCountryTag& GetCountryTag() const { return m_Country; }
  void SetCountryTag(const CCountryTag& tag)
  {
    m_Country = tag;
    NoteLeadersChanged();
  }
  const CString& GetPicture() const { return m_Picture; }
  const CTorDate& GetDate() const { return m_Date; }
  bool IsSuperiorLeader() const { return m_SuperiorLeader; }
  bool HasMomentum() const { return m_HasMomentum; }
  bool IsFirstTimeMomentum() const { return m_FirstTimeMomentum; }
  int32_t GetRowWins() const { return m_RowWins; }
  void SetRowWins(int32_t wins)
  {
    m_RowWins = wins;
    NoteMomentumChanged();
  }
  // Row wins back to 0, the momentum switched and its alert cleared; switched on, it dates from the date.
  void ToggleMomentum(const CTorDate& date)
  {
    m_RowWins = 0;
    m_HasMomentum = !m_HasMomentum;
    m_MomentumAlert = false;
    if (m_HasMomentum)
      m_Date = date;
    NoteMomentumChanged();
  }
  void ClearFirstTimeMomentum()
  {
    m_FirstTimeMomentum = false;
    NoteMomentumChanged();
  }
  // Momentum lost for want of battle: off, its alert cleared; the row wins stay.
  void ClearMomentum()
  {
    m_HasMomentum = false;
    m_MomentumAlert = false;
    NoteMomentumChanged();
  }
  int32_t GetStartSkill() const { return m_StartSkill; }
  CFixedPoint GetStartExperience() const { return m_StartExperience; }
  const CList<const CTrait*>& GetTraits() const { return m_Traits; }
  CUnit* GetUnit() const { return m_Unit; }
  CLeaderHistory& GetHistory() { return m_History; }
  const CLeaderHistory& GetHistory() const { return m_History; }

  // Appended even when the trait does not allow the leader's type (that is logged); a trait may come twice.
  void AddTrait(const CTrait* trait);
  // The first entry of the trait; only flagged while the list is walked. Whether there was one.
  bool RemoveTrait(const CTrait* trait);
  // The sum of one effect kind over the traits; for a terrain kind, of the terrain's effects alone.
  CFixedPoint GetTraitValue(int32_t kind, const CString& terrain = CString()) const;

  // The unit it commanded first gets the null leader; the unit's side is CUnit::SetLeader's.
  void SetUnit(CUnit* unit);
  // The next number of the leader counter, entered.
  void AssignLeaderId();

  // Moves with every change of what a country's hourly momentum step reads of its leaders (rank, momentum and
  // its date, wins in a row) for the leaders of the country with the tag's index, and with every leader made,
  // read, given another country or ended: a country whose leaders did not change passes them by until the next
  // momentum runs out. Never 0.
  static uint64_t GetMomentumVersion(int32_t countryIndex);
  // Moves with every leader made, read or ended and every change of a leader's traits. Never 0.
  static uint64_t GetLeadersVersion();

  // No gain above skill 11. The gain grows with the distance below the max skill, falls to a third at it and
  // with the rank; one skill step once the experience passes the skill's threshold.
  void AddExperience(CFixedPoint gain);
  // The experience over the current skill's threshold; 0 from skill 12 on.
  CFixedPoint GetExperienceProgress() const;
  // The experience a skill level must pass.
  static int64_t GetSkillThreshold(int32_t skill);
  CString GetRankName() const;
  // Ships of a navy or aircraft of an air unit the rank may command; 0 for other units.
  int32_t GetCommandSizeLimit(const CUnit& unit) const;
  CFixedPoint GetPositioningBonus() const { return CFixedPoint(m_Skill) / 10; }
  CFixedPoint GetMergeScore() const { return CFixedPoint(m_Skill) * 2; }
  // The date of the history's first rank change; the game's date when it has none.
  CTorDate GetFirstRankDate() const;
  // Rank 0; the skill and experience it was defined with (where recorded).
  void ResetToStart();
  // Once its defining block is read: a leader whose block gave no skill starts from the skill it has, so
  // that a skill read later from a save never becomes its start.
  void FixStartValues()
  {
    if (m_StartSkill < 0)
      m_StartSkill = m_Skill;
  }
  // Rank, command size, positioning, skill, progress, superiority, momentum, wins and traits, a line each.
  virtual SToolTipText GetToolTip() const;

  // Only what play changes: rank, skill and experience where they left their start values, the momentum
  // flags, the wins in a row and the date.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A leader read with an id enters it now, wherever its block had the id; the counter then passes it.
  void AfterRead() override;

private:
  void NoteMomentumChanged();
  static void NoteLeadersChanged();

  CTorDate m_Date;
  CList<const CTrait*> m_Traits;
  CUnit* m_Unit = nullptr;
  CCountryTag m_Country;
  int32_t m_Type = TYPE_LAND;
  int32_t m_Rank = 0;
  int32_t m_Skill = 0;
  int32_t m_MaxSkill = 0;
  CFixedPoint m_Experience;
  CFixedPoint m_Loyalty;
  CLeaderHistory m_History;
  CString m_Picture = "empty_position";
  bool m_SuperiorLeader = false;
  bool m_HasMomentum = false;
  // Never saved: the map's alerts set it.
  bool m_MomentumAlert = false;
  bool m_FirstTimeMomentum = true;
  int32_t m_StartSkill = -1;
  CFixedPoint m_StartExperience;
  int32_t m_RowWins = 0;
};

class CNullLeader : public CLeader
{
public:
  CNullLeader();
  bool IsValid() const override { return false; }
};

// Made on first use; named "NO_LEADER" in the language of that moment.
CLeader* GetNullLeader();
