/*
 * Runs the ship designer window: the player picks a hull and model, fits its slots, sets how many
 * ships to order and where they go, and the order leaves as session commands. SetHull copies the
 * chosen model into m_Design, a working copy; slot edits, loaded files and restored defaults
 * change that copy, while m_ChosenModel stays as the source to return to. Update reads the hull,
 * the design and the two counts to redo prices, times and button states, and Accept turns the same
 * state into commands. CreateAndBind has to run before anything touches an element, and
 * ReleaseWindow has to empty the lists before the window is replaced.
 */
#include "screens/encyclopedia/encyclopedia.h"
#include "screens/shipbuilder/shipbuilder.h"

#include "ai/aistrategy.h"
#include "commands/productioncommands.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "scene/graphics.h"
#include "screens/shipbuilder/complexmodelentry.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "screens/country/countryview.h"
#include "screens/country/productionview.h"
#include "screens/elements.h"
#include "map/theatre.h"
#include "net/session.h"
#include "province/province.h"
#include "screens/ingamescreen.h"
#include "screens/shipbuilder/navaltheatreentry.h"
#include "screens/shipbuilder/possibleshipentry.h"
#include "screens/shipbuilder/slotfile.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "system/systeminterface.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "files/virtualfilesystem.h"
#include "technology/technology.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <optional>
#include <list>
#include <string>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

// A theatre the port list offers: one with a headquarters and a naval base.
bool IsPortTheatre(const CTheatre& theatre) { return theatre.GetUnit() != nullptr && !theatre.GetNavalBases().IsEmpty(); }

// The elements the designer reads or writes every frame.
constexpr const char* REQUIRED_BUTTONS[] = {"accept",       "cancel",      "parallel_minus", "parallell_plus",
                                            "serial_minus", "serial_plus"};
// Names are matched exactly as spelled here, and either kind of text box will do:
// FindMissingElement reports a name only when both lookups fail.
constexpr const char* REQUIRED_TEXTS[] = {"paralell_value",   "serial_value",     "ic_cost_value",
                                          "mp_cost_value",    "build_time_value", "total_cost_value",
                                          "select_unit_text"};

// One tooltip row: up to two element names share a title key and an optional text key. A row that
// lists a single name leaves names[1] null, which is why GetToolTip tests for null before it
// compares.
struct STip
{
  const char* names[2];
  const char* title;
  const char* text;
};
// First match wins; "info_button", "load", "slotset…", "theatre_label" and "accept" are answered before these.
constexpr STip TIPS[] = {
    {{"clear"}, "SHIPEDITOR_CLEAR", nullptr},
    {{"default"}, "SHIPEDITOR_DEFAULT", nullptr},
    {{"save"}, "SAVE_SHIPCLASS", nullptr},
    {{"icon_weapons", "hullslotnumber_info"}, "SHIPEDITOR_MAXNUM", nullptr},
    {{"icon_sizes", "hullslotsize_info"}, "SHIPEDITOR_MAXSIZE", nullptr},
    {{"ic_cost_icon", "ic_cost_value"}, "BUILD_PERDAY_DD_IRO", nullptr},
    {{"icon_total_money", "total_cost_value"}, "PW_MONEY_COST", "PW_MONEY_COST_DRO"},
    {{"icon_prod_time", "build_time_value"}, "PW_BUILD_TIME", "PW_BUILD_TIME_DRO"},
    {{"icon_manpower", "mp_cost_value"}, "PW_MP_COST", nullptr},
    {{"caginfo"}, "CARRIER_CAPACITY", nullptr},
    {{"add_cag"}, "Add CAGs", nullptr},
};
} // namespace

// Builds a sample unit of the type at the country's present technology. The level list goes into
// the construction commands, the sum of levels into the cost and time queries, and the unit itself
// supplies the definition and the photo.
SShipPreview::SShipPreview(const CCountry& country, const CSubUnitDefinition& type) : ship(CreateSubUnit(type))
{
  // A positive model size limits the reading to the first size + 1 technology entries: size 4
  // reads five. Size 0 gives -1, which means no limit.
  const int32_t limit = type.GetModelSize() > 0 ? type.GetModelSize() + 1 : -1;
  int32_t counted = 0;
  for (CSubUnit::STechnologyEntry& entry : ship->GetTechnologyEntries())
  {
    if (limit >= 0 && counted >= limit)
      break;
    ++counted;
    // An entry without a technology still counts and is stored as level 0, so position i in levels
    // stays entry i of the ship.
    entry.level = entry.technology != nullptr ? country.GetTechnologyStatus().GetLevel(entry.technology->GetIndex()) : 0;
    levels.push_back(entry.level);
    levelSum += entry.level;
  }
  // Has to follow the loop, since the entries' levels are written there and the callers price the
  // ship from its definition.
  ship->UpdateDefinition(false);
}

SShipPreview::~SShipPreview() = default;

// The hull is priced at the sum of its technology levels, then each fitted component at its own
// slot's level. Empty slots add nothing, and a null model gives the price of the bare hull.
CFixedPoint CShipBuilder::GetShipCost(const CCountry& country, const SShipPreview& preview, const CHistoricalModel* model)
{
  CFixedPoint cost = country.GetBuildCostIC(&preview.ship->GetDefinition(), preview.levelSum, false);
  if (model != nullptr)
    for (const std::unique_ptr<CSlotData>& slot : model->GetSlots())
      if (slot->GetComponent() != nullptr)
        cost += country.GetBuildCostIC(slot->GetComponent(), slot->GetLevel(), false);
  return cost;
}

// The base class needs the source file before m_Frame exists, because bases are built ahead of
// members; a temporary designer window supplies it. m_Design is created here and later only
// cleared or refilled, so the other methods use it without a null check.
CShipBuilder::CShipBuilder(CInGameScreen* controller, const CString& windowType, CProductionView* production)
    : CReloadableInterface(CDesignerWindow(controller, windowType).GetSourceFile()),
      CBuildCounts(GetSystem()->CreateClock()), m_Frame(controller, windowType), m_Controller(controller),
      m_Production(production),
      m_Design(std::make_unique<CHistoricalModel>(controller != nullptr ? controller->GetPlayerTag() : CCountryTag(), 0))
{
  CreateAndBind();
  if (CFixedWindow* window = GetWindow())
    if (auto* cag = dynamic_cast<CCheckBox*>(window->GetCheckBox("add_cag")))
      cag->SetSilently();
  // Comes after the binding, as it writes to the window's elements; it returns early when there is
  // no window or no country.
  Update();
}

CShipBuilder::~CShipBuilder() { ReleaseWindow(); }

// Shared by the destructor and Reload.
void CShipBuilder::ReleaseWindow()
{
  // The model entries' bindings go while their window is there.
  m_Frame.ClearList("editor_popup", "model_list");
  m_Frame.ClearList("editor_popup", "modelstat_list");
  // These lists are looked up from the window itself, whereas the two above sit inside the editor
  // popup and need its name as well.
  m_Frame.Release({"queue", "ai_need_queue", "shipstat_list", "shipstat_sensor_list"});
}

// Null when the window could not be created or lacks the element, so code that can run without a
// successful Show has to test the result.
CFixedWindow* CShipBuilder::GetPanel() const
{
  return GetWindow() != nullptr ? GetWindow()->GetWindow("selected_ship_window") : nullptr;
}

CFixedWindow* CShipBuilder::GetEditor() const
{
  return GetWindow() != nullptr ? GetWindow()->GetWindow("editor_popup") : nullptr;
}

// Serves both the first creation and a reload. When no window comes back nothing is bound, and the
// later methods find GetWindow() null.
void CShipBuilder::CreateAndBind()
{
  CFixedWindow* window = m_Frame.Create();
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  if (CFixedWindow* panel = GetPanel())
    if (CFixedWindow* hover = panel->GetWindow("tooltip_window"))
    {
      if (CIcon* image = hover->GetIcon("tooltipimage"))
        image->Scale(0.5f);
      hover->Hide();
    }
  if (CFixedWindow* editor = GetEditor())
  {
    bindings.Attach(editor, "back_button", m_EditorBackObserver);
    bindings.Attach(editor, "ok_button", m_EditorOkObserver);
    // The option icons share one observer, and the slot icons further down share another.
    for (int32_t option = 0; option < OPTION_COUNT; ++option)
      if (CIcon* icon = GetOptionIcon(option))
        bindings.Attach(icon, m_OptionObserver);
    editor->Hide();
  }
  for (int32_t slot = 0; slot < SLOT_ICONS; ++slot)
    if (CIcon* icon = GetSlotIcon(slot))
      bindings.Attach(icon, m_SlotObserver);
  if (CFixedWindow* panel = GetPanel())
    ShowElement(panel->GetWindow("shipbuild_model_selection"), false);
  bindings.Attach(window, "accept", m_AcceptObserver);
  bindings.Attach(window, "cancel", m_CancelObserver);
  AttachStepButtons(bindings, window);
  bindings.Attach(window, "clear", m_ClearObserver);
  bindings.Attach(window, "default", m_DefaultObserver);
  bindings.Attach(window, "save", m_SaveObserver);
  bindings.Attach(window, "load", m_LoadObserver);
  bindings.Attach(window, "info_button", m_InfoObserver);
  bindings.Attach(window, "filter_carriers", m_FilterCarriers);
  bindings.Attach(window, "filter_surface", m_FilterSurface);
  bindings.Attach(window, "filter_submarine", m_FilterSubmarines);
  bindings.Attach(window, "filter_all", m_FilterAll);
}

// The hull, the design and the counts are members, so they outlive the window; the next Show fills
// the new elements from them.
bool CShipBuilder::Reload()
{
  Hide();
  ReleaseWindow();
  CreateAndBind();
  return true;
}

// Returns the first missing element's name, or null when the window is complete. The order
// matters: the window is tested before it is searched, and the panel before its tooltip window is
// asked for.
const char* CShipBuilder::FindMissingElement() const
{
  const CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return "the window itself";
  for (const char* name : REQUIRED_BUTTONS)
    if (window->GetButton(name) == nullptr)
      return name;
  for (const char* name : REQUIRED_TEXTS)
    if (window->GetInstantTextBox(name) == nullptr && window->GetTextBox(name) == nullptr)
      return name;
  const CFixedWindow* panel = GetPanel();
  if (panel == nullptr)
    return "selected_ship_window";
  if (panel->GetWindow("tooltip_window") == nullptr)
    return "tooltip_window";
  if (GetEditor() == nullptr)
    return "editor_popup";
  return nullptr;
}

void CShipBuilder::SetText(const char* name, const CString& text) const { SetElementText(GetWindow(), name, text); }

void CShipBuilder::Show()
{
  // The code below uses the window and the panel without null checks, so it rests on this test
  // having stopped an incomplete window.
  if (!m_Frame.CanOpen(FindMissingElement(), "ship designer"))
    return;
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  CCountryView::SetHeadlineFont(window->GetTextBox("headline"), country);
  m_Frame.ShowInFront();
  CFixedWindow* panel = GetPanel();
  ShowElement(panel->GetWindow("shipbuild_model_selection"), false);
  ShowElement(GetEditor(), false);
  ShowElement(panel->GetWindow("tooltip_window"), false);
  m_SlotEditorOpen = false;
  // Slot changes that were not accepted are dropped on every opening.
  if (m_ChosenModel != nullptr)
  {
    // The copy also matters for RefreshHull further down, which records the design's slots as the
    // defaults: they have to be the model's own fit by then.
    m_Design->Clear();
    m_Design->CopyFrom(*m_ChosenModel);
  }
  if (m_Hull == nullptr)
  {
    CIcon* photo = window->GetIcon("selected_ship_photo");
    ShowIconPicture(photo, "gfx/models/select_naval_unit.dds", "GFX_model_photo", g_Graphics);
    ShowElement(photo, true);
    SetText("select_unit_text", CString("\xA7" "Y") + GetLocalised("PROD_SELECT_UNIT"));
  }
  // Set before the rebuild, because RebuildPossibleShipList reads the filter to decide which types
  // to list.
  m_Filter = FILTER_ALL;
  RebuildPossibleShipList();
  ResetSlotIcons();
  // Follows the icon reset, so that a hull kept from the last opening gets its slot pictures and
  // places back.
  if (m_Hull != nullptr)
    RefreshHull();
  // The list has to be filled first: ChooseBestPort picks from the list's entries, not from the
  // theatres.
  RebuildPortList();
  ChooseBestPort();
}

CGuiListbox* CShipBuilder::GetList(const char* name) const
{
  return GetWindow() != nullptr ? GetWindow()->GetListbox(name) : nullptr;
}

// Both arguments may be null. A null model leaves the design empty, and a null hull skips the
// naming as well as RefreshHull's work. The design has to be filled before RefreshHull is called,
// since that call saves its slots as the defaults.
void CShipBuilder::SetHull(const CSubUnitDefinition* hull, const CHistoricalModel* model)
{
  m_Hull = hull;
  m_ChosenModel = model;
  m_Design->Clear();
  if (model != nullptr)
    m_Design->CopyFrom(*model);
  m_SelectedSlot = -1;
  SetText("select_unit_text", CString());
  // The class's name: the model and the hull, marked when the country's technology has gone past the model.
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (hull != nullptr && model != nullptr && country != nullptr)
  {
    const SShipPreview preview(*country, *hull);
    const CHistoricalModelList* models = country->GetUnitTypeModels(hull->GetIndex());
    // The model whose levels match the country's technology exactly, or null when there is none.
    const CHistoricalModel* exact = models != nullptr ? models->FindExactModel(preview.ship->GetTechnologyLevels()) : nullptr;
    // The mark appears whenever that exact match is not the model passed in, so finding no exact
    // match sets it too.
    CString name = model->GetDisplayName() + " " + GetLocalised(hull->GetKey()) + (exact != model ? "+*" : "");
    name.ToUpper();
    SetShipName(name);
    if (CIcon* photo = GetWindow()->GetIcon("selected_ship_photo"))
      m_Controller->ShowModelPhoto(photo, CString(), m_Controller->GetPlayerTag().GetIndex(), preview.ship.get(),
                                   m_Design.get());
    ShowElement(GetWindow()->GetIcon("selected_ship_stamp_clip"), true);
  }
  RefreshHull();
}

// Remembers component and level by slot position, for at most SLOT_ICONS slots. RefreshHull calls
// it after the design has been copied from the model and before the player edits it, which makes
// these the values "default" goes back to.
void CShipBuilder::SaveDefaultSlots()
{
  m_DefaultSlots.clear();
  for (const std::unique_ptr<CSlotData>& slot : m_Design->GetSlots())
    if (m_DefaultSlots.size() < static_cast<size_t>(SLOT_ICONS))
      m_DefaultSlots.emplace_back(slot->GetComponent(), slot->GetLevel());
}

void CShipBuilder::ApplyDefaultSlots()
{
  const auto& slots = m_Design->GetSlots();
  // Slots and defaults are paired by position, and the loop stops at the shorter of the two; slots
  // past the saved ones keep what they hold.
  for (size_t index = 0; index < slots.size() && index < m_DefaultSlots.size(); ++index)
  {
    slots[index]->SetComponent(m_DefaultSlots[index].first);
    slots[index]->SetLevel(m_DefaultSlots[index].second);
    RefreshSlotIcon(static_cast<int32_t>(index));
  }
  // Selection moves to the first slot, or to -1 when the design has none.
  m_SelectedSlot = slots.empty() ? -1 : 0;
  SelectSlot(m_SelectedSlot, true);
  FillModelList(0);
  RefreshShipStats();
}

// Empties the slots but does not remove them, so the design still has its slot count and places.
// An order accepted after this still goes out as a designed ship, with "empty" and level 0 for
// each slot.
void CShipBuilder::ClearSlots()
{
  const auto& slots = m_Design->GetSlots();
  for (size_t index = 0; index < slots.size(); ++index)
  {
    slots[index]->SetComponent(nullptr);
    slots[index]->SetLevel(0);
    RefreshSlotIcon(static_cast<int32_t>(index));
  }
  FillComponentStats(nullptr, 0);
  FillModelList(m_SelectedSlot);
  RefreshShipStats();
}

// Redraws all that depends on the hull: its picture, the room figures, the slot icons and the
// ship's values. Without a country or a hull it returns before touching the saved defaults.
void CShipBuilder::RefreshHull()
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country == nullptr || m_Hull == nullptr)
    return;
  SaveDefaultSlots();
  const CString tag(m_Controller->GetPlayerTag().GetTag());
  // The country's own picture of this model is tried first. With tag GER, key destroyer and model
  // index 3 the path is gfx/models/GER_destroyer_hull_3.dds; if that file does not exist, the
  // hull's generic picture is used.
  m_HullPicture = "gfx/models/" + tag + "_" + m_Hull->GetKey() + "_hull_" +
                  Number(m_ChosenModel != nullptr ? m_ChosenModel->GetIndex() : 0) + ".dds";
  if (!VirtualFileSystem::Exists(m_HullPicture))
    m_HullPicture = "gfx/models/" + m_Hull->GetKey() + "_hull_generic.dds";
  if (CIcon* hull = GetPanel() != nullptr ? GetPanel()->GetIcon("hull") : nullptr)
  {
    ShowIconPicture(hull, m_HullPicture, "GFX_emptyhull", g_Graphics);
    hull->Show();
  }
  int32_t filled = 0;
  int32_t weight = 0;
  for (const std::unique_ptr<CSlotData>& slot : m_Design->GetSlots())
  {
    const CHistoricalModelList* models =
        slot->GetComponent() != nullptr ? country->GetUnitTypeModels(slot->GetComponent()->GetIndex()) : nullptr;
    // A slot counts as filled only when the country has a model of its component at the slot's
    // level, since the size is taken from that model.
    if (const CHistoricalModel* model = models != nullptr ? models->GetModel(slot->GetLevel()) : nullptr)
    {
      ++filled;
      weight += model->GetModelSize();
    }
  }
  // The maximum stands first: a hull for 6 slots with 4 filled reads "6/4". The size below follows
  // the same order.
  SetText("hullslotnumber_info", Number(m_Design->GetHullMaxSlots()) + "/" + Number(filled));
  SetText("hullslotsize_info", Number(m_Design->GetHullMaxSize()) + "/" + Number(weight));
  // Only a hull with carrier capacity shows wings; any other gets an empty text, which wipes what
  // a previous carrier left there.
  SetText("caginfo", m_Hull->GetCarrierSize().GetRaw() > 0
                         ? Number(m_Design->CountWingSlots()) + "/" + Number(m_Design->GetCarrierSize())
                         : CString());
  // Every slot icon is blanked first, so icons beyond the new model's slots do not keep pictures
  // of the previous hull.
  for (int32_t slot = 0; slot < SLOT_ICONS; ++slot)
    if (CIcon* icon = GetSlotIcon(slot))
    {
      ShowIconPicture(icon, "gfx/editor/null_complex.dds", "GFX_null_slot", g_Graphics);
      icon->Show();
    }
  const CPoint<int32_t> origin = GetSlotOrigin();
  const auto& slots = m_Design->GetSlots();
  if (m_ChosenModel != nullptr && !slots.empty())
  {
    // Limited by the hull's slot allowance, the slots the design really has and the icons the
    // window offers. An allowance of 8 with 6 slots in the design gives 6, which keeps the index
    // below inside the slot vector.
    const int32_t shown = std::min({m_ChosenModel->GetHullMaxSlots(), static_cast<int32_t>(slots.size()), SLOT_ICONS});
    for (int32_t slot = 0; slot < shown; ++slot)
      if (CIcon* icon = GetSlotIcon(slot))
      {
        RefreshSlotIcon(slot);
        const CSlotData& data = *slots[static_cast<size_t>(slot)];
        // The model stores a slot's place relative to the hull picture, so the origin is added
        // before both coordinates are packed into one value.
        icon->SetPosition(PackPosition(origin.x + data.GetX(), origin.y + data.GetY()));
        icon->SetFrame(1);
      }
    UpdateLoadButton(GetSlotFile());
  }
  RefreshShipStats();
  m_Filter = FILTER_ALL;
}

// Adds the hull icon's position and the interface's "hull_slot_offset"; whichever is missing
// counts as 0. With the hull at (100, 50), an offset of (10, 5) and a slot at (20, 30), the icon
// lands at (130, 85).
CPoint<int32_t> CShipBuilder::GetSlotOrigin() const
{
  // The slot icons stand on the hull's picture at the model's places for them.
  const CIcon* hull = GetPanel() != nullptr ? GetPanel()->GetIcon("hull") : nullptr;
  const uint32_t hullAt = hull != nullptr ? hull->GetPosition() : 0;
  const auto* offset = m_Controller != nullptr && m_Controller->GetGui() != nullptr
                           ? dynamic_cast<const CPositionType*>(m_Controller->GetGui()->GetType("hull_slot_offset"))
                           : nullptr;
  return {PackedX(hullAt) + (offset != nullptr ? offset->GetPosition().x : 0),
          PackedY(hullAt) + (offset != nullptr ? offset->GetPosition().y : 0)};
}

void CShipBuilder::RebuildPossibleShipList()
{
  CGuiListbox* list = GetList("queue");
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (list == nullptr)
    return;
  // Emptied before the country is tested, so without a country the list ends up blank and not
  // stale.
  list->DeleteAllItems();
  if (country == nullptr)
    return;
  // Other ships, submarines, transports; within each the smaller hull first.
  const auto key = [](const CSubUnitDefinition& type) {
    // The raw hull value is in thousandths, so a surface hull of 5 gives 10,000,000 + 5,000.
    // Groups lie 10,000,000 apart and do not mix while the raw hull stays below that. Transport is
    // tested first and wins for a type that is also a submarine.
    const int64_t group = type.IsTransport() ? 30000 : type.IsSub() ? 20000 : 10000;
    return group * 1000 + type.GetHull().GetRaw();
  };
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  std::list<const CSubUnitDefinition*> sorted;
  for (int32_t index = 0; index < database.GetCount(); ++index)
  {
    const CSubUnitDefinition* type = database.GetSubUnitByIndex(index);
    if (type == nullptr || !type->IsNaval() || !type->IsBuildable() || type->IsComplex())
      continue;
    // Inserts from the back and passes only strictly greater keys, so types with equal keys keep
    // their database order.
    auto after = sorted.end();
    while (after != sorted.begin() && key(**std::prev(after)) > key(*type))
      --after;
    sorted.insert(after, type);
  }
  for (const CSubUnitDefinition* type : sorted)
  {
    const bool carrier = type->GetCarrierSize().GetRaw() > 0;
    // The filters are not exclusive: a submarine with carrier capacity passes both the carrier and
    // the submarine filter. Transports have no filter of their own and fall under surface unless
    // they are carriers or submarines.
    const bool passes = m_Filter == FILTER_CARRIERS    ? carrier
                        : m_Filter == FILTER_SURFACE    ? !carrier && !type->IsSub()
                        : m_Filter == FILTER_SUBMARINES ? type->IsSub()
                                                        : true;
    if (passes)
      list->AddItem(std::make_unique<CPossibleShipEntry>(m_Controller, *type, this,
                                                         country->GetTechnologyStatus().IsUnitAvailable(*type)),
                    false);
  }
  list->Relayout();
}

// Uses the same test as RebuildPortList on purpose: Update compares this count with the list's
// length, and two different tests would make it rebuild the list on every run.
int32_t CShipBuilder::CountNavalTheatres() const
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  int32_t count = 0;
  if (country != nullptr)
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      count += IsPortTheatre(*theatre) ? 1 : 0;
  return count;
}

void CShipBuilder::RebuildPortList()
{
  CGuiListbox* list = GetList("ai_need_queue");
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  if (country != nullptr)
    for (const CTheatre* theatre : country->GetAIStrategy().GetTheatres())
      if (IsPortTheatre(*theatre))
        list->AddItem(std::make_unique<CNavalTheatreEntry>(m_Controller, this, *theatre), false);
  list->Relayout();
}

// Keeps the province and theatre and shows the port's name. An unknown province leaves the name
// blank in the label, but the number is stored all the same.
void CShipBuilder::SetDestination(int32_t province, const CID& theatre)
{
  m_Destination = province;
  m_DestinationTheatre = theatre;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* port = state != nullptr ? state->GetProvince(province) : nullptr;
  SetText("theatre_label", GetLocalised("THEATRE_DEST") + "\xA7" "Y" + (port != nullptr ? port->GetName() : CString()) +
                               "\xA7" "W");
}

void CShipBuilder::ChooseBestPort()
{
  const CGuiListbox* list = GetList("ai_need_queue");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (list == nullptr || state == nullptr)
    return;
  const CNavalTheatreEntry* best = nullptr;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    const auto* entry = dynamic_cast<const CNavalTheatreEntry*>(list->GetItem(index));
    // Entries without a port cannot be a destination. If no entry qualifies, the earlier
    // destination stays as it was.
    if (entry == nullptr || entry->GetPort() == 0)
      continue;
    // Against the best's working base: a port whose base is larger than what works at the best one wins.
    if (best == nullptr || CNavalTheatreEntry::GetNavalBaseMax(state->GetProvince(entry->GetPort())) >
                               CNavalTheatreEntry::GetNavalBaseCurrent(state->GetProvince(best->GetPort())))
      best = entry;
  }
  if (best != nullptr)
    SetDestination(best->GetPort(), best->GetTheatre());
}

// Sends one command for each parallel ship, each carrying the serial count: 3 parallel and 2
// serial give three commands for six ships. Without a country, session or hull nothing is posted,
// and the designer closes either way.
void CShipBuilder::Accept()
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  if (country != nullptr && session != nullptr && m_Hull != nullptr)
  {
    const CCountryTag player = m_Controller->GetPlayerTag();
    const int32_t capital = country->GetCapital();
    // Province 0 means no destination was chosen, and the capital takes its place.
    const int32_t province = m_Destination != 0 ? m_Destination : capital;
    // Read from the country's technology at the moment of accepting, so it matches the present
    // levels and not those at the time the hull was picked.
    const std::vector<int32_t> levels = SShipPreview(*country, *m_Hull).levels;
    const bool designed = m_ChosenModel != nullptr && !m_Design->GetSlots().empty();
    std::vector<CString> keys;
    std::vector<int32_t> models;
    for (const std::unique_ptr<CSlotData>& slot : m_Design->GetSlots())
    {
      // An empty slot sends the word "empty" and is not skipped, so that keys and models stay
      // aligned with the slot positions.
      keys.push_back(slot->GetComponent() != nullptr ? slot->GetComponent()->GetKey() : CString("empty"));
      models.push_back(slot->GetLevel());
    }
    const CCheckBox* cag = dynamic_cast<const CCheckBox*>(GetWindow()->GetCheckBox("add_cag"));
    const bool airGroups = cag != nullptr && cag->IsChecked() && m_Hull->GetCarrierSize().GetRaw() > 0;
    // Air groups are ordered at the capital whatever port the ship goes to, with the same serial
    // count as the ship. The lambda captures by reference and is used only within this call.
    const auto postAirGroup = [&](const CSubUnitDefinition* type, int32_t level) {
      session->PostCommand(std::make_unique<CConstructUnitCommand>(player, std::vector<const CSubUnitDefinition*>{type},
                                                                   capital, m_Serial, false, CCountryTag(), CID(),
                                                                   level));
    };
    for (int32_t ship = 0; ship < m_Parallel; ++ship)
    {
      if (designed)
        session->PostCommand(
            std::make_unique<CConstructShipCommand>(player, m_Hull, province, m_Serial, levels, CID(), keys, models));
      else
        session->PostCommand(
            std::make_unique<CConstructSingleUnitCommand>(player, m_Hull, province, m_Serial, levels, CID()));
      if (!airGroups)
        continue;
      // A hull without slots gets the first air group type in the database, once per whole unit of
      // capacity: raw 2500 gives 2. With slots, each wing component fitted gives one group of its
      // own type and level. This runs for each parallel ship, so 2 wings and 3 ships make 6 air
      // group commands.
      if (m_Design->GetSlots().empty())
      {
        const CSubUnitDataBase& database = *GetSubUnitDataBase();
        const CSubUnitDefinition* group = nullptr;
        for (int32_t index = 0; index < database.GetCount() && group == nullptr; ++index)
          if (const CSubUnitDefinition* type = database.GetSubUnitByIndex(index); type != nullptr && type->IsCag())
            group = type;
        if (group != nullptr)
          for (int32_t count = 0; count < m_Hull->GetCarrierSize().GetRaw() / 1000; ++count)
            postAirGroup(group, -1);
      }
      else
        for (const std::unique_ptr<CSlotData>& slot : m_Design->GetSlots())
          if (slot->GetComponent() != nullptr && slot->GetComponent()->GetWeaponCategory() == KEYWORD_WING)
            postAirGroup(slot->GetComponent(), slot->GetLevel());
    }
  }
  Cancel();
}

void CShipBuilder::Hide() { m_Frame.Hide(); }

bool CShipBuilder::IsOpen() const { return m_Frame.IsOpen(); }

// The path depends on the player's country and the hull, not on the chosen model or the typed
// name. It is empty without a hull, which UpdateLoadButton takes as nothing to load.
CString CShipBuilder::GetSlotFile() const
{
  return m_Hull != nullptr && m_Controller != nullptr ? GetSlotFilePath(m_Controller->GetPlayerTag(), *m_Hull) : CString();
}

CString CShipBuilder::GetShipName() const
{
  CEditBox* box = GetWindow() != nullptr ? GetWindow()->GetEditBox("shipname") : nullptr;
  return box != nullptr ? box->GetText() : CString();
}

void CShipBuilder::SetShipName(const CString& name) const
{
  if (CEditBox* box = GetWindow() != nullptr ? GetWindow()->GetEditBox("shipname") : nullptr)
    box->Clear(name);
}

void CShipBuilder::UpdateLoadButton(const CString& path) const
{
  EnableButton(GetWindow() != nullptr ? GetWindow()->GetButton("load") : nullptr,
               !path.IsEmpty() && VirtualFileSystem::Exists(path));
}

void CShipBuilder::SaveSlotFile()
{
  if (m_Hull == nullptr)
    return;
  // The path is kept for the button update below, because this save may have created the first
  // file for the hull.
  const CString path = GetSlotFile();
  WriteSlotFile(path, GetShipName(), *m_Design);
  UpdateLoadButton(path);
}

// Overwrites the slots of the working design and the name box only. The saved defaults are not
// touched, so "default" still returns to the model's own fit after a load.
void CShipBuilder::LoadSlotFile()
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (m_Hull == nullptr || country == nullptr)
    return;
  CString name;
  ReadSlotFile(GetSlotFile(), *country, *m_Design, name);
  SetShipName(name);
  for (int32_t slot = 0; slot < static_cast<int32_t>(m_Design->GetSlots().size()) && slot < SLOT_ICONS; ++slot)
    RefreshSlotIcon(slot);
  RefreshShipStats();
}

void CShipBuilder::SetFilter(int32_t filter)
{
  m_Filter = filter;
  RebuildPossibleShipList();
  ResetSlotIcons();
}

// Recomputes the whole display from the members, so handlers need only change a count or a slot
// and let the next run show it.
void CShipBuilder::Update()
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (window == nullptr || country == nullptr)
    return;
  // An order needs a hull and at least one port in the country.
  EnableButton(window->GetButton("accept"), m_Hull != nullptr && country->GetNumOfPorts() > 0);
  if (CGuiObject* cag = window->GetCheckBox("add_cag"))
  {
    // A carrier's box is fixed as it stands; any other hull's may be changed.
    if (m_Hull != nullptr && m_Hull->GetCarrierSize().GetRaw() > 0)
      cag->Disable();
    else
      cag->Enable();
  }
  if (CFixedWindow* panel = GetPanel())
    ShowElement(panel->GetWindow("shipbuild_model_selection"), false);
  const bool slots = m_ChosenModel != nullptr && !m_ChosenModel->GetSlots().empty();
  EnableButton(window->GetButton("clear"), slots);
  EnableButton(window->GetButton("default"), slots);
  // Both counts are multipliers below, so they are raised to at least 1 before use.
  m_Parallel = std::max(m_Parallel, 1);
  m_Serial = std::max(m_Serial, 1);
  // One ship's values come with its hull; without one the order costs nothing.
  CFixedPoint ic;
  CFixedPoint manpower;
  int64_t time = 0;
  if (m_Hull != nullptr)
  {
    // Built anew on each run, so technology gained while the designer is open shows up in cost and
    // time.
    const SShipPreview preview(*country, *m_Hull);
    const CSubUnitDefinition* built = &preview.ship->GetDefinition();
    manpower = country->GetBuildCostMP(built, false);
    ic = GetShipCost(*country, preview, m_ChosenModel != nullptr ? m_Design.get() : nullptr);
    // Time is kept in thousandths of a day: 120 days become 120000. That is the scale of the raw
    // build time it is compared with below, and the widening to 64 bits comes before the
    // multiplication so it cannot overflow 32.
    int64_t days = int64_t{country->GetBuildTime(built, preview.levelSum)} * 1000;
    if (m_ChosenModel != nullptr)
      for (const std::unique_ptr<CSlotData>& slot : m_Design->GetSlots())
        if (slot->GetComponent() != nullptr)
          days += int64_t{country->GetBuildTime(slot->GetComponent(), slot->GetLevel())} * 1000;
    if (days > 0)
      time = days;
  }
  // What the fitted slots add and take of the hull's room.
  if (!m_Design->GetSlots().empty())
  {
    int32_t size = 0;
    int32_t filled = 0;
    for (const std::unique_ptr<CSlotData>& slot : m_Design->GetSlots())
    {
      const CSubUnitDefinition* component = slot->GetComponent();
      // Level -1 is treated like an empty slot here.
      if (component == nullptr || slot->GetLevel() == -1)
        continue;
      ic += component->GetUnitMoneyCost();
      // The component's own build time only sets a lower bound: it counts when it is longer than
      // the time summed so far.
      time = std::max<int64_t>(time, component->GetBuildTime().GetRaw());
      const CHistoricalModelList* models = country->GetUnitTypeModels(component->GetIndex());
      if (const CHistoricalModel* model = models != nullptr ? models->GetModel(slot->GetLevel()) : nullptr)
        size += model->GetModelSize();
      ++filled;
    }
    SetText("hullslotnumber_info", Number(m_Design->GetHullMaxSlots()) + "/" + Number(filled));
    SetText("hullslotsize_info", Number(m_Design->GetHullMaxSize()) + "/" + Number(size));
  }
  // Parallel ships raise the daily cost and serial ones the time. With 3 parallel at 2.5 a day,
  // raw 2500 becomes 7500; with 2 serial at 120 days, the time becomes 240000.
  const CFixedPoint totalIC = CFixedPoint::FromSaturatedRaw(int64_t{m_Parallel} * ic.GetRaw());
  const int64_t totalTime = int64_t{m_Serial} * time;
  SetText("ic_cost_value", FormatFixedPoint(totalIC, 2));
  // Manpower is needed for every ship, so both counts multiply it.
  SetText("mp_cost_value",
          CString(CFixedPoint::FromSaturatedRaw(int64_t{m_Serial} * m_Parallel * manpower.GetRaw()), 2));
  SetText("build_time_value", Number(totalTime / 1000) + " " + GetLocalised("DAYS_SMALL"));
  // Both factors are in thousandths, so one division by 1000 brings the product back to that
  // scale: 7500 * 240000 / 1000 = 1800000, shown as 1800, which is 7.5 a day over 240 days.
  SetText("total_cost_value", FormatFixedPoint(CFixedPoint::FromSaturatedRaw(totalIC.GetRaw() * totalTime / 1000), 2));
  // The literal is split because a hex escape swallows every hex digit after it: C written
  // directly behind \xA7 would become part of the number.
  SetText("paralell_value", CString("\xA7" "C") + Number(m_Parallel) + "\xA7" "Y");
  SetText("serial_value", CString("\xA7" "C") + Number(m_Serial) + "\xA7" "W");
  // The buttons are disabled at the ends of the range, which runs from 1 to MAX_COUNT for both
  // counts.
  EnableButton(window->GetButton("parallel_minus"), m_Parallel > 1);
  EnableButton(window->GetButton("parallell_plus"), m_Parallel < MAX_COUNT);
  EnableButton(window->GetButton("serial_minus"), m_Serial > 1);
  EnableButton(window->GetButton("serial_plus"), m_Serial < MAX_COUNT);
  // A pick of -1 means that no model is marked in the editor, so there is nothing to confirm.
  if (CFixedWindow* editor = GetEditor(); editor != nullptr && editor->IsVisible())
    EnableButton(editor->GetButton("ok_button"), m_ModelPick != -1);
  if (m_Hull != nullptr)
    MoveSlotIcons();
  if (m_Hull != nullptr && m_ChosenModel != nullptr && !m_Design->GetSlots().empty())
    UpdateHoverWindow();
  if (CGuiListbox* ships = GetList("queue"))
    for (int32_t index = 0; index < ships->GetItemCount(); ++index)
      ships->GetItem(index)->Refresh();
  if (CGuiListbox* ports = GetList("ai_need_queue"))
  {
    // The rebuild comes before the refresh loop, which then reads the item count again and runs
    // over the new entries.
    if (CountNavalTheatres() != ports->GetItemCount())
      RebuildPortList();
    for (int32_t index = 0; index < ports->GetItemCount(); ++index)
      ports->GetItem(index)->Refresh();
  }
}

void CShipBuilder::Cancel()
{
  // The screen comes back once no designer stands in its place.
  Hide();
  if (m_Production != nullptr)
    m_Production->ReturnFromSubWindow();
}

SToolTipText CShipBuilder::GetOptionToolTip(int32_t option) const
{
  SToolTipText tip;
  // An index out of range is handled like an option with no component, so the caller may pass any
  // digit.
  const CSubUnitDefinition* type = option >= 0 && option < OPTION_COUNT ? m_Options[option] : nullptr;
  if (type == nullptr)
  {
    tip.title = "Empty slot";
    return tip;
  }
  tip.title = GetLocalised(type->GetKey());
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country != nullptr && !country->GetTechnologyStatus().IsUnitAvailable(*type))
    tip.title += CString("\n\xA7" "R") + GetLocalised("SHIPEDITOR_UNITNOTAVAIL") + "\xA7" "W";
  // Finds a different component already in the design with the same ammunition store and names it
  // in the error. The same type does not conflict with itself, which the index comparison ensures.
  if (type->GetAmmoStore() > 0)
    if (const CSubUnitDefinition* linked = m_Design->FindSlotComponentByAmmoStore(type->GetAmmoStore());
        linked != nullptr && linked->GetIndex() != type->GetIndex())
    {
      LocalisedText error = GetText(TEXT_TAG, "WEDITOR_ERR_LINK");
      error.SetArgument("SLOT", CString("\xA7" "+") + GetLocalised(linked->GetKey()) + "\xA7" "R");
      tip.title += CString("\n\xA7" "R") + error.ToString(GetDisplayGrammar()) + "\xA7" "W\n";
    }
  return tip;
}

void CShipBuilder::OnInfo()
{
  if (m_ChosenModel != nullptr && !m_ChosenModel->GetWikiPage().IsEmpty())
    OpenEncyclopediaPage(m_ChosenModel->GetWikiPage(), m_ChosenModel->GetDisplayName());
}

// Chooses the tip by the element's name: special cases first, then the table, and at last the list
// entries. A matched name ends the search even when its tip stays empty, with "load" as the one
// exception.
SToolTipText CShipBuilder::GetToolTip(CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  const CString name = element->GetName();
  const std::string& text = name.GetStdString();
  if (name == "info_button")
  {
    if (m_ChosenModel != nullptr)
      tip.title = GetLocalised(m_ChosenModel->GetDisplayName());
    tip.text = GetLocalised("PRESS_TO_WIKI");
    return tip;
  }
  if (name == "load")
  {
    // A disabled load button gets no tip here and falls through to the tests below.
    if (const auto* load = dynamic_cast<const CButton*>(element); load != nullptr && !load->IsDisabledState())
    {
      tip.title = GetLocalised("LOAD_SHIPCLASS");
      return tip;
    }
  }
  for (const STip& row : TIPS)
    for (const char* candidate : row.names)
      if (candidate != nullptr && name == candidate)
      {
        tip.title = GetLocalised(row.title);
        if (row.text != nullptr)
          tip.text = GetLocalised(row.text);
        return tip;
      }
  // The search at position 0 makes this a prefix test, and the size test guards the read of the
  // character after it. "slotset3" asks for option 3; only that one digit is read.
  if (text.rfind("slotset", 0) == 0 && text.size() > 7 && text[7] >= '0' && text[7] <= '9')
    return GetOptionToolTip(text[7] - '0');
  if (name == "theatre_label")
  {
    // The full text is offered only when the label had to cut it; otherwise the tip would repeat
    // what is already on screen.
    if (const auto* label = dynamic_cast<const CInstantTextBox*>(element); label != nullptr && label->IsShortened())
      tip.title = label->GetText();
    return tip;
  }
  if (name == "accept")
  {
    const CCountry* country = GetPlayerCountry(m_Controller);
    // The tip explains only the missing port; a button disabled for want of a hull gets none.
    if (country != nullptr && country->GetNumOfPorts() == 0)
      tip.title = GetLocalised("SHIPBUILDER_PORT_MISSING");
    return tip;
  }
  return GetListItemToolTip(element);
}

SToolTipText CShipBuilder::GetListItemToolTip(const CGuiObject* element) const
{
  // The lists in the order they are asked; the first item that holds the element answers.
  const auto find = [element](const CGuiListbox* list, auto answer) -> std::optional<SToolTipText> {
    // A null list is simply passed over. An answer of nullopt means the item is of another class
    // and the search goes on, whereas a tip that is present but empty still ends it.
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (const auto* item = dynamic_cast<const CStandardlistboxItem*>(list->GetItem(index));
          item != nullptr && item->Contains(element))
        if (std::optional<SToolTipText> tip = answer(item))
          return tip;
    return std::nullopt;
  };
  // This answer and the port one pass the element on, since those entries give different tips for
  // their parts; the other two answer for the whole row.
  const auto ship = [element](const CStandardlistboxItem* item) -> std::optional<SToolTipText> {
    if (const auto* entry = dynamic_cast<const CPossibleShipEntry*>(item))
      return entry->GetToolTip(element);
    return std::nullopt;
  };
  const auto stat = [](const CStandardlistboxItem* item) -> std::optional<SToolTipText> {
    if (const auto* entry = dynamic_cast<const CComplexModelStatEntry*>(item))
      return entry->GetToolTip();
    return std::nullopt;
  };
  const auto model = [](const CStandardlistboxItem* item) -> std::optional<SToolTipText> {
    if (const auto* entry = dynamic_cast<const CComplexModelEntry*>(item))
      return entry->GetToolTip();
    return std::nullopt;
  };
  const auto port = [element](const CStandardlistboxItem* item) -> std::optional<SToolTipText> {
    if (const auto* entry = dynamic_cast<const CNavalTheatreEntry*>(item))
      return entry->GetToolTip(element);
    return std::nullopt;
  };
  const CFixedWindow* editor = GetEditor();
  // Each further list is asked only while no tip has been found. The editor's two lists are
  // skipped when the popup does not exist.
  std::optional<SToolTipText> tip = find(GetList("queue"), ship);
  if (!tip)
    tip = find(GetList("shipstat_list"), stat);
  if (!tip)
    tip = find(GetList("shipstat_sensor_list"), stat);
  if (!tip)
    tip = find(editor != nullptr ? editor->GetListbox("modelstat_list") : nullptr, stat);
  if (!tip)
    tip = find(editor != nullptr ? editor->GetListbox("model_list") : nullptr, model);
  if (!tip)
    tip = find(GetList("ai_need_queue"), port);
  return tip.value_or(SToolTipText());
}
