/*
 * Lists the player country's templates and hands the chosen one to the designer. Showing the
 * window rebuilds the list: each template with brigades becomes an item, which computes its own
 * figures from the country's current levels and remembers the template's index in the country's
 * list. Pressing "select" sends that index through the window to the designer, so the index must
 * still mean the same template at that moment. Tooltips are looked up by element name, first among
 * the window's texts and then in the items.
 */
#include "screens/divisiondesigner/templatewindow.h"

#include "core/log.h"
#include "country/country.h"
#include "country/divisiontemplate.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/picturesprite.h"
#include "gui/scrollbar.h"
#include "scene/graphics.h"
#include "screens/brigadebuilder/brigadesort.h"
#include "screens/divisiondesigner/divisiondesigner.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "types/graphicalculturetype.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
// One tooltip row: the element's name, the text key of the title and the key of the body. A null
// second key means a title without a body.
struct STip
{
  const char* element;
  const char* first;
  const char* second;
};
constexpr STip TIPS[] = {
    {"custom_unit_button", "TMP_CUSTOM_BUTTON_IRO", "TMP_CUSTOM_BUTTON_IRD"},
    {"template_items", "TMP_IT_ITEMS", nullptr},
    {"unit_money_cost", "TMP_IT_COST", nullptr},
    {"name", "TMP_IT_NAME", nullptr},
    {"total_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
    {"total_sa", "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"total_ha", "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"total_ad", "BUILD_AD_IRO", "BUILD_AD_DRO"},
    {"total_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"total_cw", "BUILD_CW_IRO", "BUILD_CW_DRO"},
    {"total_aa", "BUILD_AA_IRO", "BUILD_AA_DRO"},
    {"total_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
    {"total_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
    {"total_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
    {"total_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
    {"total_sc", "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {"total_oc", "BUILD_FC_IRO", "BUILD_FC_DRO"},
};

// The one-line tooltips of an item's value texts.
constexpr STip ITEM_TIPS[] = {
    {"str", "BUILD_STR_IRO", nullptr},      {"org", "ORGANIZATION", nullptr},     {"sa", "SOFT_ATTACK", nullptr},
    {"ha", "HARD_ATTACK", nullptr},         {"aa", "AIR_ATTACK", nullptr},        {"def", "DEFENSIVENESS", nullptr},
    {"ad", "AIR_DEFENCE", nullptr},         {"tou", "TOUGHNESS", nullptr},        {"sof", "SOFTNESS", nullptr},
    {"speed", "SPEED", nullptr},            {"sup", "SUPPRESSION", nullptr},      {"sc", "SUPPLY_CONSUMPTION", nullptr},
    {"fc", "FUEL_CONSUMPTION", nullptr},    {"unit_time_cost", "TIME", nullptr},
};

// Takes a 64-bit sum of raw thousandths, so the sums below are converted once, at the end.
CFixedPoint Raw(int64_t value) { return CFixedPoint::FromSaturatedRaw(value); }

// The template's values as the country would build its brigades now, into the item's texts; its counter is the most
// frequent type's, the smaller database index on a tie.
void FillItem(CFixedWindow* window, const CCountry& country, const CDivisionTemplate& division)
{
  const std::vector<CSubUnitDefinition*>& brigades = division.GetSubUnits();
  // Brigades per database index; duplicates in the template raise the count.
  std::map<int32_t, int32_t> counts;
  int64_t organisation = 0, soft = 0, hard = 0, air = 0, defensiveness = 0, airDefence = 0, toughness = 0,
          softness = 0, suppression = 0, supply = 0, fuel = 0, manpower = 0, ic = 0, longest = 0;
  // Empty until the first brigade, so that a template without brigades shows 0 and not INT32_MAX.
  std::optional<int32_t> speed;
  CString photo;
  for (const CSubUnitDefinition* type : brigades)
  {
    ++counts[type->GetIndex()];
    const CEffectiveUnitType built(country, *type);
    const CSubUnitDefinition& effective = built.Get();
    // This compares types and not positions, so a later brigade of the first one's type finds the
    // same picture again.
    if (type == brigades.front())
    {
      // The first brigade's picture of the country's nearest model; without any model, none.
      const CHistoricalModelList* models = country.GetUnitTypeModels(type->GetIndex());
      const CHistoricalModel* best =
          models != nullptr ? models->FindBestModel(built.GetRegiment().GetTechnologyLevels()) : nullptr;
      const CGraphicalCultureType* culture = country.GetGraphicalCulture();
      // Culture name, type key and model index make the path: "abc", "infantry" and 2 give
      // gfx/models/small/abc_infantry_2.dds. Without a best model the path stays empty and the
      // icon is left as it is.
      if (best != nullptr)
        photo = "gfx/models/small/" + (culture != nullptr ? culture->GetName() : CString()) + "_" + type->GetKey() +
                "_" + CString(std::to_string(best->GetIndex())) + ".dds";
    }
    organisation += effective.GetDefaultOrganisation().GetRaw();
    soft += effective.GetSoftAttack().GetRaw();
    hard += effective.GetHardAttack().GetRaw();
    air += effective.GetAirAttack().GetRaw();
    defensiveness += effective.GetDefensiveness().GetRaw();
    airDefence += effective.GetAirDefence().GetRaw();
    toughness += effective.GetToughness().GetRaw();
    softness += effective.GetSoftness().GetRaw();
    suppression += effective.GetSuppression().GetRaw();
    supply += effective.GetSupplyConsumption().GetRaw();
    fuel += effective.GetFuelConsumption().GetRaw();
    speed = std::min(speed.value_or(INT32_MAX), effective.GetMaximumSpeed().GetRaw());
    manpower += effective.GetBuildCostManpower().GetRaw();
    ic += country.GetBuildCostIC(&effective, built.GetLevelSum(), false).GetRaw();
    // Brigades of 80 and 120 days give 120000, shown below as 120: the template takes as long as
    // its slowest brigade, while costs are added up.
    longest = std::max<int64_t>(longest, int64_t{country.GetBuildTime(&effective, built.GetLevelSum())} * 1000);
  }
  const int64_t count = static_cast<int64_t>(brigades.size());
  if (count > 0)
  {
    // The sum is scaled by 1000 and divided by the count in thousandths, which keeps the result in
    // raw form: 1200 over 3 brigades gives 1200 * 1000 / 3000 = 400, or 0.4.
    organisation = organisation * 1000 / (count * 1000);
    softness = softness * 1000 / (count * 1000);
  }
  const CString yellow("\xA7" "Y");
  const CString cyan("\xA7" "C");
  SetElementText(window, "str", CString("\xA7" "I") + CString(Raw(manpower), 2));
  SetElementText(window, "org", CString("\xA7" "F") + CString(Raw(organisation), 0));
  const std::pair<const char*, int64_t> sums[] = {{"sa", soft},          {"ha", hard},        {"aa", air},
                                                  {"def", defensiveness}, {"ad", airDefence}, {"tou", toughness}};
  for (const auto& [box, value] : sums)
    SetElementText(window, box, yellow + CString(Raw(value), 0));
  // The average is a fraction, so it is multiplied by 100 for the percent sign: raw 400 becomes
  // 40000, shown as 40%.
  SetElementText(window, "sof", yellow + CString(Raw(softness * 100), 0) + "%");
  SetElementText(window, "speed", CString("\xA7" "I") + FormatStatValue(Raw(speed.value_or(0))));
  SetElementText(window, "sup", cyan + CString(Raw(suppression), 0));
  SetElementText(window, "sc", cyan + CString(Raw(supply), 2));
  SetElementText(window, "fc", cyan + CString(Raw(fuel), 2));
  SetElementText(window, "unit_time_cost", cyan + CString(std::to_string(longest / 1000)));
  SetElementText(window, "unit_money_cost", CString("\xA7" "I") + CString(Raw(ic), 2));
  if (CIcon* icon = window != nullptr && !photo.IsEmpty() ? window->GetIcon("brigade_photo") : nullptr)
    ShowIconPicture(icon, photo, "GFX_model_small", g_Graphics);
  // The map's order is the database's: the first of the highest count has the smaller index.
  int32_t frequent = -1, most = 0;
  // Only a strictly higher count replaces the leader. With counts of 2 for index 3, 2 for index 7
  // and 1 for index 9, index 3 stays.
  for (const auto& [index, times] : counts)
    if (times > most)
    {
      most = times;
      frequent = index;
    }
  const CSubUnitDefinition* type = frequent >= 0 ? GetSubUnitDataBase()->GetSubUnitByIndex(frequent) : nullptr;
  const CGraphics* graphics = window != nullptr ? window->GetGraphics() : nullptr;
  // The sprite is looked up before it is set; if the type has no counter sprite, the icon keeps
  // its present state.
  if (CIcon* icon = window != nullptr ? window->GetIcon("counter_type") : nullptr;
      icon != nullptr && type != nullptr && graphics != nullptr &&
      graphics->FindSpriteType("GFX_counter_" + type->GetKey()) != nullptr)
  {
    icon->SetSpriteType("GFX_counter_" + type->GetKey());
    icon->Show();
  }
}
} // namespace

// --- The item ---

CTemplateItem::CTemplateItem(CInGameScreen* controller, const CDivisionTemplate& division, CTemplateWindow* owner,
                             int32_t index, bool available)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Owner(owner),
      m_Controller(controller), m_Index(index)
{
  CFixedWindow* window = GetWindow();
  CString items;
  // One key per brigade in the template's order, so three brigades of one type appear three times.
  for (const CSubUnitDefinition* type : division.GetSubUnits())
    items = items + "\xA3" + type->GetKey() + " ";
  SetElementText(window, "template_items", items);
  SetElementText(window, "name", CString("\xA7" "F") + GetLocalised(division.GetName()));
  // Without a player country the name and brigade keys are still shown, but the figures are not
  // filled in.
  if (const CCountry* country = GetPlayerCountry(controller))
    FillItem(window, *country, division);
  m_Bindings.Attach(window, "select", m_SelectObserver);
  // An unavailable template stays in the list with its figures readable; only loading it is
  // blocked.
  if (!available)
  {
    EnableButton(window != nullptr ? window->GetButton("select") : nullptr, false);
    if (CIcon* photo = window != nullptr ? window->GetIcon("brigade_photo") : nullptr)
      photo->SetState(3);
  }
}

SToolTipText CTemplateItem::GetToolTip(CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  // Element names are unique in the table, so at most one row sets the title.
  for (const STip& row : ITEM_TIPS)
    if (element->GetName() == row.element)
      tip.title = GetLocalised(row.first);
  return tip;
}

// The observer is a member of the item, so its button is unbound before the item goes.
CTemplateItem::~CTemplateItem() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

void CTemplateItem::Select()
{
  // The item reaches the designer through its owner, and without either the press does nothing.
  if (m_Owner != nullptr && m_Owner->GetDesigner() != nullptr)
    m_Owner->GetDesigner()->LoadTemplate(m_Index);
}

// --- The window ---

CTemplateWindow::CTemplateWindow(CInGameScreen* controller, const CString& windowType, CDivisionDesigner* designer)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()), m_Window(controller, windowType),
      m_Controller(controller), m_Designer(designer)
{
  // The base class is constructed before m_Window, which is why its source file is taken from a
  // temporary designer window.
  CreateAndBind();
}

CTemplateWindow::~CTemplateWindow() { m_Window.Release({"templates_queue"}); }

void CTemplateWindow::CreateAndBind()
{
  if (CFixedWindow* window = m_Window.Create())
    m_Window.GetBindings().Attach(window, "custom_unit_button", m_CustomObserver);
}

// Replaces the window after its layout file changed; false if there is none to replace. The new
// window is not shown here and its list is not filled: Show does both.
bool CTemplateWindow::Reload()
{
  if (GetWindow() == nullptr)
    return false;
  Hide();
  m_Window.Release({"templates_queue"});
  // The new window has new buttons, so the observer must be attached again.
  CreateAndBind();
  return true;
}

CGuiListbox* CTemplateWindow::GetList() const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox("templates_queue") : nullptr;
}

// Searches by the country's index, which can differ from the row because templates without
// brigades get no row. If template 1 of 0, 1 and 2 is empty, template 2 sits in row 1.
CTemplateItem* CTemplateWindow::FindItem(int32_t index) const
{
  CGuiListbox* list = GetList();
  for (int32_t row = 0; list != nullptr && row < list->GetItemCount(); ++row)
    if (auto* item = dynamic_cast<CTemplateItem*>(list->GetItem(row)); item != nullptr && item->GetTemplateIndex() == index)
      return item;
  return nullptr;
}

void CTemplateWindow::Show()
{
  // Rebuilding first brings in templates and technology that changed while the window was hidden.
  RebuildList();
  m_Window.ShowInFront();
}

void CTemplateWindow::Hide() { m_Window.Hide(); }

bool CTemplateWindow::IsOpen() const { return m_Window.IsOpen(); }

void CTemplateWindow::RebuildList()
{
  CGuiListbox* list = GetList();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (list == nullptr)
    return;
  CScrollbar* bar = list->GetScrollbar();
  // The position must be read before the items are deleted; -1 marks a list without a scrollbar.
  const int32_t scroll = bar != nullptr ? bar->GetValueThousandths() : -1;
  list->DeleteAllItems();
  // Without a player country the list is left empty.
  if (country != nullptr)
    for (size_t index = 0; index < country->GetSavedTemplates().size(); ++index)
    {
      const CDivisionTemplate& division = *country->GetSavedTemplates()[index];
      if (division.GetSubUnits().empty())
        continue;
      // One unavailable brigade type rules out the whole template. The loop stops there, so the
      // flag keeps that false value and later types are neither tested nor logged.
      bool available = true;
      for (const CSubUnitDefinition* type : division.GetSubUnits())
      {
        available = country->GetTechnologyStatus().IsUnitAvailable(*type);
        KLOG(LOG_KERNEL_RELEASE) << "Templates: " << GetLocalised(division.GetName()) << " " << type->GetKey() << " "
                                 << (available ? 1 : 0) << std::endl;
        if (!available)
          break;
      }
      // The item gets the index in the country's list, not its row, because LoadTemplate expects
      // that one.
      list->AddItem(std::make_unique<CTemplateItem>(m_Controller, division, this, static_cast<int32_t>(index), available),
                    false);
    }
  list->Relayout();
  // Restored only after the layout has been redone for the new items.
  if (bar != nullptr && scroll > -1)
    bar->SetValue(scroll, true, true);
}

void CTemplateWindow::OpenCustomUnit()
{
  if (m_Designer != nullptr)
    m_Designer->OpenPicker();
}

bool CTemplateWindow::GetToolTip(CGuiObject* element, SToolTipText& tip) const
{
  if (element == nullptr)
    return false;
  const CString name = element->GetName();
  // The window's table comes first, so names listed there, such as "name" and "unit_money_cost",
  // are answered here even when the element belongs to an item.
  for (const STip& row : TIPS)
    if (name == row.element)
    {
      tip.title = GetLocalised(row.first);
      if (row.second != nullptr)
        tip.text = GetLocalised(row.second);
      return true;
    }
  // The first item whose window holds the element answers for it, even with nothing to say.
  CGuiListbox* list = GetList();
  for (int32_t row = 0; list != nullptr && row < list->GetItemCount(); ++row)
    if (auto* item = dynamic_cast<CTemplateItem*>(list->GetItem(row)); item != nullptr && item->Contains(element))
    {
      // The tip may come back empty; true then still tells the caller that the element belongs to
      // this window.
      tip = item->GetToolTip(element);
      return true;
    }
  return false;
}
