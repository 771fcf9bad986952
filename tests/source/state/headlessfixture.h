// Test fixtures of the game's run: a headless game on the sample world (mounted as StateTest mounts it) with
// the command kinds registered, and a recorder of the steps the updates run.
#pragma once

#include "application/headlessgame.h"
#include "commands/commandprototypes.h"
#include "source/state/statefixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HeadlessTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    RegisterCommandPrototypes();
  }

  void TearDown() override
  {
    m_Game.reset();
    ClearCommandPrototypes();
    StateTest::TearDown();
  }

  CHeadlessGame& Start(SHeadlessGameOptions options = {})
  {
    m_Game.reset();
    m_Game = std::make_unique<CHeadlessGame>(std::move(options));
    EXPECT_TRUE(m_Game->IsLoaded()) << m_Game->GetError();
    return *m_Game;
  }

  std::unique_ptr<CHeadlessGame> m_Game;
};

// Keeps the steps the game state's updates run, "step" or "step object", while it lives; a filter picks the
// steps kept (all when none is given).
class StepRecorder
{
public:
  explicit StepRecorder(CGameState& state, std::function<bool(const std::string&)> keep = nullptr)
      : m_State(state), m_Keep(std::move(keep))
  {
    m_State.SetUpdateTrace([this](const char* step, int32_t object)
    {
      const std::string name(step);
      if (m_Keep && !m_Keep(name))
        return;
      m_Steps.push_back(object >= 0 ? name + " " + std::to_string(object) : name);
    });
  }
  ~StepRecorder() { m_State.SetUpdateTrace(nullptr); }
  StepRecorder(const StepRecorder&) = delete;
  StepRecorder& operator=(const StepRecorder&) = delete;

  const std::vector<std::string>& Steps() const { return m_Steps; }
  void Clear() { m_Steps.clear(); }
  // One step a line.
  std::string Text() const
  {
    std::string text;
    for (const std::string& step : m_Steps)
      text += step + "\n";
    return text;
  }
  int Count(const std::string& step) const
  {
    int count = 0;
    for (const std::string& kept : m_Steps)
      count += kept == step ? 1 : 0;
    return count;
  }

private:
  CGameState& m_State;
  std::function<bool(const std::string&)> m_Keep;
  std::vector<std::string> m_Steps;
};
