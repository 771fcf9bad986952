/*
 * Builds the text shown when the pointer rests on a province: a title string and a detail string,
 * assembled from localised pieces and colour codes. GetProvinceTooltip checks its input, lets a
 * selected army's movement take over the result if it can, writes the name line and then picks by
 * map mode one helper that appends to the same two strings. Distances to bases, requests and the
 * province id follow that helper, so the order of calls is the order of the lines on screen.
 * Helpers read the current game state and write nothing when their data is absent or the player
 * may not see it. GetAttritionTooltip is a separate entry point that itemises the attrition of one
 * regiment in the province.
 */
#include "province/provincetooltip.h"

#include "combat/combat.h"
#include "combat/combathistory.h"
#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/assert.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "ai/ai.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "economy/convoy.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/provinceeconomy.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "events/eventscope.h"
#include "map/adjacencyrecord.h"
#include "map/alliedarea.h"
#include "map/areaborder.h"
#include "map/areas.h"
#include "map/continent.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/theatre.h"
#include "map/weather.h"
#include "map/weatherfront.h"
#include "nuclear/nuclearforces.h"
#include "orders/order.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/armymovetooltip.h"
#include "province/intellevels.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "province/supplyvalues.h"
#include "province/surroundings.h"
#include "script/keywords.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "state/provinceknowledge.h"
#include "technology/technologystatus.h"
#include "trigger/trigger.h"
#include "text/localisedtext.h"
#include "economy/goodspool.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <utility>

namespace
{
// Each code is the byte A7 followed by a letter. A hex escape swallows every hex digit after it,
// so these literals work because Y, W, G and R are not hex digits; a code letter from A to F would
// need the literal split in two.
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";
constexpr const char* GREEN = "\xA7G";
constexpr const char* RED = "\xA7R";

// A key's localised text; a text of "*" is none.
CString L(const char* key)
{
  // __LINE__ expands here, so the lookup tag names this line for each caller and cannot tell call
  // sites apart.
  CString text = GetText(STextLookupTag{"province.cpp", __LINE__}, CString(key)).ToString(GetDisplayGrammar());
  return text == CString("*") ? CString() : text;
}

// Same lookup with named arguments. They must be set before ToString, which produces the finished
// text; the "*" rule is applied to that result.
CString L(const char* key, std::initializer_list<std::pair<const char*, CString>> arguments)
{
  LocalisedText text = GetText(STextLookupTag{"province.cpp", __LINE__}, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  CString result = text.ToString(GetDisplayGrammar());
  return result == CString("*") ? CString() : result;
}

CString I(int32_t value) { return CString(std::to_string(value).c_str()); }

// A province without a template counts as not being land, so callers that branch on this treat it
// like sea.
bool IsLandProvince(const CProvince& province)
{
  return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand();
}

// Under the fog of war the player's level on the province must reach the gate; without the fog every gate passes.
bool PassesIntel(const CCurrentGameState& state, const CProvince& province, int32_t gate)
{
  return !state.IsFogOfWar() || province.GetIntelLevel(state.GetLocalCountry()) >= gate;
}

// An occupied province shows the controller first and the owner second, as in " - ( @AAA/@BBB)".
// Otherwise the owner stands alone, and owner index 0 means there is no owner to show.
void AppendOwnershipLabels(const CProvince& province, CString& main)
{
  if (!IsLandProvince(province))
    return;
  if (province.IsOccupied())
    main += CString(" - ( @") + province.GetController().GetTag() + "/@" + province.GetOwner().GetTag() + ")";
  else if (province.GetOwner().GetIndex() != 0)
    main += CString(" - ( @") + province.GetOwner().GetTag() + ")";
}

void AppendTerrain(const CProvince& province, SToolTipText& tip)
{
  // Province templates and their terrain may both be missing; either case leaves the tooltip
  // without a terrain line.
  const CTerrain* terrain = province.GetTemplate() != nullptr ? province.GetTemplate()->GetTerrain() : nullptr;
  if (terrain == nullptr)
    return;
  tip.title += CString("\n") + terrain->GetName();
  tip.text += CString("\n") + terrain->GetModifierTooltip();
}

// Writes the owner's name and then one relation at most. The tests form a chain in which the first
// match wins, so their order is a ranking: war hides an alliance, and a dependency hides a
// guarantee.
void AppendDiplomacy(const CCurrentGameState& state, const CProvince& province, CString& main)
{
  if (!IsLandProvince(province) || province.GetOwner().GetIndex() == 0)
    return;
  const CCountry* player = state.GetLocalCountry().GetCountry();
  const CCountry* owner = province.GetOwner().GetCountry();
  if (player == nullptr || owner == nullptr)
    return;
  main += CString("\n ") + owner->GetName() + ": ";
  // The status is the player's relation toward the owner, although the controller may be another
  // country. The controller matters only for the last test: if nothing else matched and the player
  // controls the province, no word follows the colon.
  const CDiplomacyStatus& status = player->GetRelation(province.GetOwner());
  if (status.HasWar())
    main += L("ATWARWITHUS");
  else if (status.IsFightingWarTogether())
    main += L("OURWARALLY");
  else if (status.IsTargetDependencyFirst())
    main += L("OURVASSAL");
  else if (status.IsTargetDependencySecond())
    main += L("DIP_THEY_PUPPET", {{"OVERLORD", owner->GetOverlord().GetName()}});
  else if (status.HasAlliance())
    main += L("ALLIEDWITHTHEM");
  else if (status.IsGuaranting())
    main += L("WEGUARANTEED");
  else if (status.IsGuaranteed())
    main += L("THEYGUARANTING");
  else if (state.GetLocalCountry().GetIndex() != province.GetController().GetIndex())
    main += L("NEUTRAL");
}

void AppendRegions(const CProvince& province, SToolTipText& tip)
{
  for (const CRegion* region : province.GetRegions())
    if (region != nullptr)
      tip.title += CString("\n - ") + region->GetName();
  if (const CContinent* continent = province.GetContinent())
  {
    // A copy is taken because CapitalizeFirst changes the string in place, and the continent's own
    // name must stay as it is.
    CString name = continent->GetName();
    name.CapitalizeFirst();
    tip.title += CString("\n") + name;
  }
  // A special building without a template has neither name nor description to show, so it is
  // handled like no building.
  const CSpecialBuilding* building = province.GetSpecialBuilding();
  const CEconomyBuildingTemplate* type = building != nullptr ? building->GetTemplate() : nullptr;
  if (type == nullptr)
    return;
  tip.title += CString("\n\n") + YELLOW + type->GetName() + WHITE;
  tip.text += type->GetDescription();
}

void AppendTheatre(const CProvince& province, CString& main)
{
  // The theatre is shown only when the controller counts as a friend of the player, so enemy
  // theatre names stay hidden.
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CCountry* player = state.GetLocalCountry().GetCountry();
  if (player == nullptr || !player->IsFriend(province.GetController(), false))
    return;
  // The province stores only an id. An id that finds nothing, or an object that is not a theatre,
  // ends as null through the cast and leaves the line out.
  const auto* theatre = dynamic_cast<const CTheatre*>(IdRegistry::Find(province.GetTheatreId()));
  const CUnit* unit = theatre != nullptr ? theatre->GetUnit() : nullptr;
  if (unit != nullptr)
    main += CString("\n(") + unit->GetName() + ")";
}

void AppendResource(const CCurrentGameState& state, const CProvince& province, CString& main)
{
  // Under the fog the player needs at least level 1 here before the resource is named.
  if (!PassesIntel(state, province, 1))
    return;
  // Just the first resource of the list is displayed; further entries are ignored.
  const auto& resources = province.GetProvinceEconomy().GetResources();
  if (resources.empty() || resources.front() == nullptr)
    return;
  const CEconomyGood& good = *resources.front();
  const CString name = good.GetTemplate() != nullptr ? good.GetTemplate()->GetLocalisedName() : CString();
  main += CString("\n") + GREEN + CString(good.GetAmount(), 1) + " " + YELLOW + name + WHITE;
}

// Turns the weather's state key into text by a linear search. A key absent from the table,
// including an empty one, reads as clear sky, so a new state needs its own row here.
CString WeatherStateText(const CString& key)
{
  static const std::pair<const char*, const char*> TEXTS[] = {
      {"weather_snow_storm", "WEATHER_SNOW_STORM"}, {"weather_snow", "WEATHER_SNOW"},
      {"weather_thunderstorm", "WEATHER_STORM"},    {"weather_rain", "WEATHER_RAIN"},
      {"weather_cloud", "WEATHER_CLOUD"},           {"weather_partialcloud", "WEATHER_PARTIAL_CLOUD"},
  };
  for (const auto& [state, text] : TEXTS)
    if (key == CString(state))
      return L(text);
  return L("WEATHER_CLEAR_SKY");
}

// The rebels holding or claiming the province. Their type's title is its key's localised text; the type names no
// unit type and the faction no government yet, so those arguments stay empty.
void AppendRebels(const CCurrentGameState& state, const CProvince& province, SToolTipText& tip)
{
  // Null means that no rebel faction is tied to this province, and then both strings stay
  // untouched.
  const CRebelFaction* faction = state.FindRebelFactionOfProvince(province.GetId());
  if (faction == nullptr)
    return;
  const CRebelType* type = faction->GetType();
  const CString title = type != nullptr ? L(type->GetKey().GetCharPtr()) : CString();
  const CString country = CString(RED) + faction->GetCountry().GetName() + WHITE;
  tip.title += CString("\n") + L("REBEL_PROVINCE_NAME", {{"NAME", title}, {"COUNTRY", country}});
  tip.text += CString("\n") + L("REBEL_PROVINCE_INFO", {{"NAME", faction->GetName()},
                                                        {"PROVS", I(faction->GetProvinces().GetSize())},
                                                        {"TYPE", CString()},
                                                        {"GOV", CString()}});
  // The independence line needs both a type that allows independence and a valid tag to name; a
  // faction with only one of them gets no line.
  if (type != nullptr && type->HasIndependence() && faction->GetIndependenceTag().IsValid())
    tip.text += CString("\n") + L("REBEL_PROVINCE_INDEP", {{"COUNTRY", faction->GetIndependenceTag().GetName()}});
}

// The data the computer players keep about the province: a debugging view, walked afresh each time.
void AppendAIData(const CCurrentGameState& state, const CProvince& province, SToolTipText& tip)
{
  CString& main = tip.title;
  const CCountryTag controller = province.GetController();
  main += CString("\n") + GREEN + controller.GetName() + WHITE + "\n";
  // The area block needs a valid owner area that belongs to an allied area. Without one the view
  // goes straight on to the valuations.
  const COwnerArea* area = province.GetOwnerArea();
  if (area != nullptr && area->IsValid() && area->GetAlliedArea() != nullptr)
  {
    const CList<COwnerArea*>& allied = area->GetAlliedArea()->GetAreas();
    main += CString("\nallied area: size = ") + I(COwnerArea::GetTotalProvinceCount(allied)) +
            " owner leader = " + COwnerArea::GetLeaderTag(allied, controller).GetName() + "\n";
    for (const COwnerArea* member : allied)
      main += CString(" ") + member->GetOwnerTag().GetTag();
    // Stands in for a missing supplier area, so the count and the leader below are still worked
    // out, over an empty list.
    const CList<COwnerArea*> none;
    const CList<COwnerArea*>& suppliers =
        area->GetSupplierArea() != nullptr ? area->GetSupplierArea()->GetAreas() : none;
    main += CString("\nsupplier area: size = ") + I(COwnerArea::GetTotalProvinceCount(suppliers)) +
            " owner = " + COwnerArea::GetLeaderTag(suppliers, controller).GetName() + "\n";
  }
  main += CString("Province worth points: ") + YELLOW + I(province.GetPoints()) + WHITE + "\n";
  // Without a valid owner there is no strategy to ask, and the defend value is displayed as 0.
  const CCountry* owner = province.GetOwner().IsValid() ? province.GetOwner().GetCountry() : nullptr;
  const int32_t defend = owner != nullptr ? owner->GetAIStrategy().GetDefendValue(province.GetId()) : 0;
  main += CString("Province defend value: ") + YELLOW + I(defend) + WHITE + "\n";
  // The valuations only read the province; they take it unqualified for the walks they share with the AI.
  CProvince& valued = const_cast<CProvince&>(province);
  main += CString("Province calc value: ") + YELLOW + CString(GetDefenceWeight(valued, false), 3) + WHITE + "\n";
  main += CString("Province calc garrison value: ") + YELLOW + CString(GetDefencePriority(valued), 3) + WHITE + "\n";

  // The fronts of the theatres the computer players' unit AIs fight in that run through the province.
  for (const CCountry* country : state.GetCountries())
  {
    // Countries tagged "XXX", countries that own no province and countries without an AI are
    // passed over before any of their unit AIs is looked at.
    if (country == nullptr || CString(country->GetCountryTag().GetTag()) == CString("XXX") ||
        country->GetNumberOfOwnedProvinces() < 1 || country->GetAI() == nullptr)
      continue;
    for (const CAIUnit* unitAI : country->GetAI()->GetUnitAIs())
    {
      // A unit AI may have no theatre, and then it has no fronts to search.
      const CTheatre* theatre = unitAI != nullptr ? unitAI->GetTheatre() : nullptr;
      if (theatre == nullptr)
        continue;
      // The search does not stop at a hit: a province that lies on two fronts of one theatre gets
      // two lines. Borders for which IsFront() is false are skipped.
      for (const std::unique_ptr<CAreaBorder>& front : theatre->GetFronts())
        if (front->IsFront())
          for (const int32_t id : front->GetProvinces())
            if (id == province.GetId())
              main += CString("Front province of ") + YELLOW +
                      (theatre->GetUnit() != nullptr ? theatre->GetUnit()->GetName() : CString()) + WHITE + ", " +
                      YELLOW + country->GetName() + WHITE + "\n";
    }
  }

  // Remembers the first unit that is not null while the loop lists them all; its full tooltip is
  // added once after the list.
  const CUnit* first = nullptr;
  for (const CUnit* unit : province.GetUnits())
  {
    if (unit == nullptr)
      continue;
    if (first == nullptr)
      first = unit;
    // A real order gives its own name. Without one, the text only tells moving units from idle
    // ones.
    CString order = unit->GetOrder() != nullptr ? unit->GetOrder()->GetName()
                    : unit->IsMoving()          ? CString(" Move to")
                                                : CString(" No Order");
    // The front of the path is the province displayed after the arrow; an empty path leaves that
    // name blank.
    const CProvince* next = unit->GetPath().empty() ? nullptr : state.GetProvince(unit->GetPath().front());
    // The unit's type is taken from its first subunit, and a unit with no subunits has an empty
    // type.
    const CString type =
        unit->GetSubUnits().empty() ? CString() : unit->GetSubUnits().front()->GetDefinition().GetKey();
    const int32_t number = static_cast<int32_t>(unit->GetId().GetNumber());
    main += CString("\n") + YELLOW + unit->GetOwner().GetTag() + RED + " " + I(number) + WHITE + " " +
            unit->GetName() + " \xA3" + type + " -> " + YELLOW + order + WHITE + " " + GREEN +
            (next != nullptr ? next->GetName() : CString()) + WHITE;
  }
  if (first != nullptr)
    main += CString("\n") + first->GetTooltip();

  // A second walk over the countries, with a different filter from the one for fronts: countries
  // without an AI count too, but the tag must be real and its index not 0. It looks at every unit
  // of those countries, since a path can cross this province while the unit stands elsewhere.
  for (const CCountry* country : state.GetCountries())
  {
    if (country == nullptr || !country->GetCountryTag().IsReal() || country->GetCountryTag().GetIndex() == 0)
      continue;
    for (const CUnit* unit : country->GetUnits())
    {
      if (unit == nullptr || unit->GetPath().empty())
        continue;
      // The arrow of each path line points to the first entry of the path, not to the province
      // under the pointer.
      const CProvince* head = state.GetProvince(unit->GetPath().front());
      for (const int32_t step : unit->GetPath())
      {
        // Only steps equal to this province produce a line, so a path that crosses it twice is
        // listed twice.
        if (step != province.GetId())
          continue;
        const CString target =
            head != nullptr ? CString(head->GetController().GetTag()) + " " + head->GetName() : CString();
        main += CString("\nPath of unit ") + YELLOW + country->GetCountryTag().GetTag() + WHITE + " " +
                unit->GetName() + " -> " + GREEN + target + WHITE;
        // The static_cast has no run-time check and rests on IsNavy() holding only for CNavy
        // objects. The units carried are listed directly below the fleet's own line.
        if (unit->IsNavy())
          for (const CUnit* carried : static_cast<const CNavy*>(unit)->GetTransportedUnits())
            if (carried != nullptr)
              main += CString("  \ntransporting ") + YELLOW + carried->GetName() + WHITE;
      }
    }
  }
}

void SetWeather(const CProvince& province, CString& main)
{
  const CWeather& weather = province.GetWeather();
  // This assigns instead of appending: the name line written before the map mode switch is
  // replaced by the weather text. What follows the switch, such as the id, is still added after
  // it.
  main = weather.GetTooltip();
  // A front is optional and its text joins directly on to the weather's own.
  if (const CWeatherFront* front = province.GetWeatherFront())
    main += front->GetTooltip();
  main += CString("\n WANTED TEMP: ") + CString(weather.GetTargetTemperature(province), 2);
  main += WeatherStateText(weather.GetStateKey());
}

// What the player's side knows: the player's level, and who shares a differing view (the faction's members, then
// the allies, each seeing the province at level 3 or more under the fog).
// The countries whose knowledge of the province the map shows beside the player's own.
void AppendSharedIntel(const CCurrentGameState& state, const CProvince& province, const CCountry& player,
                       int32_t level, CString& main)
{
  const CCountryTag& playerTag = player.GetCountryTag();
  const CProvinceKnowledge& knowledge = GetProvinceKnowledge(state);
  // The level the map displays is taken as 10 when there is no fog or when no shared views exist.
  // If it equals the player's own level, nobody adds anything and the line is dropped; an own
  // level of 2 with a view of 5 goes on to name the sharers.
  const int32_t view = !state.IsFogOfWar() || !knowledge.HasViews() ? 10 : knowledge.GetViewLevel(province.GetId());
  if (view == level)
    return;
  CList<CCountryTag> sharers;
  // Faction members and allies can overlap, so a tag is taken once, and the player never appears
  // in his own list. Faction members are collected first, which fixes the order of the names.
  auto collect = [&](const CCountryTag& tag)
  {
    if (tag == playerTag || sharers.Contains(tag))
      return;
    if (!state.IsFogOfWar() || province.GetIntelLevel(tag) >= 3)
      sharers.Append(tag);
  };
  if (const CFaction* faction = player.GetFaction())
    for (const CCountryTag& member : faction->GetMembers())
      collect(member);
  for (const CCountryTag& ally : player.GetAllies())
    collect(ally);
  // A view can differ from the player's level without any country passing the test, and then there
  // is no one to credit and no line.
  if (sharers.IsEmpty())
    return;
  CString names;
  for (const CCountryTag& tag : sharers)
    names += (names.IsEmpty() ? CString() : CString(", ")) + tag.GetName();
  main += CString("\n") + L("SHARED_INTEL") + YELLOW + names + WHITE + ": " + GetIntelLevelText(view) + "\n";
}

// The player's own spy card placed on the province: its action and when it ends. A card on an offensive action
// in the player's own province is not shown.
bool AppendOwnSpyMission(const CProvince& province, const CCountry& player, CString& main)
{
  const CCountryTag& owner = province.GetOwner();
  // Presence is kept per target country, so the owner's tag selects it and the province id then
  // finds the card. An index of -1 stands for no presence or no card there.
  const CSpyPresence* presence = owner.IsValid() ? player.GetSpyPresence(owner) : nullptr;
  const int32_t index = presence != nullptr ? presence->FindCardIndex(province.GetId()) : -1;
  if (index < 0)
    return false;
  const size_t at = static_cast<size_t>(index);
  // Actions, cards and start dates are parallel lists joined by one index.
  const std::vector<CString> actions = presence->GetCardActions();
  const std::vector<int32_t> cards = presence->GetCards();
  const std::vector<CTorDate> starts = presence->GetCardStartDates();
  // All three lists must reach the index before any is read; if one is shorter, the mission is
  // treated as absent.
  if (at >= actions.size() || at >= cards.size() || at >= starts.size())
    return false;
  const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(actions[at], cards[at]);
  const bool own = player.GetCountryTag().GetIndex() == owner.GetIndex();
  if (own && action != nullptr && action->IsOffensive())
    return false;
  // The end is the start plus the action's duration, which is multiplied by 24 to become hours: a
  // duration of 10 adds 240. An action that is not found adds nothing, so the start date is
  // displayed.
  CTorDate end = starts[at];
  end.SetHours(end.GetHours() + (action != nullptr ? action->GetDuration(player) * 24 : 0));
  const CString mission = action != nullptr ? action->GetLocalisedTitle() : CString();
  main += CString("\n") + L("spy_mission_tooltip", {{"MISSION", mission}, {"DATE", end.ToDisplayText(false, true)}});
  // This is the length of a reveal for the player here, read separately from the mission's end; 0
  // or less gives no line.
  const int32_t duration = GetRevealDuration(province, player.GetCountryTag());
  if (duration > 0)
    main += CString("\n") + L("mission_duration") + YELLOW + I(duration) + WHITE;
  return true;
}

// A reveal in force: until when, and at which level, the player sees the province.
void AppendRevealInForce(const CProvince& province, const CCountryTag& player, CString& detail)
{
  // Level 0 means that no reveal is in force, so the date and the duration are not consulted.
  const int32_t level = GetRevealLevel(province, player);
  if (level == 0)
    return;
  const int32_t duration = GetRevealDuration(province, player);
  CTorDate expiry = GetRevealDate(province, player);
  // A duration of at least 1 is added to the reveal's date as hours; anything lower falls back to
  // the default surveillance hours.
  expiry.SetHours(expiry.GetHours() + (duration >= 1 ? duration : GetDefaultSurveillanceHours()));
  detail += CString("\n") + L("REVEAL_FOW_PROV_PRESENT", {{"DATE", expiry.ToDisplayText(false, true)},
                                                          {"LEVEL", GetIntelLevelText(level) + "\n"}});
}

// The foreign spy missions in the player's own province, each told as far as the player's counter-espionage
// against that country's spies reaches.
void AppendForeignSpyMissions(const CProvince& province, const CCountry& player, CString& main)
{
  // The headline number counts each country in the list, even those the player learns nothing more
  // about below.
  const CList<CCountryTag>& spying = province.GetCountryTagList();
  if (spying.GetSize() > 0)
    main += CString("\n\n") + L("enemy_spy_mission_tooltip") + YELLOW + I(spying.GetSize()) + WHITE;
  const CModifier& own = player.GetGlobalModifier();
  for (const CCountryTag& tag : spying)
  {
    const CCountry* spy = tag.GetCountry();
    if (spy == nullptr)
      continue;
    // The player's counter-espionage and spy visibility raise the value, the other country's
    // espionage bonus lowers it. With 0.30, 0.10 and a bonus of 0.25 the value is 0.15, which the
    // next step turns into a level.
    const CFixedPoint value = own.GetValueFlexible(MODIFIER_COUNTER_ESPIONAGE) -
                              spy->GetGlobalModifier().GetValueFlexible(MODIFIER_ESPIONAGE_BONUS) +
                              own.GetValueFlexible(MODIFIER_SPY_VISIBILITY);
    const int32_t level = CCountry::GetSpyInformationLevel(value);
    // Below level 1 the mission has no line of its own and shows up only in the total.
    if (level < 1)
      continue;
    // These stay empty if the card or its data cannot be found. The line is still written, because
    // knowing that a country is active does not depend on them.
    CString mission;
    CString name;
    CString date;
    // The view is reversed compared with the player's own mission: here it is the other country's
    // presence in the player's country.
    const CSpyPresence* presence = spy->GetSpyPresence(player.GetCountryTag());
    const int32_t index = presence != nullptr ? presence->FindCardIndex(province.GetId()) : -1;
    if (index >= 0)
    {
      const size_t at = static_cast<size_t>(index);
      const std::vector<CString> actions = presence->GetCardActions();
      const std::vector<int32_t> cards = presence->GetCards();
      const std::vector<CTorDate> starts = presence->GetCardStartDates();
      // The same guard for parallel lists as for the player's own card, but a short list only
      // leaves the details blank.
      if (at < actions.size() && at < cards.size() && at < starts.size())
      {
        const CSpyAction* action = CSpyCardDatabase::AccessInstance().FindSpyAction(actions[at], cards[at]);
        if (action != nullptr)
          mission = L((action->GetKey() + "_title").GetCharPtr());
        if (const CSpyCard* card = spy->FindSpyCard(cards[at]))
          name = card->GetName();
        // The duration is asked for the spying country, not for the player, because it is that
        // country's mission.
        CTorDate end = starts[at];
        end.SetHours(end.GetHours() + (action != nullptr ? action->GetDuration(*spy) * 24 : 0));
        date = end.ToText();
      }
    }
    // The level chooses the text and also how many arguments are filled. Level 3 uses
    // "enemy_spy_mission_3_tooltip" with name and mission given, while date and country are empty;
    // the date comes at level 4 and the country at level 5.
    const std::string key = "enemy_spy_mission_" + std::to_string(level) + "_tooltip";
    main += CString("\n") + L(key.c_str(), {{"COUNTRY", level > 4 ? tag.GetName() : CString()},
                                             {"DATE", level > 3 ? date : CString()},
                                             {"MISSION", level > 2 ? mission : CString()},
                                             {"NAME", level > 1 ? name : CString()}});
  }
}

// The chance of the spy action whose target the player is choosing: the base, and in a province the player does not
// control what the player's espionage against the owner's counter-espionage makes of it.
void AppendSpyActionChance(const CProvince& province, const CCountry* player, const SSpyTargeting& targeting,
                           SToolTipText& tip)
{
  // An action without a base chance of its own starts from 100 percent.
  const int32_t base = targeting.hasBaseChance ? targeting.baseChance : 100;
  tip.title += CString("\n\n") + L("spyaction_base_chance") + YELLOW + I(base) + "%" + WHITE;
  // Without a country the player has no modifiers, so the bonus is zero and the rest of the
  // calculation still works.
  const CFixedPoint bonus =
      player != nullptr ? player->GetGlobalModifier().GetValueFlexible(MODIFIER_ESPIONAGE_BONUS) : CFixedPoint();
  // The local counter-espionage of the province is added to that of the country in both branches
  // below.
  const CFixedPoint local = province.GetProvinceModifier().GetValueFlexible(MODIFIER_LOCAL_COUNTER_ESPIONAGE);
  auto percent = [](CFixedPoint value) { return CString(value * CFixedPoint(100), 0); };
  // The split goes by control, not ownership, while the counter-espionage in a province the player
  // does not control comes from its owner.
  const bool controls = player != nullptr && player->GetCountryTag().GetIndex() == province.GetController().GetIndex();
  if (controls)
  {
    // In a province the player controls no resulting chance is given, only the two modifiers. Both
    // work for the player here, so green marks values of zero or more.
    const CFixedPoint counter = local + player->GetGlobalModifier().GetValueFlexible(MODIFIER_COUNTER_ESPIONAGE);
    tip.title += CString("\n\n") + L("MODIFIER_ESPIONAGE_BONUS") + ": " + (bonus < CFixedPoint() ? RED : GREEN) +
                 percent(bonus) + "%" + WHITE;
    tip.title += CString("\n") + L("MODIFIER_COUNTER_ESPIONAGE") + ": " + (counter < CFixedPoint() ? RED : GREEN) +
                 percent(counter) + "%" + WHITE;
  }
  else
  {
    const CCountry* owner = province.GetOwner().IsValid() ? province.GetOwner().GetCountry() : nullptr;
    const CFixedPoint counter =
        local + (owner != nullptr ? owner->GetGlobalModifier().GetValueFlexible(MODIFIER_COUNTER_ESPIONAGE) : CFixedPoint());
    // Raw values hold thousandths. With a base of 60, a bonus of 0.100 and a counter of 0.250 this
    // is 60 * 1000 * (1000 + 100 - 250) / 1000 = 51000, displayed as 51 percent. The products are
    // formed in 64 bits and brought back to the fixed-point type with saturation, so large
    // modifiers cannot wrap round.
    const CFixedPoint chance = CFixedPoint::FromSaturatedRaw(
        int64_t{base} * 1000 * (int64_t{1000} + bonus.GetRaw() - counter.GetRaw()) / 1000);
    tip.title += CString("\n") + L("spyaction_chance") + YELLOW + CString(chance) + "%" + WHITE;
    tip.title += CString("\n\n") + L("MODIFIER_ESPIONAGE_BONUS") + ": " + (bonus < CFixedPoint() ? RED : GREEN) +
                 percent(bonus) + "%" + WHITE;
    // The colours are turned round for the counter value: a positive one works against the player
    // and is red.
    tip.title += CString("\n") + L("MODIFIER_COUNTER_ESPIONAGE") + ": " + (counter > CFixedPoint() ? RED : GREEN) +
                 percent(counter) + "%" + WHITE;
  }
  // The trigger describes its conditions for a scope made of the player's country and this
  // province. Without a player country the scope keeps its default country.
  if (targeting.selectionTrigger != nullptr)
  {
    CEventScope scope;
    if (player != nullptr)
      scope.country = player->GetCountryTag();
    scope.province = province.GetId();
    CString description;
    targeting.selectionTrigger->GetDescription(description, scope);
    tip.text += CString("\n") + L("spycard_selection_trigger") + "\n" + description;
  }
}

// Writes the intelligence level first, then missions, then a reveal, then the chance of an action
// being targeted. The player's own mission comes before foreign ones and excludes them: these are
// listed only if none of his was shown and he owns the province.
void AppendIntelligence(const CCurrentGameState& state, const CProvince& province, const SSpyTargeting& targeting,
                        SToolTipText& tip)
{
  const CCountryTag& playerTag = state.GetLocalCountry();
  const CCountry* player = playerTag.IsValid() ? playerTag.GetCountry() : nullptr;
  // Index 0 stands for playing no country, and such a player has no level of his own to display.
  if (playerTag.GetIndex() != 0 && player != nullptr)
  {
    const int32_t level = province.GetIntelLevel(playerTag);
    tip.title += CString("\n") + GetIntelLevelText(level);
    AppendSharedIntel(state, province, *player, level, tip.title);
  }
  // Without a country the player has no spies of his own, but may still be shown a spy action's chance.
  if (player != nullptr && !AppendOwnSpyMission(province, *player, tip.title) &&
      playerTag.GetIndex() == province.GetOwner().GetIndex())
    AppendForeignSpyMissions(province, *player, tip.title);
  // The reveal goes into the detail text, while the level and the missions stand in the title.
  AppendRevealInForce(province, playerTag, tip.text);
  if (targeting.active)
    AppendSpyActionChance(province, player, targeting, tip);
}

// The air fights and bombings there that the player took part in (all of them over the player's own province).
void AppendAirMissions(CCurrentGameState& state, const CProvince& province, CString& main)
{
  const CCountryTag& player = state.GetLocalCountry();
  // Ownership or control is enough to see each entry here; elsewhere an entry counts only if the
  // player was involved. Index 0 is ruled out first, otherwise a player without a country would
  // match provinces without an owner.
  const bool own = player.GetIndex() != 0 && (player.GetIndex() == province.GetOwner().GetIndex() ||
                                              player.GetIndex() == province.GetController().GetIndex());
  int32_t fights = 0;
  int32_t bombings = 0;
  // The combat history is scanned in full for each tooltip and filtered by location, so the
  // numbers cover as much as the history still holds.
  for (const CCombatHistoryEntry* entry : state.GetCombatManager().GetHistory().GetEntries())
  {
    if (entry->GetLocation() != province.GetId() || (!own && !entry->Involves(player)))
      continue;
    // The bombing kinds are tested as a range, so their enumerators must stay contiguous from
    // KIND_GROUND_BOMBING to KIND_NAVAL_BOMBING, with no other kind placed between them.
    if (entry->GetKind() == CCombat::KIND_AIR)
      ++fights;
    else if (entry->GetKind() >= CCombat::KIND_GROUND_BOMBING && entry->GetKind() <= CCombat::KIND_NAVAL_BOMBING)
      ++bombings;
  }
  // A count of zero produces no line, so a quiet province shows neither text.
  if (bombings > 0)
    main += CString("\n") + L("AIR_TOOLTIP_BOMBING", {{"NUM", I(bombings)}});
  if (fights > 0)
    main += CString("\n") + L("AIR_TOOLTIP_DOGFIGHT", {{"NUM", I(fights)}});
}

// The naval raids there as the player's side saw them. A raid succeeded when it reached a convoy: the history
// keeps a convoy raid's battle apart from other sea battles, not what the battle sank.
void AppendNavalRaids(CCurrentGameState& state, const CProvince& province, CString& main)
{
  const CCountryTag& playerTag = state.GetLocalCountry();
  const CCountry* player = playerTag.IsValid() ? playerTag.GetCountry() : nullptr;
  // The player's side is the player plus allies and co-belligerents. Without a country of his own
  // only the index comparison remains.
  auto onPlayersSide = [&](const CCountryTag& tag)
  { return tag.GetIndex() == playerTag.GetIndex() || (player != nullptr && player->IsAlliedOrCobelligerent(tag)); };
  int32_t raids = 0;
  int32_t sunk = 0;
  int32_t attacked = 0;
  int32_t defended = 0;
  for (const CCombatHistoryEntry* entry : state.GetCombatManager().GetHistory().GetEntries())
  {
    if (entry->GetKind() != CCombat::KIND_NAVAL || entry->GetLocation() != province.GetId())
      continue;
    // Success decides between the two counters in each branch below; whose side the countries are
    // on decides which pair is used.
    const bool success = entry->IsConvoy();
    // The attacker is examined first. An ally hitting a convoy adds to raids; a foreign fleet
    // hitting an ally's convoy adds to sunk; a foreign fleet hitting an enemy's convoy adds to
    // raids too. A battle between countries that are neither friends nor enemies is not counted.
    if (entry->GetAttacker().GetIndex() != 0 && onPlayersSide(entry->GetAttacker()))
      ++(success ? raids : attacked);
    else if (entry->GetDefender().GetIndex() != 0)
    {
      if (onPlayersSide(entry->GetDefender()))
        ++(success ? sunk : defended);
      else if (player != nullptr && player->IsEnemy(entry->GetDefender()))
        ++(success ? raids : attacked);
    }
  }
  // The array fixes the order of the lines, and counters at zero are skipped.
  const std::pair<const char*, int32_t> lines[] = {{"NAVAL_TOOLTIP_RAIDS", raids},
                                                   {"NAVAL_TOOLTIP_CONVOYS_SUNK", sunk},
                                                   {"NAVAL_TOOLTIP_RAIDER_ATTACKED", attacked},
                                                   {"NAVAL_TOOLTIP_RAIDER_DEFENDED", defended}};
  for (const auto& [key, count] : lines)
    if (count > 0)
      main += CString("\n") + L(key, {{"NUM", I(count)}});
}

// How far the first selected air unit and the first selected fleet are from their bases, against their range.
void AppendBaseDistances(const CProvince& province, const SProvinceTooltipContext& context, CString& main)
{
  // Stops at the first selected object of the wanted kind, even if it turns out not to be a unit,
  // in which case the result is null.
  auto first = [&context](int32_t kind) -> const CUnit*
  {
    for (const CSelectable* object : context.selection)
      if (object != nullptr && object->GetSelectionKind() == kind)
        return dynamic_cast<const CUnit*>(object);
    return nullptr;
  };
  // Null at any link, from the unit over its base to the base's province, gives null and so no
  // distance line.
  auto baseOf = [](const CUnit* unit) -> const CProvince*
  { return unit != nullptr && unit->GetBase() != nullptr ? unit->GetBase()->GetProvince() : nullptr; };
  // The condition of this if is the base pointer. It can only be set when the unit is, so the body
  // may use the unit without a test of its own.
  if (const CUnit* air = first(SELECTION_AIR); const CProvince* base = baseOf(air))
    main += CString("\n") + I(province.GetDistanceTo(base)) + "km (" + CString(air->GetAggregateType().GetRange(), 0) +
            "km)";
  if (const CUnit* navy = first(SELECTION_NAVY); const CProvince* base = baseOf(navy))
  {
    // The sea distance comes back through the second argument, unlike the air distance above,
    // which is a return value.
    CFixedPoint distance;
    province.GetNavalDistance(base->GetId(), distance);
    main += CString("\n") + CString(distance, 0) + "km (" + CString(navy->GetAggregateType().GetRange(), 0) + "km)";
  }
}

// Blockading countries: red for the player's enemies, green for the others, ", " between.
CString Blockaders(const CCountry* player, const CList<CCountryTag>& tags)
{
  // With no blockading country the text is empty, and without a player country each name is green,
  // as there is no one to be an enemy of.
  CString text;
  int32_t index = 0;
  for (const CCountryTag& tag : tags)
  {
    if (index++ > 0)
      text += ", ";
    text += CString(player != nullptr && player->IsEnemy(tag) ? RED : GREEN) + tag.GetName() + WHITE;
  }
  return text;
}

void AppendSupply(const CCurrentGameState& state, const CProvince& province, SToolTipText& tip)
{
  const CCountry* player = state.GetLocalCountry().GetCountry();
  CString& main = tip.title;
  if (IsLandProvince(province))
  {
    // Below a fifth of a level of infrastructure only the blockade lines remain.
    if (province.GetInfrastructure() >= CFixedPoint::FromRaw(200))
    {
      // Friendship with the controller opens the full logistics. Without it, intelligence of level
      // 6 reveals the supplying province and its distance, but no stocks or demand.
      const bool friendly = player != nullptr && player->IsFriend(province.GetController(), true);
      const CProvince* supplier = state.GetProvince(province.GetSupplierProvince());
      if ((friendly || PassesIntel(state, province, 6)) && supplier != nullptr)
        main += CString("\n") + L("LOGTT_1") + YELLOW + supplier->GetName() + WHITE + " (" + YELLOW +
                I(province.GetSupplyDistance()) + WHITE + " " + L("LOGTT_2") + ")";
      if (friendly)
      {
        // The pool is what lies in the province and the drawn pool what was taken; demand and the
        // throughput cap complete the picture.
        const CGoodsPool& pool = province.GetPool();
        const CGoodsPool& drawn = province.GetDrawnPool();
        const CFixedPoint supplies = province.GetDailySupplyDemand();
        const CFixedPoint fuel = province.GetDailyFuelDemand();
        const CFixedPoint cap = GetThroughputCap(province);
        main += CString("\n") + L("LOGTT_3") + YELLOW + CString(pool.Get(GOODS_SUPPLIES), 2) + WHITE + L("LOGTT_4") +
                CString(pool.Get(GOODS_FUEL), 2) + WHITE;
        main += CString("\n") + L("LOGTT_5") + YELLOW + CString(supplies, 2) + WHITE + L("LOGTT_6") +
                CString(fuel, 2) + WHITE;
        // The figures are the amounts drawn, but their colour compares the demand with the cap.
        // Against a cap of 5, a demand of 4 is yellow, and a demand of 5 is already red because it
        // must stay below the cap.
        main += CString("\n") + L("LOGTT_7") + (supplies < cap ? YELLOW : RED) + CString(drawn.Get(GOODS_SUPPLIES), 2) +
                WHITE + L("LOGTT_6") + (fuel < cap ? YELLOW : RED) + CString(drawn.Get(GOODS_FUEL), 2) + WHITE;
        tip.text += L("PROVINCE_LOGISTICAL_LIMIT", {{"SIZE", CString(cap, 2)}});
      }
    }
  }
  else
  {
    const std::vector<CConvoy*>& convoys = province.GetConvoys();
    // The limit of 15 applies to positions in the list, so a convoy of another country uses one up
    // although it is skipped.
    for (size_t index = 0; index < convoys.size() && index < 15; ++index)
    {
      const CConvoy* convoy = convoys[index];
      if (convoy == nullptr || convoy->GetOwner() != state.GetLocalCountry())
        continue;
      const CProvince* from = state.GetProvince(convoy->GetStartProvince());
      const CProvince* to = state.GetProvince(convoy->GetEndProvince());
      main += CString("\n") + L("LOGTT_8") + (from != nullptr ? from->GetName() : CString()) + L("LOGTT_9") +
              (to != nullptr ? to->GetName() : CString()) + L("LOGTT_10");
    }
    if (convoys.size() > 14)
      main += "\n...";
  }
  // A blockade of the province itself ends the supply text, so nearby blockades are mentioned only
  // when this province is free of one.
  if (province.IsBlockaded())
  {
    main += CString("\n") + L("PORT_BLOCKADE") + Blockaders(player, province.GetBlockaders()) + "\n";
    return;
  }
  if (province.GetTemplate() == nullptr)
    return;
  // Adjacencies hold province ids, which are resolved through the state; an id without a province
  // is passed over.
  for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
    if (const CProvince* neighbour = state.GetProvince(adjacency.neighbour); neighbour != nullptr && neighbour->IsBlockaded())
      main += CString("\n") +
              L("NEARBY_PORT_BLOCKADE", {{"PORT", neighbour->GetName()},
                                         {"COUNTRIES", Blockaders(player, neighbour->GetBlockaders())}}) +
              "\n";
}

// The countries of a request: yellow names, ", " between and the localised "and" before the last.
CString RequestCountries(const CCurrentGameState& state, const CList<int32_t>& countries)
{
  CString text;
  const int32_t count = countries.GetSize();
  int32_t index = 0;
  for (const int32_t country : countries)
  {
    // The separator depends on the position: three countries read "A, B and C". Before B index + 1
    // is 2 and a comma is used, before C it is 3, equal to the count, and the localised word is
    // used. Two countries get no comma.
    if (index > 0)
      text += index + 1 == count ? CString(" ") + L("AND") + " " : CString(", ");
    const CCountry* object = state.GetCountry(country);
    text += CString(YELLOW) + (object != nullptr ? object->GetName() : CString()) + WHITE;
    ++index;
  }
  return text;
}

void AppendRequests(CCurrentGameState& state, const CProvince& province, CString& main)
{
  const int32_t player = state.GetLocalCountry().GetIndex();
  const CCountry* playerCountry = state.GetLocalCountry().GetCountry();
  const CCountry* controller = province.GetController().GetCountry();
  const bool sameFaction = (playerCountry != nullptr ? playerCountry->GetFaction() : nullptr) ==
                           (controller != nullptr ? controller->GetFaction() : nullptr);
  // One purpose is chosen for the whole province and reused for each request, whichever direction
  // it goes.
  const CString purpose = L(sameFaction ? "OL_AO_DEFEND" : "OL_AO_ATTACK");
  const CString place = CString(YELLOW) + province.GetName() + WHITE + ".";
  // A null result means no requests for this player. Requests to the player put the asking
  // countries before the verb, those from the player put the asked countries after it, so the two
  // loops join their pieces in a different order.
  if (const CList<SAlliedObjectiveRequest>* to = state.GetRequestsTo(player))
    for (const SAlliedObjectiveRequest& request : *to)
      if (request.provinceId == province.GetId() && !request.countries.IsEmpty())
        main += CString("\n") + RequestCountries(state, request.countries) + L("OL_AO_THEY_REQUEST") + purpose + place;
  if (const CList<SAlliedObjectiveRequest>* from = state.GetRequestsFrom(player))
    for (const SAlliedObjectiveRequest& request : *from)
      if (request.provinceId == province.GetId() && !request.countries.IsEmpty())
        main += CString("\n") + L("OL_AO_WE_REQUEST") + RequestCountries(state, request.countries) + purpose + place;
}
} // namespace

namespace
{
// The owner's nuclear forces take the whole tooltip while no target is being chosen: the name line, the trailing
// lines and the id give way to them.
SToolTipText GetNuclearForcesTooltip(const CProvince& province)
{
  SToolTipText tip;
  // A province without a valid owner yields an empty tooltip, because the caller returns this
  // result as it stands.
  const CCountry* owner = province.GetOwner().IsValid() ? province.GetOwner().GetCountry() : nullptr;
  if (owner == nullptr)
    return tip;
  const CNuclearForces& forces = owner->GetNuclearForces();
  // The total adds the three kinds that the detail text then lists one by one, so a new kind has
  // to be added in both places.
  tip.title = CString("\n") + L("TOTAL_WARHEADS") + " " + YELLOW +
              I(forces.GetICBMs() + forces.GetSLBMs() + forces.GetNukes()) + WHITE;
  // Forces without nuclear power have no rank.
  tip.title += CString("\n") + L("NUCLEAR_RANK") + " " +
               (forces.GetNuclearPower().GetRaw() != 0 ? CString(YELLOW) + I(forces.GetNuclearRank()) + WHITE
                                                        : L("NO_NUCLEAR_STR"));
  tip.text = CString("\n") + L("TOTAL_ICBM_SALVOES") + ": " + YELLOW + I(forces.GetICBMs()) + WHITE;
  tip.text += CString("\n") + L("TOTAL_SLBM_SALVOES") + ": " + YELLOW + I(forces.GetSLBMs()) + WHITE;
  tip.text += CString("\n") + L("TOTAL_BOMBER_NUKE_SALVOES") + ": " + YELLOW + I(forces.GetNukes()) + WHITE;
  return tip;
}

// While a nuclear target is chosen: the province's missile silo, its launch time and its loading.
void AppendSilo(const CCurrentGameState& state, const CProvince& province, SToolTipText& tip)
{
  const CSpecialBuilding* silo = province.GetProvinceEconomy().GetSpecialBuilding();
  // Only a building whose template has the special building type and which has a model is
  // described. These tests come first since the lines below use template and model without
  // checking again.
  if (silo == nullptr || silo->GetTemplate() == nullptr ||
      silo->GetTemplate()->GetType() != KEYWORD_SPECIAL_BUILDING || silo->GetModel() == nullptr)
    return;
  const int32_t capacity = silo->GetTemplate()->GetAmmoStore();
  // The subunit may be missing even when the model is there, and the range is then given as zero.
  const CSubUnit* weapon = silo->GetSubUnit();
  tip.title += CString("\n") +
               L("SPEC_BUILDING_SLOTINFO",
                 {{"BUILDING", silo->GetName()},
                  {"UNIT", silo->GetModel()->GetDisplayName()},
                  {"SALVOES", I(capacity)},
                  {"RANGE", CString(weapon != nullptr ? weapon->GetDefinition().GetRange() : CFixedPoint())}});
  // The launch line is left out when the launch date equals the current date.
  if (!(silo->GetLaunchDate() == state.GetCurrentDate()))
    tip.text = L("ICBM_LAUNCH_TIME") + YELLOW + silo->GetLaunchDate().ToDisplayText(false, true) + WHITE;
  // A full silo has nothing to load, so no loading or empty line follows.
  if (silo->GetAmmo() >= capacity)
    return;
  // The owner is needed just for the warning about an empty silo. That appears if the silo is not
  // full, no reload is running and the owner's pool holds no uranium at all.
  const CCountry* owner = province.GetOwner().IsValid() ? province.GetOwner().GetCountry() : nullptr;
  if (silo->GetReloadDays() > 0)
    tip.text += CString("\n") +
                L("SILO_LOADING",
                  {{"HOURS", I(GetDefine(DEFINE_MILITARY_SILO_RELOADING_TIME).GetRaw() / 1000 - silo->GetReloadDays())}});
  else if (owner != nullptr && owner->GetPool().Get(GOODS_URANIUM).GetRaw() == 0)
    tip.text += CString("\n") + RED + L("SILO_EMPTY") + WHITE;
}
} // namespace

// Without a target the result is empty. Otherwise the title starts with either army movement or
// the province name, the map mode adds its own part, and the common lines close it. Two cases can
// bypass the common lines: a completed army movement and the nuclear forces.
SToolTipText GetProvinceTooltip(const CProvince& province, const CProvince* target, int32_t mapMode,
                                const SProvinceTooltipContext& context)
{
  SToolTipText tip;
  if (target == nullptr)
    return tip;
  // Modes run from 0 to 23. The assertion reports a bad value, and the return keeps it from
  // reaching the rest of the function when the assertion does not stop the program.
  if (mapMode < 0 || mapMode > 23)
  {
    KESTREL_ASSERT(mapMode >= 0 && mapMode <= 23);
    return tip;
  }
  CCurrentGameState& state = *CCurrentGameState::GetInstance();

  // A selected army's movement comes first; with its arrival estimate it is the whole tooltip.
  if (!context.selection.empty() && context.selection.front() != nullptr)
  {
    // Only the first selected object counts here. The range test needs the selection kinds between
    // SELECTION_ARMY and SELECTION_AIR to remain in sequence, and IsArmy() then narrows it to
    // armies.
    const CSelectable* first = context.selection.front();
    const int32_t kind = first->GetSelectionKind();
    const auto* army = kind >= SELECTION_ARMY && kind <= SELECTION_AIR ? dynamic_cast<const CUnit*>(first) : nullptr;
    if (army != nullptr && army->IsArmy() &&
        AppendArmyMovement(province, *target, *army, context, tip.title))
      return tip;
  }

  // Appending rather than assigning keeps whatever AppendArmyMovement wrote before it returned
  // false.
  tip.title += province.GetName();
  if (IsLandProvince(province) && province.GetOwner().GetIndex() != 0)
    tip.title += CString(" (") + province.GetOwner().GetName() + ")";

  // Each mode appends to the tooltip begun above. Modes that share a display are stacked as two
  // labels on one body.
  switch (mapMode)
  {
  case 0:
  case 13:
    AppendOwnershipLabels(province, tip.title);
    AppendTerrain(province, tip);
    break;
  case 1:
    AppendOwnershipLabels(province, tip.title);
    break;
  case 2:
    AppendDiplomacy(state, province, tip.title);
    break;
  case 3:
    AppendRegions(province, tip);
    break;
  case 4:
    AppendSupply(state, province, tip);
    break;
  case 5:
    // Infrastructure is stored as a fraction and multiplied by 100 for display, so 0.75 reads as
    // 75 percent. Under the fog it needs level 1.
    if (PassesIntel(state, province, 1))
      tip.title += CString("\n") + CString(province.GetInfrastructure() * CFixedPoint(100), 2) + "%";
    break;
  case 6:
    AppendIntelligence(state, province, context.spyTargeting, tip);
    break;
  case 7:
    tip.title += CString("\n") + L("ECONOMY_POINTS") + ": " + I(province.GetPoints());
    break;
  case 8:
  case 17:
    AppendTheatre(province, tip.title);
    break;
  case 10:
    AppendResource(state, province, tip.title);
    break;
  case 11:
    SetWeather(province, tip.title);
    break;
  case 12:
    AppendRebels(state, province, tip);
    break;
  case 18:
    AppendAirMissions(state, province, tip.title);
    break;
  case 19:
    AppendNavalRaids(state, province, tip.title);
    break;
  case 23:
    AppendAIData(state, province, tip);
    break;
  case 22:
    // Leaves the function directly, so name, distances, requests and id are absent. While a target
    // is chosen, the silo is added to the usual tooltip instead.
    if (!context.nuclearTargeting)
      return GetNuclearForcesTooltip(province);
    AppendSilo(state, province, tip);
    break;
  // Modes 9, 14, 15, 16, 20 and 21 have no part of their own and show just the name and the common
  // lines.
  default:
    break;
  }

  AppendBaseDistances(province, context, tip.title);
  // The two modes that count air and naval battles leave out the objective requests.
  if (mapMode != 18 && mapMode != 19)
    AppendRequests(state, province, tip.title);
  tip.title += CString("\n# ") + I(province.GetId());
  return tip;
}

// Lists the sources of attrition for one regiment. A subunit that is not a regiment gives an empty
// text, and friendly land away from the front gives a single sentence. Otherwise each source adds
// its own line, most of them scaled by one common factor.
CString GetAttritionTooltip(const CProvince& province, const CSubUnit& regiment)
{
  if (!regiment.IsRegiment())
    return CString();
  const CCountry* owner = province.GetOwner().IsValid() ? province.GetOwner().GetCountry() : nullptr;
  // Friendship is asked of the province's owner toward the regiment's owner. A province without an
  // owner is therefore treated as hostile.
  const bool friendly = owner != nullptr && owner->IsFriend(regiment.GetOwnerTag(), true);
  if (friendly && !IsFrontProvince(province, false))
    return L("IN_FRIENDLY_FOR_ATT");
  CString text = L(friendly ? "IN_FRONT_PROV_ONLY_10" : "IN_HOSTILE_FOR_ATT");
  // At a friendly front a tenth of the attrition applies, as raw 100 is 0.1; on hostile ground it
  // applies in full.
  const CFixedPoint factor = friendly ? CFixedPoint::FromRaw(100) : CFixedPoint::One();
  text += province.GetProvinceModifier().GetValueBreakdownText(MODIFIER_ATTRITION, factor);
  auto line = [&text](const CString& name, CFixedPoint value, const char* unit)
  { text += name + ": " + YELLOW + "+" + CString(value, 2) + unit + WHITE + "\n"; };

  // The missing part of the infrastructure is what costs. At 0.4 the gap is 0.6, which gives 0.60
  // on hostile ground and 0.06 at a friendly front.
  const CFixedPoint infrastructure = (CFixedPoint::One() - province.GetEffectiveInfrastructure()) * factor;
  if (infrastructure != CFixedPoint())
    line(L("ATTR_INFRA"), infrastructure, "");
  const CWeather& weather = province.GetWeather();
  // The leader's trait value is added only below zero degrees and only if the regiment belongs to
  // a unit. It joins the sum before scaling, so the factor reduces both parts alike.
  CFixedPoint winter = weather.GetAttritionFactor();
  if (weather.GetTemperature() < CFixedPoint() && regiment.GetUnit() != nullptr)
    winter += regiment.GetUnit()->GetLeaderTraitValue(6);
  winter = winter * factor;
  if (winter > CFixedPoint())
    line(L("ATTR_WEATHER"), winter, "");
  // The partisans' share is the same at the front as behind the enemy's lines.
  const CFixedPoint setting = GetDefine(DEFINE_MILITARY_PARTISAN_BASED_ATTRITION);
  if (setting > CFixedPoint())
    text += L("PARTISAN_ATTRITION", {{"ATTR", CString(GetRevoltRisk(province) / 100 * setting, 2)},
                                     {"SETTING", CString(setting)}}) +
            "\n";
  const CTerrain* terrain = province.GetTemplate() != nullptr ? province.GetTemplate()->GetTerrain() : nullptr;
  if (terrain != nullptr)
  {
    // The regiment's own terrain modifier and the terrain's attrition are summed before the sign
    // is tested. With 0.20 from the terrain and -0.05 from the regiment, 0.15 remains, or 0.015 at
    // a friendly front; a sum of zero or less gives no line.
    const CFixedPoint part =
        (regiment.GetDefinition().GetTerrainModifiers(*terrain).GetAttrition() + terrain->GetAttrition()) * factor;
    if (part > CFixedPoint())
      line(terrain->GetName(), part, "");
  }
  // The technology value is not multiplied by the factor. It is displayed as a percentage, so 0.05
  // reads as 5 percent, and a regiment without a country has none.
  const CCountry* country = regiment.GetCountry();
  const CFixedPoint technology =
      country != nullptr ? country->GetTechnologyStatus().GetValue(KEYWORD_MAXIMUM_ATTRITION) : CFixedPoint();
  if (technology != CFixedPoint())
    line(L("ATTR_TECH"), technology * 100, "%");
  return text;
}
