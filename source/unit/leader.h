// CLeader: a military leader, found by its id of type ID_TYPE: its name, rank, skill and experience, and the
// skill and experience it was defined with. Its traits and its command come with the unit model.
#pragma once

#include "core/date.h"
#include "script/id.h"
#include "types/idtypes.h"

#include <cstdint>

class CLeader : public CReferenceObject
{
public:
  static constexpr uint32_t ID_TYPE = LEADER_ID_TYPE;

  // Entered under (ID_TYPE, number), with its start values.
  CLeader(uint32_t number, int32_t skill, int32_t experience);

  // The leader entered under (ID_TYPE, number); null when there is none.
  static CLeader* Find(uint32_t number);

  int32_t GetRank() const { return m_Rank; }
  void SetRank(int32_t rank) { m_Rank = rank; }
  int32_t GetSkill() const { return m_Skill; }
  void SetSkill(int32_t skill) { m_Skill = skill; }
  int32_t GetExperience() const { return m_Experience; }
  void SetExperience(int32_t experience) { m_Experience = experience; }
  // The day the leader enters service; the unset date for one in service from the start.
  const CTorDate& GetStartDate() const { return m_StartDate; }
  void SetStartDate(const CTorDate& date) { m_StartDate = date; }
  // Applies the leader's history entries dated in the span; leaders have no history entries yet.
  void ApplyHistoryBetween(const CTorDate& from, const CTorDate& to) {}
  // Rank 0; skill and experience those it was defined with, each where that start value is not negative.
  void RestoreStartValues();

  // "name", "rank", "skill", "experience"; the id is the block's key.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Rank = 0;
  int32_t m_Skill = 0;
  int32_t m_Experience = 0;
  int32_t m_StartSkill;
  int32_t m_StartExperience;
  CTorDate m_StartDate;
};
