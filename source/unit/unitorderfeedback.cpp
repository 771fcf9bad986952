/*
 * Keeps one hook and its owner in a function-local static; a new set replaces both, whoever held
 * them.
 */
#include "unit/unitorderfeedback.h"

namespace
{
struct SHook
{
  const void* owner = nullptr;
  UnitOrderProjectionHook hook;
};

SHook& Hook()
{
  static SHook hook;
  return hook;
}
} // namespace

void SetUnitOrderProjectionHook(const void* owner, UnitOrderProjectionHook hook)
{
  Hook() = SHook{owner, std::move(hook)};
}

void ClearUnitOrderProjectionHook(const void* owner)
{
  // If B sets its hook before A clears, A no longer matches and B's stays.
  if (Hook().owner == owner)
    Hook() = SHook{};
}

void ShowUnitOrderProjection(const CUnit& unit, const CProvince& target, const char* type)
{
  if (const SHook& hook = Hook(); hook.hook)
    hook.hook(unit, target, type);
}
