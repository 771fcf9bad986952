// What an organisation offers its members to propose ("organisation_actions.txt", read once into the definition
// table and never changed in a game), and one proposal made of such a definition by a member about a country.
// Everything refers to a definition by its id; id 0 is the null definition, which offers nothing.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "effect/effect.h"
#include "script/persistent.h"
#include "trigger/grouptrigger.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDiplomaticOrganisationActionDefinition : public CPersistent
{
public:
  CDiplomaticOrganisationActionDefinition() = default;
  CDiplomaticOrganisationActionDefinition(int32_t id, bool all) : m_Id(id), m_All(all) {}
  CDiplomaticOrganisationActionDefinition(const CDiplomaticOrganisationActionDefinition&) = delete;
  CDiplomaticOrganisationActionDefinition& operator=(const CDiplomaticOrganisationActionDefinition&) = delete;

  // The block's keys in any order; the organisation reaches the effect block whichever of the two came first.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetOrganisation() const { return m_Organisation; }
  int32_t GetId() const { return m_Id; }
  // For the country the action is aimed at: positive good, negative bad, its magnitude the weight.
  int32_t GetGood() const { return m_Good; }
  // The effect runs once for every member.
  bool IsAll() const { return m_All; }
  bool RequiresVote() const { return m_RequireVote; }
  const CEffect& GetEffect() const { return m_Effect; }
  const CString& GetName() const { return m_Name; }
  const CString& GetDescription() const { return m_Description; }
  CString GetLocalisedName() const;
  // The text of the description key, no arguments put in.
  CString GetLocalisedDescription() const;
  // On the proposer (this and from); on the country aimed at with the proposer as from. Empty blocks hold.
  const CAndTrigger& GetAllow() const { return m_Allow; }
  const CAndTrigger& GetTrigger() const { return m_Trigger; }
  // The influence the proposer pays.
  CFixedPoint GetCost() const { return m_Cost; }

private:
  int32_t m_Organisation = 0;
  int32_t m_Id = 0;
  int32_t m_Good = 0;
  bool m_All = false;
  CEffect m_Effect;
  CString m_Name;
  CString m_Description;
  CAndTrigger m_Allow;
  CAndTrigger m_Trigger;
  CFixedPoint m_Cost;
  bool m_RequireVote = true;
};

class CNullDiplomaticOrganisationActionDefinition : public CDiplomaticOrganisationActionDefinition
{
public:
  CNullDiplomaticOrganisationActionDefinition() : CDiplomaticOrganisationActionDefinition(0, false) {}
};

class COrganisationActionDefinitionTable
{
public:
  // Created on first use, holding the null definition alone.
  static COrganisationActionDefinitionTable* Get();
  static void Destroy();

  // The file's definitions, each at the index of its id (a later one of an id replaces the earlier); index 0
  // is always the null definition.
  void Load(ScriptReader& reader);
  // Null outside 0 to the entry count - 1 and for a gap between ids.
  const CDiplomaticOrganisationActionDefinition* GetDefinition(int32_t id) const;
  int32_t GetCount() const { return static_cast<int32_t>(m_Definitions.size()); }
  // The organisation's definition ids in file order; empty (and kept so) for an organisation without any.
  const std::vector<int32_t>& GetActionIds(int32_t organisation);

private:
  COrganisationActionDefinitionTable();

  std::vector<std::unique_ptr<CDiplomaticOrganisationActionDefinition>> m_Definitions;
  std::map<int32_t, std::vector<int32_t>> m_ActionIds;
};

// One proposal: the member that made it and paid (requester), the country it is about (actor, this-country of
// the effect), its definition and organisation.
class CDiplomaticOrganisationAction : public CPersistent
{
public:
  // As read from a save: no definition, the null tags, the current date, organisation -1.
  CDiplomaticOrganisationAction();
  CDiplomaticOrganisationAction(const CCountryTag& requester, const CCountryTag& actor,
                                const CDiplomaticOrganisationActionDefinition* definition, int32_t organisation);
  // The definition's effect block is shared: the definitions live as long as the program.
  CDiplomaticOrganisationAction(const CDiplomaticOrganisationAction& other) = default;

  // "id", "requester", "actor", "definition" (its id, 0 for none), "date", "organisation".
  void WriteMembers(ScriptWriter& writer) const override;
  // A definition id outside the table leaves the action without one; tags no country has read as the null tag.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void AfterRead() override;

  int32_t GetId() const { return m_Id; }
  void SetId(int32_t id) { m_Id = id; }
  const CCountryTag& GetRequester() const { return m_Requester; }
  const CCountryTag& GetActor() const { return m_Actor; }
  const CDiplomaticOrganisationActionDefinition* GetDefinition() const { return m_Definition; }
  int32_t GetDefinitionId() const { return m_Definition != nullptr ? m_Definition->GetId() : 0; }
  const CTorDate& GetDate() const { return m_Date; }
  int32_t GetOrganisation() const { return m_Organisation; }
  // Null without a definition.
  const CEffect* GetEffect() const { return m_Effect; }

  // The effect on the actor, from the requester, or once from each member in country order for a definition
  // of all members; the scope's integer slot holds the organisation's id. Nothing without a running
  // organisation of the action's id or without an effect.
  void Execute() const;

private:
  int32_t m_Id = 0;
  CCountryTag m_Requester;
  CCountryTag m_Actor;
  const CDiplomaticOrganisationActionDefinition* m_Definition = nullptr;
  CTorDate m_Date;
  int32_t m_Organisation = -1;
  const CEffect* m_Effect = nullptr;
};
