// The AI's listeners for what happens to the world, called in the order they were added: kind 22 a province's
// controller changed (with the old controller), kind 23 its owner changed (with the old owner); kind 20 a war
// begun and kind 19 a war ended between two countries.
#pragma once

#include <cstdint>
#include <functional>

class CCountry;
class CCountryTag;
class CProvince;

enum EAINotification : int32_t
{
  AI_NOTIFY_WAR_ENDED = 19,
  AI_NOTIFY_WAR_BEGUN = 20,
  AI_NOTIFY_CONTROLLER_CHANGED = 22,
  AI_NOTIFY_OWNER_CHANGED = 23,
};

using AIListener = std::function<void(CCountry* country, CProvince* province)>;
using AIWarListener = std::function<void(const CCountryTag& country, const CCountryTag& enemy)>;

// Answers a handle for RemoveAIListener.
int32_t AddAIListener(int32_t kind, AIListener listener);
void RemoveAIListener(int32_t handle);
void NotifyAIListeners(int32_t kind, CCountry* country, CProvince* province);
// The listeners of a war's kinds, sharing the handles of the others.
int32_t AddAIWarListener(int32_t kind, AIWarListener listener);
void NotifyAIWarListeners(int32_t kind, const CCountryTag& country, const CCountryTag& enemy);
// Drops every listener and starts the handles again: the listeners belong to one game (the game state's reset).
void ResetAIListeners();
// The listeners added and not removed.
int32_t GetAIListenerCount();
