// The top bar's tooltips: a key's text for most elements, and for the stocks, money, manpower, dissent, unity and
// the wars the figures the bar's numbers come from.
#include "screens/topbar.h"

#include "config/defines.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/countrygdp.h"
#include "economy/distributionsetting.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "economy/worldmarket.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "gui/listbox.h"
#include "modifier/modifier.h"
#include "modifier/staticmodifier.h"
#include "nuclear/doomsdayclock.h"
#include "province/province.h"
#include "screens/ingamescreen.h"
#include "screens/wariconentry.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstring>
#include <string>

namespace
{
// For texts without arguments; those that need some are fetched with GetText and filled in before
// ToString.
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Elements whose tooltip is two keys' texts, the first and the detailed one.
struct SKeyRow
{
  const char* element;
  const char* first;
  // Null for an element with no detailed text; the tooltip's second part then stays empty.
  const char* second;
};
// Searched only after the named branches of GetTooltip have failed to match, so a row for a name
// that has its own branch there would not be reached. Several elements may share a key, as the
// three research ones do.
constexpr SKeyRow KEY_ROWS[] = {
    {"icon_population", "POPULATION_IRO", "POPULATION_DRO"},
    {"icon_gdp", "GDP_IRO", "GDP_DRO"},
    {"int_sat_icon", "SATELLITES_IRO", "SATELLITES_DRO"},
    {"icon_raremat_small", "RAREMAT_IRO", "RAREMAT_DRO"},
    {"icon_oil_small", "CRUDE_OIL_IRO", "CRUDE_OIL_DRO"},
    {"icon_fuel", "FUEL_IRO", "FUEL_DRO"},
    {"defcon", "DEFCON_IRO", "DEFCON_DRO"},
    {"uranium_number", "URANIUM_NUM_IRO", "URANIUM_NUM_DRO"},
    {"int_sat_number", "SATELLITES_NUM_IRO", "SATELLITES_NUM_DRO"},
    {"icon_supplies", "SUPPLIES_IRO", "SUPPLIES_DRO"},
    {"icon_money", "MONEY_IRO", "MONEY_DRO"},
    {"icon_dissent", "DISSENT_IRO", "DISSENT_DRO"},
    {"icon_diplomacy", "DIPLOINF_IRO", "DIPLOINF_DRO"},
    {"icon_national_unity", "NATIONAL_UNITY_IRO", "NATIONAL_UNITY_DRO"},
    {"int_spy_icon", "SPIES_NUM_IRO", "SPIES_NUM_DRO"},
    {"icon_uranium", "URANIUM_IRO", "URANIUM_DRO"},
    {"icon_manpower", "MANPOWER_IRO", "MANPOWER_DRO"},
    {"icon_prestige", "DIPLOINF_IRO", "DIPLOINF_DRO"},
    {"economy_moneychange", "TOPBAR_BALANCE", nullptr},
    {"tech_proj_icon", "TOPBAR_RESEARCH", nullptr},
    {"tech_progress_text", "TOPBAR_RESEARCH", nullptr},
    {"tech_proj_text", "TOPBAR_RESEARCH", nullptr},
    {"arms_progress_text", "TOPBAR_PROD", nullptr},
    {"arms_proj_icon", "TOPBAR_PROD", nullptr},
    {"arms_proj_text", "TOPBAR_PROD", nullptr},
    {"topbarbutton_statistics", "M_LEDGER_BUTTON", nullptr},
    {"button_speedup", "TOPBAR_INCREASE_SPEED", nullptr},
    {"button_speeddown", "TOPBAR_DECREASE_SPEED", nullptr},
    {"topbar_menubutton", "TOPBAR_MAINMENU", nullptr},
};

// A key's text, ": ", the value in the colour, "§W" and the end.
CString Line(const char* key, const char* colour, const CFixedPoint& value, int32_t decimals, const char* end)
{
  // The colour is put directly before the number, so it may end in a sign: "§G+" from SignColour
  // writes the plus as well. The closing "§W" keeps the colour from running into the text that
  // follows.
  return Localised(key) + ": " + colour + CString(value, decimals) + "\xA7W" + end;
}

// The production, services and consumption taxes of the money tooltip.
CString TaxLines(const CCountry& country)
{
  // The rates are read from the country's GDP. The last line ends in two line breaks, which leaves
  // an empty line below the block.
  const CCountryGDP& gdp = country.GetGDP();
  return Line("PROD_TAX_PCT", "\xA7Y", gdp.GetProductionRate(), 2, "\n") +
         Line("SERVICES_TAX_PCT", "\xA7Y", gdp.GetServicesRate(), 2, "\n") +
         Line("CONS_TAX_PCT", "\xA7Y", gdp.GetConsumptionRate(), 2, "\n\n");
}

// A sum shown with "§G+" when it is not negative, else "§R".
const char* SignColour(const CFixedPoint& value) { return value < CFixedPoint() ? "\xA7R" : "\xA7G+"; }

// Fuel's or supplies' market: what is on offer to the country and the price, then the local supply price.
CString MarketLines(const CCountry& country, int32_t goods)
{
  // Goods are turned into a market number in two steps: the good gives the place of its template,
  // and that template gives its own index, which the world market uses.
  const CEconomyGoodsTemplateDataBase* templates = CEconomyGoodsTemplateDataBase::GetInstance();
  const int32_t mapped = templates != nullptr ? templates->GetTemplateIndexForGood(goods) : -1;
  // A negative place is raised to 0, so a good with no mapping takes the first template. Without
  // templates at all the market number is 0.
  const CEconomyGoodsTemplate* goodsTemplate = templates != nullptr ? templates->GetTemplate(std::max(mapped, 0)) : nullptr;
  const int32_t market = goodsTemplate != nullptr ? goodsTemplate->GetIndex() : 0;
  const CWorldMarket& world = *CWorldMarket::GetInstance();
  // The amount depends on the country asking, while the price below is the market's alone.
  const CFixedPoint amount = world.GetAvailableOffers(country.GetCountryTag().GetIndex(), market);
  // The amount on offer is green when above 0 and red otherwise, followed by the price in yellow.
  // The local supply price comes from a define, so it is the same under fuel and supplies and for
  // every country.
  return Localised("SUPPLYFUEL_MARKET") + (amount > CFixedPoint() ? "\xA7G" : "\xA7R") + CString(amount, 2) +
         "\xA7W / \xA7Y" + CString(world.GetPrice(market), 2) + "\xA7W\n" + Localised("LOCAL_SUPPLY_PRICE") +
         ": \xA7G" + CString(GetDefine(DEFINE_ECONOMY_LOCAL_SUPPLY_PRICE_FACTOR), 2) + "\xA7W\n";
}

// The GDP's three sector parts and their sum.
CString GdpLines(const CCountry& country)
{
  // The same three bases that GDPTotal adds up for the number on the bar; the two sums must change
  // together or the tooltip would explain a different figure. Only the factory part and the total
  // take a colour by sign, the other two are plain green.
  const CCountryGDP& gdp = country.GetGDP();
  const CFixedPoint factory = gdp.GetBase(CCountryGDP::PRODUCTION);
  const CFixedPoint services = gdp.GetBase(CCountryGDP::SERVICES);
  const CFixedPoint consumer = gdp.GetBase(CCountryGDP::CONSUMPTION);
  const CFixedPoint total = factory + services + consumer;
  return Line("ECO_INCOME", SignColour(factory), factory, 2, "\n") + Line("SERVICE_VALUE", "\xA7G", services, 2, "\n") +
         Line("CONSUMPTION_VALUE", "\xA7G", consumer, 2, "\n") + Line("GDP_VALUE", SignColour(total), total, 2, "\n");
}

// The people the country's provinces gained since their last count, and the growth modifier.
void PopulationTexts(const CCountry& country, SToolTipText& tip)
{
  // Uses the state only if there is one; without it the growth stays 0, which is shown in green
  // like a gain.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  int64_t growth = 0;
  if (state != nullptr)
    for (const int32_t id : country.GetOwnedProvinces())
      if (const CProvince* province = state->GetProvince(id))
        growth += province->GetPopulation().GetTotalPopulation() - province->GetPopulation().GetPreviousTotal();
  // Held within 32 bits before the cast, which could otherwise turn a large gain into a loss: a
  // growth of 3000000000 is shown as 2147483647.
  const int32_t shown = static_cast<int32_t>(std::clamp<int64_t>(growth, INT32_MIN, INT32_MAX));
  LocalisedText first = GetText(TEXT_TAG, CString("POPULATION_NUM_IRO"));
  first.SetArgument(CString("POP"), CString(shown < 0 ? "\xA7R" : "\xA7G") + FormatLargeNumber(shown, 2) + "\xA7W");
  tip.title = first.ToString(GetDisplayGrammar());
  LocalisedText second = GetText(TEXT_TAG, CString("POPULATION_NUM_DRO"));
  // One is passed as the scale, so the modifier's value is written as it stands.
  second.SetArgument(CString("GROWTH"),
                     country.GetGlobalModifier().GetValueText(MODIFIER_POPULATION_GROWTH, CFixedPoint::One()));
  tip.text = second.ToString(GetDisplayGrammar());
}

// The major-power rating with its parts, the rank and the prestige.
void RatingTexts(const CCountry& country, SToolTipText& tip)
{
  // Serves the flag, the rank and the rank's background alike. The arguments must be set before
  // ToString builds the text, and their names must match those used in the localised text.
  LocalisedText first = GetText(TEXT_TAG, CString("MAJOR_RATING_IRO"));
  first.SetArgument(CString("COUNTRY"), country.GetName());
  // A country may have no acting capital; the argument is then set to an empty name.
  const CProvince* capital = country.GetActingCapitalLocation();
  first.SetArgument(CString("CAPITAL"), capital != nullptr ? capital->GetName() : CString());
  first.SetArgument(CString("PRESTIGE"), CString(country.GetPrestige(), 2));
  first.SetArgument(CString("MAJOR"), CString(country.IsMajor() ? "is" : "is not"));
  first.SetArgument(CString("MAX"), CString(10));
  first.SetArgument(CString("ECONOMY"), CString(country.GetEconomyRating(), 1));
  first.SetArgument(CString("MILITARY"), CString(country.GetMilitaryRating(), 1));
  first.SetArgument(CString("DIPLOMACY"), CString(country.GetDiplomacyRating(), 1));
  first.SetArgument(CString("RANK"), CString(country.GetMajorRank()));
  first.SetArgument(CString("PRESTIGEGAIN"), CString(country.GetPrestigeGain(), 2));
  tip.title = first.ToString(GetDisplayGrammar());
  LocalisedText second = GetText(TEXT_TAG, CString("MAJOR_RATING_DRO"));
  second.SetArgument(CString("PRESTIGEMOD"), country.GetGlobalModifier().GetValueText(MODIFIER_PRESTIGE, CFixedPoint::One()));
  tip.text = second.ToString(GetDisplayGrammar());
}

// What the clock does to every country: the static doomsday modifier scaled by the minutes it has run down, as each
// country adds it to its modifiers.
CString DoomsdayModifierText()
{
  // Without the table or its entry there is nothing to list, and the tooltip keeps only the texts
  // around it.
  const CStaticModifierTable* table = GetStaticModifiers();
  const CStaticModifier* source = table != nullptr ? table->GetNamed(STATIC_DOOMSDAY_CLOCK) : nullptr;
  if (source == nullptr)
    return CString();
  CStaticModifier scaled;
  // At 17 the factor is 0 and the modifier has no weight; at 12 it counts 17 - 12 = 5 times. The
  // scaled values go into a local modifier, so the shared table entry stays as it is.
  scaled.AssignScaled(*source, CFixedPoint(17) - CFixedPoint(CDoomsdayClock::Get()));
  return scaled.BuildFullTooltip();
}

// The war text: "TOPBAR_WAR", a blank and the enemies in red; "TOPBAR_PEACE" without one.
CString WarText(const CCountry& country)
{
  // Each enemy is added with a leading ", " and the first one's two characters are cut off at the
  // end, so two enemies read "§RA§W, §RB§W". The cut comes after the check for an empty string,
  // which stands for peace.
  CString enemies;
  for (const std::unique_ptr<CDiplomacyStatus>& status : country.GetDiplomacyList())
    if (status != nullptr && status->HasWar())
      if (const CCountry* target = status->GetTarget().GetCountry())
        enemies += CString(", \xA7R") + target->GetName() + "\xA7W";
  if (enemies.IsEmpty())
    return Localised("TOPBAR_PEACE");
  return Localised("TOPBAR_WAR") + " " + enemies.Mid(2, -1);
}
} // namespace

// The element's name picks the answer: first the branches with computed figures, then the key
// table, and last the war list, which can replace the title. The texts are built from the
// country's state at the moment of the call, so they can be newer than the numbers Update last
// wrote.
SToolTipText CTopBar::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CCountry* country = m_Screen.GetPlayerTag().GetCountry();
  // With no element or no country the empty tooltip is returned.
  if (element == nullptr || country == nullptr)
    return tip;
  const CString name = element->GetName();
  const bool exiled = country->IsGovernmentInExile();
  if (name == "fuel_number" || name == "supplies_number")
  {
    // In exile both texts stay empty, in step with the dashes Update shows for these two stocks.
    const int32_t goods = name == "fuel_number" ? GOODS_FUEL : GOODS_SUPPLIES;
    if (!exiled)
    {
      tip.title = country->GetIncomeTooltip(goods);
      tip.text = MarketLines(*country, goods);
    }
  }
  else if (name == "money_number")
  {
    tip.title = country->GetIncomeTooltip(2);
    tip.text = TaxLines(*country);
  }
  else if (name == "int_spy_number")
    tip.title = country->GetIncomeTooltip(9);
  else if (name == "dissent_number")
    tip.title = country->GetDissentTooltip();
  else if (name == "national_unity_number")
    tip.title = country->GetNationalUnityTooltip();
  else if (name == "manpower_number")
  {
    // The figures are filled in one by one, and the day's use only if the slider really is the
    // reinforcement one; with another type the cast gives null and that argument is not set.
    LocalisedText details = GetText(TEXT_TAG, CString("MANPOWER_DETAILS_IRO"));
    details.SetArgument(CString("AVAILIBLE"), CString(country->GetManpower(), 1));
    details.SetArgument(CString("MAX"), CString(country->GetMaxManpower(), 1));
    details.SetArgument(CString("NEED"), CString(country->GetReinfManpowerNeeded(), 1));
    details.SetArgument(CString("DRAFT"), CString(country->GetFreeManpower(), 1));
    details.SetArgument(CString("USED"), CString(country->GetManpowerInUnits(), 1));
    // What the reinforcement slider's walk drew from the pool today.
    if (const auto* reinforcement = dynamic_cast<const CDistributeReinforcement*>(
            &country->GetSlider(CDistributionSetting::REINFORCEMENT)))
      details.SetArgument(CString("DAILYUSED"), CString(reinforcement->GetManpowerUsedToday(), 1));
    tip.title = details.ToString(GetDisplayGrammar());
  }
  else if (name == "population_number")
    PopulationTexts(*country, tip);
  else if (name == "gdp_number")
    tip.title = GdpLines(*country);
  else if (name == "player_flag" || name == "prestige" || name == "prestige_bg")
    RatingTexts(*country, tip);
  else if (name == "prestige_number")
  {
    LocalisedText daily = GetText(TEXT_TAG, CString("DIPLOINF_DAILY"));
    // A twelfth of the yearly points, raised by the country's modifier: 12 a year and a modifier
    // of 0.25 give 1 * 1.25 = 1.25. The figure is monthly, although the text's key speaks of a
    // day.
    const CFixedPoint monthly = GetDefine(DEFINE_DIPLOMACY_YEARLY_DIPLO_POINT) / 12 *
                                (CFixedPoint::One() + country->GetGlobalModifier().GetValueFlexible(MODIFIER_DIPLOMATIC_POINT));
    daily.SetArgument(CString("MONTHLY"), CString(monthly, 2));
    tip.title = daily.ToString(GetDisplayGrammar());
  }
  else if (name == "doomsday_clock_overlay")
  {
    // Bound to the overlay's name, not to "doomsday_clock", the icon whose frame the bar sets. The
    // clock's value is passed unscaled.
    LocalisedText first = GetText(TEXT_TAG, CString("DOOMSDAY_CLOCK_IRO"));
    first.SetArgument(CString("MIN"), CString(CDoomsdayClock::Get()));
    tip.title = first.ToString(GetDisplayGrammar());
    tip.text = Localised("DOOMSDAY_CLOCK_DRO") + "\n\n" + DoomsdayModifierText();
  }
  else if (name == "pol_election_year")
    tip.title = Localised(country->HasNoElection() ? "TOPBAR_SUSPEND" : "TOPBAR_ELECTION");
  else if (name == "pause_bg")
    tip.title = Localised(m_Screen.IsPaused() ? "PAUSE_RESUME" : "TOPBAR_PAUSE");
  else if (name == "diplo_status" || name == "diplo_peace")
    tip.title = WarText(*country);
  else
  {
    for (const SKeyRow& row : KEY_ROWS)
      if (name == row.element)
      {
        // The first row with the name wins and the search stops there; an element in no row keeps
        // empty texts.
        tip.title = Localised(row.first);
        if (row.second != nullptr)
          tip.text = Localised(row.second);
        break;
      }
  }
  // A war entry's flag tells the wars, whatever a row gave.
  if (const CGuiListbox* wars = m_Window != nullptr ? m_Window->GetListbox("diplo_status") : nullptr)
    for (int32_t index = 0; index < wars->GetItemCount(); ++index)
      if (const auto* entry = dynamic_cast<const CWarIconEntry*>(wars->GetItem(index)); entry != nullptr && entry->Contains(element))
      {
        // Found by asking each war entry whether it contains the element, since the flag's own
        // name is not among the branches above. Only the title is replaced; list items of another
        // type are passed over.
        tip.title = WarText(*country);
        break;
      }
  return tip;
}
