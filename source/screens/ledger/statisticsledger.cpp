/*
 * Runs the ledger window: it binds the buttons, switches between the pages and keeps each page's
 * sort choice. Page changes go through ShowPage, which releases the old content, resets the table
 * and slices, sets the header and lets BuildPage fill in the new page. ShowPage does not show a
 * table page by itself, so its callers follow it with ShowTablePage. Page objects also belong to
 * the GUI manager, so they are checked with it before being released. Close only hides the window
 * and sets a flag; the frames are released in the destructor.
 */
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/ledgertable.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "scene/2dobject.h"
#include "graphics/torgraphics.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/ledger/graphicaltableledger.h"
#include "screens/ledger/piechartledgergraphical.h"
#include "text/localisedtext.h"

#include <string>

// A page is known by its position here: m_Page, the saved sorts and the page numbers in the
// tooltip code all count the same way from 0. A title doesn't identify a page, since
// LEDGER_RESOURCES_TITLE stands at both 10 and 11. Moving an entry shifts every page after it.
const std::array<CStatisticsLedger::SPage, CStatisticsLedger::PAGE_COUNT> CStatisticsLedger::PAGES = {{
    {"ELEDGER_NATIONAL_STATISTICS", 0},
    {"ELEDGER_POP_STATISTICS", 0},
    {"Nation Statistics", 0},
    {"LEDGER_ALLARMIES_TITLE", 0},
    {"LEDGER_ALLNAVIES_TITLE", 0},
    {"LEDGER_ALLAIR_TITLE", 0},
    {"LEDGER_SPEC_BUILDINGS", 0},
    {"LEDGER_SUNK_SHIP", 0},
    {"LEDGER_PIE_FINANCIAL", 1},
    {"LEDGER_BUILDING_TITLE", 1},
    {"LEDGER_RESOURCES_TITLE", 1},
    {"LEDGER_RESOURCES_TITLE", 1},
    {"LEDGER_FACTORY_TITLE", 1},
    {"LEDGER_RESOURCES_GOODS", 1},
    {"LEDGER_LOGISTICS", 1},
    {"LEDGER_WORLDMARKET", 1},
    {"LEDGER_CONVOYS_TITLE", 1},
    {"LEDGER_POLITICIANS_TITLE", 2},
    {"LEDGER_PIE_VOTINGS", 2},
    {"LEDGER_BRIGADE_TITLE", 3},
    {"LEDGER_SHIP_TITLE", 3},
    {"LEDGER_PLANE_TITLE", 3},
    {"LEDGER_NUCLEAR_FORCES_TITLE", 3},
    {"LEDGER_LANDMODELS_TITLE", 3},
    {"LEDGER_AIRMODELS_TITLE", 3},
    {"LEDGER_NAVALMODELS_TITLE", 3},
    {"LEDGER_COMPLEXMODELS_TITLE", 3},
    {"LEDGER_BRIGADE_STATS", 3},
    {"LEDGER_SHIP_STATS", 3},
    {"LEDGER_PLANE_STATS", 3},
    {"LEDGER_LAND_COMMMANDER", 3},
    {"LEDGER_SEA_COMMMANDER", 3},
    {"LEDGER_AIR_COMMMANDER", 3},
    {"LEDGER_PIE_ALL", 3},
    {"LEDGER_PIE_LAND", 3},
    {"LEDGER_PIE_AIR", 3},
    {"LEDGER_PIE_NAVAL", 3},
    {"LEDGER_UNIT_MAINTENANCE", 3},
    {"LEDGER_WAR_LOSSES", 4},
    {"LEDGER_GREAT_BATTLES", 4},
    {"LEDGER_COUNTRY_LOSSES", 4},
    {"LEDGER_LINE_COUNTRY_LOSS", 4},
    {"LEDGER_LINE_FACTION_LOSS", 4},
    {"LEDGER_NUCLEAR_LOSSES", 4},
    {"LEDGER_LINE_MIL_VICTORY", 4},
    {"LEDGER_LINE_ECO_VICTORY", 4},
    {"LEDGER_LINE_FACTION_VICTORY", 4},
    {"LEDGER_LINE_NUCLEAR_WH", 4},
    {"LEDGER_LINE_NUCLEAR_PL", 4},
    {"LEDGER_LINE_SPACE_TECH", 4},
}};

const std::array<CColor, 16> CStatisticsLedger::PALETTE = {{
    {1.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 1.0f},
    {0.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.6f, 0.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.5f, 1.0f},
    {0.0f, 1.0f, 0.5f, 1.0f},
    {0.5f, 0.5f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.5f, 1.0f},
    {0.2f, 0.2f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.2f, 1.0f},
    {1.0f, 0.2f, 0.2f, 1.0f},
    {0.6f, 0.0f, 0.2f, 1.0f},
    {0.0f, 0.5f, 0.5f, 1.0f},
    {1.0f, 0.0f, 0.2f, 1.0f},
}};

CStatisticsLedger::CStatisticsLedger(CInGameScreen* controller, int32_t page, LedgerSorts& sorts)
    : m_Controller(controller), m_Page(page), m_Sorts(sorts), m_Frame(controller, WINDOW_TYPE),
      m_TopColour(controller, TOP_COLOUR_TYPE)
{
  if (m_TopColour.Create() != nullptr)
    m_TopColour.ShowInFront();
  CFixedWindow* window = m_Frame.Create();
  // Without a window nothing is bound or built. The other methods cope with this by checking
  // GetWindow.
  if (window == nullptr)
    return;
  CButtonBindings& bindings = m_Frame.GetBindings();
  const std::pair<const char*, CButtonObserver*> buttons[] = {
      {"next_button", &m_NextObserver},         {"previous_button", &m_PreviousObserver},
      {"close_button", &m_CloseObserver},       {"ledger_overview", &m_OverviewObserver},
      {"ledger_economy", &m_EconomyObserver},   {"ledger_misc", &m_MiscObserver},
      {"ledger_military", &m_MilitaryObserver}, {"ledger_history", &m_HistoryObserver}};
  for (const auto& [name, observer] : buttons)
    bindings.Attach(window, name, *observer);
  if (CFixedWindow* options = window->GetWindow("linechart_options"))
  {
    const std::pair<const char*, CButtonObserver*> chartButtons[] = {
        {"linechart_prev_page", &m_ChartBackObserver},
        {"linechart_next_page", &m_ChartForwardObserver},
        {"linechart_mp_button", &m_ManpowerObserver},
        {"linechart_eq_button", &m_EquipmentObserver}};
    for (const auto& [name, observer] : chartButtons)
      bindings.Attach(options, name, *observer);
  }
  // Wider screens show more time points at once.
  if (controller != nullptr && controller->GetGraphics() != nullptr)
  {
    CPoint<int32_t> screen;
    controller->GetGraphics()->GetScreenSize(screen);
    // Eight points up to a width of 1024, then one more for each full 100 pixels: 1280 gives 10
    // and 1920 gives 16.
    m_Chart.windowSpan = screen.x <= 1024 ? 8 : (screen.x - 1024) / 100 + 8;
  }
  if (CFixedWindow* graph = window->GetWindow("graph_background"))
  {
    bindings.Attach(graph, "prev_graph_button", m_PreviousGraphObserver);
    bindings.Attach(graph, "next_graph_button", m_NextGraphObserver);
    graph->Hide();
    HideChild("no_graph_data");
  }
  SetSkinBackground();
  ShowPage(m_Page);
  ShowTablePage();
}

// The page content goes before the frame, so that its controls are released while the window still
// exists.
CStatisticsLedger::~CStatisticsLedger()
{
  m_TopColour.Hide();
  m_TopColour.Release();
  ClearPageContent();
  m_Frame.Release();
}

void CStatisticsLedger::SetSkinBackground() const
{
  CFixedWindow* window = GetWindow();
  const CCountry* country = GetPlayerCountry(m_Controller);
  CIcon* skin = window != nullptr ? window->GetIcon("bg_countryskin") : nullptr;
  if (skin == nullptr || country == nullptr)
    return;
  const CString path = CString("gfx/interface/skins/country_bg_") + country->GetCountryTag().GetTag() + ".dds";
  // Checked before the icon is touched, so a country without a skin file keeps the background the
  // layout gave it.
  if (!VirtualFileSystem::Exists(path))
    return;
  // The sprite type is set before the sprite is fetched, so that the texture goes to the sprite of
  // the new type.
  skin->SetSpriteType(COUNTRY_SKIN_TYPE);
  if (C2dObject* sprite = skin->GetSprite())
    sprite->SetTextureName(path);
  if (window->IsVisible())
    skin->Show();
}

void CStatisticsLedger::OnSortChosen(const CString& column, bool ascending)
{
  // A page outside the table has no slot, so its choice is dropped. The slots are the 50 of
  // LedgerSorts, and PAGE_COUNT must not exceed that.
  if (m_Page >= 0 && m_Page < PAGE_COUNT)
    m_Sorts[static_cast<size_t>(m_Page)] = {column, ascending};
}

void CStatisticsLedger::ApplySavedSort(CLedgerTable& table, const CString& defaultColumn) const
{
  const SLedgerSort* saved = m_Page >= 0 && m_Page < PAGE_COUNT ? &m_Sorts[static_cast<size_t>(m_Page)] : nullptr;
  // An empty column name means the player hasn't sorted this page yet: the default column is used,
  // ascending.
  if (saved == nullptr || saved->column.IsEmpty())
    table.SortByColumn(defaultColumn, true);
  else
    table.SortByColumn(saved->column, saved->ascending);
}

void CStatisticsLedger::ClearPageContent()
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  // The manager may have deleted a page object already, which would leave a dangling pointer here.
  // Only objects it still knows are released, but the pointers are cleared in either case.
  const auto known = [gui](const CGuiObject* object) { return object != nullptr && gui != nullptr && gui->IsKnownObject(object); };
  if (known(m_TablePage))
    m_TablePage->Release();
  m_TablePage = nullptr;
  // Taken by reference so that the null is written into m_Pies itself and not into a copy.
  for (CPieChartLedgerGraphical*& pie : m_Pies)
  {
    if (known(pie))
      pie->Release();
    pie = nullptr;
  }
  ReleaseChartDrawing();
  ReleaseChartAxes();
  // Dropped so that the next page does not inherit the refresh of this one.
  m_Chart.refresh = nullptr;
}

void CStatisticsLedger::ShowTablePage() const
{
  if (m_TablePage != nullptr)
    m_TablePage->Show();
}

CString CStatisticsLedger::GetYesNoText(bool flag) { return GetLocalised(flag ? "LEDGER_YES" : "LEDGER_NO"); }

// The name may belong to one of four kinds of element, tried in turn, and the first one found is
// hidden.
void CStatisticsLedger::HideChild(const char* name) const
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  CGuiObject* element = window->GetWindow(name);
  if (element == nullptr)
    element = window->GetCheckBox(name);
  if (element == nullptr)
    element = window->GetInstantTextBox(name);
  if (element == nullptr)
    element = window->GetTextBox(name);
  ShowElement(element, false);
}

void CStatisticsLedger::Open()
{
  m_Frame.ShowInFront();
  for (const char* name : {"graph_background", "linechart_options", "no_graph_data"})
    HideChild(name);
  ShowPage(m_Page);
  ShowTablePage();
}

// Rebuilds the current page without losing the player's place. Scroll position, sort column and
// direction are read first, because ShowPage releases the table page and resets the table that
// hold them.
void CStatisticsLedger::Refresh()
{
  float scroll = 0.0f;
  // Stays 0 without a table page, and becomes -1 when there is one but it has no scrollbar.
  if (m_TablePage != nullptr)
    scroll = m_TablePage->GetScrollbar() != nullptr ? m_TablePage->GetScrollbar()->GetValue() : -1.0f;
  const bool sorted = m_Table != nullptr;
  const CString column = sorted ? m_Table->GetSortColumn() : CString();
  const bool ascending = sorted && m_Table->IsAscending();
  ShowPage(m_Page);
  ShowTablePage();
  if (m_TablePage != nullptr && m_TablePage->GetScrollbar() != nullptr)
    m_TablePage->GetScrollbar()->SetValue(scroll, true, true);
  // The rebuilt page already has its rows in the order BuildPage gave them. Sorting the table
  // doesn't move those rows, so they are cleared and made again. Skipped when there was no table
  // before or there is none now.
  if (m_Table != nullptr && sorted)
  {
    m_Table->SortByColumn(column, ascending);
    if (m_TablePage != nullptr)
    {
      m_TablePage->ClearRows();
      m_TablePage->BuildRows();
      m_TablePage->Show();
    }
  }
}

void CStatisticsLedger::ShowPage(int32_t page)
{
  m_Page = page;
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // Pages count from 0 but are shown from 1. The literal is split because C is a hex digit:
  // "\xA7C" would be read as one longer escape and not as the byte A7 followed by the letter.
  SetElementText(window, "page_number", CString("\xA7" "C") + CString(std::to_string(page + 1)) + "\xA7" "W");
  ClearPageContent();
  HideChild("linechart_options");
  m_Table.reset();
  // Only after ClearPageContent, since the pies hold references to these lists and must be gone
  // first.
  for (std::unique_ptr<SLedgerPieSliceList>& slices : m_Slices)
    slices.reset();
  ShowElement(window->GetIcon("ledger_overlay"), true);
  HideChild("textbox_autosend");
  HideChild("checkbox_autosend");
  // An index outside the table leaves an empty page with a blank header. m_Page keeps that index,
  // and the next or previous step brings it back into range or nearer to it.
  if (page < 0 || page >= PAGE_COUNT)
  {
    SetElementText(window, "header", CString());
    return;
  }
  SetHeader(PAGES[static_cast<size_t>(page)].title);
  BuildPage();
}

void CStatisticsLedger::ShowTab(size_t tab)
{
  // The tab is used as an index without a check, so the caller must pass one that TAB_PAGES has.
  ShowPage(TAB_PAGES[tab]);
  ShowTablePage();
}

void CStatisticsLedger::NextPage()
{
  // Wraps round: page 49 is followed by 0, and PreviousPage goes from 0 to 49.
  ShowPage(m_Page + 1 >= PAGE_COUNT ? 0 : m_Page + 1);
  ShowTablePage();
}

void CStatisticsLedger::PreviousPage()
{
  ShowPage(m_Page <= 0 ? PAGE_COUNT - 1 : m_Page - 1);
  ShowTablePage();
}

void CStatisticsLedger::RebuildForGraph()
{
  ShowPage(m_Page);
  ShowTablePage();
  // Has to come after ShowPage, which turns the overlay on each time it runs.
  if (CFixedWindow* window = GetWindow())
    ShowElement(window->GetIcon("ledger_overlay"), false);
}

// The object stays alive after this: content is released and both frames are hidden, while
// m_CloseRequested records that the ledger is finished with.
void CStatisticsLedger::Close()
{
  ClearPageContent();
  m_CloseRequested = true;
  m_Frame.Hide();
  m_TopColour.Hide();
}
