// The fleet missions that carry armies over the sea: CNavalTransportOrder ferries the units aboard from its base
// to a friendly port and puts them ashore; CNavalInvasionOrder sails them to the sea next to an enemy coast and
// sends them ashore, into the target and, once it is crowded, into the enemy provinces beside it.
#pragma once

#include "orders/navalorder.h"

#include "core/list.h"
#include "types/countrytag.h"

#include <cstdint>

class CNavy;

class CNavalTransportOrder : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // Out of battle, to a naval base within range that the fleet may enter.
  bool IsValid() const override;
  void Start() override {}
  // Sails out once units are aboard, unloads them at the target and goes home, where it stays on the order.
  bool Update() override;
  bool IsMission() const override { return true; }
};

class CNavalInvasionOrder : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "transport" with the landing zone, when chosen, after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A fleet out of battle with units aboard, against a land province within range that its first unit may enter.
  bool IsValid() const override;
  // The landing zone: of the sea provinces next to the target that the fleet may enter, the nearest to it by
  // sea (one at no distance giving way to any later one).
  void Start() override;
  // Sails to the landing zone, lands its units and waits while the battle for the target goes on or troops fall
  // back to it; gives up without troops, with a unit unfit or kept out, and at peace.
  bool Update() override;
  bool IsMission() const override { return true; }

  CProvince* GetLandingZone() const { return m_Landing; }

private:
  // The land units aboard go ashore: to the target until it is crowded, then to the side targets in turn.
  bool Land(CNavy& fleet);

  CProvince* m_Landing = nullptr;
};

// The sub-units of the land units of the list that are hostile to the tag's country: of another country at war
// with it, or rebels (any other country's for the rebels).
int32_t CountHostileLandSubUnits(const CList<CUnit*>& units, const CCountryTag& tag);
