/*
 * Carries out the spy missions and writes what became of them. Execute methods here that report
 * build a CSpyRun from the scope, which finds the acting card and its entry in a presence of the
 * spying country; they then change a country, province, unit or spy and put a localised report
 * into that entry. Throughout, scope.fromCountry is the spying side and scope.country the side
 * acted on. The hunts for foreign spies share one search, which stores its report before the
 * caller takes the found entry away. Chance comes from the game's shared generator, so the number
 * and order of draws are part of the behaviour.
 */
#include "effect/spyeffects.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "country/supportedideology.h"
#include "economy/building.h"
#include "effect/effecttexts.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/region.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/guerrillasupport.h"
#include "province/intellevels.h"
#include "province/nuclearsite.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Goes with a number into RandomLocation at most of the draws below, and into the log line of the
// detection. It is a fixed label and does not follow the name of the file it stands in.
constexpr const char* RANDOM_SOURCE = "effect.cpp";

using Arguments = std::initializer_list<std::pair<const char*, CString>>;

// Builds the text in a local string and returns it by value, since AppendLocalised only adds to a
// string it is given.
CString Resolved(const CString& key, Arguments arguments)
{
  CString out;
  return AppendLocalised(out, key.GetCharPtr(), arguments);
}

// The result can be null, and the effects test it before they change anything.
CCountry* CountryOf(const CCountryTag& tag) { return CEffect::GetChangeableCountry(tag); }

CString ProvinceName(const CProvince* province) { return province != nullptr ? province->GetName() : CString(); }

CTorDate Today() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

// A card that leaves its mission: idle, aimed at no one, and marked for the screens.
void Release(CSpyCard& card)
{
  // Only the card is changed here. Its entry in the presence stays until the caller removes it
  // with RemoveCardAt, and the card stays in its country's list.
  card.SetOnMission(false);
  card.SetTarget(NULL_COUNTRY_TAG);
  card.SetAction(CString());
  card.SetMissionChanged(true);
}

// The position of the card in its country's own list; -1 when the country does not hold it.
int32_t CardIndex(const CCountry& country, const CSpyCard* card)
{
  // Compares addresses, not ids, so the card must be the very object the country holds and not a
  // copy or the database's card. The position found is what RemoveSpyCard takes.
  const std::vector<std::unique_ptr<CSpyCard>>& cards = country.GetSpyCards();
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i].get() == card)
      return static_cast<int32_t>(i);
  return -1;
}

// The countries whose spies are hunted in the spying country: every country but it, the null country, the
// rebels and the countries without provinces, whose presence there has a mission.
template <typename Visit> void ForEachForeignPresence(const CCountryTag& home, Visit visit)
{
  // Index 0 is the null country, so the walk starts at 1. Visits come in database order, which
  // fixes both the order of the detection's candidates and which match FindSpyInProvince keeps.
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t index = 1; index < countries.GetCountryCount(); ++index)
  {
    CCountry* foreign = countries.GetCountry(index);
    if (foreign == nullptr || index == home.GetIndex() || IsRebelTag(foreign->GetCountryTag()) ||
        foreign->GetNumberOfOwnedProvinces() == 0)
      continue;
    // This is the foreign country's presence inside the home country, not the other way round.
    CSpyPresence* presence = foreign->GetSpyPresence(home);
    if (presence != nullptr && presence->GetMission() != SPYMISSION_NONE)
      visit(*foreign, *presence);
  }
}

// A foreign spy found: its country, its presence there and its entry.
struct SFoundSpy
{
  // A null country means that nothing was found; the presence and the position may be used only
  // when it is set.
  CCountry* country = nullptr;
  CSpyPresence* presence = nullptr;
  int32_t position = -1;

  // Reads the presence afresh at each call, so it holds only while the entry is still there. After
  // RemoveCardAt the same position would name another entry or none, so callers fetch the card
  // first.
  int32_t GetCardId() const { return presence->GetCards()[static_cast<size_t>(position)]; }
  // Null when the country no longer holds a card of that id, though the presence still lists it;
  // callers allow for that.
  CSpyCard* GetCard() const { return country->FindSpyCard(GetCardId()); }
};

// The last foreign spy in country database order whose entry lies in the scope's province.
SFoundSpy FindSpyInProvince(const CEventScope& scope)
{
  SFoundSpy found;
  ForEachForeignPresence(scope.fromCountry,
                         [&scope, &found](CCountry& foreign, CSpyPresence& presence)
                         {
                           // Looks up by province, unlike FindCardPosition in the run, which looks
                           // up by card id. Each later match overwrites the one before: with spies
                           // of countries 3 and 7 in the province, the one of country 7 is kept.
                           const int32_t position = presence.FindCardIndex(scope.province);
                           if (position >= 0)
                             found = {&foreign, &presence, position};
                         });
  return found;
}

// The report of a foreign spy found: the run's action name + "_result" with the spy's name, skill, province,
// mission and country.
CString DescribeFoundSpy(const CSpyRun& run, const CCountry& country, const CSpyCard* card, int32_t cardId,
                         const CString& actionName, int32_t provinceId)
{
  // Two actions meet here: the found spy's own action gives the mission title, while the run's
  // action gives the key of the sentence. A missing card gives an empty name and level 0, so the
  // report can still be written.
  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(actionName, cardId);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(provinceId) : nullptr;
  return Resolved(run.GetActionName() + "_result",
                  {{"NAME", card != nullptr ? card->GetName() : CString()},
                   {"LEVEL", CString(card != nullptr ? card->GetSkill() : 0)},
                   {"PROVINCE", ProvinceName(province)},
                   {"MISSION", action != nullptr ? action->GetLocalisedTitle() : CString()},
                   {"COUNTRY", country.GetCountryTag().GetName()}});
}

// The search by province that every hunt but detection begins with: the found spy, its report stored, or
// "spy_mission_no_target" stored when there is none.
SFoundSpy HuntSpyInProvince(const CEventScope& scope, const CSpyRun& run)
{
  const SFoundSpy found = FindSpyInProvince(scope);
  if (found.country == nullptr)
  {
    run.StoreResult(Resolved(CString("spy_mission_no_target"), {}));
    return found;
  }
  // One position serves both the card ids and the card actions, which are parallel lists in the
  // presence.
  const size_t at = static_cast<size_t>(found.position);
  // The report has to be made now, because callers go on to remove the entry and perhaps the card
  // from which it is read.
  run.StoreResult(DescribeFoundSpy(run, *found.country, found.GetCard(), found.GetCardId(),
                                   found.presence->GetCardActions()[at], scope.province));
  return found;
}

CString CommonDescription(const CString& keyText, const CEventScope& scope)
{
  // The key is built from the effect's own script key, so a new plain effect needs a text named
  // after it with "_effect" at the end.
  return Resolved(keyText + "_effect", {{"COUNTRY", scope.country.GetName()}});
}
} // namespace

// --- The run of a card ---

CSpyRun::CSpyRun(const CEventScope& scope, bool atHome)
{
  // The scope carries the card id plus one, so that 0 can mean no card: value 1 is card 0, value 5
  // is card 4.
  m_Card = scope.value > 0 ? CSpyCardDatabase::AccessInstance().GetCard(scope.value - 1) : nullptr;
  CCountry* spying = CountryOf(scope.fromCountry);
  // A run at home reports into the spying country's presence in itself, as for a hunt on its own
  // soil; otherwise into its presence in the scope's country.
  m_Presence = spying != nullptr ? spying->GetSpyPresence(atHome ? scope.fromCountry : scope.country) : nullptr;
  if (m_Card != nullptr && m_Presence != nullptr)
    m_Position = m_Presence->FindCardPosition(m_Card->GetID());
}

CString CSpyRun::GetActionName() const
{
  // The position is a valid index only when there is a result slot, hence the test before the list
  // is read. Without one the name is empty.
  return HasResultSlot() ? m_Presence->GetCardActions()[static_cast<size_t>(m_Position)] : CString();
}

const CSpyAction* CSpyRun::GetAction() const
{
  return HasResultSlot() ? CSpyCardDatabase::AccessInstance().FindSpyAction(GetActionName(), m_Card->GetID()) : nullptr;
}

void CSpyRun::StoreResult(const CString& text) const
{
  // Without a slot the text is dropped silently. An effect may therefore report without testing
  // its run, and still does its work when no card stands behind it.
  if (HasResultSlot())
    m_Presence->SetResult(m_Position, text);
}

void CSpyRun::AppendResult(const CString& text) const
{
  if (HasResultSlot())
    m_Presence->AppendResult(m_Position, text);
}

// --- Bribery and surveillance ---

void CTimedSpyModifierEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_WHO:
    // Both flags are cleared before the value is read, because GetModifierTarget tests them ahead
    // of the tag. A flag left set would hide a country named by its tag.
    m_This = false;
    m_From = false;
    if (!ReadScopeWord(reader.GetValueToken()))
      m_ModifierTarget = CCountryDataBase::GetInstance()->GetCountryByTag(reader.GetValueToken().GetString());
    return;
  case KEYWORD_VALUE: reader.ReadFixedPoint(m_Value); return;
  case KEYWORD_DURATION: reader.ReadInt(m_Duration); return;
  default:
    // Passed over whole, so that the block reads on.
    KLOG(LOG_ERROR) << "Unexpected key '" << reader.GetKeyToken().GetText() << "' in " << GetKeyText() << ": "
                    << reader.GetFileName() << " line: " << reader.GetLine() << std::endl;
    reader.SkipValue();
    return;
  }
}

CCountryTag CTimedSpyModifierEffect::GetModifierTarget(const CEventScope& scope) const
{
  // The scope words win over a stored tag. With neither flag set the tag read from the script is
  // returned, which may be the null country; the tooltips show that as "Any".
  if (m_This)
    return scope.country;
  if (m_From)
    return scope.fromCountry;
  return m_ModifierTarget;
}

CString& CBiasChangeEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetModifierTarget(scope);
  const CString much = ColouredWholeAmount(m_Value);
  // The local player's own country gets the short sentence, which leaves out who holds the bias.
  if (IsLocalPlayersCountry(scope.country))
    return AppendLocalised(out, "BIAS_CHANGE_SHORT", {{"PASSIVE", target.GetName()}, {"MUCH", much}});
  return AppendLocalised(out, "BIAS_CHANGE",
                         {{"PASSIVE", target.GetIndex() == 0 ? Localise("Any") : target.GetName()},
                          {"ACTIVE", scope.country.GetName()},
                          {"MUCH", much}});
}

void CBiasChangeEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CCountry* country = CountryOf(scope.country);
  if (country == nullptr)
    return;
  // The action's duration serves this run only: another country, or a loaded game, looks it up afresh.
  int32_t days = m_Duration;
  // Days given in the script win; only 0 falls back on the action that bears this effect's key for
  // the acting card, worked out for the country acted on. With m_Duration 30 the result is 30;
  // with 0 and an action of 60 days it is 60.
  if (days == 0 && run.GetCard() != nullptr)
    if (const CSpyAction* action =
            CSpyCardDatabase::AccessInstance().FindSpyAction(GetKeyText(), run.GetCard()->GetID()))
      days = action->GetDuration(*country);
  // With no length from either source, no modifier is added and no report is stored.
  if (days == 0)
    return;
  // The modifier sits on the country acted on, and its name carries the tag of the country the
  // bias is towards, so biases towards different countries have different names.
  country->AddTimedModifier(CString("country_bias_towards_") + GetModifierTarget(scope).GetTag(), days, m_Value);
  CString text;
  // The report is the tooltip's own sentence. Describe appends, so it is given an empty string.
  run.StoreResult(Describe(text, scope, CString(), 0));
}

CString& CSurvCountryEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetModifierTarget(scope);
  return AppendLocalised(out, "surveillance_country_effect",
                         {{"COUNTRY", target.GetIndex() == 0 ? Localise("Any") : target.GetName()}});
}

void CSurvCountryEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CCountry* spying = CountryOf(scope.fromCountry);
  if (spying == nullptr)
    return;
  // Unlike the bias, this modifier goes to the spying country, with the watched country's tag in
  // its name.
  spying->AddTimedModifier(CString("country_surveillance_") + GetModifierTarget(scope).GetTag(), m_Duration, m_Value);
  CString text;
  run.StoreResult(Describe(text, scope, CString(), 0));
}

// --- Sabotage and assassination ---

void CSpySabotageBuildingEffect::ReadValue(const ScriptToken& value)
{
  CSpyEffect::ReadValue(value);
  // Only the text is kept here; ReadMember looks the building up from it, so this has to run
  // first.
  m_BuildingKey = value.GetString();
}

void CSpySabotageBuildingEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_SABOTAGE_BUILDING)
    return CSpyEffect::ReadMember(reader, key);
  // A value that names no building type sabotages none, as its tooltip's "any type" tells.
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  m_Building = buildings != nullptr ? buildings->GetBuilding(m_BuildingKey) : nullptr;
}

CString& CSpySabotageBuildingEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, (GetKeyText() + "_effect").GetCharPtr(),
                         {{"COUNTRY", scope.country.GetName()},
                          {"NAME", m_Building != nullptr ? m_Building->GetName() : Localise("sabotage_anytype")}});
}

void CSpySabotageBuildingEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CProvince* province = GetChangeableProvince(scope.province);
  if (province == nullptr || m_Building == nullptr)
    return;
  const CProvinceBuilding* record = province->GetBuilding(m_Building);
  // A province without a record of the building counts as level 0, which leads to no damage and
  // not to an early return.
  const CFixedPoint level = record != nullptr ? record->GetCurrent() : CFixedPoint();
  // Raw values are thousandths and the division cuts the rest off: 4500 raw is level 4.5 and gives
  // 4. Below one whole level nothing is drawn or built, but a report with damage 0 is still
  // appended.
  const int32_t whole = level.GetRaw() / 1000;
  int64_t damage = 0;
  if (whole >= 1)
  {
    const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, 5793));
    // The remainder picks from one level up to all the whole ones. With 4 whole levels a draw of 6
    // leaves 2, so 3 levels are hit.
    const int64_t levels = 1 + draw % whole;
    // Whole tens of the spy value each add one to the factor: 25 gives 3. With 3 levels hit the
    // damage is 9 levels, or 9000 raw, and a building at 4.5 ends at 0. The sum is kept in 64 bits
    // so that the product cannot overflow before the stop.
    const int64_t factor = 1 + scope.spyValue / 10;
    damage = levels * factor * 1000;
    // The levels stop at none: a strong spy cannot leave less than nothing.
    const CFixedPoint left = CFixedPoint::FromRaw(static_cast<int32_t>(std::max<int64_t>(level.GetRaw() - damage, 0)));
    province->BuildBuilding(const_cast<CBuilding*>(m_Building), left, true);
  }
  run.AppendResult(Resolved(GetKeyText() + "_result",
                            {{"TYPE", m_Building->GetName()},
                             {"PROVINCE", province->GetName()},
                             {"MAX", CString(whole)},
                             {"DAMAGE", CString(CFixedPoint::FromSaturatedRaw(damage))}}));
}

CString& CSpyAssassinateEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, GetKeyText() + "_effect");
  text.SetArgument(CString("COUNTRY"), scope.country.GetName());
  // NAME is set only when the position exists in the database; otherwise the text goes out without
  // that argument.
  if (const CGovernmentPosition* position =
          CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(m_PositionKey)))
    text.SetArgument(CString("NAME"), position->GetName());
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CSpyAssassinateEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CCountry* target = CountryOf(scope.country);
  const CGovernmentPosition* position =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(m_PositionKey));
  if (target == nullptr)
    return;
  // A position the database lacks has no holder to strike.
  if (position == nullptr)
    return run.StoreResult(Resolved(CString("assassinate_hos_hog_fail"), {}));
  // The minister is held by reference inside the country, so its name is copied below before
  // HandleDeath runs and the report is written.
  const CMinister& minister = target->GetMinister(position->GetIndex());
  if (!minister.IsReal())
    return run.StoreResult(Resolved(CString("assassinate_hos_hog_fail"), {}));
  const CString name = minister.GetName();
  if (minister.GetBase() > 0)
  {
    // One person may serve several countries under one base value: each of them loses that minister.
    const int32_t base = minister.GetBase();
    // The walk covers the target too, since its minister has the same base value, so it needs no
    // separate step. Countries without provinces and rebels are passed over.
    const std::vector<CCountry*> countries = CCurrentGameState::GetInstance()->GetCountries();
    for (CCountry* other : countries)
    {
      if (other == nullptr || IsRebelTag(other->GetCountryTag()) || other->GetNumberOfOwnedProvinces() == 0)
        continue;
      const CMinister& holder = other->GetMinister(position->GetIndex());
      if (!holder.IsReal() || holder.GetBase() != base)
        continue;
      // Appended once for each country that loses the minister, and before HandleDeath, while the
      // holder can still be read.
      run.AppendResult(Resolved(GetKeyText() + "_result",
                                {{"NAME", holder.GetName()},
                                 {"NATION", Localise((CString(other->GetCountryTag().GetTag()) + "_ADJ").GetCharPtr())}}));
      const_cast<CMinister&>(holder).HandleDeath(other->GetCountryTag());
    }
    return;
  }
  // A base value of 0 or less ties the minister to no other country, so only the target's own
  // holder dies.
  const_cast<CMinister&>(minister).HandleDeath(scope.country);
  const CProvince* province = GetChangeableProvince(scope.province);
  // The adjective follows the owner of the mission's province; the target country serves when
  // there is no province.
  const CCountryTag owner = province != nullptr ? province->GetOwner() : scope.country;
  run.StoreResult(Resolved(GetKeyText() + "_result",
                           {{"NAME", name}, {"NATION", Localise((CString(owner.GetTag()) + "_ADJ").GetCharPtr())}}));
}

// --- The common tooltip ---

CString& CPlainSpyEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  out += CommonDescription(GetKeyText(), scope);
  return out;
}

// --- Intelligence ---

namespace
{
// To the nearest whole number, a half to the even one.
int32_t RoundedHalfToEven(CFixedPoint value)
{
  const int32_t raw = value.GetRaw();
  // Rounds down for negative values too, which keeps the rest between 0 and 999. For -1500 the
  // whole is -2 and the rest 500.
  const int32_t whole = raw >= 0 ? raw / 1000 : -((-raw + 999) / 1000);
  const int32_t rest = raw - whole * 1000;
  // At exactly half only an odd whole moves up: 2500 gives 2, 3500 gives 4, and -1500 stays at -2.
  // Anything above half moves up, so 2501 gives 3.
  return rest > 500 || (rest == 500 && whole % 2 != 0) ? whole + 1 : whole;
}

// The observer sees the province at the level for the days from today, in place of an earlier grant.
void GrantIntel(CProvince& province, const CCountryTag& observer, int32_t level, int32_t days)
{
  CProvinceKnowledge& knowledge = GetProvinceKnowledge(*CCurrentGameState::GetInstance());
  CProvinceKnowledge::SReveal reveal;
  reveal.level = level;
  reveal.start = Today();
  // The grant is timed in hours while actions count in days: 3 days become 72 hours.
  reveal.hours = days * 24;
  knowledge.SetReveal(province.GetId(), observer.GetIndex(), reveal);
}

void GrantSatelliteView(CProvince& province, const CCountryTag& observer, const CSpyAction* action)
{
  const CCountry* country = CountryOf(observer);
  // Without an action or an observer the days are 0, but the grant is still written and the level
  // still raised.
  const int32_t days = action != nullptr && country != nullptr ? action->GetDuration(*country) : 0;
  GrantIntel(province, observer, CProvinceKnowledge::MAX_LEVEL, days);
  // The grant is only a timed record, so the observer's level in the province is raised as a
  // separate step.
  GetProvinceKnowledge(*CCurrentGameState::GetInstance())
      .RaiseLevel(province.GetId(), observer.GetIndex(), CProvinceKnowledge::MAX_LEVEL);
}
} // namespace

CString& CSpyRevealFogEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, (GetKeyText() + "_effect").GetCharPtr(),
                         {{"COUNTRY", scope.country.GetName()}, {"LEVEL", CString(RoundedHalfToEven(m_Amount))}});
}

void CSpyRevealFogEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CProvince* province = GetChangeableProvince(scope.province);
  const CCountry* spying = CountryOf(scope.fromCountry);
  const CSpyAction* action = run.GetAction();
  // The action gives the days; without the card's entry there is none to time the grant by.
  if (province == nullptr || spying == nullptr || action == nullptr)
    return;
  const int32_t days = action->GetDuration(*spying);
  // The scale has no levels beyond its ends.
  const int32_t level = std::clamp(RoundedHalfToEven(m_Amount), 0, CProvinceKnowledge::MAX_LEVEL);
  GrantIntel(*province, scope.fromCountry, level, days);
  run.AppendResult(Resolved(GetKeyText() + "_result", {{"NAME", province->GetName()},
                                                        {"LEVEL", GetIntelLevelText(level)},
                                                        {"DAYS", CString(days)}}));
  // Only the machine whose player gains the view has a screen to refresh; the grant itself is made
  // for any spying country.
  if (IsLocalPlayersCountry(scope.fromCountry))
    if (CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler())
      idler->FlagCountryRefresh(6);
}

void CSpyShowNuclearEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  const CCountry* spying = CountryOf(scope.fromCountry);
  const CCountry* target = CountryOf(scope.country);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (spying == nullptr || target == nullptr || state == nullptr)
    return;
  const CSpyAction* action = run.GetAction();
  const int32_t days = action != nullptr ? action->GetDuration(*spying) : 0;
  // The skill is read from the spying country's own card of the acting id, not from the database
  // card the run holds.
  const CSpyCard* card = run.GetCard() != nullptr ? spying->FindSpyCard(run.GetCard()->GetID()) : nullptr;
  const int64_t skill = card != nullptr ? card->GetSkill() : 0;
  std::vector<int32_t> sites;
  // Control decides, not ownership: a site in an occupied province counts for the occupier.
  for (const int32_t id : target->GetControlledProvinces())
    if (const CProvince* province = state->GetProvince(id); province != nullptr && province->GetSpecialBuilding())
      sites.push_back(id);
  const int64_t count = static_cast<int64_t>(sites.size());
  // Each point of skill is worth a fifth of the sites, rounded down. Skill 3 with 7 sites gives 21
  // / 5 = 4, and the stride is then 7 / 4 = 1.75, rounded to 2.
  const int64_t known = skill * count / 5;
  // The stride n / k to the nearest whole number, halves to the even one; none while k is 0.
  const int32_t stride =
      known > 0 ? RoundedHalfToEven(CFixedPoint::FromSaturatedRaw(count * 1000 / known)) : 0;
  for (int64_t i = 0; i < count;)
  {
    CNuclearSites::Show(sites[static_cast<size_t>(i)], Today(), days);
    // Every machine walks alike: the game's generator, not a clock.
    const int32_t draw = NextRandom(KESTREL_RANDOM_LOCATION);
    // The step is at least 1, so the loop ends. With a stride of 2 it is 1 to 3, depending on the
    // remainder of the draw.
    i += 1 + draw % (stride + 1);
  }
  run.StoreResult(Resolved(GetKeyText() + "_result", {{"COUNTRY", scope.country.GetName()}}));
}

void CSatelliteRevealFogEffect::Execute(CEventScope& scope, int32_t) const
{
  const CMap* map = GetMap();
  // The region arrives in the scope's prevCountry slot, which here is no country to act on.
  const CRegion* region = map != nullptr ? map->GetRegion(scope.prevCountry) : nullptr;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (region == nullptr || state == nullptr || CountryOf(scope.fromCountry) == nullptr)
    return;
  // The action comes from the scope by name and not from a run, so no card is needed and no report
  // is stored.
  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(scope.action);
  for (const int32_t id : region->GetProvinces())
    if (CProvince* province = GetChangeableProvince(id))
      GrantSatelliteView(*province, scope.fromCountry, action);
}

void CSatelliteGlobalViewEffect::Execute(CEventScope& scope, int32_t) const
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || CountryOf(scope.fromCountry) == nullptr)
    return;
  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(scope.action);
  const std::vector<CProvince*> provinces = state->GetProvinces();
  for (CProvince* province : provinces)
    if (province != nullptr && province->GetId() > 0)
      GrantSatelliteView(*province, scope.fromCountry, action);
  // Done once after the loop, so that the knowledge is worked out anew with all the grants in
  // place.
  RecomputeProvinceKnowledge(*state);
}

// --- Subversion ---

CString& CSpyUnitStrengthEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  if (!m_Manpower)
    return CPlainSpyEffect::Describe(out, scope, CString(), 0);
  // A tooltip may be asked for before a province is chosen, and then says "any".
  const CProvince* province = GetChangeableProvince(scope.province);
  return AppendLocalised(out, (GetKeyText() + "_effect").GetCharPtr(),
                         {{"COUNTRY", scope.country.GetName()},
                          {"PROV", province != nullptr ? province->GetName() : Localise("any")}});
}

void CSpyUnitStrengthEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CProvince* province = GetChangeableProvince(scope.province);
  const CCountry* spying = CountryOf(scope.fromCountry);
  if (province == nullptr || spying == nullptr)
    return;
  int32_t count = 0;
  for (CUnit* unit : province->GetUnits())
  {
    // Units of the spying country's friends in the province are spared.
    if (spying->IsFriend(unit->GetOwner(), true))
      continue;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      const CFixedPoint strength = m_Manpower ? subUnit->GetManpowerStrength() : subUnit->GetEquipmentStrength();
      // The amount is a factor, not a loss: 0.8 turns a strength of 0.9 into 0.72, in raw values
      // 900 * 800 / 1000 = 720. The product is taken in 64 bits before it is divided.
      const CFixedPoint changed =
          CFixedPoint::FromSaturatedRaw(int64_t{strength.GetRaw()} * m_Amount.GetRaw() / 1000);
      if (m_Manpower)
        subUnit->SetManpowerStrength(changed);
      else
        subUnit->SetEquipmentStrength(changed);
      // Counts subunits, not units, and that is the number the report gives.
      ++count;
    }
  }
  if (count > 0)
    return run.AppendResult(Resolved(GetKeyText() + "_result", {{"NUM", CString(count)}, {"PROV", province->GetName()}}));
  // Reached when the province holds no subunit the mission could touch; the player is told so by
  // the mission's title.
  run.AppendResult(Resolved(CString("spy_mission_no_effect"),
                            {{"MISSION", Localise((run.GetActionName() + "_title").GetCharPtr())},
                             {"PROV", province->GetName()}}));
}

CReduceSupplyEffect::CReduceSupplyEffect() : CSpyReduceStockEffect(GOODS_SUPPLIES, "SUPPLY") {}

CReduceFuelEffect::CReduceFuelEffect() : CSpyReduceStockEffect(GOODS_FUEL, "FUEL") {}

void CSpyReduceStockEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CCountry* target = CountryOf(scope.country);
  // A zero or negative amount ends here, before any stock is touched or a report written.
  if (m_Amount <= CFixedPoint() || target == nullptr)
    return;
  CGoodsPool& pool = target->GetPool();
  const CFixedPoint stock = pool.Get(m_Goods);
  // The amount is a percentage, turned here into thousandths: 25 percent is 25000 raw and gives
  // 250. A stock of 400 then loses 400000 * 250 / 1000 = 100000 raw, which is 100.
  const int64_t share = m_Amount.GetRaw() / 100;
  const CFixedPoint amount = CFixedPoint::FromSaturatedRaw(int64_t{stock.GetRaw()} * share / 1000);
  pool.Set(m_Goods, stock - amount);
  run.AppendResult(Resolved(GetKeyText() + "_result", {{"COUNTRY", scope.country.GetName()}, {m_Argument, CString(amount)}}));
}

void CSpySupportGuerrillaEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  CProvince* province = GetChangeableProvince(scope.province);
  CCountry* spying = CountryOf(scope.fromCountry);
  if (province == nullptr || spying == nullptr)
    return;
  // A length given in the script wins; otherwise the game's define supplies it. The next step cuts
  // it to whole days, so 30.5 becomes 30.
  const CFixedPoint modifierLength = m_Amount > CFixedPoint() ? m_Amount : GetDefine(DEFINE_COUNTRY_GUERRILLAS_RR_DURATION);
  const int32_t modifierDays = modifierLength.GetRaw() / 1000;
  const int32_t units = SponsorGuerrillas(*province, *spying, modifierDays, RandomLocation(RANDOM_SOURCE, 6658), 60);
  run.AppendResult(Resolved(GetKeyText() + "_result", {{"PROV", province->GetName()},
                                                        {"UNIT", CString(units)},
                                                        {"DURATION", CString(modifierDays)}}));
}

// --- Counter-espionage ---

void CDetectForeignSpyEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  // Holds copies of the entry's values, so that the pick and its report do not depend on the
  // presence's lists.
  struct SCandidate
  {
    CCountry* country;
    int32_t card;
    CString action;
    int32_t province;
  };
  std::vector<SCandidate> candidates;
  ForEachForeignPresence(scope.fromCountry,
                         [&candidates](CCountry& foreign, CSpyPresence& presence)
                         {
                           // The three lists are parallel: the same index in each belongs to one
                           // spy.
                           const std::vector<int32_t> cards = presence.GetCards();
                           const std::vector<CString> actions = presence.GetCardActions();
                           const std::vector<int32_t> provinces = presence.GetCardProvinces();
                           for (size_t j = 0; j < actions.size(); ++j)
                             candidates.push_back({&foreign, cards[j], actions[j], provinces[j]});
                         });
  if (candidates.empty())
    return run.StoreResult(Resolved(CString("spy_mission_no_target"), {}));
  size_t pick = 0;
  // A lone candidate is taken without a draw, so the random stream advances only when there is a
  // real choice. With 3 candidates a draw of 7 picks index 1.
  if (candidates.size() > 1)
    pick = static_cast<size_t>(NextRandom(RandomLocation(RANDOM_SOURCE, 6287))) % candidates.size();
  const SCandidate& chosen = candidates[pick];
  CSpyCard* card = chosen.country->FindSpyCard(chosen.card);
  const CString result = DescribeFoundSpy(run, *chosen.country, card, chosen.card, chosen.action, chosen.province);
  KLOG_AT(RANDOM_SOURCE, __LINE__, LOG_SETUP) << "Card event: " << GetRandomCount() << std::endl;
  // An entry whose card is gone still gives a report, but there is nothing to mark.
  if (card != nullptr)
    card->SetDetected(true);
  run.StoreResult(result);
}

void CExposeForeignSpyEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, true);
  const SFoundSpy found = HuntSpyInProvince(scope, run);
  // Only the mark is set: the spy keeps its mission and its entry in the presence.
  if (found.country != nullptr)
    if (CSpyCard* card = found.GetCard())
      card->SetExposed(true);
}

void CConvienceSpyEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  const SFoundSpy found = HuntSpyInProvince(scope, run);
  CCountry* spying = CountryOf(scope.fromCountry);
  if (found.country == nullptr || spying == nullptr)
    return;
  // Fetched before the entry is removed, because GetCard finds the card through the entry's
  // position.
  CSpyCard* card = found.GetCard();
  found.presence->RemoveCardAt(found.position);
  const int32_t index = card != nullptr ? CardIndex(*found.country, card) : -1;
  if (index < 0)
    return;
  // Done before the copy is made, so the new owner receives an idle card with no target left from
  // its old mission.
  Release(*card);
  // The turned spy changes hands whole; both countries' look-ups by id follow the move.
  auto turned = std::make_unique<CSpyCard>(*card);
  // The copy has to exist by now, since the old country gives up its card here and the pointer
  // must not be used afterwards.
  found.country->RemoveSpyCard(index);
  spying->AddSpyCard(std::move(turned));
}

void CFoilSpyEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, true);
  const SFoundSpy found = HuntSpyInProvince(scope, run);
  if (found.country == nullptr)
    return;
  // The foiled spy stays in its own country's service; only the entry and the mission end.
  CSpyCard* card = found.GetCard();
  found.presence->RemoveCardAt(found.position);
  if (card != nullptr)
    Release(*card);
}

// Just the keyword for the current spy selects the acting card; any other value leaves the effect
// hunting a foreign spy in the province.
void CKillSpyEffect::ReadValue(const ScriptToken& value) { m_CurrentSpy = value.IsType(KEYWORD_CURRENT); }

CString& CKillSpyEffect::Describe(CString& out, const CEventScope& scope, const CString& pending, int32_t index) const
{
  if (m_CurrentSpy)
    return AppendLocalised(out, "kill_own_spy_result", {});
  return CPlainSpyEffect::Describe(out, scope, pending, index);
}

void CKillSpyEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  if (m_CurrentSpy)
  {
    // The acting spy is the spying country's card of the acting id.
    CCountry* spying = CountryOf(scope.fromCountry);
    CSpyCard* card = spying != nullptr && run.GetCard() != nullptr ? spying->FindSpyCard(run.GetCard()->GetID()) : nullptr;
    if (card == nullptr)
      return;
    Release(*card);
    spying->RemoveSpyCard(CardIndex(*spying, card));
    // The name comes from the run's database card, because the country's own card has been removed
    // just above.
    run.AppendResult(Resolved(CString("kill_own_spy_result"),
                              {{"NAME", run.GetCard()->GetCardName()}, {"COUNTRY", scope.country.GetName()}}));
    return;
  }
  const SFoundSpy found = HuntSpyInProvince(scope, run);
  if (found.country == nullptr)
    return;
  // Same order as in the other hunts: take the card, drop the entry, then release the card and
  // remove it from its country.
  CSpyCard* card = found.GetCard();
  found.presence->RemoveCardAt(found.position);
  if (card == nullptr)
    return;
  Release(*card);
  found.country->RemoveSpyCard(CardIndex(*found.country, card));
}

// --- Party support ---

CString& CSupportRandomPartyEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CCountryTag target = GetTarget(scope);
  return AppendLocalised(out, "SUPPORT_RANDOM_PARTY_EFFECT",
                         {{"TARGET_COUNTRY", target.GetIndex() == 0 ? Localise("any") : target.GetName()}});
}

void CSupportRandomPartyEffect::Execute(CEventScope& scope, int32_t) const
{
  const CSpyRun run(scope, false);
  const CCountryTag targetTag = GetTarget(scope);
  CCountry* target = CountryOf(targetTag);
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  const int32_t count = ideologies.GetIdeologyCount();
  if (target == nullptr || count <= 0)
    return;
  const int32_t ruling = target->GetRulingIdeology().GetIndex();
  int32_t drawn = NextRandom(RandomLocation(RANDOM_SOURCE, 7394)) % count;
  // Draws again while the ruling ideology comes up. With 3 ideologies and number 1 ruling, a draw
  // of 4 gives 1 and is repeated, and a draw of 5 gives 2 and stands. A single ideology would
  // repeat for ever, hence the test on the count.
  while (drawn == ruling && count >= 2)
    drawn = NextRandom(RandomLocation(RANDOM_SOURCE, 7394)) % count;
  const CIdeology* ideology = ideologies.GetIdeologyByIndex(drawn);
  SetSupportedIdeology(targetTag.GetIndex(), ideology);
  if (ideology != nullptr)
    run.StoreResult(Resolved(CString("support_random_party_result"),
                             {{"COUNTRY", targetTag.GetName()}, {"IDOLG", ideology->GetPartyName(targetTag)}}));
}

// --- Spy card skill ---

CString& CSpyCardMinSkillEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  return AppendLocalised(out, "SPYCARD_MINSKILL_EFFECT", {{"VALUE", CString(m_Amount / 1000)}});
}

void CSpyCardMinSkillEffect::Execute(CEventScope& scope, int32_t) const
{
  const CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr)
    return;
  // The amount is in thousandths and the tooltip divides it the same way, so both show whole skill
  // levels: 3000 is 3.
  const int32_t skill = m_Amount / 1000;
  for (const std::unique_ptr<CSpyCard>& card : country->GetSpyCards())
    if (card->GetSkill() < skill)
      card->SetSkill(skill);
}
