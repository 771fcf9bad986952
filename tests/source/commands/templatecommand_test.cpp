// The division-template command on the sample world: its written form, who may send it, what it stores, and a
// stored template through a save and its load.
#include "commands/templatecommand.h"

#include "country/country.h"
#include "source/commands/twoplayerstest.h"
#include "support/commandio.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Each test sends the one template built here. The fixture offers two readings of the result: what
// the command carries, and what the country's list holds after Execute.
class TemplateCommandTest : public TwoPlayersTest
{
protected:
  static constexpr int32_t CLIENT = 7;

  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_Division.AddSubUnit(GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    m_Division.AddSubUnit(GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    m_Division.AddSubUnit(GetSubUnitDataBase()->GetSubUnit("armor_brigade"));
    // Keys and the tests dereference these types, so a key the database lacks has to stop the test
    // here; after a fatal failure in SetUp gtest skips the test body.
    for (const CSubUnitDefinition* type : m_Division.GetSubUnits())
      ASSERT_NE(type, nullptr);
  }

  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
  // The index is not checked, so a caller makes sure the list is long enough first. The reference
  // is to the country's present entry; take it anew after a command or a load.
  static const CDivisionTemplate& Stored(const char* letters, size_t index)
  {
    return *Country(letters).GetSavedTemplates()[index];
  }
  // Compares by key text, in list order and with repeats kept, so it also works for types read
  // back from a save. m_Division gives infantry_brigade, infantry_brigade, armor_brigade.
  static std::vector<std::string> Keys(const CDivisionTemplate& division)
  {
    std::vector<std::string> keys;
    for (const CSubUnitDefinition* type : division.GetSubUnits())
      keys.emplace_back(type->GetKey().GetCharPtr());
    return keys;
  }
  // Builds the command without judging it: a bad index or country passes through, for IsValid to
  // refuse. The sender is set apart because the constructor does not take one.
  CChangeTemplateCommand Change(const char* letters, int32_t index, int32_t sender) const
  {
    CChangeTemplateCommand command(CCountryTag::Find(letters), index, &m_Division);
    command.SetSenderMachineId(sender);
    return command;
  }

  CDivisionTemplate m_Division{CString("Lake_Guards")};
};
} // namespace

TEST_F(TemplateCommandTest, TheCommandReadsBackToTheSameTextAndBytesWithItsTemplatesNameAndTypes)
{
  const CChangeTemplateCommand command = Change("LKL", 3, m_Machine);
  const std::string text = TextOf(command);
  EXPECT_LT(text.find("tickstamp"), text.find("country")) << "the base members first";
  const CByteBlob bytes = WriteCommandBytes(command);
  // The three ways a copy comes about are held to the same text and bytes. The list's elements are
  // const, so the loop takes them by reference; a unique_ptr could not be copied out.
  for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(bytes), command.Clone("")})
  {
    ASSERT_NE(read, nullptr) << text;
    EXPECT_EQ(TextOf(*read), text);
    EXPECT_EQ(AsString(WriteCommandBytes(*read)), AsString(bytes));
    EXPECT_FALSE(read->IsControlCommand());
    const auto& change = dynamic_cast<const CChangeTemplateCommand&>(*read);
    EXPECT_EQ(change.GetIndex(), 3);
    EXPECT_EQ(change.GetTemplate().GetName(), CString("Lake_Guards"));
    EXPECT_EQ(Keys(change.GetTemplate()), Keys(m_Division));
  }
  // A negative index already fails in the reading, so no command exists to ask. An index too high
  // for the country is left to IsValid, as the next test shows.
  EXPECT_EQ(FromText("change_template = { country = \"LKL\" index = -1 }"), nullptr) << "a negative index";
}

TEST_F(TemplateCommandTest, OnlyTheTemplateAtTheIndexChangesAndOnlyForTheCountrysMachine)
{
  const size_t count = Country("LKL").GetSavedTemplates().size();
  // The test reads entries 2 and 3, so four templates are the least it can work with.
  ASSERT_GE(count, 4u);
  // A copy of the name, taken before any command runs, so that the later comparison is with the
  // old value.
  const CString neighbour = Stored("LKL", 2).GetName();
  struct SCase
  {
    const char* name;
    const char* letters;
    int32_t index;
    bool client;
  };
  // The first index refused is the count itself: with 4 templates the valid ones are 0 to 3, and 4
  // is tried.
  const std::vector<SCase> refused = {
      {"an index beyond the templates", "LKL", static_cast<int32_t>(count), false},
      {"a country the client does not play", "LKL", 3, true},
      {"no country", "---", 3, false},
  };
  for (const SCase& c : refused)
  {
    CChangeTemplateCommand command = Change(c.letters, c.index, c.client ? CLIENT : m_Machine);
    EXPECT_FALSE(command.IsValid()) << c.name;
    // Run in spite of the refusal: Execute has to hold back by itself and leave the list as it
    // was.
    command.Execute();
    EXPECT_NE(Stored("LKL", 3).GetName(), CString("Lake_Guards")) << c.name;
    EXPECT_EQ(Country("LKL").GetSavedTemplates().size(), count) << c.name;
  }
  // The country's save writes a template under its name: a name of two words, or none, would break it.
  for (const char* name : {"Lake Guards", ""})
  {
    CDivisionTemplate named{CString(name)};
    // With a type in the list the template is not empty, which leaves the name as the reason for
    // the refusal.
    named.AddSubUnit(m_Division.GetSubUnits()[0]);
    CChangeTemplateCommand command(CCountryTag::Find("LKL"), 3, &named);
    command.SetSenderMachineId(m_Machine);
    EXPECT_FALSE(command.IsValid()) << '"' << name << '"';
  }

  CChangeTemplateCommand command = Change("LKL", 3, m_Machine);
  ASSERT_TRUE(command.IsValid());
  command.Execute();
  EXPECT_EQ(Stored("LKL", 3).GetName(), CString("Lake_Guards"));
  EXPECT_EQ(Keys(Stored("LKL", 3)), Keys(m_Division));
  EXPECT_EQ(Stored("LKL", 2).GetName(), neighbour) << "its place in the list stays";
  EXPECT_EQ(Country("LKL").GetSavedTemplates().size(), count);
  EXPECT_TRUE(Change("WMA", 0, CLIENT).IsValid()) << "the client's own country";
}

TEST_F(TemplateCommandTest, AStoredTemplateIsSavedLoadedAndSavedAgainWithTheSameBytes)
{
  CChangeTemplateCommand command = Change("LKL", 1, m_Machine);
  ASSERT_TRUE(command.IsValid());
  command.Execute();
  // The command ran once, before the loop, so the binary round starts from the world the text
  // round has loaded.
  for (const bool binary : {false, true})
  {
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(Stored("LKL", 1).GetName(), CString("Lake_Guards")) << binary;
    EXPECT_EQ(Keys(Stored("LKL", 1)), Keys(m_Division)) << binary;
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << (binary ? "binary" : "text");
  }
}
