/*
 * Fills list rows with the figures of a component model, or with one stat, read from a sample
 * sub-unit. The model row picks a picture, applies the model to its own sample, writes the stats
 * from the sample's definition and then runs the check that decides whether it can be chosen. Its
 * tooltip reads the same sample but runs the check again, so the reason given follows the
 * designer's present state, while the greying stays as it was set at construction. A choice goes
 * to the designer as the component and the model's index.
 */
#include "screens/shipbuilder/complexmodelentry.h"

#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/picturesprite.h"
#include "scene/graphics.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/shipbuilder/shipbuilder.h"
#include "script/keywords.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "types/graphicalculturetype.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/subunittexts.h"

#include <string>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

constexpr float PHOTO_SCALE = 0.65F;

// The first of the candidates that exists, else the last.
CString FirstExisting(std::initializer_list<CString> candidates)
{
  for (const CString& candidate : candidates)
    if (VirtualFileSystem::Exists(candidate))
      return candidate;
  // The last candidate comes back untested, so the path may name no file. The list must hold at
  // least one candidate, as this would otherwise read before its start.
  return *(candidates.end() - 1);
}

CString CultureName(const CCountry* country)
{
  const CGraphicalCultureType* culture = country != nullptr ? country->GetGraphicalCulture() : nullptr;
  return culture != nullptr ? culture->GetName() : CString();
}

// A null country or type gives no model, so the component of an empty slot can be passed in
// without a test.
const CHistoricalModel* ModelOf(const CCountry* country, const CSubUnitDefinition* type, int32_t level)
{
  const CHistoricalModelList* models = country != nullptr && type != nullptr ? country->GetUnitTypeModels(type->GetIndex())
                                                                             : nullptr;
  return models != nullptr ? models->GetModel(level) : nullptr;
}
} // namespace

// A missing text is recognised by GetLocalised handing the key back unchanged. For "COMPLEX_STAT_"
// and 3 the text of "COMPLEX_STAT_3_NAME" is looked up; if it reads "RANGE", then "RANGE" is the
// result, and if it is still "COMPLEX_STAT_3_NAME", the result is empty.
CString FindStatKey(const CString& base, int32_t n)
{
  const CString name = base + Number(n) + "_NAME";
  const CString key = GetLocalised(name);
  return key == name ? CString() : key;
}

// --- A component's model ---

CComplexModelEntry::CComplexModelEntry(CInGameScreen* controller, CShipBuilder* builder,
                                       const CSubUnitDefinition& component, const CHistoricalModel& model,
                                       int32_t slotLevel)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Builder(builder), m_Component(component), m_Model(model),
      m_Sample(CreateSubUnit(component)), m_SlotLevel(slotLevel)
{
  CFixedWindow* window = GetWindow();
  m_Bindings.Attach(window, "select", m_SelectObserver);
  const CCountry* country = GetPlayerCountry(controller);
  const CString tag = controller != nullptr ? CString(controller->GetPlayerTag().GetTag()) : CString();
  const CString key = component.GetKey();
  const CString number = Number(model.GetIndex());
  const bool wing = component.GetWeaponCategory() == KEYWORD_WING;
  // The names run from the most specific to the plainest: country tag, then graphical culture,
  // then neither. For tag GER, key "gun" and index 2 a weapon tries "gfx/models/GER_gun_2.tga"
  // first and ends at "gfx/models/gun_2.tga".
  if (wing)
    m_Picture = FirstExisting({"gfx/models/cag_small/" + tag + "_" + key + "_" + number + ".dds",
                               "gfx/models/cag_small/" + CultureName(country) + "_" + key + "_" + number + ".dds",
                               "gfx/models/cag_small/" + key + "_" + number + ".dds"});
  else
    m_Picture = FirstExisting({"gfx/models/" + tag + "_" + key + "_" + number + ".tga",
                               "gfx/models/" + CultureName(country) + "_" + key + "_" + number + ".tga",
                               "gfx/models/" + key + "_" + number + ".tga"});
  CIcon* photo = window != nullptr ? window->GetIcon("model_photo") : nullptr;
  // The picture call stands first in the condition so that it runs for wings too; they miss only
  // the scaling.
  if (ShowIconPicture(photo, m_Picture, wing ? "GFX_cag_image_empty" : "GFX_weapon_image_empty", g_Graphics) && !wing)
    photo->Scale(PHOTO_SCALE);
  SetElementText(window, "name", GetLocalised(tag + "_" + key + "_" + number));

  // The model has to be on the sample before the definition is updated and read, or the stats
  // below would not be this model's. The tooltip later reads the same sample, so it must stay in
  // this state.
  model.ApplyToSubUnit(*m_Sample);
  m_Sample->UpdateDefinition(false);
  const CSubUnitDefinition& shown = m_Sample->GetDefinition();
  const auto stat = [](const char* label, CFixedPoint value) {
    return CString("\xA7" "W") + label + ": \xA7" "Y" + FormatFixedTrimmed(value);
  };
  // The air test wins if both hold. A component that is neither air nor naval leaves "stat1" and
  // "stat2" as the template has them; "stat3" is written in any case.
  if (component.IsAir())
  {
    SetElementText(window, "stat1", stat("Air Attack", shown.GetAirAttack()));
    SetElementText(window, "stat2", stat("Air Defence", shown.GetAirDefence()));
  }
  else if (component.IsNaval())
  {
    SetElementText(window, "stat1", stat("Sea Attack", shown.GetSeaAttack()));
    SetElementText(window, "stat2", stat("Sub Attack", shown.GetSubAttack()));
  }
  SetElementText(window, "stat3", stat("Range", shown.GetRange()));

  // The result is taken once: m_Selectable is not written again, so the row keeps it for its whole
  // life.
  if (!FindFailedCheck().IsEmpty())
  {
    m_Selectable = false;
    EnableButton(window != nullptr ? window->GetButton("select") : nullptr, false);
    if (photo != nullptr)
      photo->SetState(3);
  }
}

// The observer is a member of this row, so it is detached here, before the members are destroyed.
CComplexModelEntry::~CComplexModelEntry() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

void CComplexModelEntry::Choose()
{
  // Choose is public, so the flag also stops calls that do not come through the disabled button.
  if (m_Builder != nullptr && m_Selectable)
    m_Builder->ChooseComponentModel(m_Component, m_Model.GetIndex());
}

// The held model's size comes off the design's total: with a design of 900 and a held model of 120
// the rest weighs 780. When no slot is open, or the open one is empty, nothing is taken off. The
// held model is looked up at m_SlotLevel, so that must be the level the slot was opened with.
int32_t CComplexModelEntry::GetOtherWeight() const
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (m_Builder == nullptr)
    return 0;
  const auto& slots = m_Builder->GetDesign().GetSlots();
  const int32_t open = m_Builder->GetSelectedSlot();
  const CSubUnitDefinition* current =
      open >= 0 && open < static_cast<int32_t>(slots.size()) ? slots[static_cast<size_t>(open)]->GetComponent() : nullptr;
  const CHistoricalModel* held = ModelOf(country, current, m_SlotLevel);
  return m_Builder->GetDesignWeight() - (held != nullptr ? held->GetModelSize() : 0);
}

CString CComplexModelEntry::FindFailedCheck() const
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  // The model's index is compared directly with the level of each technology the component lists:
  // model 3 needs level 3 or more in all of them, and a single one at 2 fails it. Without a
  // country this check is passed over.
  if (country != nullptr)
    for (const CTechnology* technology : m_Component.GetTechnologies())
      if (technology != nullptr && country->GetTechnologyStatus().GetLevel(technology->GetIndex()) < m_Model.GetIndex())
        return CString("\xA7" "R") + GetLocalised("SHIPEDITOR_NOTAVAIL") + "\xA7" "W";
  // With no hull model chosen there is no limit to test against, so the row passes.
  const CHistoricalModel* chosen = m_Builder != nullptr ? m_Builder->GetChosenModel() : nullptr;
  if (chosen == nullptr)
    return CString();
  if (m_Component.IsCag())
  {
    // Wings are held to the carrier's size and never to the weight: three wing slots on a size of
    // 2 fail, two pass.
    if (m_Builder->GetDesign().CountWingSlots() > chosen->GetCarrierSize())
      return CString("\xA7" "R") + GetLocalised("SHIPEDITOR_TOO_MANY_CAGS") + " \xA7" "Y " +
             Number(chosen->GetCarrierSize()) + "\xA7" "W";
    return CString();
  }
  const int32_t other = GetOtherWeight();
  // Reaching the limit exactly still fits: 780 for the rest and 150 for this model pass a hull
  // maximum of 930 but fail 929, and the text then shows "780/150".
  if (other + m_Model.GetModelSize() > chosen->GetHullMaxSize())
    return CString("\xA7" "R") + GetLocalised("SHIPEDITOR_TOOHEAVY") + " \xA7" "Y " + Number(other) + "/" +
           Number(m_Model.GetModelSize()) + "\xA7" "W";
  return CString();
}

SToolTipText CComplexModelEntry::GetToolTip() const
{
  SToolTipText tip;
  // A number without a stat is skipped and does not end the search, so gaps between 1 and 20 do no
  // harm.
  for (int32_t n = 1; n <= 20; ++n)
  {
    const CString key = FindStatKey("COMPLEX_STAT_", n);
    if (!key.IsEmpty())
      tip.title += GetLocalised(key) + ": \xA7" "Y" + GetStatText(*m_Sample, key) + "\xA7" "W\n";
  }
  tip.title += GetLocalised("SHIPEDITOR_WEAPONSIZE") + ": \xA7" "Y" + Number(m_Model.GetModelSize()) + "\xA7" "W\n\n";
  tip.title += FindFailedCheck();
  return tip;
}

// --- A stat ---

CComplexModelStatEntry::CComplexModelStatEntry(CInGameScreen* controller, const CString& keyBase, const CSubUnit& ship,
                                               const CString& windowType)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, windowType), m_KeyBase(keyBase)
{
  CFixedWindow* window = GetWindow();
  const CString key = GetLocalised(keyBase + "_NAME");
  m_Value = GetStatText(ship, key);
  // The sprite's name is itself a localised text, found under the key base with "_ICON".
  if (CIcon* icon = window != nullptr ? window->GetIcon("stat_icon") : nullptr)
    icon->SetSpriteType(GetLocalised(keyBase + "_ICON"));
  SetElementText(window, "stat", windowType == "weapon_stat_entry" ? CString("\xA7" "G") + m_Value + "\xA7" "W" : m_Value);
}

SToolTipText CComplexModelStatEntry::GetToolTip() const
{
  SToolTipText tip;
  // Two lookups are needed: the first gives the stat's key, such as "RANGE", the second that key's
  // label.
  tip.title = GetLocalised(GetLocalised(m_KeyBase + "_NAME"));
  return tip;
}
