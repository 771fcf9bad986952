// CBattlePlanWindow: the battle plan window of the in-game screen over the game's battle plan manager: the tabs of
// the plans in play (the player's own, then those its allies share), the historical and the saved plan files; the
// actions on the current plan (new, remove, save, rename, import, delete) with their prompts and questions; and
// the drawing tool, whose seven tools and option grid turn the mouse on the map into drawings of the player's own
// current plan. It is made with the HUD, hidden, and rebuilt when its layout file changes.
#pragma once

#include "app/reloadregistry.h"
#include "core/point.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "orders/battleplantools.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <vector>

class CBattlePlan;
class CBattlePlanEntry;
class CBattlePlanManager;
class CButton;
class CEditBox;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CIcon;
class CInGameScreen;
class CInputEvent;
template <typename T> class CList;

class CBattlePlanWindow : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW = "battleplans_window";
  static constexpr const char* LAYOUT_FILE = "interface/battleplans.gui";
  enum ETab : int32_t
  {
    TAB_CURRENT = 0,
    TAB_HISTORICAL = 1,
    TAB_SAVED = 2,
  };

  // The screen is not owned and outlives the window; the manager is the screen's.
  CBattlePlanWindow(CInGameScreen& screen, CBattlePlanManager& manager);
  ~CBattlePlanWindow() override;

  // The window anew from its layout, shown on the current tab; false, and no window, without its type.
  bool Reload();
  bool OnFileChanged() override { return Reload(); }
  // Shown on the current tab, everything refreshed.
  void Show();
  // The tool back to select, the current plan's drawing cancelled, the window hidden.
  void Hide();
  bool IsWindowOpen() const;
  // The window's elements and the option buttons.
  bool OwnsElement(const CGuiObject* element) const;
  SToolTipText GetTooltip(const CGuiObject* element) const;

  // --- Tabs and actions ---
  void OnTabCurrent();
  void OnTabHistorical();
  void OnTabSaved();
  void OnNewPlan();
  void OnRemovePlan();
  void OnSavePlan();
  void OnRenamePlan();
  void OnSaveConfirm();
  void OnSaveCancel();
  void OnImportHistoricalPlan();
  void OnImportSavedPlan();
  void OnDeleteSavedPlan();
  // The plan to save written to the path, the saved tab shown again.
  void SavePlanToFile(const CString& path);
  // The current plan's delete command, when it is still the plan the question was asked for.
  void RequestDeletePlan(CBattlePlan* plan);
  // The current file entry's file deleted, the saved tab shown again.
  void DeleteSavedPlanFile();
  // While saving on the saved tab: the picked file's name offered to save under.
  void OnSavedPlanPicked(CBattlePlan* plan);
  // The entry alone picked in the list, each entry told of its change.
  void PickEntry(CBattlePlanEntry* picked);
  // The list's picked plan, else the player's first plan listed (picked and checked).
  void SelectCurrentPlan();
  void SetCurrentPlan(CBattlePlan* plan);
  // After a command changed a list: the current plans again, and on the current tab the list and the tools.
  void OnPlansChanged();

  // --- The drawing tool ---
  void OnToolClicked(CButton* button);
  void OnOptionClicked(CButton* button);
  void ClickTool(int32_t tool);
  void ClickOption(int32_t index);
  void OnApplyText();
  void RefreshTools();
  void SetTool(int32_t tool);
  // Each frame after the GUI took its events and before the map takes its own: while the window is shown, the
  // player change, the list, the tab frames, and the drawing on the player's own current plan.
  void UpdateDrawing(CList<CInputEvent>& events);
  // The map point under the mouse in the map's view frame (the map offset not added).
  CPoint<float> GetMouseMapPoint() const;

  CBattlePlanManager& GetManager() const { return m_Manager; }
  CBattlePlan* GetCurrentPlan() const;
  const CCountryTag& GetPlayerCountry() const { return m_PlayerCountry; }
  int32_t GetTab() const { return m_Tab; }
  bool IsSaving() const { return m_Saving; }
  bool IsRenaming() const { return m_Renaming; }
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetPlanList() const { return m_PlanList; }
  CFixedWindow* GetToolsWindow() const { return m_Tools; }
  CFixedWindow* GetOptionsWindow() const { return m_Options; }
  CEditBox* GetNameEditBox() const { return m_NameEdit; }
  CEditBox* GetTextEditBox() const { return m_TextEdit; }
  const std::vector<CButton*>& GetToolButtons() const { return m_ToolButtons; }
  const std::vector<CButton*>& GetOptionEntries() const { return m_OptionEntries; }
  // The entry showing the plan, or null.
  CBattlePlanEntry* FindEntry(const CBattlePlan* plan) const;

private:
  // An own plan: the current plan, in play, of the player's country.
  CBattlePlan* OwnPlan() const;
  CBattlePlan* FileEntry() const;
  void Release();
  void BuildTools();
  void PlaceOptionButtons();
  void FillPlanList(const std::vector<CBattlePlan*>& plans, bool saved);
  void RefreshActionLists();
  void ShowTab(int32_t tab, bool keepSaving);
  void PutName(const CString& name);
  void ImportCurrentEntry();
  void OpenInformation();
  void PressAndWheel(CList<CInputEvent>& events, int32_t tool, bool shift, bool ctrl, bool& pressed, int32_t& step);
  void Draw(int32_t tool, bool pressed, int32_t step, bool shift);

  CInGameScreen& m_Screen;
  CBattlePlanManager& m_Manager;
  CFixedWindow* m_Window = nullptr;
  std::array<CFixedWindow*, 3> m_ActionLists{};
  CFixedWindow* m_Tools = nullptr;
  CFixedWindow* m_Options = nullptr;
  CFixedWindow* m_TextPrompt = nullptr;
  CFixedWindow* m_SavePrompt = nullptr;
  std::vector<CButton*> m_ToolButtons;
  std::vector<CButton*> m_OptionEntries;
  std::vector<CIcon*> m_OptionBackgrounds;
  CButton* m_SaveConfirm = nullptr;
  std::array<CButton*, 3> m_TabButtons{};
  CEditBox* m_NameEdit = nullptr;
  CEditBox* m_TextEdit = nullptr;
  CGuiListbox* m_PlanList = nullptr;
  std::vector<std::pair<CButton*, CButtonObserver*>> m_Bound;

  int32_t m_Tab = TAB_CURRENT;
  CBattlePlan* m_PlanToSave = nullptr;
  bool m_Saving = false;
  bool m_Renaming = false;
  CCountryTag m_PlayerCountry;
  bool m_Placed = false;
  int32_t m_LastWheel = 0;

  CButtonObserverGlue<CBattlePlanWindow> m_TabCurrentGlue{this, &CBattlePlanWindow::OnTabCurrent};
  CButtonObserverGlue<CBattlePlanWindow> m_TabHistoricalGlue{this, &CBattlePlanWindow::OnTabHistorical};
  CButtonObserverGlue<CBattlePlanWindow> m_TabSavedGlue{this, &CBattlePlanWindow::OnTabSaved};
  CButtonObserverGlue<CBattlePlanWindow> m_NewGlue{this, &CBattlePlanWindow::OnNewPlan};
  CButtonObserverGlue<CBattlePlanWindow> m_RemoveGlue{this, &CBattlePlanWindow::OnRemovePlan};
  CButtonObserverGlue<CBattlePlanWindow> m_SaveGlue{this, &CBattlePlanWindow::OnSavePlan};
  CButtonObserverGlue<CBattlePlanWindow> m_RenameGlue{this, &CBattlePlanWindow::OnRenamePlan};
  CButtonObserverGlue<CBattlePlanWindow> m_ImportHistoricalGlue{this, &CBattlePlanWindow::OnImportHistoricalPlan};
  CButtonObserverGlue<CBattlePlanWindow> m_ImportSavedGlue{this, &CBattlePlanWindow::OnImportSavedPlan};
  CButtonObserverGlue<CBattlePlanWindow> m_DeleteSavedGlue{this, &CBattlePlanWindow::OnDeleteSavedPlan};
  CButtonObserverGlue<CBattlePlanWindow> m_ToolGlue{this,    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    &CBattlePlanWindow::OnToolClicked};
  CButtonObserverGlue<CBattlePlanWindow> m_OptionGlue{this,    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      &CBattlePlanWindow::OnOptionClicked};
  CButtonObserverGlue<CBattlePlanWindow> m_CloseGlue{this, &CBattlePlanWindow::Hide};
  CButtonObserverGlue<CBattlePlanWindow> m_SaveConfirmGlue{this, &CBattlePlanWindow::OnSaveConfirm};
  CButtonObserverGlue<CBattlePlanWindow> m_SaveCancelGlue{this, &CBattlePlanWindow::OnSaveCancel};
  CButtonObserverGlue<CBattlePlanWindow> m_ApplyGlue{this, &CBattlePlanWindow::OnApplyText};
};
