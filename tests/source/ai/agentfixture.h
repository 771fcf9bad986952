// Test fixture: a started headless game whose theatre agents and AI objects the test makes, dropped again with it.
#pragma once

#include "ai/ai.h"
#include "ai/aiunit.h"
#include "country/country.h"
#include "source/state/headlessfixture.h"
#include "support/aiobject.h"

#include <memory>
#include <vector>

class AgentTest : public HeadlessTest
{
protected:
  void SetUp() override
  {
    HeadlessTest::SetUp();
    Start();
  }
  void TearDown() override
  {
    DropAgents();
    HeadlessTest::TearDown();
  }
  void DropAgents()
  {
    m_Agents.clear();
    for (CTorAI* ai : m_AIs)
      DeleteAIObject(ai);
    m_AIs.clear();
  }
  // A fresh game, without the agents and AI objects of the last.
  void Restart()
  {
    DropAgents();
    Start();
  }
  // The country's AI object, made for it when it has none.
  CTorAI& AIOf(const CCountryTag& tag)
  {
    CTorAI* ai = tag.GetCountry()->GetAI();
    if (ai == nullptr)
      m_AIs.push_back(ai = GiveAIObject(tag));
    return *ai;
  }
  // A new agent of the country under its AI object.
  CAIUnit& NewAgent(const CCountryTag& tag) { return *m_Agents.emplace_back(std::make_unique<CAIUnit>(tag, &AIOf(tag))); }

  std::vector<std::unique_ptr<CAIUnit>> m_Agents;
  std::vector<CTorAI*> m_AIs;
};
