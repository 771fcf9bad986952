// The ledger's line charts: the option panel with its chart templates and country list, the paging of the time
// window and the loss kind, the drawing of scale, markers and time labels, and the eight chart pages (losses,
// ratings, nuclear forces, space technology). Every refresh draws anew from the game's records.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "core/log.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "graphics/torgraphics.h"
#include "nuclear/nuclearforces.h"
#include "politics/faction.h"
#include "scene/canvas.h"
#include "scene/graphics.h"
#include "scene/linecharttype.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/ledger/chartentries.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <map>
#include <string>

// Draws line charts over time for the selected countries or for every faction. BuildLineChartPage
// fills the option panel, runs the page's refresh and records it in m_Chart, so that paging and
// the loss switches can run it again through RunChartRefresh. A refresh turns game records into
// series of key, percentage and value; DrawChart releases the previous drawing, cuts the series to
// the time window and adds markers, time labels and the vertical scale. m_Chart holds what they
// share: the selection, the window, the axis origin and the controls to release.
const std::array<CStatisticsLedger::SChartTemplate, 5> CStatisticsLedger::CHART_TEMPLATES = {{
    {"STAT_TEMPLATE_TOP_ECO", 1},
    {"STAT_TEMPLATE_TOP_MIL", 0},
    {"STAT_TEMPLATE_TOP_GEN", 2},
    {"STAT_TEMPLATE_NEIGH", 3},
    {"STAT_TEMPLATE_CLEAR", 5},
}};

namespace
{
constexpr const char* LINE_TYPE = "nuclear_linechart_big";
constexpr const char* TIME_TEXT = "timetext";
const CColor CHART_TEXT{1.0f, 0.1f, 0.1f, 1.0f};
const CColor WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Returns a reference, so the fallback for a missing game state is a static empty list that
// outlives the call.
const std::vector<CCountry*>& Countries()
{
  static const std::vector<CCountry*> none;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCountries() : none;
}

// Any index is accepted: -1, which IndexOf gives for a country not in the list, and an index past
// the end both yield null.
const CCountry* CountryAt(int32_t index)
{
  const std::vector<CCountry*>& countries = Countries();
  return index >= 0 && static_cast<size_t>(index) < countries.size() ? countries[static_cast<size_t>(index)] : nullptr;
}

// The countries drawn, in the order chosen; an index without a country is passed over.
std::vector<const CCountry*> CountriesAt(const std::vector<int32_t>& indices)
{
  std::vector<const CCountry*> countries;
  for (const int32_t index : indices)
    if (const CCountry* country = CountryAt(index))
      countries.push_back(country);
  return countries;
}

int32_t IndexOf(const CCountry* country)
{
  const std::vector<CCountry*>& countries = Countries();
  const auto found = std::find(countries.begin(), countries.end(), country);
  return found != countries.end() ? static_cast<int32_t>(found - countries.begin()) : -1;
}

CPoint<int32_t> ScreenSize(const CInGameScreen* controller)
{
  CPoint<int32_t> screen;
  if (controller != nullptr && controller->GetGraphics() != nullptr)
    controller->GetGraphics()->GetScreenSize(screen);
  return screen;
}

std::pair<int32_t, int32_t> TextSize(const CTextBox* box)
{
  const uint32_t size = box != nullptr ? box->GetTextSize() : 0;
  return {PackedX(size), PackedY(size)};
}

// Byte-wise by display name; equal names keep their order.
template <typename T, typename Name> void SortByName(std::vector<T>& items, Name name)
{
  std::stable_sort(items.begin(), items.end(),
                   [&name](const T& a, const T& b) { return name(a).GetString() < name(b).GetString(); });
}

CGuiListbox* FindList(const CFixedWindow* options, const char* name)
{
  return options != nullptr ? options->GetListbox(name) : nullptr;
}

// Entries of another type are skipped by the dynamic_cast, and a null list gives an empty vector.
// The pointers are borrowed from the list and hold only until its items are deleted.
template <typename T> std::vector<T*> EntriesOf(CGuiListbox* list)
{
  std::vector<T*> entries;
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (auto* entry = dynamic_cast<T*>(list->GetItem(index)))
      entries.push_back(entry);
  return entries;
}
} // namespace

CFixedWindow* CStatisticsLedger::GetChartOptions() const
{
  CFixedWindow* window = GetWindow();
  return window != nullptr ? window->GetWindow("linechart_options") : nullptr;
}

// Runs at the start of each DrawChart. The vectors are emptied after the release so that no
// control is released twice. The axes stay, because they are rebuilt only with the option panel.
void CStatisticsLedger::ReleaseChartDrawing()
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  // The lines are their icons' sprites and go with them.
  m_Chart.lines.clear();
  for (CIcon* icon : m_Chart.icons)
    ReleaseLedgerControl(gui, icon);
  m_Chart.icons.clear();
  for (CTextBox* text : m_Chart.texts)
    ReleaseLedgerControl(gui, text);
  m_Chart.texts.clear();
}

// Called before new axes are made, so that going from one chart page to another does not stack
// them. Without graphics the pointers are dropped all the same.
void CStatisticsLedger::ReleaseChartAxes()
{
  CGraphics* graphics = m_Controller != nullptr ? m_Controller->GetGraphics() : nullptr;
  for (CCanvas* axis : m_Chart.axes)
    if (graphics != nullptr)
      graphics->Remove2dObject(axis, false);
  m_Chart.axes.clear();
}

// Rebuilds the panel from nothing: lists, axes, selection, then buttons. The boxes are enabled or
// disabled last, after ApplyChartTemplate has sorted the country entries and added them back.
void CStatisticsLedger::BuildLineChartOptions(const CColor& colour, LedgerChartRefresh refresh)
{
  CFixedWindow* options = GetChartOptions();
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  auto* templates = FindList(options, "chart_template_listbox");
  auto* countries = FindList(options, "chart_country_listbox");
  if (templates != nullptr)
    templates->DeleteAllItems();
  if (countries != nullptr)
    countries->DeleteAllItems();

  std::vector<const CCountry*> listed;
  const std::vector<CCountry*>& all = Countries();
  // Slot 0 is passed over, here and in the rating templates. Listed are countries that own at
  // least one province and whose tag is neither REB nor XXX.
  for (size_t index = 1; index < all.size(); ++index)
  {
    const CCountry* country = all[index];
    const CString tag = country != nullptr ? CString(country->GetCountryTag().GetTag()) : CString();
    if (country != nullptr && tag != "REB" && tag != "XXX" && country->GetNumberOfOwnedProvinces() > 0)
      listed.push_back(country);
  }
  SortByName(listed, [](const CCountry* country) { return country->GetName(); });
  const CCountry* own = GetPlayerCountry(m_Controller);
  for (const CCountry* country : listed)
  {
    auto entry = std::make_unique<CChartCountryEntry>(*this, gui, IndexOf(country), refresh);
    // Keeps the entry reachable after its move into the list. Without a list the entry dies at the
    // end of this pass, so the pointer is used only where countries is not null.
    CChartCountryEntry* added = entry.get();
    if (countries != nullptr)
      countries->AddItem(std::move(entry), false);
    if (country == own && countries != nullptr)
    {
      if (CCheckBox* box = added->GetBox())
        box->SetSilently();
      added->OnChecked();
    }
  }
  if (countries != nullptr)
    countries->Relayout();
  for (const SChartTemplate& chartTemplate : CHART_TEMPLATES)
    if (templates != nullptr)
      templates->AddItem(std::make_unique<CChartOptionsEntry>(*this, gui, chartTemplate.key, chartTemplate.index, refresh),
                         false);
  if (templates != nullptr)
    templates->Relayout();

  ReleaseChartAxes();
  const CPoint<int32_t> screen = ScreenSize(m_Controller);
  const CPoint<int32_t> axis = FindLedgerPoint(gui, "chart_axis").value_or(CPoint<int32_t>());
  const CPoint<int32_t> size = FindLedgerPoint(gui, "chart_axis_size").value_or(CPoint<int32_t>());
  // The origin is kept relative to the screen centre, because the drawing methods add half the
  // screen again. On a screen 1000 wide with axis.x 300, x0 is 200 and originX is -300; later 500
  // - 300 gives 200 again.
  const int32_t x0 = screen.x / 2 - axis.x;
  const int32_t y0 = screen.y / 2 - axis.y;
  m_Chart.originX = x0 - screen.x / 2;
  m_Chart.originY = y0 - screen.y / 2;
  CGraphics* graphics = m_Controller != nullptr ? m_Controller->GetGraphics() : nullptr;
  // Both axes start at the corner (x0, y0). Screen y grows downwards, so the vertical one ends at
  // y0 - size.y.
  const std::pair<CPoint<int32_t>, CPoint<int32_t>> lines[] = {{{x0, y0}, {x0, y0 - size.y}}, {{x0, y0}, {x0 + size.x, y0}}};
  for (const auto& [from, to] : lines)
    if (graphics != nullptr)
    {
      CCanvas* line = graphics->CreateCanvas(nullptr);
      line->AddPoint(static_cast<float>(from.x), static_cast<float>(from.y));
      line->AddPoint(static_cast<float>(to.x), static_cast<float>(to.y));
      line->SetLineWidth(1.0f);
      line->SetColor(colour);
      line->Show();
      graphics->Attach2dObject(line, nullptr);
      m_Chart.axes.push_back(line);
    }
  if (options != nullptr)
    for (const char* name : {"linechart_prev_page", "linechart_next_page"})
      ShowElement(options->GetButton(name), true);

  m_Chart.chartTemplate = 5;
  ApplyChartTemplate();

  // Pages 41 and 42 are the loss charts, which alone can switch between manpower and equipment.
  // Page 42 is a faction chart as well, so both tests hold for it.
  const bool losses = m_Page == 41 || m_Page == 42;
  if (options != nullptr)
    for (const char* name : {"linechart_mp_button", "linechart_eq_button"})
      ShowElement(options->GetButton(name), losses);
  // The faction charts draw every faction: nothing to choose.
  const bool factions = m_Page == 42 || m_Page == 46;
  for (CChartOptionsEntry* entry : EntriesOf<CChartOptionsEntry>(templates))
  {
    const CString label = GetLocalised(entry->GetTitleKey());
    if (CTextBox* text = entry->GetWindow() != nullptr ? entry->GetWindow()->GetTextBox("button_text") : nullptr)
      text->SetText(factions ? CString("\xA7" "g") + label + "\xA7" "W" : label);
    if (CCheckBox* box = entry->GetBox())
      factions ? box->Disable() : box->Enable();
  }
  for (CChartCountryEntry* entry : EntriesOf<CChartCountryEntry>(countries))
    if (CCheckBox* box = entry->GetBox())
      factions ? box->Disable() : box->Enable();
}

// Replaces the selection according to m_Chart.chartTemplate: 0 to 2 rank by rating, 3 takes the
// neighbours, 5 empties it. The selection holds indices into the game's country list, and
// selectedCount is raised in step with it. Nothing is drawn here; the chart changes with the next
// refresh.
void CStatisticsLedger::ApplyChartTemplate()
{
  m_Chart.selected.clear();
  m_Chart.selectedCount = 0;
  const int32_t own = IndexOf(GetPlayerCountry(m_Controller));
  const int32_t chosen = m_Chart.chartTemplate;
  // Every template but 5 puts the player's country first. Without a player the index leads to no
  // country, and CountriesAt passes over it.
  if (chosen != 5)
  {
    m_Chart.selectedCount = 1;
    m_Chart.selected.push_back(own);
  }
  if (chosen > 5)
    return;
  const auto pick = [this](const std::vector<int32_t>& candidates)
  {
    // count starts at 1 for the player's country already chosen, so windowSpan limits the
    // selection too: with a span of 12 at most 11 candidates are added, 12 entries in all.
    for (size_t count = 1; count <= candidates.size() && static_cast<int32_t>(count) < m_Chart.windowSpan; ++count)
    {
      m_Chart.selected.push_back(candidates[count - 1]);
      ++m_Chart.selectedCount;
    }
    // The ticks come first, because SortCountryList colours each name by its tick.
    SyncCountryChecks();
    SortCountryList();
  };
  if (chosen >= 0 && chosen <= 2)
  {
    struct SRated
    {
      int32_t index;
      CFixedPoint rating;
    };
    std::vector<SRated> rated;
    const std::vector<CCountry*>& all = Countries();
    for (size_t index = 1; index < all.size(); ++index)
    {
      const CCountry* country = all[index];
      if (country == nullptr || CString(country->GetCountryTag().GetTag()) == "REB")
        continue;
      // Template 1 ranks by part 0 of the rating, template 0 by part 1 and template 2 by the
      // whole. The numbers are crossed, so CHART_TEMPLATES and this choice must change together.
      const CFixedPoint rating = chosen == 2 ? country->GetMajorRating()
                                             : country->GetMajorRatingParts()[chosen == 1 ? 0 : 1];
      rated.push_back({static_cast<int32_t>(index), rating});
    }
    // Highest rating first; equal ratings stay in the order of the country list.
    std::stable_sort(rated.begin(), rated.end(), [](const SRated& a, const SRated& b) { return a.rating > b.rating; });
    std::vector<int32_t> candidates;
    for (const SRated& entry : rated)
      candidates.push_back(entry.index);
    pick(candidates);
  }
  else if (chosen == 3)
  {
    std::vector<int32_t> candidates;
    // The neighbours are not ranked: if there are more than pick accepts, the first ones in
    // GetNeighbours' order are taken.
    if (const CCountry* country = GetPlayerCountry(m_Controller))
      for (const CCountryTag& neighbour : country->GetNeighbours())
        candidates.push_back(IndexOf(neighbour.GetCountry()));
    pick(candidates);
  }
  else if (chosen == 5)
  {
    // The selection is already empty, so this unticks every country. The template number then
    // becomes 4, which has no branch of its own here, and the template buttons are cleared.
    SyncCountryChecks();
    SortCountryList();
    m_Chart.chartTemplate = 4;
    ResetTemplateButtons();
  }
}

// Carries m_Chart.selected over to the boxes and leaves the selection itself unchanged. Entries
// are matched by country index, so their order in the list does not matter.
void CStatisticsLedger::SyncCountryChecks()
{
  for (CChartCountryEntry* entry : EntriesOf<CChartCountryEntry>(FindList(GetChartOptions(), "chart_country_listbox")))
    if (CCheckBox* box = entry->GetBox())
    {
      const bool selected =
          std::find(m_Chart.selected.begin(), m_Chart.selected.end(), entry->GetCountry()) != m_Chart.selected.end();
      selected ? box->SetSilently() : box->ClearSilently();
    }
}

void CStatisticsLedger::ResetTemplateButtons()
{
  for (CChartOptionsEntry* entry : EntriesOf<CChartOptionsEntry>(FindList(GetChartOptions(), "chart_template_listbox")))
  {
    if (CCheckBox* box = entry->GetBox())
      box->ClearSilently();
    if (CTextBox* text = entry->GetWindow() != nullptr ? entry->GetWindow()->GetTextBox("button_text") : nullptr)
      text->SetColor(WHITE);
  }
}

// Sorts by taking the entries out of the list and adding the same objects back. The pointers must
// be gathered before the list is emptied, and the method relies on RemoveAllOptions leaving the
// entries alive, since it goes on to use them.
void CStatisticsLedger::SortCountryList()
{
  auto* list = FindList(GetChartOptions(), "chart_country_listbox");
  std::vector<CChartCountryEntry*> entries = EntriesOf<CChartCountryEntry>(list);
  const auto name = [](const CChartCountryEntry* entry)
  {
    const CCountry* country = CountryAt(entry->GetCountry());
    return country != nullptr ? country->GetName() : CString();
  };
  SortByName(entries, name);
  if (list == nullptr)
    return;
  list->RemoveAllOptions();
  for (CChartCountryEntry* entry : entries)
  {
    const CCheckBox* box = entry->GetBox();
    const bool ticked = box != nullptr && box->IsChecked();
    // The literals are split because C is a hexadecimal digit: written together, it would be read
    // as part of the \xA7 escape instead of as the letter after that byte.
    if (CTextBox* text = entry->GetWindow() != nullptr ? entry->GetWindow()->GetTextBox("country_name") : nullptr)
      text->SetText(CString(ticked ? "\xA7" "Y" : "\xA7" "C") + name(entry) + "\xA7" "W");
    list->AddOption(entry, false);
  }
  list->Relayout();
}

void CStatisticsLedger::RunChartRefresh()
{
  if (m_Chart.refresh != nullptr)
    (this->*m_Chart.refresh)();
}

// Steps back by a whole span and stops at 0: with a span of 12 the start goes from 24 to 12 to 0.
// The chart is redrawn even if the start did not move.
void CStatisticsLedger::HistoryBack()
{
  if (m_Chart.windowStart >= m_Chart.windowSpan)
    m_Chart.windowStart -= m_Chart.windowSpan;
  RunChartRefresh();
}

void CStatisticsLedger::HistoryForward()
{
  const CCountry* own = GetPlayerCountry(m_Controller);
  const int64_t entries = own != nullptr ? static_cast<int64_t>(own->GetProgressHistory().size()) : 0;
  // Moves on only while records remain beyond the window: with 30 records and a span of 12 the
  // start goes 0, 12, 24 and stays, as 24 + 12 is not below 30. The player's progress history sets
  // this limit whichever chart is open.
  if (int64_t{m_Chart.windowStart} + m_Chart.windowSpan < entries)
    m_Chart.windowStart += m_Chart.windowSpan;
  RunChartRefresh();
}

// The loss refreshes pick their counter by the manpower flag, 0 if it is set and 1 if not. Both
// flags are written on each switch, so exactly one of them is true afterwards.
void CStatisticsLedger::ShowManpowerLosses()
{
  m_Chart.manpower = true;
  m_Chart.equipment = false;
  RunChartRefresh();
}

void CStatisticsLedger::ShowEquipmentLosses()
{
  m_Chart.manpower = false;
  m_Chart.equipment = true;
  RunChartRefresh();
}

// Picks a round distance between scale values, close to maximum / intervals. A 0 in either counts
// as 1, which avoids a division by zero. A quotient below 5 gives 1, and one from 5 to 9 gives 5.
int32_t CStatisticsLedger::GetScaleStep(int32_t maximum, int32_t intervals)
{
  const int32_t raw = (maximum != 0 ? maximum : 1) / (intervals != 0 ? intervals : 1);
  if (raw < 5)
    return 1;
  if (raw < 10)
    return 5;
  // Each band rounds to the nearest multiple of its unit: 25 gives (25 + 5) / 10 * 10 = 30, and
  // 140 gives (140 + 50) / 100 * 100 = 100. Rounding may reach the next band, as 96 gives 100.
  const struct
  {
    int32_t below;
    int32_t unit;
  } bands[] = {{100, 10}, {1000, 100}, {10000, 1000}};
  for (const auto& band : bands)
    if (raw < band.below)
      return (raw + band.unit / 2) / band.unit * band.unit;
  // From 10000 up the unit is 10000: 12000 gives 10000 and 15000 gives 20000. Adding 5000 in 64
  // bits keeps a quotient near the 32-bit limit from overflowing, and the rounded result fits
  // again.
  return static_cast<int32_t>((int64_t{raw} + 5000) / 10000 * 10000);
}

// Writes values upwards from 0, each with an arrow, until nine labels stand or the next would be
// 460 pixels or more above the corner. With maximum 100, 4 intervals and height 400 the step is 30
// and the offset grows by 30 * 400 / 100 = 120: labels 0, 30, 60 and 90, then 480 ends the loop.
void CStatisticsLedger::DrawVerticalScale(const SLedgerChartScale& scale)
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  if (gui == nullptr)
    return;
  const int32_t intervals = scale.intervals != 0 ? scale.intervals : 1;
  const int32_t maximum = scale.maximum != 0 ? scale.maximum : 1;
  const int32_t step = GetScaleStep(maximum, intervals);
  KLOG(LOG_RANDOM) << "DrawVerticalScale " << intervals << " " << step << " " << scale.height << std::endl;
  const CPoint<int32_t> screen = ScreenSize(m_Controller);
  int64_t offset = 0;
  int64_t value = 0;
  for (int32_t i = 1; i < 10;)
  {
    CTextBox* label = gui->CreateTextBox(scale.textType);
    if (label == nullptr)
      return;
    label->SetText(CString(std::to_string(value)));
    // The size is read after SetText, because the width of this number decides how far left the
    // label starts.
    const auto [w, h] = TextSize(label);
    const int32_t y = screen.y / 2 - h - static_cast<int32_t>(offset) - 6;
    label->SetPosition(PackPosition(m_Chart.originX + screen.x / 2 - w - 40, m_Chart.originY + y));
    label->Show();
    m_Chart.texts.push_back(label);
    if (CIcon* arrow = gui->CreateIcon("stat_arrow_left", nullptr))
    {
      arrow->SetPosition(PackPosition(m_Chart.originX + screen.x / 2 - w - 2, m_Chart.originY + y));
      arrow->Show();
      m_Chart.icons.push_back(arrow);
    }
    ++i;
    offset += int64_t{step} * scale.height / maximum;
    KLOG(LOG_RANDOM) << "  " << i << " " << offset << " " << maximum << std::endl;
    if (offset >= 460)
      break;
    value += step;
  }
}

// Places a circle on the points of one line. k starts at 1, because the line begins at the axis
// with a 0 of its own that gets no circle. Markers and values are paired by index, and the surplus
// of a longer list is ignored.
void CStatisticsLedger::DrawPointMarkers(const SLedgerMarkers& markers)
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  if (gui == nullptr)
    return;
  const CPoint<int32_t> screen = ScreenSize(m_Controller);
  for (size_t k = 1; k <= markers.markers.size() && k <= markers.values.size(); ++k)
  {
    const int32_t value = markers.values[k - 1];
    // A value of 0 or less has no circle, but k still advances, so later circles stay in their
    // columns.
    if (value <= 0)
      continue;
    // This box gets no text and is not shown; it serves only to measure. It is stored so that
    // ReleaseChartDrawing releases it with the rest.
    CTextBox* measure = gui->CreateTextBox(markers.textType);
    if (measure != nullptr)
      m_Chart.texts.push_back(measure);
    const auto [w, h] = TextSize(measure);
    CIcon* circle = gui->CreateIcon("stat_circle", nullptr);
    if (circle == nullptr)
      continue;
    const SLedgerPointMarker& marker = markers.markers[k - 1];
    const int32_t iconWidth = PackedX(circle->GetSpriteSize());
    // Each point lies spacing + 1 further right: with a spacing of 49 the third is 150 from the
    // corner, before the offsets for text and icon.
    const int32_t x = (markers.spacing + 1) * static_cast<int32_t>(k) + screen.x / 2 - w - 10 + iconWidth / 2;
    const int32_t y = screen.y / 2 - h - marker.height - 20;
    circle->SetPosition(PackPosition(static_cast<int16_t>(m_Chart.originX + x), static_cast<int16_t>(m_Chart.originY + y)));
    circle->Show();
    circle->SetHighlight(marker.colour);
    circle->SetUserValue(value);
    circle->Scale(0.6f);
    m_Chart.icons.push_back(circle);
  }
}

void CStatisticsLedger::DrawTimeLabels(const SLedgerTimeLabels& labels)
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  if (gui == nullptr)
    return;
  const CPoint<int32_t> screen = ScreenSize(m_Controller);
  // The first label belongs to the first recorded point, not to the corner, so the offset starts
  // at one spacing.
  int32_t offset = labels.spacing;
  for (const CString& text : labels.labels)
  {
    CTextBox* label = gui->CreateTextBox(labels.textType);
    if (label == nullptr)
      return;
    label->SetText(text);
    const auto [w, h] = TextSize(label);
    const int32_t x = offset + screen.x / 2 - w - 24;
    label->SetPosition(PackPosition(m_Chart.originX + x, m_Chart.originY + screen.y / 2 - h + 10));
    label->Show();
    m_Chart.texts.push_back(label);
    if (CIcon* arrow = gui->CreateIcon("stat_arrow_down", nullptr))
    {
      arrow->SetPosition(PackPosition(m_Chart.originX + x + w / 2 - 10, m_Chart.originY + screen.y / 2 - h));
      arrow->Show();
      m_Chart.icons.push_back(arrow);
    }
    offset += labels.spacing;
  }
}

// Reads the key as a four-digit year followed by two digits: 194107 gives 1941 and a rest of 7,
// hence 1941/7, while 194100 has a rest of 0 and gives just 1941. A label already listed is not
// added again, so several series share one set.
void CStatisticsLedger::AddTimeLabel(int32_t key, std::vector<CString>& labels)
{
  const std::string digits = std::to_string(key);
  int32_t year = 0;
  for (size_t i = 0; i < digits.size() && i < 4; ++i)
    year = digits[i] >= '0' && digits[i] <= '9' ? year * 10 + (digits[i] - '0') : year;
  const int64_t rest = int64_t{key} - int64_t{year} * 100;
  const CString label = rest == 0 ? CString(std::to_string(year)) : CString(std::to_string(year) + "/" + std::to_string(rest));
  if (std::find(labels.begin(), labels.end(), label) == labels.end())
    labels.push_back(label);
}

// Negative icon numbers count as 0, and numbers past the palette start again at its first colour,
// so no icon number leads outside it.
const CColor& CStatisticsLedger::GetFactionColour(int32_t icon) const
{
  // The model keeps no faction colours: the series palette by icon number stands in.
  return PALETTE[static_cast<size_t>(std::max(icon, 0)) % PALETTE.size()];
}

// Each series gets its own icon, stored at once so that it is released even if the series is not
// drawn. One set of labels and one scale serve all series: after the loop visible belongs to the
// last series that got an icon, spacing and height to the last one drawn.
void CStatisticsLedger::DrawChart(const std::vector<SChartSeries>& series, int32_t maximum)
{
  ReleaseChartDrawing();
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  const CPoint<int32_t> screen = ScreenSize(m_Controller);
  std::vector<CString> labels;
  int32_t visible = 0;
  int32_t spacing = 0;
  int32_t height = 0;
  for (const SChartSeries& line : series)
  {
    CIcon* icon = gui != nullptr ? gui->CreateIcon(LINE_TYPE, nullptr) : nullptr;
    if (icon == nullptr)
      continue;
    m_Chart.icons.push_back(icon);
    const uint32_t place = icon->GetPosition();
    icon->SetPosition(PackPosition(screen.x / 2 - PackedX(place), screen.y / 2 - PackedY(place)));
    icon->Show();
    auto* drawing = dynamic_cast<CLineChart*>(icon->GetSprite());
    // Marker heights are scaled to the sprite's own maximum. 100 stands in if there is no such
    // sprite or its maximum is 0, which also avoids dividing by 0.
    const float range = drawing != nullptr && drawing->GetMaximum() != 0.0f ? drawing->GetMaximum() : 100.0f;
    const uint32_t size = icon->GetSpriteSize();
    const int32_t lineWidth = PackedX(size);
    const int32_t lineHeight = PackedY(size);
    // The line starts with a 0 at the axis, and the colours begin with an entry for it, so both
    // vectors stay the same length.
    std::vector<float> values{0.0f};
    std::vector<uint32_t> colours{line.colour.ToArgb()};
    SLedgerMarkers markers{TIME_TEXT, {}, {}, 0};
    visible = 0;
    int32_t count = 0;
    for (const SChartPoint& point : line.points)
    {
      ++count;
      // count starts at 1, so a start of 0 with a span of 12 keeps points 1 to 12. A start of 12
      // keeps points 12 to 24, so the last point of one window is also the first of the next.
      if (count < m_Chart.windowStart || count > m_Chart.windowStart + m_Chart.windowSpan)
        continue;
      AddTimeLabel(point.key, labels);
      values.push_back(point.percent);
      colours.push_back(line.colour.ToArgb());
      // Pixels above the axis: with a sprite 400 high, a range of 100 and a percentage of 25 the
      // marker stands at 100.
      markers.markers.push_back(
          {static_cast<int32_t>(static_cast<float>(lineHeight) * point.percent / range), line.colour});
      markers.values.push_back(point.value);
      ++visible;
    }
    // An undrawn series has already added its time labels, but it gets no line or markers and
    // leaves spacing and height as they were.
    if (!line.drawn)
      continue;
    if (drawing != nullptr)
    {
      drawing->SetValues(values, colours);
      m_Chart.lines.push_back(drawing);
    }
    // The + 1 keeps the division valid when no point falls in the window; 600 pixels with 11
    // points give 50.
    spacing = lineWidth / (visible + 1);
    height = lineHeight;
    markers.spacing = spacing;
    DrawPointMarkers(markers);
  }
  if (visible > 0)
  {
    DrawTimeLabels({TIME_TEXT, labels, spacing, CHART_TEXT});
    DrawVerticalScale({TIME_TEXT, 0, maximum, visible + 1, height, CHART_TEXT});
  }
}

// The options are built before the first refresh, because they set the axis origin and the
// selection that the drawing reads. windowStart goes back to 0 so that a page opens at the first
// records, not where the last page was left.
void CStatisticsLedger::BuildLineChartPage(const char* title, const CColor& colour, LedgerChartRefresh refresh)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  SetHeader(title);
  ShowElement(window->GetIcon("ledger_overlay"), false);
  if (CFixedWindow* options = GetChartOptions())
    options->Show();
  BuildLineChartOptions(colour, refresh);
  m_Chart.windowStart = 0;
  (this->*refresh)();
  // From here on the paging and loss buttons redraw this page; until this line m_Chart still holds
  // whatever refresh was recorded before.
  m_Chart.refresh = refresh;
  m_Chart.windowStart = 0;
}

// --- Rating charts: the countries' monthly progress records ---

void CStatisticsLedger::DrawRatingChart(size_t slot, bool thousandths, int32_t start)
{
  // A slot past the end of the record's values stands for its count, so one method serves ratings
  // and plain counts.
  const auto valueOf = [slot](const CCountry::SProgressRecord& record)
  { return slot < record.values.size() ? record.values[slot].GetRaw() : record.count; };
  const std::vector<const CCountry*> chosen = CountriesAt(m_Chart.selected);
  // The maximum covers the whole history of the chosen countries, not just the window, so the
  // scale does not jump while paging.
  int32_t maximum = start;
  for (const CCountry* country : chosen)
    for (const auto& [key, record] : country->GetProgressHistory())
      maximum = std::max(maximum, valueOf(record));
  std::vector<SChartSeries> series;
  for (const CCountry* country : chosen)
  {
    SChartSeries line{country->GetColor(), {}, true};
    for (const auto& [key, record] : country->GetProgressHistory())
    {
      const int32_t value = valueOf(record);
      // A maximum of 0 leaves every point at 0.
      const float percent =
          maximum == 0 ? 0.0f
          : thousandths
              ? static_cast<float>(static_cast<double>(value) / 1000.0 / (static_cast<double>(maximum) / 1000.0) * 100.0)
              : static_cast<float>(static_cast<double>(value) * 100.0 / maximum);
      // The percentage uses the full value, but the marker value is cut to whole units. Against a
      // maximum of 5000, 2500 gives 50 percent and value 2, while 500 gives 10 percent and value
      // 0, for which DrawPointMarkers sets no circle.
      line.points.push_back({key, percent, thousandths ? value / 1000 : value});
      if (slot == 1)
        KLOG(LOG_RANDOM) << " " << country->GetName().GetString() << " " << CString(static_cast<float>(value) / 1000.0f).GetString()
                         << "/" << CString(percent, 2).GetString() << std::endl;
    }
    series.push_back(std::move(line));
  }
  DrawChart(series, thousandths ? maximum / 1000 : maximum);
}

void CStatisticsLedger::RefreshEcoVictoryChart() { DrawRatingChart(0, true, 0); }

void CStatisticsLedger::RefreshMilVictoryChart() { DrawRatingChart(1, true, 0); }

// Draws plain numbers, not thousandths. The start of 1 keeps the maximum above 0 even if no chosen
// country has anything to show.
void CStatisticsLedger::RefreshSpaceTechChart() { DrawRatingChart(3, false, 1); }

namespace
{
// A faction's members' records summed by key: the first three slots of the progress records, or the loss
// records' counters.
std::map<int32_t, int64_t> FactionRatings(const CFaction* faction)
{
  // Membership is the present one: a country's older records count for the faction it is in now. A
  // month missing from one member's records simply adds nothing for that member.
  std::map<int32_t, int64_t> totals;
  for (const CCountry* country : Countries())
    if (country != nullptr && country->GetFaction() == faction)
      for (const auto& [key, record] : country->GetProgressHistory())
        totals[key] += int64_t{record.values[0].GetRaw()} + record.values[1].GetRaw() + record.values[2].GetRaw();
  return totals;
}

std::map<int32_t, int64_t> FactionLosses(const CFaction* faction, size_t counter)
{
  std::map<int32_t, int64_t> totals;
  for (const CCountry* country : Countries())
    if (country != nullptr && country->GetFaction() == faction)
      for (const auto& [key, record] : country->GetCountryLoss())
        totals[key] += record.counters[counter];
  return totals;
}

// Sums are held in 64 bits but a chart point takes 32, so a value outside that range stops at the
// limit instead of wrapping round.
int32_t Clamped(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

std::vector<CFaction*> Factions()
{
  std::vector<CFaction*> factions;
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (CFaction* faction : state->GetFactions())
      if (faction != nullptr)
        factions.push_back(faction);
  return factions;
}
} // namespace

void CStatisticsLedger::RefreshFactionVictoryChart()
{
  // The maximum is in rounded whole units while the sums are in thousandths, hence the division by
  // 1000 before they are compared. m_Chart.selected plays no part, as every faction is drawn.
  int32_t maximum = 0;
  for (const CFaction* faction : Factions())
    for (const auto& [key, sum] : FactionRatings(faction))
      maximum = std::max(maximum, CFixedPoint::FromRaw(Clamped(sum)).GetRounded());
  std::vector<SChartSeries> series;
  for (const CFaction* faction : Factions())
  {
    SChartSeries line{GetFactionColour(faction->GetIcon()), {}, true};
    for (const auto& [key, sum] : FactionRatings(faction))
    {
      const float percent = maximum == 0 ? 0.0f : static_cast<float>(static_cast<double>(sum) / 1000.0 / maximum * 100.0);
      line.points.push_back({key, percent, Clamped(sum / 1000)});
      KLOG(LOG_RANDOM) << " " << faction->GetName().GetString() << " " << CString(static_cast<double>(sum) / 1000.0, 2).GetString()
                       << " " << CString(percent, 2).GetString() << " " << maximum << std::endl;
    }
    series.push_back(std::move(line));
  }
  DrawChart(series, maximum);
}

// --- Loss charts: the countries' monthly loss records ---

void CStatisticsLedger::RefreshCountryLossChart()
{
  const size_t counter = m_Chart.manpower ? 0 : 1;
  const std::vector<const CCountry*> chosen = CountriesAt(m_Chart.selected);
  // Collects the months of all chosen countries. Each series gets a point for every one, 0 where
  // it has no record, because DrawChart places points by position and not by key. If one country
  // has 194101 and 194102 and another only 194102, both get two points.
  std::map<int32_t, int32_t> keys;
  int32_t maximum = 0;
  for (const CCountry* country : chosen)
    for (const auto& [key, record] : country->GetCountryLoss())
    {
      keys.emplace(key, 0);
      maximum = std::max(maximum, record.counters[counter]);
    }
  std::vector<SChartSeries> series;
  for (const CCountry* country : chosen)
  {
    SChartSeries line{country->GetColor(), {}, true};
    for (const auto& [key, unused] : keys)
    {
      const auto found = country->GetCountryLoss().find(key);
      const int32_t value = found != country->GetCountryLoss().end() ? found->second.counters[counter] : 0;
      line.points.push_back({key, maximum != 0 ? static_cast<float>(static_cast<double>(value) * 100.0 / maximum) : 0.0f, value});
    }
    series.push_back(std::move(line));
  }
  DrawChart(series, maximum);
}

void CStatisticsLedger::RefreshFactionLossChart()
{
  const size_t counter = m_Chart.manpower ? 0 : 1;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const int32_t thisYear = state != nullptr ? state->GetCurrentDate().GetYear() * 100 : 0;
  const auto lossesOf = [counter, thisYear](const CFaction* faction)
  {
    std::map<int32_t, int64_t> totals = FactionLosses(faction, counter);
    // A faction without loss records gets a single 0 for the current year, in 1941 under the key
    // 194100, so its series is not empty.
    if (totals.empty())
      totals.emplace(thisYear, 0);
    return totals;
  };
  int64_t maximum = 0;
  for (const CFaction* faction : Factions())
    for (const auto& [key, sum] : lossesOf(faction))
      maximum = std::max(maximum, sum);
  std::vector<SChartSeries> series;
  for (const CFaction* faction : Factions())
  {
    SChartSeries line{GetFactionColour(faction->GetIcon()), {}, true};
    for (const auto& [key, sum] : lossesOf(faction))
      line.points.push_back(
          {key, maximum != 0 ? static_cast<float>(static_cast<double>(sum) * 100.0 / static_cast<double>(maximum)) : 0.0f, Clamped(sum)});
    series.push_back(std::move(line));
  }
  DrawChart(series, Clamped(maximum));
}

// --- Nuclear charts: the countries' monthly nuclear records ---

void CStatisticsLedger::DrawNuclearChart(size_t first, bool warheads)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Adds up to three neighbouring slots beginning at first; a shorter record ends the sum early
  // instead of being read past its end.
  const auto sumOf = [first](const std::vector<int32_t>& record)
  {
    int64_t sum = 0;
    for (size_t slot = first; slot < first + 3 && slot < record.size(); ++slot)
      sum += record[slot];
    return sum;
  };
  const std::vector<const CCountry*> chosen = CountriesAt(m_Chart.selected);
  std::map<int32_t, float> keys;
  int64_t maximum = 0;
  for (const CCountry* country : chosen)
    for (const auto& [key, record] : country->GetNuclearForces().GetMonthlyRecords())
    {
      keys.emplace(key, 0.0f);
      maximum = std::max(maximum, sumOf(record) * 1000);
    }
  const int32_t thisMonth = state != nullptr ? CNuclearForces::GetMonthKey(state->GetCurrentDate()) : 0;
  std::vector<SChartSeries> series;
  for (const CCountry* country : chosen)
  {
    if (warheads)
      KLOG(LOG_RANDOM) << "RefreshNuclearWarheadsChart " << country->GetName().GetString() << std::endl;
    // The key map is shared by all countries, so the values of the one before are wiped while the
    // months stay.
    for (auto& [key, value] : keys)
      value = 0.0f;
    for (const auto& [key, record] : country->GetNuclearForces().GetMonthlyRecords())
      keys[key] = static_cast<float>(static_cast<double>(sumOf(record) * 1000) / 1000.0);
    // A month without a record (or with nothing) shows the month before.
    float running = 0.0f;
    for (auto& [key, value] : keys)
    {
      // Sums of 0, 4, 0, 6 become 0, 4, 4, 6.
      if (value == 0.0f)
        value = running;
      running = value;
    }
    // Carries the last figure on to the current month. emplace leaves a value already there, and
    // once added the key stays for the following countries, which fill it in the pass above, so
    // all series cover the same months.
    keys.emplace(thisMonth, running);
    SChartSeries line{country->GetColor(), {}, true};
    bool any = false;
    const double whole = static_cast<double>(maximum) / 1000.0;
    for (const auto& [key, value] : keys)
    {
      any = any || value > 0.0f;
      const float percent = whole != 0.0 ? static_cast<float>(static_cast<double>(value) / whole * 100.0) : 0.0f;
      line.points.push_back({key, percent, static_cast<int32_t>(value)});
      if (warheads)
        KLOG(LOG_RANDOM) << " " << country->GetName().GetString() << CString(value, 2).GetString() << " "
                         << CString(CFixedPoint::FromRaw(Clamped(maximum)), 2).GetString() << std::endl;
    }
    // On the warhead chart a country with nothing in any month gets no line; on the other nuclear
    // chart it is drawn flat at 0.
    line.drawn = !warheads || any;
    series.push_back(std::move(line));
  }
  DrawChart(series, Clamped(maximum / 1000));
}

// Sums the three slots from RECORD_ICBMS on; the flag also turns on the log lines.
void CStatisticsLedger::RefreshNuclearWarheadsChart() { DrawNuclearChart(CNuclearForces::RECORD_ICBMS, true); }

void CStatisticsLedger::RefreshNuclearPLChart() { DrawNuclearChart(CNuclearForces::RECORD_SILOS, false); }
