#include "screens/battleplan/battleplanwindow.h"

#include "core/list.h"
#include "files/virtualfilesystem.h"
#include "gfx/vectormath.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/inputevent.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbutton.h"
#include "net/session.h"
#include "orders/battleplan.h"
#include "orders/battleplanmanager.h"
#include "scene/battlearrow.h"
#include "scene/camera.h"
#include "scene/mapinfo.h"
#include "scene/renderview.h"
#include "screens/battleplan/battleplandialogs.h"
#include "screens/battleplan/battleplanentry.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr const char* TOOL_NAMES[CBattlePlanToolSettings::TOOL_COUNT] = {"select", "arrows", "borders", "icons",
                                                                         "colors", "text",   "erase"};
constexpr const char* TOOL_TOOLTIPS[CBattlePlanToolSettings::TOOL_COUNT] = {
    "BP_TOOLTIP_TOOL_SELECT", "BP_TOOLTIP_TOOL_ARROW", "BP_TOOLTIP_TOOL_BORDER", "BP_TOOLTIP_TOOL_ICON",
    "BP_TOOLTIP_TOOL_COLOR",  "BP_TOOLTIP_TOOL_TEXT",  "BP_TOOLTIP_TOOL_ERASE"};
constexpr const char* TAB_NAMES[3] = {"tab_current", "tab_historical", "tab_saved"};
constexpr const char* TAB_TOOLTIPS[3] = {"BP_TOOLTIP_TAB_CURRENT", "BP_TOOLTIP_TAB_HISTORICAL", "BP_TOOLTIP_TAB_SAVED"};
constexpr const char* ACTION_LISTS[3] = {"actions_list_current", "actions_list_historical", "actions_list_saved"};
constexpr const char* NEW_TEXT = "New Text";
// Option buttons stand in columns of this many.
constexpr int32_t OPTION_ROWS = 7;
// Within this many map units a press and its release are a click of the select tool.
constexpr float CLICK_DISTANCE = 5.0f;
constexpr float SELECT_ZOOM = 1.25f;
constexpr float ROTATION_STEP = 0.15f;
constexpr float TEXT_SCALE_STEP = 0.75f;
constexpr float TEXT_SCALE_MIN = 0.25f;
constexpr float TEXT_SCALE_MAX = 20.0f;

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CCountryTag LocalCountry()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalCountry() : CCountryTag();
}

bool IsLive(const CGui* gui, const CGuiObject* object)
{
  return object != nullptr && gui != nullptr && gui->IsKnownObject(object);
}

void ShowElement(CGuiObject* element, bool shown)
{
  if (element == nullptr)
    return;
  if (shown)
    element->Show();
  else
    element->Hide();
}

CString SourceFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CBattlePlanWindow::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString(CBattlePlanWindow::LAYOUT_FILE);
}
} // namespace

CBattlePlanWindow::CBattlePlanWindow(CInGameScreen& screen, CBattlePlanManager& manager)
    : CReloadableInterface(SourceFile(screen)), m_Screen(screen), m_Manager(manager)
{
  Reload();
}

CBattlePlanWindow::~CBattlePlanWindow() { Release(); }

void CBattlePlanWindow::Release()
{
  const CGui* gui = m_Screen.GetGui();
  for (const auto& [button, observer] : m_Bound)
    if (IsLive(gui, button))
      button->RemoveObserver(observer);
  m_Bound.clear();
  if (m_PlanList != nullptr && IsLive(gui, m_PlanList))
    m_PlanList->DeleteAllItems();
  if (IsLive(gui, m_Window))
    m_Window->Remove();
  m_Window = nullptr;
  m_ActionLists = {};
  m_Tools = m_Options = m_TextPrompt = m_SavePrompt = nullptr;
  m_ToolButtons.clear();
  m_OptionEntries.clear();
  m_OptionBackgrounds.clear();
  m_SaveConfirm = nullptr;
  m_TabButtons = {};
  m_NameEdit = m_TextEdit = nullptr;
  m_PlanList = nullptr;
}

bool CBattlePlanWindow::Reload()
{
  Release();
  m_Manager.LoadToolSettings();
  m_PlayerCountry = LocalCountry();
  m_Manager.RebuildCurrentPlans();
  m_Manager.LoadHistoricalPlans();
  m_Manager.LoadSavedPlans();
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window == nullptr)
    return false;
  const auto bind = [this](CFixedWindow* parent, const char* name, CButtonObserver& observer) -> CButton*
  {
    CButton* button = parent != nullptr ? parent->GetButton(name) : nullptr;
    if (button != nullptr)
    {
      button->AddObserver(&observer);
      m_Bound.emplace_back(button, &observer);
    }
    return button;
  };
  CButtonObserver* tabs[3] = {&m_TabCurrentGlue, &m_TabHistoricalGlue, &m_TabSavedGlue};
  for (size_t tab = 0; tab < 3; ++tab)
    m_TabButtons[tab] = bind(m_Window, TAB_NAMES[tab], *tabs[tab]);
  bind(m_Window, "close_button", m_CloseGlue);
  m_PlanList = m_Window->GetListbox("listbox_plans");
  for (size_t list = 0; list < 3; ++list)
    m_ActionLists[list] = m_Window->GetWindow(ACTION_LISTS[list]);
  m_Tools = m_Window->GetWindow("tools");
  m_Options = m_Tools != nullptr ? m_Tools->GetWindow("options_window") : nullptr;
  m_TextPrompt = m_Window->GetWindow("text_prompt_window");
  m_SavePrompt = m_Window->GetWindow("save_prompt_window");
  for (CFixedWindow* child : {m_ActionLists[0], m_ActionLists[1], m_ActionLists[2], m_Tools, m_Options, m_TextPrompt,
                              m_SavePrompt})
    ShowElement(child, false);
  bind(m_ActionLists[0], "new_plan", m_NewGlue);
  bind(m_ActionLists[0], "remove_plan", m_RemoveGlue);
  bind(m_ActionLists[0], "save_plan", m_SaveGlue);
  bind(m_ActionLists[0], "rename_plan", m_RenameGlue);
  bind(m_ActionLists[1], "load_plan", m_ImportHistoricalGlue);
  bind(m_ActionLists[2], "load_plan", m_ImportSavedGlue);
  bind(m_ActionLists[2], "delete_plan", m_DeleteSavedGlue);
  m_TextEdit = m_TextPrompt != nullptr ? m_TextPrompt->GetEditBox("text_editbox") : nullptr;
  bind(m_TextPrompt, "apply", m_ApplyGlue);
  m_SaveConfirm = bind(m_SavePrompt, "save_confirm", m_SaveConfirmGlue);
  bind(m_SavePrompt, "save_cancel", m_SaveCancelGlue);
  m_NameEdit = m_SavePrompt != nullptr ? m_SavePrompt->GetEditBox("save_editbox") : nullptr;
  BuildTools();
  m_Window->Show();
  m_Window->BringToFront();
  m_Renaming = false;
  ShowTab(TAB_CURRENT, false);
  return true;
}

void CBattlePlanWindow::BuildTools()
{
  m_ToolButtons.assign(CBattlePlanToolSettings::TOOL_COUNT, nullptr);
  for (int32_t tool = 0; tool < CBattlePlanToolSettings::TOOL_COUNT; ++tool)
  {
    CButton* button = m_Tools != nullptr ? m_Tools->GetButton(TOOL_NAMES[tool]) : nullptr;
    if (button == nullptr)
      continue;
    button->SetUserInteger(tool);
    button->AddObserver(&m_ToolGlue);
    m_Bound.emplace_back(button, &m_ToolGlue);
    m_ToolButtons[static_cast<size_t>(tool)] = button;
  }
  const CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  int32_t count = 0;
  for (int32_t tool = 0; tool < CBattlePlanToolSettings::TOOL_COUNT; ++tool)
    count = std::max(count, settings.GetOptionCount(tool));
  if (count == 0 || m_Options == nullptr)
    return;
  for (int32_t k = 0; k < count; ++k)
  {
    const CString index(k);
    CTextButton* button = m_Options->AddButton("battleplan_tool_option_entry", CString("entry_") + index);
    if (button == nullptr)
      return;
    button->SetUserInteger(k);
    button->AddObserver(&m_OptionGlue);
    m_Bound.emplace_back(button, &m_OptionGlue);
    CIcon* background = m_Options->AddIcon("battleplan_tool_option_bg", CString("entry_bg_") + index);
    if (background != nullptr)
      background->Hide();
    button->Hide();
    // The button is drawn over its background.
    m_Options->RaiseObject(CString("entry_") + index);
    m_OptionEntries.push_back(button);
    m_OptionBackgrounds.push_back(background);
  }
  PlaceOptionButtons();
}

void CBattlePlanWindow::PlaceOptionButtons()
{
  // A button's size is known once its picture is: the grid is laid out again when it is shown.
  const uint32_t size = m_OptionEntries.empty() ? 0 : m_OptionEntries.front()->GetSpriteSize();
  const int32_t width = PackedX(size);
  const int32_t height = PackedY(size);
  const CGui* gui = m_Screen.GetGui();
  const auto* difference = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType("button_bg_difference")) : nullptr;
  const CPoint<int32_t> offset = difference != nullptr ? difference->GetPosition() : CPoint<int32_t>{0, 0};
  const int32_t x0 = 0;
  for (size_t k = 0; k < m_OptionEntries.size(); ++k)
  {
    const int32_t index = static_cast<int32_t>(k);
    const int32_t x = x0 + (index / OPTION_ROWS + 1) * width;
    const int32_t y = (index % OPTION_ROWS) * height;
    m_OptionEntries[k]->SetPosition(PackPosition(x, y));
    if (m_OptionBackgrounds[k] != nullptr)
      m_OptionBackgrounds[k]->SetPosition(PackPosition(x + offset.x, y + offset.y));
  }
}

bool CBattlePlanWindow::IsWindowOpen() const { return m_Window != nullptr && m_Window->IsVisible(); }

bool CBattlePlanWindow::OwnsElement(const CGuiObject* element) const
{
  if (element == nullptr || m_Window == nullptr)
    return false;
  return m_Window->Contains(element) ||
         std::find(m_OptionEntries.begin(), m_OptionEntries.end(), element) != m_OptionEntries.end();
}

CBattlePlan* CBattlePlanWindow::GetCurrentPlan() const { return m_Manager.GetCurrentPlan(); }

CBattlePlan* CBattlePlanWindow::OwnPlan() const
{
  CBattlePlan* plan = m_Manager.GetCurrentPlan();
  return plan != nullptr && plan->IsCurrent() && plan->GetCountry().GetIndex() == m_PlayerCountry.GetIndex() &&
                 !m_PlayerCountry.IsNull()
             ? plan
             : nullptr;
}

CBattlePlan* CBattlePlanWindow::FileEntry() const
{
  CBattlePlan* plan = m_Manager.GetCurrentPlan();
  return plan != nullptr && !plan->IsCurrent() ? plan : nullptr;
}

CBattlePlanEntry* CBattlePlanWindow::FindEntry(const CBattlePlan* plan) const
{
  if (m_PlanList == nullptr)
    return nullptr;
  for (int32_t index = 0; index < m_PlanList->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CBattlePlanEntry*>(m_PlanList->GetItem(index)); entry != nullptr && entry->GetPlan() == plan)
      return entry;
  return nullptr;
}

// --- The list ---

void CBattlePlanWindow::FillPlanList(const std::vector<CBattlePlan*>& plans, bool saved)
{
  if (m_PlanList == nullptr)
    return;
  // The rows go before the plans they show may.
  m_PlanList->DeleteAllItems();
  for (CBattlePlan* plan : plans)
  {
    // The places of positions no plan reached yet are not listed.
    if (plan->IsCurrent() && plan->IsEmpty() && plan->GetName() == "?")
      continue;
    auto entry = std::make_unique<CBattlePlanEntry>(&m_Screen, plan, this, saved);
    entry->Refresh();
    m_PlanList->AddItem(std::move(entry), false);
  }
  m_PlanList->Relayout();
}

void CBattlePlanWindow::PickEntry(CBattlePlanEntry* picked)
{
  if (m_PlanList == nullptr || picked == nullptr)
    return;
  // Picked first, quietly, so that the others' changes find it as the list's pick.
  picked->COptionObservable::SetSelected(true);
  for (int32_t index = 0; index < m_PlanList->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CBattlePlanEntry*>(m_PlanList->GetItem(index)); entry != nullptr && entry != picked &&
                                                                                    entry->IsSelected())
      entry->SetSelected(false);
  picked->SetSelected(true);
}

void CBattlePlanWindow::SelectCurrentPlan()
{
  if (m_PlanList == nullptr)
    return;
  const CList<CStandardlistboxItem*>& selected = m_PlanList->GetSelectedOptions();
  if (!selected.IsEmpty())
  {
    if (auto* entry = dynamic_cast<CBattlePlanEntry*>(*selected.begin()))
    {
      m_Manager.SetCurrentPlan(entry->GetPlan());
      return;
    }
  }
  m_Manager.SetCurrentPlan(nullptr);
  for (int32_t index = 0; index < m_PlanList->GetItemCount(); ++index)
  {
    auto* entry = dynamic_cast<CBattlePlanEntry*>(m_PlanList->GetItem(index));
    if (entry == nullptr || entry->GetPlan()->GetCountry().GetIndex() != m_PlayerCountry.GetIndex())
      continue;
    entry->COptionObservable::SetSelected(true);
    if (CCheckBox* box = entry->GetBackgroundBox())
      box->SetSilently();
    m_Manager.SetCurrentPlan(entry->GetPlan());
    return;
  }
}

void CBattlePlanWindow::SetCurrentPlan(CBattlePlan* plan)
{
  m_Manager.SetCurrentPlan(plan);
  if (m_PlanList == nullptr)
    return;
  for (int32_t index = 0; index < m_PlanList->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<CBattlePlanEntry*>(m_PlanList->GetItem(index)))
    {
      const bool shown = entry->GetPlan() == plan;
      entry->COptionObservable::SetSelected(shown);
      if (CCheckBox* box = entry->GetBackgroundBox())
      {
        if (shown)
          box->SetSilently();
        else
          box->ClearSilently();
      }
    }
}

void CBattlePlanWindow::RefreshActionLists()
{
  for (int32_t list = 0; list < 3; ++list)
    ShowElement(m_ActionLists[static_cast<size_t>(list)], list == m_Tab && !m_Saving && !m_Renaming);
  if (m_Saving || m_Renaming)
  {
    ShowElement(m_SavePrompt, true);
    if (m_SaveConfirm != nullptr)
      m_SaveConfirm->SetText(Localised(m_Saving ? "BP_SAVE_PLAN_CONFIRM" : "SM_APPLY"));
  }
  else
    ShowElement(m_SavePrompt, false);
}

void CBattlePlanWindow::ShowTab(int32_t tab, bool keepSaving)
{
  m_Tab = tab;
  if (!keepSaving)
    m_Saving = false;
  if (tab == TAB_HISTORICAL)
    FillPlanList(m_Manager.GetHistoricalPlans(), false);
  else if (tab == TAB_SAVED)
    FillPlanList(m_Manager.GetSavedPlans(), true);
  else
    FillPlanList(m_Manager.GetCurrentPlans(), false);
  RefreshActionLists();
  SelectCurrentPlan();
  RefreshTools();
}

void CBattlePlanWindow::OnTabCurrent() { ShowTab(TAB_CURRENT, false); }

void CBattlePlanWindow::OnTabHistorical() { ShowTab(TAB_HISTORICAL, false); }

void CBattlePlanWindow::OnTabSaved() { ShowTab(TAB_SAVED, true); }

void CBattlePlanWindow::Show()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  m_Window->BringToFront();
  ShowTab(TAB_CURRENT, false);
}

void CBattlePlanWindow::Hide()
{
  SetTool(CBattlePlanToolSettings::TOOL_SELECT);
  if (CBattlePlan* plan = m_Manager.GetCurrentPlan(); plan != nullptr && plan->IsCurrent())
  {
    plan->DeselectAll();
    plan->CancelIcon();
    plan->CancelText();
  }
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CBattlePlanWindow::OnPlansChanged()
{
  m_Manager.RebuildCurrentPlans();
  // Refilled open or not: a removed plan must leave no row behind.
  if (m_Tab != TAB_CURRENT)
    return;
  FillPlanList(m_Manager.GetCurrentPlans(), false);
  SelectCurrentPlan();
  RefreshTools();
}

// --- Actions ---

void CBattlePlanWindow::PutName(const CString& name)
{
  if (m_NameEdit == nullptr)
    return;
  m_NameEdit->Clear(name);
  m_NameEdit->UpdateDisplay();
  // The prompt takes the keys at once.
  if (CGui* gui = m_Screen.GetGui())
    gui->SetFocus(m_NameEdit);
}

void CBattlePlanWindow::OnNewPlan()
{
  CBattlePlan* plan = m_Manager.NewPlan();
  if (plan == nullptr)
    return;
  plan->SetCurrent(true);
  FillPlanList(m_Manager.GetCurrentPlans(), false);
  SetCurrentPlan(plan);
  OnRenamePlan();
  RefreshTools();
}

void CBattlePlanWindow::OnRemovePlan()
{
  if (CBattlePlan* plan = OwnPlan())
    m_Screen.AddUpdateable(std::make_unique<CConfirmDeletePlan>(&m_Screen, this, plan, true));
}

void CBattlePlanWindow::RequestDeletePlan(CBattlePlan* plan)
{
  // The question is modal: the plan asked about is still the current one, unless a command removed it since.
  if (plan != nullptr && plan == m_Manager.GetCurrentPlan())
    m_Manager.RequestDeletePlan(plan);
}

void CBattlePlanWindow::OnSavePlan()
{
  CBattlePlan* plan = OwnPlan();
  if (plan == nullptr)
    return;
  m_PlanToSave = plan;
  m_Saving = true;
  m_Tab = TAB_SAVED;
  FillPlanList(m_Manager.GetSavedPlans(), true);
  RefreshActionLists();
  SelectCurrentPlan();
  RefreshTools();
  PutName(plan->GetName());
}

void CBattlePlanWindow::OnRenamePlan()
{
  CBattlePlan* plan = OwnPlan();
  if (plan == nullptr)
    return;
  m_Renaming = true;
  PutName(plan->GetName());
  RefreshActionLists();
}

void CBattlePlanWindow::OpenInformation()
{
  auto dialog = std::make_unique<CTorDialog>(&m_Screen, CString("DefaultInfoDialog"));
  dialog->SetTitle(Localised("BP_FAILED_SAVE_FILE"));
  dialog->SetDescription(Localised("BP_ILLEGAL_FILE_NAME"));
  dialog->CentreOnScreen(m_Screen.GetScreenSize());
  dialog->Show();
  dialog->BringToFront();
  m_Screen.AddUpdateable(std::move(dialog));
}

void CBattlePlanWindow::OnSaveConfirm()
{
  if (m_Saving)
  {
    CString name;
    if (m_NameEdit == nullptr || !CBattlePlanManager::MakeSavedFileName(m_NameEdit->GetText(), name))
    {
      OpenInformation();
      return;
    }
    const CString path = m_Manager.GetSavedFolder() + CString("/") + name;
    if (VirtualFileSystem::Exists(path))
      m_Screen.AddUpdateable(std::make_unique<CConfirmSavePlan>(&m_Screen, this, path));
    else
      SavePlanToFile(path);
    return;
  }
  if (!m_Renaming)
    return;
  if (CBattlePlan* plan = OwnPlan(); plan != nullptr && m_NameEdit != nullptr && !m_NameEdit->GetText().IsEmpty())
    plan->SetName(m_NameEdit->GetText());
  m_Renaming = false;
  RefreshActionLists();
  RefreshTools();
  if (m_PlanList != nullptr)
    for (int32_t index = 0; index < m_PlanList->GetItemCount(); ++index)
      if (auto* entry = dynamic_cast<CBattlePlanEntry*>(m_PlanList->GetItem(index)))
        entry->Refresh();
}

void CBattlePlanWindow::SavePlanToFile(const CString& path)
{
  if (m_PlanToSave != nullptr)
    m_Manager.SavePlanToFile(*m_PlanToSave, path);
  else
    m_Manager.LoadSavedPlans();
  m_Saving = false;
  m_PlanToSave = nullptr;
  ShowTab(TAB_SAVED, true);
}

void CBattlePlanWindow::OnSaveCancel()
{
  if (m_Saving)
  {
    m_Saving = false;
    m_Tab = TAB_SAVED;
    FillPlanList(m_Manager.GetSavedPlans(), true);
  }
  else if (m_Renaming)
  {
    m_Renaming = false;
    RefreshActionLists();
    m_Tab = TAB_CURRENT;
    FillPlanList(m_Manager.GetCurrentPlans(), false);
  }
  else
    return;
  RefreshActionLists();
  SelectCurrentPlan();
  RefreshTools();
}

void CBattlePlanWindow::ImportCurrentEntry()
{
  CBattlePlan* entry = FileEntry();
  if (entry == nullptr)
    return;
  // Reading the file lists the plan on the current tab; the tab shown stays.
  const int32_t tab = m_Tab;
  m_Manager.ImportPlan(*entry);
  m_Tab = tab;
  RefreshTools();
}

void CBattlePlanWindow::OnImportHistoricalPlan() { ImportCurrentEntry(); }

void CBattlePlanWindow::OnImportSavedPlan() { ImportCurrentEntry(); }

void CBattlePlanWindow::OnDeleteSavedPlan()
{
  if (CBattlePlan* entry = FileEntry())
    m_Screen.AddUpdateable(std::make_unique<CConfirmDeletePlan>(&m_Screen, this, entry, false));
}

void CBattlePlanWindow::DeleteSavedPlanFile()
{
  CBattlePlan* entry = FileEntry();
  if (entry == nullptr)
    return;
  // The list's rows show the entries about to be read again.
  if (m_PlanList != nullptr)
    m_PlanList->DeleteAllItems();
  m_Manager.SetCurrentPlan(nullptr);
  m_Manager.DeleteSavedPlanFile(*entry);
  ShowTab(TAB_SAVED, true);
}

void CBattlePlanWindow::OnSavedPlanPicked(CBattlePlan* plan)
{
  if (!m_Saving || m_Tab != TAB_SAVED || plan == nullptr)
    return;
  const std::vector<CBattlePlan*>& saved = m_Manager.GetSavedPlans();
  if (std::find(saved.begin(), saved.end(), plan) == saved.end())
    return;
  const std::string path = plan->GetFilePath().GetStdString();
  const size_t slash = path.rfind('/');
  PutName(CString((slash == std::string::npos ? path : path.substr(slash + 1)).c_str()));
}

// --- Tooltips ---

SToolTipText CBattlePlanWindow::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  const auto named = [element](const CFixedWindow* window, const char* name)
  { return window != nullptr && window->GetButton(name) == element; };
  for (size_t tab = 0; tab < 3; ++tab)
    if (element == m_TabButtons[tab])
    {
      tip.title = Localised(TAB_TOOLTIPS[tab]);
      return tip;
    }
  if (m_ActionLists[0] != nullptr && m_ActionLists[0]->Contains(element))
  {
    for (const auto& [name, key] : {std::pair{"new_plan", "BP_TOOLTIP_NEW_PLAN"}, {"remove_plan", "BP_TOOLTIP_REMOVE_PLAN"},
                                    {"save_plan", "BP_TOOLTIP_SAVE_PLAN"}, {"rename_plan", "BP_TOOLTIP_RENAME_PLAN"}})
      if (named(m_ActionLists[0], name))
        tip.title = Localised(key);
    return tip;
  }
  if (m_ActionLists[1] != nullptr && m_ActionLists[1]->Contains(element))
  {
    if (named(m_ActionLists[1], "load_plan"))
      tip.title = Localised("BP_TOOLTIP_IMPORT_PLAN");
    return tip;
  }
  if (m_ActionLists[2] != nullptr && m_ActionLists[2]->Contains(element))
  {
    if (named(m_ActionLists[2], "load_plan"))
      tip.title = Localised("BP_TOOLTIP_IMPORT_PLAN");
    else if (named(m_ActionLists[2], "delete_plan"))
      tip.title = Localised("BP_TOOLTIP_REMOVE_PLAN");
    return tip;
  }
  if (m_Tools != nullptr && m_Tools->IsVisible())
    for (size_t tool = 0; tool < m_ToolButtons.size(); ++tool)
      if (m_ToolButtons[tool] != nullptr && m_ToolButtons[tool] == element)
      {
        tip.title = Localised(TOOL_TOOLTIPS[tool]);
        return tip;
      }
  if (m_Options != nullptr && m_Options->IsVisible())
    for (size_t k = 0; k < m_OptionEntries.size(); ++k)
      if (m_OptionEntries[k] == element)
      {
        const CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
        if (const CBattlePlanToolOption* option = settings.GetOption(settings.GetTool(), static_cast<int32_t>(k)))
          tip.title = GetText(TEXT_TAG, option->GetName()).ToString(GetDisplayGrammar());
        return tip;
      }
  if (m_PlanList != nullptr)
    for (int32_t index = 0; index < m_PlanList->GetItemCount(); ++index)
      if (auto* entry = dynamic_cast<CBattlePlanEntry*>(m_PlanList->GetItem(index)); entry != nullptr && entry->Contains(element))
        tip = entry->GetTooltip(element);
  return tip;
}

// --- The drawing tool ---

void CBattlePlanWindow::SetTool(int32_t tool)
{
  m_Manager.GetToolSettings().SetTool(tool);
  RefreshTools();
}

void CBattlePlanWindow::RefreshTools()
{
  const CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  if (m_Tab != TAB_CURRENT || OwnPlan() == nullptr || m_Renaming)
  {
    ShowElement(m_Tools, false);
    ShowElement(m_TextPrompt, false);
    return;
  }
  if (m_Tools != nullptr && !m_Tools->IsVisible())
    m_Tools->Show();
  const int32_t tool = settings.GetTool();
  const int32_t count = settings.GetOptionCount(tool);
  ShowElement(m_Options, count > 0);
  if (count > 0)
  {
    const CString& icon = settings.GetToolIcon(tool);
    for (size_t k = 0; k < m_OptionEntries.size(); ++k)
    {
      const bool shown = static_cast<int32_t>(k) < count && !icon.IsEmpty();
      ShowElement(m_OptionBackgrounds[k], shown);
      if (shown)
      {
        m_OptionEntries[k]->SetSpriteType(icon);
        m_OptionEntries[k]->SetFrame(2 * static_cast<int32_t>(k) + 1);
      }
      ShowElement(m_OptionEntries[k], shown);
    }
    PlaceOptionButtons();
    const int32_t selected = settings.GetSelectedOption(tool);
    if (selected >= 0 && selected < count && static_cast<size_t>(selected) < m_OptionEntries.size())
      m_OptionEntries[static_cast<size_t>(selected)]->SetFrame(2 * selected + 2);
  }
  for (size_t index = 0; index < m_ToolButtons.size(); ++index)
    if (m_ToolButtons[index] != nullptr)
      m_ToolButtons[index]->SetFrame(static_cast<int32_t>(index) == tool ? 2 : 1);
  ShowElement(m_TextPrompt, tool == CBattlePlanToolSettings::TOOL_TEXT);
}

void CBattlePlanWindow::OnToolClicked(CButton* button)
{
  if (button != nullptr)
    ClickTool(button->GetUserInteger());
}

void CBattlePlanWindow::ClickTool(int32_t tool)
{
  CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  CBattlePlan* plan = OwnPlan();
  if (tool == CBattlePlanToolSettings::TOOL_ERASE)
  {
    if (plan == nullptr)
      return;
    std::vector<CBattleArrow*> strokes;
    plan->GetSelectedArrows(strokes);
    for (CBattleArrow* arrow : strokes)
      plan->RemoveArrow(arrow);
    strokes.clear();
    plan->GetSelectedBorders(strokes);
    for (CBattleArrow* border : strokes)
      plan->RemoveBorder(border);
    std::vector<CMapInfoObject*> symbols;
    plan->GetSelectedIcons(symbols);
    plan->GetSelectedTexts(symbols);
    for (CMapInfoObject* symbol : symbols)
      plan->RemoveSymbol(symbol);
    return;
  }
  if (tool == CBattlePlanToolSettings::TOOL_TEXT && plan != nullptr)
  {
    std::vector<CBattleArrow*> arrows;
    plan->GetSelectedArrows(arrows);
    CString text;
    if (!arrows.empty())
    {
      text = plan->GetArrowLabel(arrows.front());
      settings.SetNewText(false);
    }
    else if (CMapInfoObject* selected = plan->GetFirstSelectedText())
    {
      text = selected->GetText();
      settings.SetNewText(false);
    }
    else
    {
      text = CString(NEW_TEXT);
      settings.SetText(text);
      settings.SetNewText(true);
    }
    if (m_TextEdit != nullptr)
    {
      m_TextEdit->Clear(text);
      m_TextEdit->UpdateDisplay();
      if (CGui* gui = m_Screen.GetGui())
        gui->SetFocus(m_TextEdit);
    }
  }
  if (tool < 0 || tool >= CBattlePlanToolSettings::TOOL_COUNT)
    return;
  SetTool(tool);
}

void CBattlePlanWindow::OnOptionClicked(CButton* button)
{
  if (button != nullptr)
    ClickOption(button->GetUserInteger());
}

void CBattlePlanWindow::ClickOption(int32_t index)
{
  CBattlePlan* plan = OwnPlan();
  if (plan == nullptr)
    return;
  CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  const int32_t tool = settings.GetTool();
  settings.SetSelectedOption(tool, index);
  RefreshTools();
  if (tool != CBattlePlanToolSettings::TOOL_COLORS)
    return;
  const int32_t colour = settings.GetSelectedOption(tool);
  std::vector<CBattleArrow*> strokes;
  plan->GetSelectedArrows(strokes);
  plan->GetSelectedBorders(strokes);
  for (CBattleArrow* stroke : strokes)
    stroke->SetLayer(colour);
  std::vector<CMapInfoObject*> icons;
  plan->GetSelectedIcons(icons);
  for (CMapInfoObject* icon : icons)
    icon->SetLayer(colour);
  plan->SetChanged(true);
}

void CBattlePlanWindow::OnApplyText()
{
  CBattlePlan* plan = OwnPlan();
  if (plan == nullptr || m_TextEdit == nullptr)
    return;
  CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  const CString text = m_TextEdit->GetText();
  std::vector<CBattleArrow*> arrows;
  plan->GetSelectedArrows(arrows);
  if (!arrows.empty())
  {
    plan->SetArrowLabel(arrows.front(), text);
    return;
  }
  if (CMapInfoObject* selected = plan->GetFirstSelectedText())
  {
    if (text.IsEmpty())
    {
      plan->RemoveSymbol(selected);
      SetTool(CBattlePlanToolSettings::TOOL_SELECT);
    }
    else
      selected->SetText(selected->GetAnchor().x, selected->GetAnchor().y, text,
                        selected->GetMapInfoType()->GetFont(), selected->GetTextSize(), nullptr, 0);
    plan->SetChanged(true);
    return;
  }
  if (text.IsEmpty())
    SetTool(CBattlePlanToolSettings::TOOL_SELECT);
  else
    settings.SetText(text);
}

CPoint<float> CBattlePlanWindow::GetMouseMapPoint() const
{
  const CRenderView* view = m_Screen.GetRenderView();
  CMouse* mouse = m_Screen.GetMouse();
  if (view == nullptr || mouse == nullptr)
    return {};
  const CPoint<int32_t> at = mouse->GetPosition();
  const CCamera& camera = view->GetCamera();
  const D3DVIEWPORT9 viewport = view->GetViewport();
  const Vector3 nearScreen{static_cast<float>(at.x), static_cast<float>(at.y), 0.0f};
  const Vector3 farScreen{static_cast<float>(at.x), static_cast<float>(at.y), 1.0f};
  Vector3 nearPoint;
  Vector3 farPoint;
  const Matrix4 world;
  if (D3DXVec3Unproject(&nearPoint, &nearScreen, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &world) == nullptr ||
      D3DXVec3Unproject(&farPoint, &farScreen, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &world) == nullptr)
    return {};
  const Vector3 along{farPoint.x - nearPoint.x, farPoint.y - nearPoint.y, farPoint.z - nearPoint.z};
  const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
  if (length == 0.0f || along.y == 0.0f)
    return {};
  const Vector3 d{along.x / length, along.y / length, along.z / length};
  const float t = std::fabs(nearPoint.y / d.y);
  return {nearPoint.x + d.x * t, nearPoint.z + d.z * t};
}

void CBattlePlanWindow::PressAndWheel(CList<CInputEvent>& events, int32_t tool, bool shift, bool ctrl, bool& pressed,
                                      int32_t& step)
{
  using Tools = CBattlePlanToolSettings;
  const bool modifier = shift || ctrl;
  if ((tool >= Tools::TOOL_ARROWS && tool <= Tools::TOOL_TEXT) || (tool == Tools::TOOL_SELECT && modifier))
    for (CInputEvent& event : events)
    {
      if (event.isKey != 0)
        continue;
      if (event.action == CInputEvent::ACTION_BUTTON_DOWN && event.button == CInputEvent::BUTTON_LEFT && !event.handled)
        pressed = true;
      if (event.button == CInputEvent::BUTTON_LEFT)
        event.handled = true;
      // A turn with a modifier held turns or sizes what is drawn; the map does not zoom.
      else if (event.button == CInputEvent::BUTTON_WHEEL && modifier && tool != Tools::TOOL_COLORS)
        event.handled = true;
    }
  CMouse* mouse = m_Screen.GetMouse();
  const int32_t wheel = mouse != nullptr ? mouse->GetWheelTotal() : m_LastWheel;
  CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  bool taken = false;
  if ((tool == Tools::TOOL_SELECT || tool == Tools::TOOL_ICONS || tool == Tools::TOOL_TEXT) && shift &&
      wheel != m_LastWheel)
  {
    step = wheel > m_LastWheel ? 1 : -1;
    m_LastWheel = wheel;
    taken = true;
    settings.SetRotation(settings.GetRotation() + static_cast<float>(step) * ROTATION_STEP);
  }
  CBattlePlan* plan = OwnPlan();
  if (plan != nullptr && (tool == Tools::TOOL_TEXT || (tool == Tools::TOOL_SELECT && plan->CountSelectedTexts() > 0)))
  {
    if (ctrl && !taken && wheel != m_LastWheel)
    {
      step = wheel > m_LastWheel ? 1 : -1;
      m_LastWheel = wheel;
    }
    if (ctrl && step != 0)
      settings.SetTextScale(
          std::clamp(settings.GetTextScale() + static_cast<float>(step) * TEXT_SCALE_STEP, TEXT_SCALE_MIN, TEXT_SCALE_MAX));
    if (!settings.IsNewText() && step != 0)
    {
      std::vector<CMapInfoObject*> texts;
      plan->GetSelectedTexts(texts);
      for (CMapInfoObject* text : texts)
        text->SetText(text->GetAnchor().x, text->GetAnchor().y, text->GetText(), text->GetMapInfoType()->GetFont(),
                      settings.GetTextScale(), nullptr, 0);
      if (!texts.empty())
        plan->SetChanged(true);
    }
  }
  // Turns without a modifier zoom the map; the next turn with one counts from where they left the wheel.
  if (!taken && step == 0)
    m_LastWheel = wheel;
}

void CBattlePlanWindow::Draw(int32_t tool, bool pressed, int32_t step, bool shift)
{
  using Tools = CBattlePlanToolSettings;
  CBattlePlan* plan = OwnPlan();
  CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  CMouse* mouse = m_Screen.GetMouse();
  const bool held = mouse != nullptr && mouse->IsLeftDown();
  // The view draws the map from this point: the drawings keep their places on the map as it scrolls.
  const CPoint<float> offset = m_Screen.GetMapScrollOffset();
  const CPoint<float> p = GetMouseMapPoint();
  const auto optionType = [&settings](int32_t ofTool) -> CString
  {
    const auto* option = dynamic_cast<const CBattlePlanToolArrowOption*>(settings.GetOption(ofTool, settings.GetSelectedOption(ofTool)));
    if (option != nullptr)
      return option->GetType();
    if (const auto* border = dynamic_cast<const CBattlePlanToolBorderOption*>(settings.GetOption(ofTool, settings.GetSelectedOption(ofTool))))
      return border->GetType();
    if (const auto* icon = dynamic_cast<const CBattlePlanToolIconsOption*>(settings.GetOption(ofTool, settings.GetSelectedOption(ofTool))))
      return icon->GetType();
    return CString();
  };
  const int32_t colour = settings.GetSelectedOption(Tools::TOOL_COLORS);
  switch (tool)
  {
  case Tools::TOOL_SELECT:
    if (held)
    {
      if (!settings.IsDragging())
      {
        settings.SetDragging(true);
        settings.SetDragStart(p);
      }
    }
    else if (settings.IsDragging())
    {
      settings.SetDragging(false);
      const float dx = p.x - settings.GetDragStart().x;
      const float dy = p.y - settings.GetDragStart().y;
      if (std::sqrt(dx * dx + dy * dy) <= CLICK_DISTANCE)
      {
        plan->DeselectAll();
        plan->SelectAt(p, SELECT_ZOOM, offset);
      }
    }
    if (!held && step != 0)
    {
      CMapInfoObject* icon = plan->GetFirstSelectedIcon();
      CMapInfoObject* text = plan->GetFirstSelectedText();
      for (CMapInfoObject* symbol : {icon, text})
        if (symbol != nullptr)
          symbol->SetRotation(settings.GetRotation());
      if (icon != nullptr || text != nullptr)
        plan->SetChanged(true);
    }
    break;
  case Tools::TOOL_ARROWS:
  case Tools::TOOL_BORDERS:
  {
    const bool arrows = tool == Tools::TOOL_ARROWS;
    const bool drawing = arrows ? plan->IsDrawingArrow() : plan->IsDrawingBorder();
    const CString type = optionType(tool);
    if (held)
    {
      // Without an option to draw with, the tool draws nothing.
      if (pressed && !drawing && !type.IsEmpty())
      {
        if (arrows)
          plan->BeginArrow(p, offset, shift, type, colour);
        else
          plan->BeginBorder(p, offset, type, colour);
      }
      if (arrows && plan->IsDrawingArrow())
        plan->AddArrowPoint(p, offset);
      else if (!arrows && plan->IsDrawingBorder())
        plan->AddBorderPoint(p, offset);
    }
    else if (drawing)
    {
      if (arrows)
        plan->FinishArrow();
      else
        plan->FinishBorder();
    }
    break;
  }
  case Tools::TOOL_ICONS:
  {
    const CString type = optionType(tool);
    if (plan->IsPlacingIcon() && plan->GetPlacingIconType() != type)
      plan->CancelIcon();
    if (m_Placed || type.IsEmpty())
      break;
    if (!plan->IsPlacingIcon())
    {
      plan->BeginIcon(type, colour);
      break;
    }
    plan->MoveIcon(p, offset, settings.GetRotation());
    if (held && pressed)
    {
      m_Placed = true;
      plan->FinishIcon();
    }
    break;
  }
  case Tools::TOOL_TEXT:
    if (!settings.IsNewText() || m_Placed)
      break;
    if (!plan->IsPlacingText())
    {
      plan->BeginText();
      break;
    }
    plan->MoveText(p, offset, settings.GetTextScale(), settings.GetText(), settings.GetRotation());
    if (held && pressed)
    {
      m_Placed = true;
      plan->FinishText();
    }
    break;
  default: break;
  }
  if ((tool == Tools::TOOL_ICONS || tool == Tools::TOOL_TEXT) && m_Placed && !held)
    m_Placed = false;
}

void CBattlePlanWindow::UpdateDrawing(CList<CInputEvent>& events)
{
  if (!IsWindowOpen())
    return;
  const CCountryTag local = LocalCountry();
  if (local.GetIndex() != m_PlayerCountry.GetIndex())
  {
    m_PlayerCountry = local;
    m_Manager.RebuildCurrentPlans();
    m_Manager.LoadHistoricalPlans();
    m_Manager.LoadSavedPlans();
    ShowTab(TAB_CURRENT, false);
  }
  if (m_PlanList != nullptr)
    m_PlanList->RefreshShownRows();
  for (size_t tab = 0; tab < 3; ++tab)
    if (m_TabButtons[tab] != nullptr)
      m_TabButtons[tab]->SetFrame(static_cast<int32_t>(tab) == m_Tab ? 2 : 1);
  CBattlePlan* plan = OwnPlan();
  if (m_Tab != TAB_CURRENT || plan == nullptr)
    return;
  CKeyboard* keyboard = m_Screen.GetKeyboard();
  const bool shift = keyboard != nullptr && keyboard->IsShiftDown();
  const bool ctrl = keyboard != nullptr && keyboard->IsCtrlDown();
  CBattlePlanToolSettings& settings = m_Manager.GetToolSettings();
  const int32_t tool = settings.GetTool();
  bool pressed = false;
  int32_t step = 0;
  PressAndWheel(events, tool, shift, ctrl, pressed, step);
  if (tool != CBattlePlanToolSettings::TOOL_TEXT && plan->IsPlacingText())
  {
    plan->CancelText();
    settings.SetNewText(false);
  }
  if (tool != CBattlePlanToolSettings::TOOL_ICONS && plan->IsPlacingIcon())
    plan->CancelIcon();
  Draw(tool, pressed, step, shift);
}
