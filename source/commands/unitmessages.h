// The messages the unit commands raise for the local player: the owner's text variables with the command's
// own, the owner as first country, the null tag as second, at a province.
#pragma once

#include "messages/messagevalue.h"

#include <initializer_list>

class CCountry;
class CProvince;

void RaiseUnitMessage(const char* key, CCountry& owner, std::initializer_list<STextVariable> variables,
                      CProvince* province);
