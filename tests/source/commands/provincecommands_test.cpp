// The conquest command on the sample world: read from a session's stream it hands the province to its new owner,
// who controls it too; only the host may send it. The editing command: only in a game of one machine.
#include "commands/provincecommands.h"

#include "country/country.h"
#include "economy/population.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <iterator>
#include <memory>
#include <string>

namespace
{
using ProvinceCommandsTest = TwoPlayersTest;

// Asks the current game state on each call, so it is right to call it again after a load or a new
// start instead of keeping a reference. The id must be one the table has, since the result is
// dereferenced unchecked.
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
    // The same object is judged twice with a different sender, so IsValid has to look at the
    // sender at the time of the call. Machine 7 is the client.
    read->SetSenderMachineId(7);
    EXPECT_FALSE(read->IsValid()) << "a client";
    read->SetSenderMachineId(m_Machine);
    ASSERT_TRUE(read->IsValid());
    read->Execute();
    EXPECT_EQ(Province(4).GetOwner(), CCountryTag::Find("EGT"));
    EXPECT_EQ(Province(4).GetController(), CCountryTag::Find("EGT"));
    // Ownership is recorded twice, on the province and in each country's set of owned provinces. A
    // change of owner has to update the province, add it to the new owner's set and take it out of
    // the old one's.
    EXPECT_TRUE(CCountryTag::Find("EGT").GetCountry()->GetOwnedProvinces().Contains(4));
    EXPECT_FALSE(CCountryTag::Find("LKL").GetCountry()->GetOwnedProvinces().Contains(4));
    // Again by the country that holds it: valid, nothing changes.
    ASSERT_TRUE(read->IsValid());
    read->Execute();
    EXPECT_EQ(Province(4).GetOwner(), CCountryTag::Find("EGT"));
  }
  // Each pair has one thing wrong: no owner, the null province 0, or letters that belong to no
  // country.
  for (const auto& [province, owner] : {std::pair{4, "---"}, std::pair{0, "EGT"}, std::pair{4, "ZZZ"}})
  {
    CConquerProvinceCommand refused(province, CCountryTag::Find(owner));
    refused.SetSenderMachineId(m_Machine);
    EXPECT_FALSE(refused.IsValid()) << province << " " << owner;
  }
  std::string far = text;
  // The text "province=4" is 10 characters long, so the replacement swaps the whole entry. A bad
  // id of this sort is stopped by the reader, which gives null, while province 0 above makes a
  // command that IsValid refuses.
  far.replace(far.find("province=4"), 10, "province=900");
  EXPECT_EQ(FromText(far), nullptr) << "a province past the table is not read";
}

namespace
{
// The sample world played by "Ann" on this machine alone.
class EditProvinceCommandTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    CHeadlessGame& game = Start();
    m_Machine = game.GetSession().GetMachineId();
    game.RecordPlayers({{"Ann", m_Machine, "LKL"}});
  }
  std::string Copy(const CProvince& province) const
  {
    // Reads the copy under the write directory, at the path the province gives for its history. A
    // file that cannot be opened yields an empty string, so an empty result stands for no copy
    // written.
    std::ifstream in(m_Root / "write" / province.GetHistoryFile().GetCharPtr(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  int32_t m_Machine = 0;
};
} // namespace

TEST_F(EditProvinceCommandTest, AnEditReadFromTheStreamChangesTheProvinceAndWritesTheCopyOfItsHistory)
{
  // Copy builds its path from this name, so without one there would be no file to look for.
  ASSERT_FALSE(Province(4).GetHistoryFile().IsEmpty());
  CEditProvinceCommand edit(CEditProvinceCommand::CONTROLLER, 4);
  edit.SetCountry(CCountryTag::Find("EGT"));
  const std::string text = TextOf(edit);
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "bytes" : "text");
    std::unique_ptr<CCommand> read = binary ? FromBytes(WriteCommandBytes(edit)) : FromText(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(*read), text);
  }
  // The loop above only compares the written forms; the edit is executed once, on a command that
  // came from the text.
  std::unique_ptr<CCommand> read = FromText(text);
  read->SetSenderMachineId(m_Machine);
  ASSERT_TRUE(read->IsValid());
  read->Execute();
  EXPECT_EQ(Province(4).GetController(), CCountryTag::Find("EGT"));
  EXPECT_NE(Copy(Province(4)).find("controller=\"EGT\""), std::string::npos) << Copy(Province(4));
}

TEST_F(EditProvinceCommandTest, AnEditLackingWhatItsOperationReadsOrSentInAGameOfTwoMachinesIsRefused)
{
  using Edit = CEditProvinceCommand;
  const CCountryTag egt = CCountryTag::Find("EGT");
  // Measured from the province so that the limit is exact. With 1000 people, taking 1000 is valid
  // and taking 1001 is not. The cases are never executed, so the count holds for the whole table.
  const int32_t people = Province(4).GetPopulation().GetTotalPopulation();
  struct SCase
  {
    const char* name;
    Edit edit;
    bool valid;
  };
  // Which fields matter depends on the operation: an owner or controller needs a country, goods
  // need a non-null index and an amount that is not negative, and a building needs its name and a
  // level not below zero. Province 0 is refused for an owner but means every sea for national
  // waters.
  SCase cases[] = {
      {"controller", Edit(Edit::CONTROLLER, 4).SetCountry(egt), true},
      {"no country", Edit(Edit::CONTROLLER, 4), false},
      {"no province", Edit(Edit::OWNER, 0).SetCountry(egt), false},
      {"people taken, all", Edit(Edit::POPULATION, 4).SetValue(-people), true},
      {"people taken, more than there are", Edit(Edit::POPULATION, 4).SetValue(-people - 1), false},
      {"goods", Edit(Edit::ECONOMY_GOOD, 4).SetValue(1).SetAmount(CFixedPoint(2)), true},
      {"the null goods", Edit(Edit::ECONOMY_GOOD, 4).SetValue(0).SetAmount(CFixedPoint(2)), false},
      {"negative goods", Edit(Edit::ECONOMY_GOOD, 4).SetValue(1).SetAmount(CFixedPoint(-2)), false},
      {"building", Edit(Edit::BUILDING_LEVEL, 4).SetBuilding(CString("naval_base")), true},
      {"no building", Edit(Edit::BUILDING_LEVEL, 4), false},
      {"a negative level", Edit(Edit::BUILDING_LEVEL, 4).SetBuilding(CString("naval_base")).SetValue(-1), false},
      {"every sea", Edit(Edit::NATIONAL_WATERS, 0), true},
      {"one sea", Edit(Edit::NATIONAL_WATERS, 11), true},
      {"waters of a land province", Edit(Edit::NATIONAL_WATERS, 4), false},
  };
  for (SCase& c : cases)
  {
    c.edit.SetSenderMachineId(m_Machine);
    EXPECT_EQ(c.edit.IsValid(), c.valid) << c.name;
    // The valid edits must turn invalid too when another machine sends them.
    c.edit.SetSenderMachineId(7);
    EXPECT_FALSE(c.edit.IsValid()) << c.name << " from another machine";
  }

  Edit edit(Edit::CONTROLLER, 4);
  edit.SetCountry(egt);
  edit.SetSenderMachineId(m_Machine);
  ASSERT_TRUE(edit.IsValid());
  // The edit itself is unchanged from here on; only the game around it changes, so validity has to
  // be worked out from the current state on each call.
  CCurrentGameState::GetInstance()->SetMultiplayer(true);
  EXPECT_FALSE(edit.IsValid()) << "a network game";
  // The flag is put back first, so the next refusal can come only from the second player's
  // machine.
  CCurrentGameState::GetInstance()->SetMultiplayer(false);
  m_Game->RecordPlayers({{"Ann", m_Machine, "LKL"}, {"Bo", 7, "WMA"}});
  EXPECT_FALSE(edit.IsValid()) << "a second machine's player";
  // Execute is called here without a passing IsValid before it, and must still leave both the
  // province and the copy of its history alone.
  edit.Execute();
  EXPECT_NE(Province(4).GetController(), egt);
  EXPECT_TRUE(Copy(Province(4)).empty());
}

// The sample's seas: a sea zone whose land neighbours all belong to one owner goes to it; the edits and the pass
// are ordinary saved state.
TEST_F(EditProvinceCommandTest, TheNationalWatersPassGivesEachSeaItsOnlyCoastsOwnerAndAGameAfterEditsSavesAndLoadsAlike)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // A province without a template counts as no sea, which lets the loops below skip it.
  const auto isSea = [](const CProvince& province)
  { return province.GetTemplate() != nullptr && !province.GetTemplate()->IsLand(); };
  // The tags are kept as strings, not as pointers into the game, because they are compared again
  // after loads and a new start.
  std::map<int32_t, std::string> before, expected;
  for (int32_t id = 1; id < state.GetProvinceCount(); ++id)
    if (isSea(Province(id)))
      before[id] = Province(id).GetOwner().GetTag();
  // The first sea with a coast gets every coast of it given to WMA.
  for (const auto& [id, owner] : before)
  {
    // The loop stops at the first sea that has land beside it, so at least one sea is sure to have
    // a single coastal owner.
    bool coast = false;
    for (const CAdjacency& adjacency : Province(id).GetTemplate()->GetAdjacencies())
      if (state.GetProvince(adjacency.neighbour)->GetTemplate()->IsLand())
      {
        Province(adjacency.neighbour).SetOwner(CCountryTag::Find("WMA"));
        coast = true;
      }
    if (coast)
      break;
  }
  // A separate loop, run after the coasts were handed over, because those provinces may border
  // other seas as well and change what is expected there.
  for (int32_t id = 1; id < state.GetProvinceCount(); ++id)
  {
    const CProvince& sea = Province(id);
    if (!isSea(sea))
      continue;
    // A set, so several coasts of one owner count once: WMA and WMA give one entry and the sea
    // goes to WMA, while WMA and LKL give two and the sea is left out of the expectations. Land
    // without an owner is passed over and does not stand in the way.
    std::set<std::string> owners;
    for (const CAdjacency& adjacency : sea.GetTemplate()->GetAdjacencies())
      if (const CProvince* land = state.GetProvince(adjacency.neighbour);
          land != nullptr && land->GetTemplate()->IsLand() && land->GetOwner().IsValid())
        owners.insert(land->GetOwner().GetTag());
    if (owners.size() == 1)
      expected[id] = *owners.begin();
  }
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(expected.empty()) << "the sample has a sea with one country's coasts only";

  CEditProvinceCommand population(CEditProvinceCommand::POPULATION, 4);
  population.SetValue(10000);
  CEditProvinceCommand core(CEditProvinceCommand::CORE, 4);
  core.SetCountry(CCountryTag::Find("EGT"));
  CEditProvinceCommand waters(CEditProvinceCommand::NATIONAL_WATERS, 0);
  // The edits run in this order on the same game. The last one, with province 0, is the pass over
  // every sea.
  for (CEditProvinceCommand* edit : {&population, &core, &waters})
  {
    edit->SetSenderMachineId(m_Machine);
    ASSERT_TRUE(edit->IsValid());
    edit->Execute();
  }
  for (const auto& [id, owner] : expected)
    EXPECT_STREQ(Province(id).GetOwner().GetTag(), owner.c_str()) << Province(id).GetName().GetCharPtr();

  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "");
    for (const auto& [id, owner] : expected)
      EXPECT_STREQ(Province(id).GetOwner().GetTag(), owner.c_str());
    EXPECT_TRUE(Province(4).HasCore(CCountryTag::Find("EGT")));
  }

  // A new game from history, without the pass: the seas' owners as the history gives them.
  Start();
  // These owners were noted before the coasts changed hands and before the pass, so they are what
  // a fresh start has to bring back.
  for (const auto& [id, owner] : before)
    EXPECT_STREQ(Province(id).GetOwner().GetTag(), owner.c_str()) << Province(id).GetName().GetCharPtr();
}

TEST_F(ProvinceCommandsTest, ARenameFromTheHostNamesTheProvinceWhichASaveKeepsAndANewGameForgets)
{
  // Taken before any rename, for the comparison after the reset at the end.
  const CString mapName = Province(4).GetName();
  const CChangeProvinceNameCommand rename(CString("New Harbour"), 4);
  const std::string text = TextOf(rename);
  EXPECT_NE(text.find("name=\"New Harbour\"\nlocation=4"), std::string::npos) << text;
  for (const bool binary : {false, true})
  {
    std::unique_ptr<CCommand> read = binary ? FromBytes(WriteCommandBytes(rename)) : FromText(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TextOf(*read), text);
  }
  EXPECT_FALSE(Valid(rename, 7)) << "a client";
  EXPECT_FALSE(Valid(CChangeProvinceNameCommand(CString("Nowhere"), 0)));
  std::string far = text;
  far.replace(far.find("location=4"), 10, "location=900");
  EXPECT_EQ(FromText(far), nullptr) << "a province past the table is not read";

  // The empty name is stored as given and does not fall back to the map's name. The real rename
  // follows, so the saves below carry "New Harbour".
  Run(CChangeProvinceNameCommand(CString(), 4));
  EXPECT_EQ(Province(4).GetName(), CString()) << "an empty name is a name";
  Run(rename);
  EXPECT_EQ(Province(4).GetName(), CString("New Harbour"));
  // A neighbouring id is checked to show that only the named province changes.
  EXPECT_NE(Province(5).GetName(), CString("New Harbour"));

  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    // The name is changed between saving and loading, so a load that left the province's name
    // alone would show "Elsewhere".
    Province(4).SetName(CString("Elsewhere"));
    ASSERT_TRUE(LoadBody(saved, binary));
    EXPECT_EQ(Province(4).GetName(), CString("New Harbour"));
    EXPECT_EQ(SaveBody(binary), saved);
  }
  // Province 5 was never renamed, so its saved members hold no name entry; a name is written for a
  // province only when it was given one in play.
  EXPECT_EQ(WrittenMembers(Province(5)).find("name="), std::string::npos) << "a province the map names writes none";

  CCurrentGameState::GetInstance()->Reset();
  EXPECT_EQ(Province(4).GetName(), mapName);
}
