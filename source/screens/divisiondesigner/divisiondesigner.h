// CDivisionDesigner: the production screen's dialog in which the player composes a land division from brigades,
// sees its figures, costs and time, chooses serial and parallel counts, orders it built ("buildunit" commands)
// or stores it into the loaded division template ("change_template"). It shows its brigade picker and its
// template window in turn. Its selection and counts are this machine's own.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/buildcounts.h"
#include "screens/country/buttonbindings.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/divisiondesigner/divisionfigures.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBrigadePicker;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CProductionView;
class CSubUnitDefinition;
class CTemplateWindow;

class CDivisionDesigner : public CReloadableInterface, public CBuildCounts
{
public:
  static constexpr const char* WINDOW_TYPE = "division_designer";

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

  const std::vector<const CSubUnitDefinition*>& GetSelection() const { return m_Selection; }
  int32_t GetTemplateIndex() const { return m_TemplateIndex; }
  const SDivisionFigures& GetFigures() const { return m_Figures; }
  bool IsAcceptEnabled() const { return m_AcceptEnabled; }
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  CBrigadePicker* GetPicker() const { return m_Picker.get(); }
  CTemplateWindow* GetTemplateWindow() const { return m_Templates.get(); }
  CInGameScreen* GetController() const { return m_Controller; }

private:
  void CreateAndBind();
  void OnCountsChanged() override { Recalculate(); }
  // Two brigades or more within the allowed count, each buildable and available.
  bool IsValidSelection() const;
  void SetText(const char* name, const CString& text) const;

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  CButtonObserverGlue<CDivisionDesigner> m_AcceptObserver{this, &CDivisionDesigner::Accept};
  CButtonObserverGlue<CDivisionDesigner> m_CancelObserver{this, &CDivisionDesigner::Cancel};
  std::unique_ptr<CTemplateWindow> m_Templates;
  int32_t m_TemplateIndex = -1;
  CButtonObserverGlue<CDivisionDesigner> m_ApplyObserver{this, &CDivisionDesigner::Apply};
  // The database's own types, in display order; duplicates allowed.
  std::vector<const CSubUnitDefinition*> m_Selection;
  std::unique_ptr<CBrigadePicker> m_Picker;
  SDivisionFigures m_Figures;
  CProductionView* m_Production;
  bool m_AcceptEnabled = true;
};
