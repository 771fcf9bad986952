// What the economy view hears of the game for the local player's country (the computer's factory orders, the
// budget's shares changed by command or by the day's deficit): the game code tells whichever view is registered
// and needs none.
#pragma once

class CCountry;
class CRegion;

class CEconomyViewObserver
{
public:
  virtual ~CEconomyViewObserver() = default;
  // The view shows the country's buildings afresh at its next drawing.
  virtual void RequestRefresh() = 0;
  virtual bool IsOpen() const = 0;
  virtual void ShowRegion(const CRegion& region) = 0;
  // The country's budget shares changed: a view that shows them takes them again.
  virtual void OnSlidersChanged(const CCountry& country) {}

  // Null while no view is registered; the view registers itself and takes itself away.
  static CEconomyViewObserver* Get();
  static void Set(CEconomyViewObserver* observer);
};
