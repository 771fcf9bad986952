// The unit types the agents name by key, as the type table gives them, kept from one pass to the next: a look-up
// by key makes a string and hashes it, and every pass of every agent names the same few dozen types.
#pragma once

class CSubUnitDefinition;

namespace ai
{
// CSubUnitDataBase::GetSubUnit's answer for the key (null without a table). Kept by the key's address, as the
// string literals that name the types in the code are told apart: the same name written out twice is looked up
// twice, and a key whose text changed at its address is looked up again.
const CSubUnitDefinition* FindSubUnitType(const char* key);
} // namespace ai
