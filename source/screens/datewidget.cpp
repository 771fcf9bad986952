/*
 * Shows a date in a window's texts and moves it when one of eight buttons is pressed. The
 * constructor ties each button it finds to a handler, and the handlers go through Step or
 * StepMonths, which change the date, clamp it and redraw the texts. The buttons are looked up by
 * name at each use, so they are reached only while the GUI still knows the window.
 */
#include "screens/datewidget.h"

#include "config/defines.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "screens/elements.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstdio>

namespace
{
// The lengths add up to 365: there is no leap day, which matches the fixed year Refresh divides
// by.
constexpr std::array<int32_t, 12> MONTH_LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The format must take exactly one int32_t; longer text would be cut to the buffer.
CString Number(const char* format, int32_t value)
{
  char text[32];
  std::snprintf(text, sizeof(text), format, value);
  return CString(text);
}

using Handler = void (CDateWidget::*)();
// Entry i serves BUTTONS[i], so both lists must change together: index 2 joins "month_up" to
// OnMonthUp.
constexpr std::array<Handler, 8> HANDLERS = {&CDateWidget::OnYearUp,  &CDateWidget::OnYearDown, &CDateWidget::OnMonthUp,
                                             &CDateWidget::OnMonthDown, &CDateWidget::OnDayUp, &CDateWidget::OnDayDown,
                                             &CDateWidget::OnHourUp,  &CDateWidget::OnHourDown};
} // namespace

std::unique_ptr<CDateWidget> CDateWidget::Create(CFixedWindow* window)
{
  if (window == nullptr)
    return nullptr;
  // Either kind of text box will do; "date_year" is not required here.
  for (const char* text : {"date_month", "date_day", "date_hour"})
    if (window->GetInstantTextBox(text) == nullptr && window->GetTextBox(text) == nullptr)
    {
      KLOG(LOG_ERROR) << "The window " << window->GetName() << " has no " << text << ": it shows no date" << std::endl;
      return nullptr;
    }
  return std::make_unique<CDateWidget>(window);
}

CDateWidget::CDateWidget(CFixedWindow* window)
    : m_Observers{{{this, HANDLERS[0]}, {this, HANDLERS[1]}, {this, HANDLERS[2]}, {this, HANDLERS[3]},
                   {this, HANDLERS[4]}, {this, HANDLERS[5]}, {this, HANDLERS[6]}, {this, HANDLERS[7]}}},
      m_Window(window)
{
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    m_Date = state->GetCurrentDate();
  // The buttons are handed addresses inside this object, so the destructor has to take them back.
  for (size_t index = 0; index < BUTTONS.size(); ++index)
    if (CButton* button = FindButton(BUTTONS[index]))
      button->AddObserver(&m_Observers[index]);
}

CDateWidget::~CDateWidget()
{
  for (size_t index = 0; index < BUTTONS.size(); ++index)
    if (CButton* button = FindButton(BUTTONS[index]))
      button->RemoveObserver(&m_Observers[index]);
}

CButton* CDateWidget::FindButton(const char* name) const
{
  // The window may have gone with the GUI at the program's end.
  if (m_Window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Window))
    return nullptr;
  return m_Window->GetButton(name);
}

void CDateWidget::SetDate(const CTorDate& date)
{
  m_Date = date;
  Refresh();
}

void CDateWidget::Refresh()
{
  // Example: 400 days after the epoch give year 1 and a rest of 35; January takes 31, leaving 4,
  // shown as day 5.
  const int32_t hours = m_Date.GetHours() - CTorDate::EPOCH_HOURS;
  const int32_t days = hours / 24;
  const auto year = static_cast<int32_t>(static_cast<double>(days) / 365.0);
  SetElementText(m_Window, "date_year", Number("%d", year));
  SetElementText(m_Window, "date_month", m_Date.GetMonthName(false).ToString(GetDisplayGrammar()));
  int32_t rest = days - year * 365;
  size_t month = 0;
  while (month < MONTH_LENGTHS.size() && rest - MONTH_LENGTHS[month] >= 0)
    rest -= MONTH_LENGTHS[month++];
  SetElementText(m_Window, "date_day", Number("%d", rest + 1));
  SetElementText(m_Window, "date_hour", Number("%d:00", hours % 24));
}

void CDateWidget::EnableButtons()
{
  m_Enabled = true;
  for (const char* name : BUTTONS)
    if (CButton* button = FindButton(name))
      button->Enable();
}

void CDateWidget::DisableButtons()
{
  m_Enabled = false;
  for (const char* name : BUTTONS)
    if (CButton* button = FindButton(name))
      button->Disable();
}

void CDateWidget::Step(int32_t hours)
{
  // A year's step of 8760 hours is 365 * 24, so it keeps the day and month.
  m_Date.SetHours(m_Date.GetHours() + hours);
  Clamp();
  Refresh();
}

void CDateWidget::StepMonths(int32_t months)
{
  m_Date.AddMonths(months);
  Clamp();
  Refresh();
}

void CDateWidget::Clamp()
{
  const CDefines* defines = GetDefines();
  if (defines == nullptr)
    return;
  // Since the start date is checked last, it would win if the two bounds ever crossed.
  if (m_Date > defines->GetEndDate())
    m_Date = defines->GetEndDate();
  if (m_Date < defines->GetStartDate())
    m_Date = defines->GetStartDate();
}
