// The theatre commands on the sample world: their written forms, who may send them and what each does to the
// country's theatres and the provinces' theatre ids.
#include "commands/theatrecommands.h"

#include "commands/templatecommand.h"
#include "unit/subunitdatabase.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/theatre.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "source/state/headlessfixture.h"
#include "state/currentgamestate.h"
#include "support/commandio.h"
#include "types/idtypes.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Works on live theatres of LKL, played on this machine, and WMA, played by the client. Commands
// that carry a theatre are read from text, as they would arrive; the tests then look at three
// places that have to agree: the country's list, the id registry and the theatre id on each
// province.
class TheatreCommandsTest : public TwoPlayersTest
{
protected:
  static constexpr int32_t CLIENT = 7;
  // The number must be free in the sample world: the tests expect the registry to find nothing
  // under it until an add command has run.
  static constexpr uint32_t NEW_THEATRE = 900;

  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    for (const char* letters : {"LKL", "WMA"})
      ASSERT_FALSE(Theatres(letters).IsEmpty()) << letters << " has a theatre from the start";
    const CCurrentGameState& state = *CCurrentGameState::GetInstance();
    // Takes the two lowest province ids that LKL controls, starting at 1. The size condition ends
    // the search as soon as both are found, and the check after it catches a country with fewer.
    for (int32_t id = 1; id < state.GetProvinceCount() && m_Provinces.size() < 2; ++id)
      if (state.GetProvince(id)->GetController() == Tag("LKL"))
        m_Provinces.push_back(id);
    ASSERT_EQ(m_Provinces.size(), 2u);
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  // The country's own list, not a copy: sizes and head or tail entries read from it change as
  // commands run, so a test that needs the old value stores it first.
  static CList<CTheatre*>& Theatres(const char* letters)
  {
    return Tag(letters).GetCountry()->GetAIStrategy().GetTheatres();
  }
  // Null both when nothing is registered under the id and when the object there is no theatre,
  // since dynamic_cast gives null in either case.
  static CTheatre* Found(const CID& id) { return dynamic_cast<CTheatre*>(IdRegistry::Find(id)); }
  static CID NewId() { return CID(THEATRE_ID_TYPE, NEW_THEATRE); }

  // A theatre block over the two provinces, the first a key province, facing a war.
  std::string TheatreBlock(uint32_t id, const char* letters = "LKL") const
  {
    const std::string first = std::to_string(m_Provinces[0]);
    const std::string second = std::to_string(m_Provinces[1]);
    // With provinces 5 and 8, id 900 gives "id = { id = 900 type = 45 } provinces = { 5 8 } key =
    // { 5 }". Id 0 is written with type 0 as well, which makes it the null id and not a theatre id
    // numbered 0.
    return "theatre = { id = { id = " + std::to_string(id) + " type = " + (id == 0 ? "0" : "45") + " } provinces = { " + first + " " + second +
           " } key = { " + first + " } unit = { id = 0 type = 0 } country = \"" + letters + "\" hot = yes }";
  }
  // An add command as a machine reads it from the session.
  std::unique_ptr<CCommand> ReadAdd(const char* letters, uint32_t id, int32_t sender) const
  {
    std::unique_ptr<CCommand> command =
        FromText("add_theatre_command = { country = \"" + std::string(letters) + "\" " + TheatreBlock(id) + " }");
    // The sender is no part of the text made here, so it is set after the reading. A command that
    // did not read stays null and is returned as such, for the caller to check.
    if (command != nullptr)
      command->SetSenderMachineId(sender);
    return command;
  }
  // Two ids are in play: the outer one names the theatre to alter, while the carried theatre has
  // the null id, since only its contents are wanted.
  std::unique_ptr<CCommand> ReadAlter(const CID& id, int32_t sender) const
  {
    std::unique_ptr<CCommand> command = FromText("alter_theatre_command = { id = { id = " +
                                                 std::to_string(id.GetNumber()) + " type = " +
                                                 std::to_string(id.GetType()) + " } " + TheatreBlock(0) + " }");
    if (command != nullptr)
      command->SetSenderMachineId(sender);
    return command;
  }
  // Asks before it acts and returns false without executing a refused command. The test of
  // refusals calls Execute directly instead, to see that it changes nothing.
  static bool Run(CCommand& command)
  {
    if (!command.IsValid())
      return false;
    command.Execute();
    return true;
  }
  // The ids come in the order of m_Provinces, so two snapshots can be compared as whole vectors.
  std::vector<CID> ProvinceTheatres() const
  {
    std::vector<CID> ids;
    for (const int32_t id : m_Provinces)
      ids.push_back(CCurrentGameState::GetInstance()->GetProvince(id)->GetTheatreId());
    return ids;
  }

  // Exactly two once SetUp has passed. TheatreBlock makes the first of them the key province, so
  // their order matters.
  std::vector<int32_t> m_Provinces;
};
} // namespace

TEST_F(TheatreCommandsTest, EachKindReadsBackToTheSameTextAndBytesAndACarriedTheatreMarksNoProvince)
{
  // Taken before the commands are read, because the reading itself is under test: it must not mark
  // a province.
  const std::vector<CID> before = ProvinceTheatres();
  const std::unique_ptr<CCommand> add = ReadAdd("LKL", NEW_THEATRE, m_Machine);
  const std::unique_ptr<CCommand> alter = ReadAlter(Theatres("LKL").GetHeadData()->GetId(), m_Machine);
  ASSERT_NE(add, nullptr);
  ASSERT_NE(alter, nullptr);
  const CRemoveTheatreCommand remove(Tag("LKL"), Theatres("LKL").GetHeadData()->GetId());
  // The vector's type is spelled out because the pointers differ in type, and a plain braced list
  // could not deduce a common one.
  for (const CCommand* command : std::vector<const CCommand*>{add.get(), alter.get(), &remove})
  {
    const std::string text = TextOf(*command);
    // The kind's own members come before the base members.
    EXPECT_LT(text.find(command == &remove ? "country" : "theatre"), text.find("tickstamp")) << text;
    const CByteBlob bytes = WriteCommandBytes(*command);
    for (const std::unique_ptr<CCommand>& read : {FromText(text), FromBytes(bytes), command->Clone("")})
    {
      ASSERT_NE(read, nullptr) << text;
      EXPECT_EQ(TextOf(*read), text);
      EXPECT_EQ(AsString(WriteCommandBytes(*read)), AsString(bytes)) << text;
      EXPECT_FALSE(read->IsControlCommand());
    }
  }
  // Each copy holds a theatre of its own.
  const auto& added = dynamic_cast<const CAddTheatreCommand&>(*add);
  // The clone is compared by address: two commands holding one theatre would both hand it over
  // when executed.
  const std::unique_ptr<CCommand> clone = add->Clone("");
  ASSERT_NE(added.GetTheatre(), nullptr);
  EXPECT_NE(dynamic_cast<const CAddTheatreCommand&>(*clone).GetTheatre(), added.GetTheatre());
  EXPECT_EQ(added.GetTheatre()->GetProvinces().GetSize(), 2);
  EXPECT_TRUE(added.GetTheatre()->IsHot());
  EXPECT_EQ(ProvinceTheatres(), before) << "reading and copying carried theatres marked provinces";
  EXPECT_EQ(Found(NewId()), nullptr) << "a carried theatre is not registered";
}

TEST_F(TheatreCommandsTest, AnAddedTheatreJoinsItsCountryAnAlteredOneKeepsItsIdentityAndARemovedOneIsGone)
{
  const int32_t count = Theatres("LKL").GetSize();
  std::unique_ptr<CCommand> add = ReadAdd("LKL", NEW_THEATRE, m_Machine);
  ASSERT_TRUE(Run(*add));
  // Looked up through the registry and then compared with the list's tail, which shows that both
  // know the same object and not two equal ones.
  CTheatre* added = Found(NewId());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Theatres("LKL").GetSize(), count + 1);
  EXPECT_EQ(Theatres("LKL").GetTailData(), added) << "appended at the end";
  EXPECT_EQ(ProvinceTheatres(), std::vector<CID>(2, NewId()));
  EXPECT_FALSE(added->GetAreas().IsEmpty()) << "its areas follow from its provinces";
  // The command gives its theatre to the country and keeps no pointer to it, so the theatre has
  // one owner.
  EXPECT_EQ(dynamic_cast<CAddTheatreCommand&>(*add).GetTheatre(), nullptr) << "handed over";

  // The first theatre takes the carried contents; its id, country and unit stay.
  CTheatre* first = Theatres("LKL").GetHeadData();
  // Id and unit are stored as values before the change; read afterwards from the same object, they
  // could not show that it had kept them.
  const CID firstId = first->GetId();
  const CID unit = first->GetUnitId();
  // The block says hot = yes, so the flag is cleared first; otherwise a theatre that was hot
  // already would pass without being altered.
  first->SetHot(false);
  std::unique_ptr<CCommand> alter = ReadAlter(firstId, m_Machine);
  ASSERT_TRUE(Run(*alter));
  EXPECT_EQ(first->GetId(), firstId);
  EXPECT_EQ(first->GetCountry(), Tag("LKL"));
  EXPECT_EQ(first->GetUnitId(), unit);
  EXPECT_TRUE(first->IsHot());
  EXPECT_EQ(first->GetProvinces().GetSize(), 2);
  EXPECT_EQ(first->GetKeyProvinces().GetSize(), 1);
  // Both provinces carried the new theatre's id until now. The altered theatre claims them, so
  // their marks go over to it.
  EXPECT_EQ(ProvinceTheatres(), std::vector<CID>(2, firstId));
  // The contents are moved out and not exchanged: after an exchange the command would hold the
  // first theatre's old provinces here.
  const CTheatre& carried = dynamic_cast<CAlterTheatreCommand&>(*alter).GetContents();
  EXPECT_TRUE(carried.GetProvinces().IsEmpty());
  EXPECT_TRUE(carried.GetKeyProvinces().IsEmpty());
  EXPECT_TRUE(carried.GetAllProvinces().IsEmpty());
  EXPECT_TRUE(carried.GetAreas().IsEmpty());

  CRemoveTheatreCommand remove(Tag("LKL"), firstId);
  remove.SetSenderMachineId(m_Machine);
  ASSERT_TRUE(Run(remove));
  EXPECT_EQ(Found(firstId), nullptr);
  // The theatre is gone by now, so the pointer serves only as an address to search for and must
  // not be dereferenced.
  EXPECT_FALSE(Theatres("LKL").Contains(first));
  // One added and one removed bring the count back to where it began; the theatre still in the
  // list beyond the original ones is the added one.
  EXPECT_EQ(Theatres("LKL").GetSize(), count);
  // The removal resets the marks to the null id. They do not fall back to the added theatre, which
  // had the provinces before the alter command.
  EXPECT_EQ(ProvinceTheatres(), std::vector<CID>(2, CID())) << "no province names the removed theatre";
}

TEST_F(TheatreCommandsTest, CommandsForAnotherMachinesCountryOrNamingNoTheatreOfTheCountryAreRefused)
{
  CTheatre* lakeland = Theatres("LKL").GetHeadData();
  CTheatre* western = Theatres("WMA").GetHeadData();
  ASSERT_FALSE(Tag("LKL").GetCountry()->GetUnits().IsEmpty());
  // A real id of the wrong kind: the registry does hold an object under it, so a command that only
  // asked whether the id exists would go on to treat a unit as a theatre.
  const CID unit = Tag("LKL").GetCountry()->GetUnits().GetHeadData()->GetId();
  const int32_t lakelandCount = Theatres("LKL").GetSize();
  const int32_t westernCount = Theatres("WMA").GetSize();
  // A theatre id already held: a new theatre would take the entry of the one there.
  const uint32_t held = lakeland->GetId().GetNumber();
  struct SCase
  {
    const char* name;
    // A function and not a finished command, so that each one is made in its own turn of the loop,
    // against the world as it is then.
    std::function<std::unique_ptr<CCommand>()> make;
  };
  // A remove command carries no theatre, so it is constructed directly and not read from text.
  const auto remove = [](const char* letters, const CID& id, int32_t sender)
  {
    auto command = std::make_unique<CRemoveTheatreCommand>(CCountryTag::Find(letters), id);
    command->SetSenderMachineId(sender);
    return command;
  };
  const std::vector<SCase> cases = {
      {"add for the rebels", [&] { return ReadAdd("REB", NEW_THEATRE, m_Machine); }},
      {"add for a country the client does not play", [&] { return ReadAdd("LKL", NEW_THEATRE, CLIENT); }},
      {"add under the null id", [&] { return ReadAdd("LKL", 0, m_Machine); }},
      {"add under a held id", [&] { return ReadAdd("LKL", held, m_Machine); }},
      {"alter naming a unit", [&] { return ReadAlter(unit, m_Machine); }},
      {"alter of a theatre the client does not play", [&] { return ReadAlter(lakeland->GetId(), CLIENT); }},
      {"remove naming a unit", [&] { return remove("LKL", unit, m_Machine); }},
      {"remove of another country's theatre", [&] { return remove("LKL", western->GetId(), m_Machine); }},
      {"remove sent by a machine that does not play it", [&] { return remove("LKL", lakeland->GetId(), CLIENT); }},
      {"remove for the rebels", [&] { return remove("REB", lakeland->GetId(), m_Machine); }},
  };
  const std::vector<CID> before = ProvinceTheatres();
  for (const SCase& c : cases)
  {
    std::unique_ptr<CCommand> command = c.make();
    // The reader accepts every one of these; turning them down is the work of IsValid.
    ASSERT_NE(command, nullptr) << c.name;
    EXPECT_FALSE(command->IsValid()) << c.name;
    // Executed although refused. The checks below then compare both theatres by address, the unit,
    // both list sizes and the province marks with the state before the loop.
    command->Execute();
    EXPECT_EQ(Found(lakeland->GetId()), lakeland) << c.name;
    EXPECT_EQ(Found(western->GetId()), western) << c.name;
    EXPECT_NE(IdRegistry::Find(unit), nullptr) << c.name << ": nothing is destroyed";
    EXPECT_EQ(Theatres("LKL").GetSize(), lakelandCount) << c.name;
    EXPECT_EQ(Theatres("WMA").GetSize(), westernCount) << c.name;
    EXPECT_EQ(ProvinceTheatres(), before) << c.name;
  }
  // The client's own country takes its own commands.
  std::unique_ptr<CCommand> own = ReadAdd("WMA", NEW_THEATRE, CLIENT);
  // TheatreBlock still writes LKL as the carried theatre's country and gives LKL's provinces. The
  // command is valid all the same, because its own country, WMA, is the one the sender plays.
  EXPECT_TRUE(own->IsValid());
}

// The client, playing LKL, adds a theatre, alters its first one, stores a template, then removes the theatre it
// added: both machines end with the same theatres, province marks and template, and the days stay equal.
TEST_F(TwoMachineTest, AClientsTheatreAndTemplateCommandsRunAlikeOnBothMachines)
{
  // The client posts on days 1 and 2, so a day is left after the removal is sent before the
  // results are recorded.
  constexpr int32_t DAYS = 3;
  // Turns the state into text notes, which the two reports can be compared by. A hot theatre
  // numbered 12 with two provinces is written "12:2h ", and the same one without the flag "12:2 ".
  const auto record = [](SMachineReport& report)
  {
    const CCountry& country = *CCountryTag::Find("LKL").GetCountry();
    std::string theatres;
    for (const CTheatre* theatre : country.GetAIStrategy().GetTheatres())
      theatres += std::to_string(theatre->GetId().GetNumber()) + ":" +
                  std::to_string(theatre->GetProvinces().GetSize()) + (theatre->IsHot() ? "h " : " ");
    report.notes["theatres"] = theatres;
    std::string marks;
    const CCurrentGameState& state = *CCurrentGameState::GetInstance();
    // Takes in the whole map and not just the two provinces, so a stray mark on one machine shows
    // up as well.
    for (int32_t id = 1; id < state.GetProvinceCount(); ++id)
      marks += std::to_string(state.GetProvince(id)->GetTheatreId().GetNumber()) + " ";
    report.notes["marks"] = marks;
    const CDivisionTemplate& stored = *country.GetSavedTemplates()[1];
    std::string division(stored.GetName().GetCharPtr());
    for (const CSubUnitDefinition* type : stored.GetSubUnits())
      division += std::string(" ") + type->GetKey().GetCharPtr();
    report.notes["template"] = division;
  };
  const MachineScript host = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS);
    record(report);
  };
  const MachineScript client = [&record](CHeadlessGame& game, SMachineReport& report)
  {
    PlayRecordedDays(game, report, DAYS, [&game, &report](int32_t day)
    {
      const CCountryTag lakeland = CCountryTag::Find("LKL");
      CSession& session = game.GetSession();
      const CCurrentGameState& state = *CCurrentGameState::GetInstance();
      std::string provinces;
      // The same search as in the fixture, done here on the client's own world: found stops it
      // after the second province.
      for (int32_t id = 1, found = 0; id < state.GetProvinceCount() && found < 2; ++id)
        if (state.GetProvince(id)->GetController() == lakeland)
        {
          provinces += std::to_string(id) + " ";
          ++found;
        }
      const std::string block = "theatre = { id = { id = 900 type = 45 } provinces = { " + provinces +
                                "} country = \"LKL\" hot = yes }";
      if (day == 1)
      {
        std::unique_ptr<CCommand> add = FromText("add_theatre_command = { country = \"LKL\" " + block + " }");
        const CTheatre* first = lakeland.GetCountry()->GetAIStrategy().GetTheatres().GetHeadData();
        // Uses the block of the add command again, with its two provinces. Posted second, it takes
        // them over from theatre 900, so the first theatre still has both when 900 is removed on
        // day 2.
        std::unique_ptr<CCommand> alter =
            FromText("alter_theatre_command = { id = { id = " + std::to_string(first->GetId().GetNumber()) +
                     " type = 45 } " + block + " }");
        // A command that does not read is put in the report, and neither of the two is posted,
        // since the second builds on the first.
        if (add == nullptr || alter == nullptr)
          report.Fail("the commands do not read");
        else
        {
          session.PostCommand(std::move(add));
          session.PostCommand(std::move(alter));
        }
        CDivisionTemplate division{CString("Lake_Guards")};
        division.AddSubUnit(GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
        division.AddSubUnit(GetSubUnitDataBase()->GetSubUnit("armor_brigade"));
        session.PostCommand(std::make_unique<CChangeTemplateCommand>(lakeland, 1, &division));
        // The host's country is not the client's: refused on both machines.
        session.PostCommand(std::make_unique<CChangeTemplateCommand>(CCountryTag::Find("WMA"), 1, &division));
      }
      // Waits a day so that the add command has run and theatre 900 exists. CID takes the type
      // first, then the number.
      if (day == 2)
        session.PostCommand(std::make_unique<CRemoveTheatreCommand>(lakeland, CID(45, 900)));
    });
    record(report);
    // Noted on the client alone: the comparison of the days covers both machines, and this only
    // has to show that the refused command left the host's template alone.
    report.notes["WMA template"] = CCountryTag::Find("WMA").GetCountry()->GetSavedTemplates()[1]->GetName().GetCharPtr();
  };
  const SRun run = RunTwoMachines(host, client);
  ASSERT_TRUE(BothRan(run));
  EXPECT_EQ(FirstDifferingDay(run.host, run.client), "");
  for (const char* note : {"theatres", "marks", "template"})
    EXPECT_EQ(Note(run.host, note), Note(run.client, note)) << note;
  // Equal notes would also come from two machines that had both ignored the commands, so the
  // values themselves are checked from here on.
  EXPECT_EQ(Note(run.client, "template"), "Lake_Guards infantry_brigade armor_brigade");
  EXPECT_EQ(Note(run.client, "theatres").find("900:"), std::string::npos) << Note(run.client, "theatres");
  // Two provinces and the hot flag are what the alter command brought; theatre 900, which had the
  // same block, is known to be gone from the check before.
  EXPECT_NE(Note(run.client, "theatres").find(":2h"), std::string::npos) << "the altered theatre";
  EXPECT_NE(Note(run.client, "WMA template"), "Lake_Guards");
}
