// The country AI's stranded armies on the sample world (Westmarch 1, 2; Lakeland 3, 4, 5; Eastgate 6, 7, 8;
// Dunmere 9), every country computer-run: where Eastgate may operate, whether an area borders an enemy, and an
// Eastgate division standing in Lakeland sent home by command.
#include "ai/ai.h"
#include "ai/aioperationsarea.h"

#include "commands/disbandcommands.h"
#include "commands/unitcommands.h"
#include "commands/unitordercommands.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/areas.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/infantrydivisions.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The tests judge the AI by the commands it posts to the session: a test calls the AI, then
// Targets takes the commands due and sorts them.
class AIStrandedTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
    // An AI object is made only if Eastgate has none. m_Own then remembers it, so that TearDown
    // deletes what the fixture made and leaves the country's own AI alone.
    m_AI = Egt().GetAI() != nullptr ? Egt().GetAI() : (m_Own = GiveAIObject(Tag("EGT")));
    // Whatever fell due while the game started is taken out here; otherwise the first call of
    // Targets would count it as the AI's answer.
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    EndEveryWar();
    // This runs after a failed ASSERT too, so a test that stops halfway still leaves no subject of
    // Eastgate behind.
    for (const char* letters : {"LKL", "DUN"})
      Country(letters).SetOverlord(CCountryTag());
    if (m_Own != nullptr)
      DeleteAIObject(m_Own);
    HeadlessTest::TearDown();
  }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static CCountry& Egt() { return Country("EGT"); }
  static CProvince* Province(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }
  // The provinces the commands posted send units to, and the number of disbandments.
  std::vector<int32_t> Targets(int32_t& disbanded)
  {
    std::vector<int32_t> targets;
    disbanded = 0;
    // The commands taken belong to this loop and are destroyed with it. A move and an order both
    // name a province and so count as a target; other kinds of command are passed over.
    for (const std::unique_ptr<CCommand>& command : TakeDueCommands(m_Game->GetSession()))
      if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
        targets.push_back(move->GetProvince());
      else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
        targets.push_back(order->GetProvince());
      else if (dynamic_cast<const CDisbandCommand*>(command.get()) != nullptr)
        ++disbanded;
    return targets;
  }

  CTorAI* m_AI = nullptr;
  CTorAI* m_Own = nullptr;
};

TEST_F(AIStrandedTest, AnAreaBordersAHostileOneOnlyWhileItsOwnerIsAtWarWithANeighbour)
{
  // Province 6 stands for the whole of Eastgate's area and 9 for Dunmere's. The one war must show
  // from both sides of the border, while Westmarch's answer stays false.
  const COwnerArea& eastgate = *Province(6)->GetOwnerArea();
  ASSERT_TRUE(eastgate.IsValid());
  EndEveryWar();
  EXPECT_FALSE(BordersHostileArea(eastgate));
  StartWar(Tag("DUN"), Tag("EGT"));
  EXPECT_TRUE(BordersHostileArea(eastgate));
  EXPECT_TRUE(BordersHostileArea(*Province(9)->GetOwnerArea()));
  EXPECT_FALSE(BordersHostileArea(*Province(1)->GetOwnerArea())) << "Westmarch is not Dunmere's neighbour";
}

TEST_F(AIStrandedTest, EastgateMayOperateInAnAllysAreaOnlyForAReason)
{
  const COwnerArea* dunmere = Province(9)->GetOwnerArea();
  ASSERT_TRUE(dunmere->IsValid());
  EXPECT_FALSE(IsLegitimateOperationsArea(Egt(), dunmere, true)) << "not allied";
  EXPECT_FALSE(IsLegitimateOperationsArea(Egt(), CNullOwnerArea::GetInstance(), true));

  // Fighting Lakeland together, which borders neither with more than five provinces.
  CWar* war = StartWar(Tag("EGT"), Tag("LKL"));
  // Dunmere becomes a cobelligerent with no tie of subject and overlord. That is not reason enough
  // when the last argument is false, and it is when the argument is true.
  war->AddAttacker(Tag("DUN"));
  ASSERT_TRUE(Egt().IsAlliedOrCobelligerent(Tag("DUN")));
  EXPECT_FALSE(IsLegitimateOperationsArea(Egt(), dunmere, false));
  EXPECT_TRUE(IsLegitimateOperationsArea(Egt(), dunmere, true)) << "war leaders do not matter";
  Egt().SetGovernmentInExile(true);
  EXPECT_TRUE(IsLegitimateOperationsArea(Egt(), dunmere, false)) << "a government in exile";
  Egt().SetGovernmentInExile(false);
  // With the war over, being Dunmere's overlord is the one tie left that can make the next answer
  // true.
  EndEveryWar();

  Country("DUN").SetOverlord(Tag("EGT"));
  EXPECT_TRUE(IsLegitimateOperationsArea(Egt(), dunmere, false)) << "its overlord";
}

TEST_F(AIStrandedTest, ADivisionInLakelandGoesHomeUnlessItFightsThereOrLakelandIsItsRealm)
{
  CUnit* division = MakeInfantryDivisions("EGT", {1}, "Stranded ").front();
  struct SCase
  {
    const char* name;
    bool atWar;
    bool puppet;
    bool sent;
  };
  for (const SCase& c : {SCase{"at peace in a stranger's land", false, false, true},
                         SCase{"at war there: it fights", true, false, false},
                         SCase{"in its puppet's land", false, true, false}})
  {
    // The division is put back in Lakeland for each case, and the war and the overlord are undone
    // at the end of the loop, so each case differs from plain peace by its own flag.
    division->SetLocation(Province(3));
    if (c.atWar)
      StartWar(Tag("EGT"), Tag("LKL"));
    if (c.puppet)
      Country("LKL").SetOverlord(Tag("EGT"));
    m_AI->ReturnStrandedUnits();
    int32_t disbanded = 0;
    const std::vector<int32_t> targets = Targets(disbanded);
    EXPECT_EQ(disbanded, 0) << c.name;
    if (c.sent)
    {
      ASSERT_EQ(targets.size(), 1u) << c.name;
      // Asked again, the AI must name the very province the command named, so the search has to
      // give the same result twice for an unchanged position.
      const CProvince* home = m_AI->FindHomeForStrandedUnit(*division);
      ASSERT_NE(home, nullptr);
      EXPECT_EQ(targets[0], home->GetId()) << c.name;
      EXPECT_EQ(home->GetController(), Tag("EGT")) << c.name << ": one of its own provinces";
    }
    else
      EXPECT_TRUE(targets.empty()) << c.name;
    EndEveryWar();
    Country("LKL").SetOverlord(CCountryTag());
  }

  // At home nothing is asked of it.
  division->SetLocation(Province(7));
  m_AI->ReturnStrandedUnits();
  int32_t disbanded = 0;
  EXPECT_TRUE(Targets(disbanded).empty());
}
} // namespace
