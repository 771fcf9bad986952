/*
 * Changes a country's leaders, their ranks and their units through commands that are written to
 * and read from script blocks. Each command is filled by its constructor or key by key in
 * ReadMember, judged by IsValid and carried out by Execute, which asks IsValid again and does
 * nothing when it fails. Leaders and units are held as references and resolved anew in each step,
 * so one that has gone shows up as null. WriteMembers and ReadMember must keep the same keys, and
 * a member left out on writing keeps its constructor default on reading. Momentum alone has a
 * second way in, Apply, which skips the sender check.
 */
#include "commands/leadercommands.h"

#include "commands/unitmessages.h"
#include "config/defines.h"
#include "country/country.h"
#include "history/historydatabase.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// The switch of CCountry::GetAutomation that lets the game pick leaders for new units.
constexpr int32_t AUTOMATION_ASSIGN_LEADERS = 3;
// The index is the leader type, so the order is fixed: 0 land, 1 sea, 2 air. Writing turns the
// index into a token and reading searches for the token to get the index back.
constexpr int32_t LEADER_TYPE_TOKENS[] = {KEYWORD_LAND, KEYWORD_SEA, KEYWORD_AIR};

// The template of the create kind: its type and rank alone, so that a block from a peer registers no id and
// sets nothing else.
class CLeaderTemplate : public CPersistent
{
public:
  CLeaderTemplate(int32_t& type, int32_t& rank) : m_Type(type), m_Rank(rank) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    // The type indexes the table unchecked and must be 0 to 2. The create command's constructor
    // turns any other number into 0, and ReadMember stores only an index it has found.
    writer.WriteMemberToken(KEYWORD_TYPE, LEADER_TYPE_TOKENS[m_Type]);
    writer.WriteMember(KEYWORD_RANK, m_Rank);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_RANK)
    {
      reader.ReadInt(m_Rank, 0, CLeader::MAX_RANK);
      return;
    }
    if (key != KEYWORD_TYPE)
    {
      CPersistent::ReadMember(reader, key);
      return;
    }
    // The type arrives as a word, not a number: the sea token matches at index 1 and stores 1. A
    // token that matches none is reported as malformed and leaves the type as it was.
    const int32_t token = reader.GetValueToken().GetType();
    for (int32_t type = 0; type < 3; ++type)
      if (LEADER_TYPE_TOKENS[type] == token)
      {
        m_Type = type;
        return;
      }
    reader.ReportMalformed();
  }

private:
  // References, not copies: reading a block writes straight into the caller's variables, which
  // must outlive the template.
  int32_t& m_Type;
  int32_t& m_Rank;
};

// The current game date, or a default date while no game state exists, so that a command can be
// constructed before a game is loaded.
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}
} // namespace

CToggleLeaderMomentumCommand::CToggleLeaderMomentumCommand()
    : CCommand(KEYWORD_TOGGLE_LEADER_MOMENTUM_COMMAND, false, 0, 0), m_Date(Today())
{
}

CToggleLeaderMomentumCommand::CToggleLeaderMomentumCommand(const CLeader* leader, bool firstTime,
                                                           const CTorDate& date)
    : CCommand(KEYWORD_TOGGLE_LEADER_MOMENTUM_COMMAND, false, 0, 0), m_Leader(leader), m_FirstTime(firstTime),
      m_Date(date)
{
}

int32_t CToggleLeaderMomentumCommand::GetType() const { return KEYWORD_TOGGLE_LEADER_MOMENTUM_COMMAND; }

std::unique_ptr<CCommand> CToggleLeaderMomentumCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CToggleLeaderMomentumCommand::IsValid() const
{
  const CLeader* leader = m_Leader.Resolve();
  return leader != nullptr && leader->IsValid() && IsSentForCountry(*this, leader->GetCountryTag());
}

void CToggleLeaderMomentumCommand::Execute()
{
  // The sender is checked here only. Apply repeats the check on the leader alone, since it can be
  // called directly.
  if (IsValid())
    Apply();
}

void CToggleLeaderMomentumCommand::Apply() const
{
  CLeader* leader = m_Leader.Resolve();
  if (leader == nullptr || !leader->IsValid())
    return;
  // The switch comes first because the tests below read its result: a leader whose momentum was
  // just switched off stops there and gives no effect.
  leader->ToggleMomentum(m_Date);
  CUnit* unit = leader->GetUnit();
  if (!leader->HasMomentum() || unit == nullptr)
    return;
  // The define is a fixed-point number, and its fraction is dropped: 10.75 would give 10 days.
  const int32_t days = GetDefine(DEFINE_MILITARY_MOMENTUM_EFFECT_DAYS).GetTruncated();
  unit->AddTimedModifier(CString("momentum_temporary_trait"), days);
  // A leader without a unit has returned before this point, so his first-time flag stays set until
  // a momentum finds him leading one.
  if (!leader->IsFirstTimeMomentum())
    return;
  leader->ClearFirstTimeMomentum();
  const CString firstTime("momentum_first_time");
  // The leader's own unit gets this second modifier even when it has no location. It is left out
  // of the list below so that it does not receive it twice.
  unit->AddTimedModifier(firstTime, days);
  const CProvince* province = unit->GetLocation();
  if (province == nullptr)
    return;
  // Copied first: a modifier changes no unit list, but the lists are the provinces' own.
  std::vector<CUnit*> others;
  for (CUnit* other : province->GetUnits())
    if (other != unit)
      others.push_back(other);
  // Without a game state or a province template the effect stays within the unit's own province. A
  // neighbour id that gives no province is passed over.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr && province->GetTemplate() != nullptr)
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
      if (const CProvince* next = state->GetProvince(adjacency.neighbour))
        for (CUnit* other : next->GetUnits())
          others.push_back(other);
  for (CUnit* other : others)
    other->AddTimedModifier(firstTime, days);
}

void CToggleLeaderMomentumCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // Without a leader the flag and the date are left out too, and only the base members are
  // written.
  if (m_Leader.Resolve() == nullptr)
    return;
  m_Leader.Write(writer, KEYWORD_LEADER);
  writer.WriteMember(KEYWORD_FIRST_TIME_MOMENTUM, m_FirstTime);
  writer.WriteMember(KEYWORD_DATE, m_Date);
}

void CToggleLeaderMomentumCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LEADER: m_Leader.Read(reader); return;
  case KEYWORD_FIRST_TIME_MOMENTUM: reader.ReadBool(m_FirstTime); return;
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}

// --- Creating ---

CCreateLeaderCommand::CCreateLeaderCommand(const CCountryTag& country, int32_t type)
    : CCommand(KEYWORD_CREATE_LEADER, false, 0, 0), m_Country(country),
      m_LeaderType(type >= 0 && type < 3 ? type : 0)
{
}

int32_t CCreateLeaderCommand::GetType() const { return KEYWORD_CREATE_LEADER; }

std::unique_ptr<CCommand> CCreateLeaderCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CCreateLeaderCommand::IsValid() const
{
  return m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country);
}

void CCreateLeaderCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = m_Country.GetCountry();
  auto leader = std::make_unique<CLeader>();
  leader->AssignLeaderId();
  leader->SetCountryTag(m_Country);
  leader->SetType(m_LeaderType);
  leader->SetRank(m_Rank);
  leader->SetSkill(1);
  leader->SetMaxSkill(5);
  leader->SetLoyalty(CFixedPoint(1));
  leader->SetName(CString("Mr Generic"));
  leader->FixStartValues();
  // The plain pointer is taken before the move, which leaves the owning pointer empty.
  CLeader* made = leader.get();
  // Ownership passes to the history database, while the country is handed only the plain pointer.
  // The database must therefore have the leader before the country lists him.
  GetHistoryDatabase()->KeepLeader(std::move(leader), m_Country);
  country->AddLeader(made, true);
  country->UpdateKnowledge();
}

void CCreateLeaderCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
  // Copies, because the template binds to changeable integers and this method is const.
  int32_t type = m_LeaderType;
  int32_t rank = m_Rank;
  writer.WriteMember(KEYWORD_LEADER, CLeaderTemplate(type, rank));
}

void CCreateLeaderCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_COUNTRY)
    ReadCountryMember(reader, m_Country);
  else if (key == KEYWORD_LEADER)
  {
    // The template is bound to the command's own members, so a block that lacks the type or the
    // rank leaves that member unchanged.
    CLeaderTemplate leader(m_LeaderType, m_Rank);
    reader.ReadObject(leader);
  }
  else
    CCommand::ReadMember(reader, key);
}

// --- Assigning ---

CAssignLeaderCommand::CAssignLeaderCommand(const CUnit* unit, const CLeader* leader, bool value)
    : CCommand(KEYWORD_ASSIGN_LEADER, false, 0, 0), m_Unit(unit),
      m_Leader(leader != nullptr && leader->IsValid() ? leader : nullptr), m_Value(value)
{
}

int32_t CAssignLeaderCommand::GetType() const { return KEYWORD_ASSIGN_LEADER; }

std::unique_ptr<CCommand> CAssignLeaderCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CAssignLeaderCommand::IsValid() const
{
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || !IsSentForUnits(*this, {unit}))
    return false;
  const CLeader* leader = m_Leader.Resolve();
  if (leader == nullptr || !leader->IsValid())
    return true;
  // The fit checks rank and arm only: a peer could otherwise hand a unit another country's leader.
  return leader->GetCountryTag() == unit->GetOwner() && unit->CanBeCommandedBy(*leader, m_Value);
}

void CAssignLeaderCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = m_Unit.Resolve();
  CLeader* leader = m_Leader.Resolve();
  // Removal goes through the null leader object, so SetLeader below is called the same way for
  // giving and for taking away.
  if (leader == nullptr || !leader->IsValid())
    leader = GetNullLeader();
  QueueBrowserUpdate(unit);
  // A leader moving between units is taken from the old one before the new one gets him. Given
  // again to the unit he already leads, he is not removed first.
  if (CUnit* previous = leader->IsValid() ? leader->GetUnit() : nullptr; previous != nullptr && previous != unit)
  {
    QueueBrowserUpdate(previous);
    previous->SetLeader(GetNullLeader());
  }
  unit->SetLeader(leader);
}

void CAssignLeaderCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // A block without this key reads back as a removal, because a fresh command refers to no leader.
  if (m_Leader.Resolve() != nullptr)
    m_Leader.Write(writer, KEYWORD_LEADER);
  m_Unit.Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CAssignLeaderCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LEADER: m_Leader.Read(reader); return;
  case KEYWORD_UNIT: m_Unit.Read(reader); return;
  case KEYWORD_VALUE: reader.ReadBool(m_Value); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}

// --- Promoting ---

CPromoteLeaderCommand::CPromoteLeaderCommand(const CLeader* leader, bool upper, int32_t level)
    : CCommand(KEYWORD_PROMOTE_LEADER, false, 0, 0), m_Leader(leader), m_Upper(upper), m_Level(level)
{
}

int32_t CPromoteLeaderCommand::GetType() const { return KEYWORD_PROMOTE_LEADER; }

std::unique_ptr<CCommand> CPromoteLeaderCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// Upper counts down and its absence counts up: from rank 3 with level 1, upper gives 2 and
// otherwise 4. A result below 0 or above the highest rank becomes -1, which also keeps the
// narrowing to 32 bits within range.
int32_t CPromoteLeaderCommand::GetNewRank(const CLeader& leader) const
{
  // In 64 bits: a level from a peer may be any integer.
  const int64_t rank = m_Upper ? int64_t{leader.GetRank()} - m_Level : int64_t{leader.GetRank()} + m_Level;
  return rank < 0 || rank > CLeader::MAX_RANK ? -1 : static_cast<int32_t>(rank);
}

bool CPromoteLeaderCommand::IsValid() const
{
  const CLeader* leader = m_Leader.Resolve();
  if (leader == nullptr || !leader->IsValid() || !IsSentForCountry(*this, leader->GetCountryTag()))
    return false;
  const int32_t rank = GetNewRank(*leader);
  // The lower bound is stricter than in GetNewRank: rank 1 with upper and level 1 gives 0, which
  // that method returns but this one refuses.
  return rank >= 1 && rank <= CLeader::MAX_RANK;
}

void CPromoteLeaderCommand::Execute()
{
  if (!IsValid())
    return;
  CLeader* leader = m_Leader.Resolve();
  // The rank is worked out from the leader's rank at this moment, so the same command executed
  // twice moves him two steps if both results are in range.
  leader->SetRank(GetNewRank(*leader));
  CUnit* unit = leader->GetUnit();
  // Whether a leader fits a unit depends on his rank, so a land leader gives up his unit once the
  // rank has changed and has to be assigned again.
  if (!leader->IsLandLeader() || unit == nullptr)
    return;
  QueueBrowserUpdate(unit);
  unit->SetLeader(GetNullLeader());
}

void CPromoteLeaderCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  if (m_Leader.Resolve() != nullptr)
    m_Leader.Write(writer, KEYWORD_LEADER);
  writer.WriteMember(KEYWORD_UPPER, m_Upper);
  // Level 1 is left out and comes back from the default constructor. Changing that default without
  // this test would alter what a short block means.
  if (m_Level != 1)
    writer.WriteMember(KEYWORD_LEVEL, m_Level);
}

void CPromoteLeaderCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LEADER: m_Leader.Read(reader); return;
  case KEYWORD_UPPER: reader.ReadBool(m_Upper); return;
  // Read without bounds, which is why GetNewRank calculates in 64 bits.
  case KEYWORD_LEVEL: reader.ReadInt(m_Level); return;
  default: CCommand::ReadMember(reader, key); return;
  }
}

// --- The automatic choice ---

CToggleAutoAssignLeadersCommand::CToggleAutoAssignLeadersCommand(const CCountryTag& country)
    : CCommand(KEYWORD_AUTO_ASSIGN_LEADERS, false, 0, 0), m_Country(country)
{
}

int32_t CToggleAutoAssignLeadersCommand::GetType() const { return KEYWORD_AUTO_ASSIGN_LEADERS; }

std::unique_ptr<CCommand> CToggleAutoAssignLeadersCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CToggleAutoAssignLeadersCommand::IsValid() const
{
  return m_Country.GetCountry() != nullptr && IsSentForCountry(*this, m_Country);
}

void CToggleAutoAssignLeadersCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = m_Country.GetCountry();
  // The command carries no wanted state, only the country. It inverts whatever is set when it
  // executes, so two of them in a row cancel out.
  country->SetAutomation(AUTOMATION_ASSIGN_LEADERS, !country->GetAutomation(AUTOMATION_ASSIGN_LEADERS));
}

void CToggleAutoAssignLeadersCommand::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  WriteCountryMember(writer, KEYWORD_COUNTRY, m_Country);
}

void CToggleAutoAssignLeadersCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_COUNTRY)
    ReadCountryMember(reader, m_Country);
  else
    CCommand::ReadMember(reader, key);
}
