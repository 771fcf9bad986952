// The fleet missions that strike from afar without sailing: CTLAMAttack fires land-attack missiles at a land
// province, which hit its buildings or a headquarters brigade after their flight; CLongRangeShipAttack opens a
// naval battle with the enemy fleets of a sea province while the fleet stays where it is.
#pragma once

#include "orders/navalorder.h"

#include "core/list.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>

class CTLAMAttack : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "amount" with the missiles in the air and "time" with the impact countdown after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A land weapon of the fleet reaches the target.
  bool IsTargetInRange() const override;
  // Out of battle, against another land province seen well enough, with missiles for land weapons in range.
  bool IsValid() const override;
  // Nothing in the air.
  void Start() override;
  // Launches when in range and idle, counts the flight down, and ends after the impact.
  bool Update() override;
  // "ORDER_LONG_RANGE_TLAM_ATTACK".
  CString GetStatusText() const override;
  bool IsMission() const override { return true; }

  int32_t GetCountdown() const { return m_Countdown; }
  int32_t GetMissiles() const { return m_Missiles; }
  CFixedPoint GetDamage() const { return m_Damage; }

private:
  // The fleet's land weapons fire, up to the naval priority's count of modules beyond the first.
  void Launch(CUnit& fleet, CFixedPoint distance);
  // The missiles hit the target's buildings or headquarters; both sides hear of it.
  void Impact(CUnit& fleet);

  int32_t m_Countdown = 0;
  int32_t m_Missiles = 0;
  CString m_Weapon;
  CFixedPoint m_Damage;
  bool m_NavalKeysRead = false;
};

class CLongRangeShipAttack : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "provinces" with the target fleet's id, while it exists, after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A naval weapon of the fleet reaches the target.
  bool IsTargetInRange() const override;
  // Out of battle, against another sea province seen well enough.
  bool IsValid() const override;
  void Start() override {}
  // Opens a naval battle with the enemies at the target every hour the fleet is not fighting.
  bool Update() override;
  // "ORDER_LONG_RANGE_SHIP_ATTACK_S" with "UNIT" the target fleet's name after "on ".
  CString GetStatusText() const override;
  bool IsMission() const override { return true; }

  // The target fleet; null when its id names no unit.
  CUnit* GetTargetFleet() const;

private:
  CID m_Target;
};

// Some ship of the fleet has a working weapon of the category ("land" or "naval" keyword) whose range reaches the
// straight distance from the fleet's province to the province.
bool IsInWeaponRange(const CUnit& fleet, const CProvince* province, int32_t category);
// Some ship holds a whole missile in the store of a slot component of the category.
bool HasWeaponStock(const CUnit& fleet, int32_t category);
// CountHostileLandSubUnits plus the headquarters brigades among them.
int32_t CountHostileLandStrength(const CList<CUnit*>& units, const CCountryTag& tag);
