#include "diplomacy/diplomaticactions.h"

#include <utility>

namespace
{
std::function<int32_t(const CDiplomaticAction&)>& Availability()
{
  static std::function<int32_t(const CDiplomaticAction&)> availability;
  return availability;
}
} // namespace

void SetDiplomaticActionAvailability(std::function<int32_t(const CDiplomaticAction&)> availability)
{
  Availability() = std::move(availability);
}

int32_t CDiplomaticActionStandIn::GetAvailability(CString* reason) const
{
  return Availability() ? Availability()(*this) : 0;
}
