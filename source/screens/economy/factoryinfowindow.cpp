/*
 * Fills and refreshes a window about one selected factory and turns the player's agreement in a
 * dialog into a command for the session. ShowFactory stores the factory and its province,
 * SetFactory builds the rows and asks the script for a price, and Update then renews the figures,
 * rows and buttons. The button handlers change no game state themselves: they hand a dialog to the
 * controller, and the command follows from there. The factory pointer can outlive its building, so
 * IsStanding has to be asked before it is read. The suspend and demolish dialogs keep the province
 * and template, not the factory.
 */
#include "screens/economy/factoryinfowindow.h"

#include "ai/scriptcalls.h"
#include "commands/buildingcommands.h"
#include "country/country.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildingtooltip.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "gui/button.h"
#include "graphics/torgraphics.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "map/region.h"
#include "net/session.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "screens/economy/economy_local.h"
#include "screens/economy/economyview.h"
#include "screens/economy/factoryplupps.h"
#include "screens/economy/regionentries.h"
#include "screens/elements.h"
#include "screens/standardpostconfirm.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

using namespace economyview;

namespace
{
// Null for an unknown province or one without regions, so callers must test the result; with
// several regions the first in the province's list stands for it.
const CRegion* FirstRegion(int32_t province)
{
  const CProvince* found = CCurrentGameState::GetInstance()->GetProvince(province);
  return found != nullptr && !found->GetRegions().empty() ? found->GetRegions().front() : nullptr;
}

// Both shields show the player's country; the window stands in the middle of the screen, in front.
void Present(CTorDialog& dialog, CInGameIdler* controller)
{
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  dialog.SetLeftShield(player);
  dialog.SetRightShield(player);
  if (dialog.GetWindow() == nullptr)
    return;
  // Without a controller there is no screen size to centre by; the window is still shown, where it
  // stands.
  if (controller != nullptr)
    dialog.CentreOnScreen(controller->GetScreenSize());
  dialog.Show();
  dialog.BringToFront();
}

// The command is owned here until a session takes it; without a controller or session it is
// destroyed unposted, and the caller is not told.
void Post(CInGameIdler* controller, std::unique_ptr<CCommand> command)
{
  if (CSession* session = controller != nullptr ? controller->GetSession() : nullptr)
    session->PostCommand(std::move(command));
}
} // namespace

CFactoryInfoWindow::CFactoryInfoWindow(CFixedWindow* window, CInGameIdler* controller, CEconomyView* view)
    : m_Window(window), m_View(view), m_Controller(controller)
{
  // Without a window the list boxes stay null and no button is bound, which is why each later use
  // of a box tests it first.
  if (m_Window == nullptr)
    return;
  m_Window->SetName(CString("factory_detail"));
  m_InputBox = m_Window->GetListbox("factory_res_input_listbox");
  m_OutputBox = m_Window->GetListbox("factory_res_output_listbox");
  m_WorkforceBox = m_Window->GetListbox("factory_wrkfrc_lvl_listbox");
  m_Bindings.Attach(m_Window, "expand_button", m_ExpandObserver);
  m_Bindings.Attach(m_Window, "suspend_button", m_SuspendObserver);
  m_Bindings.Attach(m_Window, "demolish_button", m_DemolishObserver);
}

CFactoryInfoWindow::~CFactoryInfoWindow()
{
  const CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  // The observers attached to the buttons are members of this object, so they must be detached
  // before it goes.
  m_Bindings.DetachAll(gui);
  // The GUI may have destroyed the boxes already; only those that g_Gui still knows are emptied,
  // since touching a dead one would read freed memory.
  for (CGuiListbox* box : {m_InputBox, m_OutputBox, m_WorkforceBox})
    if (box != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(box))
      box->DeleteAllItems();
}

bool CFactoryInfoWindow::IsStanding() const { return StandsIn(m_Factory, m_FactoryProvince); }

// Only a change of factory rebuilds the rows and asks for a price; showing the same one again just
// renews the picture. With null the lists are emptied and the window is shown all the same.
void CFactoryInfoWindow::ShowFactory(const CEconomyBuilding* factory)
{
  if (factory != m_Factory)
  {
    m_Factory = factory;
    // Kept beside the pointer so that IsStanding can ask about the factory without reading it,
    // which matters once the building is gone.
    m_FactoryProvince = factory != nullptr ? factory->GetProvince() : 0;
    SetFactory();
  }
  UpdateImage();
  ShowElement(m_Window, true);
}

void CFactoryInfoWindow::HideFactory()
{
  // Forgetting the factory also makes the next ShowFactory see a change, so that even the same
  // factory is filled in afresh.
  m_Factory = nullptr;
  ShowElement(m_Window, false);
}

// Rebuilds the contents for m_Factory. The rows get their icons, and the efficiency its output
// factors, only in Update, so the window is complete once that has run too.
void CFactoryInfoWindow::SetFactory()
{
  if (m_Window == nullptr)
    return;
  // The old rows go before the standing test, so a factory that has vanished leaves neither its
  // rows nor a price that counts as known.
  for (CGuiListbox* box : {m_WorkforceBox, m_InputBox, m_OutputBox})
    if (box != nullptr)
      box->DeleteAllItems();
  m_HasPrice = false;
  if (!IsStanding() || m_Factory->GetTemplate() == nullptr)
    return;
  const CEconomyBuildingTemplate& buildingTemplate = *m_Factory->GetTemplate();
  const CRegion* region = FirstRegion(m_Factory->GetProvince());
  SetElementText(m_Window, "region_name", region != nullptr ? region->GetName() : CString());
  SetElementText(m_Window, "factory_name", m_Factory->GetName());
  if (m_WorkforceBox != nullptr)
    m_WorkforceBox->AddItem(std::make_unique<CFactoryLevelPlupps>(m_Controller, *m_Factory, true), true);
  if (m_InputBox != nullptr)
    m_InputBox->AddItem(std::make_unique<CFactoryResourcePlupps>(m_Controller, buildingTemplate, true, m_View), true);
  if (m_OutputBox != nullptr)
    m_OutputBox->AddItem(std::make_unique<CFactoryResourcePlupps>(m_Controller, buildingTemplate, false, m_View), true);
  SetElementText(m_Window, "efficiency_number", CString(m_Factory->GetEfficiency() * 100, 0) + "%");
  SetElementText(m_Window, "productivity_number", CString(m_Factory->GetProductivity() * 100, 0) + "%");
  int32_t price = 0;
  // The script is asked for the level after the present one: level 2.000 is raw 2000, and 2000 /
  // 1000 + 1 asks for level 3. On failure m_HasPrice stays false, which keeps the expand button
  // disabled.
  if (GetScriptCalls().getFactoryPrice(m_Factory->GetCurrent().GetRaw() / 1000 + 1, price))
  {
    m_Price = price;
    m_HasPrice = true;
  }
}

// Gives zero when the factory, its template or the player's country is lacking. It does not look
// at m_HasPrice, so callers test that first.
CFixedPoint CFactoryInfoWindow::GetExpansionCost() const
{
  const CCountry* country = PlayerCountry(m_Controller);
  if (!IsStanding() || m_Factory->GetTemplate() == nullptr || country == nullptr)
    return CFixedPoint();
  // The product is formed in 64 bits before it becomes a fixed-point value again. The script's
  // price is a plain whole number, hence the scaling by 1000: price 3 and a cost of 500.000 give
  // 3000 * 500000 / 1000 = raw 1500000, which is 1500.000.
  return CFixedPoint::FromSaturatedRaw(int64_t{m_Price} * 1000 *
                                       m_Factory->GetTemplate()->GetInitialCost(*country, GOODS_MONEY).GetRaw() / 1000);
}

// Renews what can change while the window is open. The region, the name and the price come from
// SetFactory and are not touched here.
void CFactoryInfoWindow::Update()
{
  if (m_Window == nullptr || !IsStanding() || m_Factory->GetTemplate() == nullptr)
    return;
  const CEconomyBuildingTemplate& buildingTemplate = *m_Factory->GetTemplate();
  const auto& outputs = buildingTemplate.GetOutputGoods().GetGoods();
  // A template without outputs has no goods to weigh: its efficiency shows as it stands.
  CFixedPoint efficiency = m_Factory->GetEfficiency();
  if (!outputs.empty() && outputs.front() != nullptr && outputs.front()->GetTemplate() != nullptr)
  {
    // The first output good stands for the whole factory. Each product of two thousandths is
    // divided by 1000 again: factor 1.200 and bonus 1.100 give 1200 * 1100 / 1000 = 1320, and an
    // efficiency of 0.900 becomes 900 * 1320 / 1000 = 1188, which is 1.188.
    const int32_t goods = outputs.front()->GetTemplate()->GetIndex();
    const int64_t factor = int64_t{GetOutputFactor(*m_Factory, goods).GetRaw()} * GetOutputBonus(*m_Factory, goods).GetRaw() / 1000;
    efficiency = CFixedPoint::FromSaturatedRaw(int64_t{m_Factory->GetEfficiency().GetRaw()} * factor / 1000);
  }
  SetElementText(m_Window, "efficiency_number", CString(efficiency * 100, 0) + "%");
  SetElementText(m_Window, "productivity_number", CString(m_Factory->GetProductivity() * 100, 0) + "%");
  for (CGuiListbox* box : {m_InputBox, m_OutputBox, m_WorkforceBox})
    if (box != nullptr)
      for (int32_t index = 0; index < box->GetItemCount(); ++index)
      {
        // The boxes hand out the general item type, so the cast finds out which kind of row this
        // is; another kind would be left alone.
        if (auto* goods = dynamic_cast<CFactoryResourcePlupps*>(box->GetItem(index)))
          goods->Update();
        else if (auto* level = dynamic_cast<CFactoryLevelPlupps*>(box->GetItem(index)))
          level->Update();
      }
  // While a construction runs, the factory can be neither suspended nor expanded; stopping the
  // work goes through the demolish button, which is not disabled here.
  const bool building = m_Factory->IsInProgress();
  EnableButton(m_Window->GetButton("suspend_button"), !building);
  const CCountry* country = PlayerCountry(m_Controller);
  const CFixedPoint money = country != nullptr ? country->GetPool().Get(GOODS_MONEY) : CFixedPoint();
  // m_HasPrice comes first because m_Price may still hold the number of an earlier factory. The
  // level limit is in thousandths: raw 9000 may grow, raw 10000, level 10, may not.
  EnableButton(m_Window->GetButton("expand_button"), m_HasPrice && money >= GetExpansionCost() && !building &&
                                                         m_Factory->GetCurrent().GetRaw() < 10000);
  // The caption names what a click would do, not the present state.
  if (CButton* suspend = m_Window->GetButton("suspend_button"))
    suspend->SetText(Localised(m_Factory->IsSuspended() ? "UNSUSPEND" : "SUSPEND"));
  UpdateImage();
}

void CFactoryInfoWindow::UpdateImage()
{
  CIcon* image = m_Window != nullptr ? m_Window->GetIcon("factory_image") : nullptr;
  if (image == nullptr || !IsStanding() || m_Factory->GetTemplate() == nullptr)
    return;
  // A template with the key "steel" looks for "GFX_steel_info_image"; when that sprite or the
  // graphics are not there, the light industry picture takes its place.
  const CString sprite = CString("GFX_") + m_Factory->GetTemplate()->GetKey() + "_info_image";
  const bool known = m_Controller != nullptr && m_Controller->GetGraphics() != nullptr &&
                     m_Controller->GetGraphics()->FindSpriteType(sprite) != nullptr;
  image->SetSpriteType(known ? sprite : CString("GFX_light_industry_image"));
  image->Show();
  image->Disable();
}

// The command is made now, for the factory's present province and template, and travels inside the
// dialog, so choosing another factory meanwhile does not alter what is confirmed. The cost and
// time in the text are likewise those of this moment.
void CFactoryInfoWindow::OnExpand()
{
  const CCountry* country = PlayerCountry(m_Controller);
  if (!IsStanding() || m_Factory->GetTemplate() == nullptr || country == nullptr || m_Controller == nullptr)
    return;
  const CEconomyBuildingTemplate& buildingTemplate = *m_Factory->GetTemplate();
  LocalisedText description = GetText(TEXT_TAG, "CONFIRM_EXPAND_BUILDING_DESC");
  description.SetArgument("BUILDING", m_Factory->GetName());
  description.SetArgument("COST", m_HasPrice ? CString(GetExpansionCost(), 0) : CString("-"));
  description.SetArgument("TIME", CString(buildingTemplate.GetBuildTime(*country)));
  description.SetArgument("LEVEL", CString(m_Factory->GetCurrent().GetRaw() / 1000 + 1));
  auto command = std::make_unique<CConstructEconomyBuildingCommand>(country->GetCountryTag(), &buildingTemplate,
                                                                    m_Factory->GetProvince(), 1, false);
  auto confirm = std::make_unique<CStandardPostConfirm>(m_Controller, CString("DefaultConfirm"),
                                                        CString("CONFIRM_EXPAND_BUILDING_TITLE"),
                                                        CString("CONFIRM_EXPAND_BUILDING_DESC"), std::move(command));
  // Puts in the text with its arguments filled; this has to come before the move below leaves
  // confirm empty.
  confirm->SetDescription(description.ToString(GetDisplayGrammar()));
  m_Controller->AddUpdateable(std::move(confirm));
}

void CFactoryInfoWindow::OnSuspend()
{
  if (!IsStanding() || m_Factory->GetTemplate() == nullptr || m_Controller == nullptr)
    return;
  // The factory itself serves only for the name and state in the dialog's text; what the dialog
  // stores is the province and the template.
  m_Controller->AddUpdateable(std::make_unique<CSuspendAcceptDialog>(m_Controller, m_Factory->GetProvince(),
                                                                     *m_Factory->GetTemplate(), *m_Factory));
}

void CFactoryInfoWindow::OnDemolish()
{
  if (!IsStanding() || m_Factory->GetTemplate() == nullptr || m_Controller == nullptr)
    return;
  const int32_t province = m_FactoryProvince;
  m_Controller->AddUpdateable(
      std::make_unique<CDemolishAcceptDialog>(m_Controller, province, *m_Factory->GetTemplate(), m_View));
}

// Fixed parts are told by their layout name, plupps by asking each row whether the icon is its
// own. An unknown element or a vanished factory gives an empty tip.
SToolTipText CFactoryInfoWindow::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (!IsStanding() || m_Factory->GetTemplate() == nullptr)
    return tip;
  const CString name = LayoutName(element);
  if (name == "expand_button")
  {
    tip.title = Localised("EXPAND_FACTORY_INSTANT") + "\xA7Y" + CString(m_Factory->GetCurrent() + 1) + "\xA7W";
    if (m_Factory->IsInProgress())
      tip.text = Localised("ECO_EXPAND_TIP");
    else if (m_Factory->GetCurrent() < m_Factory->GetTemplate()->GetMaxLevel())
    {
      const CCountry* country = PlayerCountry(m_Controller);
      const CFixedPoint money = country != nullptr ? country->GetPool().Get(GOODS_MONEY) : CFixedPoint();
      LocalisedText text = GetText(TEXT_TAG, "EXPAND_FACTORY_DELAYED");
      // The cost gets the "\xA7R" mark when it exceeds the money in the country's pool; an equal
      // amount is enough and stays unmarked.
      text.SetArgument("COST", m_HasPrice ? CString(GetExpansionCost() > money ? "\xA7R" : "") +
                                                CString(GetExpansionCost(), 2) + "$"
                                          : CString("-"));
      tip.text = text.ToString(GetDisplayGrammar());
    }
    else
      tip.text = Localised("EXPAND_LEVEL_INFO");
    return tip;
  }
  if (name == "suspend_button" || name == "demolish_button")
  {
    const bool suspend = name == "suspend_button";
    tip.title = Localised(suspend ? "SUSPEND_FACTORY_INSTANT" : "DEMOLISH_FACTORY_INSTANT");
    tip.text = Localised(suspend ? "SUSPEND_FACTORY_DELAYED" : "DEMOLISH_FACTORY_DELAYED");
    return tip;
  }
  if (name == "efficiency_icon" || name == "efficiency_number")
  {
    tip.title = Localised("FACTORY_EFFICIENCY");
    return tip;
  }
  if (name == "workforce_icon")
  {
    tip.title = Localised("FACTORY_WORKFORCE");
    return tip;
  }
  // Walks all rows of a box without stopping at a hit; answer writes to tip only for a row that
  // holds the element. A null box is passed over.
  const auto rows = [&tip, element](CGuiListbox* box, auto&& answer)
  {
    if (box != nullptr)
      for (int32_t index = 0; index < box->GetItemCount(); ++index)
        answer(box->GetItem(index));
  };
  rows(m_InputBox, [&](CStandardlistboxItem* item)
  {
    if (const auto* row = dynamic_cast<const CFactoryResourcePlupps*>(item); row != nullptr && row->HasPlupp(element))
      tip = row->GetToolTip(element, true);
  });
  rows(m_OutputBox, [&](CStandardlistboxItem* item)
  {
    if (const auto* row = dynamic_cast<const CFactoryResourcePlupps*>(item); row != nullptr && row->HasPlupp(element))
      tip = row->GetToolTip(element, false);
  });
  rows(m_WorkforceBox, [&](CStandardlistboxItem* item)
  {
    if (const auto* row = dynamic_cast<const CFactoryLevelPlupps*>(item); row != nullptr && row->HasPlupp(element))
      tip = row->GetToolTip(element);
  });
  return tip;
}

// --- Build ---

CBuildAcceptDialog::CBuildAcceptDialog(CInGameIdler* controller, const CRegion* region,
                                       const CEconomyBuildingTemplate& buildingTemplate, CEconomyView* view)
    : CTorDialog(controller, CString("DefaultDialog")), m_Owner(controller), m_Region(region),
      m_Template(buildingTemplate), m_View(view)
{
  // The region is held by pointer and the template by reference, so both have to outlive the
  // dialog.
  SetTitle(Localised("ECON_BUILD_ACTION"));
  LocalisedText description = GetText(TEXT_TAG, "ECON_BUILD_TEXT");
  description.SetArgument("REGION", region != nullptr ? region->GetName() : CString());
  description.SetArgument("BUILDING", buildingTemplate.GetName());
  SetDescription(description.ToString(GetDisplayGrammar()));
  Present(*this, controller);
}

// The province is searched for on agreement, not on opening, so a slot filled or a province lost
// while the dialog was open is taken into account.
void CBuildAcceptDialog::OnAgree()
{
  const CCountry* country = PlayerCountry(m_Owner);
  if (country == nullptr || m_Region == nullptr)
    return;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Zero means that none was found, so a province numbered 0 could not be chosen.
  int32_t chosen = 0;
  for (const int32_t id : m_Region->GetProvinces())
  {
    const CProvince* province = state.GetProvince(id);
    if (province == nullptr || province->GetOwner() != country->GetCountryTag())
      continue;
    const CProvinceEconomy& economy = province->GetProvinceEconomy();
    // Each kind of building has its own slot: an economy building does not block a special one,
    // nor the reverse. A template of neither type passes this test in the first owned province.
    if ((m_Template.GetType() == KEYWORD_ECONOMY_BUILDING && economy.GetEconomyBuilding() != nullptr) ||
        (m_Template.GetType() == KEYWORD_SPECIAL_BUILDING && economy.GetSpecialBuilding() != nullptr))
      continue;
    chosen = id;
    break;
  }
  if (chosen == 0)
    return;
  Post(m_Owner, std::make_unique<CConstructEconomyBuildingCommand>(country->GetCountryTag(), &m_Template, chosen, 1, false));
  Close();
  if (m_View != nullptr)
  {
    m_View->SetRegionsDirty();
    m_View->CloseBuildPanel();
  }
}

// --- Suspend ---

CSuspendAcceptDialog::CSuspendAcceptDialog(CInGameIdler* controller, int32_t province,
                                           const CEconomyBuildingTemplate& buildingTemplate,
                                           const CEconomyBuilding& factory)
    : CTorDialog(controller, CString("DefaultDialog")), m_Owner(controller), m_Province(province),
      m_Template(buildingTemplate)
{
  SetTitle(Localised("CONFIRM_SUSPEND_BUILDING_TITLE"));
  LocalisedText description = GetText(TEXT_TAG, "CONFIRM_SUSPEND_BUILDING_DESC");
  description.SetArgument("BUILDING", factory.GetName());
  // The word is the opposite of the factory's state on opening, in lower case to fit inside the
  // description.
  CString action = Localised(factory.IsSuspended() ? "UNSUSPEND" : "SUSPEND");
  action.ToLower();
  description.SetArgument("SUSPEND", action);
  SetDescription(description.ToString(GetDisplayGrammar()));
  Present(*this, controller);
}

void CSuspendAcceptDialog::OnAgree()
{
  // One command serves both directions: it names the country, the template and the province, but
  // not whether to suspend or resume. Without a country nothing is posted, yet the dialog closes.
  if (const CCountry* country = PlayerCountry(m_Owner))
    Post(m_Owner, std::make_unique<CSuspendEconomyBuildingCommand>(country->GetCountryTag(), m_Template.GetIndex(),
                                                                   m_Province));
  Close();
}

// --- Demolish ---

CDemolishAcceptDialog::CDemolishAcceptDialog(CInGameIdler* controller, int32_t province,
                                             const CEconomyBuildingTemplate& buildingTemplate, CEconomyView* view)
    : CTorDialog(controller, CString("DefaultDialog")), m_Owner(controller), m_Province(province),
      m_Template(buildingTemplate), m_View(view)
{
  // The wording follows the building's state on opening. If the province has no economy building,
  // neither title nor description is set here, but the dialog is still presented.
  const CProvince* found = CCurrentGameState::GetInstance()->GetProvince(province);
  const CEconomyBuilding* building = found != nullptr ? found->GetProvinceEconomy().GetEconomyBuilding() : nullptr;
  if (building != nullptr)
  {
    if (building->IsInProgress())
    {
      SetTitle(Localised("CONFIRM_CANCEL_CONSTRUCTION_TITLE"));
      SetDescription(Localised("CONFIRM_CANCEL_CONSTRUCTION_DESC"));
    }
    else
    {
      SetTitle(Localised("CONFIRM_DEMOLISH_BUILDING_TITLE"));
      LocalisedText description = GetText(TEXT_TAG, "CONFIRM_DEMOLISH_BUILDING_DESC");
      description.SetArgument("BUILDING", building->GetName());
      SetDescription(description.ToString(GetDisplayGrammar()));
    }
  }
  Present(*this, controller);
}

void CDemolishAcceptDialog::OnAgree()
{
  const CCountry* country = PlayerCountry(m_Owner);
  // Looked up again because a construction may have finished, or the building gone, since the
  // dialog opened; a pointer kept from then could be dead.
  const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  const CEconomyBuilding* building = province != nullptr ? province->GetProvinceEconomy().GetEconomyBuilding() : nullptr;
  if (country != nullptr && building != nullptr)
  {
    bool buildImage = true;
    if (building->IsInProgress())
    {
      if (const CConstruction* item = country->FindEconomyConstruction(*building))
        Post(m_Owner, std::make_unique<CCancelSpecBuildingConstructionCommand>(country->GetCountryTag(), item->GetId()));
      // A first construction still has level 0 and gives true; stopping the expansion of a factory
      // at level 2.000 gives false, as it already has levels.
      buildImage = building->GetCurrent() == CFixedPoint();
    }
    else
      Post(m_Owner, std::make_unique<CDemolishEconomyBuildingCommand>(country->GetCountryTag(), m_Template.GetIndex(),
                                                                      m_Province));
    if (m_View != nullptr)
      m_View->OnFactoryRemoved(m_Province, buildImage);
  }
  Close();
}
