/*
 * Keeps one war: its two sides as ordered tag lists whose heads lead them, its history, its losses
 * and its score. Joining and leaving run through AddParticipant and RemoveParticipant, which
 * change the list and then bring the statuses between countries, their at-war state, the AI agents
 * and the allied areas into line. Loading replays the saved participants through the same path,
 * with m_Reading set to hold back what belongs to play alone. The score is worked out on request
 * from the provinces the countries control and is not stored.
 */
#include "diplomacy/war.h"

#include "ai/aiagent.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "province/province.h"
#include "map/provincetemplate.h"
#include "province/surroundings.h"
#include "unit/unit.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "types/countrytaglist.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// The game's date; 1.1.1 before a game state exists.
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// The year test of a war's history: a date whose whole days since year 0, in whole years of 365, pass 1.
bool IsAfterYearOne(const CTorDate& date)
{
  // Both divisions drop their remainder: 729 days give 1 and fail, 730 give 2 and pass.
  const int32_t days = date.GetTotalHours() / 24;
  return days / CTorDate::DAYS_PER_YEAR > 1;
}

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// "ST", "ND", "RD" or "TH" after the number, the teens all "TH".
const char* OrdinalSuffix(int32_t n)
{
  // The teens are tested on the last two digits, before the last digit decides: 112 gives "TH"
  // while 22 gives "ND".
  if (n % 100 >= 11 && n % 100 <= 13)
    return "TH";
  switch (n % 10)
  {
  case 1: return "ST";
  case 2: return "ND";
  case 3: return "RD";
  default: return "TH";
  }
}

// The country's status towards the other; null when either is no country of the table or they are one.
CDiplomacyStatus* StatusOf(const CCountryTag& from, const CCountryTag& to)
{
  // Callers walk whole sides that may include the country itself; the null returned here is what
  // makes them skip it.
  if (from.GetIndex() == to.GetIndex())
    return nullptr;
  CCountry* country = from.GetCountry();
  return country != nullptr && to.GetCountry() != nullptr ? &country->GetRelation(to) : nullptr;
}

// A war read from a save rebuilds its countries' war state without dating their statuses again: the save holds
// the last war dates the running game had given them.
void UpdateAtWar(const CCountryTag& tag, bool reading)
{
  CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return;
  // The dates are matched to the statuses by position, which relies on UpdateAtWar keeping the
  // order of the diplomacy list.
  std::vector<CTorDate> dates;
  if (reading)
    for (const std::unique_ptr<CDiplomacyStatus>& status : country->GetDiplomacyList())
      dates.push_back(status->GetLastWarDate());
  country->UpdateAtWar(reading);
  if (reading)
    for (size_t i = 0; i < dates.size() && i < country->GetDiplomacyList().size(); ++i)
      country->GetDiplomacyList()[i]->SetLastWarDate(dates[i]);
}

bool LeadsFaction(const CCountryTag& tag)
{
  // False for a country without a faction and for a faction that is not valid.
  const CCountry* country = tag.GetCountry();
  const CFaction* faction = country != nullptr ? country->GetFaction() : nullptr;
  return faction != nullptr && faction->IsValid() && faction->GetFactionLeader() == tag;
}

bool IsPuppet(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  return country != nullptr && country->IsPuppet();
}

// Without a game every country counts as the computer's.
bool IsAIControlled(const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state == nullptr || state->IsAIControlled(tag);
}

// The five counters of a loss block, in their saved order.
class CLossBlock : public CPersistent
{
public:
  explicit CLossBlock(const SLossRecord& record) : m_Record(record) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const int32_t counter : m_Record.counters)
      writer.WriteElement(counter);
  }

private:
  // Only a reference is held, so the record must outlive the block; WriteMembers builds the block
  // for a single write.
  const SLossRecord& m_Record;
};

// Wars being destroyed, as at a reset that may take the countries and their areas with them: whoever ends a
// war in play regroups the areas after it.
int32_t g_EndingWars = 0;

// Both directions, between the country and every other country of the side.
void MarkFightingTogether(const CList<CCountryTag>& side, const CCountryTag& tag, bool together)
{
  // A pair is marked only when both statuses exist, so the two directions cannot come to differ
  // here.
  for (const CCountryTag& member : side)
    if (CDiplomacyStatus* toward = StatusOf(tag, member))
      if (CDiplomacyStatus* back = StatusOf(member, tag))
      {
        toward->SetFightingWarTogether(together);
        back->SetFightingWarTogether(together);
      }
}

// The allied areas group countries that fight together: a side that changes regroups them at once, as a loaded
// game groups them afresh from its wars. A war being read from a save or destroyed leaves that to its caller.
void RegroupAlliedAreas(bool reading)
{
  if (!reading && g_EndingWars == 0 && CCurrentGameState::GetExisting() != nullptr)
    COwnerArea::RebuildAlliedAreas();
}

} // namespace

// The war starts out dated today, and the history is handed the war it belongs to.
CWar::CWar() : m_Date(Today()), m_History(this) {}

CWar::CWar(const CString& name) : CWar() { m_Name = name; }

// The countries' statuses point at this war, so each participant is taken out through the normal
// removal, which clears those pointers. Nothing goes into the history.
CWar::~CWar()
{
  m_Losses.clear();
  // A counter rather than a flag, so that one destruction nested in another does not switch the
  // regrouping back on too early.
  ++g_EndingWars;
  // Removal shrinks the member lists, so the loops walk copies.
  const CList<CCountryTag> attackers = m_Attackers;
  const CList<CCountryTag> defenders = m_Defenders;
  for (const CCountryTag& tag : attackers)
    RemoveAttacker(tag, false);
  for (const CCountryTag& tag : defenders)
    RemoveDefender(tag, false);
  --g_EndingWars;
  m_AlliesCalled.clear();
  m_History.Clear();
}

bool CWar::Holds(const CList<CCountryTag>& side, const CCountryTag& tag) { return side.Contains(tag); }

// --- Naming ---

void CWar::MakeName(bool normal)
{
  // The war is named after the heads of the two sides as they stand now; a later change of leader
  // leaves the name alone unless this is called again.
  const CString key(normal ? "NORMAL_WAR_NAME" : "AGGRESSION_WAR_NAME");
  const CCountryTag first = m_Attackers.IsEmpty() ? NULL_COUNTRY_TAG : m_Attackers.GetHeadData();
  const CCountryTag second = m_Defenders.IsEmpty() ? NULL_COUNTRY_TAG : m_Defenders.GetHeadData();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CString previous;
  for (int32_t n = 1;; ++n)
  {
    LocalisedText text = GetText(TEXT_TAG, key);
    text.SetArgument(CString("FIRST"), first.GetAdjective());
    text.SetArgument(CString("SECOND"), second.GetAdjective());
    text.SetArgument(CString("TARGET"), NULL_COUNTRY_TAG.GetAdjective());
    // The first war of a name gets the text under the empty key as its order. Later ones get the
    // number with its suffix and a space, so the second try uses "2", the text for "ND" and " ".
    const CString order = n == 1 ? Localised(CString())
                                 : Localised(CString(n)) + Localised(CString(OrdinalSuffix(n))) + CString(" ");
    text.SetArgument(CString("ORDER"), order);
    const CString candidate = text.ToString(GetDisplayGrammar());
    // A text without the order would be taken for every n: the name is given once the order changes nothing.
    if (state == nullptr || !state->IsWarNameUsed(candidate) || (n > 1 && candidate == previous))
    {
      m_Name = candidate;
      return;
    }
    previous = candidate;
  }
}

// --- Joining and leaving ---

void CWar::AddAttacker(const CCountryTag& tag, bool recordHistory, bool claimLead)
{
  // The null tag (a history file's unknown country) is no country to fight.
  if (IsAttacker(tag) || !tag.IsValid())
    return;
  // A country may stand on one side only: joining the other is logged and refused, with nothing
  // changed.
  if (IsDefender(tag))
  {
    KLOG(LOG_ERROR) << "Refused AddAttacker: " << tag.GetTag() << " already defends in " << m_Name << std::endl;
    return;
  }
  // A claim to lead the attackers counts only while the side is empty or headed by a puppet. A
  // faction leader needs no claim and takes the lead in play whatever this leaves.
  if (!m_Attackers.IsEmpty() && !IsPuppet(m_Attackers.GetHeadData()))
    claimLead = false;
  // A saved war keeps its order: a faction leader that joined after the war began stays where it joined.
  AddParticipant(m_Attackers, m_Defenders, tag, true, recordHistory, !m_Reading && (LeadsFaction(tag) || claimLead));
}

void CWar::AddDefender(const CCountryTag& tag, bool recordHistory, bool claimLead)
{
  if (IsDefender(tag) || !tag.IsValid())
    return;
  if (IsAttacker(tag))
  {
    KLOG(LOG_ERROR) << "Refused AddDefender: " << tag.GetTag() << " already attacks in " << m_Name << std::endl;
    return;
  }
  // A human player who heads the defence keeps the lead against any claim, unless that player's
  // country is a puppet. An empty side or one led by the computer yields to a claim.
  const bool playerLed = !m_Defenders.IsEmpty() && !IsAIControlled(m_Defenders.GetHeadData()) &&
                         !IsPuppet(m_Defenders.GetHeadData());
  AddParticipant(m_Defenders, m_Attackers, tag, false, recordHistory, !playerLed && claimLead);
}

// The caller has already checked that the tag is valid and on neither side. The own list is
// changed first and the statuses toward each enemy after it.
void CWar::AddParticipant(CList<CCountryTag>& own, const CList<CCountryTag>& other, const CCountryTag& tag,
                          bool attacker, bool recordHistory, bool lead)
{
  if (lead)
  {
    // Must come before AddHead: the message is decided by who heads the side at the moment of the
    // takeover.
    SendTakeOver(own, other, tag);
    own.AddHead(tag);
  }
  else
    own.Append(tag);
  SetFightingTogether(own, tag);
  if (recordHistory)
    AddHistoryEntry(MakeSideChange(this, attacker ? KEYWORD_ADD_ATTACKER : KEYWORD_ADD_DEFENDER, tag), Today());
  for (const CCountryTag& enemy : other)
  {
    CDiplomacyStatus* towardEnemy = StatusOf(tag, enemy);
    CDiplomacyStatus* towardCountry = StatusOf(enemy, tag);
    if (towardEnemy == nullptr || towardCountry == nullptr)
      continue;
    if (attacker)
    {
      // A country holds one war toward another. An attacker that already has one is logged, and
      // the joining goes on, so this war takes the older one's place in both statuses.
      const CWar* before = towardEnemy->GetWar() != nullptr ? towardEnemy->GetWar() : towardCountry->GetWar();
      if (before != nullptr)
        KLOG(LOG_ERROR) << "Illegal AddAttacker:  " << tag.GetTag() << " is already at war with " << enemy.GetTag()
                        << " in " << before->GetName() << " when attempted to be added to " << m_Name << std::endl;
    }
    // Both directions are set before either country is updated and the AI agents are told, so that
    // they find the pair in its finished state.
    towardEnemy->SetWar(this);
    towardCountry->SetWar(this);
    UpdateAtWar(tag, m_Reading);
    UpdateAtWar(enemy, m_Reading);
    NotifyAIAgents(AI_WAR_STARTED, &CAISubscriber::OnWarStarted, tag.GetCountry(), enemy.GetCountry());
  }
  // Losses start from zero at each joining, dated today; a record left from an earlier stay in
  // this war is overwritten.
  m_Losses[tag.GetIndex()] = SLossRecord{{}, Today()};
  RegroupAlliedAreas(m_Reading);
}

void CWar::RemoveAttacker(const CCountryTag& tag, bool recordHistory)
{
  RemoveParticipant(m_Attackers, m_Defenders, tag, true, recordHistory);
}

void CWar::RemoveDefender(const CCountryTag& tag, bool recordHistory)
{
  RemoveParticipant(m_Defenders, m_Attackers, tag, false, recordHistory);
}

// Undoes AddParticipant pair by pair against the other side as it stands now. The country's losses
// stay on record, so FindLosses still answers for one that has left.
void CWar::RemoveParticipant(CList<CCountryTag>& own, const CList<CCountryTag>& other, const CCountryTag& tag,
                             bool attacker, bool recordHistory)
{
  own.Remove(tag);
  ClearFightingTogether(own, tag);
  if (recordHistory)
    AddHistoryEntry(MakeSideChange(this, attacker ? KEYWORD_REM_ATTACKER : KEYWORD_REM_DEFENDER, tag), Today());
  for (const CCountryTag& enemy : other)
  {
    CDiplomacyStatus* towardEnemy = StatusOf(tag, enemy);
    CDiplomacyStatus* towardCountry = StatusOf(enemy, tag);
    if (towardEnemy == nullptr || towardCountry == nullptr)
      continue;
    if (!attacker && (towardEnemy->GetWar() != this || towardCountry->GetWar() != this))
      KLOG(LOG_ERROR) << "Illegal RemoveDefender:  " << tag.GetTag() << " is not at war with " << enemy.GetTag()
                      << " in " << m_Name << std::endl;
    // As at joining, both pointers are cleared before the at-war state is rebuilt. That is done
    // for each enemy, so a country that meets three enemies here is updated three times.
    towardEnemy->SetWar(nullptr);
    towardCountry->SetWar(nullptr);
    UpdateAtWar(tag, false);
    UpdateAtWar(enemy, false);
    NotifyAIAgents(AI_WAR_ENDED, &CAISubscriber::OnWarEnded, tag.GetCountry(), enemy.GetCountry());
  }
  RegroupAlliedAreas(false);
}

void CWar::SetFightingTogether(const CList<CCountryTag>& side, const CCountryTag& tag)
{
  MarkFightingTogether(side, tag, true);
}

void CWar::ClearFightingTogether(const CList<CCountryTag>& side, const CCountryTag& tag)
{
  MarkFightingTogether(side, tag, false);
}

// Tells the local player of a change of lead in two cases only: the player loses the lead of a
// side, or gains it against at least one enemy. Without a game or a valid local country nothing is
// sent.
void CWar::SendTakeOver(const CList<CCountryTag>& own, const CList<CCountryTag>& other, const CCountryTag& tag) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !state->GetLocalCountry().IsValid())
    return;
  const CCountryTag local = state->GetLocalCountry();
  const bool ourSideTaken = !own.IsEmpty() && own.GetHeadData() == local;
  // With the other side still empty there is nobody to list as a target, so the first country to
  // enter a new war gets no message.
  const bool weLead = !ourSideTaken && !other.IsEmpty() && tag == local;
  CCountry* player = local.GetCountry();
  if ((!ourSideTaken && !weLead) || player == nullptr)
    return;
  TextVariableList variables = player->GetTextVariables();
  variables.push_back({CString("MESSENGER"), Localised(CString("MESSAGE_HEAD_MARS"))});
  CString targets;
  for (const CCountryTag& enemy : other)
  {
    if (!targets.IsEmpty())
      targets += ", ";
    targets += enemy.GetName();
  }
  variables.push_back({CString("TARGETLIST"), targets});
  variables.push_back({CString("ACTOR"), tag.GetName()});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString(weLead ? "ALLYTAKEOVERWE" : "ALLYTAKEOVER")),
                                 variables, weLead ? local : tag, nullptr, local));
}

// The tag is replaced inside its node, so the country keeps its place in the side and, at the
// head, its lead. Statuses and at-war state are not touched here.
void CWar::ReplaceParticipantTag(int32_t index, const CCountryTag& tag)
{
  for (CList<CCountryTag>* side : {&m_Attackers, &m_Defenders})
    for (CList<CCountryTag>::Node* node = side->GetHead(); node != nullptr; node = node->next)
      if (node->value.GetIndex() == index)
        node->value = tag;
  // The records kept by country index go with the participant, so that a save names them by its new tag.
  const int32_t now = tag.GetIndex();
  // With the index unchanged, only the tag in the lists needed replacing.
  if (now == index)
    return;
  auto move = [index, now](auto& byIndex)
  {
    const auto found = byIndex.find(index);
    if (found == byIndex.end())
      return;
    // The record is taken out before its old entry is erased, then stored under the new index,
    // replacing whatever stood there.
    auto record = std::move(found->second);
    byIndex.erase(found);
    byIndex[now] = std::move(record);
  };
  move(m_Losses);
  move(m_AlliesCalled);
}

// --- Dates and history ---

CTorDate CWar::GetStartDate() const
{
  // Entries dated too early to count are passed over. A war with no entry left after that counts
  // as starting today.
  for (const std::unique_ptr<CHistoryEntry>& entry : m_History.GetEntries())
    if (IsAfterYearOne(entry->GetDate()))
      return entry->GetDate();
  return Today();
}

CTorDate CWar::GetLastHistoryDate() const
{
  const std::vector<std::unique_ptr<CHistoryEntry>>& entries = m_History.GetEntries();
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    if (IsAfterYearOne((*entry)->GetDate()))
      return (*entry)->GetDate();
  return Today();
}

int32_t CWar::GetCurrentRunningTimeInMonths() const
{
  const CTorDate start = GetStartDate();
  const CTorDate now = Today();
  if (start == now)
    return 0;
  // Only calendar months count, not days: from 31 January to 1 February is 1, and from November to
  // the next February is 3.
  return (now.GetYear() * CTorDate::MONTHS + now.GetMonthOfYear()) -
         (start.GetYear() * CTorDate::MONTHS + start.GetMonthOfYear());
}

void CWar::AddHistoryEntry(std::unique_ptr<CHistoryEntry> entry, const CTorDate& date)
{
  // The date is set first because the entry is handed over to the history on the next line and is
  // null here afterwards.
  entry->SetDate(date);
  m_History.AddEntry(std::move(entry));
}

void CWar::RemoveFutureHistory() { m_History.RemoveEntriesAfter(Today()); }

// --- Allies called and losses ---

bool CWar::IsAllyCalled(const CCountryTag& tag) const
{
  const auto found = m_AlliesCalled.find(tag.GetIndex());
  // An ally stored with 0 counts as not called, just as WriteMembers leaves it out of the save.
  return found != m_AlliesCalled.end() && found->second != 0;
}

// Null for a country that never joined. The pointer leads into the war's own table and must not be
// kept beyond the record's removal.
const SLossRecord* CWar::FindLosses(int32_t countryIndex) const
{
  const auto found = m_Losses.find(countryIndex);
  return found != m_Losses.end() ? &found->second : nullptr;
}

void CWar::AddLosses(int32_t countryIndex, const SLossRecord& battle)
{
  // Losses of a country without a record in this war are dropped; no record is made for it.
  const auto found = m_Losses.find(countryIndex);
  if (found != m_Losses.end())
    found->second.Add(battle);
}

// --- Saving ---

void CWar::WriteMembers(ScriptWriter& writer) const
{
  // The name goes first, so that errors met while reading the rest can say which war they concern.
  // Each side is written head first, since reading appends the tags in the order they come and the
  // first becomes leader again.
  writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_LIMITED, m_Limited);
  for (const CCountryTag& tag : m_Attackers)
    writer.WriteMember(KEYWORD_ATTACKER, CString(tag.GetTag()));
  for (const CCountryTag& tag : m_Defenders)
    writer.WriteMember(KEYWORD_DEFENDER, CString(tag.GetTag()));
  // These flags are written only when set; a save without them leaves the war's starting values in
  // place.
  if (m_Revolutionary)
    writer.WriteMember(KEYWORD_REVOLUTIONARY_WAR, true);
  if (m_Nuclear)
    writer.WriteMember(KEYWORD_NUCLEAR, true);
  writer.WriteMember(KEYWORD_ACTION, m_Date.ToText());
  if (m_DefensiveLimited)
  {
    writer.WriteMember(KEYWORD_IS_DEF_LIMITED, true);
    WriteCountryTagList(writer, KEYWORD_LIMITED_DEFENDED, m_LimitedDefended);
  }
  // A call to arms is made once per ally: a loaded game must not allow a second.
  std::vector<CCountryTag> called;
  for (const auto& [index, flag] : m_AlliesCalled)
    if (const CCountry* country = flag != 0 ? CCountryDataBase::GetInstance()->GetCountry(index) : nullptr)
      called.push_back(country->GetCountryTag());
  if (!called.empty())
    WriteCountryTagList(writer, KEYWORD_ALLIES_CALLED, called);
  // The start and last dates, and the running time, come from the history: a loaded war keeps it.
  if (!m_History.GetEntries().empty())
    writer.WriteMember(KEYWORD_HISTORY, m_History);
  // Last: read back, each finds the record its country's joining made.
  for (const CList<CCountryTag>* side : {&m_Attackers, &m_Defenders})
    for (const CCountryTag& tag : *side)
      if (const SLossRecord* record = FindLosses(tag.GetIndex()))
        writer.WriteNamedObject(CString(tag.GetTag()), CLossBlock(*record));
}

void CWar::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_HISTORY: reader.ReadObject(m_History); return;
  case KEYWORD_ATTACKER: ReadParticipant(reader, true); return;
  case KEYWORD_DEFENDER: ReadParticipant(reader, false); return;
  case KEYWORD_ACTION: reader.ReadDate(m_Date); return;
  case KEYWORD_REVOLUTIONARY_WAR: reader.ReadBool(m_Revolutionary); return;
  case KEYWORD_NUCLEAR: reader.ReadBool(m_Nuclear); return;
  case KEYWORD_LIMITED: reader.ReadBool(m_Limited); return;
  case KEYWORD_IS_DEF_LIMITED:
    CRelationTies::NoteChanged();
    reader.ReadBool(m_DefensiveLimited);
    return;
  case KEYWORD_LIMITED_DEFENDED:
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CString letters;
      if (in.ReadString(letters))
        AddLimitedDefended(CCountryTag::Find(letters.GetCharPtr()));
    });
    return;
  case KEYWORD_ALLIES_CALLED:
    ReadListElements(reader, [this](ScriptReader& in, int32_t)
    {
      CString letters;
      if (!in.ReadString(letters))
        return;
      const CCountryTag tag = CCountryTag::Find(letters.GetCharPtr());
      // A tag the country table does not know is logged and left out, and the rest of the list is
      // still read.
      if (tag.IsValid() && tag.GetCountry() != nullptr)
        m_AlliesCalled[tag.GetIndex()] = 1;
      else
        KLOG(LOG_ERROR) << "Unknown country tag for allies_called " << letters << " in war - " << m_Name << std::endl;
    });
    return;
  default: break;
  }
  // The loss blocks are keyed by country tag, which is no fixed keyword, so they arrive here. The
  // tag must name a known country and be followed by a block; anything else is reported as
  // unknown.
  const CString text = reader.GetKeyToken().GetString();
  const CCountryTag tag = CCountryTag::Find(text.GetCharPtr());
  if (tag.IsValid() && tag.GetCountry() != nullptr && reader.HasUnreadBlock())
  {
    ReadLosses(reader, tag);
    return;
  }
  KLOG(LOG_ERROR) << "Unknown statement " << text << " in war -" << m_Name << std::endl;
  // The value is skipped along with its key, or the reader would take it for the next statement.
  reader.SkipValue();
}

void CWar::ReadParticipant(ScriptReader& reader, bool attacker)
{
  CString letters;
  if (!reader.ReadString(letters))
    return;
  const CCountryTag tag = CCountryTag::Find(letters.GetCharPtr());
  if (!tag.IsValid() || tag.GetCountry() == nullptr)
  {
    KLOG(LOG_ERROR) << "Unknown country tag for " << (attacker ? "attacker " : "defender ") << letters
                    << " in war - " << m_Name << std::endl;
    return;
  }
  // While this is set the country is appended whatever its rank, war dates are preserved and the
  // areas are not regrouped. It is cleared right after, so that later joinings count as play.
  m_Reading = true;
  if (attacker)
    AddAttacker(tag, false, false);
  else
    AddDefender(tag, false, false);
  m_Reading = false;
}

void CWar::ReadLosses(ScriptReader& reader, const CCountryTag& tag)
{
  std::vector<int32_t> values;
  ReadIntegerList(reader, values);
  // Normally the record made when the country was read as a participant; one is added for a
  // country that is not in the war.
  auto found = m_Losses.find(tag.GetIndex());
  if (found == m_Losses.end())
    found = m_Losses.emplace(tag.GetIndex(), SLossRecord{{}, Today()}).first;
  // Every counter is overwritten: a list of 3 and 5 gives 3, 5 and zeros, and numbers beyond the
  // last counter are ignored.
  for (size_t i = 0; i < found->second.counters.size(); ++i)
    found->second.counters[i] = i < values.size() ? values[i] : 0;
}

// --- War score ---

namespace
{
// What the score counts in a country's place: the country itself, or any of its side when it leads.
bool StandsFor(const CCountryTag& tag, const CCountryTag& enemy, const CList<CCountryTag>& enemySide)
{
  // When the enemy heads its side, any member of that side counts for it; otherwise only the enemy
  // itself does.
  if (tag == enemy)
    return true;
  return !enemySide.IsEmpty() && enemySide.GetHeadData() == enemy && enemySide.Contains(tag);
}

// The province's part of the total in thousandths of a percent: 1000 for a total below 1.
int64_t ShareOf(const CProvince& province, int32_t total)
{
  if (total < 1)
    return 1000;
  // The first division drops its remainder, so shares move in steps of a tenth of a percent: value
  // 5 of 200 is 5000 / 200 = 25, times 100 = 2500, or 2.5%. Widening to 64 bits keeps the product
  // from overflowing.
  return int64_t{CalcWarValue(province)} * 1000 / total * 100;
}

int32_t OwnersTotal(const CProvince& province)
{
  const CCountry* owner = province.GetOwner().GetCountry();
  return owner != nullptr ? owner->GetWarValueTotal() : 0;
}

// Blockaded, with a unit of the enemy (or its led side) in the sea province beside it.
bool IsBlockadedBy(const CProvince& province, const CCountryTag& enemy, const CList<CCountryTag>& enemySide)
{
  if (!province.IsBlockaded() || province.GetTemplate() == nullptr)
    return false;
  const CProvince* sea = CCurrentGameState::GetInstance()->GetProvince(province.GetTemplate()->GetLinkedProvinceId());
  if (sea == nullptr)
    return false;
  for (const CUnit* unit : sea->GetUnits())
    if (unit != nullptr && StandsFor(unit->GetOwner(), enemy, enemySide))
      return true;
  return false;
}

// "+" above 0, the thousandths with one decimal, "%: ".
CString PercentLine(int64_t thousandths)
{
  // A negative number brings its own minus sign and zero gets none: 2500 reads "+2.5%: ".
  CString line(thousandths > 0 ? "+" : "");
  line += CString(CFixedPoint::FromSaturatedRaw(thousandths), 1);
  line += "%: ";
  return line;
}

// Each controlled province of the country, in its list's order.
template <typename Visit> void ForEachHeld(const CCountryTag& country, Visit visit)
{
  // A tag without a country has no provinces to visit, so sums over it stay 0 and texts stay
  // empty.
  const CCountry* holder = country.GetCountry();
  if (holder == nullptr)
    return;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const int32_t id : holder->GetControlledProvinces())
    if (const CProvince* province = state.GetProvince(id))
      visit(*province);
}
} // namespace

// True when the country controls nothing and each province it owns is held by the enemy, or by the
// enemy's side if the enemy leads it. A country that is missing, or owns no province at all,
// counts as occupied.
bool CWar::IsFullyOccupied(const CCountryTag& country, const CCountryTag& enemy, const CList<CCountryTag>& enemySide)
{
  const CCountry* occupied = country.GetCountry();
  if (occupied == nullptr)
    return true;
  if (!occupied->GetControlledProvinces().IsEmpty())
    return false;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Controlling nothing is not enough: a province held by some third country keeps the occupation
  // from being full.
  for (const int32_t id : occupied->GetOwnedProvinces())
  {
    const CProvince* province = state.GetProvince(id);
    if (province != nullptr && !StandsFor(province->GetController(), enemy, enemySide))
      return false;
  }
  return true;
}

// What one country has won from the enemy, in whole percent. The total must be the war value of
// the side that owns the occupied provinces, not of the country holding them.
int32_t CWar::GetOccupationScore(const CCountryTag& country, const CCountryTag& enemy,
                                 const CList<CCountryTag>& enemySide, int32_t total)
{
  int64_t sum = 0;
  ForEachHeld(country, [&](const CProvince& province)
  {
    if (StandsFor(province.GetOwner(), enemy, enemySide))
      sum += ShareOf(province, total);
    // A blockaded province costs a quarter of its share, measured against the total of its own
    // owner, not the total passed in: a share of 2500 takes off 625.
    if (IsBlockadedBy(province, enemy, enemySide))
      sum -= ShareOf(province, OwnersTotal(province)) / 4;
  });
  // The sum is cut to whole percent only here, once per country: shares of 2500 and 1700 make
  // 4200, which gives 4.
  return static_cast<int32_t>(sum / 1000);
}

// Walks the same provinces by the same tests as GetOccupationScore, so a change to one must be
// made in the other. The lines keep their tenths and may add up to slightly more or less than the
// score.
CString CWar::DescribeOccupation(const CCountryTag& country, const CCountryTag& enemy,
                                 const CList<CCountryTag>& enemySide, int32_t total, int32_t factor)
{
  CString text;
  ForEachHeld(country, [&](const CProvince& province)
  {
    if (StandsFor(province.GetOwner(), enemy, enemySide))
    {
      text += PercentLine(factor * ShareOf(province, total));
      text += province.GetName();
      text += "\n";
    }
    if (IsBlockadedBy(province, enemy, enemySide))
    {
      text += PercentLine(-factor * ShareOf(province, OwnersTotal(province)) / 4);
      text += Localised(CString("BLOCKADED_PEACE"));
      text += " ";
      text += province.GetName();
      text += "\n";
    }
  });
  return text;
}

// Sorts the two countries into attacker and defender. A first country that does not attack is
// taken as the defender, and the sign -1 then turns results back to its point of view.
CWar::SScoreSides CWar::OrientScore(const CCountryTag& first, const CCountryTag& second) const
{
  SScoreSides sides;
  const bool firstAttacks = IsAttacker(first);
  sides.attacker = firstAttacks ? first : second;
  sides.defender = firstAttacks ? second : first;
  sides.sign = firstAttacks ? 1 : -1;
  sides.attackerLeads = !m_Attackers.IsEmpty() && m_Attackers.GetHeadData() == sides.attacker;
  sides.defenderLeads = !m_Defenders.IsEmpty() && m_Defenders.GetHeadData() == sides.defender;
  return sides;
}

// A leader is scored with its whole side, any other country alone.
CList<CCountryTag> CWar::Counted(const CList<CCountryTag>& side, const CCountryTag& tag, bool leads)
{
  if (leads)
    return side;
  CList<CCountryTag> alone;
  alone.Append(tag);
  return alone;
}

int32_t CWar::TotalWarValue(const CList<CCountryTag>& countries)
{
  int64_t total = 0;
  for (const CCountryTag& tag : countries)
    if (const CCountry* country = tag.GetCountry())
      total += country->GetWarValueTotal();
  // Summed in 64 bits and held to the 32-bit range, so large sides cannot wrap round.
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// Seen from the first country: if it defends and the attackers hold 40% of its side, sign is -1
// and the result is -40.
int32_t CWar::GetWarScore(const CCountryTag& first, const CCountryTag& second) const
{
  const SScoreSides sides = OrientScore(first, second);
  // The attacker's occupation is tested first and so decides if both are fully occupied.
  if (IsFullyOccupied(sides.attacker, sides.defender, m_Defenders))
    return -100 * sides.sign;
  if (IsFullyOccupied(sides.defender, sides.attacker, m_Attackers))
    return 100 * sides.sign;
  const CList<CCountryTag> defenders = Counted(m_Defenders, sides.defender, sides.defenderLeads);
  const CList<CCountryTag> attackers = Counted(m_Attackers, sides.attacker, sides.attackerLeads);
  const int32_t totalD = TotalWarValue(defenders);
  const int32_t totalA = TotalWarValue(attackers);
  int64_t score = 0;
  // Each side's gains are measured against the other's total: defenders hold attackers' provinces,
  // hence totalA here and totalD below.
  for (const CCountryTag& tag : defenders)
    score -= sides.sign * GetOccupationScore(tag, sides.attacker, m_Attackers, totalA);
  for (const CCountryTag& tag : attackers)
    score += sides.sign * GetOccupationScore(tag, sides.defender, m_Defenders, totalD);
  // 100 either way is kept for full occupation; gains alone stop at 99.
  return static_cast<int32_t>(std::clamp<int64_t>(score, -99, 99));
}

// Lists the provinces behind GetWarScore, with the same countries, totals and signs. It is empty
// when full occupation decides the score, as no sum is made then.
CString CWar::GetWarScoreBreakdown(const CCountryTag& first, const CCountryTag& second) const
{
  const SScoreSides sides = OrientScore(first, second);
  if (IsFullyOccupied(sides.attacker, sides.defender, m_Defenders) ||
      IsFullyOccupied(sides.defender, sides.attacker, m_Attackers))
    return CString();
  const CList<CCountryTag> defenders = Counted(m_Defenders, sides.defender, sides.defenderLeads);
  const CList<CCountryTag> attackers = Counted(m_Attackers, sides.attacker, sides.attackerLeads);
  const int32_t totalD = TotalWarValue(defenders);
  const int32_t totalA = TotalWarValue(attackers);
  CString text;
  for (const CCountryTag& tag : defenders)
    text += DescribeOccupation(tag, sides.attacker, m_Attackers, totalA, -sides.sign);
  for (const CCountryTag& tag : attackers)
    text += DescribeOccupation(tag, sides.defender, m_Defenders, totalD, sides.sign);
  return text;
}

namespace
{
const SLuaMember WAR_LUA_MEMBERS[] = {
    {"GetWarScore", "(self, first, second)", "CWar::GetWarScore: -100 to 100, seen from the first tag"},
    {"GetAttackers", "(self) iterator", "CWar::GetAttackers: the attacking side's tags, its leader first"},
    {"GetDefenders", "(self) iterator", "CWar::GetDefenders: the defending side's tags, its leader first"},
    {"IsLimited", "(self)", "CWar::IsLimited"},
    {"IsPartOfWar", "(self, tag)", "CWar::IsPartOfWar: the country fights on either side"},
    {"GetStartDate", "(self)", "CWar::GetStartDate: a CTorDate"},
    {"GetCurrentRunningTimeInMonths", "(self)", "CWar::GetCurrentRunningTimeInMonths"},
};
} // namespace

const SLuaClass& GetWarLuaClass()
{
  // Built at the first call and shared by later ones. The count is taken from the array, so a new
  // row needs no other change here.
  static const SLuaClass luaClass = {"CWar", WAR_LUA_MEMBERS, std::size(WAR_LUA_MEMBERS)};
  return luaClass;
}
