// The ship designer's hull display and slot editor: the slot icons over the hull's picture, opening a slot, the
// components and models that fit it, the stat lists and the hover window over a slot.
#include "screens/shipbuilder/shipbuilder.h"

#include "core/log.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "log/logcategories.h"
#include "scene/graphics.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/shipbuilder/complexmodelentry.h"
#include "screens/shipbuilder/slotfile.h"
#include "script/keywords.h"
#include "state/logswitches.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/windowmessages.h"
#include "technology/technologystatus.h"
#include "types/graphicalculturetype.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/subunittexts.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Takes the player from a clicked slot icon to a component type and then to its model, with
// m_Design holding the choice and the icons, lists and ship stats redrawn from it. OpenSlot
// remembers what the slot held, ChooseOption writes the new type at level -1, and
// ChooseComponentModel replaces the -1 with a real level. ApplySlotEditor and CancelSlotEditor
// write back what OpenSlot remembered, so it has to run before them. Stats are read from temporary
// units that are dropped once the rows are made. The hover window shares the component stat list
// and m_ModelPick with the editor, and stays hidden while the pick is -1.
CString Number(int64_t value) { return CString(std::to_string(value)); }

// The design's primary and secondary ammunition are its parts': the last part holding some of a store gives the
// ship's, whatever the hull held before the parts were fitted.
void TakeAmmunitionOfParts(CSubUnit& ship)
{
  // Capacities are not added up: parts holding 30, 0 and 20 of a store leave the ship with 20,
  // because the zero is skipped and the 20 overwrites the 30. A store that no part holds ends at
  // zero.
  for (const int32_t store : {1, 2})
  {
    ship.SetAmmunitionCapacity(store, CFixedPoint());
    for (const std::unique_ptr<CSubUnit>& part : ship.GetSlotComponents())
      if (part->GetAmmunitionCapacity(store) > CFixedPoint())
        ship.SetAmmunitionCapacity(store, part->GetAmmunitionCapacity(store));
  }
}

// The highest number tried after a stat key's base name. The loops run from 1 to 20 inclusive and
// skip numbers without a key, so gaps are fine, but a stat numbered 21 would not be listed.
constexpr int32_t STAT_KEYS = 20;

// Accepts null, so the result of a failed element lookup can be passed straight in; the packed
// position 0 is then unpacked.
CPoint<int32_t> PositionOf(const CGuiObject* element)
{
  const uint32_t packed = element != nullptr ? element->GetPosition() : 0;
  return {PackedX(packed), PackedY(packed)};
}

// The point of the layout's position type, or of any element type of that name; (0, 0) without one.
CPoint<int32_t> FindLayoutPoint(CGui* gui, const char* name)
{
  const CGuiType* type = gui != nullptr ? gui->GetType(CString(name)) : nullptr;
  // A dynamic_cast of null gives null, so this one test covers a missing GUI, an unknown name and
  // a type of another class.
  if (const auto* position = dynamic_cast<const CPositionType*>(type))
    return position->GetPosition();
  return {};
}

// Without a culture the name is empty. The hover window's culture path then begins "gfx/models/_",
// and the plain picture name is tried after it if no such file exists.
CString CultureName(const CCountry& country)
{
  const CGraphicalCultureType* culture = country.GetGraphicalCulture();
  return culture != nullptr ? culture->GetName() : CString();
}

// Null counts as no wing, so the component of an empty slot can be passed unchecked.
bool IsWing(const CSubUnitDefinition* type) { return type != nullptr && type->GetWeaponCategory() == KEYWORD_WING; }

// The number a stat's text begins with: "0.5" gives 0.
long LeadingInteger(const CString& text) { return std::strtol(text.GetCharPtr(), nullptr, 10); }
} // namespace

CIcon* CShipBuilder::GetSlotIcon(int32_t slot) const
{
  CFixedWindow* panel = GetPanel();
  // The range is tested before the name is built, so -1, the value for no selected slot, gives
  // null and no lookup of "slot-1".
  return panel != nullptr && slot >= 0 && slot < SLOT_ICONS ? panel->GetIcon(CString("slot") + Number(slot)) : nullptr;
}

CIcon* CShipBuilder::GetOptionIcon(int32_t option) const
{
  CFixedWindow* editor = GetEditor();
  return editor != nullptr && option >= 0 && option < OPTION_COUNT ? editor->GetIcon(CString("slotset") + Number(option))
                                                                   : nullptr;
}

// The component's type index picks the list among the player's country's models, and the slot's
// level is the position in that list. An empty slot, a missing country or a missing list gives
// null, so callers have to test the result.
const CHistoricalModel* CShipBuilder::GetSlotModel(const CSlotData& slot) const
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  const CHistoricalModelList* models =
      country != nullptr && slot.GetComponent() != nullptr ? country->GetUnitTypeModels(slot.GetComponent()->GetIndex())
                                                           : nullptr;
  return models != nullptr ? models->GetModel(slot.GetLevel()) : nullptr;
}

int32_t CShipBuilder::GetDesignWeight() const
{
  // A slot whose model is not found adds nothing: models of size 4 and 3 with an empty slot
  // between them weigh 7.
  int32_t weight = 0;
  for (const std::unique_ptr<CSlotData>& slot : m_Design->GetSlots())
    if (const CHistoricalModel* model = GetSlotModel(*slot))
      weight += model->GetModelSize();
  return weight;
}

void CShipBuilder::ResetSlotIcons()
{
  // Runs over all twelve icons whatever the design's slot count, so it belongs before
  // RefreshSlotIcon: called afterwards it would cover the component pictures again.
  for (int32_t slot = 0; slot < SLOT_ICONS; ++slot)
    if (CIcon* icon = GetSlotIcon(slot))
    {
      ShowIconPicture(icon, "gfx/editor/null_slot_small.dds", "GFX_null_slot", g_Graphics);
      icon->Show();
    }
}

void CShipBuilder::RefreshSlotIcon(int32_t slot)
{
  const auto& slots = m_Design->GetSlots();
  CIcon* icon = GetSlotIcon(slot);
  // A negative slot is caught here too, since GetSlotIcon gives null for it. Only the upper bound
  // needs its own test before the slot is indexed.
  if (icon == nullptr || slot >= static_cast<int32_t>(slots.size()))
    return;
  const CSubUnitDefinition* component = slots[static_cast<size_t>(slot)]->GetComponent();
  ShowIconPicture(icon,
                  component != nullptr ? "gfx/editor/paper/" + component->GetKey() + "_small.dds"
                                       : CString("gfx/editor/paper/empty_slot_small.dds"),
                  "GFX_empty_slot_small_paper", g_Graphics);
  icon->Show();
}

void CShipBuilder::SelectSlot(int32_t slot, bool withStats)
{
  if (slot != -1)
    RefreshSlotIcon(slot);
  if (!withStats)
    return;
  const auto& slots = m_Design->GetSlots();
  const CSlotData* data = slot >= 0 && slot < static_cast<int32_t>(slots.size()) ? slots[static_cast<size_t>(slot)].get()
                                                                                 : nullptr;
  // An empty or out-of-range slot passes null on purpose: that empties the stat list, where
  // returning early would leave the rows of the component shown before.
  if (data != nullptr && data->GetComponent() != nullptr)
    FillComponentStats(data->GetComponent(), data->GetLevel());
  else
    FillComponentStats(nullptr, 0);
}

void CShipBuilder::OnSlotClicked(CButton* icon)
{
  // One observer serves the slot icons, so the sender is found by comparing pointers. The icons
  // are looked up by name at the click, so none are kept from a window that Reload has replaced.
  // Without the null test on the argument, a null sender would match every icon the layout lacks.
  for (int32_t slot = 0; slot < SLOT_ICONS; ++slot)
    if (icon != nullptr && GetSlotIcon(slot) == icon)
      OpenSlot(slot);
}

void CShipBuilder::OnOptionClicked(CButton* icon)
{
  // An icon past the offered types may be clicked as well; ChooseOption then finds null in
  // m_Options and returns.
  for (int32_t option = 0; option < OPTION_COUNT; ++option)
    if (icon != nullptr && GetOptionIcon(option) == icon)
      ChooseOption(option);
}

void CShipBuilder::OpenSlot(int32_t slot)
{
  const auto& slots = m_Design->GetSlots();
  CFixedWindow* editor = GetEditor();
  // Both limits count: a design of 5 slots opens 0 to 4, and one of 15 opens 0 to 11, the slots
  // that can have an icon.
  if (m_Hull == nullptr || m_ChosenModel == nullptr || editor == nullptr || slot < 0 ||
      slot >= std::min<int32_t>(static_cast<int32_t>(slots.size()), SLOT_ICONS))
    return;
  const int32_t before = m_SelectedSlot;
  // Set before the lists are filled: FillModelList returns at once without a selected slot, and
  // FillOptionRow uses it to tell whether this is a wing slot.
  m_SelectedSlot = slot;
  // ChooseOption and ChooseComponentModel leave this pair alone, so after several picks in one
  // opening a cancel still returns to the state found here, not to the pick before.
  m_SelectedLevel = slots[static_cast<size_t>(slot)]->GetLevel();
  m_SelectedComponent = slots[static_cast<size_t>(slot)]->GetComponent();
  // Drawn over the lists as the layout orders it: raised to the screen's root it would leave the designer's place.
  editor->Show();
  SetElementText(editor, "editortitle", GetLocalised("WEAPON_EDITOR"));
  m_SlotEditorOpen = true;
  FillModelList(slot);
  FillOptionRow();
  if (slot != before)
    SelectSlot(slot, true);
}

void CShipBuilder::FillModelList(int32_t slot)
{
  CFixedWindow* editor = GetEditor();
  CGuiListbox* list = editor != nullptr ? editor->GetListbox("model_list") : nullptr;
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (m_SelectedSlot < 0 || list == nullptr)
    return;
  // Emptied ahead of the tests below, so a slot without a component, or with a refused weapon,
  // shows an empty list and not the models of the former slot.
  list->DeleteAllItems();
  const auto& slots = m_Design->GetSlots();
  const CSlotData* data = slot >= 0 && slot < static_cast<int32_t>(slots.size()) ? slots[static_cast<size_t>(slot)].get()
                                                                                 : nullptr;
  const CSubUnitDefinition* component = data != nullptr ? data->GetComponent() : nullptr;
  const CHistoricalModelList* models =
      component != nullptr && country != nullptr ? country->GetUnitTypeModels(component->GetIndex()) : nullptr;
  // A carrier's slots take its air groups and complexes, no ordinary weapon.
  const bool refused = m_Hull != nullptr && m_Hull->GetCarrierSize().GetRaw() > 0 && component != nullptr &&
                       !component->IsComplex() && !IsWing(component);
  if (models != nullptr && !refused)
    for (int32_t index = 0; index < models->GetCount(); ++index)
    {
      const CHistoricalModel& model = *models->GetModel(index);
      // The file is named after the model's own country, which need not be the player's: a model
      // of ENG with index 2 for a component with the key "gun" needs gfx/models/ENG_gun_2.tga. The
      // data pointer used in the entry cannot be null here, because a model list exists only if
      // the slot gave a component.
      if (VirtualFileSystem::Exists("gfx/models/" + CString(model.GetCountry().GetTag()) + "_" + component->GetKey() +
                                    "_" + Number(model.GetIndex()) + ".tga"))
        list->AddItem(std::make_unique<CComplexModelEntry>(m_Controller, this, *component, model, data->GetLevel()), false);
    }
  list->Relayout();
}

void CShipBuilder::FillOptionRow()
{
  CFixedWindow* editor = GetEditor();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (editor == nullptr || country == nullptr || m_Hull == nullptr)
    return;
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  std::vector<const CSubUnitDefinition*> types;
  for (int32_t index = 0; index < database.GetCount(); ++index)
    if (const CSubUnitDefinition* type = database.GetSubUnitByIndex(index))
      types.push_back(type);
  // By kind; equal kinds in the database's order, so every opening offers the same row.
  std::stable_sort(types.begin(), types.end(), [](const CSubUnitDefinition* a, const CSubUnitDefinition* b) {
    return a->GetWeaponCategory() < b->GetWeaponCategory();
  });
  // The kind of slot is judged by the chosen model and not by the working design, so clearing or
  // refitting a wing slot does not turn it into an ordinary one.
  const auto& chosenSlots = m_ChosenModel != nullptr ? m_ChosenModel->GetSlots() : m_Design->GetSlots();
  const bool wingSlot = m_SelectedSlot >= 0 && m_SelectedSlot < static_cast<int32_t>(chosenSlots.size()) &&
                        IsWing(chosenSlots[static_cast<size_t>(m_SelectedSlot)]->GetComponent());
  const int64_t hullDeck = m_Hull->GetCarrierSize().GetRaw();
  const int32_t modelDeck = m_ChosenModel != nullptr ? m_ChosenModel->GetCarrierSize() : 0;
  // The first icon's present place anchors the row, and that icon is put back on the same spot
  // whether or not it offers a type. Repeated openings therefore do not shift the row: from 100
  // with a gap of 40 the icons stand at 100, 140, 180 and so on.
  CPoint<int32_t> at = PositionOf(GetOptionIcon(0));
  const int32_t gap = FindLayoutPoint(m_Controller != nullptr ? m_Controller->GetGui() : nullptr, "weapon_editor_icon_gap").x;
  int32_t count = 0;
  for (const CSubUnitDefinition* type : types)
  {
    // Tested before a type is stored, which keeps the index inside m_Options. Types that would
    // come eleventh or later in the sorted order are not offered.
    if (count == OPTION_COUNT)
      break;
    const auto& installs = type->GetInstallTo();
    if (std::find(installs.begin(), installs.end(), m_Hull) == installs.end())
      continue;
    if (wingSlot && !IsWing(type))
      continue;
    // With no deck on the hull or the model, wings are left out. With a raw hull deck of 0 and a
    // model deck of 2 they are offered in ordinary slots too. From a raw hull deck of 1000 upwards
    // they are offered in wing slots alone.
    if (IsWing(type) && ((hullDeck <= 0 && modelDeck == 0) || (hullDeck >= 1000 && !wingSlot)))
      continue;
    // Stored even if the layout lacks the icon, because the position in m_Options has to equal the
    // icon's number when a click is resolved.
    m_Options[static_cast<size_t>(count)] = type;
    if (CIcon* icon = GetOptionIcon(count))
    {
      icon->SetPosition(PackPosition(at.x, at.y));
      ShowIconPicture(icon, "gfx/editor/" + type->GetKey() + "_small.dds", "GFX_empty_slot_small", g_Graphics);
      icon->Show();
      icon->SetFrame(1);
      // An icon offered for a type not yet researched cannot be clicked; the same icon may offer a researched one
      // on the next opening.
      EnableButton(icon, country->GetTechnologyStatus().IsUnitAvailable(*type));
    }
    at.x += gap;
    ++count;
  }
  // With three types offered, option 3 gets the empty-slot picture and 4 to 9 the null one; with
  // ten the loop does not run. Clearing the entries matters as much as the pictures, since a type
  // left from an earlier opening could still be chosen.
  for (int32_t option = count; option < OPTION_COUNT; ++option)
  {
    m_Options[static_cast<size_t>(option)] = nullptr;
    if (CIcon* icon = GetOptionIcon(option))
    {
      ShowIconPicture(icon, option == count ? "gfx/editor/empty_slot_small.dds" : "gfx/editor/null_slot_small.dds",
                      "GFX_empty_slot_small", g_Graphics);
      icon->Show();
      icon->SetPosition(PackPosition(at.x, at.y));
      // Undoes the disabled state this icon may have from an opening in which it offered a type
      // not yet researched.
      icon->EnableState();
    }
    at.x += gap;
  }
}

void CShipBuilder::ChooseOption(int32_t option)
{
  const auto& slots = m_Design->GetSlots();
  if (m_SelectedSlot < 0 || m_SelectedSlot >= static_cast<int32_t>(slots.size()))
    return;
  CSlotData& slot = *slots[static_cast<size_t>(m_SelectedSlot)];
  const CSubUnitDefinition* chosen = GetOption(option);
  const CSubUnitDefinition* current = slot.GetComponent();
  if (chosen == nullptr || chosen == current)
    return;
  // If another slot holds type A for this store and the open slot holds B, the choice is refused.
  // If the open slot itself holds A the choice is a replacement and passes, and an empty open slot
  // passes as well.
  if (chosen->GetAmmoStore() > 0)
    if (const CSubUnitDefinition* linked = m_Design->FindSlotComponentByAmmoStore(chosen->GetAmmoStore());
        linked != nullptr && current != nullptr && linked->GetIndex() != current->GetIndex())
      return;
  slot.SetComponent(chosen);
  // Level -1 marks a component still without a model; ApplySlotEditor looks for this value to
  // decide whether to put the old content back.
  slot.SetLevel(-1);
  RefreshSelectedSlotIcon();
  RefreshShipStats();
  // Set before the lists are refilled and kept until a model is picked; meanwhile
  // UpdateHoverWindow finds no slot to show and hides its window.
  m_ModelPick = -1;
  OnDesignChanged();
}

void CShipBuilder::ChooseComponentModel(const CSubUnitDefinition& component, int32_t level)
{
  if (m_SelectedSlot < 0)
    return;
  m_ModelPick = -1;
  const auto& slots = m_Design->GetSlots();
  if (m_SelectedSlot >= static_cast<int32_t>(slots.size()))
    return;
  CSlotData& slot = *slots[static_cast<size_t>(m_SelectedSlot)];
  slot.SetComponent(&component);
  // A level other than -1 ends the wait begun by ChooseOption, so ApplySlotEditor keeps the
  // choice. The remembered component and level are not touched, and a cancel can still undo it.
  slot.SetLevel(level);
  RefreshSelectedSlotIcon();
  FillComponentStats(&component, level);
  RefreshShipStats();
  m_ModelPick = level;
}

void CShipBuilder::OnDesignChanged()
{
  // The three calls read the slot from the design, so the caller has to write component and level
  // first.
  SelectSlot(m_SelectedSlot, true);
  FillModelList(m_SelectedSlot);
  RefreshShipStats();
}

void CShipBuilder::ApplySlotEditor()
{
  const auto& slots = m_Design->GetSlots();
  if (m_SelectedSlot >= 0 && m_SelectedSlot < static_cast<int32_t>(slots.size()))
  {
    CSlotData& slot = *slots[static_cast<size_t>(m_SelectedSlot)];
    // Example: a slot opened with a gun at level 3 is given a torpedo but no model. It stands at
    // level -1, so the gun and the 3 return. Had a model been picked, the level would differ from
    // -1 and the torpedo would stay.
    if (slot.GetComponent() != nullptr && slot.GetLevel() == -1)
    {
      slot.SetLevel(m_SelectedLevel);
      slot.SetComponent(m_SelectedComponent);
      RefreshSelectedSlotIcon();
    }
  }
  ShowElement(GetEditor(), false);
  // m_SelectedSlot keeps its value, so MoveSlotIcons goes on treating this slot's icon as the one
  // to move.
  m_SlotEditorOpen = false;
}

void CShipBuilder::CancelSlotEditor()
{
  // Closed ahead of the range test, so the window goes away even if no valid slot is selected.
  ShowElement(GetEditor(), false);
  m_SlotEditorOpen = false;
  const auto& slots = m_Design->GetSlots();
  if (m_SelectedSlot < 0 || m_SelectedSlot >= static_cast<int32_t>(slots.size()))
    return;
  CSlotData& slot = *slots[static_cast<size_t>(m_SelectedSlot)];
  // Written back without looking at the level, unlike in ApplySlotEditor: a fully chosen model is
  // undone as well.
  slot.SetLevel(m_SelectedLevel);
  slot.SetComponent(m_SelectedComponent);
  m_ModelPick = m_SelectedLevel;
  RefreshSlotIcon(m_SelectedSlot);
  RefreshShipStats();
}

void CShipBuilder::FillComponentStats(const CSubUnitDefinition* component, int32_t level)
{
  CFixedWindow* editor = GetEditor();
  CGuiListbox* list = editor != nullptr ? editor->GetListbox("modelstat_list") : nullptr;
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  if (component != nullptr && country != nullptr)
  {
    // The unit lives until the end of this block. The entries receive a reference to it, so they
    // may read it while they are being made but must not keep it.
    std::unique_ptr<CSubUnit> sample = CreateSubUnit(*component);
    const CHistoricalModelList* models = country->GetUnitTypeModels(component->GetIndex());
    if (const CHistoricalModel* model = models != nullptr ? models->GetModel(level) : nullptr)
      model->ApplyToSubUnit(*sample);
    sample->UpdateDefinition(false);
    for (int32_t n = 1; n <= STAT_KEYS; ++n)
    {
      const CString key = FindStatKey("COMPLEX_STAT_", n);
      if (key.IsEmpty())
        continue;
      // Values between -1 and 1 are not worth a row.
      const CString value = GetStatText(*sample, key);
      // Text that does not begin with a number also reads as 0 and gets no row; "12.5" reads as 12
      // and gets one.
      if (!value.IsEmpty() && LeadingInteger(value) != 0)
        list->AddItem(std::make_unique<CComplexModelStatEntry>(m_Controller, "COMPLEX_STAT_" + Number(n), *sample,
                                                               "weapon_stat_entry"),
                      false);
    }
  }
  list->Relayout();
}

void CShipBuilder::RefreshShipStats()
{
  CGuiListbox* stats = GetList("shipstat_list");
  CGuiListbox* sensors = GetList("shipstat_sensor_list");
  const CCountry* country = GetPlayerCountry(m_Controller);
  // Both lists are emptied before the hull and country are tested, so without either they end up
  // empty and not with the previous ship's stats.
  if (stats != nullptr)
    stats->DeleteAllItems();
  if (sensors != nullptr)
    sensors->DeleteAllItems();
  if (m_Hull != nullptr && country != nullptr)
  {
    std::unique_ptr<CSubUnit> ship = CreateSubUnit(*m_Hull);
    // The model is looked up again by index in the player's country's own list, and the pointer in
    // m_ChosenModel is not applied itself. If the list has no such index, the design is applied to
    // the bare hull.
    const CHistoricalModelList* models = country->GetUnitTypeModels(m_Hull->GetIndex());
    if (const CHistoricalModel* model =
            models != nullptr && m_ChosenModel != nullptr ? models->GetModel(m_ChosenModel->GetIndex()) : nullptr)
      model->ApplyToSubUnit(*ship);
    ship->ApplyHistoricalModel(*m_Design);
    // Follows both models, so the parts have the last word on the two stores before the stat texts
    // are read.
    TakeAmmunitionOfParts(*ship);
    // A missing list ends the loop at its first test, so one of the two lists may be absent from
    // the layout while the other is still filled.
    const auto add = [&](CGuiListbox* list, const char* base, const char* type, bool log) {
      for (int32_t n = 1; n <= STAT_KEYS && list != nullptr; ++n)
      {
        const CString key = FindStatKey(base, n);
        if (key.IsEmpty())
          continue;
        const CString value = GetStatText(*ship, key);
        if (log && IsLogCategoryEnabled(LOG_VAK_DEBUG))
          KLOG(LOG_VAK_DEBUG) << "shipstat " << n << ": " << key << " / " << value << std::endl;
        // Only an empty text or exactly "0" is dropped here: a ship stat of "0.5" gets a row,
        // while in the component list it would not.
        if (!value.IsEmpty() && !(value == "0"))
          list->AddItem(std::make_unique<CComplexModelStatEntry>(m_Controller, base + Number(n), *ship, type), false);
      }
    };
    add(stats, "SHIP_STAT_", "model_stat_entry", false);
    add(sensors, "SHIP_STAT_SENSOR_", "sensor_stat_entry", true);
  }
  if (stats != nullptr)
    stats->Relayout();
  if (sensors != nullptr)
    sensors->Relayout();
}

void CShipBuilder::ShowHoverWindow(int32_t slot)
{
  CFixedWindow* panel = GetPanel();
  CFixedWindow* hover = panel != nullptr ? panel->GetWindow("tooltip_window") : nullptr;
  const CCountry* country = GetPlayerCountry(m_Controller);
  const auto& slots = m_Design->GetSlots();
  if (hover == nullptr || country == nullptr || slot < 0 || slot >= static_cast<int32_t>(slots.size()) ||
      slots[static_cast<size_t>(slot)]->GetComponent() == nullptr)
    return;
  // Built once each time the mouse comes to a slot. (Compared with the model-pick state, a slot whose index equals
  // the model last chosen would never be built.)
  if (slot != m_HoverSlot)
  {
    const CSubUnitDefinition& component = *slots[static_cast<size_t>(slot)]->GetComponent();
    const int32_t level = slots[static_cast<size_t>(slot)]->GetLevel();
    const CString tag(m_Controller->GetPlayerTag().GetTag());
    const CString name = component.GetKey() + "_" + Number(level);
    CString picture;
    // Air groups try three .dds names, from the player's tag through the graphical culture to the
    // bare key and level. Other components try two .tga names, without the culture. For ENG, key
    // "gun" and level 2 these are ENG_gun_2.tga and gun_2.tga. The last name is used without an
    // existence test.
    if (component.IsCag())
    {
      picture = "gfx/models/" + tag + "_" + name + ".dds";
      if (!VirtualFileSystem::Exists(picture))
        picture = "gfx/models/" + CultureName(*country) + "_" + name + ".dds";
      if (!VirtualFileSystem::Exists(picture))
        picture = "gfx/models/" + name + ".dds";
    }
    else
    {
      picture = "gfx/models/" + tag + "_" + name + ".tga";
      if (!VirtualFileSystem::Exists(picture))
        picture = "gfx/models/" + name + ".tga";
    }
    const CString titleKey = tag + "_" + name;
    CString title = CString("\xA7" "Y") + GetLocalised(titleKey) + "\xA7" "W";
    // A result equal to the key itself is taken to mean that there is no national name, and the
    // title then keeps its first part alone.
    if (const CString national = GetLocalised(titleKey + "_nat"); !(national == titleKey + "_nat"))
      title += CString("/\xA7" "G") + national + "\xA7" "W";
    CIcon* image = hover->GetIcon("tooltipimage");
    ShowIconPicture(image, picture, "GFX_weapon_image_empty", g_Graphics);
    SetElementText(hover, "tooltiptext", title + "\n" + GetLocalised(component.GetKey()));
    SetElementText(hover, "tooltipdesc", GetLocalised(component.GetKey() + "_technology_desc"));
    ShowElement(image, true);
    FillComponentStats(&component, level);
    m_ModelPick = slot;
    // Set once the content is built, so later frames over the same slot skip to the placing below
    // and the window just follows the mouse.
    m_HoverSlot = slot;
  }
  // Beside the mouse, kept on the screen.
  CMouse* mouse = m_Controller != nullptr ? m_Controller->GetMouse() : nullptr;
  const CPoint<int32_t> at = mouse != nullptr ? mouse->GetPosition() : CPoint<int32_t>();
  const CPoint<int16_t> size = hover->GetSize();
  CPoint<int32_t> screen;
  if (g_Graphics != nullptr)
    g_Graphics->GetScreenSize(screen);
  int32_t x = at.x + 10;
  int32_t y = at.y + 70 - PackedY(GetWindow()->GetPosition());
  // Example: with the mouse at 1000, a window 300 wide and a screen of 1280, x starts at 1010,
  // would end at 1310 and is pulled back to 980. A window wider than the screen gives a negative x
  // and is put at 1.
  if (x + size.x > screen.x)
    x = screen.x - size.x;
  if (x < 0)
    x = 1;
  if (y + size.y > screen.y)
    y = screen.y - size.y;
  hover->SetPositionXY(x, y);
  hover->Show();
}

void CShipBuilder::UpdateHoverWindow()
{
  CFixedWindow* panel = GetPanel();
  const auto& slots = m_Design->GetSlots();
  const int32_t count = std::min<int32_t>(static_cast<int32_t>(slots.size()), SLOT_ICONS);
  // The first filled slot under the mouse wins, and returning there keeps the window shown.
  // Falling out of the loop is what hides it.
  for (int32_t slot = 0; slot < count; ++slot)
  {
    const CIcon* icon = GetSlotIcon(slot);
    // The frame's pick is over once the GUI has updated: the flag of the last one counts too.
    if (slots[static_cast<size_t>(slot)]->GetComponent() != nullptr && m_ModelPick != -1 && icon != nullptr &&
        (icon->IsMouseOver() || icon->WasMouseOver()))
    {
      ShowHoverWindow(slot);
      return;
    }
  }
  ShowElement(panel != nullptr ? panel->GetWindow("tooltip_window") : nullptr, false);
  // Forgetting the slot makes the next visit build the window anew, so a component changed in
  // between is shown correctly even in the same slot.
  m_HoverSlot = -1;
}

void CShipBuilder::MoveSlotIcons()
{
  CKeyboard* keyboard = m_Controller != nullptr ? m_Controller->GetKeyboard() : nullptr;
  if (keyboard == nullptr || m_Hull == nullptr)
    return;
  const auto move = [](CIcon* icon, int32_t dx, int32_t dy) {
    if (icon == nullptr || (dx == 0 && dy == 0))
      return;
    const CPoint<int32_t> at = PositionOf(icon);
    icon->SetPosition(PackPosition(at.x + dx, at.y + dy));
  };
  if (m_SelectedSlot < 0)
  {
    // Opposite keys cancel out, as -1 and 1 add up to 0, and a vertical and a horizontal key
    // together move the icons diagonally.
    const int32_t dy = (keyboard->IsKeyDown(VK_UP) ? -1 : 0) + (keyboard->IsKeyDown(VK_DOWN) ? 1 : 0);
    const int32_t dx = (keyboard->IsKeyDown(VK_LEFT) ? -1 : 0) + (keyboard->IsKeyDown(VK_RIGHT) ? 1 : 0);
    for (int32_t slot = 0; slot < SLOT_ICONS; ++slot)
      move(GetSlotIcon(slot), dx, dy);
  }
  else
  {
    // A single icon moves in one direction per call, the first held key winning in the order up,
    // down, left, right.
    const int32_t step = keyboard->IsCtrlDown() ? 10 : 1;
    CIcon* icon = GetSlotIcon(m_SelectedSlot);
    if (keyboard->IsKeyDown(VK_UP))
      move(icon, 0, -step);
    else if (keyboard->IsKeyDown(VK_DOWN))
      move(icon, 0, step);
    else if (keyboard->IsKeyDown(VK_LEFT))
      move(icon, -step, 0);
    else if (keyboard->IsKeyDown(VK_RIGHT))
      move(icon, step, 0);
  }
  const int32_t slots = std::min<int32_t>(static_cast<int32_t>(m_Design->GetSlots().size()), m_Design->GetHullMaxSlots());
  // Handled before Home: with both keys held, the file gets the places from before the icons are
  // laid out in a row.
  if (keyboard->IsKeyDown(VK_END) && m_ChosenModel != nullptr)
  {
    // Counted from the hull's origin, as the hull display places them: the file shows them where they stand now.
    const CPoint<int32_t> origin = GetSlotOrigin();
    std::vector<CPoint<int32_t>> positions;
    for (int32_t slot = 0; slot < slots; ++slot)
    {
      const CPoint<int32_t> at = PositionOf(GetSlotIcon(slot));
      // An icon at x 250 over an origin at 200 is written as 50. The entries follow the slot
      // numbers, so a place belongs to the slot with its index.
      positions.push_back({at.x - origin.x, at.y - origin.y});
    }
    // For the tag ENG, a hull with the key "cruiser" and model index 3 the name is
    // ENG_cruiser.3.dat, so each model of a hull has its own layout.
    WriteSlotLayoutFile(CString(m_Controller->GetPlayerTag().GetTag()) + "_" + m_Hull->GetKey() + "." +
                            Number(m_ChosenModel->GetIndex()) + ".dat",
                        *m_Design, positions);
  }
  if (keyboard->IsKeyDown(VK_HOME))
  {
    CPoint<int32_t> at = PositionOf(GetPanel() != nullptr ? GetPanel()->GetIcon("hull") : nullptr);
    at.x += 10;
    at.y += 10;
    // With the hull picture at (100, 80) the icons go to x 110, 160, 210 and so on at y 90. The
    // step is taken even for a missing icon, which leaves its gap in the row. Nothing is written
    // to the file here; that takes End.
    for (int32_t slot = 0; slot < slots; ++slot, at.x += 50)
      if (CIcon* icon = GetSlotIcon(slot))
        icon->SetPosition(PackPosition(at.x, at.y));
  }
}
