// The pieces the ledger's page builders share: the named points of the layout files, the columns of a table
// page, and the cells of the common kinds.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/ledgercell.h"
#include "gui/tableledgeritem.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class CGui;
class CGuiObject;
class CProvince;

// Pixels relative to a table's origin.
struct SLedgerRect
{
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool operator==(const SLedgerRect&) const = default;
};
using LedgerRects = std::vector<SLedgerRect>;

// The point of the layouts' "positionType" of that name; none without one.
std::optional<CPoint<int32_t>> FindLedgerPoint(const CGui* gui, const CString& name);
// The header cells of n columns side by side from x = 0, 30 pixels high: column i as wide as the x of
// "ledger_" + key + i, or of the default title (column 0) or normal column type when that is missing.
LedgerRects LayoutLedgerColumns(const CGui* gui, const CString& key, int32_t count);
// One body cell below each header cell, from y = 35 to 65.
LedgerRects GetLedgerBodyRects(const LedgerRects& headers);
// A column per key, captioned with its localised text; an empty key makes an empty caption.
std::vector<CLedgerCell> MakeCaptionColumns(std::initializer_list<const char*> keys);
// The name of the province's first region; empty without one.
CString GetFirstRegionName(const CProvince& province);
// A control a page made, hidden and flagged for deletion while the manager still knows it.
void ReleaseLedgerControl(CGui* gui, CGuiObject* object);

namespace ledgercell
{
// Text formats of a cell.
constexpr int32_t FORMAT_LEFT = 0;
constexpr int32_t FORMAT_RIGHT = 1;
constexpr int32_t FORMAT_CENTRE = 2;

CTableLedgerItem MakeEmpty();
// The text; with an index of a country also its flag. An empty text sorts by the index.
CTableLedgerItem MakeCountry(const CString& text, int32_t country);
CTableLedgerItem MakeText(const CString& text);
CTableLedgerItem MakeWhole(int32_t value);
// One decimal.
CTableLedgerItem MakeFloat(float value);
// value and bar in thousandths; the value shown whole, sorted by it.
CTableLedgerItem MakeInteger(int32_t value, int32_t bar, int32_t format);
// value in thousandths, sorted by it: with percent the nearest whole percent (halves to even) and "%", with money
// the nearest whole (halves away from zero) and the currency sign, else one decimal (halves away from zero).
CTableLedgerItem MakeFixed(int32_t value, bool percent, bool money, const CString& iconName, uint8_t flag,
                           int32_t format);
// One flag per country; sorted by their number as text.
CTableLedgerItem MakeFlagList(std::vector<int32_t> countries);
} // namespace ledgercell
