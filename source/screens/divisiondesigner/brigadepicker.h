// CBrigadePicker: the division designer's window listing every land brigade type the player's country can build,
// one CPossibleBrigadeEntry per type in the database's order; an entry's "select" adds its type to the designer's
// division and the picker stays open. "close_picker" goes back to the template window.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "screens/divisiondesigner/designerwindow.h"

class CDivisionDesigner;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CSubUnitDefinition;

class CPossibleBrigadeEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "brigade_entry_2";

  CPossibleBrigadeEntry(CInGameScreen* controller, const CSubUnitDefinition& type, CDivisionDesigner* designer);
  ~CPossibleBrigadeEntry() override;

  // The designer adds the type; the entry itself is not selected.
  void Select();
  const CSubUnitDefinition& GetType() const { return m_Type; }

private:
  CButtonObserverGlue<CPossibleBrigadeEntry> m_SelectObserver{this, &CPossibleBrigadeEntry::Select};
  CInGameScreen* m_Controller;
  const CSubUnitDefinition& m_Type;
  CDivisionDesigner* m_Designer;
  CButtonBindings m_Bindings;
};

class CBrigadePicker : public CReloadableInterface
{
public:
  CBrigadePicker(CInGameScreen* controller, const CString& windowType, CDivisionDesigner* designer);
  ~CBrigadePicker() override;

  bool OnFileChanged() override { return Reload(); }
  bool Reload();
  // The list rebuilt, then the window shown in front.
  void Show();
  // The list emptied and the window hidden.
  void Hide();
  bool IsOpen() const;
  // The value columns' tooltips; false for any other element.
  bool GetToolTip(CGuiObject* element, SToolTipText& tip) const;
  void RebuildList();
  // "close_picker": the designer's template window again.
  void Close();

  CFixedWindow* GetWindow() const { return m_Window.Get(); }
  CGuiListbox* GetList() const;

private:
  void CreateAndBind();

  CDesignerWindow m_Window;
  CInGameScreen* m_Controller;
  CDivisionDesigner* m_Designer;
  CButtonObserverGlue<CBrigadePicker> m_CloseObserver{this, &CBrigadePicker::Close};
};
