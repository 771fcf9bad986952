// CConvoy: a country's convoy between two port provinces: its state, transports and escorts, and the goods it
// carries, saved as the country's block "convoy". Its sea path and capacity come with the convoy routes.
#pragma once

#include "country/countrytag.h"
#include "economy/goodspool.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>

class CConvoy : public CPersistent
{
public:
  explicit CConvoy(const CCountryTag& owner) : m_Owner(owner) {}

  const CCountryTag& GetOwner() const { return m_Owner; }
  int32_t GetId() const { return m_Id; }
  void SetId(int32_t id) { m_Id = id; }
  // 0 inactive; below 2 not yet established.
  int32_t GetState() const { return m_State; }
  void SetState(int32_t state) { m_State = state; }
  bool IsUnestablished() const { return m_State < 2; }
  int32_t GetStartProvince() const { return m_Start; }
  int32_t GetEndProvince() const { return m_End; }
  void SetRoute(int32_t start, int32_t end)
  {
    m_Start = start;
    m_End = end;
  }
  // The ships it holds; setting them moves the difference between the convoy and the world's ship count.
  int32_t GetTransports() const { return m_Transports; }
  void SetTransports(int32_t transports);
  int32_t GetEscorts() const { return m_Escorts; }
  void SetEscorts(int32_t escorts) { m_Escorts = escorts; }
  bool CarriesGoods(int32_t goods) const { return m_Goods[static_cast<size_t>(goods)]; }
  void SetCarriesGoods(int32_t goods, bool carries) { m_Goods[static_cast<size_t>(goods)] = carries; }

  // What a country's block carries; the ship count is not touched by reading (the country does it).
  // The convoy's daily upkeep of its route and capacity; the convoy model fills them in.
  bool IsDissolving() const { return m_Dissolving; }
  void SetDissolving(bool dissolving) { m_Dissolving = dissolving; }
  bool NeedsCapacityUpdate() const { return false; }
  void UpdateCapacity() {}
  bool IsRouteBlocked() const { return m_RouteBlocked; }
  void SetRouteBlocked(bool blocked) { m_RouteBlocked = blocked; }
  void RecalculatePath() {}
  // A supply convoy carries to its end port; a resource convoy brings home from its start port.
  bool IsSupplyConvoy() const { return m_Supply; }
  void SetSupplyConvoy(bool supply) { m_Supply = supply; }

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CCountryTag m_Owner;
  int32_t m_Id = 0;
  int32_t m_State = 0;
  int32_t m_Start = 0;
  int32_t m_End = 0;
  int32_t m_Transports = 0;
  int32_t m_Escorts = 0;
  bool m_Dissolving = false;
  bool m_RouteBlocked = false;
  bool m_Supply = false;
  std::array<bool, GOODS_COUNT> m_Goods{};
};
