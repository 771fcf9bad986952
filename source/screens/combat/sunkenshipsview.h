// CSunkenShipsView: the ships one ship has sunk, in the order they went down, each with its flag, counter and
// model. Built once when opened; it closes on its button or once the ship no longer exists (a sunk ship still
// does: it stays among the game's sunk ships).
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "ingame/tordialog.h"
#include "script/id.h"

class CFixedWindow;
class CGui;
class CInGameIdler;
class CSubUnit;

class CSunkenShipEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "sunk_ship";

  CSunkenShipEntry(CGui* gui, const CSubUnit& sunk);

  // The model's display name, "+*" after it unless the ship is exactly that model; the type's name without one.
  static CString GetModelText(const CSubUnit& ship);
};

class CSunkenShipsView : public CUpdateable
{
public:
  static constexpr const char* TEMPLATE = "sunk_ships_view";

  // The caller registers the view with the controller.
  CSunkenShipsView(const CSubUnit& ship, CInGameIdler* controller);
  ~CSunkenShipsView() override;

  // True while the ship exists and the close button has not been pressed.
  bool Update() override;
  void OnClose() { m_Closed = true; }
  CFixedWindow* GetWindow() const { return m_Window; }
  const CID& GetShipId() const { return m_Ship; }

private:
  CButtonObserverGlue<CSunkenShipsView> m_CloseObserver;
  bool m_Closed = false;
  CID m_Ship;
  CString m_ShipName;
  CFixedWindow* m_Window = nullptr;
};
