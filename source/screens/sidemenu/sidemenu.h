// CSideMenu: one menu of the side bar (provinces, army, naval, air, combat, deployment), a window from its layout
// template that the in-game screen opens one at a time from the top bar, refreshes every frame while it is open
// and rebuilds when the template's layout file changes on disk. The provinces and battles menus are plain menus.
#pragma once

#include "app/reloadregistry.h"
#include "core/point.h"
#include "core/string.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CFixedWindow;
class CInGameIdler;

class CSideMenu : public CReloadableInterface
{
public:
  // The menus' places in the in-game screen's list, which the top bar's buttons name in this order.
  enum : int32_t
  {
    PROVINCES,
    ARMY,
    AIR,
    NAVAL,
    COMBAT,
    DEPLOYMENT,
    COUNT
  };

  // The window from the template, watched in the template's layout file; without a controller, its manager or the
  // template the menu has no window (and is never open).
  explicit CSideMenu(CInGameIdler* controller = nullptr, const CString& windowTemplate = CString());
  ~CSideMenu() override;

  // The window again from its template, open again when it was.
  virtual bool Reload();
  virtual void Show();
  virtual void Hide();
  virtual bool IsOpen() const;
  // The window and its elements drawn over everything else.
  virtual void BringToFront();
  virtual bool HasTooltipAt(const CPoint<int32_t>& position) const { return false; }
  // Every frame while open.
  virtual void Refresh() {}
  virtual SToolTipText GetTooltip(const CPoint<int32_t>& position) { return SToolTipText(); }

  bool OnFileChanged() override { return Reload(); }
  CFixedWindow* GetWindow() const { return m_Window; }
  const CString& GetTemplate() const { return m_Template; }

protected:
  CInGameIdler* GetController() const { return m_Controller; }

private:
  CInGameIdler* m_Controller;
  CString m_Template;
  CFixedWindow* m_Window = nullptr;
};

class CSideMenuProvinces : public CSideMenu
{
public:
  static constexpr const char* TEMPLATE = "sidebar_provinces";
  explicit CSideMenuProvinces(CInGameIdler* controller) : CSideMenu(controller, TEMPLATE) {}
};

class CSideMenuCombat : public CSideMenu
{
public:
  static constexpr const char* TEMPLATE = "sidebar_combat";
  explicit CSideMenuCombat(CInGameIdler* controller) : CSideMenu(controller, TEMPLATE) {}
};
