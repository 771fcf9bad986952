/*
 * Holds one atomic flag, so threads can share it without a lock.
 */
#include "app/exiting.h"

#include <atomic>

namespace
{
std::atomic<bool> s_Exiting{false};
}

void SetExiting(bool exiting) { s_Exiting = exiting; }
bool IsExiting() { return s_Exiting; }
