// The small world of the event and decision command tests: AAA, a computer country, and BBB, played by "Bo" on
// machine 2 and this machine's player (the host is machine 1); AAA owns province 1, province 2 has no owner; the
// date is 1 March 1936 and the command prototypes are registered.
#pragma once

#include "commands/commandprototypes.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CommandWorldTest : public ::testing::Test
{
protected:
  // The world, with the message types the commands send.
  void MakeWorld(std::initializer_list<const char*> messageTypes)
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB"});
    BeforeProvinces();
    for (int32_t id = 0; id < 3; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Templates.back()->SetName(CString(id == 2 ? "Greymoor" : "Ashford"));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    m_Provinces[1]->SetOwner(Tag("AAA"));
    HandProvincesToGameState(m_Provinces);
    CPlayer bo("Bo", 2);
    bo.SetCountry(Tag("BBB"));
    State().AddPlayer(bo);
    State().SetLocalCountry(Tag("BBB"));
    State().SetCurrentDate(CTorDate::FromText("1936.3.1.0"));
    RegisterCommandPrototypes();
    for (const char* type : messageTypes)
      CMessageHandler::Get().AddMessageType(CString(type));
    CMessageHandler::Get().ClearHandledMessages();
  }

  // What a test made of its own goes before the countries; what it set up before the world, after it.
  void DestroyWorld()
  {
    CMessageHandler::Get().ClearHandledMessages();
    CMessageHandler::DestroyInstance();
    ClearCommandPrototypes();
    BeforeCountriesGo();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    AfterCountriesGo();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  virtual void BeforeProvinces() {}
  virtual void BeforeCountriesGo() {}
  virtual void AfterCountriesGo() {}

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CEventScope Scope(const char* country, int32_t province = 0, int32_t seed = 41)
  {
    CEventScope scope(seed);
    scope.country = Tag(country);
    scope.province = province;
    return scope;
  }
  // The text variable of the message, or "(none)".
  static std::string Variable(const CMessage& message, const char* key)
  {
    for (const STextVariable& variable : message.GetTextVariables())
      if (variable.key == CString(key))
        return variable.value.GetCharPtr();
    return "(none)";
  }

  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
