/*
 * Builds one pie for a ledger page, with all its parts placed relative to a single point, and
 * shows, hides and releases them together. The constructor makes the chart, heading, legend and
 * no-data window, fills the chart from the slices and then registers the object with the GUI. Show
 * attaches the legend lines to the scene and tells the ledger that the page is up. Release gives
 * back the controls and drawings before flagging the object for deletion, and the destructor can
 * safely repeat the part that removes drawings. Parts that could not be created stay null and are
 * passed over.
 */
#include "screens/ledger/piechartledgergraphical.h"

#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "gui/piecharttype.h"
#include "gui/textbox.h"
#include "scene/canvas.h"
#include "scene/graphics.h"
#include "screens/ledger/ledgercells.h"
#include "screens/ledger/statisticsledger.h"

#include <optional>

namespace
{
constexpr const char* PIE_TYPE = "GFX_ledger_pie";
constexpr float LEGEND_LINE_WIDTH = 10.0f;
} // namespace

CPieChartLedgerGraphical::CPieChartLedgerGraphical(const SLedgerPieSliceList& slices, CGui* gui, CGraphics* graphics,
                                                   int32_t width, int32_t height, int32_t x0, int32_t y0,
                                                   TStatisticsLedger& owner)
    : CGuiObject(nullptr, gui), m_Slices(slices), m_Graphics(graphics), m_Owner(owner)
{
  // If there are no graphics or the object type is missing or of another kind, m_Chart stays null
  // and the page goes on with its heading and labels.
  auto* type = graphics != nullptr ? dynamic_cast<CPieChartType*>(graphics->FindObjectType(PIE_TYPE)) : nullptr;
  if (type != nullptr)
  {
    m_Chart = type->CreateInstance(graphics->GetRoot2d());
    m_Chart->SetSize(PackPosition(width, height));
    m_Chart->SetPosition(x0, y0);
  }
  m_Heading = gui != nullptr ? gui->CreateTextBox("pie_heading") : nullptr;
  if (m_Heading != nullptr)
    m_Heading->SetText("Test");
  // Each offset is optional: when the layout lacks the point, the fixed numbers used below apply,
  // such as a heading 70 pixels left of and 170 above the origin.
  const std::optional<CPoint<int32_t>> header = FindLedgerPoint(gui, "pie_header_offset");
  const std::optional<CPoint<int32_t>> text = FindLedgerPoint(gui, "pie_text_offset");
  const std::optional<CPoint<int32_t>> line = FindLedgerPoint(gui, "pie_line_offset");
  const std::optional<CPoint<int32_t>> lineTwo = FindLedgerPoint(gui, "pie_line_offset_two");
  if (m_Heading != nullptr)
  {
    m_Heading->SetPosition(header ? PackPosition(x0 + header->x, y0 + header->y) : PackPosition(x0 - 70, y0 - 170));
    m_Heading->Show();
  }
  std::vector<SChartSlice> values;
  // The height used by the labels so far. With labels of maximum height 20, the third slice is
  // placed 40 pixels below the first.
  int32_t offset = 0;
  for (const SLedgerPieSlice& slice : m_Slices.slices)
  {
    values.push_back({slice.value, slice.colour});
    CTextBox* label = gui != nullptr ? gui->CreateTextBox("pie_text") : nullptr;
    if (label != nullptr)
    {
      label->SetText(slice.label);
      // Legend positions start one pie width to the left of x0. With x0 400 and width 100, a label
      // without a layout point begins at 330.
      label->SetPosition(text ? PackPosition(x0 - width + text->x, y0 + offset + text->y)
                              : PackPosition(x0 - width + 30, y0 + offset - 140));
      label->Show();
      m_Labels.push_back(label);
    }
    if (graphics != nullptr)
    {
      CCanvas* legend = graphics->CreateCanvas(nullptr);
      // Both ends use this height, which keeps the line level. With the fallback offsets it runs
      // only from 10 to 15 horizontally, so at a width of 10 it looks like a small block of
      // colour.
      const int32_t lineY = lineTwo ? lineTwo->y : -132;
      legend->AddPoint(static_cast<float>(x0 - width + (line ? line->x : 10)), static_cast<float>(y0 + offset + lineY));
      legend->AddPoint(static_cast<float>(x0 - width + (lineTwo ? lineTwo->x : 15)),
                       static_cast<float>(y0 + offset + lineY));
      legend->SetColor(slice.colour);
      // Stays hidden until Show, which is also where it is attached to the scene.
      legend->Hide();
      legend->SetLineWidth(LEGEND_LINE_WIDTH);
      m_Lines.push_back(legend);
    }
    offset += label != nullptr ? label->GetMaxHeight() : 0;
  }
  // The type is looked up first so that a layout without this window is simply left without one.
  if (m_Slices.slices.empty() && gui != nullptr && gui->GetType("no_pie_data_window") != nullptr)
  {
    m_NoData = gui->CreateWindow("no_pie_data_window");
    if (m_NoData != nullptr)
      m_NoData->SetPosition(PackPosition(x0, y0));
  }
  if (m_Chart != nullptr)
  {
    CPieChart chart;
    chart.SetSlices(values, false);
    m_Chart->SetChart(chart);
  }
  if (gui != nullptr)
    gui->AddObject(this);
}

CPieChartLedgerGraphical::~CPieChartLedgerGraphical() { RemoveDrawings(); }

// Runs from Release and again from the destructor. Clearing the pointer and the list makes the
// second run do nothing, so no drawing is removed twice. Without graphics none was ever created,
// so the early return leaves nothing behind.
void CPieChartLedgerGraphical::RemoveDrawings()
{
  if (m_Graphics == nullptr)
    return;
  if (m_Chart != nullptr)
    m_Graphics->Remove2dObject(m_Chart, false);
  m_Chart = nullptr;
  for (CCanvas* legend : m_Lines)
    m_Graphics->Remove2dObject(legend, false);
  m_Lines.clear();
}

void CPieChartLedgerGraphical::SetTitle(const CString& title)
{
  m_Title = title;
  if (m_Heading != nullptr)
    m_Heading->SetText(title);
}

void CPieChartLedgerGraphical::Show()
{
  SetVisible(true);
  if (m_Chart != nullptr)
    m_Chart->Show();
  if (m_NoData != nullptr)
    m_NoData->Show();
  for (CTextBox* label : m_Labels)
    label->Show();
  for (CCanvas* legend : m_Lines)
  {
    legend->Show();
    // m_Graphics needs no check: a line exists only if graphics were given to the constructor.
    m_Graphics->Attach2dObject(legend, nullptr);
  }
  m_Owner.OnPageShown();
}

void CPieChartLedgerGraphical::Hide()
{
  SetVisible(false);
  if (m_Chart != nullptr)
    m_Chart->Hide();
  if (m_NoData != nullptr)
    m_NoData->Hide();
  for (CTextBox* label : m_Labels)
    label->Hide();
  for (CCanvas* legend : m_Lines)
    legend->Hide();
}

// The pointers are cleared as the controls go, so nothing can reach a released control while the
// object waits to be deleted. Destroy comes last, since the steps before it still use the object's
// members.
void CPieChartLedgerGraphical::Release()
{
  SetVisible(false);
  RemoveDrawings();
  for (CTextBox* label : m_Labels)
    ReleaseLedgerControl(GetGui(), label);
  m_Labels.clear();
  ReleaseLedgerControl(GetGui(), m_Heading);
  m_Heading = nullptr;
  ReleaseLedgerControl(GetGui(), m_NoData);
  m_NoData = nullptr;
  Destroy();
}
