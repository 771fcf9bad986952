// COrder: what a unit has been told to do; the unit owns it and always holds one. CNullOrder: the order of a
// unit with nothing to do, never finished and never saved. CreateOrder: the order of a type keyword.
#pragma once

#include <cstdint>
#include <memory>

class CProvince;
class CUnit;

class COrder
{
public:
  COrder(CUnit* unit, CProvince* target) : m_Unit(unit), m_Target(target) {}
  COrder(const COrder&) = delete;
  COrder& operator=(const COrder&) = delete;
  virtual ~COrder() = default;

  CUnit* GetUnit() const { return m_Unit; }
  // The province the order leads to (saved as "province"); null for the null order.
  CProvince* GetProvince() const { return m_Target; }

  // Whether the order can be given to its unit now.
  virtual bool IsValid() const = 0;
  // Once, when the order becomes the unit's.
  virtual void Start() = 0;
  // One hour's step: true while the order goes on, false once it has finished.
  virtual bool Update() = 0;
  // The order type's keyword.
  virtual int32_t GetType() const = 0;
  // Once a day while the order is active.
  virtual void DailyUpdate() {}
  // False for the null order alone.
  virtual bool IsActive() const { return true; }

private:
  CUnit* m_Unit;
  CProvince* m_Target;
};

class CNullOrder : public COrder
{
public:
  // Never with a target.
  explicit CNullOrder(CUnit* unit) : COrder(unit, nullptr) {}
  bool IsValid() const override { return true; }
  void Start() override {}
  // Never finishes. An idle air group's way home to its base comes with the unit's movement.
  bool Update() override { return true; }
  int32_t GetType() const override;
  bool IsActive() const override { return false; }
};

// The order of the type keyword for the unit and target province: the null order (without target) for "none";
// null for any other keyword until its order class exists.
std::unique_ptr<COrder> CreateOrder(CUnit* unit, int32_t typeToken, CProvince* target);
