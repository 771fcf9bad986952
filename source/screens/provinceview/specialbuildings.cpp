/*
 * Lets the player order, cancel and demolish special buildings through slot rows, catalogue rows
 * and two confirmation dialogs. A vacant slot opens the catalogue, and a catalogue row posts the
 * order and closes it again. A filled slot's demolish button opens the dialog that fits the
 * building's state, and agreeing there posts the command. The buildings are not altered here:
 * orders go out as commands through the session. Slots and dialogs keep a province id and a
 * template index in place of a building pointer and look the object up when needed, since it may
 * vanish in between.
 */
#include "screens/provinceview/specialbuildings.h"

#include "commands/buildingcommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/nuclearbuild.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "screens/provinceview/provinceview.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "technology/investmentinitialcost.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CGui* GuiOf(CInGameIdler* controller) { return controller != nullptr ? controller->GetGui() : nullptr; }

CCountry* PlayerOf(const CInGameIdler* controller)
{
  return controller != nullptr ? controller->GetPlayerTag().GetCountry() : nullptr;
}

// Asked before a sprite is set, so that an element keeps its present picture when the data has
// none of that name.
bool HasSpriteType(const CString& name) { return g_Graphics != nullptr && g_Graphics->FindSpriteType(name) != nullptr; }

void Post(CInGameIdler* controller, std::unique_ptr<CCommand> command)
{
  // Without a controller or a session the command is simply destroyed with the parameter, and
  // nothing is sent.
  if (CSession* session = controller != nullptr ? controller->GetSession() : nullptr)
    session->PostCommand(std::move(command));
}

// The player's constructions of the type in the province, in the country's order.
std::vector<const CConstruction*> ConstructionsOf(const CCountry* country, int32_t province, int32_t templateIndex)
{
  std::vector<const CConstruction*> found;
  if (country == nullptr)
    return found;
  // The order of the tests matters: province and template are each checked for null before they
  // are read. All matches are kept, as a province can have more than one construction of a type in
  // the list.
  for (const CConstruction* construction : country->GetConstructions())
    if (construction->IsEconomyBuilding() && construction->GetProvince() != nullptr &&
        construction->GetProvince()->GetId() == province && construction->GetEconomyBuildingTemplate() != nullptr &&
        construction->GetEconomyBuildingTemplate()->GetIndex() == templateIndex)
      found.push_back(construction);
  return found;
}

CString WithArgument(const char* key, const char* argument, const CString& value)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString(argument), value);
  return text.ToString(GetDisplayGrammar());
}

// A model's own display name takes precedence; the unit name is used only when the model is null,
// so a caller that has a model may pass an empty one.
CString SlotInfo(const CHistoricalModel* model, const CString& unitName, int32_t salvoes, const CString& range)
{
  LocalisedText text = GetText(TEXT_TAG, CString("SPEC_BUILDING_SLOTINFO"));
  text.SetArgument(CString("BUILDING"), CString());
  text.SetArgument(CString("UNIT"), model != nullptr ? model->GetDisplayName() : unitName);
  text.SetArgument(CString("SALVOES"), CString(salvoes));
  text.SetArgument(CString("RANGE"), range);
  return text.ToString(GetDisplayGrammar());
}

// A silo's missile, its launch and its loading.
void AppendSilo(const CSpecialBuilding& silo, const CProvince* province, SToolTipText& tip)
{
  // A silo without a missile model adds nothing, neither to the title nor to the text.
  if (silo.GetModel() == nullptr)
    return;
  const CSubUnit* weapon = silo.GetSubUnit();
  // The range is stored in thousandths and shown in whole units; without a weapon in the silo it
  // reads 0.
  const int32_t range = weapon != nullptr ? weapon->GetDefinition().GetRange().GetRaw() / 1000 : 0;
  tip.title = tip.title + "\n" + SlotInfo(silo.GetModel(), CString(), silo.GetAmmo(), CString(range));
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // A launch date equal to the current date adds no line. The text is assigned here and not
  // appended to, so the caller must not have written any text yet.
  if (state != nullptr && !(silo.GetLaunchDate() == state->GetCurrentDate()))
    tip.text = Localised(CString("ICBM_LAUNCH_TIME")) + "\xA7Y" + silo.GetLaunchDate().ToDisplayText(false, true) +
               "\xA7W";
  // A full store has nothing left to load, so the lines on loading and on missing uranium are
  // skipped.
  if (silo.GetAmmo() >= silo.GetTemplate()->GetAmmoStore())
    return;
  // The time left is the define in whole units less what GetReloadDays returns: a raw value of
  // 48000 and a count of 10 give 38. At zero no loading has begun, and the line is left out.
  if (silo.GetReloadDays() > 0)
    tip.text = tip.text + "\n" +
               WithArgument("SILO_LOADING", "HOURS",
                            CString(GetDefine(DEFINE_MILITARY_SILO_RELOADING_TIME).GetRaw() / 1000 - silo.GetReloadDays()));
  // The uranium is looked up in the pool of the province's owner, which need not be the player.
  // The tag is checked for validity before its country is asked for.
  const CCountry* owner = province != nullptr && province->GetOwner().IsValid() ? province->GetOwner().GetCountry() : nullptr;
  if (owner != nullptr && owner->GetPool().Get(GOODS_URANIUM).GetRaw() <= 0)
    tip.text = tip.text + "\n\xA7R" + Localised(CString("SILO_EMPTY")) + "\xA7W";
}

// True for a special building of any type, finished or not, since the pointer alone is tested.
bool ProvinceHasSpecialBuilding(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
  return province != nullptr && province->GetProvinceEconomy().GetSpecialBuilding() != nullptr;
}
} // namespace

// --- A slot ---

CSpecBuildingEntry::CSpecBuildingEntry(CInGameIdler* controller, int32_t province, const CEconomyBuilding* building,
                                       CProvinceView& view)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE), m_Controller(controller),
      m_Template(building != nullptr ? building->GetTemplate()->GetIndex() : 0), m_View(view), m_Province(province)
{
  // From here on the stored template index tells the two kinds of row apart: 0 is a vacant slot,
  // anything else a slot that was made for a building of that type.
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "spec_building_button", m_SlotGlue);
  m_Bindings.Attach(window, "spec_building_demolish_button", m_DemolishGlue);
  EnableButton(window->GetButton("spec_building_button"), true);
  SetButtonImage();
  CButton* demolish = window->GetButton("spec_building_demolish_button");
  ShowElement(demolish, building != nullptr);
  ShowElement(window->GetIcon("construction_progress"), building != nullptr);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* shown = state != nullptr ? state->GetProvince(province) : nullptr;
  const bool controlled =
      shown != nullptr && controller != nullptr && shown->GetController().GetIndex() == controller->GetPlayerTag().GetIndex();
  // Demolishing is offered only for an existing building in a province the player controls;
  // otherwise the button is both disabled and hidden, which overrides the showing above.
  if (building == nullptr || !controlled)
  {
    EnableButton(demolish, false);
    ShowElement(demolish, false);
  }
  // The small picture starts blank and hidden; Refresh shows it once the slot has a building.
  if (CIcon* slot = window->GetIcon("slot1"))
  {
    slot->SetSpriteType(CString("GFX_null_slot_small"));
    slot->Hide();
  }
  window->SetScope(CProvinceView::SCOPE);
  // Must come after the picture has been reset. Refresh sets the picture a single time, so a later
  // reset would leave a filled slot blank for good.
  Refresh();
}

// The window's buttons are bound to this row's own glue, so the bindings have to go before the row
// does.
CSpecBuildingEntry::~CSpecBuildingEntry() { m_Bindings.DetachAll(GuiOf(m_Controller)); }

// Looks the building up in the state at each call, so callers get null once it is gone. The type
// must match as well: a row made for template 4 returns null if the province now holds template 7.
const CEconomyBuilding* CSpecBuildingEntry::GetBuilding() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr && m_Template != 0 ? state->GetProvince(m_Province) : nullptr;
  const CEconomyBuilding* building = province != nullptr ? province->GetProvinceEconomy().GetSpecialBuilding() : nullptr;
  return building != nullptr && building->GetTemplate()->GetIndex() == m_Template ? building : nullptr;
}

void CSpecBuildingEntry::SetButtonImage()
{
  const CEconomyBuilding* building = GetBuilding();
  // The window is used unchecked, so it must exist; the constructor returns early without one,
  // before it gets to this call.
  CButton* button = GetWindow()->GetButton("spec_building_button");
  const CString sprite = building != nullptr ? CString("GFX_") + building->GetTemplate()->GetKey() + "_image"
                                               : CString("GFX_spec_build_btn_image");
  // A type without its own picture keeps the button's.
  if (auto* icon = dynamic_cast<CIcon*>(button); icon != nullptr && HasSpriteType(sprite))
    icon->SetSpriteType(sprite);
}

bool CSpecBuildingEntry::OwnsElement(const CGuiObject* element) const
{
  const CFixedWindow* window = GetWindow();
  return element != nullptr && window != nullptr &&
         (element == window->GetButton("spec_building_button") || element == window->GetIcon("slot1") ||
          element == window->GetIcon("spec_building_bg"));
}

void CSpecBuildingEntry::OnSlotButton()
{
  // A filled slot does not react to its main button; only a vacant one leads to the catalogue.
  if (m_Template != 0)
    return;
  // The button works as a switch on the row's own flag: set, it closes the catalogue, and clear,
  // it opens it.
  if (m_CatalogueOpen)
  {
    m_CatalogueOpen = false;
    m_View.CloseSpecialBuildings();
    return;
  }
  m_CatalogueOpen = true;
  m_View.OpenSpecialBuildings();
}

void CSpecBuildingEntry::OnDemolish()
{
  const CEconomyBuilding* building = GetBuilding();
  if (building == nullptr || m_Controller == nullptr)
    return;
  // The dialog is given the index and not the building, which may be finished, cancelled or
  // demolished while the question is still open.
  const int32_t templateIndex = building->GetTemplate()->GetIndex();
  // An unfinished building is called off through its construction, a finished one is demolished;
  // the two need different commands and so different dialogs.
  if (building->IsInProgress())
    m_Controller->AddUpdateable(
        std::make_unique<CCancelBuildingConfirmationDialog>(m_Controller, m_View, m_Province, templateIndex));
  else
    m_Controller->AddUpdateable(
        std::make_unique<CDemolishBuildingConfirmDialog>(m_Controller, m_View, m_Province, templateIndex));
}

// Brings the row in line with the state. A filled slot gets its picture and progress, a vacant one
// only has its button enabled or disabled.
void CSpecBuildingEntry::Refresh()
{
  const CEconomyBuilding* building = GetBuilding();
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  CIcon* progress = window->GetIcon("construction_progress");
  if (building != nullptr)
  {
    const CString key = building->GetTemplate()->GetKey();
    // The flag limits the sprite lookups to the first refresh that finds a building with a key;
    // the type of a row does not change afterwards.
    if (CIcon* slot = window->GetIcon("slot1"); slot != nullptr && !m_SlotPictured && !key.IsEmpty())
    {
      // The editor's small picture of the type, where the data has one.
      if (HasSpriteType(CString("GFX_") + key + "_small"))
        slot->SetSpriteType(CString("GFX_") + key + "_small");
      else
        slot->SetSpriteType(CString("GFX_empty_slot_small"));
      slot->Show();
      m_SlotPictured = true;
    }
    if (building->IsInProgress())
    {
      for (const CConstruction* construction :
           ConstructionsOf(PlayerOf(m_Controller), m_Province, building->GetTemplate()->GetIndex()))
      {
        const int32_t ratio = construction->GetProgressRatio();
        // Turns thousandths into percent: 450 times 100000 is 45000000, and two divisions by 1000
        // leave 45. The product is formed in 64 bits because in 32 it would overflow for ratios
        // above 21474. A negative ratio counts as 0.
        const int32_t percent = ratio < 0 ? 0 : static_cast<int32_t>(int64_t{ratio} * 100000 / 1000 / 1000);
        if (progress != nullptr && progress->GetFrame() != percent)
        {
          progress->SetFrame(percent);
          progress->Show();
        }
      }
    }
    else if (progress != nullptr && progress->GetFrame() > 1)
    {
      // Going back to frame 1 makes the test above fail from then on, so a finished building's bar
      // is put away only once.
      progress->SetFrame(1);
      progress->Hide();
    }
    return;
  }
  // This row was made for a building that is no longer there. Its button is left alone, as it must
  // not turn into a vacant slot's button.
  if (m_Template != 0)
    return;
  CButton* button = window->GetButton("spec_building_button");
  // A new building can be ordered only while none of the view's slots is under construction and
  // the vacant slot's province has no special building yet, of whatever type.
  EnableButton(button, !m_View.IsSpecialBuildingInProgress() && !ProvinceHasSpecialBuilding(m_Province));
}

SToolTipText CSpecBuildingEntry::GetTooltip(const CGuiObject* element) const
{
  const CEconomyBuilding* building = GetBuilding();
  SToolTipText tip;
  const CFixedWindow* window = GetWindow();
  if (window == nullptr || element == nullptr)
    return tip;
  // This covers the main button of a row without a building; the next test handles the row's other
  // elements and may leave the tip empty.
  if (element == window->GetButton("spec_building_button") && building == nullptr)
  {
    tip.title = Localised(CString("NEW_SPEC_BUILDING"));
    if (ProvinceHasSpecialBuilding(m_Province))
      tip.title = tip.title + "\n\xA7R" + Localised(CString("SPECBUILDINGALREADYHAS")) + "\xA7W";
    return tip;
  }
  if (building == nullptr)
  {
    if (m_View.IsSpecialBuildingInProgress())
      tip.title = tip.title + "\n" + Localised(CString("SPECBUILDINGALREADYGO"));
    return tip;
  }
  const CEconomyBuildingTemplate& kind = *building->GetTemplate();
  // A building was found, and GetBuilding finds one only when there is a state. That is why the
  // arrival lines below use the pointer without testing it.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* province = state != nullptr ? state->GetProvince(m_Province) : nullptr;
  tip.title = CString("\xA7Y") + kind.GetName() + "\xA7W\n" + kind.GetDescription() + "\n" +
              (province != nullptr ? province->GetName() : CString()) + "\n";
  if (const auto* silo = dynamic_cast<const CSpecialBuilding*>(building))
    AppendSilo(*silo, province, tip);
  if (building->IsInProgress())
  {
    // This assignment replaces any text AppendSilo has written, so a silo under construction shows
    // its arrival and no launch or loading lines. The missile line stays, as it is part of the
    // title.
    tip.text = Localised(CString("ONGOINGBUILD"));
    for (const CConstruction* construction : ConstructionsOf(PlayerOf(m_Controller), m_Province, kind.GetIndex()))
      tip.text = tip.text + "\n" +
                 WithArgument("BUILDING_ARRIVAL", "DATE",
                              CString("\xA7G") +
                                  construction->GetEstimatedCompletionText(state->GetCurrentDate()) + "\xA7W");
  }
  return tip;
}

// --- A type of the catalogue ---

CNewSpecBuildingEntry::CNewSpecBuildingEntry(CInGameIdler* controller, const CEconomyBuildingTemplate& buildingTemplate,
                                             CProvinceView& view)
    : CStandardlistboxItem(GuiOf(controller), 0, TEMPLATE), m_Controller(controller), m_View(view),
      m_Template(buildingTemplate)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "new_spec_building_button", m_BuildGlue);
  EnableButton(window->GetButton("new_spec_building_button"), true);
  SetElementText(window, "new_spec_building_name", buildingTemplate.GetName());
  SetElementText(window, "new_spec_building_desc", buildingTemplate.GetDescription());
  const CString sprite = CString("GFX_") + buildingTemplate.GetKey() + "_image";
  if (CIcon* image = window->GetIcon("new_spec_building_image"); image != nullptr && HasSpriteType(sprite))
    image->SetSpriteType(sprite);
  window->SetScope(CProvinceView::SCOPE);
}

CNewSpecBuildingEntry::~CNewSpecBuildingEntry() { m_Bindings.DetachAll(GuiOf(m_Controller)); }

bool CNewSpecBuildingEntry::OwnsElement(const CGuiObject* element) const
{
  const CFixedWindow* window = GetWindow();
  return element != nullptr && window != nullptr &&
         (element == window->GetButton("new_spec_building_button") ||
          element == window->GetInstantTextBox("new_spec_building_name") ||
          element == window->GetIcon("new_spec_building_image"));
}

// Tests the goods first and the technology second, and changes nothing. Refresh uses the answer to
// switch the row's button.
bool CNewSpecBuildingEntry::CanBuild(const CEconomyBuildingTemplate& buildingTemplate, const CCountry& country)
{
  // The template's base amount decides whether a good is needed at all, while the country's own
  // price is what the pool must cover. With a base of 50, a price of 40 and 45 in the pool, the
  // good passes.
  for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
    if (buildingTemplate.GetInitialCostRecord().GetAmount(goods) > CFixedPoint() &&
        country.GetPool().Get(goods) < buildingTemplate.GetInitialCost(country, goods))
      return false;
  // A type that names no technology is open to every country.
  return buildingTemplate.GetTechnology() == nullptr ||
         country.GetTechnologyStatus().IsEconomyBuildingAvailable(buildingTemplate);
}

void CNewSpecBuildingEntry::Refresh()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = PlayerOf(m_Controller);
  if (window == nullptr || country == nullptr)
    return;
  CButton* button = window->GetButton("new_spec_building_button");
  CIcon* image = window->GetIcon("new_spec_building_image");
  const bool buildable = CanBuild(m_Template, *country);
  // Button and picture are touched only when the answer differs from the button's present state.
  // Frame 4 goes with a disabled button and frame 1 with an enabled one.
  if (button != nullptr && !buildable && !button->IsDisabledState())
  {
    button->DisableState();
    if (image != nullptr)
      image->SetFrame(4);
  }
  else if (button != nullptr && buildable && button->IsDisabledState())
  {
    button->EnableState();
    if (image != nullptr)
      image->SetFrame(1);
  }
  // Has to follow the switch above, which knows only of cost and technology. An affordable type
  // that already fills a slot may be enabled there, and is disabled again here before the call
  // ends.
  if (button != nullptr && !button->IsDisabledState() && m_View.HasSpecialBuildingOf(m_Template))
    button->DisableState();
  SetElementText(window, "new_spec_building_name", m_Template.GetName());
  SetElementText(window, "new_spec_building_desc", m_Template.GetDescription());
}

void CNewSpecBuildingEntry::OnBuild()
{
  // The building goes to the province the view shows at the moment of the click, whichever it was
  // when the catalogue was built.
  const CProvince* province = m_View.GetProvince();
  if (m_Controller != nullptr && province != nullptr)
    Post(m_Controller, std::make_unique<CConstructEconomyBuildingCommand>(m_Controller->GetPlayerTag(), &m_Template,
                                                                         province->GetId(), 1, false));
  // The catalogue closes in any case, even when there was no province or controller and nothing
  // was posted.
  m_View.CloseSpecialBuildings();
}

SToolTipText CNewSpecBuildingEntry::GetTooltip(const CGuiObject*) const
{
  SToolTipText tip;
  const CCountry* country = PlayerOf(m_Controller);
  tip.title = m_Template.GetName() + "\n" + Localised(m_Template.GetKey() + "_desc");
  // Costs, build time and technology all depend on the country, so without one only the name and
  // description are given.
  if (country == nullptr)
    return tip;
  tip.text = Localised(CString("BUILD_COST2")) + ": \xA7Y" +
             CString(m_Template.GetInitialCost(*country, CInvestmentInitialCost::MONEY)) + "\xA4\xA7W\n" +
             Localised(CString("BUILD_TIME")) + ": \xA7Y" + CString(m_Template.GetBuildTime(*country)) + "\xA7W\n";
  if (const CTechnology* technology = m_Template.GetTechnology())
  {
    const bool researched = country->GetTechnologyStatus().IsEconomyBuildingAvailable(m_Template);
    // The mark before the technology is green when it has been researched and red when it is still
    // missing.
    tip.title = tip.title + "\n" + (researched ? "(\xA7G*\xA7W) " : "(\xA7R*\xA7W) ") +
                WithArgument("ECO_BUILD_TECH_REQ", "TECH", technology->GetName());
  }
  // Added only when a missile type is found for this building. The model may still be null, in
  // which case SlotInfo falls back on the type's name.
  if (const SSiloMissile missile = GetBestSiloMissile(*country, &m_Template); missile.type != nullptr)
    tip.title = tip.title + "\n" +
                SlotInfo(missile.model, missile.type->GetName(), m_Template.GetAmmoStore(), CString(missile.range));
  // The cost lines are gathered separately, so that the heading appears only if at least one good
  // is needed.
  CString costs;
  for (int32_t goods = 0; goods < CInvestmentInitialCost::GOODS_COUNT; ++goods)
  {
    if (m_Template.GetInitialCostRecord().GetAmount(goods) <= CFixedPoint())
      continue;
    const CFixedPoint cost = m_Template.GetInitialCost(*country, goods);
    // Red and green follow the same comparison as CanBuild: 30 in the pool against a cost of 40 is
    // red, 40 against 40 is green. A red line therefore explains a disabled button.
    costs = costs + "  " + CGoodsPool::GetGoodsName(goods) + ": " +
            (country->GetPool().Get(goods) < cost ? "\xA7R" : "\xA7G") + CString(cost, 2) + "\xA7W\n";
  }
  if (!costs.IsEmpty())
    tip.text = tip.text + Localised(CString("INITIALCOSTS")) + ":\n" + costs;
  return tip;
}

// --- The confirmations ---

CSpecialBuildingConfirmDialog::CSpecialBuildingConfirmDialog(CInGameIdler* controller, CProvinceView& view,
                                                             int32_t province, int32_t templateIndex,
                                                             const char* title, const char* description)
    : CTorDialog(controller, "DefaultDialog"), m_View(view), m_Province(province), m_Template(templateIndex)
{
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  SetLeftShield(player);
  SetRightShield(player);
  // The template is needed only for its name in the question; an index without one leaves the name
  // blank, and the dialog still opens.
  const CEconomyBuildingTemplate* kind = CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplate(templateIndex);
  SetTitle(Localised(CString(title)));
  SetDescription(WithArgument(description, "BUILDING", kind != nullptr ? kind->GetName() : CString()));
  // Moves the dialog 150 to the right and 150 down from its default place. The sums are computed
  // as int, hence the casts back to 16 bits.
  const CPoint<int16_t> at = GetPosition();
  SetPosition(static_cast<int16_t>(at.x + 150), static_cast<int16_t>(at.y + 150));
  Show();
}

CDemolishBuildingConfirmDialog::CDemolishBuildingConfirmDialog(CInGameIdler* controller, CProvinceView& view,
                                                               int32_t province, int32_t templateIndex)
    : CSpecialBuildingConfirmDialog(controller, view, province, templateIndex, "CONFIRM_DEMOLISH_BUILDING_TITLE",
                                    "CONFIRM_DEMOLISH_BUILDING_DESC")
{
}

void CDemolishBuildingConfirmDialog::OnAgree()
{
  CInGameIdler* controller = GetIdler();
  if (controller != nullptr)
    Post(controller, std::make_unique<CDemolishEconomyBuildingCommand>(controller->GetPlayerTag(), GetTemplateIndex(),
                                                                       GetProvince()));
  Close();
  // The row is taken out here because RefreshSpecialBuildingBox would not notice it. Once a sole
  // building is gone, filled rows and buildings are both 0, yet the dead row still counts as an
  // item, so the box would be kept as it is.
  GetView().RemoveSpecialBuildingSlot(GetProvince(), GetTemplateIndex());
}

CCancelBuildingConfirmationDialog::CCancelBuildingConfirmationDialog(CInGameIdler* controller, CProvinceView& view,
                                                                     int32_t province, int32_t templateIndex)
    : CSpecialBuildingConfirmDialog(controller, view, province, templateIndex, "CONFIRM_CANCEL_BUILDING_TITLE",
                                    "CONFIRM_CANCEL_BUILDING_DESC")
{
}

void CCancelBuildingConfirmationDialog::OnAgree()
{
  CInGameIdler* controller = GetIdler();
  // The command needs a construction's id, which neither the slot nor the dialog holds, so the
  // country's list is searched by province and type at the moment of agreement.
  const std::vector<const CConstruction*> found =
      ConstructionsOf(PlayerOf(controller), GetProvince(), GetTemplateIndex());
  // The last of them; one finished or cancelled meanwhile is no longer there, and nothing is posted.
  if (controller != nullptr && !found.empty())
    Post(controller, std::make_unique<CCancelSpecBuildingConstructionCommand>(controller->GetPlayerTag(),
                                                                              found.back()->GetId()));
  Close();
}
