// The rows of the line-chart pages' option lists: a chart template, which picks the countries drawn afresh, and a
// country, whose box adds it to the countries drawn or takes it out. Each row redraws the chart through the
// refresh it was given.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "gui/observers.h"
#include "screens/ledger/statisticsledger.h"

#include <cstdint>

class CCheckBox;
class CGui;
struct SToolTipText;

class CChartOptionsEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "linechart_template_entry";

  CChartOptionsEntry(CStatisticsLedger& owner, CGui* gui, const CString& titleKey, int32_t chartTemplate,
                     LedgerChartRefresh refresh);
  ~CChartOptionsEntry() override;

  // Every template's box cleared, this one's set and highlighted; the template picks the countries anew and the
  // chart is drawn again.
  void OnChecked();
  const CString& GetTitleKey() const { return m_TitleKey; }
  int32_t GetTemplate() const { return m_Template; }
  CCheckBox* GetBox() const;

private:
  CStatisticsLedger& m_Owner;
  int32_t m_Template;
  LedgerChartRefresh m_Refresh;
  CString m_TitleKey;
  CCheckBoxObserverGlue<CChartOptionsEntry> m_BoxObserver;
};

class CChartCountryEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "linechart_country_entry";

  CChartCountryEntry(CStatisticsLedger& owner, CGui* gui, int32_t country, LedgerChartRefresh refresh);
  ~CChartCountryEntry() override;

  // Refused (the box cleared again) once more countries than the window span are counted.
  void OnChecked();
  void OnCleared();
  // The selection limit, while it refuses this unticked country.
  SToolTipText GetTooltip() const;
  int32_t GetCountry() const { return m_Country; }
  CCheckBox* GetBox() const;

private:
  CStatisticsLedger& m_Owner;
  int32_t m_Country;
  LedgerChartRefresh m_Refresh;
  CCheckBoxObserverGlue<CChartCountryEntry> m_BoxObserver;
};
