/*
 * Fills a localised text's variables from the event scope and the current game state, then renders
 * it in the display grammar. The province is resolved before the country, because its controller
 * stands in for a scope that has no country. Variables whose country or province is missing are
 * left unset; without a game state the battle losses and the year are 0.
 */
#include "events/eventtext.h"

#include "country/country.h"
#include "map/continent.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"

namespace
{
const CString EMPTY_TAG("---");

CString NameOf(const CCountryTag& tag) { return tag.GetName(); }

CString SubUnitName(const CSubUnit* unit) { return unit != nullptr ? CString(unit->GetName()) : CString(); }
} // namespace

CString FormatEventText(const CEventScope& scope, const CString& key, const CString& ownerTag)
{
  LocalisedText text = GetText(STextLookupTag{"eventwindow.cpp", 0}, key);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Reads the root's own country field, not GetCountry, so a root that has only a province leaves
  // THISCOUNTRY unset.
  const CCountryTag& thisCountry = scope.GetRoot().country;
  if (thisCountry.IsValid())
    text.SetArgument(CString("THISCOUNTRY"), NameOf(thisCountry));
  if (scope.fromCountry.IsValid())
  {
    text.SetArgument(CString("FROMCOUNTRY"), NameOf(scope.fromCountry));
    text.SetArgument(CString("FROMCOUNTRY_ADJ"), scope.fromCountry.GetAdjective());
  }
  // An id outside the table names no province, however the scope came by it.
  const CProvince* province = state != nullptr && CEventScope::IsProvinceInTable(scope.province)
                                  ? state->GetProvince(scope.province)
                                  : nullptr;
  CCountryTag eventCountry = scope.country;
  if (!eventCountry.IsValid() && province != nullptr)
    eventCountry = province->GetController();
  if (eventCountry.IsValid())
  {
    const CString name = NameOf(eventCountry);
    text.SetArgument(CString("COUNTRY"), name);
    text.SetArgument(CString("COUNTRYNAME"), name);
    // A valid tag without a country object still gets its name above, but no title, adjective or
    // capital.
    if (CCountry* country = eventCountry.GetCountry())
    {
      for (const STextVariable& variable : country->GetTextVariables())
        if (variable.key == CString("MONARCHTITLE"))
          text.SetArgument(variable.key, variable.value);
      text.SetArgument(CString("COUNTRY_ADJ"), eventCountry.GetAdjective());
      const CProvince* capital = state != nullptr && CEventScope::IsProvinceInTable(country->GetCapitalId())
                                     ? state->GetProvince(country->GetCapitalId())
                                     : nullptr;
      text.SetArgument(CString("CAPITAL"), capital != nullptr ? capital->GetName() : CString());
    }
  }
  // The order must match the index GetLastBattleLoss takes: 0 fills LAND_WINNER_LOSSES, 3
  // AIR_LOSER_LOSSES.
  static const char* const LOSSES[] = {"LAND_WINNER_LOSSES", "LAND_LOSER_LOSSES",  "AIR_WINNER_LOSSES",
                                       "AIR_LOSER_LOSSES",   "NAVAL_WINNER_LOSSES", "NAVAL_LOSER_LOSSES"};
  for (int32_t index = 0; index < 6; ++index)
    text.SetArgument(CString(LOSSES[index]), state != nullptr ? state->GetLastBattleLoss(index) : 0);
  text.SetArgument(CString("PRIDE_SUNK"), SubUnitName(state != nullptr ? state->GetLastPrideSunk() : nullptr));
  text.SetArgument(CString("PRIDE_SINKER"), SubUnitName(state != nullptr ? state->GetLastPrideSinker() : nullptr));
  const int32_t hours = state != nullptr ? state->GetCurrentDate().GetHours() - CTorDate::EPOCH_HOURS : 0;
  // Integer division drops the hours and days left over: at 365 days a year, 8759 hours give year
  // 0 and 8760 give 1.
  text.SetArgument(CString("YEAR"), hours / 24 / CTorDate::DAYS_PER_YEAR);
  if (province != nullptr)
  {
    text.SetArgument(CString("PROVINCENAME"), province->GetName());
    const CRegion* region = province->GetRegion();
    text.SetArgument(CString("REGIONNAME"), region != nullptr ? region->GetName() : CString());
    const CContinent* continent = province->GetContinent();
    text.SetArgument(CString("CONTINENTNAME"), continent != nullptr ? continent->GetName() : CString());
    // An explicit ownerTag wins over the province's owner. When no country is found for it, the
    // letters themselves are printed. Without a province ownerTag has no effect.
    const CCountryTag owner =
        ownerTag != EMPTY_TAG ? CCountryTag::Find(ownerTag.GetCharPtr()) : province->GetOwner();
    text.SetArgument(CString("OWNERNAME"), ownerTag != EMPTY_TAG && !owner.IsValid() ? ownerTag : NameOf(owner));
  }
  return text.ToString(GetDisplayGrammar());
}
