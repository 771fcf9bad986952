// What the unit commands tell the local player: their messages (the owner's text variables with the command's
// own, the owner as first country, the null tag as second, at a province) and the order-of-battle browser's
// queues, while a browser is open.
#pragma once

#include "messages/messagevalue.h"

#include <initializer_list>

class CCountry;
class CProvince;
class CUnit;

void RaiseUnitMessage(const char* key, CCountry& owner, std::initializer_list<STextVariable> variables,
                      CProvince* province);

// The order-of-battle browser refills the unit's row, or moves it under the unit's current parent, at its next
// update.
void QueueBrowserUpdate(const CUnit* unit);
void QueueBrowserPlacement(const CUnit* unit);
