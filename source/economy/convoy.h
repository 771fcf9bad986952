// CConvoy: a country's convoy between two port provinces: its state, transports and escorts, the goods it
// carries, its creation date and its sea path, saved as the country's block "convoy". Its capacity comes with
// the convoy routes.
#pragma once

#include "core/date.h"
#include "economy/convoylists.h"
#include "economy/goodspool.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <vector>

class CConvoy : public CPersistent
{
public:
  explicit CConvoy(const CCountryTag& owner) : m_Owner(owner) {}
  // Another convoy made where this one was would otherwise pass for it in the lists of its route.
  ~CConvoy() override { CConvoyLists::NoteChange(); }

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
    CConvoyLists::NoteChange();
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
  // A dissolving convoy is on its way out and counts as no supply convoy.
  bool IsDissolving() const { return m_Dissolving; }
  void SetDissolving(bool dissolving) { m_Dissolving = dissolving; }
  // Not dissolving, and carrying supplies or fuel.
  bool IsSupplyConvoy() const;
  // Whether its transports follow what it wants by themselves.
  bool IsAutomatic() const { return m_Automatic; }
  // A trade route carries its goods with it; the route sets and clears it.
  bool IsInTrade() const { return m_InTrade; }
  void SetInTrade(bool inTrade) { m_InTrade = inTrade; }
  void SetAutomatic(bool automatic) { m_Automatic = automatic; }
  // The transports its route wants; kept by the convoy routes, 0 until they come.
  int32_t GetDesiredTransports() const { return m_DesiredTransports; }
  void SetDesiredTransports(int32_t transports) { m_DesiredTransports = transports; }
  // The day it was made; the unset date for one that a save brought without a date.
  const CTorDate& GetCreationDate() const { return m_CreationDate; }
  void SetCreationDate(const CTorDate& date) { m_CreationDate = date; }

  // The convoy's daily upkeep of its capacity; the convoy model fills it in.
  bool NeedsCapacityUpdate() const { return false; }
  void UpdateCapacity() {}
  // No sea route joins its ports any more; the route search sets it.
  bool IsRouteBlocked() const { return m_RouteBlocked; }
  void SetRouteBlocked(bool blocked) { m_RouteBlocked = blocked; }
  // The start port, then every province of the sea route to the end port; empty without a route.
  const std::vector<int32_t>& GetPath() const { return m_Path; }
  // Leaves the provinces of the old route and the areas they lie in, then searches the route anew between
  // the two ports and enters the provinces of the new one after the start.
  void RecalculatePath();
  // Leaves every province of its route, its two ports and both convoy lists of every owner area, so that
  // nothing points to it once it is destroyed.
  void ReleaseRoute();

  // What a country's block carries; the ship count is not touched by reading (the country does it). The
  // creation date goes as "start_date" when set, the automatic and dissolving flags when set, the route as
  // "path" when there is one; the provinces and areas of a read route take the convoy in once the game state
  // has read the whole save.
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
  bool m_RouteBlocked = false;
  std::array<bool, GOODS_COUNT> m_Goods{};
  bool m_Dissolving = false;
  bool m_Automatic = false;
  bool m_InTrade = false;
  int32_t m_DesiredTransports = 0;
  CTorDate m_CreationDate;
  std::vector<int32_t> m_Path;
};
