/*
 * Runs one country's spies in one target country: their level, their mission and the spy cards at
 * work there. A raised level passes through SetLevel, which notes the owner for the target, and
 * ForEachSpyingCountry walks the target's list of such owners to rebuild its mission modifiers or
 * to hunt spies. ExecuteDailyMission does the daily part of a mission, while ResolveCardAction
 * settles one card's action and reports it. Amounts are fixed-point numbers whose raw value counts
 * thousandths. Country order and the number of random draws shape the outcome, so a reordered loop
 * or an extra draw changes what follows.
 */
#include "espionage/spypresence.h"

#include "config/defines.h"
#include "core/assert.h"
#include "core/random.h"
#include "country/country.h"
#include "country/relationindex.h"
#include "effect/effect.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spyswitches.h"
#include "events/eventscope.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "modifier/modifier.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "script/keywords.h"
#include "ingame/messagesubject.h"
#include "state/currentgamestate.h"
#include "state/developerswitches.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

namespace
{

// The scaled mission modifiers each target's set refers to, kept until the target's set is put together again.
std::map<int32_t, std::vector<std::unique_ptr<CModifier>>>& MissionModifiers()
{
  // Keyed by the target's country index. The unique_ptr keeps a copy at one address while its
  // vector grows, which matters because ForgetContributor is later given that same address.
  static std::map<int32_t, std::vector<std::unique_ptr<CModifier>>> modifiers;
  return modifiers;
}

// The mission value is the index into this table, so the order has to follow the mission values. A
// key out of place would give a mission another one's title and description.
const char* const MISSION_KEYS[] = {
    "SPYMISSION_NONE",
    "SPYMISSION_COUNTER_ESPIONAGE",
    "SPYMISSION_MILITARY",
    "SPYMISSION_TECH",
    "SPYMISSION_POLITICAL",
    "SPYMISSION_BOOST_RULING_PARTY",
    "SPYMISSION_BOOST_OUR_PARTY",
    "SPYMISSION_LOWER_NATIONAL_UNITY",
    "SPYMISSION_SUPPORT_RESISTANCE",
    "SPYMISSION_DISRUPT_RESEARCH",
    "SPYMISSION_DISRUPT_PRODUCTION",
    "SPYMISSION_LOWER_NEUTRALITY",
    "SPYMISSION_INCREASE_THREAT",
    "SPYMISSION_RAISE_NATIONAL_UNITY",
};

CString Localise(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString MissionText(int32_t mission, const char* suffix)
{
  // Valid values are 0 to 13. Anything else, such as -1 or 14, takes entry 0 and shows the
  // SPYMISSION_NONE text instead of reading outside the array.
  const int32_t index = mission >= 0 && mission < static_cast<int32_t>(std::size(MISSION_KEYS)) ? mission : 0;
  return Localise(CString(MISSION_KEYS[index]) + suffix);
}

CFixedPoint Times(CFixedPoint a, CFixedPoint b)
{
  // Both raw values carry a factor of 1000, so one of them is divided out: 0.5 times 2.5 is 500 *
  // 2500 / 1000 = 1250, or 1.25. The product is formed in 64 bits, and a result too large for the
  // raw type saturates.
  return CFixedPoint::FromSaturatedRaw(int64_t{a.GetRaw()} * b.GetRaw() / 1000);
}

CFixedPoint Clamped(CFixedPoint level)
{
  return std::clamp(level, CFixedPoint(), CSpyPresence::MAX_LEVEL);
}

// The static modifier a mission puts on its target; null for missions without one.
const CStaticModifier* MissionModifier(int32_t mission)
{
  // A starting value only: the cases below replace it or return, so it is not itself looked up.
  EStaticModifierName name = STATIC_NAME_COUNT;
  switch (mission)
  {
  case SPYMISSION_LOWER_NATIONAL_UNITY: name = STATIC_SPY_LOWER_NATIONAL_UNITY; break;
  case SPYMISSION_SUPPORT_RESISTANCE: name = STATIC_SPY_SUPPORT_RESISTANCE; break;
  case SPYMISSION_DISRUPT_RESEARCH: name = STATIC_DISRUPT_RESEARCH; break;
  case SPYMISSION_DISRUPT_PRODUCTION: name = STATIC_DISRUPT_PRODUCTION; break;
  case SPYMISSION_LOWER_NEUTRALITY: name = STATIC_SPY_LOWER_NEUTRALITY; break;
  case SPYMISSION_RAISE_NATIONAL_UNITY: name = STATIC_SPY_RAISE_NATIONAL_UNITY; break;
  default: return nullptr;
  }
  const CStaticModifierTable* table = GetStaticModifiers();
  return table != nullptr ? table->GetNamed(name) : nullptr;
}

void BoostParty(CCountry& target, int32_t ideology, CFixedPoint boost)
{
  CIdeologyData& organisation = target.GetOrganization();
  organisation.SetValue(ideology, organisation.GetValue(ideology) + boost, 3);
}

TextVariableList LocalVariables()
{
  // Without a game or a local country the list is empty, and the callers can still append their
  // own variables to it.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CCountry* local = state != nullptr ? state->GetLocalCountry().GetCountry() : nullptr;
  return local != nullptr ? local->GetTextVariables() : TextVariableList();
}

void Report(const char* type, TextVariableList variables, const CCountryTag& actor, CProvince* province,
            const CCountryTag& recipient)
{
  CMessageHandler& handler = CMessageHandler::Get();
  HandleSubjectMessage(CMessage(handler.FindMessageType(CString(type)), variables, actor, province, recipient));
}

// Visits, in index order, the countries whose spies in the target may stand above level 0: the target's list of
// them (country/relationindex.h) instead of a line of every country's table. The list is read afresh at each
// step, so an entry that the visit adds is visited as the walk over every index would.
template <typename Visit> void ForEachSpyingCountry(const CCurrentGameState& state, const CCountryTag& target, Visit visit)
{
  CCountry* searched = target.GetCountry();
  if (searched == nullptr)
  {
    // Without a country object there is no list to read, so each index is visited. The visitors
    // therefore test for missing countries themselves.
    for (int32_t i = 0; i < state.GetCountryCount(); ++i)
      visit(i);
    return;
  }
  const std::vector<int32_t>& spying = searched->GetRelationIndex().GetSpying();
#ifndef NDEBUG
  // Debug builds check that the list leaves nobody out: an owner with a level above 0 must stand
  // in it under its own index. The reverse is not demanded, so visitors have to test the level
  // again.
  for (int32_t i = 0; i < state.GetCountryCount(); ++i)
    if (const CCountry* owner = state.GetCountry(i))
      if (const CSpyPresence* presence = owner->GetSpyPresence(target); presence != nullptr && presence->GetLevel() > CFixedPoint())
        KESTREL_ASSERT(owner->GetCountryTag().GetIndex() == i && std::binary_search(spying.begin(), spying.end(), i));
#endif
  for (int32_t next = 0;;)
  {
    // Searches by value instead of keeping an iterator, which an insertion during the visit would
    // invalidate. With entries 2 and 5, next is 3 after the visit to 2; if that visit adds 4, then
    // 4 follows, while an added 1 is passed over.
    const auto at = std::lower_bound(spying.begin(), spying.end(), next);
    if (at == spying.end())
      return;
    next = *at + 1;
    visit(*at);
  }
}
} // namespace

// The switch is game state: reset with the game and saved.
void SetSpiesAlwaysSucceed(bool on) { CDeveloperSwitches::Get().SetSpiesAlwaysSucceed(on); }
bool GetSpiesAlwaysSucceed() { return CDeveloperSwitches::Get().DoSpiesAlwaysSucceed(); }

CString GetSpyMissionTitle(int32_t mission) { return MissionText(mission, "_TITLE"); }
CString GetSpyMissionDescription(int32_t mission) { return MissionText(mission, "_DESC"); }

void CSpyActingSlot::Note() const
{
  // A slot that is tied to no index has nothing to mark and does nothing.
  if (m_Index != nullptr)
    m_Index->AddActing(m_Position);
}

void CSpyPresence::Reset()
{
  // Written directly instead of through SetLevel, since a level of 0 needs no note for the target.
  m_Level = CFixedPoint();
  m_Priority = 0;
  m_Mission = SPYMISSION_NONE;
  m_LastMissionChange = CTorDate();
  ClearCards();
}

void CSpyPresence::SetLevel(CFixedPoint level)
{
  m_Level = Clamped(level);
  // Only a level above 0 is noted, and nothing is withdrawn here when the level falls to 0.
  // Readers of the target's list must allow for owners whose spies are gone.
  if (m_Level > CFixedPoint())
    NoteSpiesRaised(m_Target, m_Owner);
}

void CSpyPresence::AddLevel(CFixedPoint delta)
{
  // The sum is formed in 64 bits, saturated, then clamped by SetLevel, so a large delta stops at a
  // bound instead of wrapping. A level of 0.5 lowered by 1 ends at 0.
  SetLevel(CFixedPoint::FromSaturatedRaw(int64_t{m_Level.GetRaw()} + delta.GetRaw()));
}

CFixedPoint CSpyPresence::GetLevelRatio() const
{
  // Multiplying first keeps the fraction: with a maximum of 10, level 2.5 gives 2500 * 1000 /
  // 10000 = 250, or 0.25.
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{m_Level.GetRaw()} * 1000 / MAX_LEVEL.GetRaw()));
}

void CSpyPresence::AddCard(const CString& action, int32_t card, int32_t province, int32_t skill, const CTorDate& start)
{
  // The six lists together form one record per card, joined by position. Each must grow here and
  // shrink in RemoveCardAt and ClearCards, or the data of different cards would mix.
  m_CardProvinces.push_back(province);
  m_CardActions.push_back(action);
  m_CardIds.push_back(card);
  m_CardResults.emplace_back();
  m_CardSkills.push_back(skill);
  m_CardStartDates.push_back(start);
  NoteActing();
}

int32_t CSpyPresence::FindCardIndex(int32_t province) const
{
  // AddCard does not refuse a second card in the same province; the one added first is found.
  const auto found = std::find(m_CardProvinces.begin(), m_CardProvinces.end(), province);
  return found != m_CardProvinces.end() ? static_cast<int32_t>(found - m_CardProvinces.begin()) : -1;
}

int32_t CSpyPresence::FindCardPosition(int32_t card) const
{
  const auto found = std::find(m_CardIds.begin(), m_CardIds.end(), card);
  return found != m_CardIds.end() ? static_cast<int32_t>(found - m_CardIds.begin()) : -1;
}

void CSpyPresence::SetResult(int32_t index, const CString& text)
{
  // An index outside the list, such as the -1 of a failed search, is ignored.
  if (index >= 0 && index < GetCardCount())
    m_CardResults[static_cast<size_t>(index)] = text;
}

void CSpyPresence::AppendResult(int32_t index, const CString& text)
{
  if (index >= 0 && index < GetCardCount())
    m_CardResults[static_cast<size_t>(index)] += text + "\n";
}

void CSpyPresence::RemoveCardAt(int32_t index)
{
  if (index < 0 || index >= GetCardCount())
    return;
  const auto at = static_cast<std::ptrdiff_t>(index);
  // Entries behind the removed one move down by one, so indices taken earlier no longer fit. With
  // three cards, removing index 0 turns index 2 into 1.
  m_CardProvinces.erase(m_CardProvinces.begin() + at);
  m_CardActions.erase(m_CardActions.begin() + at);
  m_CardIds.erase(m_CardIds.begin() + at);
  m_CardResults.erase(m_CardResults.begin() + at);
  m_CardSkills.erase(m_CardSkills.begin() + at);
  m_CardStartDates.erase(m_CardStartDates.begin() + at);
}

void CSpyPresence::ClearCards()
{
  m_CardProvinces.clear();
  m_CardActions.clear();
  m_CardIds.clear();
  m_CardResults.clear();
  m_CardSkills.clear();
  m_CardStartDates.clear();
}

bool CSpyPresence::MissionAllowed(int32_t mission, const CCountryTag& owner, const CCountryTag& target)
{
  const bool same = owner.GetIndex() == target.GetIndex();
  switch (mission)
  {
  case SPYMISSION_COUNTER_ESPIONAGE:
  case SPYMISSION_BOOST_RULING_PARTY: return true;
  case SPYMISSION_LOWER_NEUTRALITY:
  case SPYMISSION_RAISE_NATIONAL_UNITY: return same;
  // The other missions up to SPYMISSION_RAISE_NATIONAL_UNITY need a foreign target; higher values
  // pass for both.
  default: return mission > SPYMISSION_RAISE_NATIONAL_UNITY || !same;
  }
}

bool CSpyPresence::IsHostileMission() const
{
  switch (m_Mission)
  {
  case SPYMISSION_COUNTER_ESPIONAGE:
  {
    // Counter-espionage in a friend's country is not hostile; a target that cannot be found counts
    // as no friend. DetectSpies relies on this answer when it judges the spies of friends.
    const CCountry* target = m_Target.GetCountry();
    return target == nullptr || !target->IsFriend(m_Owner, false);
  }
  case SPYMISSION_NONE:
  case SPYMISSION_BOOST_RULING_PARTY:
  case SPYMISSION_RAISE_NATIONAL_UNITY: return false;
  default: return m_Mission <= SPYMISSION_SPY_ACTION && m_Mission >= SPYMISSION_MILITARY;
  }
}

void CSpyPresence::ApplyMissionModifier(CModifier& target) const
{
  const CStaticModifier* modifier = MissionModifier(m_Mission);
  if (modifier == nullptr)
    return;
  // The static modifier is shared, so scaling happens on a copy. At level 3 an effect of 0.01
  // counts as 0.03.
  auto copy = std::make_unique<CStaticModifier>(modifier->GetKey());
  copy->Add(*modifier);
  copy->Scale(m_Level);
  target.Add(*copy);
  // The move comes last because copy is null after it. Each call adds another held copy;
  // ApplySpyMissionModifiers is what empties the list.
  MissionModifiers()[m_Target.GetIndex()].push_back(std::move(copy));
}

void ApplySpyMissionModifiers(const CCountryTag& target, CModifier& set)
{
  std::vector<std::unique_ptr<CModifier>>& held = MissionModifiers()[target.GetIndex()];
  // The set has to forget the old copies before clear destroys them; in the other order it would
  // be left with pointers to freed objects.
  for (const std::unique_ptr<CModifier>& old : held)
    set.ForgetContributor(old.get());
  held.clear();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  ForEachSpyingCountry(*state, target,
                       [state, &target, &set](int32_t i)
                       {
                         const CCountry* owner = state->GetCountry(i);
                         // A country that no longer exists adds nothing, even if its table still
                         // shows a level.
                         if (owner == nullptr || !owner->Exists())
                           return;
                         const CSpyPresence* presence = owner->GetSpyPresence(target);
                         if (presence != nullptr && presence->GetLevel() > CFixedPoint())
                           presence->ApplyMissionModifier(set);
                       });
}

// The missions that act here are those ActsDaily names: a case added here goes there too.
void CSpyPresence::ExecuteDailyMission(const CCountryTag& owner, const CCountryTag& target)
{
  CCountry* targetCountry = target.GetCountry();
  CCountry* ownerCountry = owner.GetCountry();
  if (targetCountry == nullptr || ownerCountry == nullptr)
    return;
  switch (m_Mission)
  {
  case SPYMISSION_COUNTER_ESPIONAGE: DetectSpies(owner, target); return;
  case SPYMISSION_BOOST_RULING_PARTY:
    // The gain grows with the level: a define of 0.02 at level 5 gives 20 * 5000 / 1000 = 100, or
    // 0.1. This case strengthens the ideology ruling the target, the next one the ideology ruling
    // the owner.
    BoostParty(*targetCountry, targetCountry->GetRulingIdeology().GetIndex(),
               Times(GetDefine(DEFINE_COUNTRY_SPY_PARTY_ORGANIZATION_BOOST), m_Level));
    return;
  case SPYMISSION_BOOST_OUR_PARTY:
    BoostParty(*targetCountry, ownerCountry->GetRulingIdeology().GetIndex(),
               Times(GetDefine(DEFINE_COUNTRY_SPY_PARTY_ORGANIZATION_BOOST), m_Level));
    return;
  case SPYMISSION_INCREASE_THREAT:
  {
    const CProvince* capital = targetCountry->GetActingCapitalLocation();
    // A target without an acting capital passes 0 as the province.
    targetCountry->AddThreat(Times(GetDefine(DEFINE_COUNTRY_SPY_THREAT_INCREASE_ACTION), m_Level), CFixedPoint(1),
                             capital != nullptr ? capital->GetId() : 0);
    return;
  }
  default: return;
  }
}

void CSpyPresence::ResolveCardAction(int32_t index, const CCountryTag& owner, const CCountryTag& target)
{
  if (index < 0 || index >= GetCardCount())
    return;
  const size_t at = static_cast<size_t>(index);
  // Copied out now because the action's effects may move or remove this entry, after which the
  // index would point at another card or past the end.
  const int32_t cardId = m_CardIds[at];
  const int32_t skill = m_CardSkills[at];
  const int32_t provinceId = m_CardProvinces[at];
  CString text;

  CEventScope scope;
  scope.country = target;
  scope.fromCountry = owner;
  scope.SetProvince(provinceId);
  scope.value = cardId + 1;
  scope.spyValue = skill;
  scope.action = m_CardActions[at];

  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(m_CardActions[at], cardId);
  CCountry* ownerCountry = owner.GetCountry();
  // Returns before the first random draw, with the card, the mission and its date as they were.
  if (action == nullptr || ownerCountry == nullptr)
    return;

  const CModifier& modifiers = ownerCountry->GetGlobalModifier();
  // The two modifiers are added together, then applied to a chance in percent: 40 with bonuses of
  // 0.1 and 0.15 gives 40 * 1250 = 50000 raw, which rounds to 50.
  const int64_t factor = 1000 + int64_t{modifiers.GetValue(CString("spy_actions_chance_modifier")).GetRaw()} +
                         modifiers.GetValue(CString("spy_chance_") + action->GetName() + "_modifier").GetRaw();
  int32_t chance = CFixedPoint::FromSaturatedRaw(int64_t{action->GetChance()} * factor).GetRounded();
  // A card the owner no longer holds resolves as one that is not exposed, and nothing of it changes.
  CSpyCard* card = ownerCountry->FindSpyCard(cardId);
  if (card != nullptr && card->IsExposed())
    chance /= 2;
  // Whole-number division: skills 0 to 9 leave the chance as it is, 10 to 19 double it.
  chance *= skill / 10 + 1;
  // Drawn whether or not the switch forces success, so the switch does not change how many numbers
  // this step uses. A chance of 100 or more always succeeds.
  const int32_t draw = NextRandom(KESTREL_RANDOM_LOCATION);
  const bool success = draw % 100 < chance || GetSpiesAlwaysSucceed();

  if (success)
  {
    action->Execute(scope);
    // What the effects reported; they may have moved the entry, or taken the card away.
    const int32_t entry = FindCardPosition(cardId);
    if (entry >= 0)
      text = m_CardResults[static_cast<size_t>(entry)];
    // Looked up again because the effects may have removed the card, which would leave the earlier
    // pointer dangling.
    card = ownerCountry->FindSpyCard(cardId);
    for (const CEffect* child : action->GetEffect().GetChildren())
      if (child->GetKeyword() == KEYWORD_ADD_COUNTRY_MODIFIER)
        if (const auto* add = dynamic_cast<const CAddModifierEffect*>(child); add != nullptr && add->GetModifier())
          text += CString("\n") + add->GetModifier()->BuildFullTooltip();
    // The action's own value wins; 0 means it sets none and the general define applies.
    const CFixedPoint gain = action->GetChanceSkillAdd() != CFixedPoint() ? action->GetChanceSkillAdd()
                                                                           : GetDefine(DEFINE_COUNTRY_SPY_SKILL_ADD_CHANCE);
    // Drawn on success even when the card is gone, so the number of draws here does not depend on
    // the card.
    const int32_t skillDraw = NextRandom(KESTREL_RANDOM_LOCATION);
    if (skillDraw % 100 < gain.GetRounded() && card != nullptr)
    {
      card->SetSkill(card->GetSkill() + 1);
      text += CString("\n") + Localise(CString("SPY_SKILL_ADVANCE")) + "\xA7Y" + card->GetSkillName();
    }
  }
  else
  {
    LocalisedText failed = GetText(TEXT_TAG, CString("SPY_MISSION_FAILED"));
    failed.SetArgument(CString("MISSION"), action->GetLocalisedTitle());
    failed.SetArgument(CString("NAME"), card != nullptr ? card->GetName() : CString());
    text = failed.ToString(GetDisplayGrammar());
  }

  // The card comes home after success and failure alike. The mission ends with it, but this method
  // does not itself remove the entry from the card lists.
  if (card != nullptr)
    card->ComeHome();
  m_Mission = SPYMISSION_NONE;
  m_LastMissionChange = CTorDate();

  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // The outcome is settled by now; what follows only informs. Nothing is reported when the owner
  // is not the local player's country and the AI runs the target.
  const bool ours = IsLocalPlayersCountry(owner);
  if (!ours && state->IsAIControlled(target))
    return;
  CProvince* province = state->GetProvince(provinceId);
  TextVariableList variables = LocalVariables();
  variables.push_back({CString("ACTOR"), CString(owner.GetTag())});
  variables.push_back({CString("RECIPIENT"), CString(target.GetTag())});
  variables.push_back({CString("MESSENGER"), Localise(CString("MESSAGE_HEAD_CHAN"))});
  variables.push_back({CString("PROVINCE"), province != nullptr ? province->GetName() : CString()});
  variables.push_back({CString("MISSION"), action->GetLocalisedTitle()});
  variables.push_back({CString("RESULT"), text});
  Report(ours ? "WEDOSPYACTION" : "THEYDOSPYACTION", std::move(variables), owner, province, target);
}

void CSpyPresence::DetectSpies(const CCountryTag& owner, const CCountryTag& target)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CCountry* searcher = owner.GetCountry();
  const CCountry* searched = target.GetCountry();
  if (state == nullptr || searcher == nullptr || searched == nullptr)
    return;
  const bool home = owner.GetIndex() == target.GetIndex();
  CFixedPoint base = GetDefine(DEFINE_COUNTRY_SPY_DETECTION_CHANCE);
  if (home)
    base = CFixedPoint::FromSaturatedRaw(int64_t{base.GetRaw()} +
                                         searcher->GetGlobalModifier().GetValueFlexible(MODIFIER_COUNTER_ESPIONAGE).GetRaw());
  // A base of 0.1 with a home modifier of 0.05 at level 4 gives 150 * 4000 / 1000 = 600, or 0.6.
  base = Times(base, m_Level);
  const CFixedPoint bonus = searched->GetGlobalModifier().GetValueFlexible(MODIFIER_ESPIONAGE_BONUS);
  const auto search = [&](int32_t i)
  {
    CCountry* spy = state->GetCountry(i);
    if (spy == nullptr || !spy->Exists() || spy == searcher)
      return;
    CSpyPresence* theirs = spy->GetSpyPresence(target);
    // Being found costs one whole level, so spies below level 1 are passed over and the
    // subtraction further down never needs clamping.
    if (theirs == nullptr || theirs->GetLevel() < CFixedPoint(1))
      return;
    CFixedPoint chance = base;
    // Friends are left alone unless the search is at home and their mission there is hostile.
    if (searcher->IsFriend(spy->GetCountryTag(), true))
    {
      if (!home || !theirs->IsHostileMission())
        return;
      // Raw 1000000 is 1000 whole units, which outweighs any usual base for such a friend.
      chance = CFixedPoint::FromSaturatedRaw(int64_t{base.GetRaw()} + 1000000);
    }
    chance = Times(chance, CFixedPoint::FromSaturatedRaw(1000 - int64_t{bonus.GetRaw()}));
    if (theirs->GetMission() == SPYMISSION_NONE)
      chance = Times(chance, GetDefine(DEFINE_COUNTRY_NO_MISSION_SPY_DETECTION_MULTIPLIER));
    // Two draws must both succeed. The second is taken only after the first, and countries skipped
    // above use none, so moving a test across a draw shifts the numbers for every later country.
    if (!(NextRandomFrom(KESTREL_RANDOM_LOCATION) < chance))
      return;
    if (NextRandom(KESTREL_RANDOM_LOCATION) % 100 >= 10)
      return;
    // May bring the level to 0 in the middle of the walk. That is harmless to it, since SetLevel
    // withdraws no entry from the list being read.
    theirs->AddLevel(-CFixedPoint(1));
    if (home)
      searcher->SetSpiesCaught(searcher->GetSpiesCaught() + 1);
    // At most one message goes out: the searcher's view comes first, then that of the country
    // whose spies were found. WHERE names the spies' country in the first and the searched country
    // in the second.
    if (IsLocalPlayersCountry(owner))
    {
      TextVariableList variables = LocalVariables();
      variables.push_back({CString("WHERE"), CString(spy->GetCountryTag().GetTag())});
      Report("SPIESFOUNDUS", std::move(variables), owner, nullptr, spy->GetCountryTag());
    }
    else if (IsLocalPlayersCountry(spy->GetCountryTag()))
    {
      TextVariableList variables = LocalVariables();
      variables.push_back({CString("WHERE"), CString(target.GetTag())});
      Report("SPIESFOUNDTHEM", std::move(variables), spy->GetCountryTag(), nullptr, owner);
    }
  };
  ForEachSpyingCountry(*state, target, search);
}

namespace
{
// The limits are plain text here and do not follow a change of the constants they describe.
const SLuaMember SPY_PRESENCE_LUA_MEMBERS[] = {
    {"GetLevel", "()", "CSpyPresence::GetLevel: the spy level, 0 to MAX_SPY_LEVEL"},
    {"GetPriority", "()", "CSpyPresence::GetPriority"},
    {"GetMission", "()", "CSpyPresence::GetMission: a SpyMission value"},
    {"GetCards", "()", "CSpyPresence::GetCards: the card ids of the running actions"},
    {"GetLastMissionChangeDate", "()", "CSpyPresence::GetLastMissionChangeDate"},
    {"MissionAllowed", "(mission, owner, target)", "CSpyPresence::MissionAllowed"},
    {"MAX_SPY_LEVEL", "constant", "10"},
    {"MAX_SPY_PRIORITY", "constant", "3"},
};
} // namespace

const SLuaClass& GetSpyPresenceLuaClass()
{
  // Built once on first use; it points into the static table above, which lives as long as the
  // program.
  static const SLuaClass luaClass = {"CSpyPresence", SPY_PRESENCE_LUA_MEMBERS, std::size(SPY_PRESENCE_LUA_MEMBERS)};
  return luaClass;
}
