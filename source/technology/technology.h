// Technologies and technology folders as far as other game code looks them up by key. Until the technology
// files are read, the definitions are put in by their owners.
#pragma once

#include "core/string.h"
#include "modifier/modifier.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CTechnology
{
public:
  CTechnology(const CString& key, const CString& name) : m_Key(key), m_Name(name) {}
  const CString& GetKey() const { return m_Key; }
  // The display name.
  const CString& GetName() const { return m_Name; }
  // The place in the database: what saves and sorted walks go by.
  int32_t GetIndex() const { return m_Index; }
  void SetIndex(int32_t index) { m_Index = index; }
  // What reaching the level (from 1) adds to its country's total; null for a level without one.
  const CModifier* GetLevelModifier(int32_t level) const
  {
    const auto found = m_LevelModifiers.find(level);
    return found != m_LevelModifiers.end() ? found->second.get() : nullptr;
  }
  CModifier& AddLevelModifier(int32_t level)
  {
    std::unique_ptr<CModifier>& modifier = m_LevelModifiers[level];
    if (modifier == nullptr)
      modifier = std::make_unique<CModifier>();
    return *modifier;
  }

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Index = 0;
  std::map<int32_t, std::unique_ptr<CModifier>> m_LevelModifiers;
};

// A technology category (the country's per-category lists have one entry each).
class CTechnologyFolder
{
public:
  CTechnologyFolder(const CString& key, const CString& name) : m_Key(key), m_Name(name) {}
  const CString& GetKey() const { return m_Key; }
  const CString& GetName() const { return m_Name; }
  int32_t GetIndex() const { return m_Index; }
  void SetIndex(int32_t index) { m_Index = index; }

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Index = 0;
};

class CTechnologyDataBase
{
public:
  // Created on first use.
  static CTechnologyDataBase* GetInstance();

  // Exact key; null when no technology has it.
  CTechnology* GetTechnology(const CString& key) const;
  CTechnologyFolder* GetFolder(const CString& key) const;
  // By index, in the order of definition; null outside the database.
  CTechnology* GetTechnology(int32_t index) const;
  int32_t GetTechnologyCount() const { return static_cast<int32_t>(m_TechnologyOrder.size()); }
  // The technology categories.
  int32_t GetCategoryCount() const { return static_cast<int32_t>(m_Folders.size()); }

  // A later definition with the same key replaces the earlier one and takes its index.
  void AddTechnology(std::unique_ptr<CTechnology> technology);
  void AddFolder(std::unique_ptr<CTechnologyFolder> folder);
  void Clear();

private:
  std::map<CString, std::unique_ptr<CTechnology>> m_Technologies;
  std::vector<CTechnology*> m_TechnologyOrder;
  std::map<CString, std::unique_ptr<CTechnologyFolder>> m_Folders;
};
