/*
 * Keeps one process-wide list of callbacks, each tagged with a kind, and calls those whose kind
 * matches a notification, in the order added. World and war callbacks share the list and the
 * handle counter, so one removal function serves both.
 */
#include "ai/ailisteners.h"

#include <algorithm>
#include <vector>

namespace
{
struct SListener
{
  int32_t handle;
  int32_t kind;
  AIListener listener;
  AIWarListener warListener;
};

std::vector<SListener>& Listeners()
{
  // Built on first use, so code running during static initialisation can already add a listener.
  static std::vector<SListener> listeners;
  return listeners;
}

int32_t g_LastHandle = 0;
} // namespace

int32_t AddAIListener(int32_t kind, AIListener listener)
{
  Listeners().push_back({++g_LastHandle, kind, std::move(listener), {}});
  return g_LastHandle;
}

int32_t AddAIWarListener(int32_t kind, AIWarListener listener)
{
  Listeners().push_back({++g_LastHandle, kind, {}, std::move(listener)});
  return g_LastHandle;
}

void RemoveAIListener(int32_t handle)
{
  std::erase_if(Listeners(), [handle](const SListener& entry) { return entry.handle == handle; });
}

void NotifyAIListeners(int32_t kind, CCountry* country, CProvince* province)
{
  // A listener may add or remove listeners: the call walks a copy.
  const std::vector<SListener> listeners = Listeners();
  // A listener removed during this walk is still called in it; one added waits for the next
  // notification.
  for (const SListener& entry : listeners)
    if (entry.kind == kind && entry.listener)
      entry.listener(country, province);
}

void NotifyAIWarListeners(int32_t kind, const CCountryTag& country, const CCountryTag& enemy)
{
  const std::vector<SListener> listeners = Listeners();
  for (const SListener& entry : listeners)
    if (entry.kind == kind && entry.warListener)
      entry.warListener(country, enemy);
}

void ResetAIListeners()
{
  Listeners().clear();
  // The next handle is 1 again, so a handle kept across a reset can name a different listener.
  g_LastHandle = 0;
}

int32_t GetAIListenerCount() { return static_cast<int32_t>(Listeners().size()); }
