#include "ai/aiministers.h"

#include "ai/ai.h"
#include "country/country.h"

CAIMinister::CAIMinister(CTorAI& owner, std::initializer_list<int32_t> categories, int32_t startTicks)
    : CAIAgent(owner.GetCountryTag()), m_Owner(&owner), m_Categories(categories), m_StartTicks(startTicks)
{
}

void CAIMinister::Start()
{
  CAIAgent::Start();
  for (const int32_t category : m_Categories)
    Subscribe(category);
  ArmStartCountdown(m_StartTicks);
}

void CAIMinister::Shutdown()
{
  for (const int32_t category : m_Categories)
    Unsubscribe(category);
  CAIAgent::Shutdown();
}

CAIEconomyMinister* CAIEconomyMinister::Of(const CCountry& country)
{
  return country.GetAI() != nullptr ? country.GetAI()->GetEconomyMinister() : nullptr;
}
