/*
 * Checks what an order writes to a save, what a unit reads back from it, and what a move order
 * answers when asked about missions, efficiency and texts. Two helpers turn an order or a whole
 * unit into bytes; a unit's bytes go straight back into ReadFile, so a round trip is judged by
 * writing the reread unit again and comparing. An order points at its unit, while a unit owns the
 * order given to it by SetOrder. An order built on the stack therefore leaves the unit with the
 * order it already held.
 */
#include "orders/order.h"

#include "log/logcategories.h"
#include "orders/landorders.h"
#include "orders/ordertype.h"
#include "orders/sortieorder.h"
#include "script/keywords.h"
#include "technology/technologystatus.h"
#include "script/scriptwriter.h"
#include "state/idcounters.h"
#include "source/orders/ordersworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/inbattle.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using OrderTest = OrdersWorldTest;

// The order is written as a member under its own type's token, the same shape as the "move_order =
// { ... }" block that the reading test feeds to a unit.
std::string WriteOrder(const COrder& order, bool binary = false)
{
  MemoryWriter out(binary);
  out.Writer().WriteMember(order.GetType(), order);
  return out.Bytes();
}

// Writes the members bare, without a key or braces around them, so the bytes can be handed to
// ReadFile as they are.
std::string WriteUnit(const CUnit& unit, bool binary)
{
  MemoryWriter out(binary);
  unit.WriteMembers(out.Writer());
  return out.Bytes();
}

TEST_F(OrderTest, AMoveOrderWritesItsKeysInOrderAndLeavesOutAnEmptyProvinceAndTarget)
{
  CArmy& army = Division(1, {});
  CMoveOrder order(&army, Province(7));
  order.SetTargetId(CID(5, 41));
  order.SetStance(0);
  order.SetStartDate(CTorDate::FromText("1936.1.2.3"));
  order.SetDeathDate(CTorDate::FromText("1936.2.1.0"));
  order.SetTime(1);
  // Fixed point numbers hold a thousand raw steps to one, so raw 30500 is 30.5 and the golden file
  // covers a fraction as well.
  order.SetStop(CFixedPoint::FromRaw(30500));
  ExpectGolden("orders/moveorder.txt", WriteOrder(order));

  // With no province and no target id set both keys drop out, while the stance is written although
  // nobody set it.
  CMoveOrder bare(&army, nullptr);
  const std::string text = WriteOrder(bare);
  EXPECT_EQ(text.find("province"), std::string::npos) << text;
  EXPECT_EQ(text.find("target"), std::string::npos) << text;
  EXPECT_NE(text.find("stance"), std::string::npos) << text;
  // Neither order above was passed to SetOrder, so the army still holds its null order here.
  EXPECT_EQ(WriteUnit(army, false).find("none"), std::string::npos) << "the null order writes nothing";
}

TEST_F(OrderTest, AUnitWithEachLandOrderOrAnOrderNotBuiltYetReadsBackToTheSameBytesWithoutAStart)
{
  struct SCase
  {
    const char* name;
    int32_t type;
    CUnit::EKind kind;
    // Where the unit stands: land province 1 for the divisions, the sea province 9 for the fleets.
    int32_t at;
  };
  const SCase cases[] = {
      {"move", KEYWORD_MOVE_ORDER, CUnit::KIND_DIVISION, 1},
      {"support attack", KEYWORD_SUPPORT_ATTACK, CUnit::KIND_DIVISION, 1},
      {"redeployment", KEYWORD_STRATEGIC_REDEPLOYMENT, CUnit::KIND_DIVISION, 1},
      {"patrol", KEYWORD_PATROL, CUnit::KIND_NAVY, 9},
      {"sortie", KEYWORD_SORTIE, CUnit::KIND_NAVY, 9},
  };
  for (const SCase& c : cases)
    for (const bool binary : {false, true})
    {
      // The test owns this unit itself instead of taking one from the world, because it has to
      // destroy it before the reading starts.
      std::unique_ptr<CUnit> written = CreateUnit(c.kind, CCountryTag::Find("AAA"));
      CUnit& unit = *written;
      unit.RegisterId(NewUnitId());
      unit.SetLocation(Province(c.at));
      std::unique_ptr<COrder> order = CreateOrder(&unit, c.type, Province(2));
      ASSERT_NE(order, nullptr) << c.name;
      order->SetTargetId(CID(5, 41));
      order->SetStance(2);
      order->SetStop(CFixedPoint(25));
      order->SetTime(0);
      order->SetDeathDate(Later(48));
      unit.SetOrder(std::move(order));
      // Only this type is expected to write "combat", so its order is stepped once while the unit
      // fights. The fighting is switched off again before the unit is written.
      if (c.type == KEYWORD_SUPPORT_ATTACK)
      {
        SetFighting(unit, true);
        unit.GetOrder()->Update();
        SetFighting(unit, false);
      }
      if (auto* sortie = dynamic_cast<CNavalSortieOrder*>(unit.GetOrder()))
        sortie->AddWaypoint(Province(3));
      // SetOrder starts the order, which may lay a path. Halting clears it, since the reread unit
      // has a path of its own only once its order starts and the bytes could not match otherwise.
      unit.Halt(false);
      const std::string bytes = WriteUnit(unit, binary);
      if (!binary)
      {
        EXPECT_EQ(bytes.find("combat") != std::string::npos, c.type == KEYWORD_SUPPORT_ATTACK) << c.name;
        // The first and last hit differ only if the key occurs at least twice; a single hit, or
        // none at all, would make the two positions equal.
        if (c.type == KEYWORD_SORTIE)
          EXPECT_NE(bytes.find("provinces"), bytes.rfind("provinces")) << "both waypoints: " << bytes;
      }

      // Gone before the read, so that the read one takes its id.
      written.reset();
      std::unique_ptr<CUnit> read = CreateUnit(c.kind, CCountryTag::Find("AAA"));
      read->ReadFile(*MakeReader(bytes, binary, "save.txt"));
      ASSERT_EQ(read->GetOrder()->GetType(), c.type) << c.name;
      EXPECT_EQ(read->GetOrder()->GetUnit(), read.get()) << c.name;
      EXPECT_TRUE(read->GetPath().empty()) << c.name << ": a loaded order is not started";
      // Comparing the bytes covers every member the unit writes, so a member that is written but
      // not read back shows up here without a check of its own.
      EXPECT_EQ(WriteUnit(*read, binary), bytes) << c.name << " " << binary;
    }
}

TEST_F(OrderTest, AProvinceOutsideTheTableAndAnUnknownKeyAreReportedWithFileAndLineAndTheNextKeyIsRead)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  CArmy army(CCountryTag::Find("AAA"));
  army.ReadFile(*MakeReader("move_order = {\n province = 99999\n attacker = { 1 2 }\n stance = 0\n}\n"
                            "name = \"Read on\"\n",
                            false, "save.txt"));
  ASSERT_EQ(army.GetOrder()->GetType(), KEYWORD_MOVE_ORDER);
  EXPECT_EQ(army.GetOrder()->GetProvince(), nullptr);
  EXPECT_EQ(army.GetOrder()->GetStance(), 0);
  EXPECT_EQ(army.GetName(), CString("Read on"));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{
                                  "Error: \"Malformed token: province = 99999 (allowed 0 to 9), near line: 2\n"
                                  "Unexpected token: attacker, near line: 3\n\" in file: \"save.txt\" near line: 5"});
}

TEST_F(OrderTest, TheBaseAnswersEveryMissionQuestionNoAndTheTypeGivesTheTexts)
{
  CArmy& army = Division(1, {});
  const CMoveOrder order(&army, Province(2));
  EXPECT_FALSE(order.IsMissionTarget(Province(2)) || order.IsMission() || order.IsNavalOrder() ||
               order.UsesMissionArea() || order.IsReadyForAction() || order.IsStrikeMission() ||
               order.EngagesAtSea() || order.AttacksLandUnits() || order.AttacksAtBase() ||
               order.IsTargetBuilding(nullptr) || order.IsTargetKind(1) || order.IsTargetCategory(1) ||
               order.SupportsGroundCombat() || order.CanScramble() || order.IsNuclearMission());
  EXPECT_EQ(order.GetNavalPriority(), 0);
  // The area holds province 5 and the order aims at 2, yet the answer is that of IsValid: the area
  // plays no part.
  EXPECT_EQ(order.IsValidForArea({Province(5)}), order.IsValid());
  // 3 is the move order's index in the type table, and 0 below is the null order's.
  EXPECT_EQ(order.GetName(), GetOrderName(3));
  EXPECT_EQ(order.GetDescription(), GetOrderDescription(3));
  EXPECT_EQ(CNullOrder(&army).GetDescription(), CString()) << "the null order has no description";
  EXPECT_EQ(CNullOrder(&army).GetName(), GetOrderName(0));
}

TEST_F(OrderTest, TheEfficiencyAndReductionAreTheOwnersTechnologyValuesOfTheOrdersType)
{
  CArmy& army = Division(1, {});
  CTechStatistics researched;
  researched.ReadFile(*MakeReader("move_order = { efficiency = 0.05 reduction_modifier = 0.02 }"));
  // Added with a factor of one, so the values arrive unscaled: 0.05 becomes raw 50 and 0.02 raw
  // 20.
  Country("AAA").GetTechnologyStatus().AddStatistics(researched, CFixedPoint::One());
  const CMoveOrder move(&army, Province(2));
  EXPECT_EQ(move.GetEfficiency(), CFixedPoint::FromRaw(50));
  EXPECT_EQ(move.GetReductionModifier(), CFixedPoint::FromRaw(20));
  // Same army and same province as the move, so the type alone accounts for the zero.
  const CSupportAttackOrder other(&army, Province(2));
  EXPECT_EQ(other.GetEfficiency(), CFixedPoint()) << "another type's";
  EXPECT_EQ(CMoveOrder(nullptr, Province(2)).GetEfficiency(), CFixedPoint()) << "no unit";
}
} // namespace
