// Command kinds made up for the tests of the command shape: one that acts for a country (with a province, an
// index of the country table and an amount of money), one that acts for the unit it names, and one that acts
// for the session.
#pragma once

#include "commands/commandshape.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "support/testcommand.h"
#include "unit/unit.h"

#include <cstdint>
#include <map>
#include <string>

// Gives the country money; counts its runs by country letters.
class CCountryTestCommand : public TTestCommand<CCountryTestCommand, KEYWORD_DUMMY>
{
public:
  CCountryTag country;
  int32_t province = 1;
  int32_t index = 0;
  CFixedPoint money;

  static std::map<std::string, int32_t>& Runs()
  {
    static std::map<std::string, int32_t> runs;
    return runs;
  }

  bool IsValid() const override
  {
    return IsSentForCountry(*this, country) && IsProvinceMember(province, PROVINCE_ONLY) && index >= 0 &&
           index < CCountryDataBase::GetInstance()->GetCountryCount();
  }
  void Execute() override
  {
    ++Runs()[country.GetTag()];
    if (CCountry* target = country.GetCountry())
      target->GetPool().Set(GOODS_MONEY, target->GetPool().Get(GOODS_MONEY) + money);
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, KEYWORD_COUNTRY, country);
    writer.WriteMember(KEYWORD_PROVINCE, province);
    writer.WriteMember(KEYWORD_INDEX, index);
    writer.WriteMember(KEYWORD_MONEY, money);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    switch (key)
    {
    case KEYWORD_COUNTRY:
      ReadCountryMember(reader, country);
      break;
    case KEYWORD_PROVINCE:
      ReadProvinceMember(reader, province, PROVINCE_ONLY);
      break;
    case KEYWORD_INDEX:
      ReadIndexMember(reader, index, CCountryDataBase::GetInstance()->GetCountryCount());
      break;
    case KEYWORD_MONEY:
      reader.ReadFixedPoint(money);
      break;
    default:
      CCommand::ReadMember(reader, key);
      break;
    }
  }
};

// Acts for its unit's owner, written after the base members as the unit kinds write theirs.
class CUnitTestCommand : public TTestCommand<CUnitTestCommand, KEYWORD_TESTMAP>
{
public:
  TObjectRef<CUnit> unit;

  bool IsValid() const override { return IsSentForUnits(*this, {unit.Resolve()}); }
  void WriteMembers(ScriptWriter& writer) const override
  {
    unit.Write(writer, KEYWORD_UNIT);
    CCommand::WriteMembers(writer);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_UNIT)
      unit.Read(reader);
    else
      CCommand::ReadMember(reader, key);
  }
};

// Steers the session: the host's alone.
class CSessionTestCommand : public TTestCommand<CSessionTestCommand, KEYWORD_STARTGAME, true>
{
public:
  bool IsValid() const override { return IsSentByHost(*this); }
};
