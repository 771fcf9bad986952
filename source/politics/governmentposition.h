// The government positions of "government_positions.txt": the seats of a country's cabinet, each a modifier. The
// null position stands at index 0, the file's positions follow from 1 in file order; a country keeps one minister
// per position, by the position's index.
#pragma once

#include "config/scriptdatabase.h"
#include "core/string.h"
#include "modifier/modifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGovernmentPosition : public CModifier
{
public:
  // Registers the key as a keyword of the data language.
  CGovernmentPosition(const CString& key, int32_t index);

  const CString& GetKey() const { return m_Key; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  int32_t GetIndex() const { return m_Index; }
  bool IsChangeable() const { return m_Changeable; }
  // False only for the null position.
  virtual bool IsValid() const { return true; }

  // The localised key, and the localised key with "_desc".
  CString GetName() const override;
  CString GetDescription() const;

  // "changeable" = yes/no; every other key is a modifier key.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Key;
  int32_t m_KeyToken;
  int32_t m_Index;
  bool m_Changeable = true;
};

// "noGovernmentPosition".
class CNullGovernmentPosition : public CGovernmentPosition
{
public:
  static CNullGovernmentPosition* GetInstance();
  bool IsValid() const override { return false; }

private:
  CNullGovernmentPosition();
};

class CGovernmentPositionDataBase
{
public:
  static CGovernmentPositionDataBase* GetInstance();
  static void DestroyInstance();

  // Reads "government_positions.txt" (after the minister types) and logs "GovernmentPosition #n tag = ... name =
  // ...". The countries' cabinets take one seat per entry, the null position's included.
  void Load(std::unique_ptr<ScriptReader> reader);
  // Null when no position has the key; the null position is found by its own key.
  CGovernmentPosition* GetGovernmentPosition(const CString& key) const { return m_Positions.Find(key); }
  // Null outside the entries.
  CGovernmentPosition* GetGovernmentPositionByIndex(int32_t index) const { return m_Positions.GetByIndex(index); }
  // The null position included.
  int32_t GetNumberOfGovernmentPositions() const { return m_Positions.GetCount(); }
  // The null position first.
  const std::vector<CGovernmentPosition*>& GetGovernmentPositionList() const { return m_Positions.GetEntries(); }

private:
  CGovernmentPositionDataBase();

  TScriptDataBase<CGovernmentPosition> m_Positions;
};
