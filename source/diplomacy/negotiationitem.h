// The things a negotiation trades, each given by one side: an amount of goods, a whole unit, a production
// licence, or a province (which only the negotiation dialog holds: it is neither saved nor handed over).
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/id.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>

class CCountry;
class CNegotiationAction;
class CSubUnitDefinition;
class CUnit;

class CNegotiationItem : public CPersistent
{
public:
  // True: given by the negotiation's actor; false: by its recipient.
  explicit CNegotiationItem(bool actor) : m_Actor(actor) {}

  virtual void SetAmount(CFixedPoint amount) = 0;
  virtual CFixedPoint GetAmount() const = 0;
  virtual CString GetName() const = 0;
  virtual void SetName(const CString& name) = 0;
  virtual bool IsGoods() const { return false; }
  virtual bool IsUnit() const { return false; }
  virtual bool IsLicence() const { return false; }
  virtual bool IsProvince() const { return false; }
  // What the computer weighs it at, with 15 fraction bits.
  virtual CFixedPoint64 GetWorth() const = 0;
  // Hands the item to the other side of the accepted negotiation.
  virtual void Transfer(CNegotiationAction& action) const = 0;
  // The same kind with the same members; a unit item finds its unit again by id.
  virtual std::unique_ptr<CNegotiationItem> Clone() const = 0;

  bool IsActor() const { return m_Actor; }
  void SetActor(bool actor) { m_Actor = actor; }

  // "actor"; the kinds write theirs after it.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  bool m_Actor;
};

class CGoodsNegotiationItem : public CNegotiationItem
{
public:
  static constexpr int32_t NO_CATEGORY = 11;

  CGoodsNegotiationItem() : CNegotiationItem(false) {}
  CGoodsNegotiationItem(CFixedPoint amount, int32_t category, const CString& name, bool actor)
      : CNegotiationItem(actor), m_Amount(amount), m_Category(category), m_Name(name)
  {
  }

  void SetAmount(CFixedPoint amount) override { m_Amount = amount; }
  CFixedPoint GetAmount() const override { return m_Amount; }
  CString GetName() const override { return m_Name; }
  void SetName(const CString& name) override { m_Name = name; }
  bool IsGoods() const override { return true; }
  // The amount times the category's factor: supplies 1.5, fuel 4, money 1, crude oil 5, metal 5, energy 10,
  // rare materials 3; any other category 0.
  CFixedPoint64 GetWorth() const override;
  void Transfer(CNegotiationAction& action) const override;
  std::unique_ptr<CNegotiationItem> Clone() const override;

  int32_t GetCategory() const { return m_Category; }
  // Added by the dialog's evening of the deal, which takes it out again at its next press; never saved.
  bool IsAutoAdded() const { return m_AutoAdded; }
  void SetAutoAdded(bool autoAdded) { m_AutoAdded = autoAdded; }

  // "actor", "amount", "category", "name".
  void WriteMembers(ScriptWriter& writer) const override;
  // A category outside the goods is reported and leaves the member.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CFixedPoint m_Amount;
  int32_t m_Category = NO_CATEGORY;
  CString m_Name;
  bool m_AutoAdded = false;
};

class CUnitNegotiationItem : public CNegotiationItem
{
public:
  CUnitNegotiationItem() : CNegotiationItem(false) {}
  // Null: the null id.
  CUnitNegotiationItem(const CUnit* unit, const CString& name, bool actor);

  // Units come whole: an amount is neither kept nor given.
  void SetAmount(CFixedPoint) override {}
  CFixedPoint GetAmount() const override { return CFixedPoint(); }
  CString GetName() const override { return m_Name; }
  void SetName(const CString& name) override { m_Name = name; }
  bool IsUnit() const override { return true; }
  // Each sub-unit's type's money cost, the running sum divided by half the gap between the owner's exact and
  // current models of that type where the exact one is ahead; times NEGOTIATION_UNIT_MULTIPLIER. 0 for a unit
  // that is gone.
  CFixedPoint64 GetWorth() const override;
  void Transfer(CNegotiationAction& action) const override;
  std::unique_ptr<CNegotiationItem> Clone() const override;

  const CID& GetUnitId() const { return m_Unit; }
  // The unit the id names now; null when it is gone or names something else. Never kept across frames.
  CUnit* FindUnit() const;
  // The unit among the country's own, on the map or waiting in its deployment pool; null when it has none of
  // that id.
  CUnit* FindUnitOf(const CCountry& owner) const;

  // "actor", "unit" (the id), "name".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CID m_Unit;
  CString m_Name;
};

class CLicenseNegotiationItem : public CNegotiationItem
{
public:
  // The most runs, and units a run, the dialog offers; more is refused when read.
  static constexpr int32_t MAX_COUNT = 99;

  CLicenseNegotiationItem() : CNegotiationItem(false), m_Serial(0) {}
  CLicenseNegotiationItem(bool actor, const CSubUnitDefinition* definition, const CString& name)
      : CNegotiationItem(actor), m_Definition(definition), m_Name(name)
  {
  }

  void SetAmount(CFixedPoint) override {}
  // serial × parallel, whole.
  CFixedPoint GetAmount() const override;
  CString GetName() const override { return m_Name; }
  void SetName(const CString& name) override { m_Name = name; }
  bool IsLicence() const override { return true; }
  // 5 × serial × parallel × the type's money cost.
  CFixedPoint64 GetWorth() const override;
  // The side that offers it builds, at its acting capital, parallel runs of serial units of the type to the
  // other side's design.
  void Transfer(CNegotiationAction& action) const override;
  std::unique_ptr<CNegotiationItem> Clone() const override;

  const CSubUnitDefinition* GetDefinition() const { return m_Definition; }
  int32_t GetSerial() const { return m_Serial; }
  void SetSerial(int32_t serial) { m_Serial = serial; }
  int32_t GetParallel() const { return m_Parallel; }
  void SetParallel(int32_t parallel) { m_Parallel = parallel; }

  // "actor", "definition" (the type's index), "name", "serial", "paralell".
  void WriteMembers(ScriptWriter& writer) const override;
  // An index that names no type is reported and leaves none; counts above MAX_COUNT are refused.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CSubUnitDefinition* m_Definition = nullptr;
  CString m_Name;
  int32_t m_Serial = 1;
  int32_t m_Parallel = 1;
};

class CProvinceNegotiationItem : public CNegotiationItem
{
public:
  CProvinceNegotiationItem(const CString& name, int32_t province, bool actor)
      : CNegotiationItem(actor), m_Name(name), m_Province(province)
  {
  }

  void SetAmount(CFixedPoint) override {}
  CFixedPoint GetAmount() const override { return CFixedPoint(); }
  CString GetName() const override { return m_Name; }
  void SetName(const CString& name) override { m_Name = name; }
  bool IsProvince() const override { return true; }
  CFixedPoint64 GetWorth() const override { return CFixedPoint64::FromRaw(int64_t{100} << 15); }
  void Transfer(CNegotiationAction&) const override {}
  std::unique_ptr<CNegotiationItem> Clone() const override
  {
    return std::make_unique<CProvinceNegotiationItem>(m_Name, m_Province, IsActor());
  }
  int32_t GetProvince() const { return m_Province; }

  // Nothing: a province item is the dialog's alone.
  void WriteMembers(ScriptWriter&) const override {}
  void ReadMember(ScriptReader& reader, int32_t key) override { CPersistent::ReadMember(reader, key); }

private:
  CString m_Name;
  int32_t m_Province;
};
