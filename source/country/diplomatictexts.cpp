/*
 * Builds display texts from a country's relations, wars, faction and popularity without changing
 * them. The status tooltip is put together by a row of helpers that append finished lines to one
 * shared vector, so the order of the calls is the order on screen. Wars are first gathered once
 * each from the relations, then worded; agreements are sorted into one list per kind in a single
 * pass over the country table. The war-entry, party and value texts stand apart from the tooltip
 * and share just the small line helper.
 */
#include "country/diplomatictexts.h"

#include "config/defines.h"
#include "country/country.h"
#include "country/countrylisttext.h"
#include "diplomacy/organisation.h"
#include "diplomacy/war.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace
{
CString Finished(LocalisedText& text) { return text.ToString(GetDisplayGrammar()); }

// Looks up the key, fills in the named arguments and renders the result with the display grammar.
// No line break is added; callers that need one append it.
CString Line(const char* key, std::initializer_list<std::pair<const char*, CString>> arguments = {})
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  return Finished(text);
}

// Keeps the order of first appearance, which matters where the head of a side is put in first.
void AppendOnce(CList<CCountryTag>& list, const CCountryTag& tag)
{
  if (!list.Contains(tag))
    list.Append(tag);
}

void AppendAllOnce(CList<CCountryTag>& list, const CList<CCountryTag>& tags)
{
  for (const CCountryTag& tag : tags)
    AppendOnce(list, tag);
}

// Countries by table index, each with the countries of its entry.
using CountryTable = std::map<int32_t, std::pair<CCountryTag, CList<CCountryTag>>>;

// Indexing the map makes a missing entry, whose tag is then still a default one, so the tag is
// stored on each call. A key whose list stays empty still gets its line later.
CList<CCountryTag>& Entry(CountryTable& table, const CCountryTag& key)
{
  auto& entry = table[key.GetIndex()];
  entry.first = key;
  return entry.second;
}

// The relation is read from the country towards the player, so its target is the player: being
// recognised by the target means recognised by us.
void AddRecognitionLines(const CCountry& country, const CCountryTag& player, std::vector<CString>& lines)
{
  const CDiplomacyStatus& towardPlayer = country.GetRelation(player);
  const CString name = country.GetCountryTag().GetName();
  lines.push_back(Line(towardPlayer.IsRecognisedByTarget() ? "RECOGNISEDBYUS" : "NOTRECOGNISEDBYUS", {{"COUNTRY", name}}));
  lines.push_back(Line(towardPlayer.RecognisesTarget() ? "WERECOGNISEDBY" : "WENOTRECOGNISEDBY", {{"COUNTRY", name}}));
}

// Words each war the country is in as the list of enemies it faces there. As attacker against A
// and B it lists A and B; as defender against C and D it lists C and D, but C alone if the war is
// limited defensive and C heads the attackers.
void AddWarLines(const CCountry& country, const CCountryTag& player, std::vector<CString>& lines)
{
  const CCountryTag& self = country.GetCountryTag();
  std::vector<const CWar*> wars;
  // Several relations can point to the same war, so wars are compared by address and kept once.
  for (const std::unique_ptr<CDiplomacyStatus>& status : country.GetDiplomacyList())
    if (const CWar* war = status->GetWar(); war != nullptr && std::find(wars.begin(), wars.end(), war) == wars.end())
      wars.push_back(war);
  if (wars.empty())
  {
    lines.push_back(Line("ATPEACE"));
    return;
  }

  // The enemy that leads its side in each war is marked.
  CList<CCountryTag> leaders;
  // All enemy lists are finished before a line is worded, since the leaders of every war are
  // needed for the marks in each line.
  std::vector<CList<CCountryTag>> enemies;
  for (const CWar* war : wars)
  {
    // A country that is not an attacker is handled as a defender.
    const bool attacker = war->IsAttacker(self);
    const CList<CCountryTag>& side = attacker ? war->GetDefenders() : war->GetAttackers();
    if (!side.IsEmpty())
      AppendOnce(leaders, side.GetHeadData());
    CList<CCountryTag> record;
    // An attacker in a limited defensive war leaves its record empty and so gets no line here;
    // AddLimitedWarLines words that case.
    if (attacker)
    {
      if (!war->IsDefensiveLimited())
        AppendAllOnce(record, war->GetDefenders());
    }
    else if (!war->GetAttackers().IsEmpty())
    {
      // A defender of a limited defensive war fights only the country that began it.
      record.Append(war->GetAttackers().GetHeadData());
      // The head is already in the record, so this adds the other attackers behind it.
      if (!war->IsDefensiveLimited())
        AppendAllOnce(record, war->GetAttackers());
    }
    enemies.push_back(record);
  }
  for (const CList<CCountryTag>& record : enemies)
    if (!record.IsEmpty())
      lines.push_back(Line("ATWARWITH", {{"LIST", GetTagListText(record, &leaders)}}));
  // The country has wars at this point, but perhaps none with the player, which this line then
  // says. The player's tag may have no country behind it.
  const CCountry* playerCountry = player.GetCountry();
  if (player != self && playerCountry != nullptr && !playerCountry->GetRelation(self).HasWar())
    lines.push_back(Line("ATPEACEWITH", {{"LIST", self.GetName()}}));
}

// Sorts the limited defensive wars into three tables before wording them: whom each opponent is
// said to have attacked, who defends this country against each enemy, and who defends each country
// that this one is said to have attacked.
void AddLimitedWarLines(const CCountry& country, std::vector<CString>& lines)
{
  const CCountryTag& self = country.GetCountryTag();
  CountryTable defended;
  CountryTable weDefended;
  CountryTable aggressors;
  std::vector<const CWar*> wars;
  for (const std::unique_ptr<CDiplomacyStatus>& status : country.GetDiplomacyList())
    if (const CWar* war = status->GetWar(); war != nullptr && std::find(wars.begin(), wars.end(), war) == wars.end())
      wars.push_back(war);
  for (const CWar* war : wars)
  {
    if (!war->IsDefensiveLimited())
      continue;
    // With this country attacking D on behalf of P and Q, the entry of D becomes P and Q, and the
    // line names D as the aggressor.
    if (war->IsAttacker(self))
      for (const CCountryTag& defender : war->GetDefenders())
        AppendAllOnce(Entry(defended, defender), war->GetLimitedDefended());
    // Seen from the other side the key is the protected country: defending against A and B in a
    // war that protects P gives P the entry A and B.
    if (war->IsDefender(self))
      for (const CCountryTag& protectedCountry : war->GetLimitedDefended())
        AppendAllOnce(Entry(aggressors, protectedCountry), war->GetAttackers());
  }
  // A war that protects this country can be fought by others, so it is looked for among the wars
  // of the country's enemies and not in its own relations.
  for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
  {
    const CCountry* enemyCountry = enemy.GetCountry();
    if (enemyCountry == nullptr)
      continue;
    for (const CCountryTag& third : enemyCountry->GetCurrentAtWarWith())
    {
      if (third == self)
        continue;
      const CWar* war = enemyCountry->GetRelation(third).GetWar();
      if (war != nullptr && war->IsDefensiveLimited() && war->GetLimitedDefended().Contains(self))
        AppendAllOnce(Entry(weDefended, enemy), war->GetAttackers());
    }
  }
  // The tables are ordered by country index, so the lines follow the country table and not the
  // order of the wars.
  for (const auto& [index, entry] : defended)
    lines.push_back(Line("LIM_DEF_DIPLO_TEXT", {{"AGGRESSOR", entry.first.GetName()}, {"DEFENDED", GetTagListText(entry.second)}}));
  for (const auto& [index, entry] : weDefended)
    lines.push_back(
        Line("LIM_WE_DEFENDED_TEXT", {{"AGGRESSOR", entry.first.GetName()}, {"DEFENDERS", GetTagListText(entry.second)}}));
  for (const auto& [index, entry] : aggressors)
    lines.push_back(
        Line("LIM_AGGRESSOR_TEXT", {{"DEFENDED", entry.first.GetName()}, {"DEFENDERS", GetTagListText(entry.second)}}));
}

// An id that finds no organisation gives an empty name instead of a failure.
CString OrganisationName(uint32_t id)
{
  const CDiplomaticOrganisation* organisation = CCurrentGameState::GetInstance()->GetDiplomaticOrganisation(id);
  return organisation != nullptr ? organisation->GetLocalisedName() : CString();
}

// Collects the partners of every kind of agreement first and words them afterwards, so that each
// kind makes at most one line however many countries it covers.
void AddAgreementLines(const CCountry& country, const CCountryTag& player, std::vector<CString>& lines)
{
  // These values index both holds and lists, so their order must match the initialisers of holds
  // exactly. A new kind goes before LIST_COUNT and needs its condition at the same place there,
  // and an add call to be shown.
  enum EList
  {
    TRUCE,
    INFLUENCE,
    ALIGN,
    NAP,
    ALLIANCE,
    VASSAL,
    OVERLORD,
    CLAIM,
    GUARANTEED,
    GUARANTING,
    EMBARGO,
    GIVES_ACCESS,
    HAS_ACCESS,
    DEBT,
    LIST_COUNT,
  };
  const CCountryTag& self = country.GetCountryTag();
  std::array<CList<CCountryTag>, LIST_COUNT> lists;
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  // Walking the table by index gives every list the same country order. Countries that own no
  // province are passed over.
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
  {
    const CCountry* other = table.GetCountry(index);
    // A country's entry towards itself holds nothing to tell, though a cleared one reads as a truce.
    if (other == nullptr || other == &country || other->GetNumberOfOwnedProvinces() == 0)
      continue;
    const CCountryTag& tag = other->GetCountryTag();
    const CDiplomacyStatus& toward = country.GetRelation(tag);
    // Some facts stand in the other country's relation: if B has military access in its relation
    // to this country, then this country gives access, and B goes into GIVES_ACCESS.
    const CDiplomacyStatus& from = other->GetRelation(self);
    const bool holds[LIST_COUNT] = {toward.HasTruce(),
                                    toward.IsBeingInfluenced(),
                                    toward.HasAlign(),
                                    toward.HasNap(),
                                    toward.HasAlliance(),
                                    toward.IsTargetDependencySecond(),
                                    toward.IsTargetDependencyFirst(),
                                    toward.HasCasusBelli(),
                                    toward.IsGuaranteed(),
                                    toward.IsGuaranting(),
                                    toward.HasEmbargo(),
                                    from.HasMilitaryAccess(),
                                    toward.HasMilitaryAccess(),
                                    from.AllowDebts()};
    for (int32_t list = 0; list < LIST_COUNT; ++list)
      if (holds[list])
        lists[static_cast<size_t>(list)].Append(tag);
  }

  // An empty list makes no line. The ALIGN list is worded by the faction text, the others by tags.
  const auto add = [&lines, &lists](EList list, const char* key)
  {
    const CList<CCountryTag>& countries = lists[static_cast<size_t>(list)];
    if (!countries.IsEmpty())
      lines.push_back(Line(key, {{"LIST", list == ALIGN ? GetFactionListText(countries) : GetTagListText(countries)}}));
  };
  add(TRUCE, "TRUCEWITH");
  if (const CFaction* faction = country.GetFaction(); faction != nullptr && faction->IsValid())
    lines.push_back(Line("FACTION_MEMBER_OF", {{"NAME", self.GetName()}, {"FACTION", faction->GetName()}}));
  add(INFLUENCE, "INFLUENCEFROM");
  add(ALIGN, "ALIGNINGTOWARDS");
  add(NAP, "NAPWITH");
  add(ALLIANCE, "ALLIEDWITH");
  add(VASSAL, "LEADVASSAL");
  add(OVERLORD, "AMVASSAL");
  add(CLAIM, "HASCBON");
  add(GUARANTEED, "GUARANTEED");
  add(GUARANTING, "GUARANTING");
  add(EMBARGO, "CD_ISEMBARGOED");
  // These two lines come from the player's relation to this country, not from the lists, and
  // appear where an organisation id other than 0 is recorded. The access line therefore stands
  // before both access lists.
  if (const CCountry* playerCountry = player.GetCountry())
  {
    const CDiplomacyStatus& fromPlayer = playerCountry->GetRelation(self);
    if (fromPlayer.HasEmbargo() && fromPlayer.GetEmbargoOrganisation() != 0)
      lines.push_back(Line("EMBARGO_VIA_ORG", {{"ORG_NAME", OrganisationName(fromPlayer.GetEmbargoOrganisation())}}));
    if (fromPlayer.HasMilitaryAccess() && fromPlayer.GetMilitaryAccessOrganisation() != 0)
      lines.push_back(
          Line("MIL_ACCESS_VIA_ORG", {{"ORG_NAME", OrganisationName(fromPlayer.GetMilitaryAccessOrganisation())}}));
  }
  add(GIVES_ACCESS, "CD_GIVESACCESS");
  add(HAS_ACCESS, "CD_HASACCESS");
  add(DEBT, "CD_DEBT");
}

// Null without a capital or without its province. Two countries that both give null compare as
// equal in GetWarEntryText, so they get no continent line.
const CContinent* CapitalContinent(const CCountry& country)
{
  const CProvince* capital =
      country.GetCapitalId() != 0 ? CCurrentGameState::GetInstance()->GetProvince(country.GetCapitalId()) : nullptr;
  return capital != nullptr ? capital->GetContinent() : nullptr;
}
} // namespace

// Appends to the caller's vector without clearing it and returns that same vector, which must
// outlive the use of the result.
std::vector<CString>& GetDiplomaticStatusLines(const CCountry& country, std::vector<CString>& lines)
{
  const CCountryTag player = CCurrentGameState::GetInstance()->GetLocalCountry();
  // Recognition is told between two countries, so the player's own tooltip starts with the wars.
  if (player != country.GetCountryTag())
    AddRecognitionLines(country, player, lines);
  AddWarLines(country, player, lines);
  AddLimitedWarLines(country, lines);
  AddAgreementLines(country, player, lines);
  const CActiveMission& mission = country.GetActiveMission();
  if (mission.IsActive())
    lines.push_back(Line("ON_MISSION") + "'" + GetText(TEXT_TAG, mission.GetKey()).ToString(GetDisplayGrammar()) + "'");
  return lines;
}

CString GetDiplomaticStatusText(const CCountry& country)
{
  std::vector<CString> lines;
  CString text;
  for (const CString& line : GetDiplomaticStatusLines(country, lines))
    text += line + "\n";
  return text;
}

// The threat line is always there; the others are added where their condition holds.
CString GetWarEntryText(const CCountry& country, const CCountryTag& other)
{
  const CCountry* opponent = other.GetCountry();
  // The larger threat of the two directions counts: 12 one way and 30 the other shows 30.
  CFixedPoint threat = country.GetRelation(other).GetThreat();
  if (opponent != nullptr)
    threat = std::max(threat, opponent->GetRelation(country.GetCountryTag()).GetThreat());
  CString text = Line("WARNE_THREAT", {{"VAL", CString(threat, 0)}});
  if (country.GetRelation(other).HasCasusBelli())
    text += Line("WARNE_CLAIMS", {{"VAL", CString(GetDefine(DEFINE_DIPLOMACY_NEUT_REDUCTION_AT_CLAIMS), 0)}});
  // Different continents alone are not enough: a neighbour across the continental border gets no
  // line.
  if (opponent != nullptr && CapitalContinent(country) != CapitalContinent(*opponent) && !country.IsNeighbour(other))
    text += Line("WARNE_CONTINENT", {{"VAL", CString(GetDefine(DEFINE_DIPLOMACY_NEUT_INCREASE_DIFF_CONTINENT), 0)}});
  const CFaction* faction = country.GetFaction();
  // Without a faction the progress stays 0, which also keeps the block below from using the null
  // pointer.
  const CFixedPoint progress = faction != nullptr ? faction->GetStoredProgress() : CFixedPoint();
  if (progress != CFixedPoint())
    text += Line("WARNE_FACTION", {{"NAME", faction->GetName()},
                                   {"VAL", CString(progress > CFixedPoint() ? "\xA7G+" : "\xA7R") + CString(progress, 0)}});
  return text;
}

CString GetPartyModifierText(const CCountry& country, const CIdeology& ideology)
{
  const CModifier& modifier = country.GetGlobalModifier();
  // Raw values count thousandths, so 100000 below is the full 100 percent.
  const int64_t popularity = country.GetPopularity().GetValue(ideology.GetIndex()).GetRaw();
  CString text;
  if (&ideology == &country.GetRulingIdeology())
    text += CString("\n") + modifier.BuildTooltip(64);

  // Room is capped at 0 and turns negative once the party exceeds its maximum. With a maximum of
  // 40, a popularity of 45 and a rate of 0.5, room is -5000 raw and the cut -10000, shown as
  // -10.00. At or below the maximum no line appears.
  const int64_t room = std::min<int64_t>(modifier.GetValueFlexible(MODIFIER_PARTY_MAX_SIZE).GetRaw() - popularity, 0);
  const int64_t rate = GetDefine(DEFINE_COUNTRY_PARTY_POP_CHANGE_RATE).GetRaw();
  // Multiplying by 1000 first keeps the quotient in thousandths; a rate of 0 gives no cut instead
  // of a division by zero.
  const int64_t cut = rate != 0 ? room * 1000 / rate : 0;
  if (cut < 0)
    text += CString("\n") + Line("MODIFIER_PARTY_MAX_SIZE") + CString(CFixedPoint::FromSaturatedRaw(cut), 2);

  // The modifier is scaled by the popularity the party lacks: at 30 percent and 0.05 this is 70000
  // * 50 / 1000 = 3500 raw, shown negated as -3.50. The product is taken in 64 bits so that it
  // cannot overflow.
  const int64_t bonus = (100000 - popularity) * modifier.GetValueFlexible(MODIFIER_PARTY_SIZE_BONUS).GetRaw() / 1000;
  // The party that popularity drifts towards shows its popularity bonus unscaled; the others show
  // the size bonus with its sign turned.
  if (ideology.GetIndex() == country.GetPopularity().GetDriftTarget())
    text += CString("\n") + Line("MODIFIER_PARTY_POPULARITY_BONUS") +
            CString(modifier.GetValueFlexible(MODIFIER_PARTY_POPULARITY_BONUS), 2);
  else
    text += CString("\n") + Line("MODIFIER_PARTY_SIZE_BONUS") + CString(CFixedPoint::FromSaturatedRaw(-bonus), 2);
  return text;
}

CString GetValueLine(CFixedPoint amount, const char* key)
{
  // A negative amount brings its own minus, so just the positive colour adds a sign. The escape
  // ends after A7 because G, R, W and Y are not hexadecimal digits; a colour letter from A to F
  // would be read as part of it.
  const char* colour = amount > CFixedPoint() ? "\xA7G+" : amount < CFixedPoint() ? "\xA7R" : "\xA7Y";
  return CString(colour) + CString(amount, 2) + "\xA7W: " + Line(key) + "\n";
}
