#include "country/country.h"

#include "country/reachmemo.h"
#include "diplomacy/relationties.h"
#include "diplomacy/war.h"
#include "map/areapath.h"
#include "politics/faction.h"
#include "source/map/sampleworld.h"
#include "support/relations.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The asking country and five others on the sample world: Highmoor (2) is land, the Middle Sea (11) a sea
// zone whose strait pairs with Amberton (3).
class CanEnterProvinceTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    for (const char* letters : {"ASK", "OWN", "CTL", "DEF", "NEU", "REB"})
      m_Tags.push_back(AddCountry(letters));
  }

  CCountryTag Tag(const char* letters) const
  {
    for (const CCountryTag& tag : m_Tags)
      if (std::string(tag.GetTag()) == letters)
        return tag;
    return NULL_COUNTRY_TAG;
  }
  CCountry& Country(const char* letters) const { return *Tag(letters).GetCountry(); }
  void Hold(int32_t id, const char* owner, const char* controller)
  {
    Province(id).SetOwner(Tag(owner));
    Province(id).SetController(Tag(controller));
  }
  // A limited defensive war of the asking country against the other, defending the countries named.
  void LimitedDefensiveWar(const char* other, std::initializer_list<const char*> defended)
  {
    m_War->SetDefensiveLimited(true);
    for (const char* letters : defended)
      m_War->AddLimitedDefended(Tag(letters));
    Country("ASK").GetRelation(Tag(other)).SetWar(m_War.get());
    Country("ASK").GetCurrentAtWarWith().Append(Tag(other));
  }

  std::vector<CCountryTag> m_Tags;
  std::unique_ptr<CWar> m_War;
};

TEST_F(CanEnterProvinceTest, WarsFriendsSeaOwnerAndRebelsDecideInTheirOrder)
{
  struct SCase
  {
    const char* name;
    int32_t province;
    std::function<void()> setUp;
    bool enters;
  };
  const SCase cases[] = {
      {"land of no one", 2, [&] { Hold(2, "---", "---"); }, true},
      {"a stranger's land", 2, [&] { Hold(2, "NEU", "NEU"); }, false},
      {"a stranger's sea", 11, [&] { Hold(11, "NEU", "NEU"); }, true},
      {"its own land", 2, [&] { Hold(2, "ASK", "ASK"); }, true},
      {"the land of an enemy", 2,
       [&]
       {
         Hold(2, "OWN", "OWN");
         StartWar(Tag("ASK"), Tag("OWN"));
       },
       true},
      {"the land of a limited defensive war's enemy", 2,
       [&]
       {
         Hold(2, "OWN", "OWN");
         LimitedDefensiveWar("OWN", {});
       },
       false},
      {"defended land held by the enemy", 2,
       [&]
       {
         Hold(2, "DEF", "CTL");
         LimitedDefensiveWar("CTL", {"DEF"});
       },
       true},
      {"undefended land held by the enemy", 2,
       [&]
       {
         Hold(2, "NEU", "CTL");
         LimitedDefensiveWar("CTL", {"DEF"});
       },
       false},
      {"defended land its owner holds", 2,
       [&]
       {
         Hold(2, "DEF", "DEF");
         LimitedDefensiveWar("CTL", {"DEF"});
       },
       true},
      {"defended land a third holds", 2,
       [&]
       {
         Hold(2, "DEF", "NEU");
         LimitedDefensiveWar("CTL", {"DEF"});
       },
       false},
      {"an ally's land", 2,
       [&]
       {
         Hold(2, "NEU", "NEU");
         MakeRelation<CAlliance>(Tag("NEU"), Tag("ASK"));
       },
       true},
      {"land with access", 2,
       [&]
       {
         Hold(2, "NEU", "NEU");
         Country("ASK").GetRelation(Tag("NEU")).SetMilitaryAccess(true);
       },
       true},
      {"a stranger's land the rebels hold", 2, [&] { Hold(2, "NEU", "REB"); }, false},
      {"an enemy's sea", 11,
       [&]
       {
         Hold(11, "OWN", "OWN");
         StartWar(Tag("ASK"), Tag("OWN"));
       },
       true},
      {"the sea of a limited defensive war's enemy", 11,
       [&]
       {
         Hold(11, "OWN", "OWN");
         LimitedDefensiveWar("OWN", {});
       },
       false},
      {"undefended sea held by the enemy", 11,
       [&]
       {
         Hold(11, "NEU", "CTL");
         LimitedDefensiveWar("CTL", {"DEF"});
       },
       false},
      {"defended sea held by the enemy", 11,
       [&]
       {
         Hold(11, "DEF", "CTL");
         LimitedDefensiveWar("CTL", {"DEF"});
       },
       true},
      {"a closed strait", 11,
       [&]
       {
         Hold(3, "CTL", "CTL");
         StartWar(Tag("CTL"), Tag("ASK"));
         Province(11).SetStraitLandProvince(3);
       },
       false},
  };
  for (const SCase& c : cases)
  {
    for (const CCountryTag& tag : m_Tags)
      tag.GetCountry()->Reset();
    m_War = std::make_unique<CWar>(CString("war"));
    Province(11).SetStraitLandProvince(0);
    c.setUp();
    EXPECT_EQ(Country("ASK").CanEnterProvince(Province(c.province)), c.enters) << c.name;
    // A sea zone's answer from its holders alone, straits aside, is the province's.
    if (c.province == 11)
      EXPECT_EQ(Country("ASK").CanEnterSeaHeldBy(Province(11).GetOwner(), Province(11).GetController()),
                Country("ASK").CanEnterProvinceIgnoringStraits(Province(11)))
          << c.name;
  }
  // Straits aside, the strait is the sea, and so it is for the units' own entry test; the rebels go anywhere.
  EXPECT_TRUE(Country("ASK").CanEnterProvinceIgnoringStraits(Province(11)));
  CUnit missile(CUnit::KIND_AIR, Tag("ASK"));
  missile.SetMissile(true);
  EXPECT_TRUE(missile.MayEnter(&Province(11)));
  Hold(2, "NEU", "NEU");
  EXPECT_TRUE(Country("REB").CanEnterProvince(Province(2)));
  EXPECT_FALSE(Country("ASK").CanEnterProvince(Province(2)));
}

// The asker holds the west's mainland (1 to 5) and Frosthold (7); the east (9, 6, 8) lies between them.
class CanReachProvinceTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_Asker = AddCountry("ASK");
    m_East = AddCountry("EAS");
    Give(m_Asker, {1, 2, 3, 4, 5, 7});
    Give(m_East, {9, 6, 8});
    COwnerArea::BuildAllAreas();
  }
  CCountry& Asker() { return *m_Asker.GetCountry(); }

  CCountryTag m_Asker;
  CCountryTag m_East;
};

TEST_F(CanReachProvinceTest, InsideOneAreaAlwaysOutsideEveryAreaNever)
{
  // Westmark to Millford needs no search: the asker could not leave its area through any other one.
  for (const bool safe : {false, true})
  {
    EXPECT_TRUE(Asker().CanReachProvince(Province(1), Province(5), safe));
    EXPECT_TRUE(Asker().CanReachProvince(Province(6), Province(8), safe)) << "inside a stranger's area too";
    // Sea zones lie in the one null area, and it leads nowhere.
    EXPECT_FALSE(Asker().CanReachProvince(Province(11), Province(11), safe));
    EXPECT_FALSE(Asker().CanReachProvince(Province(1), Province(11), safe));
    EXPECT_FALSE(Asker().CanReachProvince(Province(12), Province(1), safe));
  }
}

TEST_F(CanReachProvinceTest, AcrossAreasByAccessOrInSafety)
{
  struct SCase
  {
    const char* name;
    std::function<void()> setUp;
    bool reaches;
    bool safely;
  };
  const SCase cases[] = {
      {"a stranger's land in the way", [] {}, false, false},
      {"military access", [&] { Asker().GetRelation(m_East).SetMilitaryAccess(true); }, true, true},
      {"an enemy's land in the way", [&] { StartWar(Asker().GetCountryTag(), m_East); }, true, false},
      {"an ally's land in the way", [&] { MakeRelation<CAlliance>(m_East, m_Asker); }, true,
       true},
  };
  for (const SCase& c : cases)
  {
    Asker().Reset();
    m_East.GetCountry()->Reset();
    c.setUp();
    EXPECT_EQ(Asker().CanReachProvince(Province(2), Province(7), false), c.reaches) << c.name;
    EXPECT_EQ(Asker().CanReachProvince(Province(2), Province(7), true), c.safely) << c.name;
    // Next to the start the target's area is priced like any other.
    EXPECT_EQ(Asker().CanReachProvince(Province(2), Province(6), false), c.reaches) << c.name;
    EXPECT_EQ(Asker().CanReachProvince(Province(2), Province(6), true), c.safely) << c.name;
  }
}

TEST_F(CanReachProvinceTest, AMemoKeepsEachQuestionsOwnAnswerAndOnlyWhileItLives)
{
  // At war the asker gets through the east only unsafely; the east's way from the asker's land to Frosthold
  // leads over its own, safe or not.
  StartWar(Asker().GetCountryTag(), m_East);
  CCountry& east = *m_East.GetCountry();
  {
    const CReachMemo memo;
    for (const char* round : {"searched", "remembered"})
    {
      EXPECT_TRUE(Asker().CanReachProvince(Province(2), Province(7), false)) << round;
      EXPECT_FALSE(Asker().CanReachProvince(Province(2), Province(7), true)) << round;
      EXPECT_TRUE(east.CanReachProvince(Province(2), Province(7), true)) << round;
      EXPECT_TRUE(east.CanReachProvince(Province(2), Province(7), false)) << round;
    }
    {
      const CReachMemo inner;
      EXPECT_EQ(CReachMemo::GetActive(), &memo);
    }
    EXPECT_EQ(CReachMemo::GetActive(), &memo) << "an inner memo's end leaves the outer one in force";
  }
  EXPECT_EQ(CReachMemo::GetActive(), nullptr);
  Asker().Reset();
  east.Reset();
  EXPECT_FALSE(Asker().CanReachProvince(Province(2), Province(7), false)) << "at peace a stranger's land is shut";
}

// A kept memo's answers serve the kept memos of the next passes, and each change of what the way through the
// east hangs on (its holders, the flags, the overlords, the factions) drops them: the next pass searches again
// and finds the way open.
TEST_F(CanReachProvinceTest, AKeptMemosAnswersServeTheNextPassesUntilTheWayTheyReadChanges)
{
  CFaction faction{CString("kept_memo")};
  struct SCase
  {
    const char* name;
    std::function<void()> open;
  };
  const SCase cases[] = {
      {"the east's land held by the asker",
       [&]
       {
         for (const int32_t id : {9, 6, 8})
           Province(id).SetController(m_Asker);
       }},
      {"military access", [&] { Asker().GetRelation(m_East).SetMilitaryAccess(true); }},
      {"an alliance", [&] { MakeRelation<CAlliance>(m_East, m_Asker); }},
      {"the east the asker's vassal", [&] { MakeRelation<CVassal>(m_Asker, m_East); }},
      {"one faction",
       [&]
       {
         Asker().JoinFaction(&faction, false, false);
         m_East.GetCountry()->JoinFaction(&faction, false, false);
       }},
  };
  // The areas as they stand: a change of holders may make them anew.
  const auto kept = [&](CReachMemo& memo)
  { return memo.Find(m_Asker.GetIndex(), Province(2).GetOwnerArea(), Province(7).GetOwnerArea(), false); };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    {
      CReachMemo pass(CReachMemo::KEPT);
      EXPECT_FALSE(Asker().CanReachProvince(Province(2), Province(7), false));
    }
    {
      CReachMemo pass(CReachMemo::KEPT);
      const bool* answer = kept(pass);
      ASSERT_NE(answer, nullptr) << "nothing changed: the last pass's answer serves";
      EXPECT_FALSE(*answer);
    }
    c.open();
    {
      CReachMemo pass(CReachMemo::KEPT);
      EXPECT_EQ(kept(pass), nullptr);
      EXPECT_TRUE(Asker().CanReachProvince(Province(2), Province(7), false));
    }
    for (const int32_t id : {9, 6, 8})
      Province(id).SetController(m_East);
    Asker().Reset();
    m_East.GetCountry()->Reset();
  }
}

// The memo keeps every answer noted, through the growth of its table and whatever the questions' spread: each
// question reads back its own latest answer, and one never noted (another asker, the other kind of search, the
// way back) reads as unknown.
TEST(ReachMemoTest, EveryNotedAnswerReadsBackThroughTheTablesGrowthAndNoOtherQuestionIsKnown)
{
  // Areas are only compared, never read: addresses within one array stand for them.
  static char areas[64];
  const auto area = [](int32_t at) { return reinterpret_cast<const COwnerArea*>(&areas[at]); };
  CReachMemo memo;
  const auto answer = [](int32_t asker, int32_t from, int32_t to, bool safe)
  { return (asker * 7 + from * 3 + to + (safe ? 1 : 0)) % 3 == 0; };
  // Enough questions to grow the table several times; every start asks a few targets of a few askers.
  for (int32_t asker = 1; asker <= 5; ++asker)
    for (int32_t from = 0; from < 40; ++from)
      for (int32_t to = from + 1; to < from + 6; ++to)
        for (const bool safe : {false, true})
          memo.Note(asker, area(from), area(to), safe, answer(asker, from, to, safe));
  // A question noted again takes its new answer.
  memo.Note(3, area(10), area(12), true, !answer(3, 10, 12, true));
  for (int32_t asker = 1; asker <= 5; ++asker)
    for (int32_t from = 0; from < 40; ++from)
      for (int32_t to = from + 1; to < from + 6; ++to)
        for (const bool safe : {false, true})
        {
          const bool* known = memo.Find(asker, area(from), area(to), safe);
          ASSERT_NE(known, nullptr) << asker << " " << from << " " << to << " " << safe;
          const bool expected = answer(asker, from, to, safe) != (asker == 3 && from == 10 && to == 12 && safe);
          EXPECT_EQ(*known, expected) << asker << " " << from << " " << to << " " << safe;
          EXPECT_EQ(memo.Find(asker, area(to), area(from), safe), nullptr) << "the way back was never asked";
        }
  EXPECT_EQ(memo.Find(6, area(0), area(1), false), nullptr);
  EXPECT_EQ(CReachMemo().Find(1, area(0), area(1), false), nullptr) << "an empty memo knows nothing";
}

// One start asked of many targets, by several askers and both kinds, noted interleaved so that each run of
// answers goes on past its first line into further ones: every answer reads back, a question noted again takes its
// new answer wherever it lies, and a kept memo hands the whole runs to the next one, which adds to them.
TEST(ReachMemoTest, ManyTargetsOfOneStartKeepEveryAnswerThroughTheNextKeptMemo)
{
  static char areas[128];
  const auto area = [](int32_t at) { return reinterpret_cast<const COwnerArea*>(&areas[at]); };
  const auto answer = [](int32_t asker, int32_t from, int32_t to, bool safe)
  { return (asker + from * 5 + to * 3 + (safe ? 1 : 0)) % 4 < 2; };
  const struct
  {
    int32_t starts;
    int32_t targets;
  } shapes[] = {{1, 11}, {1, 12}, {2, 24}, {3, 25}, {2, 90}};
  for (const auto& shape : shapes)
  {
    SCOPED_TRACE(std::to_string(shape.starts) + " starts of " + std::to_string(shape.targets) + " targets");
    const auto noteAll = [&](CReachMemo& memo, int32_t firstTarget, int32_t lastTarget)
    {
      for (int32_t to = firstTarget; to < lastTarget; ++to)
        for (int32_t asker = 1; asker <= 2; ++asker)
          for (int32_t from = 0; from < shape.starts; ++from)
            for (const bool safe : {false, true})
              memo.Note(asker, area(from), area(10 + to), safe, answer(asker, from, to, safe));
    };
    const auto knowsAll = [&](CReachMemo& memo, int32_t lastTarget, int32_t flipped)
    {
      for (int32_t to = 0; to < lastTarget; ++to)
        for (int32_t asker = 1; asker <= 2; ++asker)
          for (int32_t from = 0; from < shape.starts; ++from)
            for (const bool safe : {false, true})
            {
              const bool* known = memo.Find(asker, area(from), area(10 + to), safe);
              const bool expected = answer(asker, from, to, safe) != (to == flipped && asker == 2 && from == 0 && safe);
              if (known == nullptr || *known != expected)
              {
                ADD_FAILURE() << "asker " << asker << " from " << from << " to " << to << " safe " << safe
                              << (known == nullptr ? " unknown" : " wrong");
                return;
              }
            }
    };
    const int32_t half = shape.targets / 2;
    // A memo for one pass between: nothing of the shapes before reaches this one.
    CReachMemo().Note(1, nullptr, nullptr, false, true);
    {
      CReachMemo memo(CReachMemo::KEPT);
      noteAll(memo, 0, half);
      // The last target noted lies furthest along its run.
      const int32_t flipped = half - 1;
      memo.Note(2, area(0), area(10 + flipped), true, !answer(2, 0, flipped, true));
      knowsAll(memo, half, flipped);
      EXPECT_EQ(memo.Find(1, area(0), area(10 + shape.targets), false), nullptr) << "a target never asked";
      EXPECT_EQ(memo.Find(3, area(0), area(10), false), nullptr) << "an asker who never asked";
    }
    CReachMemo next(CReachMemo::KEPT);
    knowsAll(next, half, half - 1);
    noteAll(next, half, shape.targets);
    knowsAll(next, shape.targets, half - 1);
    EXPECT_EQ(next.Find(1, area(shape.starts), area(10), false), nullptr) << "a start never asked from";
  }
}

// Memos one after another on a thread share one block: a memo knows none of the answers of those before it, and
// keeps its own through the growth of what it took.
TEST(ReachMemoTest, AMemoKnowsNoneOfTheAnswersOfTheMemosBeforeIt)
{
  static char areas[64];
  const auto area = [](int32_t at) { return reinterpret_cast<const COwnerArea*>(&areas[at]); };
  for (const int32_t round : {0, 1, 2})
  {
    SCOPED_TRACE(round);
    CReachMemo memo;
    for (int32_t from = 0; from < 63; ++from)
    {
      EXPECT_EQ(memo.Find(1, area(from), area(from + 1), round == 1), nullptr) << from;
      EXPECT_EQ(memo.Find(1, area(from), area(from + 1), round != 1), nullptr) << from;
    }
    // The first round's questions asked again, the other kind in the second round: more than the first's table.
    for (int32_t asker = 1; asker <= 3; ++asker)
      for (int32_t from = 0; from < 63; ++from)
        memo.Note(asker, area(from), area(from + 1), round == 1, (from + asker + round) % 2 == 0);
    for (int32_t asker = 1; asker <= 3; ++asker)
      for (int32_t from = 0; from < 63; ++from)
      {
        const bool* known = memo.Find(asker, area(from), area(from + 1), round == 1);
        ASSERT_NE(known, nullptr) << asker << " " << from;
        EXPECT_EQ(*known, (from + asker + round) % 2 == 0) << asker << " " << from;
      }
  }
}
// A kept memo hands its answers to the next kept memo of the thread, through the growth of the table, unless a
// memo for one pass came between or what the searches read moved, before the memo or while it lived.
TEST(ReachMemoTest, AKeptMemosAnswersPassToTheNextKeptMemoUntilWhatTheSearchesReadMoves)
{
  static char areas[64];
  const auto area = [](int32_t at) { return reinterpret_cast<const COwnerArea*>(&areas[at]); };
  const auto note = [&](CReachMemo& memo, int32_t round)
  {
    for (int32_t from = 0; from < 63; ++from)
      memo.Note(1, area(from), area(from + 1), false, (from + round) % 2 == 0);
  };
  const auto knowsAll = [&](CReachMemo& memo, int32_t round)
  {
    for (int32_t from = 0; from < 63; ++from)
    {
      const bool* known = memo.Find(1, area(from), area(from + 1), false);
      if (known == nullptr || *known != ((from + round) % 2 == 0))
        return false;
    }
    return true;
  };
  struct SCase
  {
    const char* name;
    std::function<void()> between;
    bool kept;
  };
  const SCase cases[] = {
      {"nothing", [] {}, true},
      {"a memo for one pass", [] { CReachMemo().Note(1, nullptr, nullptr, false, true); }, false},
      {"the area graph", [] { NoteAreaGraphChanged(); }, false},
      {"a holder", [] { NoteAreaCostsChanged(); }, false},
      {"a war's terms", [] { CRelationTies::NoteChanged(); }, false},
  };
  for (int32_t round = 0; round < static_cast<int32_t>(std::size(cases)); ++round)
  {
    const SCase& c = cases[round];
    SCOPED_TRACE(c.name);
    {
      CReachMemo memo(CReachMemo::KEPT);
      note(memo, round);
      ASSERT_TRUE(knowsAll(memo, round));
    }
    c.between();
    CReachMemo next(CReachMemo::KEPT);
    EXPECT_EQ(knowsAll(next, round), c.kept);
    EXPECT_EQ(next.Find(1, area(0), area(1), false) != nullptr, c.kept);
    if (!c.kept)
      continue;
    // The next memo adds to what it took, and a change while it lives drops it all at the next question.
    next.Note(2, area(0), area(1), true, true);
    EXPECT_TRUE(knowsAll(next, round));
    NoteAreaCostsChanged();
    EXPECT_EQ(next.Find(2, area(0), area(1), true), nullptr);
    EXPECT_EQ(next.Find(1, area(5), area(6), false), nullptr);
  }
}
} // namespace
