#include "diplomacy/callallyaction.h"

#include "core/byteblob.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/diplomaticactions.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "script/keywords.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/scriptio.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const MESSAGE_TYPES[] = {"MILALLHONOUR",    "WEMILALLHONOUR",    "OTHERMILALLHONOUR", "MILALLDISHONOUR",
                                     "WEMILALLDISHONOUR", "OTHERMILALLDISHONOUR", "FACTIONWAROFF",   "FACTIONWARDEF"};

// A limited war of AAA against BBB, AAA allied with CCC; DDD and EEE stand aside. Everyone has 10 influence.
class CallAllyActionTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    DiplomacyWorldTest::SetUp();
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE"});
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/localisation/diplomacy.csv", std::ios::binary);
    const std::string texts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
    for (const char* type : MESSAGE_TYPES)
      CMessageHandler::Get().AddMessageType(CString(type));
    CMessageHandler::Get().ClearHandledMessages();
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
    {
      Country(letters).SetDiploInfluence(CFixedPoint(10));
      // No diplomat under way: the table was made today.
      for (const char* other : {"AAA", "BBB", "CCC", "DDD", "EEE"})
        Status(letters, other).SetLastSendDiplomatDate(CTorDate::FromText("1938.1.1.0"));
    }
    m_War = new CWar(CString("war"));
    m_War->SetLimited(true);
    State().GetActiveWars().Append(m_War);
    m_War->AddAttacker(Tag("AAA"));
    m_War->AddDefender(Tag("BBB"));
    Make<CAlliance>(Tag("AAA"), Tag("CCC"), Today());
  }

  void TearDown() override
  {
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
      Country(letters).SetFaction(nullptr);
    CreateTextDatabase(CByteBlob(), 1);
    CMessageHandler::DestroyInstance();
    DiplomacyWorldTest::TearDown();
  }

  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

  static std::unique_ptr<CCallAllyAction> Call(const char* actor, const char* recipient, const char* versus,
                                               CDiplomaticAction::EType type = CDiplomaticAction::PROPOSE)
  {
    auto call = std::make_unique<CCallAllyAction>(Tag(actor), Tag(recipient), Tag(versus));
    call->SetType(type);
    return call;
  }

  static std::vector<std::string> HandledTypes()
  {
    std::vector<std::string> types;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      types.push_back(message.GetType()->GetName().GetCharPtr());
    return types;
  }

  CWar* m_War = nullptr;
};

TEST_F(CallAllyActionTest, OnlyTheLeaderOfALimitedSideCallsAndNeverTwiceWhileACallWaits)
{
  struct SCase
  {
    const char* name;
    std::function<void(CWar&)> prepare;
    const char* actor;
    const char* recipient;
    const char* versus;
    CDiplomaticAction::EType type;
    int32_t level;
  };
  const std::vector<SCase> cases = {
      {"the leader calls its ally", [](CWar&) {}, "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 3},
      {"the defenders' leader calls", [](CWar&) {}, "BBB", "DDD", "AAA", CDiplomaticAction::PROPOSE, 3},
      {"no versus", [](CWar&) {}, "AAA", "CCC", "---", CDiplomaticAction::PROPOSE, 0},
      {"the caller does not fight the versus", [](CWar&) {}, "AAA", "CCC", "DDD", CDiplomaticAction::PROPOSE, 0},
      {"a full war", [](CWar& war) { war.SetLimited(false); }, "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 0},
      {"a second attacker", [](CWar& war) { war.AddAttacker(Tag("DDD")); }, "DDD", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 0},
      {"the recipient is already in", [](CWar& war) { war.AddAttacker(Tag("CCC")); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 0},
      {"the recipient fights the versus", [](CWar&) { Country("BBB").GetRelation(Tag("CCC")).SetWar(new CWar); },
       "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 0},
      {"a second proposal", [](CWar& war) { war.SetAllyCalled(Tag("CCC"), true); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 0},
      {"the answer to the first", [](CWar& war) { war.SetAllyCalled(Tag("CCC"), true); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::ACCEPT, 3},
      {"the versus shares the recipient's faction",
       [](CWar&)
       {
         static CFaction faction{CString("axis")};
         Country("BBB").SetFaction(&faction);
         Country("CCC").SetFaction(&faction);
       },
       "AAA", "CCC", "BBB", CDiplomaticAction::PROPOSE, 0},
      {"too little influence", [](CWar&) { Country("AAA").SetDiploInfluence(CFixedPoint(1)); }, "AAA", "CCC", "BBB",
       CDiplomaticAction::PROPOSE, 1},
      {"calling itself", [](CWar&) {}, "AAA", "AAA", "BBB", CDiplomaticAction::PROPOSE, 0},
  };
  for (const SCase& test : cases)
  {
    TearDown();
    SetUp();
    test.prepare(*m_War);
    CString reason;
    EXPECT_EQ(Call(test.actor, test.recipient, test.versus, test.type)->IsAllowed(&reason), test.level)
        << test.name << ": " << reason.GetCharPtr();
    CWar* stray = Country("BBB").GetRelation(Tag("CCC")).GetWar();
    if (stray != nullptr && stray != m_War)
    {
      Country("BBB").GetRelation(Tag("CCC")).SetWar(nullptr);
      delete stray;
    }
  }
}

TEST_F(CallAllyActionTest, ItsVersusIsSavedAndAnUnknownTagReadsAsNoVersus)
{
  const std::unique_ptr<CCallAllyAction> call = Call("AAA", "CCC", "BBB");
  MemoryWriter out(false);
  out.Writer().WriteMember(call->GetKindKeyword(), *call);
  const std::string saved = out.Bytes();
  EXPECT_NE(saved.find("versus=\"BBB\""), std::string::npos) << saved;
  for (const auto& [letters, versus] : {std::pair{"BBB", "BBB"}, std::pair{"ZZZ", "---"}, std::pair{"---", "---"}})
  {
    std::string text = saved;
    text.replace(text.find("\"BBB\""), 5, std::string("\"") + letters + "\"");
    CCallAllyAction read;
    auto reader = MakeReader(text, false, "save.eug");
    reader->NextToken();
    reader->ReadObject(read);
    EXPECT_STREQ(read.GetVersus().GetTag(), versus) << letters;
    EXPECT_EQ(read.IsAllowed(nullptr), std::string(versus) == "BBB" ? 3 : 0) << letters;
  }
}
} // namespace
