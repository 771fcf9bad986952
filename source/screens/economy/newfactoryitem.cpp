/*
 * Fills one build-panel row for a factory template and reacts to its selection. The constructor
 * sets up the picture, the fixed icons and one goods row in each of two lists, while Update
 * refreshes the figures and decides whether the background checkbox can be used. CanBuild is the
 * shared test: Update uses it to enable the row and GetToolTip uses it to explain a refusal.
 * Selecting the checkbox reaches OnSelected through the observer, which queues a confirmation
 * dialog and builds nothing itself.
 */
#include "screens/economy/newfactoryitem.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "gui/checkbox.h"
#include "graphics/torgraphics.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "scene/graphics.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/economyview.h"
#include "screens/economy/factoryinfowindow.h"
#include "screens/economy/factoryplupps.h"
#include "screens/elements.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

using namespace economyview;

namespace
{
// A technology counts as researched from level 1 upwards; level 0 means the country does not have
// it yet.
bool IsResearched(const CCountry& country, const CTechnology& technology)
{
  return country.GetTechnologyStatus().GetLevel(technology.GetIndex()) > 0;
}

// The order matters: the constructor treats index 0 as the input list and index 1 as the output
// list.
const char* const RESOURCE_BOXES[] = {"new_factory_res_input_listbox", "new_factory_res_output_listbox"};
} // namespace

CBuildNewFactoryItem::CBuildNewFactoryItem(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate,
                                           CEconomyView* view, const CRegion* region)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Region(region),
      m_View(view), m_Controller(controller), m_Template(buildingTemplate)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_Background = dynamic_cast<CCheckBox*>(window->GetCheckBox("new_factory_bg"));
  // The picture's name is built from the template's tag, so a tag of "mill" asks for
  // "GFX_mill_image_build". If no such sprite exists, the checkbox keeps the sprite it already
  // has.
  const CString sprite = CString("GFX_") + buildingTemplate.GetTag() + "_image_build";
  if (m_Background != nullptr && controller != nullptr && controller->GetGraphics() != nullptr &&
      controller->GetGraphics()->FindSpriteType(sprite) != nullptr)
    m_Background->SetSpriteType(sprite);
  if (m_Background != nullptr)
    m_Background->AddObserver(&m_Observer);
  const char* icons[] = {"workers_icon", "cost_icon", "date_icon"};
  for (int32_t index = 0; index < 3; ++index)
    if (CIcon* icon = window->GetIcon(icons[index]))
      icon->SetFrame(index + 1);
  for (int32_t box = 0; box < 2; ++box)
    if (CGuiListbox* list = window->GetListbox(RESOURCE_BOXES[box]))
    {
      list->DeleteAllItems();
      list->AddItem(std::make_unique<CFactoryResourcePlupps>(controller, buildingTemplate, box == 0, view,
                                                             "new_factory_res_member"),
                    true);
      list->Show();
    }
}

CBuildNewFactoryItem::~CBuildNewFactoryItem()
{
  // The checkbox was given the address of a member of this row, so the observer must be removed
  // before the row goes. The known-object test comes first because the GUI may have dropped the
  // checkbox already.
  if (m_Background != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Background))
    m_Background->RemoveObserver(&m_Observer);
  if (CFixedWindow* window = GetWindow(); window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(window))
    for (const char* name : RESOURCE_BOXES)
      if (CGuiListbox* list = window->GetListbox(name))
        list->DeleteAllItems();
}

bool CBuildNewFactoryItem::CanBuild() const
{
  const CCountry* country = PlayerCountry(m_Controller);
  if (country == nullptr || !country->GetTechnologyStatus().IsEconomyBuildingAvailable(m_Template))
    return false;
  // Each goods is compared separately and one shortage is enough to refuse. Holding exactly the
  // cost passes: a cost of 5 against a stock of 5 can be built, against 4 it cannot.
  for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
    if (m_Template.GetInitialCost(*country, goods) > country->GetPool().Get(goods))
      return false;
  return true;
}

void CBuildNewFactoryItem::Update()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = PlayerCountry(m_Controller);
  if (window == nullptr || country == nullptr)
    return;
  if (m_Background != nullptr)
  {
    const CTechnology* needed = m_Template.GetTechnology();
    // A template without a technology needs CanBuild alone. Otherwise the technology must also be
    // researched, and the state is set again on every refresh because stocks and research change.
    if (CanBuild() && (needed == nullptr || IsResearched(*country, *needed)))
      m_Background->Enable();
    else
      m_Background->Disable();
  }
  SetElementText(window, "workforce_number",
                 FormatColouredValue(m_Template.GetWorkforce(), CString(), CString("\xA7!"), false));
  SetElementText(window, "cost_number", CString(m_Template.GetInitialCost(*country, GOODS_MONEY)));
  CTorDate date = CCurrentGameState::GetInstance()->GetCurrentDate();
  // The build time is in days and the date is moved in hours, so a build time of 30 adds 720 hours
  // to the current date.
  date.SetHours(date.GetHours() + m_Template.GetBuildTime(*country) * 24);
  SetElementText(window, "date_number", date.ToText());
  for (const char* name : RESOURCE_BOXES)
    if (CGuiListbox* list = window->GetListbox(name))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        if (auto* row = dynamic_cast<CFactoryResourcePlupps*>(list->GetItem(index)))
          row->Update();
}

void CBuildNewFactoryItem::OnSelected()
{
  if (m_Controller != nullptr)
    m_Controller->AddUpdateable(std::make_unique<CBuildAcceptDialog>(m_Controller, m_Region, m_Template, m_View));
}

bool CBuildNewFactoryItem::IsBackground(const CGuiObject* element) const
{
  return element != nullptr && element == m_Background;
}

SToolTipText CBuildNewFactoryItem::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return tip;
  // The goods rows are asked first, since an element inside one of them has its own tooltip; the
  // names below are compared only when neither list claims the element.
  for (const char* name : RESOURCE_BOXES)
    if (CGuiListbox* list = window->GetListbox(name))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        if (auto* row = dynamic_cast<CFactoryResourcePlupps*>(list->GetItem(index)); row != nullptr && row->Contains(element))
          return row->GetToolTip(element, false);
  const CString name = LayoutName(element);
  if (name == "workforce_number")
    tip.title = Localised("ECO_WORKFORCE_NUMBER");
  else if (name == "cost_number")
    tip.title = Localised("ECO_COST_NUMBER");
  else if (name == "date_number")
    tip.title = Localised("ECO_TIME_NUMBER");
  else if (name == "new_factory_bg")
  {
    tip.title = m_Template.GetName();
    const CCountry* country = PlayerCountry(m_Controller);
    // The technology line carries a G-coloured star when researched and an R-coloured one
    // otherwise, including when there is no player country to ask.
    if (const CTechnology* needed = m_Template.GetTechnology())
    {
      LocalisedText text = GetText(TEXT_TAG, "ECO_BUILD_TECH_REQ");
      text.SetArgument("TECH", needed->GetName());
      tip.title += CString("\n") + (country != nullptr && IsResearched(*country, *needed) ? "(\xA7G*\xA7W) " : "(\xA7R*\xA7W) ") +
                   text.ToString(GetDisplayGrammar());
    }
    else if (!CanBuild())
      tip.title += CString("\n") + Localised("NO_INITIAL_RESOURCES_CONSTRUCTION");
  }
  return tip;
}
