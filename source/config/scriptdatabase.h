// TScriptDataBase: the definitions of one family that a data file declares once: a null object at index 0,
// then the definitions by index in file order, each also found by its key (the last of a repeated key).
#pragma once

#include "core/log.h"
#include "core/string.h"
#include "core/stringhashtable.h"
#include "log/logcategories.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <cstdint>
#include <memory>
#include <vector>

template <typename T> struct TDefinitionKey
{
  const CString& operator()(const T& definition) const { return definition.GetKey(); }
};

template <typename T> class TScriptDataBase
{
public:
  // The null object is shared, not owned.
  explicit TScriptDataBase(T* nullObject) : m_Null(nullObject) { Clear(); }
  TScriptDataBase(const TScriptDataBase&) = delete;
  TScriptDataBase& operator=(const TScriptDataBase&) = delete;

  // Null when no definition has the key (case-sensitive, whole key); the null object has its own key.
  T* Find(const CString& key) const { return m_Table.Find(key); }
  // Null outside the entries.
  T* GetByIndex(int32_t index) const
  {
    return index >= 0 && index < GetCount() ? m_Entries[static_cast<size_t>(index)] : nullptr;
  }
  // As Find and GetByIndex, with the null object where they find nothing.
  T* FindOrNull(const CString& key) const
  {
    T* found = Find(key);
    return found != nullptr ? found : m_Null;
  }
  T* GetByIndexOrNull(int32_t index) const
  {
    T* found = GetByIndex(index);
    return found != nullptr ? found : m_Null;
  }
  int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }
  // The null object first.
  const std::vector<T*>& GetEntries() const { return m_Entries; }
  T* GetNull() const { return m_Null; }

  // Back to the null object alone, so that a second load never keeps a first one's definitions.
  void Clear()
  {
    m_Table.Clear();
    m_Entries.clear();
    m_Owned.clear();
    Add(m_Null);
  }
  // Found by its key from now on, at the next index.
  T* Add(std::unique_ptr<T> definition)
  {
    T* added = definition.get();
    m_Owned.push_back(std::move(definition));
    Add(added);
    return added;
  }

  // Reads a file of one top-level block per definition: make(key, index) constructs it, which then reads its
  // block; at the end one line "<label> #<index> tag = <key>" + describe(definition) per entry.
  template <typename Make, typename Describe>
  void Load(std::unique_ptr<ScriptReader> reader, Make&& make, const char* label, Describe&& describe)
  {
    Clear();
    ReadFileMembers(*reader, [this, &make](ScriptReader& in, const ScriptToken& keyToken)
    {
      T* definition = Add(make(keyToken.GetString(), GetCount()));
      in.ReadObject(*definition);
    });
    WriteDumpLines(label, describe);
  }

  template <typename Describe> void WriteDumpLines(const char* label, Describe&& describe) const
  {
    for (int32_t i = 0; i < GetCount(); ++i)
    {
      const T& definition = *m_Entries[static_cast<size_t>(i)];
      KLOG(LOG_SETUP) << label << " #" << i << " tag = " << definition.GetKey() << describe(definition) << std::endl;
    }
  }

private:
  void Add(T* definition)
  {
    m_Table.Insert(definition);
    m_Entries.push_back(definition);
  }

  T* m_Null;
  StringHashTable<T, TDefinitionKey<T>> m_Table;
  std::vector<T*> m_Entries;
  std::vector<std::unique_ptr<T>> m_Owned;
};
