// CBrigadeView: the details window of one brigade, ship or air wing, opened from its row of the unit panel:
// the model's photo, the experience badge, the model's title and the editable name; a ship's sunken-ships and
// make-pride buttons, a ship's component strip and the list of the sub-unit's statistics. The sub-unit is named by id; the view closes on its button or once the sub-unit is gone,
// and an edited name is posted as a rename command when it closes.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tordialog.h"
#include "script/id.h"

class CFixedWindow;
class CInGameIdler;
class CSubUnit;

class CBrigadeView : public CUpdateable
{
public:
  static constexpr const char* TEMPLATE = "brigade_view";

  // The caller registers the view with the controller, after checking FindOpen for the sub-unit.
  CBrigadeView(const CSubUnit& subUnit, CInGameIdler* controller);
  // Posts the rename when the sub-unit still exists and its name field holds a new name.
  ~CBrigadeView() override;

  // The buttons a ship's state calls for; false once closed or the sub-unit is gone.
  bool Update() override;
  // Every element of the window: the view answers its own tooltips while open.
  bool OwnsGuiObject(const CGuiObject* object) const override;
  // The tooltip of the component or statistics row holding the object; else an empty one.
  void GetTooltip(SToolTipText& result, CGuiObject* object) override;

  void OnClose() { m_Closed = true; }
  void OnShowSunkShips();
  void OnMakePride();

  CFixedWindow* GetWindow() const { return m_Window; }
  const CID& GetSubUnitId() const { return m_SubUnit; }

  // The controller's open view of the sub-unit, null when it has none: one view per sub-unit. Looked up among
  // the controller's updateables, so the row that opened the view keeps no link to it and may go first.
  static CBrigadeView* FindOpen(CInGameIdler& controller, const CID& subUnit);
  // The title: "(model)" with "+*" unless the sub-unit is exactly that model, then a line break; the type's
  // name when its country has no model for it.
  static CString GetTitle(const CSubUnit& subUnit);
  // The name field's text trimmed of spaces, tabs and line breaks at both ends; empty when nothing is left or it
  // equals the current name, which posts no rename.
  static CString GetNewName(const CString& typed, const CString& current);

private:
  CSubUnit* Resolve() const;
  // The ship's components in its order; the strip is shown only when there are any.
  void FillSlotList(const CSubUnit& subUnit);
  // The statistics, adjuster and technology rows, once.
  void FillStatsList(const CSubUnit& subUnit);

  CButtonObserverGlue<CBrigadeView> m_CloseObserver;
  CButtonObserverGlue<CBrigadeView> m_SunkObserver;
  CButtonObserverGlue<CBrigadeView> m_PrideObserver;
  bool m_Closed = false;
  CID m_SubUnit;
  CString m_OpenedName;
  CFixedWindow* m_Window = nullptr;
  CInGameIdler* m_Controller;
};
