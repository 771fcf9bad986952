// CConvoy: a country's convoy between two port provinces: its state, transports and escorts, the goods it
// carries, its creation date, its sea path and its last raid, saved as the country's block "convoy"; each day
// it moves what its ships and the receiving area's ports allow.
#pragma once

#include "core/date.h"
#include "economy/convoylists.h"
#include "economy/goodspool.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CCurrentGameState;
class CProvince;

class CConvoy : public CPersistent
{
public:
  explicit CConvoy(const CCountryTag& owner) : m_Owner(owner) {}
  // Another convoy made where this one was would otherwise pass for it in the lists of its route.
  ~CConvoy() override { CConvoyLists::NoteChange(); }

  const CCountryTag& GetOwner() const { return m_Owner; }
  // Its country's new tag, when the country changes it.
  void SetOwner(const CCountryTag& owner) { m_Owner = owner; }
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
  // Supplies and fuel, nothing else.
  void SetSupplyCargo();
  bool CarriesSupplies() const { return CarriesGoods(GOODS_SUPPLIES); }
  bool CarriesFuel() const { return CarriesGoods(GOODS_FUEL); }
  // A dissolving convoy is on its way out and counts as no supply convoy.
  bool IsDissolving() const { return m_Dissolving; }
  void SetDissolving(bool dissolving) { m_Dissolving = dissolving; }
  // Not dissolving, not serving a trade route, and carrying supplies or fuel.
  bool IsSupplyConvoy() const;
  // Whether its transports follow what it wants by themselves.
  bool IsAutomatic() const { return m_Automatic; }
  // A trade route carries its goods with it; the route sets and clears it.
  bool IsInTrade() const { return m_InTrade; }
  void SetInTrade(bool inTrade) { m_InTrade = inTrade; }
  void SetAutomatic(bool automatic) { m_Automatic = automatic; }
  // The transports and escorts it wants, as last computed; not saved.
  int32_t GetDesiredTransports() const { return m_DesiredTransports; }
  int32_t GetDesiredEscorts() const { return m_DesiredEscorts; }
  // The integer part of (end port's naval base ÷ 10) × CONVOY_PATH_LENGTH_MULT × path entries (× the
  // trade weight for a trade route), plus one.
  int32_t CalcDesiredTransports() const;
  void UpdateDesiredTransports() { m_DesiredTransports = CalcDesiredTransports(); }
  // 0 while the owner is at peace; else half the transports plus one, more when it lacks transports, holds
  // many or was raided lately.
  void UpdateDesiredEscorts();
  // Transports against the desired number, not capped; 1.0 when none are desired.
  CFixedPoint GetEfficiency() const;
  // What a raid meets: 5 per escort spread over the path, raised by the owner's escort efficiency.
  CFixedPoint GetEscortStrength() const;
  // The summed current production of the start port's owner area; not saved.
  void UpdateAreaProduction();
  const CGoodsPool& GetAreaProduction() const { return m_AreaProduction; }
  // What the last delivery day moved.
  const CGoodsPool& GetDaily() const { return m_Daily; }
  const CTorDate& GetLastAttack() const { return m_LastAttack; }
  // The day it was made; the unset date for one that a save brought without a date.
  const CTorDate& GetCreationDate() const { return m_CreationDate; }
  void SetCreationDate(const CTorDate& date) { m_CreationDate = date; }

  bool HasNoRoute() const { return m_Path.size() < 2; }
  // Established, with transports and a route: what the day's delivery runs for.
  bool IsEstablishedWithRoute() const { return m_State > 1 && m_Transports != 0 && !HasNoRoute(); }
  // A route, transports and a valid route.
  bool IsOperational() const { return !HasNoRoute() && m_Transports != 0 && IsRouteValid(); }
  // Both ports controlled; ports in different areas unless it carries supplies or fuel for itself; no enemy
  // at either end of a trade route, the owner or its vassal at both ends of any other; and not blocked.
  bool IsRouteValid() const;
  // IsRouteValid without the IsRouteBlocked test.
  bool HoldsRouteEnds() const;
  // A sea zone of the path the owner may not enter or that no longer joins the start's sea, a hostile unit on
  // the path, or a blockaded port.
  bool IsRouteBlocked() const;
  // While one lives, the route tests of the given owner's convoys keep what each province gave them (whether
  // the owner may enter it, whether it is a strait closed to the owner, whether a hostile unit stands in it)
  // and reuse it. Only for a stretch in which none of that can change, such as the owner's daily convoy pass.
  class CRouteTestScope
  {
  public:
    explicit CRouteTestScope(const CCountryTag& owner);
    CRouteTestScope(const CRouteTestScope&) = delete;
    CRouteTestScope& operator=(const CRouteTestScope&) = delete;
    ~CRouteTestScope();
  };
  // A raid sank ships (cut to what it has): the attacker's threat grows, the player hears of it as owner or
  // attacker, and the route is searched again on the day after.
  void OnAttacked(int32_t transports, int32_t escorts, const CCountryTag& attacker, CProvince* province);
  // What a route test found, or that none was made or its answer no longer holds.
  enum class ERouteAnswer
  {
    UNKNOWN,
    OPEN,
    BLOCKED
  };
  // The day's move of goods from the start port to the end port (convoydelivery.cpp). Returns IsRouteBlocked's
  // answer as it stands after the move, when the move asked it and kept the path: the day's convoy pass asks
  // once instead of twice.
  ERouteAnswer DeliverDaily();
  // The start port, then every province of the sea route to the end port; empty without a route.
  const std::vector<int32_t>& GetPath() const { return m_Path; }
  // Leaves the provinces of the old route and the areas they lie in, then searches the route anew between
  // the two ports and enters the provinces of the new one after the start.
  void RecalculatePath();
  // Leaves every province of its route, its two ports and both convoy lists of every owner area, so that
  // nothing points to it once it is destroyed.
  void ReleaseRoute();
  // ReleaseRoute for each convoy of the list, the owner areas walked once for them all instead of once each.
  static void ReleaseRoutes(const std::vector<std::unique_ptr<CConvoy>>& convoys);

  // A read path named a province outside the map: the route is searched again once the save is read.
  bool NeedsPathSearch() const { return m_SearchPath; }
  // "Convoy start - end", as messages name it.
  CString GetRouteName() const;

  // What a country's block carries; the ship count is not touched by reading (the country does it). The
  // cargo goes as "ship", one flag per good (the goods' own keys of older saves are read too), the automatic
  // and dissolving flags when set; the provinces and areas of a read route take the convoy in once the game
  // state has read the whole save.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // Leaves the provinces of the route and the two ports; returns the game state whose areas still name the
  // convoy, or none when no game state exists.
  const CCurrentGameState* LeaveProvinces();

  CCountryTag m_Owner;
  int32_t m_Id = 0;
  int32_t m_State = 0;
  int32_t m_Start = 0;
  int32_t m_End = 0;
  int32_t m_Transports = 0;
  int32_t m_Escorts = 0;
  std::array<bool, GOODS_COUNT> m_Goods{};
  bool m_Dissolving = false;
  bool m_Automatic = false;
  bool m_InTrade = false;
  int32_t m_DesiredTransports = 0;
  int32_t m_DesiredEscorts = 0;
  CTorDate m_CreationDate;
  CTorDate m_LastAttack;
  CGoodsPool m_Daily;
  CGoodsPool m_AreaProduction;
  std::vector<int32_t> m_Path;
  // Every change of the path counts one, so what is kept of it knows when it is stale.
  uint32_t m_PathChanges = 0;
  bool m_SearchPath = false;
  // What the map alone says of each step of the path (a sea zone; one joined by a passable step to the sea
  // zone before it; that zone itself) and the start's sea zone, with the path's count of changes and the start
  // they were read for: the route test reads the map only when these differ.
  struct SRouteSteps
  {
    const void* state = nullptr;
    int32_t start = 0;
    int32_t startSea = 0;
    bool seaStart = false;
    uint32_t pathChanges = 0;
    std::vector<uint8_t> steps;
    // The last test that found the route open, for its owner: the stamps' clock and world count it read them
    // at, and the steps whose zones held units then.
    bool open = false;
    int32_t openOwner = 0;
    uint32_t openAt = 0;
    uint64_t openWorld = 0;
    std::vector<uint32_t> unitSteps;
  };
  mutable SRouteSteps m_RouteSteps;
  const SRouteSteps& GetRouteSteps() const;
};
