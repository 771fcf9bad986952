/*
 * Reads the organisation action definitions from script into a table indexed by id, and carries
 * out single proposals made from them. A proposal keeps plain pointers to its definition and to
 * that definition's effect, both owned by the table, so the table must be loaded before saved
 * proposals are read and must outlive them. A save holds the definition's id; ReadMember turns it
 * back into a pointer and AfterRead then derives the effect. Execute looks the organisation up
 * afresh and runs the effect on the country the proposal is about.
 */
#include "diplomacy/organisationaction.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "events/eventscope.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
// Created by Get. Destroy sets it back to null so that a later Get builds a new table instead of
// using a deleted one.
COrganisationActionDefinitionTable* g_ActionTable = nullptr;

CTorDate CurrentDate()
{
  // Without a game state the date is a default one, so a proposal can be constructed before a game
  // is running.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}
} // namespace

// --- Definitions ---

void CDiplomaticOrganisationActionDefinition::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(m_Id); return;
  case KEYWORD_ORGANISATION:
    // The effect is told the id in both cases that can come last. With the effect block first it
    // is given 0 there and the real id, say 3, here; with the organisation first it is given 3
    // once its block is read.
    if (reader.ReadInt(m_Organisation))
      m_Effect.SetOrganisationId(m_Organisation);
    return;
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_DESCRIPTION: reader.ReadString(m_Description); return;
  case KEYWORD_GOOD: reader.ReadInt(m_Good); return;
  case KEYWORD_ALL: reader.ReadBool(m_All); return;
  case KEYWORD_REQUIRE_VOTE: reader.ReadBool(m_RequireVote); return;
  case KEYWORD_COST: reader.ReadFixedPoint(m_Cost); return;
  case KEYWORD_ALLOW: reader.ReadObject(m_Allow); return;
  case KEYWORD_TRIGGER: reader.ReadObject(m_Trigger); return;
  case KEYWORD_EFFECT:
    reader.ReadObject(m_Effect);
    m_Effect.SetOrganisationId(m_Organisation);
    return;
  default:
    // Unknown keys are ignored. A block after one has to be skipped whole, or its contents would
    // be taken for keys of this definition.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return;
  }
}

CString CDiplomaticOrganisationActionDefinition::GetLocalisedName() const
{
  return GetText(TEXT_TAG, m_Name).ToString(GetDisplayGrammar());
}

CString CDiplomaticOrganisationActionDefinition::GetLocalisedDescription() const
{
  return GetText(TEXT_TAG, m_Description).ToString(GetDisplayGrammar());
}

COrganisationActionDefinitionTable::COrganisationActionDefinitionTable()
{
  m_Definitions.push_back(std::make_unique<CNullDiplomaticOrganisationActionDefinition>());
}

COrganisationActionDefinitionTable* COrganisationActionDefinitionTable::Get()
{
  if (g_ActionTable == nullptr)
    g_ActionTable = new COrganisationActionDefinitionTable;
  return g_ActionTable;
}

void COrganisationActionDefinitionTable::Destroy()
{
  delete g_ActionTable;
  g_ActionTable = nullptr;
}

void COrganisationActionDefinitionTable::Load(ScriptReader& reader)
{
  // Loading destroys the earlier definitions, so no proposal that points into the table may be
  // alive.
  m_Definitions.clear();
  m_ActionIds.clear();
  std::vector<std::unique_ptr<CDiplomaticOrganisationActionDefinition>> read;
  ReadFileMembers(reader, [&read](ScriptReader& in, const ScriptToken&)
  {
    if (!in.HasUnreadBlock())
      return;
    auto definition = std::make_unique<CDiplomaticOrganisationActionDefinition>();
    in.ReadObject(*definition);
    read.push_back(std::move(definition));
  });
  // One slot for each definition read plus slot 0, enough when the ids run without gaps. Ids 1, 2
  // and 7 start with 4 slots; id 7 then grows the table to 8, and slots 3 to 6 stay null.
  m_Definitions.resize(read.size() + 1);
  std::vector<int32_t> order;
  for (std::unique_ptr<CDiplomaticOrganisationActionDefinition>& definition : read)
  {
    const int32_t id = definition->GetId();
    // A negative id has no place in the table; the null definition's place is its own.
    if (id <= 0)
      continue;
    if (static_cast<size_t>(id) >= m_Definitions.size())
      m_Definitions.resize(static_cast<size_t>(id) + 1);
    order.push_back(id);
    m_Definitions[static_cast<size_t>(id)] = std::move(definition);
  }
  // The id lists are built once the slots are settled, so a replaced definition does not count. If
  // id 5 comes twice, first for organisation 1 and then for 2, both entries find the later
  // definition, and the search below lists 5 once, under organisation 2.
  for (const int32_t id : order)
    if (const CDiplomaticOrganisationActionDefinition* definition = GetDefinition(id); definition != nullptr &&
                                                                                       definition->GetId() == id)
    {
      std::vector<int32_t>& ids = m_ActionIds[definition->GetOrganisation()];
      if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
    }
  m_Definitions[0] = std::make_unique<CNullDiplomaticOrganisationActionDefinition>();
}

const CDiplomaticOrganisationActionDefinition* COrganisationActionDefinitionTable::GetDefinition(int32_t id) const
{
  if (id < 0 || static_cast<size_t>(id) >= m_Definitions.size())
    return nullptr;
  return m_Definitions[static_cast<size_t>(id)].get();
}

const std::vector<int32_t>& COrganisationActionDefinitionTable::GetActionIds(int32_t organisation)
{
  // Indexing the map adds an empty list for an organisation not seen before, which is why this
  // method is not const. The reference stays valid until the next Load.
  return m_ActionIds[organisation];
}

// --- Proposals ---

CDiplomaticOrganisationAction::CDiplomaticOrganisationAction() : m_Date(CurrentDate()) {}

CDiplomaticOrganisationAction::CDiplomaticOrganisationAction(
    const CCountryTag& requester, const CCountryTag& actor, const CDiplomaticOrganisationActionDefinition* definition,
    int32_t organisation)
    : m_Requester(requester), m_Actor(actor), m_Definition(definition), m_Date(CurrentDate()),
      m_Organisation(organisation), m_Effect(definition != nullptr ? &definition->GetEffect() : nullptr)
{
}

void CDiplomaticOrganisationAction::WriteMembers(ScriptWriter& writer) const
{
  // The effect is not written, since AfterRead finds it again from the definition.
  writer.WriteMember(KEYWORD_ID, m_Id);
  WriteCountryMember(writer, KEYWORD_REQUESTER, m_Requester);
  WriteCountryMember(writer, KEYWORD_ACTOR, m_Actor);
  writer.WriteMember(KEYWORD_DEFINITION, GetDefinitionId());
  writer.WriteMember(KEYWORD_DATE, m_Date);
  writer.WriteMember(KEYWORD_ORGANISATION, m_Organisation);
}

void CDiplomaticOrganisationAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(m_Id); return;
  case KEYWORD_REQUESTER: ReadCountryMember(reader, m_Requester); return;
  case KEYWORD_ACTOR: ReadCountryMember(reader, m_Actor); return;
  case KEYWORD_DEFINITION:
  {
    int32_t id = 0;
    // The table answers id 0 with the null definition, so a proposal saved without a definition
    // comes back pointing at that one. Its definition id is 0 either way.
    if (reader.ReadInt(id))
      m_Definition = COrganisationActionDefinitionTable::Get()->GetDefinition(id);
    return;
  }
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  case KEYWORD_ORGANISATION: reader.ReadInt(m_Organisation); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CDiplomaticOrganisationAction::AfterRead()
{
  m_Effect = m_Definition != nullptr ? &m_Definition->GetEffect() : nullptr;
}

void CDiplomaticOrganisationAction::Execute() const
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The test for a negative id comes before the cast, as the default -1 would turn into
  // 4294967295.
  const CDiplomaticOrganisation* organisation =
      state != nullptr && m_Organisation >= 0 ? state->GetDiplomaticOrganisation(static_cast<uint32_t>(m_Organisation))
                                              : nullptr;
  if (organisation == nullptr || m_Effect == nullptr)
    return;
  const auto run = [this](const CCountryTag& from)
  {
    CEventScope scope;
    scope.country = m_Actor;
    scope.fromCountry = from;
    scope.value = m_Organisation;
    m_Effect->Execute(scope, m_Organisation);
  };
  if (m_Definition != nullptr && m_Definition->IsAll())
  {
    // The actor stays the scope's country in each run and the from-country changes. With three
    // members the effect acts on the same actor three times.
    for (const CCountryTag& member : organisation->GetMemberTags())
      run(member);
  }
  else
    run(m_Requester);
}
