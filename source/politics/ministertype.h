// The minister types of "minister_types.txt": the personalities a minister brings to a government position, each
// a modifier with a research decay per technology category. The null type stands at index 0, the file's types
// follow from 1 in file order.
#pragma once

#include "config/scriptdatabase.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "modifier/modifier.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CMinisterType : public CModifier
{
public:
  // A type made by hand, of no key.
  CMinisterType() = default;
  // A decay of 0 for each of the categories; registers the key as a keyword.
  CMinisterType(const CString& key, int32_t index, size_t categories);

  const CString& GetKey() const { return m_Key; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  int32_t GetIndex() const { return m_Index; }
  // False only for the null type.
  virtual bool IsValid() const { return true; }

  // 0 outside the categories given.
  CFixedPoint GetDecay(int32_t category) const
  {
    return category >= 0 && static_cast<size_t>(category) < m_Decay.size() ? m_Decay[static_cast<size_t>(category)]
                                                                           : CFixedPoint();
  }
  void SetDecay(int32_t category, CFixedPoint decay)
  {
    if (category < 0)
      return;
    if (static_cast<size_t>(category) >= m_Decay.size())
      m_Decay.resize(static_cast<size_t>(category) + 1);
    m_Decay[static_cast<size_t>(category)] = decay;
  }

  // The localised key, and the localised key with "_desc".
  CString GetName() const override;
  CString GetDescription() const;
  // The modifier's lines, then one line per category whose decay is not 0: its name, "DECAY" and the decay in
  // per cent with one decimal, green when it lowers the decay.
  CString BuildFullTooltip() const override;

  // "decay" = { category = value ... } (unknown categories skipped); every other key is a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Key;
  int32_t m_KeyToken = 0;
  int32_t m_Index = 0;
  std::vector<CFixedPoint> m_Decay;
};

// "noMinisterType": the personality of a minister in a position it has no type for.
class CNullMinisterType : public CMinisterType
{
public:
  static CNullMinisterType* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullMinisterType();
};

class CMinisterTypeDataBase
{
public:
  // A technology category a decay block may name: its key and shown name, in the technologies' index order.
  struct SDecayCategory
  {
    CString key;
    CString name;
  };

  static CMinisterTypeDataBase* GetInstance();
  static void DestroyInstance();

  // The technology categories, handed over by the loading before the file is read.
  void SetDecayCategories(std::vector<SDecayCategory> categories) { m_Categories = std::move(categories); }
  const std::vector<SDecayCategory>& GetDecayCategories() const { return m_Categories; }
  // The index of the category of the key; -1 for none.
  int32_t FindDecayCategory(const CString& key) const;

  // Reads "minister_types.txt" (after the technologies' first phase) and logs "MinisterType #n tag = ... name = ...".
  void Load(std::unique_ptr<ScriptReader> reader);
  // Null when no type has the key; the null type is found by its own key.
  CMinisterType* GetMinisterType(const CString& key) const { return m_Types.Find(key); }
  // Null outside the entries.
  CMinisterType* GetMinisterTypeByIndex(int32_t index) const { return m_Types.GetByIndex(index); }
  // The null type included.
  int32_t GetNumberOfMinisterTypes() const { return m_Types.GetCount(); }
  // The null type first.
  const std::vector<CMinisterType*>& GetMinisterTypeList() const { return m_Types.GetEntries(); }

private:
  CMinisterTypeDataBase();

  TScriptDataBase<CMinisterType> m_Types;
  std::vector<SDecayCategory> m_Categories;
};
