/*
 * Keeps one bare, unowned pointer to the registered view; setting another replaces it.
 */
#include "economy/economyviewobserver.h"

namespace
{
CEconomyViewObserver* g_Observer = nullptr;
} // namespace

CEconomyViewObserver* CEconomyViewObserver::Get() { return g_Observer; }

void CEconomyViewObserver::Set(CEconomyViewObserver* observer) { g_Observer = observer; }
