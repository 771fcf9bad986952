/*
 * Keeps the strip's window filled from the player's country and turns clicks on it into requests
 * to the screen. Reload is the centre: it drops the outliner, the observers and the old window,
 * builds new ones, and forgets the remembered date, flag and war list so that the next Update
 * writes them again. Elements are looked up by name at each use, and a missing window or element
 * is skipped. The statistics ledger lives apart from the window: closing it is only a request,
 * which DropClosedLedger carries out later, resuming a game the ledger had paused.
 */
#include "screens/topbar.h"

#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/construction.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "gui/torgui.h"
#include "log/logcategories.h"
#include "nuclear/doomsdayclock.h"
#include "politics/minister.h"
#include "scene/2dobject.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/ingamescreen_local.h"
#include "screens/ledger/statisticsledger.h"
#include "screens/outliner/outliner.h"
#include "screens/wariconentry.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "types/flagshield.h"

#include <array>
#include <cstdio>
#include <memory>

namespace
{
// The literal is split because F is a hex digit: written in one piece, the escape would take it in
// as part of the byte's value. The date's colour in Update is split for the same reason before its
// "b".
const char* const NEUTRAL = "\xA7" "F";
const char* const BAD = "\xA7" "H";
const char* const GOOD = "\xA7" "I";
// The frames stand for bad and good, not for down and up: falling dissent takes GOOD_FRAME, while
// a falling stock takes BAD_FRAME.
constexpr int32_t STEADY_FRAME = 1;
constexpr int32_t BAD_FRAME = 2;
constexpr int32_t GOOD_FRAME = 3;

// The file the window type "topbar" was read from; the reload is asked for under it.
// The map-view buttons, in the order of the side menus they open.
constexpr std::array<const char*, 6> VIEW_BUTTONS = {"button_viewprovinces", "button_viewarmy",   "button_viewair",
                                                     "button_viewnaval",     "button_viewcombat", "button_viewdeploy"};

// Called in the constructor's initialiser list, before the base class and m_Screen exist, so it
// works from the screen passed in. Without a GUI or the window type the name is empty.
CString TopBarFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CTopBar::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

// The value with the decimals, rounded half away from zero.
CString Fixed(CFixedPoint value, int decimals)
{
  // Raw values are thousandths, so decimals must be 0 to 3; a fourth division would bring scale to
  // 0 and the rounding below would divide by it.
  int64_t scale = 1000;
  for (int i = 0; i < decimals; ++i)
    scale /= 10;
  const int64_t raw = value.GetRaw();
  // Half a step is added away from zero before the division cuts toward zero. With two decimals
  // the scale is 10, so raw 1235 gives 1240 / 10 = 124, shown as 1.24, and raw -1235 gives -124.
  const int64_t rounded = (raw >= 0 ? raw + scale / 2 : raw - scale / 2) / scale;
  if (decimals == 0)
    return CString(std::to_string(rounded));
  int64_t unit = 1;
  for (int i = 0; i < decimals; ++i)
    unit *= 10;
  // The whole part keeps the sign except when it is 0, so "-" is then written by hand: raw -50
  // with one decimal rounds to -1, which is whole 0 and part 1, shown as -0.1. Raw -40 rounds to 0
  // and gets no sign.
  const int64_t whole = rounded / unit;
  const int64_t part = rounded < 0 ? -(rounded % unit) : rounded % unit;
  char text[48];
  // The part is padded with zeros to the number of decimals, or 1.05 would read as 1.5.
  std::snprintf(text, sizeof(text), "%s%lld.%0*lld", rounded < 0 && whole == 0 ? "-" : "",
                static_cast<long long>(whole), decimals, static_cast<long long>(part));
  return CString(text);
}

// The average of the fractions done in percent; a need of 0 counts as nothing done.
CFixedPoint AveragePercent(const std::vector<CFixedPoint>& fractions)
{
  // No fractions give 0 instead of a division by the size 0.
  if (fractions.empty())
    return CFixedPoint();
  int64_t sum = 0;
  for (const CFixedPoint fraction : fractions)
    sum += fraction.GetRaw();
  // Multiplied before dividing to keep the decimals: raw fractions 500 and 250 add up to 750, and
  // 750 * 100 / 2 = 37500, which is 37.5 percent. Each project weighs the same, whatever its size.
  return CFixedPoint::FromSaturatedRaw(sum * 100 / static_cast<int64_t>(fractions.size()));
}

CFixedPoint Fraction(CFixedPoint done, CFixedPoint need)
{
  // A need of 0 gives 0 and keeps the division below from failing.
  if (need.GetRaw() == 0)
    return CFixedPoint();
  // The product is taken in 64 bits, since a raw value times 1000 can leave 32 bits. 30 done of
  // 120 is 30000 * 1000 / 120000 = 250, that is 0.25. More done than needed gives a fraction above
  // 1; it is not cut to 1.
  return CFixedPoint::FromSaturatedRaw(int64_t{done.GetRaw()} * 1000 / need.GetRaw());
}

// The gross product: the three sectors' bases of the day.
CFixedPoint GDPTotal(const CCountry& country)
{
  const CCountryGDP& gdp = country.GetGDP();
  return gdp.GetBase(CCountryGDP::PRODUCTION) + gdp.GetBase(CCountryGDP::SERVICES) +
         gdp.GetBase(CCountryGDP::CONSUMPTION);
}

// What the three sector shares bring in less the country's GDP figure from GetGDP, which is read
// apart from the sum of bases in GDPTotal. Update uses the result twice, for the money's colour
// and icon and for the change shown beside the economy.
CFixedPoint DailyBalance(const CCountry& country)
{
  const CCountryGDP& gdp = country.GetGDP();
  // Money spent besides the GDP's own shares: nothing is spent so yet.
  const CFixedPoint expenses;
  return gdp.GetConsumptionShare() + gdp.GetServicesShare() + gdp.GetProductionShare() - (gdp.GetGDP() + expenses);
}
} // namespace

// The body runs after all members are initialised, so the observers that Reload attaches to the
// buttons already exist.
CTopBar::CTopBar(CInGameScreen& screen) : CReloadableInterface(TopBarFile(screen)), m_Screen(screen) { Reload(); }

CTopBar::~CTopBar()
{
  m_Ledger.reset();
  m_OutLiner.reset();
  DetachAll();
  // The GUI may have let go of the window before the bar goes, so the window is removed only while
  // the GUI still knows it.
  if (m_Window != nullptr && m_Screen.GetGui() != nullptr && m_Screen.GetGui()->IsKnownObject(m_Window))
    m_Window->Remove();
  m_Window = nullptr;
}

// The observers are members of the bar, so a button left with one would call into a destroyed
// object. Buttons the GUI no longer knows are skipped, because their pointers may not be followed.
void CTopBar::DetachAll()
{
  CGui* gui = m_Screen.GetGui();
  for (const SAttached& attached : m_Attached)
    if (gui != nullptr && gui->IsKnownObject(attached.button))
      attached.button->RemoveObserver(attached.observer);
  m_Attached.clear();
}

// A layout without the button is accepted and leaves that function without a control. Each pair is
// remembered so that DetachAll can undo it; an observer added in another way would stay on its
// button.
void CTopBar::Attach(const char* name, CButtonObserverGlue<CTopBar>& observer)
{
  CButton* button = m_Window != nullptr ? m_Window->GetButton(name) : nullptr;
  if (button == nullptr)
    return;
  button->AddObserver(&observer);
  m_Attached.push_back({button, &observer});
}

bool CTopBar::Reload()
{
  bool visible = false;
  // The outliner goes first and its covered flag with it, as the panel made at the end starts
  // afresh and must not be reopened on behalf of the old one.
  m_OutLiner.reset();
  m_OutLinerCovered = false;
  if (m_Window != nullptr)
  {
    // Read before the window is removed, to show or hide the new one alike. On the first call
    // there is no old window, so the bar starts hidden until Show.
    visible = m_Window->IsVisible();
    DetachAll();
    m_Window->Remove();
    m_Window = nullptr;
  }
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  // Without a window there is nothing to bind and no outliner is made; the other methods test for
  // this state.
  if (m_Window == nullptr)
    return true;
  const std::pair<const char*, CButtonObserverGlue<CTopBar>*> screens[] = {
      {"topbarbutton_economy", &m_Economy},   {"topbarbutton_diplo", &m_Diplomacy},
      {"topbarbutton_prod", &m_Production},   {"topbarbutton_tech", &m_Technology},
      {"topbarbutton_politics", &m_Politics}, {"topbarbutton_intelligence", &m_Intelligence}};
  for (const auto& [name, observer] : screens)
    Attach(name, *observer);
  Attach("topbar_menubutton", m_MainMenu);
  Attach("topbarbutton_statistics", m_Statistics);
  // Both the speed indicator and the pause background ask for a pause through the same observer.
  Attach("speed_indicator", m_Pause);
  Attach("pause_bg", m_Pause);
  // Only a machine that may steer the clock changes the speed.
  if (m_Screen.MaySteerTheClock())
  {
    Attach("button_speedup", m_Faster);
    Attach("button_speeddown", m_Slower);
  }
  else
    for (const char* name : {"button_speedup", "button_speeddown"})
      if (CButton* button = m_Window->GetButton(name))
        button->DisableAndSetFrame(1);
  SetFrame("topbar_outlinerbutton", 1);
  Attach("topbar_outlinerbutton", m_Outliner);
  for (const char* name : VIEW_BUTTONS)
    Attach(name, m_ViewButtons);
  m_Window->SetScope(SCOPE);
  if (visible)
    m_Window->Show();
  else
    m_Window->Hide();
  UpdatePauseButton();
  // The rebuilt window shows its texts anew.
  m_ShownDate = CTorDate();
  m_ShownTag = CCountryTag();
  // The new window's list has no entries yet; an empty record makes UpdateWars see a different
  // count and fill it when there are enemies.
  m_WarEntries.clear();
  m_OutLiner = std::make_unique<COutLiner>(m_Screen);
  return true;
}

void CTopBar::Show()
{
  if (m_Window != nullptr)
    m_Window->Show();
}

void CTopBar::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CTopBar::SetText(const char* name, const CString& text) const { SetElementText(m_Window, name, text); }

void CTopBar::SetFrame(const char* name, int32_t frame) const
{
  if (m_Window == nullptr)
    return;
  // Icons are tried before buttons, so where both bear the name only the icon changes.
  if (CIcon* icon = m_Window->GetIcon(name))
    icon->SetFrame(frame);
  else if (CButton* button = m_Window->GetButton(name))
    button->SetFrame(frame);
}

void CTopBar::ShowElement(const char* name, bool show) const
{
  if (m_Window == nullptr)
    return;
  // The kinds are tried in turn and the first match is taken, which lets callers name an element
  // without knowing its kind. The call at the end needs its "::" to reach the free function;
  // without it the name would mean this method.
  CGuiObject* element = m_Window->GetInstantTextBox(name);
  if (element == nullptr)
    element = m_Window->GetTextBox(name);
  if (element == nullptr)
    element = m_Window->GetIcon(name);
  if (element == nullptr)
    element = m_Window->GetButton(name);
  if (element == nullptr)
    element = m_Window->GetListbox(name);
  ::ShowElement(element, show);
}

void CTopBar::UpdateDoomsdayClock(int32_t value)
{
  // A value of 17 gives frame 1 and each step down gives the next frame, so 12 gives frame 6.
  if (m_Window != nullptr && m_Window->GetIcon("doomsday_clock") != nullptr)
    SetFrame("doomsday_clock", 18 - value);
}

void CTopBar::UpdatePauseButton() { SetFrame("pause_bg", m_Screen.IsPaused() ? 1 : 2); }

int32_t CTopBar::FormatStockpile(const CCountry& country, int32_t goods, CString& text) const
{
  const auto kind = static_cast<EGoods>(goods);
  const CFixedPoint income = country.GetDailyIncome(kind);
  const CFixedPoint expense = country.GetDailyExpense(kind);
  int32_t frame = STEADY_FRAME;
  text = NEUTRAL;
  // The trend compares the day's income with its expense, not today's stock with yesterday's;
  // equal figures leave it steady. The text is assigned afresh here, so a caller may pass the same
  // string again and again.
  if (income < expense)
  {
    text = BAD;
    frame = BAD_FRAME;
  }
  else if (expense < income)
  {
    text = GOOD;
    frame = GOOD_FRAME;
  }
  const CFixedPoint stock = country.GetPool().Get(goods);
  // The limit is in raw thousandths, so 99999 is still shown in full. A stock of 150000 has raw
  // 150000000; divided by 1000 that is raw 150000, or 150, shown as "150K".
  if (stock.GetRaw() <= LARGEST_PLAIN_STOCK)
    text += Fixed(stock, 0);
  else
    text += Fixed(CFixedPoint::FromRaw(stock.GetRaw() / 1000), 0) + "K";
  return frame;
}

void CTopBar::Update()
{
  // Done before the checks below, so that a closed ledger goes and the game resumes even when
  // there is no window or country.
  DropClosedLedger();
  CCountry* country = m_Screen.GetPlayerTag().GetCountry();
  if (m_Window == nullptr || country == nullptr)
    return;
  CString text;
  // A government in exile gets a dash for fuel and supplies, and their icons keep the frame they
  // had. The other figures are shown as usual.
  if (country->IsGovernmentInExile())
  {
    SetText("fuel_number", CString(BAD) + "-");
    SetText("supplies_number", CString(BAD) + "-");
  }
  else
  {
    SetFrame("icon_fuel", FormatStockpile(*country, GOODS_FUEL, text));
    SetText("fuel_number", text);
    SetFrame("icon_supplies", FormatStockpile(*country, GOODS_SUPPLIES, text));
    SetText("supplies_number", text);
  }

  const CFixedPoint balance = DailyBalance(*country);
  const char* colour = balance.GetRaw() < 0 ? BAD : balance.GetRaw() == 0 ? NEUTRAL : GOOD;
  SetFrame("icon_money", balance.GetRaw() < 0 ? BAD_FRAME : balance.GetRaw() == 0 ? STEADY_FRAME : GOOD_FRAME);
  const CFixedPoint money = country->GetPool().Get(GOODS_MONEY);
  SetText("money_number", CString(colour) + (money.GetRaw() <= LARGEST_PLAIN_STOCK
                                                 ? Fixed(money, 0)
                                                 : Fixed(CFixedPoint::FromRaw(money.GetRaw() / 1000), 0) + "K"));

  SetFrame("icon_uranium", FormatStockpile(*country, GOODS_URANIUM, text));
  SetText("uranium_number", text);
  SetText("gdp_number", FormatColouredValue(GDPTotal(*country).GetRounded(), NEUTRAL, NEUTRAL, false));
  SetText("prestige_number", CString(NEUTRAL) + Fixed(country->GetDiploInfluence(), 1));

  const CTorDate& date = CCurrentGameState::GetInstance()->GetCurrentDate();
  if (!(date == m_ShownDate))
  {
    SetText("DateText", CString("\xA7" "b") + date.Format("h :00 w d , w mw w y") + "\xA7" "W");
    m_ShownDate = date;
  }

  // The signs are turned round here: a negative change means falling dissent and takes the good
  // colour and frame. The colour follows the change, the number is the present level.
  const int32_t dissentChange = country->GetDailyDissentChange().GetRaw();
  SetFrame("icon_dissent", dissentChange < 0 ? GOOD_FRAME : dissentChange == 0 ? STEADY_FRAME : BAD_FRAME);
  SetText("dissent_number", CString(dissentChange < 0 ? GOOD : dissentChange == 0 ? NEUTRAL : BAD) +
                                Fixed(country->GetDissent(), 2));

  const CFixedPoint unity = country->GetNationalUnity();
  const int32_t unityRaw = unity.GetRaw();
  // Raw thousandths again: above 50 is good, 10 to 50 is neutral and below 10 is bad. The test
  // uses the exact value and the text the rounded one, so 50.4 is good yet reads "50%", while
  // exactly 50 is neutral.
  const char* unityColour = unityRaw > 50000 ? GOOD : unityRaw >= 10000 ? NEUTRAL : BAD;
  SetFrame("icon_national_unity", unityRaw > 50000 ? GOOD_FRAME : unityRaw >= 10000 ? STEADY_FRAME : BAD_FRAME);
  SetText("national_unity_number", CString(unityColour) + Fixed(unity, 0) + "%");
  SetText("manpower_number", FormatColouredValue(country->GetManpower().GetTruncated(), NEUTRAL, NEUTRAL, false));

  const CCountryTag tag = country->GetCountryTag();
  if (tag.GetIndex() != m_ShownTag.GetIndex())
  {
    if (CIcon* flag = m_Window->GetIcon("player_flag"))
    {
      // A sprite of another kind fails the cast and keeps its picture; the icon is shown either
      // way.
      if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
        shield->SetFlag(tag.GetIndex(), false);
      flag->Show();
    }
    m_ShownTag = tag;
  }

  const int32_t speed = CCurrentGameState::GetInstance()->GetSpeed();
  // Frame 1 is kept for the pause, so speed 0 starts at frame 2.
  SetFrame("speed_indicator", m_Screen.IsPaused() ? 1 : speed + 2);
  SetFrame("defcon", country->GetDefcon() + 2);
  SetText("prestige", CString(country->GetMajorRank()));
  SetText("population_number", CString(NEUTRAL) + FormatLargeNumber(country->GetTotalPopulation(), 2));
  // A balance of exactly 0 counts as good here, while the money number above shows it as neutral.
  SetText("economy_moneychange", CString(balance.GetRaw() < 0 ? BAD : GOOD) + Fixed(balance, 1) + "$");
  UpdateResearch(*country);
  UpdateProduction(*country);
  UpdateElection(*country);
  // Only the text is wanted for spies and satellites; the trend's frame is dropped.
  FormatStockpile(*country, GOODS_SPIES, text);
  SetText("int_spy_number", text);
  FormatStockpile(*country, GOODS_SATELLITES, text);
  SetText("int_sat_number", text);
  UpdateDoomsdayClock(CDoomsdayClock::Get());
  UpdateWars(*country);
  UpdateOutLiner();
}

void CTopBar::UpdateOutLiner()
{
  if (m_OutLiner == nullptr || m_OutLiner->GetWindow() == nullptr)
    return;
  // A country screen covers the map: the panel waits hidden and comes back with the map.
  const bool covered = m_Screen.IsAnyCountryViewOpen();
  // The flag marks a panel that was hidden here, so only that one is reopened. A panel the player
  // had closed before the country screen opened stays closed.
  if (covered && m_OutLiner->IsVisible())
  {
    m_OutLiner->GetWindow()->Hide();
    m_OutLinerCovered = true;
  }
  else if (!covered && m_OutLinerCovered)
  {
    m_OutLinerCovered = false;
    m_OutLiner->Open();
  }
  m_OutLiner->Refresh();
}

void CTopBar::UpdateResearch(CCountry& country)
{
  const std::vector<CTechnology*>& projects = country.GetCurrentResearch();
  if (projects.empty())
  {
    SetText("tech_progress_text", CString());
    SetFrame("tech_proj_icon", 1);
    for (const char* name : {"tech_progress", "tech_proj_text", "tech_progress_text"})
      ShowElement(name, false);
    return;
  }
  const CTechnologyStatus& status = country.GetTechnologyStatus();
  std::vector<CFixedPoint> fractions;
  for (const CTechnology* technology : projects)
  {
    const int32_t index = technology->GetIndex();
    // The work needed is the technology's cost times its time factor, and the progress is measured
    // against that product.
    fractions.push_back(Fraction(status.GetProgress(index), status.GetCost(index) * status.GetTimeFactor(index)));
  }
  const CFixedPoint percent = AveragePercent(fractions);
  SetFrame("tech_proj_icon", 2);
  // The bar's frame is cut down while the text is rounded: 99.6 percent gives frame 99 and reads
  // "100%".
  SetFrame("tech_progress", percent.GetTruncated());
  SetText("tech_progress_text", Fixed(percent, 0) + "%");
  SetText("tech_proj_text", CString(NEUTRAL) + CString(static_cast<int32_t>(projects.size())));
  for (const char* name : {"tech_progress", "tech_proj_text", "tech_progress_text"})
    ShowElement(name, true);
}

void CTopBar::UpdateProduction(const CCountry& country)
{
  std::vector<CFixedPoint> fractions;
  // Economy buildings and empty slots are left out, so the number shown is that of the fractions
  // gathered, not the length of the country's list.
  for (const CConstruction* construction : country.GetConstructions())
    if (construction != nullptr && !construction->IsEconomyBuilding())
      fractions.push_back(Fraction(construction->GetProgress(), construction->GetDuration()));
  if (fractions.empty())
  {
    SetText("arms_progress_text", CString());
    SetText("arms_proj_text", CString());
    SetFrame("arms_proj_icon", 1);
    ShowElement("arms_progress", false);
    ShowElement("arms_progress_text", false);
    return;
  }
  const CFixedPoint percent = AveragePercent(fractions);
  SetFrame("arms_proj_icon", 2);
  SetFrame("arms_progress", percent.GetTruncated());
  SetText("arms_progress_text", Fixed(percent, 0) + "%");
  SetText("arms_proj_text", CString(NEUTRAL) + CString(static_cast<int32_t>(fractions.size())));
  ShowElement("arms_progress", true);
  ShowElement("arms_progress_text", true);
}

void CTopBar::UpdateElection(const CCountry& country)
{
  const CGovernment& government = country.GetGovernment();
  // The date is hidden when the government allows no elections, when its term is not positive or
  // when the country's election is off; a term of 0 would only give back the last election's date.
  if (!government.AllowsElections() || government.GetTermDuration() <= 0 || country.HasNoElection())
  {
    ShowElement("pol_election_year", false);
    return;
  }
  CTorDate next = country.GetLastElection();
  next.AddMonths(government.GetTermDuration());
  // Day and month count from 0, hence the two additions. A last election on day 0 of month 2 in
  // 1936 with a term of 48 months gives "1.3.1940".
  SetText("pol_election_year", CString(next.GetDayOfMonth() + 1) + "." + CString(next.GetMonthOfYear() + 1) + "." +
                                   CString(next.GetYear()));
  ShowElement("pol_election_year", true);
}

void CTopBar::UpdateWars(const CCountry& country)
{
  if (!country.IsAtWar())
  {
    ShowElement("diplo_status", false);
    ShowElement("diplo_peace", true);
    return;
  }
  ShowElement("diplo_peace", false);
  std::vector<int32_t> enemies;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // Index 0 is not looked at, and the country itself is skipped; an enemy is a country whose
  // relation holds a war.
  for (int32_t index = 1; index < countries.GetCountryCount(); ++index)
  {
    const CCountry* other = countries.GetCountry(index);
    if (other != nullptr && other != &country && country.GetRelation(other->GetCountryTag()).GetWar() != nullptr)
      enemies.push_back(index);
  }
  // Rebuilt only when the number of enemies changes.
  if (enemies.size() != m_WarEntries.size())
  {
    m_WarEntries = enemies;
    if (CGuiListbox* list = m_Window->GetListbox("diplo_status"))
    {
      // The old flags go before the new ones come, or enemies would appear twice. Each entry is
      // shown before it is moved into the list, as the local pointer is empty afterwards.
      list->DeleteItemsFrom(0);
      for (const int32_t enemy : enemies)
      {
        auto entry = std::make_unique<CWarIconEntry>(m_Screen.GetGui(), enemy);
        entry->Show();
        list->AddItem(std::move(entry), true);
      }
    }
  }
  ShowElement("diplo_status", true);
}

// The numbers are the views ShowCountryView expects and do not follow the order in which Reload
// binds the buttons: economy is 5, diplomacy is 0.
void CTopBar::OnEconomy() { m_Screen.ShowCountryView(5); }
void CTopBar::OnDiplomacy() { m_Screen.ShowCountryView(0); }
void CTopBar::OnProduction() { m_Screen.ShowCountryView(1); }
void CTopBar::OnTechnology() { m_Screen.ShowCountryView(2); }
void CTopBar::OnPolitics() { m_Screen.ShowCountryView(3); }
void CTopBar::OnIntelligence() { m_Screen.ShowCountryView(4); }
void CTopBar::OnMainMenu() { m_Screen.ShowMainMenu(); }

void CTopBar::OnStatistics() { ToggleLedger(); }

void CTopBar::DropClosedLedger()
{
  // A close asked for in the last frame's input: the window goes now, its page kept.
  if (m_Ledger == nullptr || !m_Ledger->IsCloseRequested())
    return;
  m_LedgerPage = m_Ledger->GetPage();
  m_Ledger.reset();
  // TogglePause flips the state, so it is called only if the ledger did the pausing and the game
  // still stands. If the player has resumed meanwhile, a second flip would pause it again.
  if (m_LedgerPaused && m_Screen.IsPaused())
    m_Screen.TogglePause(false, LocalPlayerName());
  m_LedgerPaused = false;
}

void CTopBar::ShowLedgerPage(int32_t page)
{
  if (m_Ledger != nullptr && !m_Ledger->IsCloseRequested())
  {
    m_Ledger->ShowPage(page);
    return;
  }
  // A ledger closing this frame goes first, so that the new one is the only one.
  DropClosedLedger();
  // The page is stored first because ToggleLedger opens at the stored page. No ledger is left at
  // this point, so the toggle is sure to open one.
  m_LedgerPage = page;
  ToggleLedger();
}

void CTopBar::ToggleLedger()
{
  if (m_Ledger != nullptr)
  {
    // Only asks for the close; the object lives until DropClosedLedger, which also saves its page.
    m_Ledger->Close();
    return;
  }
  m_Ledger = std::make_unique<CStatisticsLedger>(&m_Screen, m_LedgerPage, m_LedgerSorts);
  m_Ledger->Open();
  // Read before the toggle below, to record whether the ledger is the one that stops the game. A
  // game already paused stays paused after closing, and a multiplayer game is not stopped.
  m_LedgerPaused = !m_Screen.IsPaused() && !m_Screen.IsMultiplayer();
  if (m_LedgerPaused)
    m_Screen.TogglePause(false, LocalPlayerName());
}

void CTopBar::OnSlower() { m_Screen.RequestSlowDown(); }
void CTopBar::OnPause() { m_Screen.RequestPause(); }
void CTopBar::OnFaster() { m_Screen.RequestSpeedUp(); }

void CTopBar::OnViewClicked(CButton* button)
{
  // The name decides the view: its place in VIEW_BUTTONS is the number handed on. A null button
  // ends the loop at once, and an unknown name does nothing.
  for (size_t index = 0; button != nullptr && index < VIEW_BUTTONS.size(); ++index)
    if (button->GetName() == VIEW_BUTTONS[index])
      OnViewButton(static_cast<int32_t>(index));
}

void CTopBar::OnViewButton(int32_t view)
{
  // The side menu is toggled even without a window. The pressed look comes from the button's own
  // frame, not from the menu: for view 1 its button goes from 1 to 2 or from 2 to 1, and the other
  // five go to 1.
  m_Screen.ToggleSideMenu(view);
  if (m_Window == nullptr)
    return;
  // A button never set yet shows frame 0, which counts as let go.
  for (size_t index = 0; index < VIEW_BUTTONS.size(); ++index)
    if (CButton* button = m_Window->GetButton(VIEW_BUTTONS[index]))
      button->SetFrame(static_cast<int32_t>(index) == view && button->GetFrame() != 2 ? 2 : 1);
}

void CTopBar::OnOutliner()
{
  // There is no outliner when the window could not be built.
  if (m_OutLiner == nullptr)
    return;
  if (m_OutLiner->IsVisible())
    m_OutLiner->Close();
  else
    m_OutLiner->Open();
}
