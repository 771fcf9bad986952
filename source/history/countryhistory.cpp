/*
 * Turns the lines of a country's history script into dated change objects. ReadChange takes one
 * key and tries it first as a fixed keyword, then as the name of something held in the game's
 * databases; whichever reader knows the key builds a change holding the value. Entries pass
 * through Add, which stamps the date and hands over ownership, and which drops the null pointer
 * that the small helpers return for a value they refuse. Names are mostly resolved while reading,
 * so the databases must be filled before a history is read. No value of the country is set here:
 * that is left to each change's Apply.
 */
#include "history/countryhistory.h"

#include "core/log.h"
#include "country/country.h"
#include "files/safename.h"
#include "history/countrychanges.h"
#include "history/historydatabase.h"
#include "log/logcategories.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/occupationpolicy.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "state/logswitches.h"
#include "technology/technology.h"
#include "unit/leader.h"

#include <string_view>

namespace
{
constexpr std::string_view HISTORY_SOURCE = "countryhistory";

// A value that must be one token: a block is refused (reported; the caller's reader skips it).
bool HasSingleValue(ScriptReader& reader)
{
  // Has to be asked before the value is read, as it looks at a block still unread. With officers =
  // 5 it answers true; with officers = { 5 } it reports and answers false, and no entry is made.
  if (!reader.HasUnreadBlock())
    return true;
  reader.ReportMalformed();
  return false;
}

// The check comes first, so for a block ReadString is not called and the name stays as the caller
// had it.
bool ReadName(ScriptReader& reader, CString& name) { return HasSingleValue(reader) && reader.ReadString(name); }

// Asks of the change type only a constructor from the country and a SetValue taking a fixed-point
// number. That is why CCountryPrestigeChange fits as well, though it is no CCountryValueChange.
template <typename Change> std::unique_ptr<CHistoryEntry> FixedPointChange(CCountry* country, ScriptReader& reader)
{
  CFixedPoint value;
  if (!HasSingleValue(reader) || !reader.ReadFixedPoint(value))
    return nullptr;
  auto change = std::make_unique<Change>(country);
  change->SetValue(value);
  return change;
}

// Any text is accepted as the name: nothing is looked up here, so an unknown decision or
// organisation still gives an entry and is not reported at this point.
template <typename Change> std::unique_ptr<CHistoryEntry> NamedChange(CCountry* country, ScriptReader& reader)
{
  CString name;
  if (!ReadName(reader, name))
    return nullptr;
  auto change = std::make_unique<Change>(country);
  change->SetName(name);
  return change;
}

// Only a block is refused. The number is whatever ToInt makes of the token, with no range check at
// this point; limits such as the capital's map check belong to the change.
template <typename Change> std::unique_ptr<CHistoryEntry> IntegerChange(CCountry* country, ScriptReader& reader)
{
  if (!HasSingleValue(reader))
    return nullptr;
  auto change = std::make_unique<Change>(country);
  change->SetValue(reader.GetValueToken().ToInt());
  return change;
}

// The minister of the value's id; the null minister, reported, for an id no minister holds.
CMinister* FindMinister(const CCountry& country, ScriptReader& reader)
{
  const ScriptToken& value = reader.GetValueToken();
  const int32_t number = value.ToInt();
  // The sign is tested before the cast: -1 would otherwise become 4294967295 and be looked up as
  // an id. Zero and negative numbers go straight to the report. Callers get a null pointer for an
  // unknown minister and then leave the change with the value its constructor gave it.
  CMinister* minister = number > 0 ? CMinister::Find(static_cast<uint32_t>(number)) : nullptr;
  if (minister == nullptr)
    KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR)
        << "Unknown minister " << value.GetString() << " in " << country.GetCountryTag().GetTag() << std::endl;
  return minister;
}

// The result is never a null pointer: an unknown key, or one that finds the null faction itself,
// is reported and answered with the null faction. The caller therefore adds its entry in either
// case, and a leave_faction with a misspelt name still takes the country out of its faction.
CFaction* FindFaction(const CCountry& country, const CString& key)
{
  CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(key);
  if (faction == nullptr || faction == CNullFaction::GetInstance())
  {
    KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR)
        << "Unknown faction " << key << " for " << country.GetCountryTag().GetTag() << std::endl;
    return CNullFaction::GetInstance();
  }
  return faction;
}
} // namespace

void CCountryHistory::Add(std::unique_ptr<CHistoryEntry> entry, const CTorDate& date)
{
  // Lets callers pass a helper's result straight in: a refused value arrives as null and leaves no
  // entry.
  if (entry == nullptr)
    return;
  // The date is set before the move, after which this pointer no longer holds the entry.
  entry->SetDate(date);
  AddEntry(std::move(entry));
}

// The order counts: a key that is a keyword never reaches the databases, even if a technology or
// law bears the same name. The error below is reached only when both readers answer false, which
// they do without having read the value, so it is still there to be skipped.
void CCountryHistory::ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  if (ReadKeywordChange(date, reader, keyword) || ReadDefinitionChange(date, reader))
    return;
  KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR)
      << "Unknown History Command ==>'" << reader.GetKeyToken().GetString() << "'<==  for Country"
      << reader.GetFileName() << " line: " << reader.GetLine() << std::endl;
  // The value goes whole, a block with it: its members are no members of this level.
  reader.SkipValue();
}

// True means that the keyword is known, not that an entry was added. A malformed value also
// returns true; with false, ReadChange would go on to the databases and report a known keyword as
// an unknown command.
bool CCountryHistory::ReadKeywordChange(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  CCountry* country = m_Country;
  const char* tag = country->GetCountryTag().GetTag();
  switch (keyword)
  {
  case KEYWORD_CAPITAL: Add(IntegerChange<CCountryCapitalChange>(country, reader), date); return true;
  case KEYWORD_DEFAULT_POPULATION_TEMPLATE:
    Add(IntegerChange<CDefaultPopTemplateChange>(country, reader), date);
    return true;
  case KEYWORD_GOVERNMENT:
  {
    CString name;
    if (!ReadName(reader, name))
      return true;
    // An unknown name is reported but does not cancel the entry: the change keeps the null
    // government it starts with, and applying it forwards sets that.
    auto change = std::make_unique<CGovernmentChange>(country);
    if (const CGovernment* government = CGovernmentDatabase::GetInstance()->GetGovernment(name))
      change->SetValue(government);
    else
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "Unknown government " << name << " in " << tag << std::endl;
    Add(std::move(change), date);
    return true;
  }
  case KEYWORD_IDEOLOGY:
  {
    CString name;
    if (!ReadName(reader, name))
      return true;
    auto change = std::make_unique<CIdeologyChange>(country);
    // An unknown name gives a null pointer and no report here. The entry is still added, but it
    // does nothing when applied and is not written.
    change->SetIdeology(CIdeologyDataBase::GetInstance()->GetIdeology(name));
    Add(std::move(change), date);
    return true;
  }
  case KEYWORD_LEADER: ReadLeader(date, reader); return true;
  case KEYWORD_ADD_COUNTRY_MODIFIER:
  {
    // The reverse of HasSingleValue: here a block is required and a single token is refused.
    if (!reader.HasUnreadBlock())
    {
      reader.ReportMalformed();
      return true;
    }
    auto change = std::make_unique<CModifierChange>(country);
    // Hands the block's members to CModifierChange::ReadMember. If no known name is among them the
    // modifier stays null, and the entry is added without effect.
    reader.ReadObject(*change);
    Add(std::move(change), date);
    return true;
  }
  case KEYWORD_POPULARITY:
  case KEYWORD_ORGANIZATION: ReadIdeologyValues(date, reader, keyword); return true;
  case KEYWORD_ALIGNMENT:
  {
    CPoint<CFixedPoint> position;
    // HasSingleValue is not asked, since the value is a pair and not one token. If the pair cannot
    // be read, no entry is added.
    if (!reader.ReadFixedPointPair(position))
      return true;
    auto change = std::make_unique<CAlignmentPosition>(country);
    change->SetValue(position);
    Add(std::move(change), date);
    return true;
  }
  case KEYWORD_OOB:
  {
    CString name;
    if (!ReadName(reader, name))
      return true;
    // The name reaches the file system below "units/".
    if (!IsSafeRelativePath(name))
    {
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "The units file '" << name << "' of " << tag
                                                   << " leaves the units folder, in " << reader.GetFileName()
                                                   << " line: " << reader.GetLine() << std::endl;
      // Unlike an unknown government, a refused path drops the whole entry, so the name never
      // reaches the change or the country.
      return true;
    }
    auto change = std::make_unique<COOBChange>(country);
    change->SetValue(name);
    Add(std::move(change), date);
    return true;
  }
  case KEYWORD_GOVERNMENT_IN_EXILE:
  {
    bool exile = false;
    if (!HasSingleValue(reader) || !reader.ReadBool(exile))
      return true;
    auto change = std::make_unique<CExileStatusChange>(country);
    change->SetValue(exile);
    Add(std::move(change), date);
    return true;
  }
  case KEYWORD_HISTORICAL_FRIEND:
  {
    CString text;
    if (!ReadName(reader, text))
      return true;
    auto change = std::make_unique<CHistoricalFriendChange>(country);
    const CCountryTag friendTag = CCountryTag::Find(text.GetBuffer());
    if (friendTag.IsNull())
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR)
          << "Unknown country tag for " << text << " historical friend change for " << tag << std::endl;
    change->SetTag(friendTag);
    Add(std::move(change), date);
    return true;
  }
  case KEYWORD_JOIN_FACTION:
  case KEYWORD_LEAVE_FACTION:
  {
    CString key;
    if (!ReadName(reader, key))
      return true;
    CFaction* faction = FindFaction(*country, key);
    if (keyword == KEYWORD_JOIN_FACTION)
      Add(std::make_unique<CFactionJoin>(country, faction), date);
    else
      Add(std::make_unique<CFactionLeave>(country, faction), date);
    return true;
  }
  case KEYWORD_MINISTER_IMAGE_CHANGE:
  {
    if (!HasSingleValue(reader))
      return true;
    // The constructor needs the date as well, although Add sets the same one later. For an unknown
    // minister the change keeps its null pointer, and no picture is altered.
    auto change = std::make_unique<CMinisterImageChange>(country, date);
    if (CMinister* minister = FindMinister(*country, reader))
      change->SetMinister(*minister);
    Add(std::move(change), date);
    return true;
  }
  // From here on the keyword only selects the change type, and the templates do the reading. A
  // refused value comes back as null, is dropped by Add, and the keyword still counts as handled.
  case KEYWORD_PRESTIGE: Add(FixedPointChange<CCountryPrestigeChange>(country, reader), date); return true;
  case KEYWORD_OFFICERS: Add(FixedPointChange<COfficersChange>(country, reader), date); return true;
  case KEYWORD_OFFICERS_RATIO: Add(FixedPointChange<COfficerRatioChange>(country, reader), date); return true;
  case KEYWORD_NUKES: Add(FixedPointChange<CNukeChange>(country, reader), date); return true;
  case KEYWORD_THREAT: Add(FixedPointChange<CThreatChange>(country, reader), date); return true;
  case KEYWORD_DISSENT: Add(FixedPointChange<CDissentChange>(country, reader), date); return true;
  case KEYWORD_NATIONAL_UNITY: Add(FixedPointChange<CNationalUnityChange>(country, reader), date); return true;
  case KEYWORD_NEUTRALITY: Add(FixedPointChange<CNeutralityChange>(country, reader), date); return true;
  case KEYWORD_DEFAULT_TAX_PCT: Add(FixedPointChange<CDefaultTaxRateChange>(country, reader), date); return true;
  case KEYWORD_PRODUCTION_TAX:
    Add(FixedPointChange<CDefaultProductionTaxRateChange>(country, reader), date);
    return true;
  case KEYWORD_SERVICES_TAX: Add(FixedPointChange<CDefaultServicesTaxRateChange>(country, reader), date); return true;
  case KEYWORD_CONSUMPTION_TAX:
    Add(FixedPointChange<CDefaultConsumptionTaxRateChange>(country, reader), date);
    return true;
  case KEYWORD_SET_COUNTRY_FLAG: Add(NamedChange<CAddCountryFlagChange>(country, reader), date); return true;
  case KEYWORD_CLR_COUNTRY_FLAG: Add(NamedChange<CRemoveCountryFlagChange>(country, reader), date); return true;
  case KEYWORD_SET_GLOBAL_FLAG: Add(NamedChange<CAddGlobalFlagChange>(country, reader), date); return true;
  case KEYWORD_CLR_GLOBAL_FLAG: Add(NamedChange<CRemoveGlobalFlagChange>(country, reader), date); return true;
  case KEYWORD_DECISION: Add(NamedChange<CCountryDecisionChange>(country, reader), date); return true;
  case KEYWORD_REMOVE_DECISION: Add(NamedChange<CCountryRemoveDecisionChange>(country, reader), date); return true;
  case KEYWORD_JOIN_ORGANISATION: Add(NamedChange<COrganisationJoinChange>(country, reader), date); return true;
  case KEYWORD_LEAVE_ORGANISATION: Add(NamedChange<COrganisationLeaveChange>(country, reader), date); return true;
  case KEYWORD_LEADER_ORGANISATION:
    Add(NamedChange<COrganisationLeaderChange>(country, reader), date);
    return true;
  default: return false;
  }
}

// Looks the key up by its text in one database after another, and the first that knows it wins:
// technology category, technology, government position, law group, idea group, policy group,
// occupation policy. Moving a step changes the meaning of a key that two of them share. As with
// the keywords, true means the key was recognised, even when its value was skipped or refused.
bool CCountryHistory::ReadDefinitionChange(const CTorDate& date, ScriptReader& reader)
{
  CCountry* country = m_Country;
  const CString key = reader.GetKeyToken().GetString();
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  // A category's name is accepted and its value skipped without a report; no change is made for
  // it.
  if (technologies.GetCategory(key) != nullptr)
  {
    reader.SkipValue();
    return true;
  }
  if (const CTechnology* technology = technologies.GetTechnology(key))
  {
    if (!HasSingleValue(reader))
      return true;
    auto change = std::make_unique<CTechnologyChange>(country, *technology);
    change->SetValue(reader.GetValueToken().ToInt());
    Add(std::move(change), date);
    return true;
  }
  // Found by the text: binary files and quoted keys do not carry the key's token.
  if (const CGovernmentPosition* position = CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(key))
  {
    // Only these two positions become changes. The others are known keys too, so their value is
    // skipped quietly instead of ending as an unknown command.
    if (key != "head_of_state" && key != "head_of_government")
    {
      reader.SkipValue();
      return true;
    }
    if (!HasSingleValue(reader))
      return true;
    auto change = std::make_unique<CMinisterChange>(country, *position);
    if (CMinister* minister = FindMinister(*country, reader))
      change->SetValue(minister);
    Add(std::move(change), date);
    return true;
  }
  // The two texts are pieces of the debug line around key and value. For a key K and a value V, a
  // law logs " setting law K to V" and a policy "policygroup changed K V".
  struct SGroupKind
  {
    EPoliticsKind kind;
    const char* before;
    const char* between;
  };
  static constexpr SGroupKind GROUP_KINDS[] = {
      {POLITICS_LAWS, " setting law ", " to "},
      {POLITICS_IDEAS, " setting idea ", " to "},
      {POLITICS_POLICIES, "policygroup changed ", " "},
  };
  for (const SGroupKind& kind : GROUP_KINDS)
  {
    const CPoliticsGroup* group = FindPoliticsGroup(kind.kind, key);
    if (group == nullptr)
      continue;
    CString value;
    if (!ReadName(reader, value))
      return true;
    // A null result means the group has no choice of that name; it is replaced below by the null
    // choice of the same kind, without an error. The change thus always receives a real object,
    // never a null pointer.
    const CPoliticsChoice* choice = group->FindChoice(value);
    std::unique_ptr<CPoliticsChoiceChange> change;
    if (kind.kind == POLITICS_LAWS)
      change = std::make_unique<CLawChange>(country, *group);
    else if (kind.kind == POLITICS_IDEAS)
      change = std::make_unique<CNIdeaChange>(country, *group);
    else
      change = std::make_unique<CPolicyChange>(country, *group);
    change->SetValue(choice != nullptr ? choice : &GetNullPoliticsChoice(kind.kind));
    Add(std::move(change), date);
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_VAK_DEBUG) << kind.before << key << kind.between << value << std::endl;
    return true;
  }
  const COccupationPolicyDataBase& occupation = *COccupationPolicyDataBase::GetInstance();
  // The look-up answers the null policy for a name it does not know.
  if (const COccupationPolicy* policy = occupation.GetPolicy(key); policy != occupation.GetPolicyFromIndex(0))
  {
    CString value;
    if (!ReadName(reader, value))
      return true;
    // The roles are turned round compared with the groups above: the key names the policy and the
    // value names the occupied country. An unknown tag is stored as the null tag without a report.
    auto change = std::make_unique<COccupationChange>(country, *policy);
    change->SetTag(CCountryTag::Find(value.GetBuffer()));
    Add(std::move(change), date);
    if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
      KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_VAK_DEBUG) << "policy changed " << key << " " << value << std::endl;
    return true;
  }
  return false;
}

// Each member of the block becomes an entry of its own, all with the same date. A popularity block
// with three members, one of them an unknown ideology, gives two CPopularityChange entries.
void CCountryHistory::ReadIdeologyValues(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  if (!reader.HasUnreadBlock())
  {
    reader.ReportMalformed();
    return;
  }
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  // The callback holds the date by reference, so it must not be kept beyond this call.
  ReadBlockMembers(reader, [this, &date, &ideologies, keyword](ScriptReader& block, const ScriptToken& member)
  {
    const CString name = member.GetString();
    const CIdeology* ideology = ideologies.GetIdeology(name);
    if (ideology == nullptr)
    {
      // An entry without an ideology would change nothing: it is dropped here.
      if (keyword == KEYWORD_POPULARITY)
        KLOG_AT(HISTORY_SOURCE, __LINE__, LOG_ERROR) << "unknown ideology: " << name << " in file "
                                                     << block.GetFileName() << " in line " << block.GetLine()
                                                     << std::endl;
      // Under organization an unknown name is dropped without a report. Only this member is lost;
      // the rest of the block is still read.
      block.SkipValue();
      return;
    }
    CFixedPoint value;
    // Leaves the callback only: a value that cannot be read costs its own entry, not those of the
    // other ideologies.
    if (!HasSingleValue(block) || !block.ReadFixedPoint(value))
      return;
    std::unique_ptr<CIdeologyValueChange> change;
    if (keyword == KEYWORD_POPULARITY)
      change = std::make_unique<CPopularityChange>(m_Country, ideology);
    else
      change = std::make_unique<COrganizationChange>(m_Country, ideology);
    change->SetValue(value);
    Add(std::move(change), date);
  });
}

void CCountryHistory::ReadLeader(const CTorDate& date, ScriptReader& reader)
{
  if (!reader.HasUnreadBlock())
  {
    reader.ReportMalformed();
    return;
  }
  auto leader = std::make_unique<CLeader>();
  reader.ReadObject(*leader);
  auto change = std::make_unique<CLeaderChange>(m_Country);
  // The bare pointer must be taken before the leader is moved into the database below; after the
  // move this unique_ptr is empty and would give null.
  change->SetLeader(leader.get());
  // The leader lives for the game, kept by the history database, which numbers it when it has no id; the
  // change only names it.
  GetHistoryDatabase()->KeepLeader(std::move(leader), m_Country->GetCountryTag());
  // Added last, so the entry enters the history only once its leader has been handed to the owner
  // that keeps it alive.
  Add(std::move(change), date);
}
