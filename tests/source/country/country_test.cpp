#include "country/country.h"

#include "province/province.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(CountryTest, TheTableFindsTagsByTheirFirstThreeLettersInAnyCase)
{
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  countries->Clear();
  const CCountryTag first = countries->AddCountry("ABC")->GetCountryTag();
  countries->AddCountry("REB");
  EXPECT_EQ(countries->GetCountryCount(), 3);
  EXPECT_EQ(first.GetIndex(), 1);
  EXPECT_EQ(countries->GetCountryByTag("abcdef"), first);
  EXPECT_EQ(countries->GetCountryByTag("ab").GetTag(), CString("---"));
  EXPECT_EQ(countries->GetCountryByTag("XYZ").GetIndex(), 0);
  EXPECT_EQ(first.GetCountry(), countries->GetCountry(1));
  EXPECT_EQ(CCountryTag("ZZZ", 9).GetCountry(), nullptr);

  // A province's owner and controller keep the countries' lists.
  CProvince province(4, "Somewhere");
  const CCountryTag second = countries->GetCountryByTag("REB");
  province.SetOwner(first);
  province.SetController(first);
  province.SetController(second);
  EXPECT_EQ(Values(first.GetCountry()->GetOwnedProvinces()), std::vector<int32_t>{4});
  EXPECT_TRUE(first.GetCountry()->GetControlledProvinces().IsEmpty());
  EXPECT_EQ(Values(second.GetCountry()->GetControlledProvinces()), std::vector<int32_t>{4});
  province.SetOwner(CCountryTag());
  EXPECT_TRUE(first.GetCountry()->GetOwnedProvinces().IsEmpty());
  EXPECT_TRUE(countries->GetCountry(0)->GetOwnedProvinces().IsEmpty()) << "the null country keeps no list";
  countries->Clear();
}
} // namespace
