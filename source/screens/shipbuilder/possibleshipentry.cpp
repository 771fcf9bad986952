/*
 * Shows a ship type with its model, cost, build time and weapons, and hands type and model to the
 * designer. At construction a preview ship's technology levels select the model. After that
 * m_Model is the state shared by the rest: the arrows move it, and the weapon list, the tooltip
 * and Choose read it. An arrow step also chooses the new model at once, so it changes the
 * designer's hull without a press on "select".
 */
#include "screens/shipbuilder/possibleshipentry.h"

#include "core/log.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/picturesprite.h"
#include "scene/graphics.h"
#include "log/logcategories.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/shipbuilder/shipbuilder.h"
#include "state/logswitches.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unittypetexts.h"

#include <memory>
#include <string>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

// The localised text of the key, or none when the key has no text.
bool FindLocalised(const CString& key, CString& text)
{
  // The text is overwritten even when the answer is false, and then holds the key itself, so a
  // caller has to go by the result.
  text = GetLocalised(key);
  return !(text == key);
}

const CHistoricalModelList* ModelsOf(const CCountry* country, const CSubUnitDefinition& type)
{
  return country != nullptr ? country->GetUnitTypeModels(type.GetIndex()) : nullptr;
}
} // namespace

// --- A fitted slot ---

CWeaponSlotEntry::CWeaponSlotEntry(CInGameScreen* controller, const CString& componentKey, int32_t level)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_ComponentKey(componentKey), m_Level(level)
{
  if (CIcon* icon = GetWindow() != nullptr ? GetWindow()->GetIcon("sloticon") : nullptr)
    icon->SetFrame(1);
}

SToolTipText CWeaponSlotEntry::GetToolTip() const
{
  SToolTipText tip;
  const CCountry* country = GetPlayerCountry(m_Controller);
  const CString model = m_ComponentKey + "_" + Number(m_Level);
  CString title;
  // The country's own name for the model comes first: for tag GER, component "gun" and level 2
  // that is "GER_gun_2", then plain "gun_2". The second lookup is not tested, so a model without
  // any text shows its key.
  if (country == nullptr || !FindLocalised(CString(country->GetCountryTag().GetTag()) + "_" + model, title))
    title = GetLocalised(model);
  tip.title = title;
  tip.text = GetLocalised(m_ComponentKey);
  // The category line is added only if the database knows the component's key.
  if (const CSubUnitDefinition* component = GetSubUnitDataBase()->GetSubUnit(m_ComponentKey))
    tip.text = tip.text + "\n(" + GetLocalised(GetWeaponCategoryName(*component)) + ")";
  return tip;
}

// --- A ship type ---

CPossibleShipEntry::CPossibleShipEntry(CInGameScreen* controller, const CSubUnitDefinition& type, CShipBuilder* builder,
                                       bool available)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Type(type), m_Builder(builder), m_Available(available)
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "select", m_SelectObserver);
  m_Bindings.Attach(window, "nextmodel", m_NextObserver);
  m_Bindings.Attach(window, "prevmodel", m_PreviousObserver);
  ShowBrigadeNameAndCounter(window, type);
  const CCountry* country = GetCountry();
  if (country != nullptr)
  {
    const bool debug = IsLogCategoryEnabled(LOG_VAK_DEBUG);
    if (debug)
      KLOG(LOG_VAK_DEBUG) << "possible ship unit " << type.GetKey() << std::endl;
    const SShipPreview preview(*country, type);
    const CHistoricalModelList* models = ModelsOf(country, type);
    const TechnologyLevels levels = preview.ship->GetTechnologyLevels();
    // The exact match may be null while a best model is still found. The two then differ, and the
    // name gets a red "+*" to tell that the ship's levels are not quite those of the model shown.
    const CHistoricalModel* exact = models != nullptr ? models->FindExactModel(levels) : nullptr;
    m_Model = models != nullptr ? models->FindBestModel(levels) : nullptr;
    if (m_Model != nullptr)
    {
      if (debug)
        KLOG(LOG_VAK_DEBUG) << "closest: " << m_Model->GetDisplayName() << std::endl
                            << (exact != nullptr ? "actual: " + std::string(exact->GetDisplayName().GetString()) + "\n" : "")
                            << std::endl;
      SetElementText(window, "modelname",
                     CString("\xA7" "Y") + m_Model->GetDisplayName() + (m_Model != exact ? "\xA7" "R+*\xA7" "Y" : "") +
                         "\xA7" "W");
    }
    SetElementText(window, "money", CString("\xA7" "I") + CString(CShipBuilder::GetShipCost(*country, preview, m_Model), 2));
    // F is a hex digit, so the literal is split to keep it out of the escape.
    SetElementText(window, "time", CString("\xA7" "F") + Number(country->GetBuildTime(&preview.ship->GetDefinition(),
                                                                                       preview.levelSum)));
  }
  // The list is read from m_Model, so this has to follow the choice of model above. Without a
  // country m_Model is still null and the list is just emptied.
  FillWeaponList();
  m_Photo = FindSmallPhoto(country, type, m_Model != nullptr ? m_Model->GetIndex() : 0, "no_navy_image.dds");
  if (CIcon* photo = window != nullptr ? window->GetIcon("ship_photo") : nullptr)
  {
    ShowIconPicture(photo, m_Photo, "GFX_model_small", g_Graphics);
    photo->Show();
  }
  if (CButton* select = window != nullptr ? window->GetButton("select") : nullptr)
  {
    select->Show();
    // The slot editor is not asked about here; Refresh adds that condition.
    EnableButton(select, available);
  }
  if (CIcon* photo = !available && window != nullptr ? window->GetIcon("ship_photo") : nullptr)
    photo->SetState(3);
}

CPossibleShipEntry::~CPossibleShipEntry()
{
  // The window is still there in this body, as the base class is destroyed after it. The weapon
  // rows and the button observers are let go before this entry's members are destroyed.
  if (CGuiListbox* weapons = GetWindow() != nullptr ? GetWindow()->GetListbox("weapons") : nullptr)
    weapons->DeleteAllItems();
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

const CCountry* CPossibleShipEntry::GetCountry() const { return GetPlayerCountry(m_Controller); }

void CPossibleShipEntry::Choose()
{
  if (m_Builder != nullptr)
    m_Builder->SetHull(&m_Type, m_Model);
}

void CPossibleShipEntry::Refresh()
{
  // While the slot editor is open no other hull can be picked through the button. Availability
  // itself is fixed at construction.
  const bool editing = m_Builder != nullptr && m_Builder->IsSlotEditorOpen();
  EnableButton(GetWindow() != nullptr ? GetWindow()->GetButton("select") : nullptr, m_Available && !editing);
}

void CPossibleShipEntry::NextModel()
{
  const CCountry* country = GetCountry();
  const CHistoricalModelList* models = ModelsOf(country, m_Type);
  // This return also covers a missing country, since ModelsOf gives null for it; the use of the
  // country below depends on that.
  if (models == nullptr || m_Model == nullptr)
    return;
  const int32_t next = m_Model->GetIndex() + 1;
  const CHistoricalModel* model = models->GetModel(next);
  // A type's model size of 1 or more caps the index: with 4, the step from 3 to 4 is allowed and
  // the one from 4 to 5 is not. Below 1 there is no cap, and the list's end alone stops the step.
  if (model == nullptr || (m_Type.GetModelSize() >= 1 && m_Type.GetModelSize() < next))
    return;
  // One technology below its required level cancels the step and leaves the row as it was; a later
  // model is not tried instead.
  for (const STechnologyLevel& required : model->GetTechnologyLevels())
    if (required.technology != nullptr &&
        country->GetTechnologyStatus().GetLevel(required.technology->GetIndex()) < required.level)
      return;
  StepToModel(*model);
}

void CPossibleShipEntry::PreviousModel()
{
  const CHistoricalModelList* models = ModelsOf(GetCountry(), m_Type);
  if (models == nullptr || m_Model == nullptr)
    return;
  // Stepping back asks for no technology. From index 0 it looks for -1, and the row moves only if
  // a model is found.
  if (const CHistoricalModel* model = models->GetModel(m_Model->GetIndex() - 1))
    StepToModel(*model);
}

void CPossibleShipEntry::StepToModel(const CHistoricalModel& model)
{
  // The weapon list and Choose below both read m_Model, so it is set first. The row keeps only the
  // address, so the country's list must keep the model alive.
  m_Model = &model;
  CFixedWindow* window = GetWindow();
  // The "+*" mark is left off here: it compares the model with the preview ship's levels, which a
  // model picked by hand does not claim to match.
  SetElementText(window, "modelname", CString("\xA7" "Y") + model.GetDisplayName() + "\xA7" "W");
  // The bare type's cost: the model's components are counted once it is the design.
  if (const CCountry* country = GetCountry())
  {
    std::unique_ptr<CSubUnit> sample = CreateSubUnit(m_Type);
    sample->UpdateDefinition(false);
    SetElementText(window, "money", CString(country->GetBuildCostIC(&sample->GetDefinition(), 0, false), 2));
  }
  FillWeaponList();
  Choose();
}

void CPossibleShipEntry::FillWeaponList()
{
  CGuiListbox* weapons = GetWindow() != nullptr ? GetWindow()->GetListbox("weapons") : nullptr;
  if (weapons == nullptr)
    return;
  weapons->DeleteAllItems();
  if (m_Model != nullptr)
  {
    const auto& slots = m_Model->GetSlots();
    // Both limits count: with a hull maximum of 6 and four stored slots, indices 0 to 3 are read.
    // A slot without a component gets no row, so a row's position may be lower than its slot's
    // index.
    for (int32_t index = 0; index < m_Model->GetHullMaxSlots() && index < static_cast<int32_t>(slots.size()); ++index)
      if (const CSubUnitDefinition* component = slots[static_cast<size_t>(index)]->GetComponent())
        weapons->AddItem(std::make_unique<CWeaponSlotEntry>(m_Controller, component->GetKey(),
                                                            slots[static_cast<size_t>(index)]->GetLevel()),
                         false);
  }
  // One layout after the loop serves the whole refill, and also the case where the list was only
  // emptied.
  weapons->Relayout();
}

SToolTipText CPossibleShipEntry::GetToolTip(const CGuiObject* element) const
{
  SToolTipText tip;
  // A null element gets an empty name, which matches none of the titles below.
  const CString name = element != nullptr ? element->GetName() : CString();
  constexpr std::pair<const char*, const char*> TITLES[] = {{"prevmodel", "SHIPEDITOR_PREVMODELL"},
                                                            {"nextmodel", "SHIPEDITOR_NEXTMODELL"},
                                                            {"time", "PW_BUILD_TIME"},
                                                            {"money", "PW_MONEY_COST"}};
  for (const auto& [element_name, key] : TITLES)
    if (name == element_name)
    {
      tip.title = GetLocalised(key);
      return tip;
    }
  // The element may lie inside a weapon row, so each row is asked whether it contains it. Anything
  // that no title or row claims falls through to the model's tooltip.
  if (const CGuiListbox* weapons = GetWindow() != nullptr ? GetWindow()->GetListbox("weapons") : nullptr)
    for (int32_t index = 0; index < weapons->GetItemCount(); ++index)
      if (const auto* weapon = dynamic_cast<const CWeaponSlotEntry*>(weapons->GetItem(index));
          weapon != nullptr && weapon->Contains(element))
        return weapon->GetToolTip();
  return GetModelToolTip();
}

SToolTipText CPossibleShipEntry::GetModelToolTip() const
{
  SToolTipText tip;
  const CCountry* country = GetCountry();
  if (m_Model == nullptr || country == nullptr)
    return tip;
  tip.title = CString("\xA7" "Y") + m_Model->GetDisplayName() + "\xA7" "W\n";
  CString text;
  // The designation is shown only if the country has a text for it, under a key such as
  // "GER_battleship_3_nat".
  if (FindLocalised(CString(country->GetCountryTag().GetTag()) + "_" + m_Type.GetKey() + "_" +
                        Number(m_Model->GetIndex()) + "_nat",
                    text))
    tip.title = tip.title + GetLocalised("NATIONAL_DESIGNATION") + "\xA7" "Y" + text + "\xA7" "W\n";
  // The short text is added untested, so a type without one shows the key; the long text is left
  // out when missing.
  tip.title = tip.title + GetLocalised(m_Type.GetKey() + "_short") + "\n";
  if (FindLocalised(m_Type.GetKey() + "_long", text))
    tip.title = tip.title + text + "\n";
  for (const STechnologyLevel& required : m_Model->GetTechnologyLevels())
    if (required.technology != nullptr)
    {
      // Meeting the level is enough: for a required level of 3, a country at 3 sees it in green
      // and one at 2 in red.
      const bool researched = country->GetTechnologyStatus().GetLevel(required.technology->GetIndex()) >= required.level;
      tip.text = tip.text + required.technology->GetName() + " - " + (researched ? "\xA7" "G" : "\xA7" "R") +
                 GetLocalised("MODEL_LEVEL") + " " + Number(required.level) + "\xA7" "W\n";
    }
  if (!m_Available)
    tip.text = tip.text + "\n\xA7" "R" + GetLocalised("UNIT_UNAVAIL") + "\xA7" "W";
  return tip;
}
