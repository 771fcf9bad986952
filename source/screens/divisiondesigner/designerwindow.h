// CDesignerWindow: a window the division designer or one of its parts makes from its type under the controller's
// parent, with the observers bound to its buttons, taken back before the window goes (a window the manager already
// deleted is skipped). And the small look-ups they share.
#pragma once

#include "core/string.h"
#include "screens/country/buttonbindings.h"

#include <initializer_list>

class CCountry;
class CFixedWindow;
class CInGameScreen;
class CSubUnitDefinition;

class CDesignerWindow
{
public:
  CDesignerWindow(CInGameScreen* controller, const CString& type);
  ~CDesignerWindow();
  CDesignerWindow(const CDesignerWindow&) = delete;
  CDesignerWindow& operator=(const CDesignerWindow&) = delete;

  // Made anew from the type, hidden; null when the layouts lack the type. A missing element is reported again.
  CFixedWindow* Create();
  // False while the window lacks an element its designer needs (missing names it; null when none is missing): the
  // first time one error line names the window, the element and the designer that does not open.
  bool CanOpen(const char* missing, const char* designer);
  // The bindings taken back, the rows of the named list boxes deleted and the window removed.
  void Release(std::initializer_list<const char*> lists = {});
  // The rows of the list box deleted, while the manager knows the window.
  void ClearList(const char* list) const;
  // The same for a list box of the named sub-window.
  void ClearList(const char* window, const char* list) const;
  void ShowInFront() const;
  void Hide() const;
  bool IsOpen() const;
  CFixedWindow* Get() const { return m_Window; }
  const CString& GetType() const { return m_Type; }
  CButtonBindings& GetBindings() { return m_Bindings; }
  // The layout file the type was read from, under which a reload is asked for.
  CString GetSourceFile() const;

private:
  bool IsKnown() const;

  CInGameScreen* m_Controller;
  CString m_Type;
  CFixedWindow* m_Window = nullptr;
  CButtonBindings m_Bindings;
  bool m_Reported = false;
};

// The player's country; null without one.
CCountry* GetPlayerCountry(const CInGameScreen* controller);
CString GetLocalised(const CString& key);

// The small photo of the type's model: "gfx/models/small/" + the country's tag, else its graphical culture's name,
// + "_" + key + "_" + model number + ".dds", the first that exists; else "gfx/models/small/" + fallback.
CString FindSmallPhoto(const CCountry* country, const CSubUnitDefinition& type, int32_t model, const char* fallback);

// An entry's "name": "§F" and the type's name cut to the box's width in its font; its "counter_type" drawn with
// the type's counter sprite and shown when one exists; its "counter_size" at frame 1, shown.
void ShowBrigadeNameAndCounter(CFixedWindow* window, const CSubUnitDefinition& type);
