// CAirBuilder: the production screen's dialog in which the player orders air wings: the buildable air types by
// priority, the chosen type's values as the country's technology makes them, serial and parallel counts, an optional
// nuclear payload, the order's costs and time, and "accept" posting one "buildunit" command per parallel order; the
// theatres' needs beside. Its selection, counts and payload switch are this machine's own.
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

class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CInGameScreen;
class CProductionView;
class CSubUnitDefinition;

// The air list's comparators are the brigades' own: both compare two unit types by one statistic.
using CAirSortInterface = CBrigadeSortInterface;

class CAirBuilder : public CReloadableInterface, public CBuildCounts
{
public:
  static constexpr const char* WINDOW_TYPE = "air_builder_window";
  // The payload switch's frames.
  static constexpr int32_t WITH_PAYLOAD = 1;
  static constexpr int32_t WITHOUT_PAYLOAD = 2;

  // Its window under the controller's parent, hidden; the controller and the production screen are not owned and
  // outlive it.
  CAirBuilder(CInGameScreen* controller, const CString& windowType, CProductionView* production);
  ~CAirBuilder() override;

  bool OnFileChanged() override { return Reload(); }
  bool Reload();
  // Nothing when the layout lacks an element the dialog needs (one error line names it).
  void Show();
  void Hide();
  // Every frame while shown: "accept", the chosen type's values, the totals, the counts and the needs rows.
  void Update();
  bool IsOpen() const;
  bool HasPayload() const { return m_PayloadFrame == WITH_PAYLOAD; }
  SToolTipText GetToolTip(CGuiObject* element) const;

  // "queue" refilled: the air types that are not components, highest priority first, each listed when the
  // country has it and it is buildable.
  void RebuildPossibleAirList();
  void Select(const CSubUnitDefinition* type) { m_Selected = type; }

  void Accept();
  void Cancel();
  // A click on "nuke_payload": the switch flips once however long the button was held.
  void TogglePayload();

  const CSubUnitDefinition* GetSelected() const { return m_Selected; }
  CFixedWindow* GetWindow() const { return m_Frame.Get(); }
  CGuiListbox* GetList() const;

private:
  void CreateAndBind();
  // The first element of the layout the dialog needs and lacks; null when none is missing.
  const char* FindMissingElement() const;
  void SetText(const char* name, const CString& text) const;
  void SetPanelText(const char* name, const CString& text) const;

  CDesignerWindow m_Frame;
  CInGameScreen* m_Controller;
  CProductionView* m_Production;
  CButtonObserverGlue<CAirBuilder> m_AcceptObserver{this, &CAirBuilder::Accept};
  CButtonObserverGlue<CAirBuilder> m_CancelObserver{this, &CAirBuilder::Cancel};
  CButtonObserverGlue<CAirBuilder> m_PayloadObserver{this, &CAirBuilder::TogglePayload};
  std::unique_ptr<CAirSortInterface> m_Comparator = std::make_unique<CPrioComparator>();
  const CSubUnitDefinition* m_Selected = nullptr;
  const CSubUnitDefinition* m_PhotoType = nullptr;
  CFixedPoint m_Manpower;
  // The payload switch, which the button's frame shows: without payload until the first click.
  int32_t m_PayloadFrame = 0;
};
