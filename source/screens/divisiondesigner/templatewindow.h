// CTemplateWindow: the division designer's list of the player country's division templates, one CTemplateItem per
// template with brigades; an item's "select" loads its template into the designer, "custom_unit_button" opens the
// brigade picker for a free design. It only reads the templates.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "screens/country/buttonbindings.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <cstdint>

class CDivisionDesigner;
class CDivisionTemplate;
class CFixedWindow;
class CGuiObject;
class CInGameScreen;
class CTemplateWindow;

class CTemplateItem : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "template_single_item";

  // An unavailable template's "select" is disabled.
  CTemplateItem(CInGameScreen* controller, const CDivisionTemplate& division, CTemplateWindow* owner, int32_t index,
                bool available);
  ~CTemplateItem() override;

  // The designer loads the item's template.
  void Select();
  // The one-line tooltip of a value text; empty for any other element.
  SToolTipText GetToolTip(CGuiObject* element) const;
  int32_t GetTemplateIndex() const { return m_Index; }

private:
  CButtonObserverGlue<CTemplateItem> m_SelectObserver{this, &CTemplateItem::Select};
  CTemplateWindow* m_Owner;
  CInGameScreen* m_Controller;
  int32_t m_Index;
  CButtonBindings m_Bindings;
};

class CTemplateWindow : public CReloadableInterface
{
public:
  CTemplateWindow(CInGameScreen* controller, const CString& windowType, CDivisionDesigner* designer);
  ~CTemplateWindow() override;

  bool OnFileChanged() override { return Reload(); }
  bool Reload();
  // The list rebuilt, then the window shown in front.
  void Show();
  void Hide();
  bool IsOpen() const;
  bool GetToolTip(CGuiObject* element, SToolTipText& tip) const;
  // One item per template with brigades, in the country's order; the scroll stays.
  void RebuildList();
  void OpenCustomUnit();

  CDivisionDesigner* GetDesigner() const { return m_Designer; }
  CFixedWindow* GetWindow() const { return m_Window.Get(); }
  CGuiListbox* GetList() const;
  // The item of the template at the country's index; null when none is listed.
  CTemplateItem* FindItem(int32_t index) const;

private:
  void CreateAndBind();

  CButtonObserverGlue<CTemplateWindow> m_CustomObserver{this, &CTemplateWindow::OpenCustomUnit};
  CDesignerWindow m_Window;
  CInGameScreen* m_Controller;
  CDivisionDesigner* m_Designer;
};
