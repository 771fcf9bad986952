/*
 * Supplies the ledger's pages with column rectangles, captions and finished cells, and lets them
 * give back controls they made. Column widths come from named points in the layout files, looked
 * up through the manager, and the body rectangles are derived from the header ones so that both
 * keep the same x edges. The cell makers pair a value with the text shown for it, using integer
 * rounding where halves must go away from zero. Nothing is kept between calls.
 */
#include "screens/ledger/ledgercells.h"

#include "gui/gui.h"
#include "gui/guiobject.h"
#include "map/region.h"
#include "province/province.h"
#include "screens/divisiondesigner/designerwindow.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
// |value| / divisor rounded, halves away from zero, with the sign of value.
int64_t RoundedQuotient(int64_t value, int64_t divisor)
{
  // Adding half the divisor before the truncating division rounds halves up, and working on the
  // magnitude makes negatives mirror positives: 2500 / 1000 gives 3 and -2500 / 1000 gives -3.
  const int64_t magnitude = (std::llabs(value) + divisor / 2) / divisor;
  return value < 0 ? -magnitude : magnitude;
}

CString OneDecimal(int64_t tenths)
{
  // The sign is written separately because the whole part can lose it: -5 tenths divides to 0, yet
  // has to read "-0.5".
  std::string text = tenths < 0 ? "-" : "";
  const int64_t magnitude = std::llabs(tenths);
  text += std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
  return CString(text);
}
} // namespace

std::optional<CPoint<int32_t>> FindLedgerPoint(const CGui* gui, const CString& name)
{
  // The cast also turns away a layout type of that name which is not a position, so the caller
  // gets none for it just as for a missing name.
  const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType(name)) : nullptr;
  if (type == nullptr)
    return std::nullopt;
  return type->GetPosition();
}

LedgerRects LayoutLedgerColumns(const CGui* gui, const CString& key, int32_t count)
{
  const std::optional<CPoint<int32_t>> title = FindLedgerPoint(gui, "ledger_default_title_col");
  const std::optional<CPoint<int32_t>> normal = FindLedgerPoint(gui, "ledger_default_normal_col");
  LedgerRects rects;
  // A negative count is raised to 0 here, since cast to an unsigned size it would ask for an
  // enormous reserve. The loop then adds nothing.
  rects.reserve(static_cast<size_t>(std::max(count, 0)));
  int32_t left = 0;
  for (int32_t column = 0; column < count; ++column)
  {
    const std::optional<CPoint<int32_t>> own =
        FindLedgerPoint(gui, CString("ledger_") + key + CString(std::to_string(column)));
    const std::optional<CPoint<int32_t>>& fallback = column == 0 ? title : normal;
    // With neither an own width nor a default the column gets width 0 but keeps its place, so the
    // result still has count entries. Widths 150, 50 and 50 give left edges 0, 150 and 200.
    const int32_t width = own ? own->x : fallback ? fallback->x : 0;
    rects.push_back({left, 0, left + width, 30});
    left += width;
  }
  return rects;
}

std::vector<CLedgerCell> MakeCaptionColumns(std::initializer_list<const char*> keys)
{
  std::vector<CLedgerCell> columns;
  for (const char* key : keys)
    columns.emplace_back(key[0] != '\0' ? GetLocalised(key) : CString());
  return columns;
}

CString GetFirstRegionName(const CProvince& province)
{
  const std::vector<CRegion*>& regions = province.GetRegions();
  return !regions.empty() && regions.front() != nullptr ? regions.front()->GetName() : CString();
}

LedgerRects GetLedgerBodyRects(const LedgerRects& headers)
{
  LedgerRects rects;
  rects.reserve(headers.size());
  for (const SLedgerRect& header : headers)
    rects.push_back({header.left, 35, header.right, 65});
  return rects;
}

void ReleaseLedgerControl(CGui* gui, CGuiObject* object)
{
  // The manager is asked before the first call through the pointer, because it may have deleted
  // the control already.
  if (object == nullptr || gui == nullptr || !gui->IsKnownObject(object))
    return;
  object->Hide();
  object->Destroy();
}

namespace ledgercell
{
CTableLedgerItem MakeEmpty() { return CTableLedgerItem(CString(), CString(), 0, 0, CString(), FORMAT_LEFT); }

CTableLedgerItem MakeCountry(const CString& text, int32_t country)
{
  return CTableLedgerItem(text, country, 0, FORMAT_LEFT);
}

CTableLedgerItem MakeText(const CString& text)
{
  return CTableLedgerItem(text, CString(), 1, 0, CString(), FORMAT_LEFT);
}

CTableLedgerItem MakeWhole(int32_t value) { return CTableLedgerItem(value, CString(), 1, FORMAT_LEFT); }

CTableLedgerItem MakeFloat(float value) { return CTableLedgerItem(value, false, false, CString(), 1, FORMAT_LEFT); }

CTableLedgerItem MakeInteger(int32_t value, int32_t bar, int32_t format)
{
  CTableLedgerItem item(value, CString(), 1, format);
  item.SetBarValue(bar);
  return item;
}

CTableLedgerItem MakeFixed(int32_t value, bool percent, bool money, const CString& iconName, uint8_t flag,
                           int32_t format)
{
  CTableLedgerItem item(static_cast<float>(value) / 1000.0f, percent, money, iconName, flag, format);
  // The text replaces the item's own, while the number it was built from stays: 125 reads "12%" as
  // a percent, 2500 reads "3" and the sign as money, and 1250 otherwise reads "1.3".
  if (percent)
    item.SetText(CString(std::to_string(static_cast<int64_t>(std::nearbyint(static_cast<double>(value) / 10.0))) + "%"));
  else if (money)
    item.SetText(CString(std::to_string(RoundedQuotient(value, 1000))) + "\xA4");
  else
    item.SetText(OneDecimal(RoundedQuotient(value, 100)));
  return item;
}

CTableLedgerItem MakeFlagList(std::vector<int32_t> countries)
{
  // The count has to be taken before the list is moved into the item on the next line.
  CTableLedgerItem item(CString(std::to_string(countries.size())), CString(), 0, 0, CString(), FORMAT_LEFT);
  item.SetFlagList(std::move(countries));
  return item;
}
} // namespace ledgercell
