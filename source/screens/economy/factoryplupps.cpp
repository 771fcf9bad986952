/*
 * Draws rows of numbered icons, for a factory's workforce and for the goods a building template
 * takes or gives, and composes their tooltips. The owner adds a row to a list box, calls Update to
 * set the icons, and asks HasPlupp before GetToolTip. A goods row stores the goods' index in the
 * icon's frame and its tooltip reads it back, so Update must have run first. Fixed-point values
 * are handled as raw thousandths, 1000 being 1.000.
 */
#include "screens/economy/factoryplupps.h"

#include "country/country.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "modifier/modifier.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/economyview.h"
#include "screens/elements.h"
#include "text/localisedtext.h"

#include <string>

using namespace economyview;

namespace
{
CString PluppName(int32_t index) { return CString(("plupp_" + std::to_string(index)).c_str()); }

// x * y / 1000 in 64 bits, truncated toward zero, held in 32 bits.
CFixedPoint Product(CFixedPoint x, CFixedPoint y)
{
  // For example 1.500 x 0.333: 1500 * 333 / 1000 = 499, so 0.499. In a chain of products each step
  // loses its own remainder.
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{x.GetRaw()} * y.GetRaw() / 1000));
}

// "§R" below 1000, else "§G"; the value x 100 without decimals and "%".
CString Percentage(CFixedPoint value)
{
  // A value of 0.950 is raw 950 and gets "\xA7R"; exactly 1.000 already counts as full and gets
  // "\xA7G".
  return CString(value.GetRaw() < 1000 ? "\xA7R" : "\xA7G") + CString(value * 100, 0) + "%";
}

bool HasPluppIcon(const CFixedWindow* window, const CGuiObject* element, int32_t count)
{
  // A null element has to be refused here: it would equal the null that stands for an icon the
  // window lacks, and the row would claim it.
  if (window == nullptr || element == nullptr)
    return false;
  for (int32_t index = 0; index < count; ++index)
    if (window->GetIcon(PluppName(index)) == element)
      return true;
  return false;
}
} // namespace

CFactoryLevelPlupps::CFactoryLevelPlupps(CInGameIdler* controller, const CEconomyBuilding& building, bool workforceMode)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0,
                           workforceMode ? "factory_workforce_member" : "factory_lvl_member"),
      m_Building(building), m_WorkforceMode(workforceMode)
{
}

void CFactoryLevelPlupps::Update()
{
  CFixedWindow* window = GetWindow();
  const CEconomyBuildingTemplate* buildingTemplate = m_Building.GetTemplate();
  if (window == nullptr || buildingTemplate == nullptr)
    return;
  // Capacity is cut to whole levels: 2.500 with 1000 workers a level gives 2 * 1000 / 10 = 200 for
  // each plupp. With 500 workers the first two plupps are full (500, then 300 left), the third is
  // partly filled by the last 100, and the rest are empty.
  const int64_t perPlupp = int64_t{m_Building.GetCapacity().GetRaw() / 1000} * buildingTemplate->GetWorkforce() / 10;
  int64_t rest = m_Building.GetWorkforce();
  for (int32_t index = 0; index < PLUPPS; ++index)
  {
    CIcon* icon = window->GetIcon(PluppName(index));
    if (icon == nullptr)
      continue;
    if (rest >= perPlupp)
    {
      icon->SetSpriteType(CString("GFX_eco_factory_lev_plupp"));
      icon->SetState(1);
    }
    else if (rest > 0)
    {
      icon->SetSpriteType(CString("GFX_eco_factory_lev_wf"));
      icon->SetState(2);
    }
    // Tested apart from the branches above because with a capacity below 1.000 perPlupp is 0, and
    // even a rest of 0 passes as full there; this sets such a plupp back to empty.
    if (rest != 0)
      icon->SetFrame(1);
    else
    {
      icon->SetFrame(2);
      icon->SetState(3);
    }
    // Held at 0, since a negative rest would differ from 0 and give the following plupps the frame
    // of a filled one.
    rest = rest - perPlupp < 0 ? 0 : rest - perPlupp;
    icon->Show();
  }
}

bool CFactoryLevelPlupps::HasPlupp(const CGuiObject* element) const { return HasPluppIcon(GetWindow(), element, PLUPPS); }

// The text is about the whole row, so the element is not looked at. The capacity is cut to whole
// levels as in Update, so that the total agrees with the plupps.
SToolTipText CFactoryLevelPlupps::GetToolTip(const CGuiObject*) const
{
  SToolTipText tip;
  const CEconomyBuildingTemplate* buildingTemplate = m_Building.GetTemplate();
  if (buildingTemplate == nullptr)
    return tip;
  LocalisedText text = GetText(TEXT_TAG, "FACTORY_WORKFORCE_SLIDER");
  text.SetArgument("WORKFORCE", CString(buildingTemplate->GetWorkforce() * (m_Building.GetCapacity().GetRaw() / 1000)));
  text.SetArgument("USED", CString(m_Building.GetWorkforce()));
  text.SetArgument("RATIO", CString(m_Building.GetWorkforceRatio() * 100, 1) + "%");
  tip.title = text.ToString(GetDisplayGrammar());
  return tip;
}

CFactoryResourcePlupps::CFactoryResourcePlupps(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate,
                                               bool inputs, CEconomyView* view)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, "factory_res_member"),
      m_NewFactoryVariant(false), m_View(view), m_Template(buildingTemplate), m_Inputs(inputs)
{
}

// Here the caller chooses the layout, and the row counts as the new-factory variant: its unused
// places get back frame 1, where the other constructor's rows keep 2.
CFactoryResourcePlupps::CFactoryResourcePlupps(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate,
                                               bool inputs, CEconomyView* view, const char* windowTemplate)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowTemplate),
      m_NewFactoryVariant(true), m_View(view), m_Template(buildingTemplate), m_Inputs(inputs)
{
}

// Entry n of the goods list goes to plupp n, so a null entry leaves a gap instead of moving the
// others up. Goods past PLUPPS are not drawn.
void CFactoryResourcePlupps::Update()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const auto& goods = (m_Inputs ? m_Template.GetInputGoods() : m_Template.GetOutputGoods()).GetGoods();
  for (int32_t index = 0; index < PLUPPS; ++index)
  {
    CIcon* plupp = window->GetIcon(PluppName(index));
    CIcon* back = window->GetIcon(CString(("back_" + std::to_string(index)).c_str()));
    const bool present = static_cast<size_t>(index) < goods.size() && goods[static_cast<size_t>(index)] != nullptr &&
                         goods[static_cast<size_t>(index)]->GetTemplate() != nullptr;
    if (present)
    {
      if (plupp != nullptr)
      {
        // Frames count from 1 and goods from 0: index 4 shows frame 5, and GetToolTip subtracts 1
        // to find the goods again. The two must change together.
        plupp->SetFrame(goods[static_cast<size_t>(index)]->GetTemplate()->GetIndex() + 1);
        plupp->Show();
      }
      if (back != nullptr)
        back->SetFrame(2);
    }
    else
    {
      if (plupp != nullptr)
      {
        plupp->SetFrame(1);
        plupp->Hide();
      }
      if (back != nullptr)
        back->SetFrame(m_NewFactoryVariant ? 1 : 2);
    }
  }
}

bool CFactoryResourcePlupps::HasPlupp(const CGuiObject* element) const { return HasPluppIcon(GetWindow(), element, PLUPPS); }

// m_Inputs picks the goods list and the availability, inputFlag the wording and the modifiers, so
// both have to mean the same side; the factory window passes true for its input rows and false for
// its output rows.
SToolTipText CFactoryResourcePlupps::GetToolTip(const CGuiObject* element, bool inputFlag) const
{
  SToolTipText tip;
  const CIcon* icon = nullptr;
  for (int32_t index = 0; index < PLUPPS && icon == nullptr; ++index)
    if (GetWindow() != nullptr && GetWindow()->GetIcon(PluppName(index)) == element)
      icon = GetWindow()->GetIcon(PluppName(index));
  if (icon == nullptr)
    return tip;
  const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(icon->GetFrame() - 1);
  const auto& list = (m_Inputs ? m_Template.GetInputGoods() : m_Template.GetOutputGoods()).GetGoods();
  // The list's size serves as "not found". If the goods occur twice, the first entry gives the
  // amount.
  size_t position = list.size();
  for (size_t index = 0; index < list.size(); ++index)
    if (list[index] != nullptr && list[index]->GetTemplate() == goods)
    {
      position = index;
      break;
    }
  if (goods == nullptr || position == list.size())
    return tip;
  const CFixedPoint base = list[position]->GetAmount();
  // The figures come from the view's selected factory, not from the row. Without a selection only
  // the template's base amount can be told.
  const CEconomyBuilding* factory = m_View != nullptr ? m_View->GetSelectedFactory() : nullptr;
  if (factory == nullptr)
  {
    tip.title = CString("\xA7Y") + goods->GetLocalisedName() + "\xA7W\n";
    LocalisedText text = GetText(TEXT_TAG, "RESOURCE_BASE_TIP");
    text.SetArgument("VAL", CString(base, 2));
    tip.title += text.ToString(GetDisplayGrammar());
    return tip;
  }
  const CFixedPoint capacity = factory->GetCapacity();
  const CFixedPoint workforce = factory->GetWorkforceRatio();
  const CFixedPoint productivity = factory->GetProductivity();
  const CFixedPoint efficiency = factory->GetEfficiency();
  const CFixedPoint total = factory->GetInputFactor();
  // The factory's availability of the goods at the row's position; a row of another template past the factory's
  // inputs has none, and shows the total.
  const std::vector<CFixedPoint>& ratios = factory->GetInputRatios();
  const CFixedPoint available = m_Inputs && position < ratios.size() ? ratios[position] : total;
  // With capacity 2.000, workforce 0.500, productivity and efficiency 1.000, base 4.000 and total
  // 0.750 the raw values run 1000, 1000, 1000, 4000, 3000, so 3.000 before modifiers.
  CFixedPoint amount = Product(Product(Product(Product(Product(capacity, workforce), productivity), efficiency), base), total);
  const CCountry* country = m_View != nullptr ? m_View->GetCountry() : nullptr;
  const CModifier* modifiers = country != nullptr ? &country->GetGlobalModifier() : nullptr;
  // Without a country each modifier reads as zero, which leaves the factor below at 1.
  const auto value = [modifiers](const CString& name) { return modifiers != nullptr ? modifiers->GetValue(name) : CFixedPoint(); };
  LocalisedText instant = GetText(TEXT_TAG, inputFlag ? "RESOURCE_INPUT_I" : "RESOURCE_OUTPUT_I");
  LocalisedText delayed = GetText(TEXT_TAG, inputFlag ? "RESOURCE_INPUT_D" : "RESOURCE_OUTPUT_D");
  delayed.SetArgument("BASE", CString(base, 2));
  delayed.SetArgument("CAPACITY", CString(capacity, 1));
  delayed.SetArgument("RESAVAIL", Percentage(available));
  // Leaves out capacity and base, so it is a share rather than an amount: workforce 0.500 and
  // total 0.750, with the others at 1.000, give 0.375.
  delayed.SetArgument("THROUGHPUT", Percentage(Product(Product(Product(workforce, productivity), efficiency), total)));
  delayed.SetArgument("WORKFORCE", Percentage(workforce));
  delayed.SetArgument("PRODUCTIVITY", Percentage(productivity));
  delayed.SetArgument("TOTALRESAVAIL", Percentage(total));
  CFixedPoint factor = CFixedPoint(1);
  if (inputFlag)
  {
    const CString name = CString("factory_input_") + goods->GetKey() + "_modifier";
    const CFixedPoint modifier = value(name);
    delayed.SetArgument("MODIFIER", modifier != CFixedPoint() ? CString("\xA7Y ") + Localised(name) + "W: \xA7G" +
                                                                    CString(modifier * 100, 2) + "%\xA7W"
                                                              : CString("-"));
    // A modifier of -0.100 gives 0.900, which turns an amount of 3.000 into 2.700.
    factor = CFixedPoint(1) + modifier;
  }
  else
  {
    const CString group = goods->GetGroup() != nullptr ? goods->GetGroup()->GetKey() : CString();
    const CString names[] = {CString("factory_") + goods->GetKey() + "_modifier", CString("country_") + goods->GetKey() + "_modifier",
                             CString("province_") + goods->GetKey() + "_modifier", CString("province_") + group + "_modifier",
                             CString("factory_") + group + "_modifier", CString("country_") + group + "_modifier"};
    CString lines;
    for (const CString& name : names)
    {
      const CFixedPoint modifier = value(name);
      // The six modifiers are added, not multiplied with one another: 0.100 and 0.050 give 1.150.
      // Those at zero change nothing and get no line in the tip.
      factor = factor + modifier;
      if (modifier != CFixedPoint() && modifiers != nullptr)
        lines += CString("   ") + modifiers->GetFlexibleValueText(name, CFixedPoint(1)) + "\n";
    }
    delayed.SetArgument("EFFICIENCY", CString(Product(factor, efficiency) * 100, 0) + "%");
    delayed.SetArgument("MODIFIERS", lines);
    amount = Product(amount, efficiency);
  }
  instant.SetArgument("NAME", goods->GetLocalisedName());
  instant.SetArgument("AMOUNT", CString(Product(factor, amount), 2));
  tip.title = instant.ToString(GetDisplayGrammar());
  tip.text = delayed.ToString(GetDisplayGrammar());
  return tip;
}
