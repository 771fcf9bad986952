// The production screen's convoy figures against what the convoys' day charges and carries: the leasing it tells
// is what the active convoys' deliveries cost, and the world's count takes every convoy of every country.
#include "screens/country/convoyfigures.h"

#include "economy/convoy.h"
#include "source/economy/convoydefinesworld.h"

#include <gtest/gtest.h>

namespace
{
class ConvoyFiguresTest : public ConvoyDefinesWorldTest
{
protected:
  void Want(int32_t id, CFixedPoint dailySupplies, CFixedPoint dailyFuel)
  {
    Province(id).SetSupplierProvince(id);
    Province(id).SetDailyDemands(dailySupplies, dailyFuel);
  }
};
} // namespace

TEST_F(ConvoyFiguresTest, TheLeasingToldIsWhatTheActiveConvoysDeliveriesCostAndTheWorldCountTakesEveryConvoy)
{
  Province(CAPITAL).GetPool().Set(GOODS_SUPPLIES, CFixedPoint(100));
  Province(CAPITAL).GetPool().Set(GOODS_FUEL, CFixedPoint(100));
  Want(1, CFixedPoint::FromRaw(200), CFixedPoint::FromRaw(100));
  Want(2, CFixedPoint::FromRaw(300), CFixedPoint());
  Want(3, CFixedPoint::FromRaw(100), CFixedPoint());
  Want(4, CFixedPoint::FromRaw(100), CFixedPoint());
  CConvoy& first = Convoy(CAPITAL, 1, true, 2);
  CConvoy& second = Convoy(CAPITAL, 2, true, 3);
  CConvoy& unestablished = Convoy(CAPITAL, 3, true, 4);
  CConvoy& dissolving = Convoy(CAPITAL, 4, true, 5);
  for (CConvoy* convoy : {&first, &second, &dissolving})
    convoy->SetState(2);
  dissolving.SetDissolving(true);
  ASSERT_TRUE(IsConvoyActive(first) && IsConvoyActive(second));
  ASSERT_FALSE(IsConvoyActive(unestablished) || IsConvoyActive(dissolving));
  EXPECT_EQ(GetDailyConvoyLeasing(Us()), CFixedPoint()) << "nothing moved yet";

  // What the two active convoys' day charges the country.
  Us().GetConvoyLeasing().Clear();
  first.DeliverDaily();
  second.DeliverDaily();
  const CFixedPoint charged = Us().GetConvoyLeasing().Get(GOODS_MONEY);
  ASSERT_GT(charged, CFixedPoint());
  ASSERT_GT(first.GetPath().size(), 1u);
  // The other two move goods as well, but carry no transports the screen counts as in use.
  unestablished.DeliverDaily();
  dissolving.DeliverDaily();
  ASSERT_GT(Us().GetConvoyLeasing().Get(GOODS_MONEY), charged);
  EXPECT_EQ(GetDailyConvoyLeasing(Us()), charged);

  // Another country's convoy counts in the world's transports, active or not.
  m_Other.GetCountry()->CreateConvoy(9, Province(9), Province(6), true);
  m_Other.GetCountry()->GetConvoyList().back()->SetTransports(7);
  EXPECT_EQ(CountWorldConvoyTransports(), 2 + 3 + 4 + 5 + 7);
  EXPECT_EQ(GetDailyConvoyLeasing(*m_Other.GetCountry()), CFixedPoint());
}
