#include "economy/convoy.h"

#include "script/keywords.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(ConvoyTest, SupplyConvoyIsOneThatCarriesSuppliesOrFuelAndIsNotDissolving)
{
  struct SCase
  {
    const char* name;
    int32_t goods;
    bool dissolving;
    bool supply;
  };
  const SCase cases[] = {
      {"supplies", GOODS_SUPPLIES, false, true}, {"fuel", GOODS_FUEL, false, true},
      {"metal", GOODS_METAL, false, false},      {"supplies, dissolving", GOODS_SUPPLIES, true, false},
  };
  for (const SCase& test : cases)
  {
    CConvoy convoy{CCountryTag()};
    convoy.SetCarriesGoods(test.goods, true);
    convoy.SetDissolving(test.dissolving);
    EXPECT_EQ(convoy.IsSupplyConvoy(), test.supply) << test.name;
  }
  EXPECT_FALSE(CConvoy{CCountryTag()}.IsSupplyConvoy()) << "carrying nothing";
}

TEST(ConvoyTest, CreationDateIsSavedWhenSetAndReadBackInBothForms)
{
  for (const bool binary : {false, true})
  {
    CConvoy convoy{CCountryTag()};
    convoy.SetId(3);
    convoy.SetCreationDate(CTorDate::FromText("1938.3.2.5"));
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_CONVOY, convoy);
    if (!binary)
    {
      EXPECT_NE(out.Bytes().find("start_date"), std::string::npos);
    }
    CConvoy copy{CCountryTag()};
    auto reader = MakeReader(out.Bytes(), binary);
    reader->NextToken();
    reader->ReadObject(copy);
    EXPECT_EQ(copy.GetCreationDate(), convoy.GetCreationDate()) << binary;
    EXPECT_EQ(copy.GetId(), 3) << binary;
  }
  EXPECT_EQ(WrittenMembers(CConvoy{CCountryTag()}).find("start_date"), std::string::npos)
      << "a convoy without a date writes none";
}
} // namespace
