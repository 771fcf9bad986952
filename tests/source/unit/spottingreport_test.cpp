/*
 * Checks which units a scout reports as spotted, to whom and in what order. The fixture adds the
 * message type and a local country to the combat world, and the tests place named units before
 * calling ReportSpottedUnits. Reports then turns the handled messages into one line of text each,
 * so a whole run is compared as a list, order included.
 */
#include "unit/spottingreport.h"

#include "messages/messagehandler.h"
#include "source/combat/combatworld.h"

#include <string>
#include <vector>

namespace
{
// AAA and BBB at war, CCC at peace with both; every unit's name is its letters.
class SpottingReportTest : public CombatWorldTest
{
protected:
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    CMessageHandler::Get().AddMessageType("SPOTTEDBYRECON");
    State().SetLocalCountry(Tag("AAA"));
  }
  void TearDown() override
  {
    // The handler is a single instance shared by all tests, so it is dropped here and no message
    // reaches the next one.
    CMessageHandler::DestroyInstance();
    CombatWorldTest::TearDown();
  }
  CUnit& Named(CUnit& unit, const char* name)
  {
    unit.SetName(CString(name));
    return unit;
  }
  // Each report as "first>second: we saw unit in prov".
  static std::vector<std::string> Reports()
  {
    std::vector<std::string> lines;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
    {
      const CString* we = message.FindTextVariable("WE");
      const CString* unit = message.FindTextVariable("UNIT");
      const CString* prov = message.FindTextVariable("PROV");
      // This check does not stop the loop, so prov is tested for null again below before it is
      // read.
      EXPECT_NE(prov, nullptr);
      lines.push_back(std::string(message.GetFirstCountry().GetTag()) + ">" + message.GetSecondCountry().GetTag() +
                      ": " + (we != nullptr ? we->GetCharPtr() : "-") + " saw " +
                      (unit != nullptr ? unit->GetCharPtr() : "-") + " in " +
                      (prov != nullptr && message.GetProvince() != nullptr &&
                               *prov == message.GetProvince()->GetName()
                           ? "its province"
                           : "?"));
    }
    return lines;
  }
};

TEST_F(SpottingReportTest, AScoutReportsEachEnemyUnitOfItsProvinceInTheProvincesOrder)
{
  CUnit& scout = Named(Army(4, "AAA"), "scout");
  Named(Army(4, "BBB"), "first");
  Named(Army(4, "CCC"), "neutral");
  Named(Army(4, "AAA"), "friend");
  Named(Army(4, "REB"), "rebels");
  Named(Army(4, "BBB"), "second");
  Named(Army(5, "BBB"), "elsewhere");
  // Placing the units may already have produced messages; from here on the list holds only what
  // the scout reports.
  CMessageHandler::Get().ClearHandledMessages();
  ReportSpottedUnits(scout);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"AAA>BBB: scout saw first in its province",
                                                 "AAA>REB: scout saw rebels in its province",
                                                 "AAA>BBB: scout saw second in its province"}));
}

// The rebels need no declared war to be reported, while AAA's unit in the same province stays out.
TEST_F(SpottingReportTest, ACountryAtPeaceSeesOnlyRebelsAndAScoutWithoutPlaceReportsNothing)
{
  CUnit& scout = Named(Army(4, "CCC"), "watcher");
  Named(Army(4, "AAA"), "at peace");
  Named(Army(4, "REB"), "rebels");
  CMessageHandler::Get().ClearHandledMessages();
  ReportSpottedUnits(scout);
  EXPECT_EQ(Reports(), std::vector<std::string>{"CCC>REB: watcher saw rebels in its province"});

  CMessageHandler::Get().ClearHandledMessages();
  // Built directly and never moved to a province, so there is no place to search.
  CUnit lost(CUnit::KIND_DIVISION, Tag("AAA"));
  ReportSpottedUnits(lost);
  EXPECT_TRUE(Reports().empty());
}
} // namespace
