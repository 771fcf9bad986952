// CPieChartLedgerGraphical: one pie of a ledger page with its heading and legend (a label and a short thick line in
// the slice's colour per slice), or the no-data window when there is no slice. The ledger owns the slices.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "gui/guiobject.h"

#include <cstdint>
#include <vector>

class CCanvas;
class CFixedWindow;
class CGraphics;
class CPieChartControl;
class CTextBox;
class TStatisticsLedger;

struct SLedgerPieSlice
{
  CColor colour;
  CString label;
  // Percent of the pie.
  float value = 0.0f;
};

struct SLedgerPieSliceList
{
  std::vector<SLedgerPieSlice> slices;
  int32_t scale = 100;
};

class CPieChartLedgerGraphical : public CGuiObject
{
public:
  // The pie of width × height at (x0, y0), in screen pixels; registered with the manager, which deletes it.
  CPieChartLedgerGraphical(const SLedgerPieSliceList& slices, CGui* gui, CGraphics* graphics, int32_t width,
                           int32_t height, int32_t x0, int32_t y0, TStatisticsLedger& owner);
  ~CPieChartLedgerGraphical() override;

  void HandleEvent(CInputEvent&, CMouse*) override {}
  void Update(CMouse*) override {}
  void Show() override;
  void Hide() override;
  CString GetName() const override { return CString(); }
  // Every control and drawing released and the page flagged for deletion.
  void Release();
  void SetTitle(const CString& title);

  const CString& GetTitle() const { return m_Title; }
  CPieChartControl* GetChart() const { return m_Chart; }
  CTextBox* GetHeading() const { return m_Heading; }
  const std::vector<CTextBox*>& GetLabels() const { return m_Labels; }
  const std::vector<CCanvas*>& GetLegendLines() const { return m_Lines; }
  CFixedWindow* GetNoDataWindow() const { return m_NoData; }

private:
  void RemoveDrawings();

  const SLedgerPieSliceList& m_Slices;
  CGraphics* m_Graphics;
  TStatisticsLedger& m_Owner;
  CPieChartControl* m_Chart = nullptr;
  std::vector<CCanvas*> m_Lines;
  std::vector<CTextBox*> m_Labels;
  CTextBox* m_Heading = nullptr;
  CString m_Title;
  CFixedWindow* m_NoData = nullptr;
};
