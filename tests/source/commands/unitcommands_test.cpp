// The commands that move, stop, load and unload units, on the sample world: their written forms, which of them
// are valid, and what a move and a stop change.
#include "commands/unitcommands.h"

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/commands/twoplayerstest.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/golden.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "log/logcategories.h"
#include "support/movingunits.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The sample world running; "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA; one army of LKL in an
// LKL province with a land neighbour of LKL, and a far province of LKL.
class UnitCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    // The base set-up comes first: it starts the game and fills m_Machine, and the country lookups
    // and senders below rest on both.
    TwoPlayersTest::SetUp();
    const std::vector<CUnit*> units = SendUnitsToAndFro("LKL", 1, 1, 0);
    ASSERT_EQ(units.size(), 1u);
    m_Army = units[0];
    CCountry& lkl = *CCountryTag::Find("LKL").GetCountry();
    // There is no early exit, so the last land province in LKL's list other than the army's own
    // wins. "Far" therefore means late in that list, not a measured distance, and whether a path
    // leads there is only asserted by the move test.
    for (const int32_t id : lkl.GetOwnedProvinces())
      if (State().GetProvince(id)->GetTemplate()->IsLand() && id != m_Army->GetLocation()->GetId())
        m_Far = id;
    // 0 doubles as "none found". Letting it through would turn the moves below into moves to
    // province 0, which the validity test expects to be refused.
    ASSERT_NE(m_Far, 0);
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // Takes the command by value, stamps the sender on that copy and returns it, so a command can be
  // built and used in one expression. As a template it keeps the concrete type, which the
  // CMoveCommand table below needs.
  template <typename Kind> Kind Sent(Kind command, int32_t sender) const
  {
    command.SetSenderMachineId(sender);
    return command;
  }

  CUnit* m_Army = nullptr;
  int32_t m_Far = 0;
};
} // namespace

TEST_F(UnitCommandsTest, EachKindWritesItsOwnMembersFirstAndReadsBackEqual)
{
  const CMoveCommand plain(m_Army, m_Far, false, false, false);
  const CMoveCommand flagged(m_Army, m_Far, true, true, true);
  const CCancelMovementCommand cancel(m_Army);
  // The army stands in for both units of the load. That is enough for the written form, although
  // the same command is refused as invalid in the next test.
  const CLoadArmyCommand load(m_Army, m_Army);
  const CUnloadArmyCommand unload(m_Army);
  std::string texts;
  for (const CCommand* command : std::vector<const CCommand*>{&plain, &flagged, &cancel, &load, &unload})
  {
    // The texts are joined in the order of the list above, so reordering that list changes what is
    // compared with the golden file.
    texts += TextOf(*command);
    ExpectRoundTrip(*command);
  }
  // The unit's id and name, the province and the army's own province stand in the text; the names of the
  // flags only where set.
  EXPECT_EQ(texts.find("clear"), texts.rfind("clear"));
  EXPECT_NE(texts.find("location=" + std::to_string(m_Army->GetLocation()->GetId())), std::string::npos);
  ExpectGolden("commands/unitkinds.txt", texts);
}

TEST_F(UnitCommandsTest, AMoveIsValidForAUnitTheSenderControlsToAProvinceItMayReach)
{
  const int32_t count = State().GetProvinceCount();
  // The first row is the valid pattern, and the others change one thing in it: the unit, the
  // target or the sender. RETREAT goes where a province id would and is accepted, while the
  // province count itself is refused, so the range of targets ends below it.
  const struct
  {
    const char* what;
    std::function<CMoveCommand()> make;
    bool valid;
  } cases[] = {
      {"to a far province of its own", [&] { return Sent(CMoveCommand(m_Army, m_Far, true, false, false), m_Machine); }, true},
      {"no unit", [&] { return Sent(CMoveCommand(nullptr, m_Far, true, false, false), m_Machine); }, false},
      {"province 0", [&] { return Sent(CMoveCommand(m_Army, 0, true, false, false), m_Machine); }, false},
      {"a retreat", [&] { return Sent(CMoveCommand(m_Army, CMoveCommand::RETREAT, true, false, false), m_Machine); }, true},
      {"the province count", [&] { return Sent(CMoveCommand(m_Army, count, true, false, false), m_Machine); }, false},
      {"a machine that does not control LKL", [&] { return Sent(CMoveCommand(m_Army, m_Far, true, false, false), 7); }, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.make().IsValid(), c.valid) << c.what;
  EXPECT_TRUE(Sent(CCancelMovementCommand(m_Army), m_Machine).IsValid());
  EXPECT_FALSE(Sent(CCancelMovementCommand(m_Army), 7).IsValid());
  EXPECT_FALSE(Sent(CUnloadArmyCommand(m_Army), m_Machine).IsValid()) << "not carried, not at sea";
  EXPECT_FALSE(Sent(CLoadArmyCommand(m_Army, m_Army), m_Machine).IsValid()) << "an army is no fleet";
}

TEST_F(UnitCommandsTest, AMoveSetsOrAppendsThePathTodayWithTheNullOrderAndAStopHaltsTheUnit)
{
  // Noted before any move. No day passes in this test, so the army still stands here at the end,
  // and the way back and the stop are both measured against it.
  const int32_t home = m_Army->GetLocation()->GetId();
  CMoveCommand there = Sent(CMoveCommand(m_Army, m_Far, true, false, false), m_Machine);
  ASSERT_TRUE(there.IsValid());
  there.Execute();
  // A copy, so the second move cannot alter what it is compared with below.
  const std::vector<int32_t> path = m_Army->GetPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), m_Far);
  EXPECT_EQ(m_Army->GetStartDate(), State().GetCurrentDate());
  EXPECT_EQ(m_Army->GetEndDate(), State().GetCurrentDate());
  // A moving unit has an order object of type KEYWORD_NONE, not a null pointer.
  ASSERT_NE(m_Army->GetOrder(), nullptr);
  EXPECT_EQ(m_Army->GetOrder()->GetType(), KEYWORD_NONE);

  // Without clear the way back starts where the path ends and is appended.
  CMoveCommand back = Sent(CMoveCommand(m_Army, home, false, false, false), m_Machine);
  ASSERT_TRUE(back.IsValid());
  back.Execute();
  const std::vector<int32_t> both = m_Army->GetPath();
  // If the first path is {a, b, far}, the joined one must begin with exactly a, b, far and go on
  // until it ends in home. A path that had been replaced would fail the prefix check.
  ASSERT_GT(both.size(), path.size());
  EXPECT_EQ(std::vector<int32_t>(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(path.size())), path);
  EXPECT_EQ(both.back(), home);

  // A retreat with no battles changes nothing.
  Sent(CMoveCommand(m_Army, CMoveCommand::RETREAT, true, false, false), m_Machine).Execute();
  EXPECT_EQ(m_Army->GetPath(), both);

  Sent(CCancelMovementCommand(m_Army), m_Machine).Execute();
  EXPECT_TRUE(m_Army->GetPath().empty());
  EXPECT_EQ(m_Army->GetLocation()->GetId(), home);
}

TEST_F(UnitCommandsTest, WithTheDebugLogAMoveNamesTheUnitAndEveryProvinceOfItsPath)
{
  for (const bool debug : {false, true})
  {
    // The first pass leaves the army with a path, so it is halted to let both passes start alike.
    m_Army->Halt(true);
    // Settings and log live for one pass of the loop. The settings are declared first and so are
    // destroyed last, after the log that records under them.
    const ScopedLogSettings settings(debug ? "debug_log = yes" : "debug_log = no");
    RecordingLog log({LOG_VAK_DEBUG});
    Sent(CMoveCommand(m_Army, m_Far, true, false, false), m_Machine).Execute();
    if (!debug)
    {
      EXPECT_TRUE(log.Lines().empty());
      continue;
    }
    // Built from the path after the move has run, in travel order. Each name is followed by a
    // space, the last one too, so two provinces A and B give "A B ".
    std::string towards;
    for (const int32_t id : m_Army->GetPath())
      towards += State().GetProvince(id)->GetName().GetStdString() + " ";
    const std::string expected = "Add movement from command for " + std::to_string(m_Army->GetId().GetNumber()) +
                                 " " + std::to_string(m_Army->GetId().GetType()) + " (" +
                                 m_Army->GetName().GetStdString() + ") towards " + towards;
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{expected});
  }
}
