/*
 * Keeps the diplomatic organisations: their definitions, read into one shared table, and the live
 * state of each, from members and leader to the open voting. An action enters through Propose, or
 * waits in m_Pending until DailyUpdate finds no voting open; it then runs at once or is put to the
 * vote. While a voting is open, DailyUpdate gathers the computer countries' votes and posts them
 * as commands, SetVote counts them, and FinishVoting runs the action if the tally is above zero.
 * Every machine has to make the same random draws in the same order, so only posted commands,
 * messages and dialogs may differ between machines.
 */
#include "diplomacy/organisation.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/organisationaction.h"
#include "diplomacy/organisationcommands.h"
#include "diplomacy/votingresultdialog.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "net/session.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/gamestate.h"
#include "state/logswitches.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <string_view>

namespace
{
// Owned here: made by the first Get and freed by Destroy. Pointers to the table or its definitions
// must not be kept past Destroy.
CDiplomaticOrganisationTable* g_Table = nullptr;
} // namespace

CDiplomaticOrganisationTable::CDiplomaticOrganisationTable() { Clear(); }

CDiplomaticOrganisationTable* CDiplomaticOrganisationTable::Get()
{
  if (g_Table == nullptr)
    g_Table = new CDiplomaticOrganisationTable;
  return g_Table;
}

// Setting the pointer back to null lets a later Get build a fresh table, and makes a second
// Destroy harmless.
void CDiplomaticOrganisationTable::Destroy()
{
  delete g_Table;
  g_Table = nullptr;
}

// Null for an unknown id. The pointer leads into the table itself, so Clear, and with it Load,
// ends its life.
const CDiplomaticOrganisationDefinition* CDiplomaticOrganisationTable::GetDefinition(uint32_t id) const
{
  const auto found = m_Definitions.find(id);
  return found != m_Definitions.end() ? &found->second : nullptr;
}

// Id 0 is kept for the blank definition that Clear puts in, so a definition that never got an id
// is dropped here. A second definition with the same id replaces the first.
void CDiplomaticOrganisationTable::AddDefinition(const CDiplomaticOrganisationDefinition& definition)
{
  if (definition.GetId() == 0)
    return;
  m_Definitions.insert_or_assign(definition.GetId(), definition);
}

// Empties the table down to definition 0, which is therefore found even before anything is loaded.
void CDiplomaticOrganisationTable::Clear()
{
  m_Definitions.clear();
  m_Definitions.emplace(0, CDiplomaticOrganisationDefinition(0, CString(), CString()));
}

namespace
{
constexpr std::string_view ORGANISATION_SOURCE = "diplomaticorganisation";

// Resolves the tag through the country database at once, so the countries must be known before
// anything with tags is read. A failed read gives the null tag.
CCountryTag ReadTag(ScriptReader& reader)
{
  CString text;
  return reader.ReadString(text) ? CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer())
                                 : NULL_COUNTRY_TAG;
}

// Appends to the list without clearing it: a key that occurs twice adds up, unlike in ReadInts.
void ReadTags(ScriptReader& reader, std::vector<CCountryTag>& tags)
{
  ReadListElements(reader, [&tags](ScriptReader& in, int32_t) { tags.push_back(ReadTag(in)); });
}

void ReadInts(ScriptReader& reader, std::vector<int32_t>& values)
{
  values.clear();
  ReadListElements(reader, [&values](ScriptReader& in, int32_t)
  {
    int32_t value = 0;
    in.ReadInt(value);
    // Pushed even when the read fails. The position in the list is the country's index, so a
    // dropped entry would shift all later values to the wrong countries.
    values.push_back(value);
  });
}

// Writes the values by position, without tags, so a list only fits a game in which the countries
// have the same indices.
void WriteInts(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  writer.WriteKey(key);
  writer.BeginBlock();
  for (const int32_t value : values)
    writer.WriteElement(value);
  writer.EndBlock();
}

void WriteTag(ScriptWriter& writer, int32_t key, const CCountryTag& tag)
{
  writer.WriteMember(key, CString(tag.GetTag()));
}

CTorDate Now()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// In a game of one machine, or the host of a network game: the machine whose clock the others follow. Null
// on every other machine.
CSession* TickIssuerSession()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  return session != nullptr && (session->GetKind() == SESSION_KIND_LOCAL || session->IsServer()) ? session : nullptr;
}

void PostMessage(const char* type, const TextVariableList& variables, const CCountryTag& first,
                 const CCountryTag& second)
{
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(type)), variables, first, nullptr, second));
}

// The local player's own text variables, to which callers append theirs; empty without a game or a
// local country.
TextVariableList LocalVariables()
{
  TextVariableList variables;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (CCountry* player = state != nullptr ? state->GetLocalCountry().GetCountry() : nullptr)
    variables = player->GetTextVariables();
  return variables;
}

// An action that affects all has no single country to name, so a general text takes the place of
// the actor's name.
CString NameOfActor(const CDiplomaticOrganisationAction& action)
{
  const CDiplomaticOrganisationActionDefinition* definition = action.GetDefinition();
  return definition != nullptr && definition->IsAll() ? LocaliseKey("AFFECTS_ALL_ACTOR")
                                                      : CString(action.GetActor().GetName());
}
} // namespace

void CDiplomaticOrganisationDefinition::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadUInt(m_Id); return;
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_TAG: reader.ReadString(m_Tag); return;
  case KEYWORD_ORGTAG: reader.ReadString(m_OrgTag); return;
  case KEYWORD_LEADER: m_Leader = ReadTag(reader); return;
  case KEYWORD_MEMBERS: ReadTags(reader, m_Members); return;
  case KEYWORD_FACTION:
    // The faction's members join as the faction does (its progress adds them).
    reader.ReadString(m_Tag);
    return;
  case KEYWORD_PRIORITISED_MEMBERS: ReadTags(reader, m_Prioritised); return;
  case KEYWORD_COMMUNITY: reader.ReadBool(m_Community); return;
  case KEYWORD_LAST_ELECTION: reader.ReadInt(m_LastElection); return;
  case KEYWORD_MODIFIER: reader.ReadObject(m_Modifier); return;
  case KEYWORD_BIAS: reader.ReadFixedPoint(m_Bias); return;
  case KEYWORD_BIAS_EVALUATION:
  {
    // The evaluation is set only when its key occurs. Its absence matters: GetCountryBias then
    // falls back on relations.
    CMeanTimeToHappen weight;
    reader.ReadObject(weight);
    m_BiasEvaluation = weight;
    return;
  }
  case KEYWORD_VOTING_ITSELF:
  {
    CMeanTimeToHappen weight;
    reader.ReadObject(weight);
    m_VotingItself = weight;
    return;
  }
  case KEYWORD_VOTING_DAYS: reader.ReadInt(m_VotingDays); return;
  case KEYWORD_LEADER_YEARS: reader.ReadInt(m_LeaderYears); return;
  case KEYWORD_ELECTION_TYPE:
  {
    CString text;
    reader.ReadString(text);
    // A text that matches none of the four types leaves 0, and with that YearlyUpdate finds no
    // candidate at all.
    m_ElectionType = 0;
    for (const int32_t type : {KEYWORD_MAJOR, KEYWORD_ECONOMY, KEYWORD_MILITARY, KEYWORD_RELATION})
      if (text == GetTokenName(type))
        m_ElectionType = type;
    return;
  }
  case KEYWORD_COOLDOWN: reader.ReadInt(m_Cooldown); return;
  default:
    // An unknown key may bring a whole block, which has to be passed over before the next key of
    // the definition can be read.
    if (reader.HasUnreadBlock())
      reader.SkipBlockTokens();
    return;
  }
}

// Replaces the whole table. The id comes from inside each block, so a block without one keeps the
// starting 0 and is refused by AddDefinition. Entries that are not blocks are skipped.
void CDiplomaticOrganisationTable::Load(ScriptReader& reader)
{
  Clear();
  ReadFileMembers(reader, [this](ScriptReader& in, const ScriptToken&)
  {
    if (!in.HasUnreadBlock())
      return;
    CDiplomaticOrganisationDefinition definition(0, CString(), CString());
    in.ReadObject(definition);
    AddDefinition(definition);
  });
}

const CDiplomaticOrganisationDefinition* CDiplomaticOrganisationTable::FindByTag(const CString& tag) const
{
  // Without this test an empty tag would match the first definition that has no tag.
  if (tag.IsEmpty())
    return nullptr;
  for (const auto& [id, definition] : m_Definitions)
    if (definition.GetTag() == tag)
      return &definition;
  return nullptr;
}

// Returns -1 if no definition has the tag, which is why the result is signed although the ids are
// not.
int32_t CDiplomaticOrganisationTable::FindIdByOrgTag(const CString& orgTag) const
{
  for (const auto& [id, definition] : m_Definitions)
    if (definition.GetOrgTag() == orgTag)
      return static_cast<int32_t>(id);
  return -1;
}

CCountryTag CDiplomaticOrganisationTable::GetShieldTag(uint32_t id) const
{
  const CDiplomaticOrganisationDefinition* definition = GetDefinition(id);
  return CCountryTag(definition != nullptr ? definition->GetOrgTag().GetCharPtr() : "", static_cast<int32_t>(id));
}

CString COrganisationModifier::GetName() const
{
  // The escape \xA7 ends before Y and W because these are no hexadecimal digits. A letter from A
  // to F placed there would be read as part of the escape.
  return CString("\xA7Y") + GetText(TEXT_TAG, m_Name).ToString(GetDisplayGrammar()) + "\xA7W " +
         LocaliseKey("MEMBERSHIP");
}

// Holds an election everywhere, due or not. With the last election set to 0, a year such as 1936
// lies far beyond any ordinary term, and the argument 0 includes organisations that already have a
// leader.
void ElectOrganisationLeadersNow(CGameState& state)
{
  for (const auto& [id, organisation] : state.GetDiplomaticOrganisations())
  {
    organisation->SetLastElection(0);
    organisation->YearlyUpdate(0);
  }
}

// Returns the error to show, or an empty text once the command is posted. The voting is not closed
// here but when the command runs, so that all machines close it together.
CString FinishVotingFromConsole(CGameState& state, CSession& session, int32_t organisation, int32_t voting)
{
  // The sign is tested before the cast, as -1 would otherwise turn into the id 4294967295.
  const CDiplomaticOrganisation* found =
      organisation >= 0 ? state.GetDiplomaticOrganisation(static_cast<uint32_t>(organisation)) : nullptr;
  if (found == nullptr)
    return CString("no organisation with this ID");
  if (!found->HasVoting() || found->GetVoting().id != voting)
    return CString("no voting with this ID");
  session.PostCommand(std::make_unique<CVotingFinishedCommand>(voting, organisation));
  return CString();
}

CString CDiplomaticOrganisation::GetLocalisedName() const
{
  return GetText(TEXT_TAG, m_Name).ToString(GetDisplayGrammar());
}

CDiplomaticOrganisation::CDiplomaticOrganisation(const CDiplomaticOrganisationDefinition& definition)
    : m_Id(definition.GetId()), m_Tag(definition.GetTag()), m_OrgTag(definition.GetOrgTag()),
      m_Name(definition.GetName()), m_Leader(definition.GetLeader()), m_LastElection(definition.GetLastElection()),
      m_Modifier(definition.GetModifier(), definition.GetName()), m_Prioritised(definition.GetPrioritisedMembers()),
      m_VotingDays(definition.GetVotingDays()), m_LeaderYears(definition.GetLeaderYears()),
      m_ElectionType(definition.GetElectionType()), m_Cooldown(definition.GetCooldown()), m_VotingEnd(Now())
{
  if (definition.GetVotingItself() != nullptr)
    m_VotingItself = *definition.GetVotingItself();
  if (definition.GetBiasEvaluation() != nullptr)
    m_BiasEvaluation = *definition.GetBiasEvaluation();
  // Members go through SetMember so that m_MemberCount agrees with the flags from the start.
  for (const CCountryTag& member : definition.GetMembers())
    SetMember(member.GetIndex(), true);
}

// Defined here, where the action type is complete, as the owning pointers need it to delete what
// they hold.
CDiplomaticOrganisation::~CDiplomaticOrganisation() = default;

CString CDiplomaticOrganisation::GetLocalisedShortName() const
{
  return GetText(TEXT_TAG, m_Name + "_short").ToString(GetDisplayGrammar());
}

// Lists the members by ascending country index, leaving out flags whose country does not exist.
// DailyUpdate relies on this fixed order for its random draws.
std::vector<CCountryTag> CDiplomaticOrganisation::GetMemberTags() const
{
  std::vector<CCountryTag> tags;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (size_t index = 0; index < m_Members.size(); ++index)
    if (const CCountry* member = m_Members[index] ? countries.GetCountry(static_cast<int32_t>(index)) : nullptr)
      tags.push_back(member->GetCountryTag());
  return tags;
}

void CDiplomaticOrganisation::Reset()
{
  m_Leader = NULL_COUNTRY_TAG;
  m_Members.clear();
  m_MemberCount = 0;
  m_LastElection = 0;
  m_Counter = 0;
  // Votings are numbered from 1; WriteMembers takes a next number of 1 to mean that there has been
  // none.
  m_NextVotingId = 1;
  // Also drops the running action, the votes and the followed countries.
  StartVoting(NULL_COUNTRY_TAG);
  m_LastVotes.clear();
  m_RuleVotes.clear();
}

// Starts a voting about a country without an action behind it: DecideVote then judges the
// concerned country, and FinishVoting has nothing to execute. A tag that is not valid leaves the
// voting closed, which is how Reset uses it.
void CDiplomaticOrganisation::StartVoting(const CCountryTag& concerned)
{
  m_Voting = SVoting();
  m_Voting.concerned = concerned;
  m_VotingOpen = concerned.IsValid();
  m_RunningAction.reset();
  m_Votes.clear();
  m_Followed.clear();
}

// Puts an action to the vote. If a voting is already open nothing changes, and the action handed
// in is destroyed with the parameter; callers that want it to wait use AddPendingAction.
void CDiplomaticOrganisation::StartVoting(std::unique_ptr<CDiplomaticOrganisationAction> action,
                                          const CCountryTag& initiator)
{
  if (m_VotingOpen || action == nullptr)
    return;
  const CDiplomaticOrganisationActionDefinition* definition = action->GetDefinition();
  m_Voting = SVoting();
  m_Voting.id = m_NextVotingId++;
  m_Voting.name = definition != nullptr ? definition->GetLocalisedName() : CString();
  m_Voting.initiator = initiator;
  m_Voting.concerned = action->GetActor();
  // Fixed at the opening: members who join or leave later do not change the number of votes at
  // which DailyUpdate ends the voting early.
  m_Voting.canVote = m_MemberCount;
  m_Voting.organisation = static_cast<int32_t>(m_Id);
  m_Voting.action = action->GetDefinitionId();
  m_Voting.date = Now();
  m_VotingEnd = Now();
  // Days become hours on top of the current time: 30 voting days end the voting 720 hours from
  // now.
  m_VotingEnd.SetHours(m_VotingEnd.GetHours() + m_VotingDays * 24);
  m_VotingOpen = true;
  m_Votes.clear();
  m_Followed.clear();
  // The action keeps the voting's number, by which a save finds it among the pending ones.
  action->SetId(m_Voting.id);
  // From here on the parameter is empty, so the message below has to read the action from
  // m_RunningAction.
  m_RunningAction = std::move(action);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Only a machine whose own country is a member gets the message; the state set above is the same
  // on all of them.
  if (state != nullptr && IsMember(state->GetLocalCountry().GetIndex()))
  {
    TextVariableList variables = LocalVariables();
    variables.push_back({CString("NAME"), GetLocalisedName()});
    variables.push_back({CString("VOTNAME"), m_Voting.name});
    variables.push_back({CString("INITIATOR"), CString(initiator.GetName())});
    variables.push_back({CString("RECIPIENT"), NameOfActor(*m_RunningAction)});
    PostMessage("VOTINGAVAIL", variables, state->GetLocalCountry(), NULL_COUNTRY_TAG);
  }
}

// Actions wait in order of arrival. DailyUpdate takes the first one on a day when no voting is
// open.
void CDiplomaticOrganisation::AddPendingAction(std::unique_ptr<CDiplomaticOrganisationAction> action)
{
  if (action != nullptr)
    m_Pending.push_back(std::move(action));
}

// Runs an action that needs no vote, or whose definition is unknown, at once, and opens a voting
// for the others. The action must not be null, as it is used without a test.
void CDiplomaticOrganisation::Propose(std::unique_ptr<CDiplomaticOrganisationAction> action)
{
  const CDiplomaticOrganisationActionDefinition* definition = action->GetDefinition();
  if (definition == nullptr || !definition->RequiresVote())
  {
    action->Execute();
    return;
  }
  // The requester opens the voting, the same on every machine whoever plays there.
  const CCountryTag requester = action->GetRequester();
  // Read before the next line, which gives the action away and leaves this pointer empty.
  const CString actorName = NameOfActor(*action);
  StartVoting(std::move(action), requester);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  // Everything after this point is display for a local member. Changes to the game itself belong
  // above it, or the machines would drift apart.
  if (idler == nullptr || !IsMember(state->GetLocalCountry().GetIndex()))
    return;
  auto dialog = std::make_unique<CTorDialog>(idler, "DefaultInfoDialog");
  dialog->SetTitle(LocaliseKey("VOTING_POSSIBLE_TITLE"));
  LocalisedText text = GetText(TEXT_TAG, "VOTING_POSSIBLE_DESC");
  text.SetArgument(CString("ORGANISATION"), GetLocalisedName());
  text.SetArgument(CString("ACTION"), definition->GetLocalisedName());
  text.SetArgument(CString("INITIATOR"), CString(requester.GetName()));
  text.SetArgument(CString("ACTOR"), actorName);
  dialog->SetDescription(text.ToString(GetDisplayGrammar()));
  idler->AddUpdateable(std::move(dialog));
}

// Closes the open voting and does nothing if there is none, so a finishing command that arrives
// twice has no second effect.
void CDiplomaticOrganisation::FinishVoting()
{
  if (!m_VotingOpen)
    return;
  // A tie fails: three votes for and three against give 0. Abstentions do not move the tally.
  const bool passed = m_Voting.tally > 0;
  if (passed && m_RunningAction != nullptr)
    m_RunningAction->Execute();
  if (m_RunningAction != nullptr && IsLogCategoryEnabled(LOG_VAK_DEBUG))
  {
    const CDiplomaticOrganisationActionDefinition* definition = m_RunningAction->GetDefinition();
    KLOG_AT(ORGANISATION_SOURCE, __LINE__, LOG_VAK_DEBUG)
        << "finish vote " << (definition != nullptr ? definition->GetLocalisedName() : CString()) << " "
        << m_RunningAction->GetRequester().GetTag() << " " << m_RunningAction->GetActor().GetTag() << std::endl;
  }
  // Must come before the clearing below, since the dialog is built from this organisation while
  // the voting and its votes are still there.
  ShowVotingResult();
  m_Voting = SVoting();
  m_VotingOpen = false;
  m_RunningAction.reset();
  // Copied before the votes are wiped. The fills keep the lists' lengths and only reset the
  // entries.
  m_LastVotes = m_Votes;
  std::fill(m_Votes.begin(), m_Votes.end(), VOTE_NONE);
  std::fill(m_Followed.begin(), m_Followed.end(), -1);
  // Set here rather than where the finishing command is posted, which happens on one machine only.
  m_Counter = m_Cooldown;
}

void CDiplomaticOrganisation::ShowVotingResult() const
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr)
    idler->AddUpdateable(std::make_unique<CVotingResultDialog>(idler, *this));
}

namespace
{
// The lists grow only as far as the highest index written, so an index past the end means that
// nothing was stored for that country.
int32_t At(const std::vector<int32_t>& values, int32_t index, int32_t none)
{
  return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : none;
}

// The index must not be negative. Writing index 7 into a list of 3 grows it to 8 entries, with
// positions 3 to 6 holding the none value.
void Put(std::vector<int32_t>& values, int32_t index, int32_t value, int32_t none)
{
  if (static_cast<size_t>(index) >= values.size())
    values.resize(static_cast<size_t>(index) + 1, none);
  values[static_cast<size_t>(index)] = value;
}
} // namespace

int32_t CDiplomaticOrganisation::GetVote(int32_t countryIndex) const
{
  // A vote gathered today has not been counted yet but already shows here, so that a country
  // deciding later in the same round can see it.
  if (m_Gathering)
    for (const std::array<int32_t, 3>& gathered : m_Gathered)
      if (gathered[1] == countryIndex)
        return gathered[0];
  return At(m_Votes, countryIndex, VOTE_NONE);
}

int32_t CDiplomaticOrganisation::GetFollowed(int32_t countryIndex) const { return At(m_Followed, countryIndex, -1); }

int32_t CDiplomaticOrganisation::GetLastVote(int32_t countryIndex) const
{
  return At(m_LastVotes, countryIndex, VOTE_NONE);
}

// Records and counts a vote, or merely notes it while DailyUpdate gathers. In that case the count
// changes when the posted command runs, not now. A followed index of -1 means that nobody was
// followed.
void CDiplomaticOrganisation::SetVote(int32_t vote, int32_t countryIndex, int32_t followedIndex)
{
  if (countryIndex < 0)
    return;
  if (m_Gathering)
  {
    m_Gathered.push_back({vote, countryIndex, followedIndex});
    return;
  }
  Put(m_Votes, countryIndex, vote, VOTE_NONE);
  Put(m_Followed, countryIndex, followedIndex, -1);
  ++m_Voting.votesCast;
  switch (vote)
  {
  case VOTE_NO:
    --m_Voting.tally;
    break;
  case VOTE_YES:
    ++m_Voting.tally;
    break;
  case VOTE_VETO:
    // Large enough to outweigh any realistic number of votes in favour: 60 yes votes and one veto
    // leave -9940.
    m_Voting.tally -= 10000;
    m_Voting.vetoed = true;
    break;
  default:
    break;
  }
}

// Only majors ranked 1 to 5 may veto.
bool CDiplomaticOrganisation::CanVeto(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  return country != nullptr && country->IsMajor() && country->GetMajorRank() >= 1 && country->GetMajorRank() <= 5;
}

namespace
{
// A draw of the game's synchronised generator: every machine decides the same votes, though only the clock's
// machine posts them.
int32_t Draw() { return NextRandom(RandomLocation("diplomaticorganisation.cpp", __LINE__)); }

// A fraction in [0, 1) in thousandths.
int32_t DrawFraction() { return static_cast<int32_t>(static_cast<uint32_t>(Draw()) % 1000u); }

bool IsFriendOf(const CCountry& voter, const CCountryTag& other)
{
  return voter.GetAllies().Contains(other);
}

bool IsFactionFellow(const CCountry& voter, const CCountryTag& other)
{
  const CFaction* faction = voter.GetFaction();
  return faction != nullptr && faction->IsValid() && faction->GetMembers().Contains(other);
}
} // namespace

// Decides how a computer country votes. Values are in thousandths, so a relation of 50 counts as
// 50000. The value is built from relations, alliances and factions, then compared with lines that
// a random roll shifts. The number of draws depends on the path taken, so everything read here
// must be the same on all machines.
int32_t CDiplomaticOrganisation::DecideVote(const CCountryTag& member) const
{
  const int32_t rule = At(m_RuleVotes, member.GetIndex(), VOTE_NONE);
  // A rule vote comes before any draw. A veto set for a country that may not veto counts as a
  // plain no.
  if (rule != VOTE_NONE)
    return rule == VOTE_VETO && !CanVeto(member) ? VOTE_NO : rule;
  const CCountry* voter = member.GetCountry();
  if (voter == nullptr)
    return VOTE_ABSTAIN;
  // One roll from 0 to 99 serves twice: for the abstention of threatened countries and for the
  // position of the lines below.
  const int32_t roll = Draw() % 100;
  const CCountryTag actor = m_RunningAction != nullptr ? m_RunningAction->GetActor() : m_Voting.concerned;
  const CDiplomaticOrganisationActionDefinition* definition =
      m_RunningAction != nullptr ? m_RunningAction->GetDefinition() : nullptr;
  const int64_t initiatorRelation = voter->GetRelation(m_Voting.initiator).GetValue().GetRaw();
  const int64_t actorRelation = voter->GetRelation(actor).GetValue().GetRaw();
  const int64_t good = int64_t{definition != nullptr ? definition->GetGood() : 0} * 1000;
  const int64_t weight = good < 0 ? -good : good;
  const int64_t scale = GetDefine(DEFINE_DIPLOMACY_DIPLOMATIC_VOTING_SCALE).GetRaw();
  int64_t value = 0;
  // The actor judges its own case by the action's good alone: a good of 1 gives 200000, above the
  // highest yes line of 199000, while -1 gives -200000, below every line. Alliances and factions
  // still count on top.
  if (actor == member)
    value = good * 200;
  else
  {
    // Stands when the action is neither good nor bad, and avoids the division by zero below.
    int64_t score = -1;
    if (weight != 0)
    {
      const int64_t scaled = scale * weight / 1000;
      const int64_t total = scaled * initiatorRelation / 1000 + actorRelation * good / 1000;
      // Dividing by the weight cancels the size of good and leaves its sign. With good 2, scale 1,
      // and relations of 50 to the initiator and -30 to the actor, the total is 100000 - 60000 =
      // 40000 and the score 20000. A negative good would turn the actor's share round, to 80000.
      score = total * 1000 / weight;
    }
    // The bar is a little lower for an actor liked above 20. In the example the actor stands at
    // -30, so 5000 comes off and 15000 remains.
    value = score - (actorRelation > 20000 ? 4000 : 5000);
  }
  // Each bond with the initiator is worth 100000, two of the steps below. An ally in the same
  // faction gets 200000, so a value of 0 becomes a yes at every roll.
  if (IsFriendOf(*voter, m_Voting.initiator))
    value += 100000;
  if (IsFactionFellow(*voter, m_Voting.initiator))
    value += 100000;
  // Only a harmful action sets the actor's friends against it; a helpful one earns them no extra
  // value here.
  if (good < 0)
  {
    if (IsFriendOf(*voter, actor))
      value -= 100000;
    if (IsFactionFellow(*voter, actor))
      value -= 100000;
  }
  const int64_t threaten = voter->GetGlobalModifier().GetValueFlexible(MODIFIER_THREATEN_DIPLOMAT).GetRaw();
  // The modifier acts as a percentage: at 15 the rolls 0 to 14 abstain. Those who go on then have
  // a roll of at least 15.
  if (threaten > 0 && roll < threaten / 1000)
    return VOTE_ABSTAIN;
  // The roll moves all lines together, by 0 to 99000, and they stand 50000 apart. With a roll of
  // 40 they lie at 140000, 90000, 40000, -10000 and -60000; the value 15000 from the example falls
  // between 40000 and -10000, giving no or abstention at even odds.
  const int64_t band = int64_t{roll} * 1000;
  if (value >= band + 100000)
    return VOTE_YES;
  if (value >= band + 50000)
    return DrawFraction() < 750 ? VOTE_YES : VOTE_ABSTAIN;
  // The undecided middle: a quarter yes, a quarter no and half abstention, all from one draw,
  // which is why it is kept in a variable.
  if (value >= band)
  {
    const int32_t x = DrawFraction();
    return x < 250 ? VOTE_YES : x < 500 ? VOTE_NO : VOTE_ABSTAIN;
  }
  if (value >= band - 50000)
    return DrawFraction() < 500 ? VOTE_NO : VOTE_ABSTAIN;
  if (value >= band - 100000)
    return DrawFraction() < 750 ? VOTE_NO : VOTE_ABSTAIN;
  // Below the last line there is no draw: a country that may veto does so, the others vote no.
  return CanVeto(member) ? VOTE_VETO : VOTE_NO;
}

// Fixes a country's vote in advance for DecideVote; VOTE_NONE lifts the rule. It outlasts the
// single voting, as FinishVoting leaves it alone, but Reset clears it and it is not saved.
void CDiplomaticOrganisation::SetRuleVote(int32_t countryIndex, int32_t vote)
{
  if (countryIndex >= 0)
    Put(m_RuleVotes, countryIndex, vote, VOTE_NONE);
}

// The name under which a country's modifiers hold its leaning towards another: for the tag GER it
// is country_bias_towards_GER.
CString BiasModifierKey(const CCountryTag& towards) { return CString("country_bias_towards_") + towards.GetTag(); }

// How far scope.country leans towards scope.fromCountry: the organisation's own evaluation, if it
// has one, plus the country's modifier for that leaning.
CFixedPoint CDiplomaticOrganisation::EvaluateBias(const CEventScope& scope) const
{
  CFixedPoint bias = m_BiasEvaluation ? m_BiasEvaluation->Evaluate(scope) : CFixedPoint();
  if (const CCountry* country = scope.country.GetCountry())
    bias = bias + country->GetGlobalModifier().GetValue(BiasModifierKey(scope.fromCountry));
  return bias;
}

CString CDiplomaticOrganisation::DescribeBiasEvaluation(const CEventScope& scope) const
{
  return m_BiasEvaluation ? m_BiasEvaluation->GetModifierTooltip(scope) : CString();
}

CString CDiplomaticOrganisation::DescribeVotingItself(const CEventScope& scope) const
{
  return m_VotingItself ? m_VotingItself->GetModifierTooltip(scope) : CString();
}

// Finds the member the voter leans to most, leaving out the voter itself and the country being
// voted on. The weight is the score to beat; the null tag comes back if nobody exceeds it.
CCountryTag CDiplomaticOrganisation::GetCountryBias(const CCountryTag& voter, CFixedPoint weight) const
{
  CCountryTag best = NULL_COUNTRY_TAG;
  CFixedPoint bestScore = weight;
  const CString biasKey = BiasModifierKey(voter);
  for (size_t index = 0; index < m_Members.size(); ++index)
  {
    const int32_t memberIndex = static_cast<int32_t>(index);
    if (!m_Members[index] || memberIndex == voter.GetIndex() || memberIndex == m_Voting.concerned.GetIndex())
      continue;
    const CCountry* member = CCountryDataBase::GetInstance()->GetCountry(memberIndex);
    if (member == nullptr)
      continue;
    CFixedPoint score;
    if (m_BiasEvaluation)
    {
      CEventScope scope;
      scope.country = voter;
      scope.fromCountry = member->GetCountryTag();
      // Counts both directions: the voter's leaning to the member inside EvaluateBias, and the
      // member's modifier towards the voter added here.
      score = EvaluateBias(scope) + member->GetGlobalModifier().GetValue(biasKey);
    }
    else
      score = CFixedPoint::FromRaw(static_cast<int32_t>(
          int64_t{member->GetRelation(voter).GetValue().GetRaw()} * 100 / 1000));
    // Strictly greater, so among equal scores the member with the lowest index wins.
    if (score > bestScore)
    {
      bestScore = score;
      best = member->GetCountryTag();
    }
  }
  return best;
}

void CDiplomaticOrganisation::SetMember(int32_t countryIndex, bool member)
{
  if (countryIndex < 0)
    return;
  // The count below moves only on a real change; adding a member twice must not raise it twice,
  // since it becomes the number of possible votes.
  if (IsMember(countryIndex) == member)
    return;
  if (static_cast<size_t>(countryIndex) >= m_Members.size())
    m_Members.resize(static_cast<size_t>(countryIndex) + 1, false);
  m_Members[static_cast<size_t>(countryIndex)] = member;
  m_MemberCount += member ? 1 : -1;
}

// Takes over what a save holds and keeps the settings that came from the definition, such as
// voting days, term and cooldown. The id is not copied, so the caller has to pair the right two
// organisations.
void CDiplomaticOrganisation::TakeSavedState(const CDiplomaticOrganisation& saved)
{
  Reset();
  m_Leader = saved.m_Leader;
  for (size_t index = 0; index < saved.m_Members.size(); ++index)
    if (saved.m_Members[index])
      SetMember(static_cast<int32_t>(index), true);
  m_LastElection = saved.m_LastElection;
  m_Votes = saved.m_Votes;
  m_LastVotes = saved.m_LastVotes;
  m_Followed = saved.m_Followed;
  m_NextVotingId = saved.m_NextVotingId;
  m_Counter = saved.m_Counter;
  if (saved.m_VotingOpen)
  {
    m_Voting = saved.m_Voting;
    m_VotingOpen = true;
    m_VotingEnd = saved.m_VotingEnd;
    if (saved.m_RunningAction != nullptr)
    {
      // A copy of its own, as are the pending actions below, so the saved object stays whole and
      // can be destroyed independently.
      m_RunningAction = std::make_unique<CDiplomaticOrganisationAction>(*saved.m_RunningAction);
      m_Voting.action = m_RunningAction->GetDefinitionId();
    }
  }
  // Proposals still waiting for the voting to be free are part of the game as much as the voting.
  m_Pending.clear();
  for (const std::unique_ptr<CDiplomaticOrganisationAction>& action : saved.m_Pending)
    m_Pending.push_back(std::make_unique<CDiplomaticOrganisationAction>(*action));
}

// Each key here has its counterpart in ReadMember, so a new member needs both. Countries are saved
// by tag, not by index.
void CDiplomaticOrganisation::SVoting::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, id);
  writer.WriteMember(KEYWORD_NAME, name);
  WriteTag(writer, KEYWORD_VOTING_INITIATOR, initiator);
  WriteTag(writer, KEYWORD_RECIPIENT, concerned);
  writer.WriteMember(KEYWORD_VOTED, votesCast);
  writer.WriteMember(KEYWORD_CAN_VOTE, canVote);
  writer.WriteMember(KEYWORD_CURRENT_STATS, tally);
  writer.WriteMember(KEYWORD_VETO, vetoed);
  writer.WriteMember(KEYWORD_ORGANISATION, organisation);
  writer.WriteMember(KEYWORD_ACTION, action);
  writer.WriteMember(KEYWORD_DATE, date);
}

void CDiplomaticOrganisation::SVoting::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadInt(id); return;
  case KEYWORD_NAME: reader.ReadString(name); return;
  case KEYWORD_VOTING_INITIATOR: initiator = ReadTag(reader); return;
  case KEYWORD_RECIPIENT: concerned = ReadTag(reader); return;
  case KEYWORD_VOTED: reader.ReadInt(votesCast); return;
  case KEYWORD_CAN_VOTE: reader.ReadInt(canVote); return;
  case KEYWORD_CURRENT_STATS: reader.ReadInt(tally); return;
  case KEYWORD_VETO: reader.ReadBool(vetoed); return;
  case KEYWORD_ORGANISATION: reader.ReadInt(organisation); return;
  case KEYWORD_ACTION: reader.ReadInt(action); return;
  case KEYWORD_DATE: reader.ReadDate(date); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// Writes values that differ from a fresh organisation and leaves out most defaults. Members go by
// tag, while the vote lists go by country index.
void CDiplomaticOrganisation::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  if (m_Leader.IsValid())
    writer.WriteMember(KEYWORD_LEADER, CString(m_Leader.GetTag()));
  writer.WriteKey(KEYWORD_MEMBERS);
  writer.BeginBlock();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (size_t index = 0; index < m_Members.size(); ++index)
    if (const CCountry* member = m_Members[index] ? countries.GetCountry(static_cast<int32_t>(index)) : nullptr)
    {
      writer.WriteIndent();
      writer.Write(CString(member->GetCountryTag().GetTag()));
    }
  writer.EndBlock();
  writer.WriteMember(KEYWORD_LAST_ELECTION, m_LastElection);
  // What a game without votings has differs in nothing from the blocks of older saves.
  if (m_NextVotingId != 1)
    writer.WriteMember(KEYWORD_CURRENT_VOTING, m_NextVotingId);
  // The date key occurs at two levels: inside the voting block it is the day of opening, here it
  // is the end of the voting.
  if (m_VotingOpen)
  {
    writer.WriteMember(KEYWORD_VOTINGS, m_Voting);
    writer.WriteMember(KEYWORD_DATE, m_VotingEnd);
  }
  if (!m_Pending.empty())
  {
    writer.WriteKey(KEYWORD_ORGANISATION_ACTIONS);
    writer.BeginBlock();
    for (const std::unique_ptr<CDiplomaticOrganisationAction>& action : m_Pending)
      writer.WriteMember(KEYWORD_ACTION, *action);
    writer.EndBlock();
  }
  const auto any = [](const std::vector<int32_t>& values, int32_t none)
  { return std::any_of(values.begin(), values.end(), [none](int32_t value) { return value != none; }); };
  if (any(m_Votes, VOTE_NONE))
    WriteInts(writer, KEYWORD_CURRENT_VOTES, m_Votes);
  if (any(m_LastVotes, VOTE_NONE))
    WriteInts(writer, KEYWORD_LAST_VOTES, m_LastVotes);
  if (any(m_Followed, -1))
    WriteInts(writer, KEYWORD_VOTE, m_Followed);
  if (m_Counter != 0)
    writer.WriteMember(KEYWORD_COUNTER, m_Counter);
}

// Reads what WriteMembers wrote. Members are added to those already there, so this expects a
// freshly made organisation.
void CDiplomaticOrganisation::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID:
  {
    uint32_t id = 0;
    if (!reader.ReadUInt(id))
      break;
    // An id without a definition is reported and not taken over; m_ReadId then stays as it was.
    if (CDiplomaticOrganisationTable::Get()->GetDefinition(id) == nullptr)
    {
      reader.ReportMalformed();
      break;
    }
    m_Id = id;
    m_ReadId = true;
    break;
  }
  case KEYWORD_LEADER:
  {
    CString text;
    if (reader.ReadString(text))
      m_Leader = CCountryDataBase::GetInstance()->GetCountryByTag(text);
    break;
  }
  case KEYWORD_MEMBERS:
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CString text;
      if (!in.ReadString(text))
        return;
      const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
      if (tag.IsValid())
        SetMember(tag.GetIndex(), true);
      else
        in.ReportMalformed();
    });
    break;
  case KEYWORD_LAST_ELECTION: reader.ReadInt(m_LastElection); break;
  case KEYWORD_CURRENT_VOTING: reader.ReadInt(m_NextVotingId); break;
  case KEYWORD_VOTINGS:
  {
    m_Voting = SVoting();
    reader.ReadObject(m_Voting);
    m_VotingOpen = true;
    // The voting saves just the number of its action's definition, so the action is rebuilt from
    // that, with the initiator as requester. AfterRead may put a waiting action in its place.
    m_RunningAction = std::make_unique<CDiplomaticOrganisationAction>(
        m_Voting.initiator, m_Voting.concerned,
        COrganisationActionDefinitionTable::Get()->GetDefinition(m_Voting.action), m_Voting.organisation);
    m_RunningAction->SetId(m_Voting.id);
    break;
  }
  case KEYWORD_DATE: reader.ReadDate(m_VotingEnd); break;
  case KEYWORD_ORGANISATION_ACTIONS:
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken&)
    {
      if (!in.HasUnreadBlock())
        return;
      auto action = std::make_unique<CDiplomaticOrganisationAction>();
      in.ReadObject(*action);
      m_Pending.push_back(std::move(action));
    });
    break;
  case KEYWORD_CURRENT_VOTES: ReadInts(reader, m_Votes); break;
  case KEYWORD_LAST_VOTES: ReadInts(reader, m_LastVotes); break;
  case KEYWORD_VOTE: ReadInts(reader, m_Followed); break;
  case KEYWORD_COUNTER: reader.ReadInt(m_Counter); break;
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}

// Runs after all members are read because the pending actions are written after the voting and are
// not yet there when the voting is read.
void CDiplomaticOrganisation::AfterRead()
{
  // The running action may be one that waited among the pending ones, with its own requester.
  if (!m_VotingOpen)
    return;
  // The id alone is not enough: the definition must match as well. Returning straight after the
  // erase is needed, as it invalidates the iterator.
  for (auto pending = m_Pending.begin(); pending != m_Pending.end(); ++pending)
    if ((*pending)->GetId() == m_Voting.id && (*pending)->GetDefinitionId() == m_Voting.action)
    {
      m_RunningAction = std::move(*pending);
      m_Pending.erase(pending);
      return;
    }
}

// --- Daily and yearly work ---

void CDiplomaticOrganisation::DailyUpdate()
{
  // The day's work in order: drop members that are gone, start a waiting action if no voting is
  // open, close a voting that is complete or past its end, or else gather votes. The machine that
  // issues the clock differs from the others only in posting commands.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (size_t index = 0; index < m_Members.size(); ++index)
  {
    if (!m_Members[index])
      continue;
    const CCountry* country = countries.GetCountry(static_cast<int32_t>(index));
    if (country == nullptr || !country->Exists() || std::string_view(country->GetCountryTag().GetTag()) == "REB")
      SetMember(static_cast<int32_t>(index), false);
  }
  CSession* issuer = TickIssuerSession();
  if (!m_VotingOpen)
  {
    if (!m_Pending.empty())
    {
      // Taken out of the queue before it is proposed, and one a day at most. An action that needs
      // no vote is executed right here.
      std::unique_ptr<CDiplomaticOrganisationAction> action = std::move(m_Pending.front());
      m_Pending.pop_front();
      Propose(std::move(action));
    }
    else if (m_Cooldown > 0)
      --m_Counter;
    return;
  }
  const CTorDate now = state->GetCurrentDate();
  // The end is compared strictly, so the voting still runs in its very last hour and closes after
  // it.
  if (m_Voting.votesCast >= m_Voting.canVote || m_VotingEnd.GetHours() < now.GetHours())
  {
    // Every machine stops voting here; the clock's machine asks them all to close the voting.
    if (issuer != nullptr)
      issuer->PostCommand(std::make_unique<CVotingFinishedCommand>(m_Voting.id, static_cast<int32_t>(m_Id)));
    return;
  }
  // Every machine decides the same votes with the same draws; only the clock's machine posts them, and each
  // counts when its command runs everywhere.
  const CCountryTag actor = m_RunningAction != nullptr ? m_RunningAction->GetActor() : m_Voting.concerned;
  // Until this is switched off, SetVote only collects. Without it the votes would count here and
  // again when their commands run.
  m_Gathering = true;
  m_Gathered.clear();
  for (const CCountryTag& member : GetMemberTags())
  {
    // Left out are those who have voted, countries played by people, and the actor itself.
    if (GetVote(member.GetIndex()) != VOTE_NONE || !state->IsAIControlled(member) || member == actor)
      continue;
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG_AT(ORGANISATION_SOURCE, __LINE__, LOG_VAK_DEBUG)
          << "voting of " << member.GetName() << " " << actor.GetName() << std::endl;
    // Drawn for each candidate before the test, so that the number of draws here does not depend
    // on the date.
    const int32_t fraction = NextRandomFrom(RandomLocation("diplomaticorganisation.cpp", __LINE__)).GetRaw();
    // Spreads the votes over the days: a member votes on a draw below 0.6, and in the last 72
    // hours regardless of the draw.
    if (now.GetHours() + 72 >= m_VotingEnd.GetHours() || fraction < 600)
      if (CCountry* country = member.GetCountry())
        country->VoteOrganisation(*this);
  }
  m_Gathering = false;
  std::vector<std::array<int32_t, 3>> gathered;
  // The swap empties m_Gathered on every machine, including those that return next without
  // posting.
  gathered.swap(m_Gathered);
  if (issuer == nullptr)
    return;
  for (const std::array<int32_t, 3>& vote : gathered)
  {
    // The entries are vote, voter and followed country. Both -1 and index 0 stand for no followed
    // country.
    const CCountry* followed = vote[2] > 0 ? countries.GetCountry(vote[2]) : nullptr;
    const CCountry* voter = countries.GetCountry(vote[1]);
    if (voter == nullptr)
      continue;
    issuer->PostCommand(std::make_unique<CVoteCommand>(m_Voting.id, vote[0], voter->GetCountryTag(),
                                                       static_cast<int32_t>(m_Id),
                                                       followed != nullptr ? followed->GetCountryTag()
                                                                           : NULL_COUNTRY_TAG));
  }
}

// Elects a leader once the term is over. A nonzero argument limits this to organisations without a
// valid leader; an organisation without members loses its leader.
void CDiplomaticOrganisation::YearlyUpdate(int32_t onlyWithoutLeader)
{
  if (m_MemberCount == 0)
  {
    m_Leader = NULL_COUNTRY_TAG;
    return;
  }
  if (onlyWithoutLeader != 0 && m_Leader.IsValid())
    return;
  const int32_t year = Now().GetYear();
  // The term must be exceeded, not just reached: after an election in 1936 with a term of 4 years,
  // 1940 returns here and 1941 elects.
  if (year <= m_LastElection + m_LeaderYears)
    return;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // Starting at 0 means that only a positive value can win. If no member has one, the candidate
  // stays null and the organisation goes without a leader.
  int64_t bestValue = 0;
  int64_t bestThreat = 200000;
  CCountryTag candidate = NULL_COUNTRY_TAG;
  // Starts at 1, so the country with index 0 cannot be elected.
  for (size_t index = 1; index < m_Members.size(); ++index)
  {
    if (!m_Members[index])
      continue;
    CCountry* member = countries.GetCountry(static_cast<int32_t>(index));
    if (member == nullptr)
      continue;
    if (m_ElectionType == KEYWORD_RELATION)
    {
      const int64_t value = member->GetAverageRelationValue().GetRaw();
      const int64_t threat = member->GetAverageThreat().GetRaw();
      // A later member must beat the candidate in both relation and threat. After one with
      // relation 50 and threat 10, one with 80 and 20 does not replace it. The starting threat
      // shuts out averages of 200 or more, and the present leader cannot follow itself.
      if (value > bestValue && threat < bestThreat && member->GetCountryTag() != m_Leader)
      {
        bestValue = value;
        bestThreat = threat;
        candidate = member->GetCountryTag();
      }
      continue;
    }
    int64_t value = 0;
    if (m_ElectionType == KEYWORD_MAJOR)
      value = member->GetMajorRating().GetRaw();
    else if (m_ElectionType == KEYWORD_ECONOMY)
      value = int64_t{member->CalcEconomyRating()} * 1000;
    else if (m_ElectionType == KEYWORD_MILITARY)
      value = int64_t{member->CalcManpowerRating()} * 1000;
    else
      continue;
    // Equal ratings keep the earlier member. Unlike in the election by relation, the present
    // leader may win again.
    if (value > bestValue)
    {
      bestValue = value;
      candidate = member->GetCountryTag();
    }
  }
  // Set even when nobody was found. The year is recorded too, so the next regular election waits a
  // full term.
  m_Leader = candidate;
  m_LastElection = year;
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT(ORGANISATION_SOURCE, __LINE__, LOG_VAK_DEBUG)
        << "diploorg yearly " << m_Name << " leader: " << m_Leader.GetName() << " " << year << " " << m_LeaderYears
        << std::endl;
  TextVariableList variables = LocalVariables();
  variables.push_back({CString("NAME"), GetLocalisedName()});
  variables.push_back({CString("LEADER"), CString(m_Leader.GetName())});
  variables.push_back({CString("YEAR"), CString(year + m_LeaderYears)});
  PostMessage("ORGLEADERELECTED", variables, m_Leader, countries.GetCountryByTag(m_OrgTag.GetCharPtr()));
}
