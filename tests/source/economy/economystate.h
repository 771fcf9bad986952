// Test fixture of the economy: the game state's fixture with the sample world's defines, the goods and templates
// a test reads from texts, and the AI's and the slider's Lua states (the factory scripts run in the slider
// state) made afresh for each test; everything put back afterwards.
#pragma once

#include "ai/scriptcalls.h"
#include "config/defines.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "lua/luainterface.h"
#include "source/state/statefixtures.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>

class EconomyStateTest : public StateTest
{
protected:
  void SetUp() override
  {
    StateTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    ReleaseLuaAIState();
    CloseSliderScriptState();
  }

  void TearDown() override
  {
    ReleaseLuaAIState();
    CloseSliderScriptState();
    SetLuaAIStartScript(nullptr);
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CWorldMarket::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
    DestroyDefines();
    StateTest::TearDown();
  }

  // A text in the form of "economy_buildings.txt"; the templates take their names from the texts loaded.
  static void LoadTemplates(const std::string& text)
  {
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(MakeReader(text, false, "economy_buildings.txt"));
  }
  static CEconomyBuildingTemplate* Template(const char* key)
  {
    return CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(key);
  }
};
