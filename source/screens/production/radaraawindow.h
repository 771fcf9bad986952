// CRadarAAWindow: the production screen's "RadarAADialog" sub-window, which orders radar stations (radar mode) or
// anti-air buildings (anti-air mode) with a serial and a parallel count and shows the daily and total cost and the
// build time; "start" posts one building command per parallel item. Its counts and mode are this machine's own.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"

#include <cstdint>

class CBuilding;
class CFixedWindow;
class CInGameScreen;

class CRadarAAWindow
{
public:
  static constexpr const char* WINDOW = "RadarAADialog";
  enum EMode : int32_t
  {
    MODE_ANTI_AIR = 0,
    MODE_RADAR = 1,
  };

  // The window belongs to the production screen's main window; open: the screen's flag, switched from here.
  CRadarAAWindow(EMode mode, CInGameScreen* controller, CFixedWindow* window, bool& open);
  ~CRadarAAWindow();
  CRadarAAWindow(const CRadarAAWindow&) = delete;
  CRadarAAWindow& operator=(const CRadarAAWindow&) = delete;

  // Every frame while open: the counts, the costs, the time, the title and the buttons' states.
  void Refresh();
  void SetMode(EMode mode) { m_Mode = mode; }
  EMode GetMode() const { return m_Mode; }
  int32_t GetSerial() const { return m_Serial; }
  int32_t GetParallel() const { return m_Parallel; }
  CFixedWindow* GetWindow() const { return m_Window; }
  // The type the mode orders; null when the database lacks it.
  const CBuilding* GetBuilding() const;

private:
  void IncreaseSerial() { ++m_Serial; }
  void DecreaseSerial() { --m_Serial; }
  void IncreaseParallel() { ++m_Parallel; }
  void DecreaseParallel() { --m_Parallel; }
  void Build();
  void Close();

  CInGameScreen* m_Controller;
  CFixedWindow* m_Window;
  bool& m_Open;
  int32_t m_Serial = 1;
  int32_t m_Parallel = 1;
  EMode m_Mode;
  CButtonBindings m_Bindings;
  CButtonObserverGlue<CRadarAAWindow> m_IncreaseSerial{this, &CRadarAAWindow::IncreaseSerial};
  CButtonObserverGlue<CRadarAAWindow> m_DecreaseSerial{this, &CRadarAAWindow::DecreaseSerial};
  CButtonObserverGlue<CRadarAAWindow> m_IncreaseParallel{this, &CRadarAAWindow::IncreaseParallel};
  CButtonObserverGlue<CRadarAAWindow> m_DecreaseParallel{this, &CRadarAAWindow::DecreaseParallel};
  CButtonObserverGlue<CRadarAAWindow> m_Cancel{this, &CRadarAAWindow::Close};
  CButtonObserverGlue<CRadarAAWindow> m_Start{this, &CRadarAAWindow::Build};
};
