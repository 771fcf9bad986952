// CBrigadePicker: the division designer's window listing every land brigade type the player's country can build,
// one CPossibleBrigadeEntry per type with the type's values as the country would build it now, sorted by one of
// seventeen keys (highest first; a key clicked again turns its direction); an entry's "select" adds its type to the
// designer's division and the picker stays open. "close_picker" goes back to the template window.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "screens/brigadebuilder/brigadesort.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <array>
#include <memory>

class CButton;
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
  // A sort button's click: its key's comparator with the key's direction, which the next click turns; the list
  // rebuilt.
  void SortBy(CButton* button);

  CFixedWindow* GetWindow() const { return m_Window.Get(); }
  CGuiListbox* GetList() const;

private:
  static constexpr size_t KEY_COUNT = 17;

  void CreateAndBind();

  CDesignerWindow m_Window;
  CInGameScreen* m_Controller;
  CDivisionDesigner* m_Designer;
  // Each key's direction for its next click.
  std::array<bool, KEY_COUNT> m_Toggles{};
  CButtonObserverGlue<CBrigadePicker> m_SortObserver{this,    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     &CBrigadePicker::SortBy};
  CButtonObserverGlue<CBrigadePicker> m_CloseObserver{this, &CBrigadePicker::Close};
  std::unique_ptr<CBrigadeSortInterface> m_Comparator = std::make_unique<CPrioComparator>();
};
