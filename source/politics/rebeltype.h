// CRebelType: a kind of rebels, known by its key. CRebelTypeDataBase: the types of the rebel types file in
// file order, found by key; so far a type keeps only its key (its members are skipped).
#pragma once

#include "core/string.h"

#include <memory>
#include <vector>

class ScriptReader;

class CRebelType
{
public:
  explicit CRebelType(const CString& key) : m_Key(key) {}
  const CString& GetKey() const { return m_Key; }

private:
  CString m_Key;
};

class CRebelTypeDataBase
{
public:
  static CRebelTypeDataBase* GetInstance();

  // Every top-level key of the file becomes a type; a key met again keeps its first type.
  void Load(ScriptReader& reader);
  // Null for a key no type has.
  CRebelType* GetRebelType(const CString& key) const;
  // Appends a type, or answers the one the key already has.
  CRebelType* AddRebelType(const CString& key);
  int32_t GetCount() const { return static_cast<int32_t>(m_Types.size()); }
  void Clear() { m_Types.clear(); }

private:
  std::vector<std::unique_ptr<CRebelType>> m_Types;
};
