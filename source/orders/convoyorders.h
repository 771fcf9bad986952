// The fleet missions about convoys: CConvoyRaid sweeps a sea zone and its neighbours and attacks the enemy
// convoys there every twelve hours; CConvoyEscortOrder sails to and fro along the stretch of one convoy's route
// that lies within the fleet's range, while the convoy exists.
#pragma once

#include "orders/navalorder.h"

#include "script/id.h"

#include <cstdint>
#include <vector>

class CConvoy;

class CConvoyRaid : public CNavalOrder
{
public:
  using CNavalOrder::CNavalOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "attack" with the search countdown after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Out of battle, at a sea province within range.
  bool IsValid() const override;
  void Start() override { Move(); }
  // Moves and raids every twelve free hours; ends at its death date unless that is its start date.
  bool Update() override;
  bool IsMission() const override { return true; }

  // Away from its base, at the target or next to it.
  bool IsInRaidArea() const;
  // The sweep of the area once in it, else the way there; nothing while moving.
  void Move();
  int32_t GetSearchCountdown() const { return m_SearchCountdown; }

private:
  int32_t m_NeighbourIndex = 0;
  int32_t m_SearchCountdown = 0;
};

class CConvoyEscortOrder : public CNavalOrder
{
public:
  CConvoyEscortOrder(CUnit* unit, CProvince* target);
  // The orders window's: the convoy named by the order's target id too, and the stretch to escort found at once
  // from the fleet's base.
  CConvoyEscortOrder(CUnit* unit, CProvince* target, const CID& convoy);
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // "ORDER_CONVOY_ESCORT_NTYPE" with the convoy's two ports; the type's name without a convoy.
  CString GetName() const override;
  // "province" with the heading, "direction" and "convoy" after the naval keys.
  void WriteMembers(ScriptWriter& writer) const override;
  // A "province" after the naval keys is the heading, one before them the order's target.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A stretch found, out of battle, at a sea province.
  bool IsValid() const override;
  // Finds the stretch and heads for its first end.
  void Start() override;
  // Ends once the convoy is gone or no stretch is in range; turns round at each end.
  bool Update() override;
  // "ORDER_CONVOY_ESCORT_S" with the convoy's two ports.
  CString GetStatusText() const override;
  bool IsMission() const override { return true; }

  // The escorted convoy; null when its id names none.
  CConvoy* GetConvoy() const;
  // The other way: the first end when bound for it, else the last; sails there and heads for it.
  void TurnAround();
  CProvince* GetFirstLegEnd() const { return m_First; }
  CProvince* GetLastLegEnd() const { return m_Last; }
  int32_t GetHeading() const { return m_Heading; }
  bool GetDirection() const { return m_Direction; }

private:
  // The convoy by its id, else by the order's target id.
  CConvoy* LookUpConvoy();
  // The stretch of the convoy's route within the fleet's range from its base.
  void FindLegEnds();

  CID m_Convoy;
  int32_t m_Heading = -1;
  CProvince* m_First = nullptr;
  CProvince* m_Last = nullptr;
  bool m_Direction = false;
  bool m_NavalKeysRead = false;
};

// The first stretch of the route's sea provinces whose naval distance from the base is below the range: its
// first and last provinces (equal for one). Each end is set only when found.
void FindEscortLegEnds(const CProvince* base, const std::vector<int32_t>& route, CFixedPoint range, CProvince*& first,
                       CProvince*& last);
