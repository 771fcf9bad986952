// The convoy automation switches on the sample world: each toggle flips its own switch of the country alone, and
// only the country's machine may send it.
#include "commands/convoycommands.h"

#include "country/country.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ConvoyCommandsTest = TwoPlayersTest;

CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }

std::array<bool, 4> Switches()
{
  return {Lkl().GetAutomation(0), Lkl().GetAutomation(1), Lkl().GetAutomation(2), Lkl().GetAutomation(3)};
}
} // namespace

TEST_F(ConvoyCommandsTest, EachToggleFlipsItsOwnSwitchAndReadsBackTheSame)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  std::vector<std::unique_ptr<CCommand>> toggles;
  toggles.push_back(std::make_unique<CToggleAutoMaintainConvoysCommand>(lkl));
  toggles.push_back(std::make_unique<CToggleAutoSupplyConvoysCommand>(lkl));
  toggles.push_back(std::make_unique<CToggleAutoResourceConvoysCommand>(lkl));
  for (size_t index = 0; index < toggles.size(); ++index)
  {
    CCommand& toggle = *toggles[index];
    SCOPED_TRACE(index);
    const std::string text = TextOf(toggle);
    EXPECT_NE(text.find("country=\"LKL\""), std::string::npos) << text;
    for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(WriteCommandBytes(toggle))})
    {
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(TextOf(*read), text);
    }
    toggle.SetSenderMachineId(7);
    EXPECT_FALSE(toggle.IsValid()) << "another machine's player";
    toggle.SetSenderMachineId(m_Machine);
    ASSERT_TRUE(toggle.IsValid());
    std::array<bool, 4> expected = Switches();
    expected[index] = !expected[index];
    toggle.Execute();
    EXPECT_EQ(Switches(), expected);
    expected[index] = !expected[index];
    toggle.Execute();
    EXPECT_EQ(Switches(), expected) << "again, back";
  }
  CToggleAutoSupplyConvoysCommand none{CCountryTag()};
  none.SetSenderMachineId(m_Machine);
  EXPECT_FALSE(none.IsValid());
}
