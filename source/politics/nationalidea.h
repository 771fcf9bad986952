// The national ideas of "national_ideas.txt": a country holds one idea of each idea group, by the group's
// index. An idea is a modifier with a cost and a condition, read in one pass (after the technologies). A group
// may be flagged unchangeable, and one flagged as the title group stands apart on the politics screen.
#pragma once

#include "core/string.h"
#include "politics/groupeddatabase.h"
#include "politics/politicschoice.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNIdeaGroup;

class CNIdea : public CPoliticsChoice
{
public:
  // Registers the key as a keyword of the data language.
  CNIdea(const CNIdeaGroup& group, const CString& key, int32_t index);

  const CNIdeaGroup& GetGroup() const;

  // The localised key; "<key>_<suffix>" when it is localised, else the name; the localised key with "_desc".
  CString GetName() const override { return GetLocalisedName(); }
  CString GetLocalisedName() const;
  CString GetNameForSuffix(const CString& suffix) const;
  CString GetDescription() const;

  // "cost", "allow"; every other key is a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;
};

class CNIdeaGroup : public CPoliticsGroup
{
public:
  // Registers the key as a keyword; the name is the localised key ("noNIdeagroup" has none).
  CNIdeaGroup(const CString& key, int32_t index);

  bool IsChangeable() const { return m_Changeable; }
  bool IsTitle() const { return m_Title; }
  // The group's ideas in file order.
  const std::vector<CNIdea*>& GetIdeas() const { return m_Ideas; }

  // "changeable" and "title" (yes/no); every other member is an idea.
  bool ReadFlag(ScriptReader& reader, int32_t key);
  void Append(CNIdea* idea)
  {
    m_Ideas.push_back(idea);
    AddChoice(idea);
  }

private:
  bool m_Changeable = true;
  bool m_Title = false;
  std::vector<CNIdea*> m_Ideas;
};

// "noNIdeagroup".
class CNullNIdeaGroup : public CNIdeaGroup
{
public:
  static CNullNIdeaGroup* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullNIdeaGroup();
};

// "noNIdea", of the null group.
class CNullNIdea : public CNIdea
{
public:
  static CNullNIdea* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullNIdea();
};

class CNIdeaDataBase
{
public:
  static CNIdeaDataBase* GetInstance();
  static void DestroyInstance();

  // Logs "Idea #n tag = ... name = ... group = ..." per idea.
  void Load(std::unique_ptr<ScriptReader> reader);

  // Null when no idea or group has the key; the later of two of one key.
  CNIdea* GetNIdeaByKey(const CString& key) const { return m_Table.FindDefinition(key); }
  CNIdeaGroup* GetNIdeaGroupByKey(const CString& key) const { return m_Table.FindGroup(key); }
  // Null outside the tables.
  CNIdea* GetNIdeaByIndex(int32_t index) const { return m_Table.GetDefinition(index); }
  CNIdeaGroup* GetNIdeaGroupByIndex(int32_t index) const { return m_Table.GetGroup(index); }
  // The null entries included.
  int32_t GetNumberOfNIdeas() const { return m_Table.GetDefinitionCount(); }
  int32_t GetNumberOfNIdeaGroups() const { return m_Table.GetGroupCount(); }
  // The null entries first.
  const std::vector<CNIdea*>& GetNIdeaList() const { return m_Table.GetDefinitions(); }
  const std::vector<CNIdeaGroup*>& GetGroups() const { return m_Table.GetGroups(); }
  // The first group flagged as the title group; null for none.
  const CNIdeaGroup* GetTitleGroup() const;

private:
  CNIdeaDataBase();

  TGroupedDataBase<CNIdeaGroup, CNIdea> m_Table;
};
