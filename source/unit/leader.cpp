/*
 * Holds a leader's rank, skill, experience and traits, derives limits, names and tooltips from
 * them, and reads and writes them as script. Two kinds of version counter, one shared and one per
 * country, move when leaders change, so that a caller can compare a number instead of walking the
 * leaders; code that sets a counted member directly has to move the counter as well. Reading fills
 * the members key by key, and AfterRead then registers the id and pushes the id counter past it.
 * The link to a unit is held on both sides, and this side is cleared before the unit is told.
 */
#include "unit/leader.h"

#include "config/defines.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "text/localisedtext.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace
{
// The experience each skill level must pass; skill 11 keeps the last, which is in practice never passed.
constexpr std::array<int64_t, 11> SKILL_THRESHOLDS = {1000,  2000,  4000,  8000,  12000,    18000,
                                                      25000, 33000, 43000, 60000, 100000000};
// The share of the gain by rank.
constexpr std::array<int32_t, CLeader::MAX_RANK + 1> RANK_GAIN_RAW = {1000, 1000, 660, 330, 100};
// A leader at 11 can still gain; from 12 on, AddExperience returns at once and the progress is 0.
constexpr int32_t LAST_PROGRESSING_SKILL = 11;

// Rows follow the order of EType (land, sea, air) and columns are the rank less 1, so reordering
// the enum would mix up the names.
constexpr const char* RANK_KEYS[3][CLeader::MAX_RANK] = {
    {"LAND_RANK1", "LAND_RANK2", "LAND_RANK3", "LAND_RANK4"},
    {"SEA_RANK1", "SEA_RANK2", "SEA_RANK3", "SEA_RANK4"},
    {"AIR_RANK1", "AIR_RANK2", "AIR_RANK3", "AIR_RANK4"},
};

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Without a game state a leader gets a default date instead of a failure.
CTorDate CurrentDate()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// Rank 1 for any rank without a value of its own.
int32_t RankLimitSlot(int32_t first, int32_t rank) { return rank >= 2 && rank <= 4 ? first + rank - 1 : first; }
} // namespace

namespace
{
// By country index; the leaders made, read, moved or ended count for every country.
std::vector<uint64_t>& CountryMomentumVersions()
{
  static std::vector<uint64_t> versions;
  return versions;
}
uint64_t& LeadersVersion()
{
  // Starting at 1 keeps both public versions from ever being 0, even for a country with no count
  // of its own.
  static uint64_t version = 1;
  return version;
}
} // namespace

void CLeader::NoteMomentumChanged()
{
  const int32_t index = m_Country.GetIndex();
  // A leader without a country index has no counter of its own, so the shared one moves and every
  // country sees a change.
  if (index < 0)
  {
    NoteLeadersChanged();
    return;
  }
  std::vector<uint64_t>& versions = CountryMomentumVersions();
  // The table grows on demand: index 7 in a table of 3 makes it 8 long, the new entries 0 and the
  // old counts kept.
  if (static_cast<size_t>(index) >= versions.size())
    versions.resize(static_cast<size_t>(index) + 1, 0);
  ++versions[static_cast<size_t>(index)];
}

void CLeader::NoteLeadersChanged() { ++LeadersVersion(); }

uint64_t CLeader::GetLeadersVersion() { return LeadersVersion(); }

uint64_t CLeader::GetMomentumVersion(int32_t countryIndex)
{
  const std::vector<uint64_t>& versions = CountryMomentumVersions();
  // An index outside the table counts as 0, so asking never grows it.
  const uint64_t own =
      countryIndex >= 0 && static_cast<size_t>(countryIndex) < versions.size() ? versions[static_cast<size_t>(countryIndex)] : 0;
  // Both only grow: the sum moves whenever either does.
  return LeadersVersion() + own;
}

CLeader::CLeader() : m_Date(CurrentDate()), m_History(this) { NoteLeadersChanged(); }

CLeader::CLeader(uint32_t number, int32_t skill, CFixedPoint experience)
    : CReferenceObject(CID(ID_TYPE, number)), m_Date(CurrentDate()), m_Skill(skill), m_Experience(experience),
      m_History(this), m_StartSkill(skill), m_StartExperience(experience)
{
  NoteLeadersChanged();
}

CLeader::~CLeader()
{
  NoteLeadersChanged();
  if (m_Unit != nullptr)
  {
    CUnit* unit = m_Unit;
    // Cleared before the call, so that a unit calling back into SetUnit finds no old unit to
    // detach from a leader that is being destroyed.
    m_Unit = nullptr;
    unit->SetLeader(nullptr);
  }
}

// The cast gives null both for an unknown id and for one held by an object that is not a leader.
CLeader* CLeader::Find(uint32_t number) { return dynamic_cast<CLeader*>(IdRegistry::Find(CID(ID_TYPE, number))); }

void CLeader::AddTrait(const CTrait* trait)
{
  if (trait == nullptr)
    return;
  if (!trait->IsAllowedFor(m_Type))
    KLOG(LOG_GAME) << "Assigning " << trait->GetName() << " trait to leader that should not get it (leader name="
                   << GetName() << ")" << std::endl;
  m_Traits.Append(trait);
  NoteLeadersChanged();
}

bool CLeader::RemoveTrait(const CTrait* trait)
{
  for (auto* node = m_Traits.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value == trait)
    {
      m_Traits.RemoveAt(node);
      NoteLeadersChanged();
      // Returning here also means the walk never steps on from a node that was just removed.
      return true;
    }
  return false;
}

// A trait held twice counts twice.
CFixedPoint CLeader::GetTraitValue(int32_t kind, const CString& terrain) const
{
  CFixedPoint sum;
  for (auto* node = m_Traits.GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      sum += node->value->SumEffects(kind, terrain);
  return sum;
}

void CLeader::SetUnit(CUnit* unit)
{
  // Setting the same unit again detaches nothing. For a different one the member is cleared first,
  // so a call back from the old unit ends there.
  if (m_Unit != nullptr && m_Unit != unit)
  {
    CUnit* old = m_Unit;
    m_Unit = nullptr;
    old->SetLeader(GetNullLeader());
  }
  m_Unit = unit;
}

void CLeader::AssignLeaderId()
{
  // The counter holds the next free number: it is used as it stands, then raised by one.
  const int32_t number = GetLeaderIdCounter();
  RegisterId(CID(ID_TYPE, static_cast<uint32_t>(number)));
  SetLeaderIdCounter(number + 1);
}

int64_t CLeader::GetSkillThreshold(int32_t skill)
{
  // Skills outside the table take its nearest end. The factor 1000 turns points into raw
  // fixed-point units: skill 2 gives 4000 points, which is 4000000 raw, to be compared with
  // GetRaw.
  const size_t index = static_cast<size_t>(skill < 0 ? 0 : std::min(skill, static_cast<int32_t>(SKILL_THRESHOLDS.size()) - 1));
  return SKILL_THRESHOLDS[index] * 1000;
}

void CLeader::AddExperience(CFixedPoint gain)
{
  if (m_Skill > LAST_PROGRESSING_SKILL)
    return;
  const int32_t distance = m_MaxSkill - m_Skill;
  // The distance is squared in fixed point, so fractions survive. Skill 2 with a max of 5 gives 1
  // + 9/5 = 2.8; at rank 2 this becomes 2.8 * 0.66 = 1.848, and a gain of 10 adds 18.48.
  CFixedPoint factor = 1 + CFixedPoint(distance * distance) / 5;
  if (m_Skill >= m_MaxSkill)
    factor = factor / 3;
  // SetRank does not limit the rank, so one outside the table takes slot 0, the full share, rather
  // than reading past the end.
  const size_t rank = static_cast<size_t>(m_Rank >= 0 && m_Rank <= MAX_RANK ? m_Rank : 0);
  factor = factor * CFixedPoint::FromRaw(RANK_GAIN_RAW[rank]);
  m_Experience += gain * factor;
  // One step a call at most, and the experience is not reset: a skill 0 leader brought to 5000
  // becomes 1 now and rises again only with a later gain. Standing exactly on the threshold is not
  // enough.
  if (m_Experience.GetRaw() > GetSkillThreshold(m_Skill))
    ++m_Skill;
}

CFixedPoint CLeader::GetExperienceProgress() const
{
  if (m_Skill > LAST_PROGRESSING_SKILL)
    return CFixedPoint();
  // Measured from zero, not from the previous level: a leader who has just reached skill 1 with
  // about 1000 points stands near 0.5 of the 2000 needed.
  return CFixedPoint::FromRaw(CFixedPoint::DivideRaw(m_Experience.GetRaw(), GetSkillThreshold(m_Skill)));
}

CString CLeader::GetRankName() const
{
  // Guards both table indexes below; rank 0 and an unknown type end here too.
  if (m_Type < TYPE_LAND || m_Type > TYPE_AIR || m_Rank < 1 || m_Rank > MAX_RANK)
    return Localised("INACTIVE");
  return Localised(RANK_KEYS[m_Type][m_Rank - 1]);
}

int32_t CLeader::GetCommandSizeLimit(const CUnit& unit) const
{
  // RankLimitSlot counts on from the rank 1 define, so the defines of the four ranks have to stay
  // consecutive: rank 3 reads the first plus 2. Rank 0 gets the limit of rank 1.
  if (unit.IsNavy())
    return GetDefine(static_cast<EMilitaryDefine>(RankLimitSlot(DEFINE_MILITARY_NAVAL_RANK_1, m_Rank))).GetTruncated();
  if (unit.IsAir())
    return GetDefine(static_cast<EMilitaryDefine>(RankLimitSlot(DEFINE_MILITARY_AIR_RANK_1, m_Rank))).GetTruncated();
  return 0;
}

CTorDate CLeader::GetFirstRankDate() const
{
  const CHistoryEntry* rank = m_History.FindFirstRankChange();
  return rank != nullptr ? rank->GetDate() : CurrentDate();
}

void CLeader::ResetToStart()
{
  m_Rank = 0;
  // A start skill of -1 means none was recorded, and the present skill then stays.
  if (m_StartSkill >= 0)
    m_Skill = m_StartSkill;
  m_Experience = m_StartExperience < CFixedPoint() ? CFixedPoint() : m_StartExperience;
  // Needed because the rank is set directly here, without SetRank.
  NoteMomentumChanged();
}

SToolTipText CLeader::GetToolTip() const
{
  CString text = GetRankName() + " \xA7Y" + GetName() + "\xA7W\n";
  // Shown only with a fleet or air unit, as the limit is 0 for other units. The colour code before
  // the number follows whether the rank suffices.
  if (m_Unit != nullptr && (m_Unit->IsNavy() || m_Unit->IsAir()))
  {
    text += Localised("LEADER_COMMAND_SIZE") + (m_Unit->IsLeaderRankSufficient() ? " \xA7G" : " \xA7R") +
            CString(GetCommandSizeLimit(*m_Unit)) + " " + Localised(m_Unit->IsNavy() ? "SHIPS_LABEL" : "PLANES_LABEL") +
            "\xA7W\n";
  }
  if (IsNavalLeader())
    text += Localised("LEADER_POSITIONING") + " \xA7Y" + CString(GetPositioningBonus() * 100, 0) + "%\xA7W\n";
  text += Localised("LEADER_SKILL") + " \xA7Y" + CString(m_Skill) + "\xA7W\n";
  text += Localised("LEADER_XP") + " \xA7Y" + CString(GetExperienceProgress() * 100, 2) + "%\xA7W\n";
  if (m_SuperiorLeader)
    text += Localised("LEADER_SUPERIOR") + "\n";
  if (m_HasMomentum)
    text += Localised("LEADER_MOMENTUM") + "\n";
  text += Localised("LEADER_ROW_WINS") + CString(m_RowWins) + "\n";
  for (auto* node = m_Traits.GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      text += node->value->GetName() + "\n";
  SToolTipText tip;
  tip.title = text;
  return tip;
}

void CLeader::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_RANK, m_Rank);
  // A skill equal to its start is left out, so a reader has to have the leader's definition
  // already. With no start recorded, -1 differs from any usual skill and it is written.
  if (m_Skill != m_StartSkill)
    writer.WriteMember(KEYWORD_SKILL, m_Skill);
  if (m_Experience != m_StartExperience)
    writer.WriteMember(KEYWORD_EXPERIENCE, m_Experience);
  writer.WriteMember(KEYWORD_FIRST_TIME_MOMENTUM, m_FirstTimeMomentum);
  writer.WriteMember(KEYWORD_HAS_MOMENTUM, m_HasMomentum);
  writer.WriteMember(KEYWORD_SUPERIOR_LEADER, m_SuperiorLeader);
  writer.WriteMember(KEYWORD_ROW_WINS, m_RowWins);
  writer.WriteMember(KEYWORD_DATE, m_Date);
}

void CLeader::ReadMember(ScriptReader& reader, int32_t key)
{
  // Moved for every key, as the cases below write rank, momentum and wins straight into the
  // members, past the setters that would count them.
  NoteLeadersChanged();
  switch (key)
  {
  case KEYWORD_NAME: ReadName(reader); return;
  case KEYWORD_TYPE:
    switch (reader.GetValueToken().GetType())
    {
    case KEYWORD_LAND: m_Type = TYPE_LAND; return;
    case KEYWORD_SEA: m_Type = TYPE_SEA; return;
    case KEYWORD_AIR: m_Type = TYPE_AIR; return;
    default:
      // This value lies beyond TYPE_AIR, so the range test in GetRankName turns it away before the
      // table is indexed.
      m_Type = TYPE_UNKNOWN;
      KLOG(LOG_ERROR) << "unknown leader-type '" << reader.GetValueToken().GetText() << "' in file "
                      << reader.GetFileName() << std::endl;
      reader.SkipBlockTokens();
      return;
    }
  case KEYWORD_RANK:
  {
    // Read into a local, so a failed read leaves the old rank in place.
    int32_t rank = 0;
    if (!reader.ReadInt(rank))
      return;
    if (rank < 0 || rank > MAX_RANK)
    {
      // Every table of ranks ends at 4.
      KLOG(LOG_ERROR) << "Leader " << GetName() << " has rank " << rank << ", taken as "
                      << (rank < 0 ? 0 : MAX_RANK) << reader.GetLocation() << std::endl;
      // A rank of 7 becomes 4 and -2 becomes 0.
      rank = rank < 0 ? 0 : MAX_RANK;
    }
    m_Rank = rank;
    return;
  }
  case KEYWORD_HISTORY: reader.ReadObject(m_History); return;
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  case KEYWORD_COUNTRY:
  {
    CString letters;
    if (reader.ReadString(letters))
      m_Country = CCountryTag::Find(letters.GetBuffer());
    return;
  }
  case KEYWORD_SKILL:
    // Only the first skill read becomes the start: a definition giving 3 and a later save giving 5
    // leave a start of 3 and a skill of 5, which WriteMembers then sees as changed.
    if (reader.ReadInt(m_Skill) && m_StartSkill < 0)
      m_StartSkill = m_Skill;
    return;
  case KEYWORD_LOYALTY: reader.ReadFixedPoint(m_Loyalty); return;
  case KEYWORD_ADD_TRAIT:
  {
    const CTrait* trait = GetTraitDataBase()->GetTrait(reader.GetValueToken().GetString());
    // An unknown name has to come back as an invalid trait, not as null, since the result is used
    // untested; an invalid one is not added.
    if (trait->IsValid())
      AddTrait(trait);
    return;
  }
  case KEYWORD_EXPERIENCE:
    if (reader.ReadFixedPoint(m_Experience) && m_StartExperience < CFixedPoint())
      m_StartExperience = m_Experience;
    return;
  case KEYWORD_MAX_SKILL: reader.ReadInt(m_MaxSkill); return;
  case KEYWORD_PICTURE: reader.ReadString(m_Picture); return;
  case KEYWORD_FIRST_TIME_MOMENTUM: reader.ReadBool(m_FirstTimeMomentum); return;
  case KEYWORD_HAS_MOMENTUM: reader.ReadBool(m_HasMomentum); return;
  case KEYWORD_SUPERIOR_LEADER: reader.ReadBool(m_SuperiorLeader); return;
  case KEYWORD_ROW_WINS: reader.ReadInt(m_RowWins); return;
  default: CReferenceObject::ReadMember(reader, key); return;
  }
}

void CLeader::AfterRead()
{
  // A leader already registered keeps its entry when a further block is read into it, and one
  // without an id is left for AssignLeaderId.
  if (IsRegistered() || GetId().IsNull())
    return;
  RegisterId(GetId());
  const uint32_t number = GetId().GetNumber();
  // Keeps later assigned numbers clear of read ones: reading 120 with the counter at 100 moves it
  // to 121, while reading 50 leaves it. The upper bound keeps number + 1 within int32_t.
  if (number < INT32_MAX && number >= static_cast<uint32_t>(GetLeaderIdCounter()))
    SetLeaderIdCounter(static_cast<int32_t>(number + 1));
}

// The base constructor runs as for any leader, so making this one moves the leaders version once;
// it is given no id.
CNullLeader::CNullLeader() { SetName(Localised("NO_LEADER")); }

CLeader* GetNullLeader()
{
  // Lives for the process, as every unit without a leader may name it.
  static CNullLeader* const s_Null = new CNullLeader();
  return s_Null;
}
