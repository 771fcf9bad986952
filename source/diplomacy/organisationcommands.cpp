/*
 * Implements the commands that vote in an organisation, close its voting and propose an action to
 * it. They carry ids and country tags instead of pointers, are written and read by key, and look
 * the organisation up again when executed. IsValid checks the ids and the sender and has to come
 * before Execute, which does not repeat those checks. Execute then changes the organisation and,
 * for a vote or a proposal, takes influence from the country that made it; if the organisation
 * cannot be found, it does nothing.
 */
#include "diplomacy/organisationcommands.h"

#include "commands/commandshape.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "config/defines.h"

namespace
{
// Null without a game state and for a negative id, such as the -1 a vote command starts with, so
// callers must test the result.
CDiplomaticOrganisation* RunningOrganisation(int32_t id)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id >= 0 ? state->GetDiplomaticOrganisation(static_cast<uint32_t>(id)) : nullptr;
}
} // namespace

// --- Votes ---

CVoteCommand::CVoteCommand() : CCommand(KEYWORD_VOTE_COMMAND, false, 0, 0) {}

// Voting, vote and organisation are all plain integers, so arguments in the wrong order still
// compile: the voting id comes first and the organisation fourth.
CVoteCommand::CVoteCommand(int32_t voting, int32_t vote, const CCountryTag& voter, int32_t organisation,
                           const CCountryTag& bias)
    : CCommand(KEYWORD_VOTE_COMMAND, false, 0, 0), m_Organisation(organisation), m_Vote(vote), m_Voting(voting),
      m_Country(voter), m_Bias(bias)
{
}

void CVoteCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // ReadMember needs a case for each key written here; a key without one is handed to the base
  // class.
  writer.WriteMember(KEYWORD_ORGANISATION, m_Organisation);
  writer.WriteMember(KEYWORD_VOTE, m_Vote);
  writer.WriteMember(KEYWORD_VOTING, m_Voting);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  WriteCountryMember(writer, KEYWORD_BIAS, m_Bias);
}

void CVoteCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ORGANISATION: reader.ReadInt(m_Organisation); return;
  case KEYWORD_VOTE: reader.ReadInt(m_Vote); return;
  case KEYWORD_VOTING: reader.ReadInt(m_Voting); return;
  case KEYWORD_COUNTRY: ReadCountryMember(reader, m_Country); return;
  case KEYWORD_BIAS: ReadCountryMember(reader, m_Bias); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}

int32_t CVoteCommand::GetType() const { return KEYWORD_VOTE_COMMAND; }

std::unique_ptr<CCommand> CVoteCommand::Clone(const CString& sourceName) const { return CloneAs(*this, sourceName); }

bool CVoteCommand::IsValid() const
{
  // A command whose members were never read fails here, as the organisation and the voting start
  // at -1 and the vote at 0. The range test depends on no and abstain being the lowest and the
  // highest vote values.
  if (m_Organisation <= 0 || m_Voting <= 0 || m_Vote < CDiplomaticOrganisation::VOTE_NO ||
      m_Vote > CDiplomaticOrganisation::VOTE_ABSTAIN)
    return false;
  // An organisation that is not found does not make the vote invalid; Execute then leaves without
  // a vote or a cost.
  const CDiplomaticOrganisation* organisation = RunningOrganisation(m_Organisation);
  // A vote that arrives after its voting closed belongs to no voting.
  if (organisation != nullptr && (!organisation->HasVoting() || organisation->GetVoting().id != m_Voting))
    return false;
  return IsSentForCountry(*this, m_Country);
}

void CVoteCommand::Execute()
{
  CDiplomaticOrganisation* organisation = RunningOrganisation(m_Organisation);
  if (organisation == nullptr)
    return;
  // Tested before anything changes, so a second vote neither overwrites the first nor costs
  // influence again.
  if (organisation->GetVote(m_Country.GetIndex()) != CDiplomaticOrganisation::VOTE_NONE)
    return;
  // The bias is optional: -1 is passed when its tag is not valid.
  organisation->SetVote(m_Vote, m_Country.GetIndex(), m_Bias.IsValid() ? m_Bias.GetIndex() : -1);
  CFixedPoint cost;
  // No and yes share one cost. After the range test in IsValid, the default case is left for
  // abstaining.
  switch (m_Vote)
  {
  case CDiplomaticOrganisation::VOTE_NO:
  case CDiplomaticOrganisation::VOTE_YES: cost = GetDefine(DEFINE_DIPLOMACY_VOTE_YES_NO_COST); break;
  case CDiplomaticOrganisation::VOTE_VETO: cost = GetDefine(DEFINE_DIPLOMACY_VOTE_VETO_COST); break;
  default: cost = GetDefine(DEFINE_DIPLOMACY_VOTE_ABSTAIN_COST); break;
  }
  // A cost of zero or below charges nothing, so a negative define cannot pay the voter. The vote
  // already stands, even if the tag has no country to charge.
  if (cost > CFixedPoint())
    if (CCountry* voter = m_Country.GetCountry())
      voter->ChangeDiplomaticInfluence(-cost);
}

// --- The end of a voting ---

CVotingFinishedCommand::CVotingFinishedCommand() : CCommand(KEYWORD_VOTING_FINISHED_COMMAND, false, 0, 0) {}

CVotingFinishedCommand::CVotingFinishedCommand(int32_t voting, int32_t organisation)
    : CCommand(KEYWORD_VOTING_FINISHED_COMMAND, false, 0, 0), m_Voting(voting), m_Organisation(organisation)
{
}

void CVotingFinishedCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // This key holds the voting's id here, unlike in CVoteCommand, where it holds the vote cast and
  // the voting has a key of its own.
  writer.WriteMember(KEYWORD_VOTE, m_Voting);
  writer.WriteMember(KEYWORD_ORGANISATION, m_Organisation);
}

void CVotingFinishedCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_VOTE: reader.ReadInt(m_Voting); return;
  case KEYWORD_ORGANISATION: reader.ReadInt(m_Organisation); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}

int32_t CVotingFinishedCommand::GetType() const { return KEYWORD_VOTING_FINISHED_COMMAND; }

std::unique_ptr<CCommand> CVotingFinishedCommand::Clone(const CString& sourceName) const
{
  return CloneAs(*this, sourceName);
}

bool CVotingFinishedCommand::IsValid() const
{
  if (m_Organisation <= 0 || m_Voting <= 0)
    return false;
  const CDiplomaticOrganisation* organisation = RunningOrganisation(m_Organisation);
  // A finish command that arrives when the organisation has no voting is refused. An organisation
  // that is not found passes this test, and Execute skips it.
  if (organisation != nullptr && !organisation->HasVoting())
    return false;
  return IsSentByClockOwner(*this);
}

void CVotingFinishedCommand::Execute()
{
  if (CDiplomaticOrganisation* organisation = RunningOrganisation(m_Organisation))
    organisation->FinishVoting();
}

// --- Proposals ---

CCreateOrganisationActionCommand::CCreateOrganisationActionCommand()
    : CCommand(KEYWORD_CREATE_ORGANISATION_ACTION_COMMAND, false, 0, 0)
{
}

// The two ids share one type and so do the two tags, so the compiler cannot catch a swap:
// organisation before definition, proposer before recipient.
CCreateOrganisationActionCommand::CCreateOrganisationActionCommand(int32_t organisation, int32_t definition,
                                                                   const CCountryTag& proposer,
                                                                   const CCountryTag& recipient)
    : CCommand(KEYWORD_CREATE_ORGANISATION_ACTION_COMMAND, false, 0, 0), m_Organisation(organisation),
      m_Definition(definition), m_Actor(proposer), m_Recipient(recipient)
{
}

void CCreateOrganisationActionCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  writer.WriteMember(KEYWORD_ORGANISATION, m_Organisation);
  writer.WriteMember(KEYWORD_DEFINITION, m_Definition);
  WriteCountryMember(writer, KEYWORD_ACTOR, m_Actor);
  WriteCountryMember(writer, KEYWORD_RECIPIENT, m_Recipient);
}

void CCreateOrganisationActionCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ORGANISATION: reader.ReadInt(m_Organisation); return;
  case KEYWORD_DEFINITION: reader.ReadInt(m_Definition); return;
  case KEYWORD_ACTOR: ReadCountryMember(reader, m_Actor); return;
  case KEYWORD_RECIPIENT: ReadCountryMember(reader, m_Recipient); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}

int32_t CCreateOrganisationActionCommand::GetType() const { return KEYWORD_CREATE_ORGANISATION_ACTION_COMMAND; }

std::unique_ptr<CCommand> CCreateOrganisationActionCommand::Clone(const CString& sourceName) const
{
  return CloneAs(*this, sourceName);
}

bool CCreateOrganisationActionCommand::IsValid() const
{
  // Id 0 needs its own test because the table does answer it, with the null definition. A negative
  // definition id fails in the lookup. A negative organisation passes here, and
  // RunningOrganisation turns it into null in Execute.
  if (m_Definition == 0 || m_Organisation == 0 ||
      COrganisationActionDefinitionTable::Get()->GetDefinition(m_Definition) == nullptr)
    return false;
  return IsSentForCountry(*this, m_Actor);
}

void CCreateOrganisationActionCommand::Execute()
{
  CDiplomaticOrganisation* organisation = RunningOrganisation(m_Organisation);
  const CDiplomaticOrganisationActionDefinition* definition =
      COrganisationActionDefinitionTable::Get()->GetDefinition(m_Definition);
  if (organisation == nullptr || definition == nullptr)
    return;
  // The roles change names here. The proposer, m_Actor in this command, becomes the action's
  // requester, and the recipient becomes its actor, the country the effect runs on. If A proposes
  // something about B, the action has requester A and actor B. The organisation takes ownership of
  // the action.
  organisation->AddPendingAction(
      std::make_unique<CDiplomaticOrganisationAction>(m_Actor, m_Recipient, definition, m_Organisation));
  // The cost is due as soon as the proposal is queued. The early return above keeps a proposal
  // that could not be queued free of charge.
  if (CCountry* proposer = m_Actor.GetCountry())
    proposer->ChangeDiplomaticInfluence(-definition->GetCost());
}
