// The tooltip of a technology tree entry: on the goals tab what reaching the technology as a goal takes; on the
// other tabs the hovered figure explained, or the technology itself.
#include "screens/technology/techtreeentry.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "economy/economybuildings.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "modifier/flexiblemodifier.h"
#include "modifier/modifier.h"
#include "modifier/staticmodifier.h"
#include "screens/technology/techitems.h"
#include "screens/technology/technologyview.h"
#include "technology/investmentinitialcost.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "technology/technologytexts.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString Number(int64_t value) { return CString(std::to_string(value).c_str()); }

CString WithArgument(const char* key, const char* name, const CString& value)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(name, value);
  return text.ToString(GetDisplayGrammar());
}

// A technology without a folder gives an empty name, which leaves empty brackets in the
// prerequisite line.
CString FolderName(const CTechnology& technology)
{
  return technology.GetFolder() != nullptr ? technology.GetFolder()->GetName() : CString();
}

// The colour applies to the name only; level 3 in folder F reads "Name: 3 (F)" after two spaces,
// and the closing \xA7W resets the colour for the next line.
CString PrerequisiteLine(const char* colour, const CTechnology& technology, int32_t level)
{
  return CString("  ") + colour + technology.GetName() + "\xA7W: \xA7Y" + Number(level) + " \xA7Y(" +
         FolderName(technology) + ")\xA7W\n";
}

// Thousandths of days in whole months, rounded.
CString Months(CFixedPoint days)
{
  // A month is 30 days: 100 days are raw 100000, and 100000 * 1000 / 30000 = 3333, or 3.333
  // months, shown as 3. The product needs 64 bits, as it passes the 32-bit range from about 2147
  // days on.
  const CFixedPoint months = CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{days.GetRaw()} * 1000 / 30000));
  return Number(months.GetRounded());
}
} // namespace

// The cases run from the most specific to the general and each returns its own tip: the goals tab,
// the cost, time and goods elements, a single goods item, and last the technology itself. Without
// a country or a window the tip stays empty.
SToolTipText CTechTreeEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CCountry* country = GetControllerCountry(m_Controller);
  if (country == nullptr || m_Window == nullptr)
    return tip;
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  const CCountryTag& tag = country->GetCountryTag();
  const CModifier& modifier = country->GetGlobalModifier();
  const int32_t researched = status.GetLevel(m_Technology.GetIndex());
  // For a technology without multiple levels anything above 1 counts as 1, so the test for level 1
  // further down recognises it as researched.
  const int32_t level = m_Technology.IsMultilevel() ? researched : std::min(researched, 1);
  const bool researching = IsResearching(*country, m_Technology);

  // This branch ignores the hovered element: on the goals tab the whole entry shows the same text.
  if (m_Screen != nullptr && m_Screen->GetCurrentTab() == CTechnologyView::TAB_GOALS)
  {
    CString main = CString("\xA7Y") + m_Technology.GetName() + " \xA7W(" + Number(level + 1) + ")\n" +
                   WithArgument("TECH_MAX_LEVEL", "VAL", Number(m_Technology.GetMaxLevel())) + "\n\n";
    // Each chain entry counted once, at the country's cost and its own time.
    CFixedPoint cost = m_Technology.GetCost();
    // Both sums start with the technology itself, so a goal without prerequisites still shows its
    // own time and cost.
    CFixedPoint time = m_Technology.GetTime();
    const CRequirements& chain = m_Technology.GetRequirements();
    if (!chain.empty())
    {
      main += Localised("PREREQ_UNACCESS");
      for (const auto& [prerequisite, required] : chain)
      {
        cost += status.GetCost(prerequisite->GetIndex());
        time += prerequisite->GetTime();
        // Listed in red only when the country cannot research it and its level is below the
        // required one. Its cost and time are added above in either case, so the totals cover the
        // whole chain, including what is already researched.
        if (!prerequisite->CanResearch(tag) && status.GetLevel(prerequisite->GetIndex()) < required)
          main += PrerequisiteLine("\xA7R", *prerequisite, required);
      }
      main += Localised("PREREQ_AVAIL");
      int32_t total = 0;
      int32_t available = 0;
      int32_t reached = 0;
      // A second pass, because the available ones belong under their own heading after all the red
      // lines.
      for (const auto& [prerequisite, required] : chain)
      {
        ++total;
        if (prerequisite->CanResearch(tag))
        {
          main += PrerequisiteLine("\xA7G", *prerequisite, required);
          ++available;
        }
        // Compares with the maximum level, not the required one: a prerequisite needed at level 2
        // of 5 counts here only at level 5.
        if (status.GetLevel(prerequisite->GetIndex()) == prerequisite->GetMaxLevel())
          ++reached;
      }
      // Tested before the available count, since a chain that is fully reached may have nothing
      // left to research and would otherwise be called impossible. The chain is not empty here, so
      // total is at least 1.
      if (reached == total)
        main += Localised("GOAL_REACHED");
      else if (available == 0)
        main += Localised("GOAL_IMPOSSIBLE");
    }
    // The sum is in days and is turned into months only here, so rounding happens once and not per
    // technology.
    main += Localised("TOTAL_GOAL_TIME") + "\xA7Y" + Months(time) + "\xA7W " + Localised("MONTHS") + "\n";
    main += Localised("TOTAL_GOAL_COST") + "\xA7Y" + CString(cost) + "\xA7W\n";
    tip.title = main;
    return tip;
  }

  const CString name = element != nullptr ? element->GetName() : CString();
  if (name == CString("cost"))
  {
    tip.title = Localised("TECH_COST_SHORT") + "\n" + Localised("BASE_COST") + CString(m_Technology.GetCost());
    // The base cost above is the plain one; a multilevel technology adds the cost calculated for
    // the level the country has reached.
    if (m_Technology.IsMultilevel())
    {
      LocalisedText text = GetText(TEXT_TAG, "BASE_LEVEL_COST");
      text.SetArgument("LEVEL", Number(researched));
      text.SetArgument("COST",
                       CString("$") + CString(CostCalculationFunction(m_Technology.GetTime(), m_Technology.GetCost(), researched)));
      tip.title += CString("\n") + text.ToString(GetDisplayGrammar());
    }
    const CFixedPoint value = modifier.GetValue(m_Technology.GetCostKey());
    if (value != CFixedPoint())
      tip.text += modifier.GetFlexibleModifier().GetKeyText(m_Technology.GetCostKey());
    // The cap acts as a lower bound on the modifier. With a cap of -0.500, a modifier of -0.600
    // adds the line with -50%, while -0.400 or exactly -0.500 does not.
    const CFixedPoint cap = GetDefine(DEFINE_ECONOMY_RESEARCH_COST_CAP);
    if (value < cap)
      tip.text += CString("\n") + Localised("RESEARCH_COST_CAP") + ": \xA7R" + CString(cap * CFixedPoint(100), 2) + "%\xA7W";
    return tip;
  }
  if (name == CString("time"))
  {
    tip.title = Localised("TECH_TIME") + "\n" + Localised("BASE_TIME") + "\xA7Y" + CString(m_Technology.GetTime()) +
                "\xA7W " + Localised("DAYS");
    tip.text += DescribeResearchTime(*country, m_Technology);
    return tip;
  }
  // This is the box itself; the goods inside it are separate elements, answered by the loop below.
  if (name == CString("initial_box"))
  {
    tip.title = Localised("TECH_INITIAL_SHORT");
    return tip;
  }
  // The first item that owns the hovered element answers. The cast gives null for an empty slot or
  // another kind of item, and both are skipped.
  if (const CGuiListbox* goods = m_Window->GetListbox("initial_box"))
    for (int32_t index = 0; index < goods->GetItemCount(); ++index)
      if (const auto* item = dynamic_cast<const CSingleResourceItem*>(goods->GetItem(index));
          item != nullptr && item->OwnsElement(element))
        return item->GetToolTip(element);

  // The technology itself.
  if ((!m_Technology.IsMultilevel() && level == 1) || level == m_Technology.GetMaxLevel())
    tip.title = m_Technology.GetName() + " (" + Number(level) + ")\n" + Localised("ALREADY_RESEARCHED_SHORT");
  else
    tip.title = m_Technology.GetName() + " (" + Number(level + 1) + ")\n" +
                WithArgument("TECH_MAX_LEVEL", "VAL", Number(m_Technology.GetMaxLevel())) + "\n";
  // The model the next level leads to; none when the country's list ends before it.
  if (const CSubUnitDefinition* unitType = m_Technology.GetSingleUnitType())
    if (const CHistoricalModelList* models = country->GetUnitTypeModels(unitType->GetIndex()))
      if (const CHistoricalModel* lead = models->GetModel(level + 1))
        tip.title += WithArgument("TECH_LEAD_MODEL", "NAME", lead->GetDisplayName()) + "\n";
  // The heading is written only when the list has entries, so no bare heading appears.
  if (!m_Technology.GetEnabledEconomyBuildings().empty())
  {
    tip.text += Localised("ENABLES");
    for (const CEconomyBuildingTemplate* building : m_Technology.GetEnabledEconomyBuildings())
      if (building != nullptr)
        tip.text += CString("\xA7Y") + building->GetName() + "\xA7W\n";
  }
  CString initial;
  const CInvestmentInitialCost& cost = m_Technology.GetInitialCost();
  for (int32_t index = 0; index < CInvestmentInitialCost::GOODS_COUNT; ++index)
  {
    // One index serves the cost, the country's pool and the goods name, so all three must keep the
    // same order of goods.
    const CFixedPoint amount = cost.GetAmount(index);
    if (amount <= CFixedPoint())
      continue;
    // Red means the pool holds less than the amount; exactly enough is green, so 50 in stock for a
    // cost of 50 passes.
    const char* star = country->GetPool().Get(index) < amount ? "\xA7R" : "\xA7G";
    initial += CString("\xA7W(") + star + "*\xA7W) " + CGoodsPool::GetGoodsName(index) + ": \xA7Y" + CString(amount, 0) +
               "\xA7W\n";
  }
  LocalisedText basic = GetText(TEXT_TAG, "TECH_BASIC_INFO");
  // The same 30-day month as in Months, but unrounded and printed with one decimal: 100 days
  // become 3.333 before formatting.
  basic.SetArgument("TIME", CString(CFixedPoint::FromRaw(static_cast<int32_t>(
                                        int64_t{m_Technology.GetTime().GetRaw()} * 1000 / 30000)),
                                    1));
  basic.SetArgument("COST", CString("$") + CString(m_Technology.GetCost()));
  tip.title += basic.ToString(GetDisplayGrammar()) + "\n";
  if (!initial.IsEmpty())
    tip.title += WithArgument("TECH_INITIAL_COSTS", "VAL", initial);
  // When the technology cannot be researched the tip says why; research already under way gets its
  // own text in place of the general reasons.
  if (!m_Technology.CanResearch(tag))
    tip.title += (researching ? Localised("TTE_ALREADY") : GetResearchedText(m_Technology, tag, tag.GetIndex())) + "\n";
  tip.title += GetEnablesText(m_Technology, tag, level + 1);
  // The modifier belongs to the next level, the same level + 1 as the effects above; a null result
  // adds nothing.
  if (const CStaticModifier* next = m_Technology.GetLevelModifier(level + 1))
    tip.title += CString("\n\n") + next->BuildFullTooltip();
  tip.third = Localised(researching ? "TECH_DC_TO_STOP" : "TECH_DC_TO_START");
  CString dependents;
  // Requirements are stored on the dependent technology, so finding who needs this one takes a
  // scan of the whole database. The lookup is by address, so m_Technology must be the database's
  // own object and not a copy.
  for (const CTechnology* other : CTechnologyDataBase::GetInstance()->GetTechnologies())
    if (other != nullptr && other->GetRequirements().count(&m_Technology) != 0)
      dependents += CString(" \xA7Y") + other->GetName() + "\xA7W\n";
  if (!dependents.IsEmpty())
    tip.text += Localised("TECH_NECESSARY") + "\n" + dependents;
  return tip;
}
