// COOBBrowser: the order-of-battle browser of the in-game screens, told which units' entries to rebuild.
// Until the browser screen exists none is ever open.
#pragma once

class CUnit;

class COOBBrowser
{
public:
  // The browser on screen; null while none is open.
  static COOBBrowser* GetOpen() { return nullptr; }

  // Rebuilds the unit's entry at the browser's next update.
  void QueueUnitUpdate(const CUnit* unit) {}
  // Drops the unit's entry at the browser's next update.
  void QueueUnitRemoval(const CUnit* unit) {}
};
