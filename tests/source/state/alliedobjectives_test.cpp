// The requests for help between countries on the sample world: both tables kept in step, the local player's
// icon on each province, a country struck from every request, the command that carries a request from the
// wire, and a save of the tables read back as it was written.
#include "commands/alliedobjectivecommand.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/alliedobjectiveicons.h"
#include "support/commandio.h"
#include "support/recordinglog.h"
#include "support/sentcommands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// LKL is this machine's player, WMA machine 7's; the icons the game state shows are kept by province.
class AlliedObjectivesTest : public TwoPlayersTest
{
protected:
  // The base comes first, since the steps below use the game state and its countries. The view
  // keeps a pointer to this fixture, so TearDown has to take it away again.
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    SetAlliedObjectiveIconView([this](int32_t province, const SAlliedObjectiveIcon& icon)
    {
      // A later icon for the same province replaces the earlier one, so the map holds what the
      // player would see now.
      m_Icons[province] = icon;
      return true;
    });
    m_Land = FirstOwnedLand(Country("LKL"));
    ASSERT_NE(m_Land, 0);
  }
  void TearDown() override
  {
    // Taken away before the base tears down, so that no icon sent from then on reaches the map of
    // a fixture that is going.
    SetAlliedObjectiveIconView({});
    TwoPlayersTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static int32_t Index(const char* letters) { return Tag(letters).GetIndex(); }

  // "province: country country" per record of the country's table, in order.
  static std::string Table(bool to, const char* letters)
  {
    // The two tables mirror each other: the first lists who asked this country, the second whom
    // this country asked. A request appears once in each.
    const CList<SAlliedObjectiveRequest>* requests =
        to ? State().GetRequestsTo(Index(letters)) : State().GetRequestsFrom(Index(letters));
    std::string text;
    for (const SAlliedObjectiveRequest& request : *requests)
    {
      // Each record closes with a semicolon, so province 5 with two requesters reads "5: WMA EGT;"
      // and a country without records gives an empty text.
      text += std::to_string(request.provinceId) + ":";
      for (const int32_t country : request.countries)
        text += std::string(" ") + State().GetCountry(country)->GetCountryTag().GetTag();
      text += ";";
    }
    return text;
  }

  // "tag state", or "hidden".
  std::string Icon(int32_t province) const
  {
    // A province that got no icon and one whose icon was switched off count alike. The lookup uses
    // find because operator[] would add an entry.
    const auto found = m_Icons.find(province);
    if (found == m_Icons.end() || !found->second.shown)
      return "hidden";
    return std::string(found->second.tag.GetTag()) + " " + std::to_string(found->second.state);
  }

  std::map<int32_t, SAlliedObjectiveIcon> m_Icons;
  // A province owned by LKL; 0 means none was found, and SetUp stops there.
  int32_t m_Land = 0;
};
} // namespace

TEST_F(AlliedObjectivesTest, BothTablesKeepOneRecordPerProvinceSharedByItsRequesters)
{
  const std::string p = std::to_string(m_Land);
  // The arguments are the province, the country asked and the requester, so this is WMA asking
  // LKL.
  State().AddAlliedObjective(m_Land, Index("LKL"), Index("WMA"));
  State().AddAlliedObjective(m_Land, Index("LKL"), Index("WMA"));
  EXPECT_EQ(Table(true, "LKL"), p + ": WMA;") << "the same request twice is one entry";
  EXPECT_EQ(Table(false, "WMA"), p + ": LKL;");

  State().AddAlliedObjective(m_Land, Index("LKL"), Index("EGT"));
  // The next number merely serves as a second province; who owns it plays no part in the tables.
  State().AddAlliedObjective(m_Land + 1, Index("LKL"), Index("EGT"));
  EXPECT_EQ(Table(true, "LKL"), p + ": WMA EGT;" + std::to_string(m_Land + 1) + ": EGT;")
      << "two requesters share the province's record; a new province is appended";
  EXPECT_EQ(Table(false, "EGT"), p + ": LKL;" + std::to_string(m_Land + 1) + ": LKL;");

  State().RemoveAlliedObjective(m_Land, Index("LKL"), Index("WMA"));
  EXPECT_EQ(Table(true, "LKL"), p + ": EGT;" + std::to_string(m_Land + 1) + ": EGT;") << "the other stays";
  EXPECT_EQ(Table(false, "WMA"), "") << "the last request of the record takes the record with it";
  // DUN asked for nothing, so the withdrawal must leave the record and EGT's entry in it
  // untouched.
  State().RemoveAlliedObjective(m_Land, Index("LKL"), Index("DUN"));
  EXPECT_EQ(Table(true, "LKL"), p + ": EGT;" + std::to_string(m_Land + 1) + ": EGT;") << "no such request";

  // Withdrawn and added again, the tables round-trip through a save in both forms.
  for (const bool binary : {false, true})
  {
    // The second pass saves what the first one loaded, so the binary form is tested on tables that
    // have already been through the text form.
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << (binary ? "binary" : "text");
    EXPECT_EQ(Table(true, "LKL"), p + ": EGT;" + std::to_string(m_Land + 1) + ": EGT;");
  }
}

TEST_F(AlliedObjectivesTest, TheLocalPlayersIconShowsWhoAskedAndWhoWasAskedThere)
{
  // The number after the tag is 0 when the local player asked one country, 1 when it asked two, 2
  // when another country asked it, and 3 when both happened. Once LKL itself is asked, its own
  // flag is shown, whoever else is involved.
  const struct
  {
    const char* what;
    std::vector<std::pair<const char*, const char*>> requests; // asked, requester
    std::string icon;
  } cases[] = {
      {"nothing asked", {}, "hidden"},
      {"asked one", {{"WMA", "LKL"}}, "WMA 0"},
      {"asked two: the smaller index's flag", {{"EGT", "LKL"}, {"WMA", "LKL"}}, "smaller 1"},
      {"asked by another", {{"LKL", "WMA"}}, "LKL 2"},
      {"asked and asking", {{"LKL", "WMA"}, {"EGT", "LKL"}}, "LKL 3"},
      {"others among themselves", {{"EGT", "WMA"}}, "hidden"},
  };
  // The order of the indexes comes from the loaded country list, so the expected flag is worked
  // out here instead of being written down.
  const char* smaller = Index("EGT") < Index("WMA") ? "EGT" : "WMA";
  for (const auto& c : cases)
  {
    for (const auto& [asked, requester] : c.requests)
      State().AddAlliedObjective(m_Land, Index(asked), Index(requester));
    std::string expected = c.icon;
    // Only the seven letters of the word are replaced: "smaller 1" becomes "EGT 1" when EGT has
    // the lower index.
    if (expected.rfind("smaller", 0) == 0)
      expected.replace(0, 7, smaller);
    EXPECT_EQ(Icon(m_Land), expected) << c.what;
    // Each case withdraws all it added, so the next one starts from empty tables.
    for (const auto& [asked, requester] : c.requests)
      State().RemoveAlliedObjective(m_Land, Index(asked), Index(requester));
    EXPECT_EQ(Icon(m_Land), "hidden") << c.what << ": the last withdrawal hides the icon";
  }
}

TEST_F(AlliedObjectivesTest, ACountryStruckFromTheRequestsLeavesThoseThatNameOthers)
{
  State().AddAlliedObjective(m_Land, Index("LKL"), Index("WMA"));
  State().AddAlliedObjective(m_Land, Index("LKL"), Index("EGT"));
  State().AddAlliedObjective(m_Land + 1, Index("EGT"), Index("WMA"));
  State().AddAlliedObjective(m_Land + 2, Index("WMA"), Index("DUN"));
  // Removes WMA on both sides of a request. LKL's record survives with EGT in it, while the two
  // other records go because WMA was their sole requester or the country asked. DUN loses its
  // entry that way too.
  State().ClearAlliedObjectivesOf(Index("WMA"));
  for (const char* letters : {"WMA", "DUN"})
  {
    EXPECT_EQ(Table(true, letters), "") << letters;
    EXPECT_EQ(Table(false, letters), "") << letters;
  }
  EXPECT_EQ(Table(true, "LKL"), std::to_string(m_Land) + ": EGT;");
  EXPECT_EQ(Table(false, "EGT"), std::to_string(m_Land) + ": LKL;");
  EXPECT_EQ(Table(true, "EGT"), "");

  // Leaving a faction strikes the country.
  State().AddAlliedObjective(m_Land, Index("WMA"), Index("LKL"));
  // Any faction will do, so the first of the list is taken; LeaveFaction needs one to leave.
  Country("LKL").SetFaction(State().GetFactions().GetHeadData());
  ASSERT_TRUE(Country("LKL").HasFaction());
  Country("LKL").LeaveFaction(false);
  EXPECT_EQ(Table(true, "WMA"), "");
  EXPECT_EQ(Table(false, "LKL"), "");
}

TEST_F(AlliedObjectivesTest, TheCommandAddsAndWithdrawsForTheRequestersMachineOnly)
{
  // The command takes the country asked, the requester, the province, and true to add or false to
  // withdraw.
  Run(CSetAlliedObjectiveCommand(Tag("WMA"), Tag("LKL"), m_Land, true));
  EXPECT_EQ(Table(true, "WMA"), std::to_string(m_Land) + ": LKL;");
  EXPECT_EQ(Icon(m_Land), "WMA 0");
  Run(CSetAlliedObjectiveCommand(Tag("WMA"), Tag("LKL"), m_Land, false));
  EXPECT_EQ(Table(true, "WMA"), "");

  // Validity depends on the sender: the machine that plays the requester may send, whichever
  // country is asked. These commands are checked but not run, so no case affects another.
  const struct
  {
    const char* what;
    const char* country;
    const char* requester;
    int32_t province;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"the requester's machine", "WMA", "LKL", m_Land, 0, true},
      {"another machine for the requester", "WMA", "LKL", m_Land, 7, false},
      {"machine 7 for its own country", "LKL", "WMA", m_Land, 7, true},
      {"no province", "WMA", "LKL", -1, 0, false},
      {"no country asked", "---", "LKL", m_Land, 0, false},
      {"no requester", "WMA", "---", m_Land, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidFrom(CSetAlliedObjectiveCommand(Tag(c.country), Tag(c.requester), c.province, true),
                          c.sender == 0 ? m_Machine : c.sender),
              c.valid)
        << c.what;
}

TEST_F(AlliedObjectivesTest, AProvinceOrCountryOutsideTheTablesIsRefusedWhereTheCommandIsRead)
{
  // A good command is written out once and one value is changed per case, so whatever happens is
  // due to that value.
  const std::string written = TextOf(CSetAlliedObjectiveCommand(Tag("WMA"), Tag("LKL"), m_Land, true));
  const struct
  {
    const char* what;
    std::string from;
    std::string to;
  } cases[] = {
      {"a province beyond the map", "province=" + std::to_string(m_Land), "province=99999"},
      {"a country beyond the table", "country=" + std::to_string(Index("WMA")), "country=500"},
      {"a negative requester", "requester=" + std::to_string(Index("LKL")), "requester=-3"},
  };
  for (const auto& c : cases)
  {
    std::string text = written;
    // If the text had no such field, the replacement below would have nothing to change and the
    // case would prove nothing.
    ASSERT_NE(text.find(c.from), std::string::npos) << text;
    text.replace(text.find(c.from), c.from.size(), c.to);
    // The reader's own report of a value out of its range.
    RecordingLog log({LOG_KESTREL_ERROR});
    const std::unique_ptr<CCommand> read = FromText(text);
    EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    // The reader may give no command at all or one that is not valid; both are accepted. A command
    // that exists is run in spite of being invalid, to show that Execute alone leaves the tables
    // as they are.
    if (read != nullptr)
    {
      read->SetSenderMachineId(m_Machine);
      EXPECT_FALSE(read->IsValid()) << c.what;
      read->Execute();
    }
    EXPECT_EQ(Table(true, "WMA"), "") << c.what << ": nothing changes";
  }
}
