// The conquest command on the sample world: read from a session's stream it hands the province to its new owner,
// who controls it too; only the host may send it.
#include "commands/provincecommands.h"

#include "country/country.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using ProvinceCommandsTest = TwoPlayersTest;

CProvince& Province(int32_t id) { return *CCurrentGameState::GetInstance()->GetProvince(id); }
} // namespace

TEST_F(ProvinceCommandsTest, AConquestReadFromTheStreamGivesTheProvinceItsOwnerAndController)
{
  const CConquerProvinceCommand conquest(4, CCountryTag::Find("EGT"));
  const std::string text = TextOf(conquest);
  EXPECT_NE(text.find("province=4\nowner=\"EGT\""), std::string::npos) << text;
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "bytes" : "text");
    std::unique_ptr<CCommand> read = binary ? FromBytes(WriteCommandBytes(conquest)) : FromText(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(*read), text);
    read->SetSenderMachineId(7);
    EXPECT_FALSE(read->IsValid()) << "a client";
    read->SetSenderMachineId(m_Machine);
    ASSERT_TRUE(read->IsValid());
    read->Execute();
    EXPECT_EQ(Province(4).GetOwner(), CCountryTag::Find("EGT"));
    EXPECT_EQ(Province(4).GetController(), CCountryTag::Find("EGT"));
    EXPECT_TRUE(CCountryTag::Find("EGT").GetCountry()->GetOwnedProvinces().Contains(4));
    EXPECT_FALSE(CCountryTag::Find("LKL").GetCountry()->GetOwnedProvinces().Contains(4));
    // Again by the country that holds it: valid, nothing changes.
    ASSERT_TRUE(read->IsValid());
    read->Execute();
    EXPECT_EQ(Province(4).GetOwner(), CCountryTag::Find("EGT"));
  }
  for (const auto& [province, owner] : {std::pair{4, "---"}, std::pair{0, "EGT"}, std::pair{4, "ZZZ"}})
  {
    CConquerProvinceCommand refused(province, CCountryTag::Find(owner));
    refused.SetSenderMachineId(m_Machine);
    EXPECT_FALSE(refused.IsValid()) << province << " " << owner;
  }
  std::string far = text;
  far.replace(far.find("province=4"), 10, "province=900");
  EXPECT_EQ(FromText(far), nullptr) << "a province past the table is not read";
}
