// Test fixture: the sample world's game of the command tests with an AI object for EGT (at war with DUN in the
// sample's history), whose theatre agents the test makes in the object's list; the commands it posts are taken
// from the session.
#pragma once

#include "ai/ai.h"
#include "ai/aiunit.h"
#include "country/country.h"
#include "kestrellib/net/sessiontesting.h"
#include "map/theatre.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "support/aiobject.h"
#include "support/commandio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class EgtAITest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    m_AI = GiveAIObject(Tag("EGT"));
    TakeDueCommands(m_Game->GetSession());
  }
  void TearDown() override
  {
    DeleteAIObject(m_AI);
    TwoPlayersTest::TearDown();
  }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Egt() { return *Tag("EGT").GetCountry(); }
  static CProvince* Province(int32_t id) { return CCurrentGameState::GetInstance()->GetProvince(id); }
  static CTheatre& Theatre() { return *Egt().GetAIStrategy().GetTheatres().GetHeadData(); }
  // An agent in the AI's list, serving EGT's theatre unless said, naming the headquarters without taking it.
  CAIUnit& TheatreAgent(CUnit* headquarters, bool withTheatre = true)
  {
    CAIUnit* agent = m_AI->CreateUnitAI(nullptr);
    EXPECT_NE(agent, nullptr);
    agent->SetTheatre(withTheatre ? static_cast<int32_t>(Theatre().GetId().GetNumber()) : 0);
    agent->SetUnit(headquarters);
    return *agent;
  }
  std::vector<std::unique_ptr<CCommand>> Posted() { return TakeDueCommands(m_Game->GetSession()); }
  // A command's text without what the posting adds (its stamp and sender).
  static std::string Body(const CCommand& command)
  {
    const std::string text = TextOf(command);
    return text.substr(0, text.find("tickstamp"));
  }
  std::vector<std::string> PostedBodies()
  {
    std::vector<std::string> bodies;
    for (const std::unique_ptr<CCommand>& command : Posted())
      bodies.push_back(Body(*command));
    return bodies;
  }
  // The commands of the kind posted since the last call, executed; the others dropped.
  template <typename Command>
  int32_t ExecutePosted()
  {
    int32_t count = 0;
    for (const std::unique_ptr<CCommand>& command : Posted())
      if (dynamic_cast<Command*>(command.get()) != nullptr)
      {
        command->Execute();
        ++count;
      }
    return count;
  }

  CTorAI* m_AI = nullptr;
};
