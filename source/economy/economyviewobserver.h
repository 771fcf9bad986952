// What the economy view hears of the computer's factory orders for the local player's country: the game code
// tells whichever view is registered and needs none.
#pragma once

class CRegion;

class CEconomyViewObserver
{
public:
  virtual ~CEconomyViewObserver() = default;
  // The view shows the country's buildings afresh at its next drawing.
  virtual void RequestRefresh() = 0;
  virtual bool IsOpen() const = 0;
  virtual void ShowRegion(const CRegion& region) = 0;

  // Null while no view is registered; the view registers itself and takes itself away.
  static CEconomyViewObserver* Get();
  static void Set(CEconomyViewObserver* observer);
};
