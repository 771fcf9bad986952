// A side menu that only keeps whether it is open, for the screen tests that hand the in-game screen its menus.
#pragma once

#include "screens/sidemenu.h"

class COpenFlagSideMenu : public CSideMenu
{
public:
  bool IsOpen() const override { return open; }
  void Show() override { open = true; }
  void Hide() override { open = false; }
  void BringToFront() override {}

  bool open = false;
};
