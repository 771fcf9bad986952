// The diplomacy tests' world: three countries in the game state on 1938.6.1.12 and the sample world's defines,
// with the diplomacy values the test asks for written into them.
#pragma once

#include "config/defines.h"
#include "core/byteblob.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "lua/luainterface.h"
#include "messages/messagehandler.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/relations.h"
#include "support/testfolders.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DiplomacyWorldTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("diplomacy"));
    ASSERT_NO_FATAL_FAILURE(LoadDefinesWith({}));
    MakeCountryTable({"AAA", "BBB", "CCC"});
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
  }

  void TearDown() override
  {
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    ReleaseLuaAIState();
    Unmount();
  }

  // The sample world's defines with each "KEY = value" of the diplomacy section replaced.
  void LoadDefinesWith(const std::vector<std::pair<std::string, std::string>>& values)
  {
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/common/defines.lua", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [key, value] : values)
    {
      const size_t at = text.find("\t\t" + key + " = ");
      ASSERT_NE(at, std::string::npos) << key;
      const size_t end = text.find(',', at);
      text.replace(at, end - at, "\t\t" + key + " = " + value);
    }
    Put("common/defines.lua", text);
    ASSERT_TRUE(LoadDefines());
  }

  // The text table of the sample world's localisation files, each a path under the data folder.
  static void LoadSampleTexts(std::initializer_list<const char*> files)
  {
    std::string texts;
    for (const char* file : files)
    {
      std::ifstream in(std::string(KESTREL_DATA_DIR) + "/" + file, std::ios::binary);
      texts.append((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    CreateTextDatabase(CByteBlob(texts.data(), static_cast<uint32_t>(texts.size())), 1);
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CDiplomacy& Register() { return State().GetDiplomacy(); }
  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  static CDiplomacyStatus& Status(const char* from, const char* to)
  {
    return Tag(from).GetCountry()->GetRelation(Tag(to));
  }
  static CTorDate Today() { return State().GetCurrentDate(); }

  // A side of a war as its letters, "AAA BBB".
  static std::string Side(const CList<CCountryTag>& side)
  {
    std::string letters;
    for (const CCountryTag& tag : side)
      letters += std::string(letters.empty() ? "" : " ") + tag.GetTag();
    return letters;
  }

  // The types of the messages handled so far, in order.
  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      types.push_back(message.GetType()->GetName().GetCharPtr());
    return types;
  }

  // A relation of the kind made, initialised, applied and handed to the game's register.
  template <typename Kind, typename... Arguments>
  static Kind* Make(const CCountryTag& first, const CCountryTag& second, const CTorDate& start,
                    Arguments&&... arguments)
  {
    return MakeDatedRelation<Kind>(first, second, start, std::forward<Arguments>(arguments)...);
  }
};
