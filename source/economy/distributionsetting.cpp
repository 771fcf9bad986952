/*
 * Runs a country's budget sliders for a day and explains them in tooltips. Infrastructure and
 * investment spend a share of the available budget, while reinforcement, upgrade and production
 * spend a share of the need that their previous Spend left in a member, so each walk both uses the
 * old need and finds the next one. Military upkeep totals the cost of the units and scales their
 * organisation by its share. The tooltips read the members the last Spend filled. Sums run in
 * thousandths held in 64-bit integers, where each division truncates, so the order of the factors
 * is part of the result.
 */
#include "economy/distributionsetting.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/buildcost.h"
#include "country/constructionbudget.h"
#include "country/country.h"
#include "country/provincewalk.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/controlledprovinces.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "modifier/modifierlines.h"
#include "politics/minister.h"
#include "politics/policy.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// G and R are no hexadecimal digits, so the escape ends before them; a letter from A to F placed
// there would be taken into the escape and needs a split literal.
constexpr const char* GREEN = "\xA7G";
constexpr const char* RED = "\xA7R";

// The fixed properties of a slider kind, copied into each slider when it is made. needBased
// decides what a share is a share of: the slider's own need when set, the country's available
// budget when not.
struct SSliderTraits
{
  bool fixedExpense;
  bool needBased;
  int32_t aiFocus;
};

// Indexed by EKind without a check, so the rows must follow the order of the enumeration and a new
// kind needs its row at the same place.
constexpr SSliderTraits SLIDER_TRAITS[CDistributionSetting::KIND_COUNT] = {
    {false, false, 0}, // infrastructure
    {false, false, 2}, // investment: factory building
    {false, true, 0},  // upgrade
    {false, true, 0},  // reinforcement
    {true, true, 0},   // military upkeep
    {true, false, 0},  // research
    {false, true, 1},  // production: units
};

const char* Colour(bool covered) { return covered ? GREEN : RED; }

// The investment slider's focuses that put money into the pool.
constexpr int32_t AIF_INVESTMENT_FACTORY_BUILD = 2;
// These two values must stay equal to AIF_investment_factory_build and
// AIF_investment_special_build in the Lua table below, as both describe the same focus number.
constexpr int32_t AIF_INVESTMENT_SPECIAL_BUILD = 3;

// A share as a percentage for the tooltips: share x 100 in thousandths, no decimals.
CString Percent(CFixedPoint64 share) { return CString(CFixedPoint64::FromRaw(share.GetRaw() * 100).ToFixedPoint(), 0); }

// Each row is a group, a name and a value. The focus numbers have a meaning only within their
// group: 1 is units for the production slider but upgrades for the investment slider. The numof
// row gives the count of kinds and is no slider itself.
const SDistributionLuaConstant DISTRIBUTION_LUA_CONSTANTS[] = {
    {"ProductionCategory", "_PRODUCTION_INFRASTRUCTURE_", CDistributionSetting::INFRASTRUCTURE},
    {"ProductionCategory", "_PRODUCTION_INVESTMENT_", CDistributionSetting::INVESTMENT},
    {"ProductionCategory", "_PRODUCTION_UPGRADE_", CDistributionSetting::UPGRADE},
    {"ProductionCategory", "_PRODUCTION_REINFORCEMENT_", CDistributionSetting::REINFORCEMENT},
    {"ProductionCategory", "_PRODUCTION_EXPENSES_", CDistributionSetting::EXPENSES},
    {"ProductionCategory", "_PRODUCTION_RESEARCH_", CDistributionSetting::RESEARCH},
    {"ProductionCategory", "_PRODUCTION_PRODUCTION_", CDistributionSetting::PRODUCTION},
    {"ProductionCategory", "_PRODUCTION_numof_", CDistributionSetting::KIND_COUNT},
    {"AIFocus_Production", "AIF_prod_unit", 1},
    {"AIFocus_Production", "AIF_prod_installation", 2},
    {"AIFocus_Investment", "AIF_investment_upgrade", 1},
    {"AIFocus_Investment", "AIF_investment_factory_build", 2},
    {"AIFocus_Investment", "AIF_investment_special_build", 3},
    {"AIFocus_Investment", "AIF_investment_nuclear_build", 4},
};

// The method names are plain text that the compiler does not check against the class, so a renamed
// method has to be renamed here as well.
const SLuaMember DISTRIBUTION_LUA_MEMBERS[] = {
    {"GetNeeded", "(self)", "CDistributionSetting::GetNeeded"},
    {"GetPercentage", "(self)", "CDistributionSetting::GetPercentage"},
    {"GetAIFocus", "(self)", "CDistributionSetting::GetAIFocus"},
};
} // namespace

CDistributionSetting::CDistributionSetting(CCountry& country, EKind kind)
    : m_Country(country),
      m_Kind(kind),
      m_AIFocus(SLIDER_TRAITS[kind].aiFocus),
      m_FixedExpense(SLIDER_TRAITS[kind].fixedExpense),
      m_NeedBased(SLIDER_TRAITS[kind].needBased)
{
}

// Books nothing. The Spend methods of the sliders below also return zero: what they did is left in
// their members and in the country, not in the result.
CFixedPoint64 CDistributionSetting::Spend(CFixedPoint64, bool) { return CFixedPoint64(); }

CString CDistributionSetting::GetNeedText() const
{
  return Localised("SLIDER_NEED") + CString(GetNeeded().ToFixedPoint(), 2);
}

// The comparison is made in thousandths, so that a difference too small for a CFixedPoint does not
// turn a covered need red. The sliders whose share is taken of their need override this, as the
// budget plays no part in theirs.
const char* CDistributionSetting::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((GetBudget() * share).ToFixedPoint() >= GetNeeded().ToFixedPoint());
}

// Cuts the share only at the top, and only when the maximum is above 0: a maximum of 0 means no
// limit. With a maximum of 0.750 a share of 0.900 is stored as 0.750; with a maximum of 0 it is
// stored as 0.900.
void CDistributionSetting::SetPercentage(CFixedPoint64 share)
{
  const CFixedPoint maximum = GetMaximum();
  const CFixedPoint64 limit = CFixedPoint64::FromFixedPoint(maximum);
  m_Share = maximum > CFixedPoint() && share > limit ? limit : share;
}

// The amount that a share of one stands for. A budget passes through single precision here, as it
// does in GetPlannedSpending, so both start from the same rounded value.
CFixedPoint CDistributionSetting::GetBaseAmount() const
{
  return m_NeedBased ? GetWholeNeed() : CFixedPoint(m_Country.GetAvailableBudget().Get());
}

// Share times base in single precision: a share of 0.25 of an available budget of 80 plans 20. The
// Spend methods of infrastructure and investment call this again instead of taking an amount from
// the caller, so a change to its rounding changes what they spend as well as what is planned.
CFixedPoint CDistributionSetting::GetPlannedSpending() const
{
  const float base = m_NeedBased ? GetNeeded().Get() : m_Country.GetAvailableBudget().Get();
  return CFixedPoint(m_Share.Get() * base);
}

CFixedPoint64 CDistributionSetting::GetBudget() const { return CFixedPoint64::FromFixedPoint(m_Country.GetAvailableBudget()); }

// Each argument is a placeholder name with its finished text; the text is put together in the
// grammar of the display language only after all of them are set.
CString CDistributionSetting::Localised(const char* key,
                                        std::initializer_list<std::pair<const char*, CString>> arguments)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  for (const auto& [name, value] : arguments)
    text.SetArgument(CString(name), value);
  return text.ToString(GetDisplayGrammar());
}

CString CDistributionSetting::Money(CFixedPoint64 amount) { return Money(amount.ToFixedPoint()); }

CString CDistributionSetting::Money(CFixedPoint amount) { return CString(amount, 2) + "$"; }

SToolTipText CDistributionSetting::Tooltip(CString text)
{
  SToolTipText tooltip;
  tooltip.title = std::move(text);
  return tooltip;
}

// The share is not used: apart from the available budget, the figures are those of the last Spend
// and do not follow a slider that is being moved.
SToolTipText CDistributeInfrastructure::GetTooltip(CFixedPoint64 share) const
{
  return Tooltip(Localised("DCG_INFRA", {{"MAX", Money(GetCountry().GetAvailableBudget())},
                                         {"USE", Money(m_TodaysMoney)},
                                         {"UPKEEP", Money(m_UpkeepNeed)},
                                         {"IMPROVE", Money(m_Improvement)},
                                         {"BUILDINGS", CString(m_DamagedBuildings)}}));
}

namespace
{
// A building type's build time in whole days; a type built in no time counts as one day, as the repair
// divides by it.
int64_t BuildDays(const CCountry& country, const CBuilding* building)
{
  return std::max<int64_t>(1, country.GetBuildingBuildTime(building));
}

// Every building of the controlled provinces loses (current x shortfall) / INFRA_DAMAGE_TIME of its level.
void DecayBuildings(const CCountry& country, int64_t shortfall)
{
  // The shortfall is the unpaid part of the upkeep in thousandths. A damage time of 0 or less
  // switches the decay off, which also keeps it out of the division below.
  const int64_t time = GetDefine(DEFINE_ECONOMY_INFRA_DAMAGE_TIME).GetRaw();
  if (time <= 0)
    return;
  ForEachControlledProvince(country,
                            [shortfall, time](CProvince& province)
                            {
                              for (const std::unique_ptr<CProvinceBuilding>& record : province.GetBuildings())
                              {
                                if (record == nullptr)
                                  continue;
                                const int64_t current = record->GetCurrent().GetRaw();
                                // The first division undoes the scale of the product, the factor
                                // of 1000 prepares the division by a value that is itself in
                                // thousandths. A level of 5.000 with a shortfall of 250 and a time
                                // of 100.000 loses 5000 x 250 / 1000 = 1250, then 1250 x 1000 /
                                // 100000 = 12, so 0.012 of a level.
                                const int64_t loss = current * shortfall / 1000 * 1000 / time;
                                // Only the current level drops. The maximum stays, and the gap
                                // between them is what a later Spend counts as damage and repairs.
                                record->SetLevels(record->GetMax(),
                                                  CFixedPoint::FromSaturatedRaw(std::max<int64_t>(0, current - loss)));
                              }
                            });
}

// Each controlled province in list order, as ForEachControlledProvince: the upkeep's reads of a province (its
// building records, infrastructure values and population) are asked for a few provinces ahead.
template <typename TVisit> void ForEachUpkeepProvince(const CCountry& country, TVisit visit)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // The stages run at shrinking distances from the visited province, and each reads only through
  // what an earlier one has asked for. They change no result; a new read in the visit belongs in
  // the stage after the one that fetches its pointer.
  const auto far = [](const CProvince& province)
  {
    PrefetchProvinceLines(province);
    // Only slots of the modifier are read: the lines where their look-ups begin.
    PrefetchModifierSlots(province.GetProvinceModifier());
    // The buildings' list lies apart from the lines above: near reads it.
    PrefetchForRead(&province.GetBuildings());
  };
  const auto near = [](const CProvince& province)
  {
    PrefetchForRead(province.GetBuildings().data());
    PrefetchForRead(&province.GetPopulation());
    const CModifier& modifier = province.GetProvinceModifier();
    // GetEntry is asked only when the modifier has slots up to the global infrastructure one, as a
    // modifier may hold fewer.
    if (modifier.GetSlotCount() > MODIFIER_GLOBAL_INFRASTRUCTURE)
    {
      PrefetchForRead(&modifier.GetEntry(MODIFIER_INFRASTRUCTURE));
      PrefetchForRead(&modifier.GetEntry(MODIFIER_GLOBAL_INFRASTRUCTURE));
    }
  };
  const auto nearest = [](const CProvince& province)
  {
    for (const std::unique_ptr<CProvinceBuilding>& record : province.GetBuildings())
      PrefetchForRead(record.get());
  };
  ForEachListedProvince(*state, country.GetControlledIds(), far, near, nearest, visit);
}
} // namespace

// Pays in a fixed order: upkeep, then repairs, then new infrastructure from what is left. One walk
// first adds up the upkeep and the repair need, since neither share is known before the totals
// are. With 10 of money, 6 of upkeep and 3 of repairs, the repairs run in full and 1 goes into
// infrastructure; with 8 of repairs they run at half strength and nothing is left. If the upkeep
// itself is not covered, nothing is repaired and the buildings decay.
CFixedPoint64 CDistributeInfrastructure::Spend(CFixedPoint64, bool)
{
  CCountry& country = GetCountry();
  const CString& tag = country.GetCountryTag().GetTag();
  const bool incomeLog = IsLogCategoryEnabled(LOG_INCOME);
  // What the country booked as the slider's planned spending.
  const int64_t money = GetPlannedSpending().GetRaw();
  m_TodaysMoney = CFixedPoint::FromSaturatedRaw(money);
  // The totals are members that the walk adds to, so they must be cleared before it; otherwise the
  // previous day's needs would be counted again.
  m_UpkeepNeed = CFixedPoint64();
  m_RepairNeed = CFixedPoint64();
  m_DamagedBuildings = 0;
  m_Improvement = CFixedPoint();
  if (incomeLog)
    KLOG_AT("distributionsetting", __LINE__, LOG_INCOME) << "infra pass 1 for " << tag << ": " << m_TodaysMoney.ToScriptText()
                                                         << " needed: " << CString(m_UpkeepNeed.ToFixedPoint(), 3) << std::endl;
  const int64_t owned = GetDefine(DEFINE_ECONOMY_OWNED_PROVINCE_REPAIR).GetRaw();
  const int64_t controlled = GetDefine(DEFINE_ECONOMY_CONTROLLED_PROVINCE_REPAIR).GetRaw();
  // The provinces the walk visits are the country's to control: its building cost modifier, a look-up by name, is
  // read once.
  const int64_t costModifier = GetBuildCostModifier(country);
  const int32_t self = country.GetCountryTag().GetIndex();
  ForEachUpkeepProvince(
      country,
      [&](CProvince& province)
      {
        // The cost modifier read above belongs to this country, so it may stand in only where this
        // country is the controller; for another controller the province works out its upkeep
        // itself.
        m_UpkeepNeed += CFixedPoint64::FromFixedPoint(province.GetController().GetIndex() == self
                                                          ? CalcUpkeepUnder(province, costModifier)
                                                          : province.CalcUpkeep());
        if (incomeLog)
          KLOG_AT("distributionsetting", __LINE__, LOG_INCOME) << "needed infra upkeep " << tag << " name: "
                                                               << province.GetName()
                                                               << CString(m_UpkeepNeed.ToFixedPoint(), 3) << std::endl;
        const int64_t rate = province.GetOwner() == country.GetCountryTag() ? owned : controlled;
        for (const std::unique_ptr<CProvinceBuilding>& record : province.GetBuildings())
        {
          // A building at its full level needs no repair. With levels that are not negative, the
          // test also means that the maximum is above 0, which the division for the damage relies
          // on.
          if (record == nullptr || !(record->GetCurrent() < record->GetMax()))
            continue;
          const CBuilding* type = record->GetBuilding();
          // A building's cost spread over its build time and scaled by the repair rate: a cost of
          // 10.000, a rate of 500 and 100 days give 5000 x 1000 / 100000 = 50, so 0.050 a day. A
          // level of 4 out of 5 is a damage of 200, and adds 200 x 50 / 1000 = 0.010 to the repair
          // need.
          const int64_t dailyCost = int64_t{country.GetBuildCost(type).GetRaw()} * rate / 1000 * 1000 /
                                    (BuildDays(country, type) * 1000);
          const int64_t built = record->GetMax().GetRaw();
          const int64_t damage = (built - record->GetCurrent().GetRaw()) * 1000 / built;
          m_RepairNeed += CFixedPoint64::FromFixedPoint(CFixedPoint::FromSaturatedRaw(damage * dailyCost / 1000));
          ++m_DamagedBuildings;
        }
      });
  if (incomeLog)
    KLOG_AT("distributionsetting", __LINE__, LOG_INCOME) << "*total needed infra upkeep " << tag << ": "
                                                         << CString(m_UpkeepNeed.ToFixedPoint(), 2) << std::endl;
  // Compared in thousandths, the unit of the money. The decay branch gets the unpaid part: 8 of
  // upkeep with 6 of money is a shortfall of 2000 x 1000 / 8000 = 250.
  const int64_t upkeep = m_UpkeepNeed.ToFixedPoint().GetRaw();
  if (upkeep <= money)
  {
    const int64_t repairs = std::max<int64_t>(0, m_RepairNeed.ToFixedPoint().GetRaw());
    int64_t left = money - upkeep;
    if (left > 0 && repairs > 0)
    {
      // The part of the repair need that the money covers, in thousandths. Above 1000 the repairs
      // are paid in full and the rest stays for new infrastructure; otherwise they take
      // everything.
      int64_t fraction = left * 1000 / repairs;
      if (fraction > 1000)
      {
        fraction = 1000;
        left -= repairs;
      }
      else
        left = 0;
      ForEachControlledProvince(country,
                                [&country, fraction](CProvince& province)
                                {
                                  for (const std::unique_ptr<CProvinceBuilding>& record : province.GetBuildings())
                                  {
                                    if (record == nullptr || !(record->GetCurrent() < record->GetMax()))
                                      continue;
                                    // Full funding restores one level over the build time: with
                                    // 100 days the gain is 1000 / 100 = 10, so 0.010 a day. The
                                    // minimum below keeps a nearly repaired building from rising
                                    // above its maximum.
                                    const int64_t gain = fraction / BuildDays(country, record->GetBuilding());
                                    const int64_t current = std::min<int64_t>(
                                        record->GetCurrent().GetRaw() + gain, record->GetMax().GetRaw());
                                    record->SetLevels(record->GetMax(), CFixedPoint::FromSaturatedRaw(current));
                                  }
                                });
    }
    if (left > 0)
    {
      m_Improvement = CFixedPoint::FromSaturatedRaw(left);
      country.BuildInfrastructure(m_Improvement);
    }
    if (incomeLog)
      KLOG_AT("distributionsetting", __LINE__, LOG_INCOME) << "infra for " << tag << ": " << m_TodaysMoney.ToScriptText()
                                                           << std::endl;
  }
  else
    DecayBuildings(country, (upkeep - money) * 1000 / upkeep);
  return CFixedPoint64();
}

// Only the two building focuses move money, and both add it to the same construction budget, kept
// by country index. The two amounts in the members merely record for the tooltip which focus was
// set. With another focus, or without a positive plan, nothing is added.
CFixedPoint64 CDistributeInvestment::Spend(CFixedPoint64, bool)
{
  CCountry& country = GetCountry();
  // What the country booked as the slider's planned spending.
  const CFixedPoint money = GetPlannedSpending();
  m_Factories = CFixedPoint();
  m_SpecialBuildings = CFixedPoint();
  m_Need = CFixedPoint64();
  if (money > CFixedPoint())
  {
    if (GetAIFocus() == AIF_INVESTMENT_FACTORY_BUILD)
      m_Factories = money;
    else if (GetAIFocus() == AIF_INVESTMENT_SPECIAL_BUILD)
      m_SpecialBuildings = money;
    if (GetAIFocus() == AIF_INVESTMENT_FACTORY_BUILD || GetAIFocus() == AIF_INVESTMENT_SPECIAL_BUILD)
      CConstructionBudget::Add(country.GetCountryTag().GetIndex(), money);
  }
  if (IsLogCategoryEnabled(LOG_INCOME))
    KLOG_AT("distributionsetting", __LINE__, LOG_INCOME) << "infra for " << country.GetCountryTag().GetTag() << ": "
                                                         << money.ToScriptText() << std::endl;
  return CFixedPoint64();
}

CString CDistributeInfrastructure::GetName() const { return Localised("DISTRIBUTE_INFRA"); }
CString CDistributeInfrastructure::GetDescription() const { return Localised("DISTRIBUTE_INFRA_DESC"); }

SToolTipText CDistributeInvestment::GetTooltip(CFixedPoint64 share) const
{
  // A focus of 2 looks up SLIDER_AI_1_2. The temporary string lives until the end of the
  // statement, so the pointer holds while Localised reads it.
  const CString focus = Localised((std::string("SLIDER_AI_1_") + std::to_string(GetAIFocus())).c_str());
  const CFixedPoint stock = CConstructionBudget::Get(GetCountry().GetCountryTag().GetIndex());
  const CString pool = CString(stock > CFixedPoint() ? GREEN : "\xA7Y") + Money(stock);
  return Tooltip(Localised("DCG_INVESTMENT", {{"MAX", Money(GetCountry().GetAvailableBudget())},
                                              {"USE", Money(GetBudget() * share)},
                                              {"FACTORY", Money(m_Factories)},
                                              {"AIPOOL", pool},
                                              {"SPEC", Money(m_SpecialBuildings)},
                                              {"AIFOCUS", focus}}));
}

CString CDistributeInvestment::GetName() const { return Localised("DISTRIBUTE_INVESTMENT"); }
CString CDistributeInvestment::GetDescription() const { return Localised("DISTRIBUTE_INVESTMENT_DESC"); }

// The share is taken of the need and not of the budget: the colour is green when the share covers
// the whole need, and also when there is no need.
const char* CDistributeUpgrade::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((GetNeeded() * share).ToFixedPoint() >= GetNeeded().ToFixedPoint());
}

SToolTipText CDistributeUpgrade::GetTooltip(CFixedPoint64 share) const
{
  const CFixedPoint64 need = GetNeeded();
  CString text = Localised("DCG_UPGRADE", {{"UNITS", CString(m_WorkedOnToday, 0)}, {"NEED", Money(need)}});
  // This branch is reached only with a need other than 0, since 0 is not below 0, so the division
  // by the need has a divisor.
  if ((need * share).ToFixedPoint() < need.ToFixedPoint())
    text += Localised("DCG_UPGRADE_BAD", {{"VAL", Percent(need * share / need)}});
  else
    text += Localised("DCG_UPGRADE_OK");
  return Tooltip(std::move(text));
}

CString CDistributeUpgrade::GetName() const { return Localised("DISTRIBUTE_UPGRADE"); }
CString CDistributeUpgrade::GetDescription() const { return Localised("DISTRIBUTE_UPGRADE_DESC"); }

const char* CDistributeReinforcement::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((GetNeeded() * share).ToFixedPoint() >= GetNeeded().ToFixedPoint());
}

SToolTipText CDistributeReinforcement::GetTooltip(CFixedPoint64 share) const
{
  const CFixedPoint64 need = GetNeeded();
  const CFixedPoint64 paid = need * share;
  // With no need the paid amount, which is then 0, is shown in place of a quotient that would
  // divide by 0.
  CString text = Localised("DCG_REINFORCE", {{"NEED", Money(need)},
                                             {"VAL", Percent(need.GetRaw() == 0 ? paid : paid / need)}});
  const CFixedPoint multiplier = GetCountry().CalculateReinforcementMultiplier();
  if (multiplier > CFixedPoint::One())
    text += Localised("DCG_REINFORCE_BONUS", {{"VAL", CString(multiplier, 1)}});
  return Tooltip(std::move(text));
}

namespace
{
// The units a slider walks: the prioritised ones first (the last found first), then the others in the order
// found. Own units are those no other country lent; lent units are those this country lent to others.
template <typename TAccept>
std::vector<CUnit*> WalkedUnits(const CCountry& country, bool lentFirst, TAccept accept)
{
  // The prioritised ones are gathered apart and put before the others in the reverse order of finding.
  std::vector<CUnit*> walked;
  // Room for every unit that could be taken, so the vector does not grow during the walk; the
  // prioritised ones are put in front at the end within the same room.
  walked.reserve(static_cast<size_t>(country.GetUnitRoster().GetSize() + country.GetSentExpeditionaryUnits().GetSize()));
  std::vector<CUnit*> prioritised;
  const auto take = [&walked, &prioritised, &accept](CUnit* unit, bool own)
  {
    if (!accept(*unit, own))
      return;
    (unit->GetStandingFlags().IsPrioritized() ? prioritised : walked).push_back(unit);
  };
  const auto own = [&]()
  {
    // The roster holds the unit list's units in its order, in an array whose units are asked for ahead.
    std::vector<CUnit*> units;
    units.reserve(static_cast<size_t>(country.GetUnitRoster().GetSize()));
    country.GetUnitRoster().ForEach([&units](CUnit* unit) { units.push_back(unit); });
    for (size_t at = 0; at < units.size(); ++at)
    {
      if (at + 8 < units.size())
      {
        PrefetchLines(units[at + 8], 2);
        PrefetchForRead(&units[at + 8]->GetStandingFlags());
      }
      // An expeditionary unit in the roster is one that another country lent, and it is left to
      // its lender, which meets it among its sent units.
      if (!units[at]->IsExpeditionary())
        take(units[at], true);
    }
  };
  const auto lent = [&]()
  {
    for (CUnit* unit : country.GetSentExpeditionaryUnits())
      take(unit, false);
  };
  // The order matters because both callers draw on a limited amount of money as they go: whoever
  // comes first is served first. Reinforcement begins with the country's own units, upgrading with
  // the lent ones.
  if (lentFirst)
  {
    lent();
    own();
  }
  else
  {
    own();
    lent();
  }
  // Inserting from the reverse end puts the last found first: if A, B, C and D are found in this
  // order and B and D are prioritised, the walk is D, B, A, C.
  walked.insert(walked.begin(), prioritised.rbegin(), prioritised.rend());
  return walked;
}

// The walk over the units' sub-units asks for what it reads in stages ahead of the unit at `at`: the sub-unit
// arrays, the sub-units, then what `parts` names of each sub-unit. A unit's step is short (a few sub-units
// each), so each stage runs a few units before the next.
template <typename TUnits, typename TParts> void PrefetchSubUnitsAhead(const TUnits& walked, size_t at, TParts parts)
{
  // The distances 16, 8, 4 and 2 give each stage time to arrive before the next one follows the
  // pointers it fetched. The bounds checks only end the look-ahead near the end of the list; the
  // units there are still visited.
  if (at + 16 < walked.size())
    PrefetchForRead(&walked[at + 16]->GetSubUnits());
  if (at + 8 < walked.size())
    PrefetchForRead(walked[at + 8]->GetSubUnits().data());
  if (at + 4 < walked.size())
    for (const std::unique_ptr<CSubUnit>& subUnit : walked[at + 4]->GetSubUnits())
      PrefetchLines(subUnit.get(), 3);
  if (at + 2 < walked.size())
    for (const std::unique_ptr<CSubUnit>& subUnit : walked[at + 2]->GetSubUnits())
      parts(*subUnit);
}

// A navy's or air unit's share of the full daily rate at its base: what the base province serves over the
// sub-units based there, between 0.250 and 1.000; then scaled by the unit's supply level.
// `bases` keeps each base's count of sub-units and what its province serves for the rest of the walk, which
// changes no base's units and nothing a province serves by: a base holds many of the walked units, and its list is
// walked once.
struct SBaseServed
{
  const CUnitBase* base;
  bool navy;
  int64_t count;
  int64_t served;
};

int64_t ReinforcementRate(const CUnit& unit, std::vector<SBaseServed>& bases)
{
  int64_t rate = 1000;
  const CUnitBase* base = unit.GetBase();
  const bool navy = unit.IsNavy();
  if ((navy || unit.IsAir()) && base != nullptr)
  {
    // The kind is part of the key, because a navy is served by the supply throughput and an air
    // unit by the air base level: the same base would give different figures.
    auto kept = std::find_if(bases.begin(), bases.end(),
                             [base, navy](const SBaseServed& entry) { return entry.base == base && entry.navy == navy; });
    if (kept == bases.end())
    {
      int64_t count = 0;
      for (const CUnit* based : base->GetUnits())
        count += static_cast<int64_t>(based->GetSubUnits().size());
      const CProvince* province = base->GetProvince();
      int64_t served = 0;
      if (province != nullptr)
        served = navy ? province->GetSupplyThroughput().GetRaw() : province->GetAirBaseLevel().GetRaw();
      // The insertion may move the whole vector, so the iterator is taken anew from its result. A
      // base without a province is kept with 0 served, which ends at the lower bound of 250.
      kept = bases.insert(bases.end(), {base, navy, count, served});
    }
    // The thousandths of the served value are divided out: a level of 5.000 for 10 sub-units gives
    // 5000 x 1000 / 10000 = 500, half the rate; for 2 sub-units it would be 2500 and is cut to
    // 1000.
    if (kept->count > 0)
      rate = std::clamp<int64_t>(kept->served * 1000 / (1000 * kept->count), 250, 1000);
  }
  // Applied after the clamp, so the final rate can fall below 250: a rate of 500 with supplies of
  // 0.400 becomes 200.
  const int64_t supplies = unit.GetSupplies().GetRaw();
  if (supplies != 1000)
    rate = rate * supplies / 1000;
  return rate;
}

CFixedPoint Raw(int64_t raw) { return CFixedPoint::FromSaturatedRaw(raw); }
} // namespace

// Refills manpower from the country's pool and equipment from the slider's money, unit by unit in
// the order of WalkedUnits. The two are independent: a sub-unit may get one without the other. The
// needs are added up whether or not they were met, because the money need found here is the base
// of the next call's budget, and a need left out would never be funded.
CFixedPoint64 CDistributeReinforcement::Spend(CFixedPoint64, bool)
{
  CCountry& country = GetCountry();
  // The share is taken of the need found by the previous walk; this walk's own need is known only
  // at its end.
  int64_t moneyLeft = (GetPercentage() * CFixedPoint64::FromFixedPoint(m_MoneyNeed)).ToFixedPoint().GetRaw();
  const bool rebels = country.IsRebels();
  int64_t moneyNeed = 0;
  int64_t manpowerNeed = 0;
  int64_t manpowerUsed = 0;
  const int64_t replenish = GetDefine(DEFINE_MILITARY_UNIT_MANPOWER_REPLENISH).GetRaw();
  const int64_t moraleScale = GetDefine(DEFINE_MILITARY_MORALE_SCALE2).GetRaw();
  const CModifier& modifiers = country.GetGlobalModifier();
  const int64_t startExperience = modifiers.GetValueFlexible(MODIFIER_UNIT_START_EXPERIENCE).GetRaw();
  const int64_t repairInvestment = modifiers.GetValue(CString("repair_investment_money")).GetRaw();
  // A lent unit only has to be able to reinforce, while an own unit that is pooled or waiting is
  // passed over.
  const std::vector<CUnit*> walked =
      WalkedUnits(country, false, [](const CUnit& unit, bool own)
                  { return unit.CanReinforce() && (!own || !(unit.IsPooled() || unit.IsWaiting())); });
  std::vector<SBaseServed> baseCounts;
  for (size_t at = 0; at < walked.size(); ++at)
  {
    PrefetchSubUnitsAhead(walked, at, [](const CSubUnit&) {});
    CUnit* unit = walked[at];
    // The rate reads the unit's base and its units: only a sub-unit that needs reinforcement asks for it.
    int64_t rate = 0;
    bool rateKnown = false;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      if (!subUnit->NeedsReinforcement())
        continue;
      if (!rateKnown)
      {
        rate = ReinforcementRate(*unit, baseCounts);
        rateKnown = true;
      }
      const CSubUnitDefinition& type = subUnit->GetDefinition();
      // A type or sub-unit without strength or build time cannot be refilled: the shares below divide by them.
      const int64_t maxManpower = subUnit->GetMaxManpowerStrength().GetRaw();
      const int64_t maxEquipment = subUnit->GetMaxEquipmentStrength().GetRaw();
      const int64_t typeStrength = type.GetMaxManpowerStrength().GetRaw();
      const int64_t buildTime = type.GetBuildTime().GetRaw();
      if (maxManpower <= 0 || maxEquipment <= 0 || typeStrength <= 0 || buildTime <= 0)
        continue;
      // Relates the sub-unit's size to that of its type: a maximum of 1.500 against 1.000 is a
      // scale of 1500. With a strength of 1.200 the missing part is 1000 - 800 = 200, and a type
      // cost of 3.000 manpower gives a need of 3000 x 1500 / 1000 x 200 / 1000 = 900, so 0.900.
      const int64_t scale = maxManpower * 1000 / typeStrength;
      const int64_t missing = 1000 - int64_t{subUnit->GetManpowerStrength().GetRaw()} * 1000 / maxManpower;
      if (missing > 0)
      {
        const int64_t need = int64_t{type.GetBuildCostManpower().GetRaw()} * scale / 1000 * missing / 1000;
        // What a day closes of the gap: a replenishment of 100 at a rate of 500 gives 50. In the
        // example above that uses 900 x 50 / 1000 = 45 of manpower and lifts the strength by 300 x
        // 50 / 1000 = 15, from 1.200 to 1.215.
        const int64_t today = std::min(replenish * rate / 1000, missing);
        const int64_t used = need * today / 1000;
        // Reads the current strength at the moment of the call, so it works on what is there then.
        // Morale rises with the need and the day's part, and stays between 0 and the type's
        // default.
        const auto refill = [&]()
        {
          const int64_t current = subUnit->GetManpowerStrength().GetRaw();
          subUnit->SetManpowerStrength(Raw(current + (maxManpower - current) * today / 1000));
          const int64_t morale = subUnit->GetCurrentMorale().GetRaw() + moraleScale * need / 1000 * today / 1000;
          subUnit->SetCurrentMorale(Raw(std::clamp<int64_t>(morale, 0, type.GetDefaultMorale().GetRaw())));
        };
        // Rebels refill without asking whether the pool can pay.
        if (rebels)
          refill();
        // All or nothing for a sub-unit: if the pool does not hold the day's whole amount, this
        // one gets no refill. The pool shrinks as the walk goes on, so later sub-units see what
        // earlier ones left.
        if (country.GetManpower().GetRaw() >= used)
        {
          refill();
          const int64_t pool = int64_t{country.GetManpower().GetRaw()} - need * today / 1000;
          country.SetManpower(Raw(std::max<int64_t>(0, pool)));
          manpowerUsed += used;
          // New men dilute the experience: with 50 of 1000 replaced, a starting experience of
          // 0.100 and a present one of 0.800, the result is 5 + 760 = 765, so 0.765.
          subUnit->SetExperience(Raw(startExperience * today / 1000 +
                                     (1000 - today) * subUnit->GetExperience().GetRaw() / 1000));
        }
        manpowerNeed += need;
      }
      // At least 1.000, so that a type with little or no money cost still creates a need and
      // cannot be repaired for nothing.
      const int64_t repair = std::max<int64_t>(type.GetUnitMoneyCost().GetRaw(), 1000);
      const int64_t lack = 1000 - int64_t{subUnit->GetEquipmentStrength().GetRaw()} * 1000 / maxEquipment;
      const int64_t need = lack * repair / 1000;
      // The daily step is the inverse of the build time: 100 days, held as 100000, give 10. It is
      // applied to the remaining gap, so with 0.400 missing and full funding the strength rises by
      // 10 x 400 / 1000 = 4, or 0.004, and the steps get smaller as the gap closes.
      const int64_t perDay = 1000000 / buildTime;
      const auto repairBy = [&](int64_t fraction)
      {
        const int64_t current = subUnit->GetEquipmentStrength().GetRaw();
        const int64_t grown = current + perDay * fraction / 1000 * (maxEquipment - current) / 1000;
        subUnit->SetEquipmentStrength(Raw(std::min(grown, maxEquipment)));
      };
      if (rebels)
        repairBy(1000);
      if (moneyLeft > 0 && subUnit->GetEquipmentStrength().GetRaw() < maxEquipment)
      {
        // The part of this sub-unit's need that the remaining money covers. The investment
        // modifier enters only the charge and not this part, so the last payment can take the
        // money below 0; the test for money above 0 then ends the paid repairs.
        const int64_t fraction = need > 0 ? std::min<int64_t>(1000, moneyLeft * 1000 / need) : 1000;
        moneyLeft -= need * fraction / 1000 * (1000 + repairInvestment) / 1000;
        repairBy(fraction);
      }
      moneyNeed += need;
    }
  }
  m_MoneyNeed = Raw(moneyNeed);
  m_ManpowerNeed = Raw(manpowerNeed);
  m_ManpowerUsed = Raw(manpowerUsed);
  return CFixedPoint64();
}

// Raises the technology slots of sub-units towards the country's levels. Marks spare it the slots
// that are known to be level: a sub-unit, and then a unit, that carries the current mark is
// skipped, and a change in the country's levels makes a new mark that no unit carries yet. The
// share applies to the need found by the previous call, and this call leaves the next one.
CFixedPoint64 CDistributeUpgrade::Spend(CFixedPoint64, bool)
{
  CCountry& country = GetCountry();
  const CTechnologyStatus& status = country.GetTechnologyStatus();
  int64_t moneyLeft = (GetPercentage() * CFixedPoint64::FromFixedPoint(m_Need)).ToFixedPoint().GetRaw();
  int64_t need = 0;
  int32_t workedOn = 0;
  // Levels seldom change, and a sub-unit's slots only by this walk or a new type or model: a sub-unit whose slots
  // were last found level with these levels, and have not changed since, has nothing to raise.
  if (m_LevelsMark == 0 || status.GetLevels() != m_MarkedLevels)
  {
    // One counter for all countries, so two of them never hold the same mark, and a unit walked by
    // one country cannot be taken as checked by another. The first mark is 1, which leaves 0 to
    // mean that none was made.
    static std::atomic<uint64_t> s_LastMark{0};
    m_MarkedLevels = status.GetLevels();
    m_LevelsMark = ++s_LastMark;
  }
  // Empty slots and technologies that cannot upgrade are ignored, by the same test as in the loop
  // that raises the slots. The two must agree, or a sub-unit could be marked level while a slot
  // still lags.
  const auto lagging = [&status](const CSubUnit& subUnit)
  {
    for (const CSubUnit::STechnologyEntry& slot : subUnit.GetTechnologyEntries())
      if (slot.technology != nullptr && slot.technology->CanUpgrade() &&
          slot.level < status.GetLevel(slot.technology->GetIndex()))
        return true;
    return false;
  };
  std::vector<CUnit*> walked = WalkedUnits(country, true, [](const CUnit& unit, bool)
                                          { return unit.GetStandingFlags().CanUpgrade(); });
  // A unit whose sub-units all carry the mark has nothing to raise: its sub-units are not read.
  std::erase_if(walked, [mark = m_LevelsMark](const CUnit* unit) { return unit->GetUpgradeMark() == mark; });
  for (size_t at = 0; at < walked.size(); ++at)
  {
    PrefetchSubUnitsAhead(walked, at, [mark = m_LevelsMark](const CSubUnit& subUnit)
                          {
                            if (subUnit.GetUpgradeMark() != mark)
                              PrefetchForRead(subUnit.GetTechnologyEntries().data());
                          });
    CUnit* unit = walked[at];
    const bool lentByThisCountry = unit->GetExpeditionaryOwner() == country.GetCountryTag();
    bool raised = false;
    // Stays true only if no sub-unit lagged at the start of its turn. A sub-unit that catches up
    // today gets its mark on the next walk, and only then can its unit be marked.
    bool level = true;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      if (subUnit->GetUpgradeMark() == m_LevelsMark)
        continue;
      if (!lagging(*subUnit))
      {
        subUnit->SetUpgradeMark(m_LevelsMark);
        continue;
      }
      level = false;
      std::vector<CSubUnit::STechnologyEntry>& slots = subUnit->GetTechnologyEntries();
      const CSubUnitDefinition& type = subUnit->GetDefinition();
      // Taken before a slot is raised, so that time and cost are the same for every slot of the
      // sub-unit today.
      const int32_t levels = subUnit->GetTechnologyLevelSum();
      bool worked = false;
      // The type's time and cost, asked once a sub-unit and only when a slot lags.
      int64_t days = 0;
      int64_t perSlot = 0;
      for (CSubUnit::STechnologyEntry& slot : slots)
      {
        if (slot.technology == nullptr || !slot.technology->CanUpgrade())
          continue;
        const int32_t target = status.GetLevel(slot.technology->GetIndex());
        if (slot.level >= target)
          continue;
        // 0 stands for not asked yet, which works because the stored time is at least 1.
        if (days == 0)
        {
          // A type built in no time counts as one day.
          days = std::max(1, country.GetBuildTime(&type, levels));
          // The cost is spread over all slots, including those that do not lag. The loop runs only
          // if there are slots, so the divisor is above 0.
          perSlot = country.GetBuildCostIC(&type, levels, false).GetRaw() / static_cast<int64_t>(slots.size());
        }
        // A build time of 20 days gives 50 a day; very long times still advance by 1, so that a
        // slot cannot stand still through rounding alone.
        int64_t progress = std::max<int64_t>(1, 1000 / days);
        // A type that costs nothing is raised a level a day, whatever the slider holds.
        const bool needsMoney = perSlot != 0;
        // The further a slot lags, the less a day costs: with 4.000 for each slot, one level
        // behind costs 500 x 4000 / 1000 = 2.000 and two levels behind 250 x 4000 / 1000 = 1.000.
        const int64_t dailyCost = needsMoney ? 500 / (target - slot.level) * perSlot / 1000 : 0;
        if (!needsMoney)
          progress = 1000;
        if (moneyLeft < dailyCost)
          progress = progress * (2 * moneyLeft) / 1000;
        if (progress > 0)
        {
          const int64_t value = int64_t{slot.value.GetRaw()} + progress;
          slot.value = Raw(value);
          // A full 1000 is one level. The progress beyond it is dropped, so a slot gains at most
          // one level in a walk however much it had gathered.
          if (value >= 1000)
          {
            slot.value = CFixedPoint();
            ++slot.level;
            raised = true;
            if (needsMoney && !lentByThisCountry)
              subUnit->SetBuilderTag(subUnit->GetOwnerTag());
          }
          // Takes no more than is there, so the money left does not fall below 0 through a
          // payment.
          moneyLeft -= std::min(dailyCost, moneyLeft);
        }
        // Counted even when no money was left for the slot, as this total is what the next call's
        // share is taken of.
        need += dailyCost;
        worked = true;
      }
      if (worked)
        ++workedOn;
    }
    if (level)
      unit->SetUpgradeMark(m_LevelsMark);
    // Once for each unit, after all its sub-units, and only when a level was completed: partial
    // progress does not call for new statistics.
    if (raised)
      unit->RecalculateStats(true);
  }
  m_Need = Raw(need);
  m_WorkedOnToday = CFixedPoint64::FromFixedPoint(CFixedPoint(workedOn));
  return CFixedPoint64();
}

CString CDistributeReinforcement::GetName() const { return Localised("DISTRIBUTE_REINFORCE"); }
CString CDistributeReinforcement::GetDescription() const { return Localised("DISTRIBUTE_REINFORCE_DESC"); }

const char* CDistributeExpenses::GetStatusColour(CFixedPoint64 share) const
{
  return Colour((m_Need * share).ToFixedPoint() >= m_Need.ToFixedPoint());
}

SToolTipText CDistributeExpenses::GetTooltip(CFixedPoint64 share) const
{
  return Tooltip(Localised("DCG_EXPENSES", {{"NEED", Money(m_Need)},
                                            {"USE", Money(m_Need * share)},
                                            {"BRIGADES", CString(m_SubUnitsPaid)},
                                            {"RES", CString(GetCountry().GetUpkeep(), 2)}}));
}

namespace
{
// The country's policy in the group "foreign_policy"; null without one.
const CPolicy* ForeignPolicy(const CCountry& country)
{
  const CPolicyGroup* group = CPolicyDataBase::GetInstance()->GetPolicyGroupByKey(CString("foreign_policy"));
  if (group == nullptr)
    return nullptr;
  // The policy comes from the country's choice for this group; one that is not valid gives null,
  // which the two limits below turn into 0.
  const CPoliticsChoice& policy = country.GetPolicy(*group);
  // A country holds only policies of the policy database in its policy groups.
  return policy.IsValid() ? static_cast<const CPolicy*>(&policy) : nullptr;
}

// Single precision: the value in units plus 0.0005, times 1000, rounded down.
int64_t WholeThousandths(CFixedPoint64 value) { return CFixedPoint(value.Get()).GetRaw(); }
} // namespace

CFixedPoint CDistributeExpenses::GetMinimum() const
{
  const CPolicy* policy = ForeignPolicy(GetCountry());
  return policy != nullptr ? policy->GetMinUpkeep() : CFixedPoint();
}

// Without a policy the result is 0, which SetPercentage takes as no limit.
CFixedPoint CDistributeExpenses::GetMaximum() const
{
  const CPolicy* policy = ForeignPolicy(GetCountry());
  return policy != nullptr ? policy->GetMaxUpkeep() : CFixedPoint();
}

// Totals the upkeep of all units in the roster, each sub-unit by its strength, its type's manpower
// cost and the money cost of manpower. The spending is recorded in a member, not taken from the
// country here. At the end the share is applied to the land organisation.
CFixedPoint64 CDistributeExpenses::Spend(CFixedPoint64, bool)
{
  CCountry& country = GetCountry();
  const CFixedPoint64 moneyCost = CFixedPoint64::FromFixedPoint(GetDefine(DEFINE_ECONOMY_MP_MONEY_COST));
  const CFixedPoint64 mothball = CFixedPoint64::FromFixedPoint(GetDefine(DEFINE_MILITARY_MOTHBALL_UPKEEP));
  CFixedPoint64 need;
  int32_t paid = 0;
  // The unit list's units in its order, from the roster's array, their sub-units asked for ahead.
  std::vector<CUnit*> units;
  units.reserve(static_cast<size_t>(country.GetUnitRoster().GetSize()));
  country.GetUnitRoster().ForEach([&units](CUnit* unit) { units.push_back(unit); });
  for (size_t at = 0; at < units.size(); ++at)
  {
    PrefetchSubUnitsAhead(units, at, [](const CSubUnit&) {});
    // The reserve flag lies on the owner's line, which nothing else of the walk reads.
    if (at + 4 < units.size())
      PrefetchForRead(&units[at + 4]->GetOwner());
    const CUnit* unit = units[at];
    const bool reserve = unit->IsInStrategicReserve();
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      const int64_t maximum = subUnit->GetMaxManpowerStrength().GetRaw();
      // A sub-unit without a maximum gets -1, so that the division is not made with 0.
      const int64_t strength = maximum == 0 ? -1 : subUnit->GetManpowerStrength().GetRaw() * 1000 / maximum;
      const int64_t manpower = strength * subUnit->GetDefinition().GetBuildCostManpower().GetRaw() / 1000;
      CFixedPoint64 upkeep = CFixedPoint64::FromFixedPoint(CFixedPoint::FromSaturatedRaw(manpower)) * moneyCost;
      // A unit in strategic reserve pays only the mothball factor of its upkeep; the flag holds
      // for the whole unit, so it is read once before its sub-units.
      if (reserve)
        upkeep = upkeep * mothball;
      need += upkeep;
      ++paid;
    }
  }
  m_Need = need;
  m_SubUnitsPaid = paid;
  m_Spending = need * GetPercentage();
  if (IsLogCategoryEnabled(LOG_INCOME))
    KLOG_AT("distributionsetting", __LINE__, LOG_INCOME)
        << "expenses for " << country.GetCountryTag().GetTag() << ": "
        << (-m_Spending.ToFixedPoint()).ToScriptText() << std::endl;
  CModifier& modifiers = country.GetGlobalModifier();
  const CFixedPoint organisation = modifiers.GetValueFlexible(MODIFIER_LAND_ORGANISATION);
  const int64_t scaled = WholeThousandths(GetPercentage()) * organisation.GetRaw() / 1000;
  // The difference is added so that the total becomes organisation times share: 0.200 at a share
  // of 0.75 is scaled to 150, and -50 is added. The current value is read each time, so a second
  // call on a modifier that was not rebuilt in between would cut it again, to 0.112.
  modifiers.AddValue({CFixedPoint::FromSaturatedRaw(scaled - organisation.GetRaw()),
                      CModifierDefinition::Get(MODIFIER_LAND_ORGANISATION)});
  return CFixedPoint64();
}

CString CDistributeExpenses::GetName() const { return Localised("DISTRIBUTE_MILUPKEEP"); }
CString CDistributeExpenses::GetDescription() const { return Localised("DISTRIBUTE_MILUPKEEP_DESC"); }

SToolTipText CDistributeResearch::GetTooltip(CFixedPoint64 share) const
{
  return Tooltip(Localised("DCG_RESEARCH", {{"VAL", Percent(share)}}));
}

// The cost basis times a factor for the speed, then the investment modifier: a basis of 2.000 at
// speed 2 gives 4.000, and a modifier of -0.100 makes it 3.600. A speed outside 1 to 3 costs
// nothing.
CFixedPoint CResearchDistribution::GetDailyCost(int32_t technology, int32_t speed) const
{
  // The entry for 0 is there so that the speed can be the index itself; a further speed needs both
  // a new factor and a wider check below.
  static constexpr int64_t SPEED_FACTORS[] = {0, 500, 2000, 4000};
  if (speed <= 0 || speed > 3)
    return CFixedPoint();
  const int64_t base = m_Country.GetTechnologyStatus().GetCostBasis(technology).GetRaw();
  const int64_t cost = base * SPEED_FACTORS[speed] / 1000;
  const int64_t modifier = m_Country.GetGlobalModifier().GetValue(CString("tech_investment_money")).GetRaw();
  return CFixedPoint::FromSaturatedRaw(cost * (1000 + modifier) / 1000);
}

// The loop runs over the returned list of completed technologies and not over the map, so erasing
// from the map does not disturb it. What is not completed stays in the map for the next day.
void CResearchDistribution::ProgressResearch(std::map<int32_t, int32_t>& research)
{
  // The affordability pass comes with the research need among the fixed expenses (GetNeeded); until then every
  // technology is researched at its speed.
  for (const int32_t completed : m_Country.GetTechnologyStatus().ProgressResearch(research))
    research.erase(completed);
}

// The research cost among the fixed expenses comes together with the affordability pass, in a later step.
CFixedPoint64 CDistributeResearch::GetNeeded() const { return CFixedPoint64(); }

CString CDistributeResearch::GetName() const { return Localised("DISTRIBUTE_RESEARCH"); }
CString CDistributeResearch::GetDescription() const { return Localised("DISTRIBUTE_RESEARCH_DESC"); }

// Compared in the finer 64-bit scale, unlike the other sliders, which compare in thousandths.
const char* CDistributeProduction::GetStatusColour(CFixedPoint64 share) const
{
  return Colour(m_Need * share >= m_Need);
}

SToolTipText CDistributeProduction::GetTooltip(CFixedPoint64 share) const
{
  // Without a need the whole of it is covered.
  const CFixedPoint64 covered = m_Need.GetRaw() == 0 ? FULL_SHARE : std::min(m_Need * share / m_Need, FULL_SHARE);
  return Tooltip(Localised("DCG_PRODUCTION",
                           {{"VAL", Percent(covered)}, {"USE", Money(m_SpentToday)}, {"NEED", Money(m_Need)}}));
}

// Pays the queue from front to back with the share of the need left by the last CalcNeed. An item
// that is not fully covered advances by the part that is, and those after it find the money used
// up. Finished items leave the queue, and the need is then counted anew for the next call.
CFixedPoint64 CDistributeProduction::Spend(CFixedPoint64, bool flag)
{
  CCountry& country = GetCountry();
  m_SpentToday = CFixedPoint64();
  // The need is still recalculated without a queue, or the last one would remain for the tooltip
  // and the next call.
  if (!country.HasConstruction())
  {
    CalcNeed();
    return CFixedPoint64();
  }
  CFixedPoint64 money = GetPercentage() * m_Need;
  const CGameState* state = CCurrentGameState::GetExisting();
  const bool instant = state != nullptr && state->IsInstantConstruction();
  const bool incomeLog = IsLogCategoryEnabled(LOG_INCOME);
  bool completed = false;
  // Walked on a copy: an item leaves the queue while it is handled.
  const CList<CConstruction*>& constructions = country.GetConstructions();
  std::vector<CConstruction*> queue;
  queue.reserve(static_cast<size_t>(constructions.GetSize()));
  for (CConstruction* item : constructions)
    queue.push_back(item);
  for (CConstruction* item : queue)
  {
    const CProvince* location = item->GetProvince();
    // An item in a province that the country no longer controls is dropped before money is taken
    // for it. It is removed from the queue first and deleted afterwards, so that the country's
    // list does not keep a pointer to a deleted item.
    if (location != nullptr && !(location->GetController() == country.GetCountryTag()))
    {
      country.RemoveConstruction(item);
      delete item;
      continue;
    }
    const CFixedPoint64 cost = CFixedPoint64::FromFixedPoint(item->GetCost());
    if (money.GetRaw() < 0)
    {
      // With the flag set, an item with a cost is not advanced at all once the money is used up;
      // in the other cases it is advanced with nothing paid.
      if (item->GetCost() == CFixedPoint() || !flag)
        item->Advance(CFixedPoint());
    }
    else
    {
      // An item without a cost keeps the full share and pays nothing.
      int64_t fraction = FULL_SHARE.GetRaw();
      int64_t paid = 0;
      if (cost.GetRaw() > 0)
      {
        fraction = std::min(money.GetRaw() * FULL_SHARE.GetRaw() / cost.GetRaw(), FULL_SHARE.GetRaw());
        // The multiplication binds before the shift. Both factors carry 15 fractional bits, so the
        // product carries 30 and the shift brings it back to 15: with 3 of money for a cost of 4,
        // the fraction is 0.75 and 3 is paid.
        paid = fraction * cost.GetRaw() >> 15;
      }
      m_SpentToday += CFixedPoint64::FromRaw(paid);
      // The whole cost is taken off, not the amount paid. A partly paid item thus leaves the money
      // negative, in the example at -1, and that sign tells the following items that nothing is
      // left.
      money -= cost;
      if (incomeLog)
        KLOG_AT("distributionsetting", __LINE__, LOG_INCOME)
            << "Production money for " << country.GetCountryTag().GetTag() << ": "
            << CFixedPoint64::FromRaw(paid).ToFixedPoint().ToScriptText() << std::endl;
      item->Advance(CFixedPoint64::FromRaw(fraction).ToFixedPoint());
    }
    // CompleteOne runs only when the duration is reached or construction is instant, as the left
    // side is tested first. An item for which it returns false stays in the queue.
    if ((item->GetProgress() >= item->GetDuration() || instant) && item->CompleteOne())
    {
      country.RemoveConstruction(item);
      delete item;
      completed = true;
    }
  }
  // Once after the walk and before CalcNeed, so that costs it changes are already part of the new
  // need.
  if (completed)
    RepriceAfterCompletion(country);
  CalcNeed();
  return CFixedPoint64();
}

// Adds up the cost of every item still in the queue, without regard to what could be paid today.
// An empty queue gives 0.
void CDistributeProduction::CalcNeed()
{
  CFixedPoint64 need;
  for (const CConstruction* construction : GetCountry().GetConstructions())
    need += CFixedPoint64::FromFixedPoint(construction->GetCost());
  m_Need = need;
}

CString CDistributeProduction::GetName() const { return Localised("DISTRIBUTE_PRODUCTION"); }
CString CDistributeProduction::GetDescription() const { return Localised("DISTRIBUTE_PRODUCTION_DESC"); }

// Hands out the table itself and not a copy; it lives as long as the program. The caller must pass
// a valid pointer for the count, which is written unconditionally.
const SDistributionLuaConstant* GetDistributionLuaConstants(size_t* count)
{
  *count = std::size(DISTRIBUTION_LUA_CONSTANTS);
  return DISTRIBUTION_LUA_CONSTANTS;
}

const SLuaClass& GetDistributionSettingLuaClass()
{
  // Made on the first call and shared by all later ones. It refers to the member table above,
  // which outlives it, so the reference may be kept.
  static const SLuaClass luaClass = {"CDistributionSetting", DISTRIBUTION_LUA_MEMBERS,
                                     std::size(DISTRIBUTION_LUA_MEMBERS)};
  return luaClass;
}
