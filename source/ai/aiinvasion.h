// CAIInvasion: the agent of one seaborne landing the country AI decided on. It picks a friendly staging port,
// sends its armies there (or to a nearer port of their own area), gathers and merges its fleets where the
// armies wait, loads them, sails to the staging port and on to the target, lands with carrier aircraft over a
// defended beach and finishes once the landing is done or has become impossible. Its phases follow from the
// state of its units; every action is an order or command the country AI posts.
#pragma once

#include "ai/aiagent.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CCountry;
class COwnerArea;
class CProvince;
class CTorAI;

class CAIInvasion : public CAIAgent
{
public:
  explicit CAIInvasion(CCountryTag country) : CAIAgent(country) {}
  CAIInvasion(CProvince* target, CCountryTag country, CTorAI* owner);
  // Its units are left without an agent.
  ~CAIInvasion() override;

  bool IsInvasion() const override { return true; }
  CList<CUnit*>* GetArmyList() override { return &m_Armies; }
  CList<CUnit*>* GetFleetList() override { return &m_Fleets; }
  CList<CUnit*>* GetAirList() override { return &m_Air; }
  // Planned by the country AI for itself, while it had full control: it goes when the country turns out to be the
  // player's, as the agents made for full control do; one planned for a player's unit AI stays.
  bool IsMadeForFullControl() const { return m_MadeForFullControl; }
  void SetMadeForFullControl(bool made) { m_MadeForFullControl = made; }

  // Ticked once an AI pass until finished; only the finished flag and its owner's removal end it.
  void Start() override;
  void Stop() override {}
  void OnTick() override;
  // An air unit, army or fleet not yet listed; an army's embark port is forgotten.
  bool AdoptUnit(CUnit* unit) override;
  void ReleaseUnit(CUnit* unit) override;
  // Put ashore outside the staging port's area: the army goes to the theatre of the province.
  void OnUnitUnloaded(CUnit* army, CProvince* province) override;
  void OnUnitLoaded(CUnit* army) override;

  bool IsFinished();
  bool HasReachedTarget(const CUnit& army) const;
  void PlanStep();
  void ChooseStagingPort();
  void GatherArmies();
  void OrderAirSupport();
  void ConductLanding();

  CProvince* GetTarget() const { return m_Target; }
  CProvince* GetStagingPort() const { return m_StagingPort; }
  int32_t GetPickupPort() const { return m_PickupPort; }
  // The port an invasion last sent the army to; 0 for none. Forgotten when a fleet loads or unloads it.
  int32_t GetEmbarkPort(const CUnit& army) const;
  void SetEmbarkPort(const CUnit& army, int32_t province);

  // What a save carries of it (ai/aiprogress.cpp): the ports, the finished flag and the embark ports by unit id.
  void RestoreState(CProvince* stagingPort, int32_t pickupPort, bool finished);
  const std::map<std::pair<uint32_t, uint32_t>, int32_t>& GetEmbarkPorts() const { return m_EmbarkPorts; }
  void SetEmbarkPorts(std::map<std::pair<uint32_t, uint32_t>, int32_t> ports) { m_EmbarkPorts = std::move(ports); }
  bool IsFinishedFlagSet() const { return m_Finished; }
  CTorAI* GetOwner() const { return m_Owner; }

private:
  void ReleaseAll();

  bool m_MadeForFullControl = false;
  bool m_Finished = false;
  CList<CUnit*> m_Armies;
  CList<CUnit*> m_Fleets;
  CList<CUnit*> m_Air;
  CProvince* m_Target = nullptr;
  CProvince* m_StagingPort = nullptr;
  CTorAI* m_Owner = nullptr;
  int32_t m_PickupPort = 0;
  // By the army's id type and number.
  std::map<std::pair<uint32_t, uint32_t>, int32_t> m_EmbarkPorts;
};

// The sea-passage tests of the AI's invasions: the strait rule of a country at war between the two provinces;
// between two areas, the same area or some pair of their naval bases passes.
bool CanPassBetween(const CCountry& country, const CProvince& from, const CProvince& to);
bool CanPassBetweenAreas(const CCountry& country, const COwnerArea& from, const COwnerArea& to);
// The area's provinces with a naval base of level 1 or more, in the area's order.
std::vector<CProvince*> GetNavalBaseProvinces(const COwnerArea& area);
// The same, added to the end of `bases`.
void AppendNavalBaseProvinces(const COwnerArea& area, std::vector<CProvince*>& bases);
// The naval distance between two provinces in whole map units, truncated.
int32_t GetNavalUnits(const CProvince& from, const CProvince& to);
// A copy to walk while the steps it takes change the list.
template <typename T>
std::vector<T> CopyOfList(const CList<T>& list)
{
  std::vector<T> out;
  out.reserve(static_cast<size_t>(list.GetSize()));
  for (const T& value : list)
    out.push_back(value);
  return out;
}
