// CBrigadeBuilder: the production screen's dialog in which the player orders single land brigades: the buildable
// brigade types sorted by one of nineteen keys (always highest first), the chosen type's name, serial and parallel
// counts, the reserve switch, the order's cost, manpower and time, and "accept" posting one "buildunit" command per
// parallel order. Its selection, counts, switch and sort key are this machine's own.
#pragma once

#include "app/reloadregistry.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/brigadebuilder/brigadesort.h"
#include "screens/buildcounts.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <cstdint>
#include <memory>

class CButton;
class CCheckBox;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameScreen;
class CProductionView;
class CSubUnitDefinition;

class CBrigadeBuilder : public CReloadableInterface, public CBuildCounts
{
public:
  static constexpr const char* WINDOW_TYPE = "brigade_builder_window";

  CBrigadeBuilder(CInGameScreen* controller, const CString& windowType, CProductionView* production);
  ~CBrigadeBuilder() override;

  bool OnFileChanged() override { return Reload(); }
  bool Reload();
  // Nothing when the layout lacks an element the dialog needs (one error line names it).
  void Show();
  void Hide();
  // Every frame while shown: "accept", the chosen type's texts, the totals, the counts and the status light.
  void Update();
  bool IsOpen() const;
  SToolTipText GetToolTip(CGuiObject* element) const;

  // "queue" refilled: the land types the country has and can build, by the current key's values as the country
  // builds them.
  void RebuildPossibleBrigadeList();
  // A sort button's click: its key, highest first, whichever key was before; the list rebuilt.
  void SortBy(CButton* button);
  void Select(const CSubUnitDefinition* type) { m_Selected = type; }

  void Accept();
  void Cancel();
  void OnReserveChanged(CCheckBox* box);

  const CSubUnitDefinition* GetSelected() const { return m_Selected; }
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  CGuiListbox* GetList() const;

private:
  void CreateAndBind();
  void DetachReserveBox();
  bool IsReserve() const;
  const char* FindMissingElement() const;
  void SetText(const char* name, const CString& text) const;
  void SetPanelText(const char* name, const CString& text) const;

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  CProductionView* m_Production;
  CButtonObserverGlue<CBrigadeBuilder> m_AcceptObserver{this, &CBrigadeBuilder::Accept};
  CButtonObserverGlue<CBrigadeBuilder> m_CancelObserver{this, &CBrigadeBuilder::Cancel};
  CButtonObserverGlue<CBrigadeBuilder> m_SortObserver{this,    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      &CBrigadeBuilder::SortBy};
  CCheckBoxObserverGlue<CBrigadeBuilder> m_ReserveObserver{this,    nullptr, nullptr, nullptr, nullptr, nullptr,
                                                           &CBrigadeBuilder::OnReserveChanged};
  CCheckBox* m_ReserveBox = nullptr;
  std::unique_ptr<CBrigadeSortInterface> m_Comparator = std::make_unique<CPrioComparator>();
  const CSubUnitDefinition* m_Selected = nullptr;
  const CSubUnitDefinition* m_PhotoType = nullptr;
  CFixedPoint m_Manpower;
};
