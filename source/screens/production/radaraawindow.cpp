/*
 * Lets the player set a serial and a parallel count for radar or anti-air buildings, shows what
 * they cost and posts the orders. The buttons change only the counts, and Refresh turns these into
 * texts and button states, so a click becomes visible with the next Refresh. Start and cancel both
 * end in Close, which hides the window and switches the screen's open flag.
 */
#include "screens/production/radaraawindow.h"

#include "commands/buildingcommands.h"
#include "economy/building.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "net/session.h"
#include "screens/divisiondesigner/designerwindow.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"

#include <memory>
#include <string>

namespace
{
CString Number(int64_t value) { return CString(std::to_string(value)); }

// Whole units of a product of thousandths, truncated.
CString Money(int64_t raw) { return Number(raw / 1000) + "$"; }
} // namespace

// The flag is held by reference and must outlive this object. A null window leaves the buttons
// unbound, and the other methods allow for it.
CRadarAAWindow::CRadarAAWindow(EMode mode, CInGameScreen* controller, CFixedWindow* window, bool& open)
    : m_Controller(controller), m_Window(window), m_Open(open), m_Mode(mode)
{
  if (m_Window == nullptr)
    return;
  const std::pair<const char*, CButtonObserver*> buttons[] = {
      {"inc_ser", &m_IncreaseSerial}, {"dec_ser", &m_DecreaseSerial}, {"inc_par", &m_IncreaseParallel},
      {"dec_par", &m_DecreaseParallel}, {"cancel", &m_Cancel},       {"start", &m_Start}};
  for (const auto& [name, observer] : buttons)
    m_Bindings.Attach(m_Window, name, *observer);
}

CRadarAAWindow::~CRadarAAWindow() { m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr); }

// The building database must exist by the time this is called, as its instance is used without a
// test.
const CBuilding* CRadarAAWindow::GetBuilding() const
{
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  if (m_Mode == MODE_RADAR)
    return buildings->GetBuilding("radar_station");
  // The database's own anti-air type orders; the key names it only when none is designated.
  if (const CBuilding* designated = buildings->GetAntiAirBuilding())
    return designated;
  return buildings->GetBuilding("anti_air");
}

void CRadarAAWindow::Refresh()
{
  if (m_Window == nullptr)
    return;
  SetElementText(m_Window, "serial_number", Number(m_Serial));
  SetElementText(m_Window, "parallel_number", Number(m_Parallel));
  const CBuilding* building = GetBuilding();
  // A zero in either count means there is nothing to order: the figures become "0" and "start" is
  // disabled.
  const bool counted = m_Serial != 0 && m_Parallel != 0;
  if (counted && building != nullptr)
  {
    // Costs stay in thousandths until Money, so truncation comes last. With a raw cost of 1500, 1
    // parallel, 3 serial and 10 days, the daily cost reads "1$" but the total is 1500 * 3 * 10 =
    // 45000, shown as "45$". The int64_t start keeps the products in 64 bits.
    const int64_t daily = int64_t{m_Parallel} * building->GetCost().GetRaw();
    const int64_t days = building->GetBaseBuildTime();
    SetElementText(m_Window, "cost_daily", Money(daily));
    SetElementText(m_Window, "cost_total", Money(daily * m_Serial * days));
    // Parallel items are built side by side, so only the serial count lengthens the time: 10 days
    // and 3 serial give 30.
    SetElementText(m_Window, "time", Number(days * m_Serial));
  }
  else
    for (const char* name : {"cost_daily", "cost_total", "time"})
      SetElementText(m_Window, name, "0");
  SetElementText(m_Window, "title", GetLocalised(m_Mode == MODE_RADAR ? "RADAR_TITLE" : "AA_TITLE"));
  EnableButton(m_Window->GetButton("start"), counted);
  // The decrease methods have no lower limit of their own; disabling these buttons at 1 is what
  // holds the counts there.
  EnableButton(m_Window->GetButton("dec_par"), m_Parallel > 1);
  EnableButton(m_Window->GetButton("dec_ser"), m_Serial > 1);
}

void CRadarAAWindow::Build()
{
  const CBuilding* building = GetBuilding();
  CSession* session = m_Controller != nullptr ? m_Controller->GetSession() : nullptr;
  // Each parallel item is its own command carrying the full serial count: 2 parallel and 5 serial
  // post two commands of five buildings each.
  if (session != nullptr && building != nullptr)
    for (int32_t order = 0; order < m_Parallel; ++order)
      session->PostCommand(
          std::make_unique<CConstructBuildingCommand>(m_Controller->GetPlayerTag(), building, 0, m_Serial));
  // Closes even when nothing could be posted. The counts are not reset and are still there at the
  // next opening.
  Close();
}

void CRadarAAWindow::Close()
{
  if (m_Window != nullptr)
    m_Window->Hide();
  // Flips the flag instead of clearing it, so Close relies on the flag being true when it runs.
  m_Open = !m_Open;
}
