// Diplomatic organisations: the organisation table's definitions by id, and the organisation the game state
// makes of each for the whole run. So far what the game state asks of them: the texts that name an
// organisation ("tag" and "orgtag"), its leader, the reset of its state and its block in a save. The
// definition with id 0 is the null one.
#pragma once

#include "core/string.h"
#include "country/countrytag.h"
#include "modifier/modifier.h"
#include "script/persistent.h"

#include <cstdint>
#include <map>
#include <vector>

class CDiplomaticOrganisationDefinition
{
public:
  CDiplomaticOrganisationDefinition(uint32_t id, const CString& tag, const CString& orgTag)
      : m_Id(id), m_Tag(tag), m_OrgTag(orgTag)
  {
  }

  uint32_t GetId() const { return m_Id; }
  const CString& GetTag() const { return m_Tag; }
  const CString& GetOrgTag() const { return m_OrgTag; }

private:
  uint32_t m_Id;
  CString m_Tag;
  CString m_OrgTag;
};

class CDiplomaticOrganisationTable
{
public:
  // Created on first use, holding the null definition alone.
  static CDiplomaticOrganisationTable* Get();
  static void Destroy();

  // In id order.
  const std::map<uint32_t, CDiplomaticOrganisationDefinition>& GetDefinitions() const { return m_Definitions; }
  // Null for an id without a definition.
  const CDiplomaticOrganisationDefinition* GetDefinition(uint32_t id) const;
  // Adds the definition, or replaces the one of its id; the null definition cannot be replaced.
  void AddDefinition(const CDiplomaticOrganisationDefinition& definition);
  // Back to the null definition alone.
  void Clear();

private:
  CDiplomaticOrganisationTable();

  std::map<uint32_t, CDiplomaticOrganisationDefinition> m_Definitions;
};

class CDiplomaticOrganisation : public CPersistent
{
public:
  explicit CDiplomaticOrganisation(const CDiplomaticOrganisationDefinition& definition);

  virtual bool IsNull() const { return false; }
  uint32_t GetId() const { return m_Id; }
  // The definition's "tag" and "orgtag" texts.
  CString GetTag() const { return m_Tag; }
  CString GetOrgTag() const { return m_OrgTag; }
  // The null tag while the organisation has no leader.
  const CCountryTag& GetLeader() const { return m_Leader; }
  void SetLeader(const CCountryTag& leader) { m_Leader = leader; }
  // Membership by country index; false outside the bits set.
  bool IsMember(int32_t countryIndex) const
  {
    return countryIndex >= 0 && static_cast<size_t>(countryIndex) < m_Members.size() &&
           m_Members[static_cast<size_t>(countryIndex)];
  }
  void SetMember(int32_t countryIndex, bool member);
  // What membership adds to a member country's total.
  CModifier& GetModifier() { return m_Modifier; }
  const CModifier& GetModifier() const { return m_Modifier; }
  // Back to the start of a game: no leader.
  virtual void Reset();
  // Reset, then the state of a game that the other organisation read from a save; id and texts stay.
  void TakeSavedState(const CDiplomaticOrganisation& saved);

  // "id", and "leader" while it has one.
  void WriteMembers(ScriptWriter& writer) const override;
  // "id" only when the organisation table defines it (a save may come from a peer); "leader" as a tag.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Whether an "id" of the table was read: a block without one names no organisation.
  bool HasReadId() const { return m_ReadId; }
  // The daily step (voting) and the yearly one; nothing until the organisations run.
  virtual void DailyUpdate() {}
  virtual void YearlyUpdate(int32_t argument) {}

private:
  uint32_t m_Id;
  bool m_ReadId = false;
  CString m_Tag;
  CString m_OrgTag;
  CCountryTag m_Leader;
  std::vector<bool> m_Members;
  CModifier m_Modifier;
};

// The organisation of the definition with id 0: named by nothing, a member of nothing.
class CNullDiplomaticOrganisation : public CDiplomaticOrganisation
{
public:
  using CDiplomaticOrganisation::CDiplomaticOrganisation;
  bool IsNull() const override { return true; }
};
