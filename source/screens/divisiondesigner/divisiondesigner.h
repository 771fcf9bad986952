// CDivisionDesigner: the production screen's dialog in which the player composes a land division from brigades,
// sees its figures, costs and time, chooses serial and parallel counts, orders it built ("buildunit" commands)
// or stores it into the loaded division template ("change_template"). It shows its brigade picker and its
// template window in turn. Its selection and counts are this machine's own.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/divisiondesigner/divisionfigures.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBrigadePicker;
class CClock;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CProductionView;
class CSubUnitDefinition;
class CTemplateWindow;

class CDivisionDesigner : public CReloadableInterface
{
public:
  static constexpr const char* WINDOW_TYPE = "division_designer";
  static constexpr int32_t MAX_COUNT = 99;
  // The seconds a held step button waits before its second step, and between the later ones.
  static constexpr double FIRST_REPEAT = 0.3;
  static constexpr double NEXT_REPEAT = 0.1;

  // Its window under the controller's parent, hidden; the controller and the production screen are not owned
  // and outlive it.
  CDivisionDesigner(CInGameScreen* controller, const CString& windowType, CProductionView* production);
  ~CDivisionDesigner() override;

  bool OnFileChanged() override { return Reload(); }
  bool Reload();
  void Show();
  // The window, the picker and the template window.
  void Hide();
  // Every frame while shown: the counts, the brigade rows, "accept", the step buttons and the needs rows.
  void Update();
  bool IsOpen() const;
  SToolTipText GetToolTip(CGuiObject* element);

  // Inserted by priority, higher first and equal ones in the order of adding; nothing at the allowed count.
  void AddBrigade(const CSubUnitDefinition* type);
  // The first brigade of that very type.
  void RemoveBrigade(const CSubUnitDefinition* type);
  void OpenPicker();
  void ClosePicker();
  // The player country's template at the index becomes the selection, whatever its length; "apply" enabled.
  void LoadTemplate(int32_t index);
  void Recalculate();
  void RebuildBrigadeQueue();

  void Accept();
  void Cancel();
  void Apply();
  // On each "held" notification of their buttons: a step when the repeat gate lets it through.
  void SerialPlus();
  void SerialMinus();
  void ParallelPlus();
  void ParallelMinus();
  void StopRepeat();
  // The repeat gate's timer in place of the system's clock.
  void SetRepeatTimer(std::unique_ptr<CClock> timer);

  const std::vector<const CSubUnitDefinition*>& GetSelection() const { return m_Selection; }
  int32_t GetSerial() const { return m_Serial; }
  int32_t GetParallel() const { return m_Parallel; }
  int32_t GetTemplateIndex() const { return m_TemplateIndex; }
  const SDivisionFigures& GetFigures() const { return m_Figures; }
  bool IsAcceptEnabled() const { return m_AcceptEnabled; }
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  CBrigadePicker* GetPicker() const { return m_Picker.get(); }
  CTemplateWindow* GetTemplateWindow() const { return m_Templates.get(); }
  CInGameScreen* GetController() const { return m_Controller; }

private:
  void CreateAndBind();
  bool StepGate();
  // Two brigades or more within the allowed count, each buildable and available.
  bool IsValidSelection() const;
  void SetText(const char* name, const CString& text) const;

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  CButtonObserverGlue<CDivisionDesigner> m_AcceptObserver{this, &CDivisionDesigner::Accept};
  CButtonObserverGlue<CDivisionDesigner> m_CancelObserver{this, &CDivisionDesigner::Cancel};
  std::unique_ptr<CTemplateWindow> m_Templates;
  CButtonObserverGlue<CDivisionDesigner> m_SerialPlus{this, nullptr, &CDivisionDesigner::SerialPlus,
                                                      &CDivisionDesigner::StopRepeat};
  CButtonObserverGlue<CDivisionDesigner> m_ParallelPlus{this, nullptr, &CDivisionDesigner::ParallelPlus,
                                                        &CDivisionDesigner::StopRepeat};
  CButtonObserverGlue<CDivisionDesigner> m_SerialMinus{this, nullptr, &CDivisionDesigner::SerialMinus,
                                                       &CDivisionDesigner::StopRepeat};
  CButtonObserverGlue<CDivisionDesigner> m_ParallelMinus{this, nullptr, &CDivisionDesigner::ParallelMinus,
                                                         &CDivisionDesigner::StopRepeat};
  int32_t m_Parallel = 1;
  int32_t m_Serial = 1;
  int32_t m_TemplateIndex = -1;
  CButtonObserverGlue<CDivisionDesigner> m_ApplyObserver{this, &CDivisionDesigner::Apply};
  // The database's own types, in display order; duplicates allowed.
  std::vector<const CSubUnitDefinition*> m_Selection;
  std::unique_ptr<CBrigadePicker> m_Picker;
  SDivisionFigures m_Figures;
  std::unique_ptr<CClock> m_RepeatTimer;
  bool m_FirstStep = true;
  CProductionView* m_Production;
  bool m_AcceptEnabled = true;
};
