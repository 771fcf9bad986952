// CTechnologyStatus: a country's research state: the level it has reached in each technology, by the
// technology's index, saved as its block "technology" (technology key = level, in index order). Research
// costs and the technologies' effects come with the technology subsystem.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CTechnologyStatus : public CPersistent
{
public:
  explicit CTechnologyStatus(const CCountryTag& owner) : m_Owner(owner) {}

  const CCountryTag& GetOwner() const { return m_Owner; }
  // 0 for a technology not reached or outside the database.
  int32_t GetLevel(int32_t technology) const;
  // Ignored for an index outside the database or a negative level.
  void SetLevel(int32_t technology, int32_t level);
  // The number of technologies with a level, brought up to date by AfterRead and every change.
  int32_t GetKnownCount() const { return m_KnownCount; }
  // The levels by technology index, as far as any is set.
  const std::vector<int32_t>& GetLevels() const { return m_Levels; }

  // The nuclear weapons the researched technologies produce in a month; set by the technologies' effects once
  // they come (derived, not saved).
  CFixedPoint GetNuclearProduction() const { return m_NuclearProduction; }
  void SetNuclearProduction(CFixedPoint production) { m_NuclearProduction = production; }

  // Nothing researched.
  void Reset();

  // Technologies with a level only.
  void WriteMembers(ScriptWriter& writer) const override;
  // A technology's key and its level; an unknown technology is skipped without a message.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The derived values follow what was read.
  void AfterRead() override;

private:
  void Recount();

  CCountryTag m_Owner;
  std::vector<int32_t> m_Levels;
  int32_t m_KnownCount = 0;
  CFixedPoint m_NuclearProduction;
};
