// The alert icons over the map on the sample world: which situations of the player's country raise which icon, the
// order and places of the row, the detailed texts, and an icon seen and clicked through SDL's queue.
#include "screens/alerts/alertmanager.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/building.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "province/province.h"
#include "screens/country/productionview.h"
#include "screens/sidemenu/sidemenu.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/goldenimage.h"
#include "support/scriptedclock.h"
#include "unit/deployment.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Each test runs its own manager over the launched screen, on a clock it sets.
class AlertManagerTest : public InGameScreenTest
{
protected:
  // The clock is started before the manager is made with it. The first Update checks at once, and
  // the kinds it raises come from the sample world itself; they are kept as the baseline, so that
  // the tests can look at what they caused themselves.
  CAlertManager& Launch()
  {
    CInGameScreen& screen = LaunchFromTheSetupRoom();
    m_Screen = &screen;
    m_Clock.Start();
    m_Manager = std::make_unique<CAlertManager>(&screen, m_Application->GetGui(), &m_Clock);
    m_Manager->Update();
    m_Baseline = m_Manager->GetShownKinds();
    return *m_Manager;
  }
  void TearDown() override
  {
    // The manager was given pointers to the screen and the GUI, so it goes before the base class
    // takes the application down.
    m_Manager.reset();
    InGameScreenTest::TearDown();
  }
  // The next check, three seconds on.
  void Check()
  {
    // Only the scripted time moves on, by exactly one interval; no application pass runs, so
    // nothing but the manager acts between two checks.
    m_Now += CAlertManager::CHECK_INTERVAL;
    m_Manager->Update();
  }
  // The kinds shown beyond those the world showed at the launch, left to right.
  std::vector<int32_t> NewKinds() const
  {
    // A kind of the baseline is left out even if it went away and came back, so a test should not
    // wait here for a situation the sample world already had.
    std::vector<int32_t> kinds;
    for (const int32_t kind : m_Manager->GetShownKinds())
      if (std::find(m_Baseline.begin(), m_Baseline.end(), kind) == m_Baseline.end())
        kinds.push_back(kind);
    return kinds;
  }
  static CCountry& Player() { return *State().GetLocalCountry().GetCountry(); }
  static std::string Details(const CAlertManager& manager, int32_t kind)
  {
    return manager.GetEntry(kind).tooltip.text.GetStdString();
  }
  // A waiting division of the sub-unit type under the name.
  static void QueueDivision(const char* name, const char* type = "infantry_brigade")
  {
    // Ownership goes from the unit to the deployment and on to the country. The id is needed
    // because the alert rebuilds its text by the ids of the queue, not by the names in it.
    auto unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, Player().GetCountryTag());
    unit->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type)));
    unit->SetName(name);
    auto deployment = std::make_unique<CUnitDeployment>(Player().GetCountryTag());
    deployment->RegisterId(NewUnitId());
    deployment->SetUnit(std::move(unit));
    Player().AddDeployment(std::move(deployment));
  }
  // The goods' balance set to minus one a day and its stock to the thousandths given: days left = the stock.
  static void DrainGoods(EGoods goods, int32_t stockRaw)
  {
    CCountry& country = Player();
    // Raising the usage by the balance plus one leaves a balance of minus one: from 2.5 a day the
    // usage grows by 3.5 and the balance becomes -1. A second call for the same goods adds -1 + 1
    // = 0, so the helper can be repeated with another stock.
    const CFixedPoint balance = country.GetDailyBalance(goods);
    CGoodsPool& usage = country.GetPool(POOL_USAGE);
    usage.Set(goods, usage.Get(goods) + balance + CFixedPoint::One());
    ASSERT_EQ(country.GetDailyBalance(goods).GetRaw(), -1000);
    country.GetPool().Set(goods, CFixedPoint::FromRaw(stockRaw));
  }
  // A land unit of the player's with sub-units; null without one.
  static CUnit* PlayerArmy()
  {
    // The first match in the country's own order is taken. The location is required because the
    // tests move the unit elsewhere and centre the map on it.
    for (CUnit* unit : Player().GetUnits())
      if (unit != nullptr && !unit->IsNavy() && !unit->GetSubUnits().empty() && unit->GetLocation() != nullptr)
        return unit;
    return nullptr;
  }

  // The clock reads this value through the pointer it gets below, so raising it is all it takes to
  // let time pass for the manager.
  double m_Now = 0.0;
  ScriptedClock m_Clock{&m_Now};
  std::unique_ptr<CAlertManager> m_Manager;
  std::vector<int32_t> m_Baseline;
};
} // namespace

TEST_F(AlertManagerTest, IconsComeUpInCheckOrderCloseUpWhenOneGoesAndANewOneTakesTheEnd)
{
  CAlertManager& manager = Launch();
  const int32_t step = manager.GetStep();
  ASSERT_GT(step, 0);
  // The place the next icon would take, right behind those of the baseline; the positions below
  // are worked out from it.
  const int32_t start = manager.GetNextX();
  CUnit* army = PlayerArmy();
  ASSERT_NE(army, nullptr);

  // Nothing changes before three seconds have passed since the first check, which ran at once.
  QueueDivision("1st Guards");
  // Just short of the interval: the division already waits, but no check has run that could notice
  // it.
  m_Now += 2.9;
  manager.Update();
  EXPECT_FALSE(manager.IsShown(CAlertManager::KIND_DEPLOYABLE_UNITS));

  // Four kinds start to hold in one check: the budget (no budget and deficit) comes before the supply and the
  // allied objectives, against their numbers.
  CCountryGDP& gdp = Player().GetGDP();
  for (const auto sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    gdp.SetBase(sector, CFixedPoint());
  // With the three bases at zero, something must still be spent for a deficit to arise, so this is
  // asserted before the budget alerts are expected.
  ASSERT_GT(gdp.GetGDP().GetRaw(), 0) << "the sample country has fixed expenses";
  army->SetSupplies(CFixedPoint::FromRaw(500));
  const int32_t asker = Tag("WMA").GetIndex();
  State().AddAlliedObjective(Player().GetActingCapitalId(), Player().GetCountryTag().GetIndex(), asker);
  Check();
  EXPECT_EQ(NewKinds(), (std::vector<int32_t>{CAlertManager::KIND_DEPLOYABLE_UNITS, CAlertManager::KIND_NO_BUDGET,
                                              CAlertManager::KIND_NEGATIVE_BUDGET, CAlertManager::KIND_BAD_SUPPLY,
                                              CAlertManager::KIND_ALLIED_OBJECTIVES}));
  const std::vector<int32_t> shown = manager.GetShownKinds();
  // The baseline's icons lie to the left of start, so the row begins that many steps before it.
  // With two of them, a step of 40 and start at 100, the places are 20, 60, 100 and so on.
  for (size_t place = 0; place < shown.size(); ++place)
    EXPECT_EQ(manager.GetEntry(shown[place]).x, start - static_cast<int32_t>(m_Baseline.size()) * step +
                                                     static_cast<int32_t>(place) * step);

  // The deficit's icon (the fourth of the five) goes: only those right of it move left by one step.
  const int32_t supplyX = manager.GetEntry(CAlertManager::KIND_BAD_SUPPLY).x;
  // These positions are copied before the row changes, since the entries hold the new ones after
  // the next check.
  const int32_t deploymentX = manager.GetEntry(CAlertManager::KIND_DEPLOYABLE_UNITS).x;
  const int32_t objectivesX = manager.GetEntry(CAlertManager::KIND_ALLIED_OBJECTIVES).x;
  // Full supply ends the alert. Of the five new icons four remain, so the next free place lies
  // four steps behind start.
  army->SetSupplies(CFixedPoint::One());
  Check();
  EXPECT_FALSE(manager.IsShown(CAlertManager::KIND_BAD_SUPPLY));
  EXPECT_EQ(manager.GetEntry(CAlertManager::KIND_DEPLOYABLE_UNITS).x, deploymentX);
  EXPECT_EQ(manager.GetEntry(CAlertManager::KIND_ALLIED_OBJECTIVES).x, objectivesX - step);
  EXPECT_EQ(manager.GetNextX(), start + 4 * step);
  // The record and the window keep a position each, so the window is asked for its own as well.
  int32_t windowX = 0;
  int32_t windowY = 0;
  manager.GetEntry(CAlertManager::KIND_ALLIED_OBJECTIVES).window->GetScreenPosition(windowX, windowY);
  EXPECT_EQ(windowX, objectivesX - step) << "the window moved with its record";

  // A new icon takes the place at the end of the row.
  army->SetSupplies(CFixedPoint::FromRaw(999));
  // A thousandth short of full supply already counts as bad. The icon does not get its old place
  // back: it goes to the end, which is where the allied objectives stood before the row closed up.
  Check();
  EXPECT_EQ(manager.GetEntry(CAlertManager::KIND_BAD_SUPPLY).x, objectivesX);
  EXPECT_NE(manager.GetEntry(CAlertManager::KIND_BAD_SUPPLY).x, supplyX);

  // Suspended, every icon goes and no check runs until resumed.
  EXPECT_TRUE(manager.Suspend());
  EXPECT_TRUE(manager.GetShownKinds().empty());
  // The interval passes here too, so the empty row is due to the suspension and not to a check
  // that was not yet due.
  Check();
  EXPECT_TRUE(manager.GetShownKinds().empty());
  EXPECT_TRUE(manager.Resume());
  Check();
  EXPECT_TRUE(manager.IsShown(CAlertManager::KIND_BAD_SUPPLY));
}

TEST_F(AlertManagerTest, TheDeploymentListIsCappedAndRebuiltOnlyWhenTheQueueChanges)
{
  CAlertManager& manager = Launch();
  // The queue is emptied first, so that the lines and the cap below can be counted exactly.
  while (!Player().GetDeployments().empty())
    Player().RemoveDeployment(Player().GetDeployments().front().get());
  Check();
  EXPECT_FALSE(manager.IsShown(CAlertManager::KIND_DEPLOYABLE_UNITS));

  QueueDivision("Alpha", "armor_brigade");
  // A waiting building is listed by its name alone, a waiting division by the key of its sub-unit
  // type and its name; one of each covers both forms.
  auto building = std::make_unique<CBuildingDeployment>(Player().GetCountryTag());
  building->RegisterId(NewUnitId());
  const CBuilding* base = CBuildingDataBase::GetInstance()->GetBuilding(CString("air_base"));
  ASSERT_NE(base, nullptr);
  building->SetBuilding(base);
  Player().AddDeployment(std::move(building));
  Check();
  ASSERT_TRUE(manager.IsShown(CAlertManager::KIND_DEPLOYABLE_UNITS));
  const std::string two = Details(manager, CAlertManager::KIND_DEPLOYABLE_UNITS);
  // The literal is split because the a of the key is a hex digit and would otherwise be read as
  // part of the escape.
  EXPECT_NE(two.find("\xA3" "armor_brigade Alpha\n" + base->GetName().GetStdString() + "\n"), std::string::npos) << two;

  // 25 entries: twenty lines, then the mark that more wait.
  for (int32_t more = 2; more < 25; ++more)
    QueueDivision(("Division " + std::to_string(more)).c_str());
  Check();
  const std::string many = Details(manager, CAlertManager::KIND_DEPLOYABLE_UNITS);
  // Alpha and the air base take the first two lines and Divisions 2 to 19 the other eighteen,
  // which makes twenty. Division 20 is the first one left out.
  EXPECT_NE(many.find("Division 19\n...\n"), std::string::npos) << many;
  EXPECT_EQ(many.find("Division 20"), std::string::npos) << many;

  // The same queue gives no new text, even when the details were replaced meanwhile.
  CUnitDeployment* first = nullptr;
  // Building deployments are passed over; the first waiting unit is wanted, as its name stands
  // within the twenty lines shown.
  for (const std::unique_ptr<CDeployment>& waiting : Player().GetDeployments())
    if (auto* unit = dynamic_cast<CUnitDeployment*>(waiting.get()); unit != nullptr && first == nullptr)
      first = unit;
  ASSERT_NE(first, nullptr);
  first->GetUnit()->SetName("Renamed");
  Check();
  EXPECT_EQ(Details(manager, CAlertManager::KIND_DEPLOYABLE_UNITS), many) << "the id sum did not change";
  // The entry removed is the last one, which is not among the lines shown. Its id leaves the sum
  // all the same, so the text is made anew and picks up the changed name.
  Player().RemoveDeployment(Player().GetDeployments().back().get());
  Check();
  EXPECT_NE(Details(manager, CAlertManager::KIND_DEPLOYABLE_UNITS).find("Renamed"), std::string::npos);

  while (!Player().GetDeployments().empty())
    Player().RemoveDeployment(Player().GetDeployments().front().get());
  Check();
  EXPECT_FALSE(manager.IsShown(CAlertManager::KIND_DEPLOYABLE_UNITS));
}

// The daily balance is held at minus one, so the stock in thousandths gives the days left
// directly: 30000 is thirty days.
TEST_F(AlertManagerTest, AStockIsListedFromThirtyDaysDownToMinusOneAndSuppliesNotWhileTheAIRunsTheEconomy)
{
  CAlertManager& manager = Launch();
  const std::string metal = CGoodsPool::GetGoodsName(GOODS_METAL).GetStdString();
  const std::string supplies = CGoodsPool::GetGoodsName(GOODS_SUPPLIES).GetStdString();
  struct SCase
  {
    int32_t stock;
    bool listed;
  };
  // Both ends belong to the range: 30 and -1 are listed, while a thousandth above the one or below
  // the other is not. An empty stock is still listed.
  for (const SCase& c : {SCase{30000, true}, SCase{30001, false}, SCase{0, true}, SCase{-1000, true},
                         SCase{-1001, false}})
  {
    DrainGoods(GOODS_METAL, c.stock);
    Check();
    const std::string text = Details(manager, CAlertManager::KIND_RESOURCE_PANIC);
    // The icon alone proves nothing, because other goods of the sample country may raise it; the
    // name of the metal has to be in its text as well.
    EXPECT_EQ(manager.IsShown(CAlertManager::KIND_RESOURCE_PANIC) && text.find(metal) != std::string::npos, c.listed)
        << "stock " << c.stock << ": " << text;
  }
  // The number shown is one more than the whole days left, so a stock for thirty days gives 31.
  DrainGoods(GOODS_METAL, 30000);
  Check();
  EXPECT_NE(Details(manager, CAlertManager::KIND_RESOURCE_PANIC).find("31"), std::string::npos)
      << "whole days left plus one";

  DrainGoods(GOODS_SUPPLIES, 5000);
  Check();
  EXPECT_NE(Details(manager, CAlertManager::KIND_RESOURCE_PANIC).find(supplies), std::string::npos);
  // Either kind of automation is enough to drop the supplies: the production flag here, and the
  // sliders set to 2 further down with that flag off again. The metal stays in the text, so the
  // icon itself does not go away.
  State().GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_PRODUCTION, 1);
  Check();
  EXPECT_EQ(Details(manager, CAlertManager::KIND_RESOURCE_PANIC).find(supplies), std::string::npos);
  EXPECT_NE(Details(manager, CAlertManager::KIND_RESOURCE_PANIC).find(metal), std::string::npos);
  State().GetLocalPlayer().SetAutomation(CPlayer::AUTOMATION_PRODUCTION, 0);
  State().GetLocalPlayer().SetSlidersAutomation(2);
  Check();
  EXPECT_EQ(Details(manager, CAlertManager::KIND_RESOURCE_PANIC).find(supplies), std::string::npos);
  State().GetLocalPlayer().SetSlidersAutomation(0);
}

TEST_F(AlertManagerTest, OnlyALandUnitInANeutralProvinceWithoutPassageCountsAsInForeignTerritory)
{
  CAlertManager& manager = Launch();
  CUnit* army = PlayerArmy();
  ASSERT_NE(army, nullptr);
  CProvince* home = army->GetLocation();
  CProvince* foreign = nullptr;
  // The first province of the country that the game state knows is taken; which one it is does not
  // matter, only who owns it.
  for (const int32_t id : Tag("LKL").GetCountry()->GetOwnedProvinces())
    if (CProvince* province = State().GetProvince(id); province != nullptr && foreign == nullptr)
      foreign = province;
  ASSERT_NE(foreign, nullptr);
  // The owner has to be neutral for the alert to be expected, so war, alliance and dependency are
  // ruled out before the army is moved.
  CDiplomacyStatus& status = Player().GetRelation(foreign->GetOwner());
  ASSERT_FALSE(status.HasWar());
  ASSERT_FALSE(status.HasAlliance());
  ASSERT_FALSE(status.HasDependency());

  army->SetLocation(foreign);
  Check();
  ASSERT_TRUE(manager.IsShown(CAlertManager::KIND_FOREIGN_TERRITORY));
  EXPECT_NE(Details(manager, CAlertManager::KIND_FOREIGN_TERRITORY).find(foreign->GetName().GetStdString()),
            std::string::npos);

  // Passage is granted and taken back while the army stands still, which shows that each check
  // asks for the current relation.
  status.SetMilitaryAccess(true);
  Check();
  EXPECT_FALSE(manager.IsShown(CAlertManager::KIND_FOREIGN_TERRITORY)) << "passage granted";
  status.SetMilitaryAccess(false);
  Check();
  EXPECT_TRUE(manager.IsShown(CAlertManager::KIND_FOREIGN_TERRITORY));

  army->SetLocation(home);
  Check();
  EXPECT_FALSE(manager.IsShown(CAlertManager::KIND_FOREIGN_TERRITORY)) << "its own province";
}

TEST_F(AlertManagerTest, TheBannerGivesTheIconsTooltipAndOtherElementsNone)
{
  CAlertManager& manager = Launch();
  QueueDivision("Tooltip Division");
  Check();
  const SAlertEntry& entry = manager.GetEntry(CAlertManager::KIND_DEPLOYABLE_UNITS);
  ASSERT_NE(entry.window, nullptr);
  CButton* icon = entry.window->GetButton(CAlertManager::ICON);
  CIcon* banner = entry.window->GetIcon(CAlertManager::BANNER);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(banner, nullptr);
  // The frames of the icon's picture are one ahead of the kinds: kind 0 would show frame 1.
  EXPECT_EQ(icon->GetFrame(), CAlertManager::KIND_DEPLOYABLE_UNITS + 1);
  EXPECT_EQ(icon->GetScope(), CString(CAlertManager::SCOPE));
  const SToolTipText fromIcon = manager.GetTooltip(icon);
  const SToolTipText fromBanner = manager.GetTooltip(banner);
  EXPECT_EQ(fromIcon.title.GetStdString(), "Units wait for deployment");
  EXPECT_NE(fromIcon.text.GetStdString().find("Tooltip Division"), std::string::npos);
  EXPECT_EQ(fromBanner.title, fromIcon.title);
  EXPECT_EQ(fromBanner.text, fromIcon.text);
  // The menu bar belongs to no alert: the answer is an empty title with the flag at 1, not the
  // text of some icon.
  const SToolTipText none = manager.GetTooltip(m_Screen->GetMenuBar());
  EXPECT_TRUE(none.title.IsEmpty());
  EXPECT_EQ(none.flag, 1);
}

namespace
{
// The screen's own manager, drawn and clicked through SDL's queue on clocks the test sets.
class AlertIconScreenTest : public SdlClickTest<InGameScreenTest>
{
protected:
  void SetUp() override
  {
    // The base class sets up first; the scripted clocks are installed on top of what it made.
    SdlClickTest<InGameScreenTest>::SetUp();
    SetSystem(&m_Clocks);
  }
  void TearDown() override
  {
    // The screen is taken down while the scripted clocks are still in place. They are a member of
    // this fixture, so the pointer to them has to be withdrawn before the fixture itself is
    // destroyed.
    SdlClickTest<InGameScreenTest>::TearDown();
    SetSystem(nullptr);
  }
  ScriptedSystem m_Clocks;
};
} // namespace

TEST_F(AlertIconScreenTest, AWaitingDivisionRaisesItsIconWhoseClickAsksForTheDeploymentMenu)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  CAlertManager* manager = screen.GetAlertManager();
  ASSERT_NE(manager, nullptr);
  CCountry& player = *State().GetLocalCountry().GetCountry();
  auto unit = std::make_unique<CUnit>(CUnit::KIND_DIVISION, player.GetCountryTag());
  unit->AddSubUnit(CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade")));
  unit->SetName("3rd Rifles");
  auto deployment = std::make_unique<CUnitDeployment>(player.GetCountryTag());
  deployment->RegisterId(NewUnitId());
  deployment->SetUnit(std::move(unit));
  player.AddDeployment(std::move(deployment));
  // The screen's own manager is used here, so the check comes with an application pass once the
  // interval has gone by.
  m_Clocks.now += CAlertManager::CHECK_INTERVAL;
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(manager->IsShown(CAlertManager::KIND_DEPLOYABLE_UNITS));
  CButton* icon = manager->GetEntry(CAlertManager::KIND_DEPLOYABLE_UNITS).window->GetButton(CAlertManager::ICON);
  ASSERT_NE(icon, nullptr);

  // The pointer rests on the icon: its short text shows beside it.
  Mouse().SetPosition(CentreOf(*icon));
  ASSERT_TRUE(m_Application->RunPass());
  // Half a second more lets the pointer rest long enough for the tooltip; the next pass draws it
  // for the picture.
  m_Clocks.now += 0.5;
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/alert_icons.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // Cleared so that the search in the log below sees only what the click wrote.
  m_Log.Clear();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*icon)));
  const CSideMenu* menu = screen.GetSideMenu(CProductionView::DEPLOYMENT_SIDE_MENU);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsOpen());
  const std::vector<std::string> logged = Logged(LOG_KERNEL_RELEASE);
  EXPECT_EQ(std::find(logged.begin(), logged.end(), "The deployment side menu is not built yet"), logged.end());
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());
}

// The alerts are answered by calling the screen's handler directly with the kind, so none of the
// icons needs to be shown.
TEST_F(AlertManagerTest, AClickedAlertTakesThePlayerToItsScreenOrItsUnitAndTheUnitWalksKeepTheSelection)
{
  Launch();
  CInGameScreen& screen = *m_Screen;
  CCountry& player = Player();

  // At war: the first enemy's acting capital selected and centred on.
  if (!player.GetCurrentAtWarWith().IsEmpty())
  {
    // Reached only when the sample country is at war; in peace this part is passed over without a
    // failure.
    CProvince* capital = player.GetCurrentAtWarWith().GetHeadData().GetCountry()->GetActingCapitalLocation();
    ASSERT_NE(capital, nullptr);
    screen.OnAlertClicked(CAlertManager::KIND_AT_WAR);
    EXPECT_EQ(screen.GetCenteredProvince(), capital);
    EXPECT_TRUE(screen.IsSelected(capital));
  }

  // The screens: national decisions the politics screen, the votes diplomacy.
  screen.OnAlertClicked(CAlertManager::KIND_NATIONAL_DECISIONS);
  EXPECT_TRUE(screen.IsCountryViewOpen(3));
  screen.OnAlertClicked(CAlertManager::KIND_VOTING_POSSIBLE);
  // Opening one screen closes the other, so the two checks belong together.
  EXPECT_TRUE(screen.IsCountryViewOpen(0));
  EXPECT_FALSE(screen.IsCountryViewOpen(3));
  screen.OnAlertClicked(CAlertManager::KIND_DEPLOYABLE_UNITS);
  EXPECT_FALSE(screen.IsAnyCountryViewOpen()) << "the open screen closes for the deployment menu";

  // Bad supply: with no unit short, the selection stays as it was; with one, it joins and the map centres on it.
  for (CUnit* unit : player.GetUnits())
    unit->SetSupplies(CFixedPoint::One());
  // Each of the country's units was just given full supply, so the first click on the alert finds
  // none that is short.
  CUnit* army = PlayerArmy();
  ASSERT_NE(army, nullptr);
  screen.GetSelection().Clear();
  CProvince* capital = State().GetProvince(player.GetActingCapitalId());
  ASSERT_NE(capital, nullptr);
  // One selected province and no centred one make a state in which both an unwanted selection and
  // an unwanted move of the map would show.
  screen.GetSelection().Add(*capital);
  screen.CenterOnProvince(nullptr);
  screen.OnAlertClicked(CAlertManager::KIND_BAD_SUPPLY);
  EXPECT_TRUE(screen.IsSelected(capital));
  EXPECT_EQ(screen.GetCenteredProvince(), nullptr);
  // Supply of 0.4 makes this the only unit below full, so it is the one the click has to find.
  army->SetSupplies(CFixedPoint::FromRaw(400));
  screen.OnAlertClicked(CAlertManager::KIND_BAD_SUPPLY);
  EXPECT_TRUE(screen.IsSelected(army));
  EXPECT_EQ(screen.GetCenteredProvince(), army->GetLocation());
}

TEST_F(AlertManagerTest, ABuildingLevelTakenBackIntoThePoolLeavesTheRestAndBelowOneLevelNothingHappens)
{
  Launch();
  CInGameScreen& screen = *m_Screen;
  CProvince* capital = State().GetProvince(Player().GetActingCapitalId());
  ASSERT_NE(capital, nullptr);
  CBuilding* antiAir = CBuildingDataBase::GetInstance()->GetBuilding(CString("anti_air"));
  ASSERT_NE(antiAir, nullptr);
  capital->BuildBuilding(antiAir, CFixedPoint::FromRaw(1500), false);
  CProvinceBuilding* record = capital->GetBuilding(antiAir);
  ASSERT_NE(record, nullptr);
  // Current and highest level are set outright to one and a half, so the result does not depend on
  // what the capital had before or on how building adds to it.
  record->SetLevels(CFixedPoint::FromRaw(1500), CFixedPoint::FromRaw(1500));
  const size_t queued = Player().GetDeployments().size();

  screen.MoveBuildingToDeployment(capital, CString("anti_air"));
  // The pass lets the posted command take effect. One whole level goes into the pool and is taken
  // off both values: 1500 - 1000 = 500.
  Frame();
  EXPECT_EQ(record->GetCurrent().GetRaw(), 500);
  EXPECT_EQ(record->GetMax().GetRaw(), 500);
  ASSERT_EQ(Player().GetDeployments().size(), queued + 1);
  // The new entry is expected at the end of the queue; the cast gives null if it is a waiting unit
  // and not a building.
  const auto* deployment = dynamic_cast<const CBuildingDeployment*>(Player().GetDeployments().back().get());
  ASSERT_NE(deployment, nullptr);
  EXPECT_EQ(deployment->GetBuilding(), antiAir);
  EXPECT_TRUE(deployment->IsInPool());

  // Half a level left: nothing is posted, nothing changes.
  screen.MoveBuildingToDeployment(capital, CString("anti_air"));
  // With 500 thousandths there is no whole level to take, so neither the building nor the number
  // of deployments changes.
  Frame();
  EXPECT_EQ(record->GetCurrent().GetRaw(), 500);
  EXPECT_EQ(Player().GetDeployments().size(), queued + 1);
  // A name no building has is passed over in the same way: the queue keeps its size.
  screen.MoveBuildingToDeployment(capital, CString("no_such_building"));
  Frame();
  EXPECT_EQ(Player().GetDeployments().size(), queued + 1);
}
