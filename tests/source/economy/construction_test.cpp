#include "economy/construction.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
CFixedPoint Fixed(int32_t raw) { return CFixedPoint::FromRaw(raw); }

std::unique_ptr<CConstruction> Item(int32_t costRaw, int32_t durationRaw, int32_t progressRaw, int32_t size = 1)
{
  auto item = std::make_unique<CConstruction>(nullptr, 0, size);
  item->SetCost(Fixed(costRaw));
  item->SetDuration(Fixed(durationRaw));
  item->SetProgress(Fixed(progressRaw));
  return item;
}

TEST(ConstructionTest, StartsFundedInFullWithNoWorkDone)
{
  const CConstruction item(nullptr, 0, 1);
  EXPECT_EQ(item.GetStatus(), CFixedPoint::One());
  EXPECT_EQ(item.GetCost(), CFixedPoint());
  EXPECT_EQ(item.GetDuration(), CFixedPoint());
  EXPECT_EQ(item.GetProgress(), CFixedPoint());
}

TEST(ConstructionTest, AdvanceWorksTheFundedFractionOfADayAndAFreeItemAFullDay)
{
  struct SCase
  {
    int32_t cost;
    int32_t fraction;
    int32_t progress;
    int32_t status;
  };
  const SCase cases[] = {
      {2000, 500, 500, 500},    {2000, 0, 0, 0},           {2000, 1000, 1000, 1000},
      {2000, 1200, 1200, 1000}, {0, 0, 1000, 1000},        {0, 300, 1000, 1000},
      {-1000, 500, 500, 0}, // a negative cost works the fraction but counts as an unpaid day
  };
  for (const SCase& c : cases)
  {
    const auto item = Item(c.cost, 30000, 0);
    item->Advance(Fixed(c.fraction));
    item->Advance(Fixed(c.fraction));
    EXPECT_EQ(item->GetProgress(), Fixed(2 * c.progress)) << c.cost << " " << c.fraction;
    EXPECT_EQ(item->GetStatus(), Fixed(c.status)) << c.cost << " " << c.fraction;
  }
}

TEST(ConstructionTest, CountOffCarriesTheExcessAndFinishesWithTheLastUnit)
{
  const auto item = Item(1000, 10000, 10700, 2);
  EXPECT_FALSE(item->CountOff());
  EXPECT_EQ(item->GetProgress(), Fixed(700));
  EXPECT_EQ(item->GetSize(), 1);
  item->SetProgress(Fixed(10000));
  EXPECT_TRUE(item->CountOff());
  EXPECT_EQ(item->GetProgress(), CFixedPoint());
  EXPECT_EQ(item->GetSize(), 0);
}

TEST(ConstructionTest, EstimatedCompletionCountsWholeDaysAtTheLastRateFromMidnight)
{
  const CTorDate today = CTorDate::FromText("1938.1.1.5");
  const CTorDate midnight = CTorDate::FromText("1938.1.1.0");
  struct SCase
  {
    int32_t duration;
    int32_t progress;
    int32_t fraction; // the last day's funding, none when negative
    int32_t days;
  };
  const SCase cases[] = {
      {30000, 0, -1, 30},   // no work yet: the full rate
      {30000, 5000, 500, 50}, // 25 days left at half a day each
      {10000, 500, 1000, 10}, // 9.5 days round up
      {10000, 1000, 1000, 9},
  };
  for (const SCase& c : cases)
  {
    const auto item = Item(1000, c.duration, c.progress);
    if (c.fraction >= 0)
    {
      item->SetProgress(Fixed(c.progress - c.fraction));
      item->Advance(Fixed(c.fraction));
    }
    CTorDate expected = midnight;
    expected.AddDays(c.days);
    EXPECT_EQ(item->GetEstimatedCompletionDate(today), expected) << c.duration << " " << c.progress;
    EXPECT_NE(item->GetEstimatedCompletionText(today), CString("---"));
  }

  const auto unpaid = Item(1000, 30000, 1000);
  unpaid->Advance(CFixedPoint());
  EXPECT_EQ(unpaid->GetEstimatedCompletionText(today), CString("---"));
  EXPECT_EQ(unpaid->GetEstimatedCompletionDate(today), CTorDate::FromText("---"));
  unpaid->SetProgress(CFixedPoint());
  EXPECT_NE(unpaid->GetEstimatedCompletionText(today), CString("---")) << "without progress the rate is full";
}

TEST(ConstructionTest, WorkStateIsSavedAndReadBackInBothForms)
{
  EXPECT_EQ(WrittenMembers(*Item(2500, 30000, 1250, 3)),
            "size=3;cost=2.500;duration=30.000;progress=1.250;status=1.000;province=0;");
  for (const bool binary : {false, true})
  {
    const auto item = Item(2500, 30000, 750, 3);
    item->Advance(Fixed(500));
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_BUILDING_CONSTRUCTION, *item);
    std::unique_ptr<CConstruction> copy = CConstruction::Create(KEYWORD_BUILDING_CONSTRUCTION);
    auto reader = MakeReader(out.Bytes(), binary);
    reader->NextToken();
    reader->ReadObject(*copy);
    EXPECT_EQ(copy->GetSize(), 3) << binary;
    EXPECT_EQ(copy->GetCost(), Fixed(2500)) << binary;
    EXPECT_EQ(copy->GetDuration(), Fixed(30000)) << binary;
    EXPECT_EQ(copy->GetProgress(), Fixed(1250)) << binary;
    EXPECT_EQ(copy->GetStatus(), Fixed(500)) << binary;
  }
}
} // namespace
