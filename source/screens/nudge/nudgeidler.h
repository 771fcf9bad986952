// CNudgeIdler: the screen controller of the map-object placement tool, started from the front end in place of
// a game: the world map with every unowned land province given to one country, a province picked with the
// mouse, and "nudge_window" whose buttons move the picked province's map objects (CNudgeEdits) and save them.
#pragma once

#include "app/reloadregistry.h"
#include "core/list.h"
#include "core/string.h"
#include "gui/inputevent.h"
#include "gui/observers.h"
#include "ingame/toridler.h"
#include "scene/scene.h"
#include "screens/nudge/nudgeedits.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CFixedWindow;
class CProvince;
class CRadioButtonGroup;

class CNudgeIdler : public CTorIdler, public CReloadDispatcher
{
public:
  static constexpr const char* WINDOW = "nudge_window";
  static constexpr const char* BUILDING_ITEM = "building_item";
  static constexpr const char* LOADING_TEXT = "Nudge nudge... ";
  // The country that owns every land province while the tool runs; the first country where it is missing.
  static constexpr const char* OWNER_TAG = "SWE";
  // The twelve step buttons, in their observers' order.
  static constexpr std::array<const char*, 12> BUTTONS = {
      "nudge_up",     "nudge_zero",          "nudge_down",    "nudge_x_plus",         "nudge_x_minus",
      "nudge_z_plus", "nudge_z_minus",       "nudge_save",    "nudge_rotation_plus", "nudge_rotation_plus_plus",
      "nudge_rotation_minus", "nudge_rotation_minus_minus"};

  // None of the three is owned. The camera over (1000, 600), fog of war off.
  CNudgeIdler(CTorGraphics* graphics, CGui* gui, CTorApplication* application);
  ~CNudgeIdler() override;

  void Start() override;
  // Ends the program with exit code 0 through the exit hook.
  void Stop() override;
  void Update(bool frame) override;
  void HandleInput(CInputEvent& event) override { m_InputEvents.Append(event); }
  // The window's layout file changed: the window built again; true when one exists.
  bool OnFileChanged() override;

  CGui* GetGui() const override { return m_Gui; }
  CScene* GetScene() override { return &m_Scene; }
  CTorGraphics* GetGraphics() const override { return m_Graphics; }
  void GetMouseTooltip(SToolTipText& result) override;
  CClock* GetTimer() override { return m_FrameTimer.get(); }
  CRenderView* GetRenderView() const override { return m_RenderView; }
  CMapCamera* GetCamera() override { return m_Camera.get(); }
  CMapCamera* GetMapCamera() override { return m_Camera.get(); }
  CTorApplication* GetApplication() const override { return m_Application; }
  void GetElementTooltip(SToolTipText& result, CGuiObject* element) override;
  bool IsPlacementTool() const override { return true; }

  // The map pixel under the screen point; (0, 0) off the map.
  CPoint<int32_t> ScreenToMap(CPoint<int32_t> screen) const;
  const CNudgeEdits& GetEdits() const { return *m_Edits; }
  CFixedWindow* GetWindow() const { return m_Window; }
  CProvince* GetSelectedProvince() const override;
  // Made hidden by the start; the section sign typed shows and hides it.
  CConsole* GetConsole() const override { return m_Console.get(); }
  // The owner's army the start makes to show the unit point: put into each picked land province and again after
  // each move of its unit point. The owner's, not the tool's.
  CUnit* GetTestUnit() const { return m_TestUnit; }

  // What Stop calls to end the program; std::exit unless replaced (tests keep their process).
  static void SetExitHook(std::function<void(int)> hook);

private:
  void BuildWindow();
  void CloseWindow();
  void Click(CPoint<int32_t> at);
  void Deselect();
  void PickLand(CProvince& province);
  void PickSea(CProvince& province);
  void Refresh();
  void OnStep(CNudgeEdits::EStep step);
  void OnRotate(int32_t degrees);
  void Save();
  // After a change: the label laid again, the warning, the buildings shown, the map told objects moved.
  void AfterChange(bool relayLabel);
  void RelayLabel();
  void PlaceTestUnit();
  void ShowWarning();
  void ShowBuildings(CProvince& province, bool show);
  void MarkMoved();
  void SetText(const char* name, const CString& text);
  void SetVisible(const char* name, bool visible);
  void ShowPosition(float x, float z);
  void ShowRotationControls(bool visible);
  void Render();

  void OnUp() { OnStep(CNudgeEdits::STEP_UP); }
  void OnZero() { OnStep(CNudgeEdits::STEP_ZERO); }
  void OnDown() { OnStep(CNudgeEdits::STEP_DOWN); }
  void OnXPlus() { OnStep(CNudgeEdits::STEP_X_PLUS); }
  void OnXMinus() { OnStep(CNudgeEdits::STEP_X_MINUS); }
  void OnZPlus() { OnStep(CNudgeEdits::STEP_Z_PLUS); }
  void OnZMinus() { OnStep(CNudgeEdits::STEP_Z_MINUS); }
  void OnRotationPlus() { OnRotate(5); }
  void OnRotationPlusPlus() { OnRotate(45); }
  void OnRotationMinus() { OnRotate(-5); }
  void OnRotationMinusMinus() { OnRotate(-45); }

  double m_LastFrameTime = 0.0;
  CTorGraphics* m_Graphics;
  CGui* m_Gui;
  CTorApplication* m_Application;
  CString m_LayoutFile;
  std::unique_ptr<CMapCamera> m_Camera;
  std::unique_ptr<CClock> m_FrameTimer;
  CRenderView* m_RenderView = nullptr;
  CScene m_Scene;
  CList<CInputEvent> m_InputEvents;
  bool m_Armed = false;
  CFixedWindow* m_Window = nullptr;
  std::array<CButtonObserverGlue<CNudgeIdler>, 12> m_ButtonObservers;
  std::unique_ptr<CNudgeEdits> m_Edits;
  std::unique_ptr<CRadioButtonGroup> m_Options;
  CRadioButtonGroupObserverGlue<CNudgeIdler> m_OptionObserver;
  bool m_OptionObserverAdded = false;
  std::unique_ptr<CConsole> m_Console;
  CUnit* m_TestUnit = nullptr;
};
