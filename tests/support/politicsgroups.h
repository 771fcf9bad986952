// The politics databases a test fills before its world loads (the countries size their choices by the groups and
// their cabinets by the positions), read from text as the start-up reads the files: each kind's null group and
// null choice stand at index 0, the test's groups follow from 1. Conditions a test gives as functions are named
// in an "allow" block as "test_condition = <name>".
#pragma once

#include "country/country.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/law.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "politics/politicschoice.h"
#include "politics/politicscondition.h"
#include "script/membervisitor.h"
#include "support/scriptio.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A choice is a key, read as an empty block, or "key = { ... }" taken as it is.
struct SPoliticsGroupSpec
{
  EPoliticsKind kind;
  const char* key;
  std::vector<const char*> choices;
};

namespace politics_support
{
inline std::string& KindText(EPoliticsKind kind)
{
  static std::string texts[POLITICS_KIND_COUNT];
  return texts[kind];
}

// Every pass the start-up makes over the kind's file.
inline void LoadKind(EPoliticsKind kind)
{
  const std::string& text = KindText(kind);
  switch (kind)
  {
  case POLITICS_LAWS:
    CLawDataBase::GetInstance()->Load(MakeReader(text, false, "laws.txt"));
    CLawDataBase::GetInstance()->LoadDeferred(MakeReader(text, false, "laws.txt"));
    break;
  case POLITICS_IDEAS: CNIdeaDataBase::GetInstance()->Load(MakeReader(text, false, "national_ideas.txt")); break;
  case POLITICS_POLICIES:
    CPolicyDataBase::GetInstance()->Load(MakeReader(text, false, "policies.txt"));
    CPolicyDataBase::GetInstance()->ReadConditions(MakeReader(text, false, "policies.txt"));
    break;
  default: break;
  }
}

using TestCondition = std::function<bool(const CCountry&)>;

inline std::map<std::string, TestCondition>& TestConditions()
{
  static std::map<std::string, TestCondition> conditions;
  return conditions;
}

// "test_condition = <name>": the function of that name, asked with the country (false for a tag of none).
class CTestCondition : public IPoliticsCondition
{
public:
  void Read(ScriptReader& reader) override
  {
    ReadBlockMembers(reader, [this](ScriptReader& in, const ScriptToken&)
    {
      CString name;
      in.ReadString(name);
      m_Name = name.GetCharPtr();
    });
  }
  bool IsTrueFor(const CCountryTag& tag) const override
  {
    const auto found = TestConditions().find(m_Name);
    const CCountry* country = tag.GetCountry();
    return found == TestConditions().end() || (country != nullptr && found->second(*country));
  }

private:
  std::string m_Name;
};
} // namespace politics_support

// The text of the kind's file for the groups of that kind among the given, in their order.
inline std::string PoliticsFileText(EPoliticsKind kind, std::initializer_list<SPoliticsGroupSpec> groups)
{
  std::string text;
  for (const SPoliticsGroupSpec& group : groups)
  {
    if (group.kind != kind)
      continue;
    text += std::string(group.key) + " = {\n";
    for (const char* choice : group.choices)
      text += std::string(choice).find('=') != std::string::npos ? std::string("  ") + choice + "\n"
                                                                  : std::string("  ") + choice + " = { }\n";
    text += "}\n";
  }
  return text;
}

// The file of each kind, the positions' and the governments' under "common/" as the start-up reads them.
inline const char* PoliticsFileName(EPoliticsKind kind)
{
  return kind == POLITICS_LAWS ? "common/laws.txt" : kind == POLITICS_IDEAS ? "common/national_ideas.txt" : "common/policies.txt";
}

// Each group appended to its kind after the groups given before, with its choices in order; the kind's database
// is read again, so what it held before is made anew.
inline void AddPoliticsGroups(std::initializer_list<SPoliticsGroupSpec> groups)
{
  for (int32_t kind = 0; kind < POLITICS_KIND_COUNT; ++kind)
  {
    const std::string text = PoliticsFileText(static_cast<EPoliticsKind>(kind), groups);
    if (text.empty())
      continue;
    politics_support::KindText(static_cast<EPoliticsKind>(kind)) += text;
    politics_support::LoadKind(static_cast<EPoliticsKind>(kind));
  }
}

// A condition "allow = { test_condition = <name> }" names; it holds while no function has the name.
inline void SetTestPoliticsCondition(const char* name, politics_support::TestCondition condition)
{
  politics_support::TestConditions()[name] = std::move(condition);
}

// The condition maker of the test conditions while it lives, the one before after.
class CTestPoliticsConditions
{
public:
  CTestPoliticsConditions()
      : m_Previous(SetPoliticsConditionMaker([] { return std::make_unique<politics_support::CTestCondition>(); }))
  {
  }
  ~CTestPoliticsConditions()
  {
    SetPoliticsConditionMaker(m_Previous);
    politics_support::TestConditions().clear();
  }
  CTestPoliticsConditions(const CTestPoliticsConditions&) = delete;
  CTestPoliticsConditions& operator=(const CTestPoliticsConditions&) = delete;

private:
  PoliticsConditionMaker m_Previous;
};

// The text of "government_positions.txt" with the keys in order, each an empty block.
inline std::string GovernmentPositionsText(std::initializer_list<const char*> keys)
{
  std::string text;
  for (const char* key : keys)
    text += std::string(key) + " = { }\n";
  return text;
}

// The positions of the keys from 1, after the null position.
inline void LoadGovernmentPositions(std::initializer_list<const char*> keys)
{
  CGovernmentPositionDataBase::GetInstance()->Load(
      MakeReader(GovernmentPositionsText(keys), false, "government_positions.txt"));
}

// The governments of a "governments.txt" text (after the ideologies and positions it names).
inline void LoadGovernments(const std::string& text)
{
  CGovernmentDatabase::GetInstance()->Load(MakeReader(text, false, "governments.txt"));
}

inline const CGovernment& FindGovernment(const char* key)
{
  const CGovernment* government = CGovernmentDatabase::GetInstance()->GetGovernment(CString(key));
  return government != nullptr ? *government : *CNullGovernment::GetInstance();
}

// The kind's group of the key; null for none.
inline const CPoliticsGroup* FindGroup(EPoliticsKind kind, const char* key)
{
  return FindPoliticsGroup(kind, CString(key));
}

// The choice of the key in the kind's group of the key; null for none.
inline const CPoliticsChoice* FindChoice(EPoliticsKind kind, const char* group, const char* key)
{
  const CPoliticsGroup* found = FindGroup(kind, group);
  return found != nullptr ? found->FindChoice(CString(key)) : nullptr;
}

// The government positions, governments, laws, ideas and policies, and what the tests gave of them.
inline void DestroyPoliticsDatabases()
{
  CGovernmentDatabase::DestroyInstance();
  CGovernmentPositionDataBase::DestroyInstance();
  CLawDataBase::DestroyInstance();
  CNIdeaDataBase::DestroyInstance();
  CPolicyDataBase::DestroyInstance();
  for (int32_t kind = 0; kind < POLITICS_KIND_COUNT; ++kind)
    politics_support::KindText(static_cast<EPoliticsKind>(kind)).clear();
}
