// CSideMenu: what the in-game screen asks of a menu of the side bar (provinces, army, naval, air, combat,
// deployment), which the unit panel's folder builds.
#pragma once

class CSideMenu
{
public:
  virtual ~CSideMenu() = default;

  virtual bool IsOpen() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void BringToFront() = 0;
};
