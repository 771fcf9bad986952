// CGraphicalCultureType: the look a country gives its units, found by name in the one table that the list file
// "graphicalculturetype.txt" fills at start-up (every token of the file one type, in file order from index 1).
// The null type "noCultureType" at index 0 stands for none. "Generic" is known even before the file is read or
// when the file lacks it, since every country falls back to it.
#pragma once

#include "core/string.h"
#include "core/stringhashtable.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class ScriptReader;

class CGraphicalCultureType : public CPersistent
{
public:
  static constexpr const char* GENERIC_NAME = "Generic";

  CGraphicalCultureType(const CString& name, int32_t index) : m_Name(name), m_Index(index) {}
  const CString& GetName() const { return m_Name; }
  int32_t GetIndex() const { return m_Index; }
  // The localised text whose key is the name.
  virtual CString GetLocalisedName() const;
  // False for the null type only.
  virtual bool IsCulture() const { return true; }

  // The table's type of the name (exact letters, the later of a repeated name), else the known "Generic"
  // for that name; null otherwise.
  static const CGraphicalCultureType* Find(const char* name);
  // The table's "Generic", else the one known without the file.
  static const CGraphicalCultureType& GetGeneric();

private:
  CString m_Name;
  int32_t m_Index;
};

class CNullGraphicalCultureType : public CGraphicalCultureType
{
public:
  static constexpr const char* NAME = "noCultureType";

  CNullGraphicalCultureType() : CGraphicalCultureType(CString(NAME), 0) {}
  bool IsCulture() const override { return false; }
};

// The types by name (511 buckets) and in the order they came; it owns them, the null type included.
class CGraphicalCultureTypes
{
public:
  const CGraphicalCultureType* Find(const CString& name) const { return m_ByName.Find(name); }
  // Takes the type; a later type of a repeated name is the one found.
  void Add(std::unique_ptr<CGraphicalCultureType> type);
  const std::vector<std::unique_ptr<CGraphicalCultureType>>& GetTypes() const { return m_Types; }
  int32_t GetCount() const { return static_cast<int32_t>(m_Types.size()); }
  void Clear();

private:
  StringHashTable<CGraphicalCultureType> m_ByName;
  std::vector<std::unique_ptr<CGraphicalCultureType>> m_Types;
};

// The one table, empty until loaded.
CGraphicalCultureTypes& GetGraphicalCultureTypes();
// The null type, then one type per token of the reader's file from index 1; what the table held before goes.
void LoadGraphicalCultures(CGraphicalCultureTypes& types, ScriptReader& reader);
// Every type of the table goes (at the application's end).
void DestroyGraphicalCultureTypes();
