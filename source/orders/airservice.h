// The air missions that serve the air force itself: CCarrierProtection keeps a group over its carrier,
// CParadropMission flies the land units it carries to a province and drops them, CRebaseToCarrierMission moves a
// group onto a carrier of its country's fleet, CRebaseAirOrder moves it to another air base, CJoinAirOrder flies it
// to another group and merges the two, CAirReserveOrder keeps a pool of wings that reinforces the base's groups.
#pragma once

#include "orders/airorder.h"

#include "script/id.h"

#include <atomic>
#include <cstdint>

class CCarrierProtection : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  int32_t GetType() const override;
  CString GetDescription() const override;
  bool IsMission() const override { return true; }
  bool CanScramble() const override { return true; }
  bool IsValid() const override { return true; }
  void Start() override {}
  // Holds while it fights, bombs or flies; a group away from its carrier goes home; the carrier's province is
  // what it guards.
  bool Update() override;
  CString GetStatusText() const override;
  bool IsMissionTarget(const CProvince* province) const override;

private:
  CProvince* m_Guarded = nullptr;
};

class CParadropMission : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  int32_t GetType() const override;
  CString GetDescription() const override;
  bool IsMission() const override { return true; }
  // Into a land province.
  bool IsValid() const override;
  void Start() override { FlyAndDrop(); }
  // Drops its units at the target and goes home; ends at its base with nobody aboard.
  bool Update() override;
  CString GetStatusText() const override;

private:
  // Off to the target once the units aboard are fit to jump.
  void FlyAndDrop();
};

class CTransportSuppliesOrder : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  int32_t GetType() const override;
  CString GetDescription() const override;
  bool UsesMissionArea() const override { return true; }
  bool IsMission() const override { return true; }
  // "fuel" and "supplies" with the cargo after the air order's keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // To a land province, by a group that can carry goods.
  bool IsValid() const override;
  void Start() override { StepBombingSortie(); }
  // Loads at the base what the target lacks, within the group's capacity and the base's stock, flies it there and
  // hands it over; waits at the base while the target lacks nothing.
  bool Update() override;
  CString GetStatusText() const override { return GetName(); }
  // A province held by the group's country or a friend of it.
  bool IsValidAreaProvince(const CProvince* province) const override;
  // The last valid area province that draws more supplies and fuel than pass through it; the first without one.
  CProvince* PickTarget() override;

  CFixedPoint GetSuppliesCargo() const { return m_Supplies; }
  CFixedPoint GetFuelCargo() const { return m_Fuel; }

private:
  // The cargo of the goods that the target lacks, up to the capacity and the base's stock, taken from the base.
  void Load(CFixedPoint& cargo, int32_t goods, CProvince& base, CProvince& target, CFixedPoint capacity);

  CFixedPoint m_Fuel;
  CFixedPoint m_Supplies;
};

class CAirReserveOrder : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // Out of battle, to an air base the group may be in.
  bool IsValid() const override;
  // The base moves to the target; a group elsewhere flies there.
  void Start() override;
  // Goes on while on its way or standing still at the target.
  bool Update() override;
  CString GetStatusText() const override { return GetName(); }
  // At the target, the other air groups of the base with an active order take the wings they lack from the
  // reserve, each through a new group that joins them; until the reserve has none left.
  void DailyUpdate() override;

private:
  void Reinforce(CUnit& reserve, CUnit& group);
};

class CRebaseToCarrierMission : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  int32_t GetType() const override;
  CString GetDescription() const override;
  bool IsMission() const override { return true; }
  // "carrier_target" with the fleet's id after the air order's keys.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The target province holds a fleet of the group's country with room on a carrier.
  bool IsValid() const override;
  // The first carrier of that fleet with room becomes the group's base, the fleet its parent; then off to it.
  void Start() override;
  // Ends once landed or when the fleet is gone.
  bool Update() override;
  CString GetStatusText() const override;
  bool IsValidAreaProvince(const CProvince*) const override { return true; }

  // The fleet; null when its id names no unit.
  CUnit* GetCarrierTarget() const;

private:
  void FlyToCarrier();

  CID m_Carrier;
};

class CRebaseAirOrder : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  int32_t GetType() const override;
  // To an air base in a real owner area, held by the group's country or a friend at peace with it.
  bool IsValid() const override;
  void Start() override { Move(); }
  // The base moves to the target once the group is on its way or there; done at the target, or when the group
  // neither flies nor fights after its start hour.
  bool Update() override;
  CString GetStatusText() const override { return GetName(); }

private:
  // Off to the target unless the group flies or fights already; a target without a way is logged.
  void Move();
};

class CJoinAirOrder : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  int32_t GetType() const override;
  CString GetDescription() const override { return CString(); }
  // The join target under "target" after the order base's own "target".
  void WriteMembers(ScriptWriter& writer) const override;
  // Every "target" is the join target: the last one read wins.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsValid() const override { return true; }
  // The join target by its id, else by the order's target id; then off to it.
  void Start() override;
  // Merges into the other group once both share a province; home when it is gone or joins another itself.
  bool Update() override;
  // Follows the other group when it has moved.
  void DailyUpdate() override;
  CString GetStatusText() const override { return GetName(); }

  CUnit* GetJoinTarget() const;
  void SetJoinTarget(const CID& id) { m_Join = id; }
  // Where the other group is, or where its rebase leads; null before the first flight.
  CProvince* GetDestination() const { return m_Destination; }

  // Whether any join order exists, probes included: with none, no group holds one, and a walk looking for
  // them can stop before it starts.
  static bool AnyExists() { return SLiveCount::count.load(std::memory_order_relaxed) > 0; }

private:
  void FlyToJoinTarget();

  struct SLiveCount
  {
    SLiveCount() { count.fetch_add(1, std::memory_order_relaxed); }
    SLiveCount(const SLiveCount&) : SLiveCount() {}
    SLiveCount& operator=(const SLiveCount&) { return *this; }
    ~SLiveCount() { count.fetch_sub(1, std::memory_order_relaxed); }
    static inline std::atomic<int32_t> count{0};
  };

  CID m_Join;
  CProvince* m_Destination = nullptr;
  SLiveCount m_Live;
};

// Whether another group of its country flies to join the group: the flag of being joined, read off the join
// orders themselves, so that it holds from the order's making to its end and a loaded game has it as well.
bool IsJoinTarget(const CUnit& group);
