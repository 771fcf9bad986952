// CAIProductionMinister: the country AI's minister of production, which hands the money left free by the queue to
// the production script and moves urgent items to the front of the queue.
#pragma once

#include "ai/aiministers.h"

class CAIProductionMinister : public CAIMinister
{
public:
  explicit CAIProductionMinister(CTorAI& owner) : CAIMinister(owner, FRONT_CATEGORIES, START_TICKS) {}

  // Every pass; once a day, at the country's own hour: the desperation refreshed at the first tick and on the
  // 1st, 15th and 29th, then the script is handed the budget the queued items leave free, when some is.
  void OnTick() override;
  // The country's desperation as the scripts read it; -1 until the first refresh.
  float GetDesperation() const { return m_Desperation; }
  // Until the next refresh; tests set it.
  void SetDesperation(float desperation) { m_Desperation = desperation; }
  // The convoy ships of the country's queued transport (escort) items, each unit counting as the whole ships
  // of CONVOY_CONSTRUCTION_SIZE.
  int32_t CountTransportsUnderConstruction() const;
  int32_t CountEscortsUnderConstruction() const;
  // The escorts the country's convoys want, summed.
  int32_t CountTotalDesiredEscorts() const;
  // By command, to the front of the queue: transports while the country has less than half the transports it
  // needs, and land units that finish within 120 days while desperation is above 0.6; items almost done stay
  // where they are. The commands run in queue order, so the last item moved ends up first.
  void PrioritizeBuildQueue();

private:
  float m_Desperation = -1.0f;
};
