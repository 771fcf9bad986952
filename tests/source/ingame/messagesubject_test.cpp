// Where the answer to a message takes the player, and the raisers that hand it the in-game screen's answer.
#include "ingame/messagesubject.h"

#include "country/country.h"
#include "economy/building.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Notes the index of each country view asked for instead of opening it, so a test can compare the
// requests in order.
class CRecordingIdler : public CInGameIdler
{
public:
  void ShowCountryView(int32_t index) override { views.push_back(index); }
  std::vector<int32_t> views;
};

// The west owns 1 to 5 with its acting capital in 4.
class MessageSubjectTest : public SampleWorldTest
{
protected:
  // The modifier definitions and the building type are set up before the world, and the world
  // before the country that is added to it. The controller is registered last.
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader("infrastructure = { infrastructure = 0.1 }\n"));
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    Give(m_West, {1, 2, 3, 4, 5});
    m_West.GetCountry()->SetActingCapitalId(4);
    CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
  }
  void TearDown() override
  {
    // The derived fixture's controller is destroyed before the base part, so the state must let go
    // of it first. The definitions go last, after the world that was built on them.
    CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
    SampleWorldTest::TearDown();
    CModifierDefinition::DestroyAll();
  }
  CMessage Message(const CMessageType& type, CProvince* province, const char* text = "")
  {
    // The west is the message's first country and the second is left empty, so a message without a
    // province can fall back only on the west's acting capital, province 4.
    return CMessage(&type, {}, m_West, province, CCountryTag(), CString(text));
  }

  CRecordingIdler m_Idler;
  CCountryTag m_West;
};

TEST_F(MessageSubjectTest, ABuildingCentresTheMapAnExpiredRelationOpensTheDiplomacyViewAndEveryAnswerKeepsThePopup)
{
  const CMessageType building(CString("BUILDING_DONE"));
  const CMessageType expired(CString("DIPLOEXPIRE"));
  const CMessageType other(CString("WE_MOBILIZE"));
  struct SCase
  {
    const char* what;
    const CMessageType& type;
    CProvince* province;
    const char* text;
    CProvince* centred;
    CSelectable* selected;
    // The indices expected at ShowCountryView; empty means that no view may open.
    std::vector<int32_t> views;
  };
  CProvince* second = &Province(2);
  CProvince* capital = &Province(4);
  const SCase cases[] = {
      {"a building in its province", building, second, "", second, nullptr, {}},
      {"a building without a province: the first country's acting capital", building, nullptr, "", capital, nullptr,
       {}},
      {"an expired relation", expired, second, "open_diplomacy", nullptr, second, {0}},
      {"any other message", other, second, "", nullptr, nullptr, {}},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    m_Idler.CenterOnProvince(nullptr);
    m_Idler.views.clear();
    // Province 5 is no case's expected result, so a selection that was not cleared shows up as a
    // wrong count or a wrong first object.
    m_Idler.GetSelection().Add(Province(5));
    CMessage message = Message(c.type, c.province, c.text);
    EXPECT_TRUE(m_Idler.ShowMessageSubject(&message));
    EXPECT_EQ(m_Idler.GetCenteredProvince(), c.centred);
    EXPECT_EQ(m_Idler.GetSelection().GetCount(), c.selected != nullptr ? 1 : 0) << "the selection cleared first";
    // Guards GetFirst against an empty selection when the count above has already failed.
    if (c.selected != nullptr && m_Idler.GetSelection().GetCount() == 1)
      EXPECT_EQ(m_Idler.GetSelection().GetFirst(), c.selected);
    EXPECT_EQ(m_Idler.views, c.views);
    m_Idler.ClearSelection();
  }
}

// The log's copy keeps the screen's answer: clicking it centres the map on the finished building.
TEST_F(MessageSubjectTest, ASubjectMessagesLogEntryTakesThePlayerToItsSubject)
{
  CMessageType building(CString("BUILDING_DONE"));
  // Only the log is switched on, so the message's answer can be reached through its log entry
  // alone.
  building.ReadFile(*MakeReader("log = yes popup = no onmap = no"));
  ASSERT_TRUE(building.IsLogged());
  HandleSubjectMessage(Message(building, &Province(3)));
  ASSERT_FALSE(m_Idler.GetMessageLog().empty());
  // Handling the message must not move the map by itself; only the entry's callback below does.
  EXPECT_EQ(m_Idler.GetCenteredProvince(), nullptr);
  m_Idler.GetMessageLog().back()->CallCallback();
  EXPECT_EQ(m_Idler.GetCenteredProvince(), &Province(3));
}
} // namespace
