// The laws of "laws.txt": a country holds one law of each law group, by the group's index. A law is a modifier
// with a cost, the ruling ideologies it may be held under and a condition. The file is read twice: the first
// pass makes the groups and laws with their values and costs, the second (after the policies) reads the
// ideology lists and the conditions, which may name what was loaded in between.
#pragma once

#include "core/string.h"
#include "politics/groupeddatabase.h"
#include "politics/politicschoice.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CIdeology;
class CLawGroup;

class CLaw : public CPoliticsChoice
{
public:
  // Registers the key as a keyword of the data language.
  CLaw(const CLawGroup& group, const CString& key, int32_t index);

  const CLawGroup& GetGroup() const;
  // Empty: every ruling ideology may hold the law. The condition (ValidFor) does not look at them.
  const std::vector<const CIdeology*>& GetIdeologies() const { return m_Ideologies; }
  // Whether a country ruled by the ideology may hold the law.
  bool IsAllowedFor(const CIdeology& ideology) const;

  // The localised key; the variant "<key>_<tag>" when it is localised; the localised key with "_desc".
  CString GetName() const override { return GetLocalisedName(); }
  CString GetLocalisedName() const;
  CString GetCountryName(const CCountryTag& tag) const;
  CString GetDescription() const;
  // "LAW_IDEOLOGIES_ALL" for an empty list, else "LAW_IDEOLOGIES" and a line per ideology with its party's
  // name for the country.
  CString GetIdeologiesText(const CCountryTag& tag) const;

  // First pass: "wikipage", "cost"; "ideology" and "allow" wait for the second; every other key is a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Second pass: the ideologies (an unknown name reported and skipped) and the condition; the values read
  // again into nothing, so none is added twice.
  void ReadDeferredMember(ScriptReader& reader, int32_t key);

private:
  std::vector<const CIdeology*> m_Ideologies;
};

class CLawGroup : public CPoliticsGroup
{
public:
  // Registers the key as a keyword; the name is the localised key ("noLawgroup" has none).
  CLawGroup(const CString& key, int32_t index);

  // The group's laws in file order.
  const std::vector<CLaw*>& GetLaws() const { return m_Laws; }

  // A law group has no flags: every member is a law.
  bool ReadFlag(ScriptReader&, int32_t) { return false; }
  void Append(CLaw* law)
  {
    m_Laws.push_back(law);
    AddChoice(law);
  }

private:
  std::vector<CLaw*> m_Laws;
};

// "noLawgroup".
class CNullLawGroup : public CLawGroup
{
public:
  static CNullLawGroup* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullLawGroup();
};

// "noLaw", of the null group.
class CNullLaw : public CLaw
{
public:
  static CNullLaw* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullLaw();
};

class CLawDataBase
{
public:
  static CLawDataBase* GetInstance();
  static void DestroyInstance();

  // The first pass (right after the ideologies); logs "Law #n tag = ... name = ... group = ..." per law.
  void Load(std::unique_ptr<ScriptReader> reader);
  // The second pass over the same file.
  void LoadDeferred(std::unique_ptr<ScriptReader> reader);

  // Null when no law or group has the key; the later of two laws of one key.
  CLaw* GetLawByKey(const CString& key) const { return m_Table.FindDefinition(key); }
  CLawGroup* GetLawGroupByKey(const CString& key) const { return m_Table.FindGroup(key); }
  // Null outside the tables.
  CLaw* GetLaw(int32_t index) const { return m_Table.GetDefinition(index); }
  CLawGroup* GetLawGroup(int32_t index) const { return m_Table.GetGroup(index); }
  // The null entries included.
  int32_t GetNumberOfLaws() const { return m_Table.GetDefinitionCount(); }
  int32_t GetNumberOfLawGroups() const { return m_Table.GetGroupCount(); }
  // The null entries first.
  const std::vector<CLaw*>& GetLawList() const { return m_Table.GetDefinitions(); }
  const std::vector<CLawGroup*>& GetGroups() const { return m_Table.GetGroups(); }

private:
  CLawDataBase();

  TGroupedDataBase<CLawGroup, CLaw> m_Table;
};
