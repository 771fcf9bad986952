// The ready-made armies and fleets of a tutorial page's effect, as read from its "army" and "navy" blocks.
#pragma once

#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSubUnitTemplate : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }
  // The key of the unit type.
  const CString& GetType() const { return m_Type; }

private:
  CString m_Name;
  CString m_Type;
};

class CUnitTemplate : public CPersistent
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }
  // 0 where the location was missing or outside the map.
  int32_t GetLocation() const { return m_Location; }
  int32_t GetLeader() const { return m_Leader; }
  const CCountryTag& GetCountry() const { return m_Country; }
  virtual bool IsArmy() const = 0;

protected:
  static void ReadSubUnit(ScriptReader& reader, std::vector<std::unique_ptr<CSubUnitTemplate>>& list);

private:
  CString m_Name;
  int32_t m_Location = 0;
  int32_t m_Leader = 0;
  CCountryTag m_Country;
};

class CArmyTemplate : public CUnitTemplate
{
public:
  using List = std::vector<std::unique_ptr<CSubUnitTemplate>>;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsArmy() const override { return true; }
  // Left (with "sub_unit"), center, right and reserves.
  const List& GetList(int32_t index) const { return m_Lists[static_cast<size_t>(index)]; }

private:
  List m_Lists[4];
};

class CNavyTemplate : public CUnitTemplate
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsArmy() const override { return false; }
  const std::vector<std::unique_ptr<CSubUnitTemplate>>& GetShips() const { return m_Ships; }

private:
  std::vector<std::unique_ptr<CSubUnitTemplate>> m_Ships;
};
