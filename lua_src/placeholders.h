// Stand-ins for the Lua classes whose game class does not exist yet: each gives its Lua class a type of its own
// until the real one lands and takes its place in the declaration. They add nothing to what they derive from.
#pragma once

#include "diplomacy/diplomaticactions.h"
#include "net/command.h"
#include "types/countrytag.h"

namespace kestrel_lua
{
// The tag a script passes where no country is meant.
struct CNullTag : CCountryTag
{
  CNullTag() : CCountryTag(NULL_COUNTRY_TAG) {}
};

struct CAIIntel
{
};
// The model look-ups are free functions of the unit folder.
struct CModelDatabase
{
};

// The action kinds that still share the game's placeholder record, one type per Lua class.
class CGuaranteeAction : public CPlaceholderDiplomaticAction
{
};
class CInfluenceNation : public CPlaceholderDiplomaticAction
{
};
class CMilitaryAccessAction : public CPlaceholderDiplomaticAction
{
};
class CAllianceAction : public CPlaceholderDiplomaticAction
{
};
class COfferMilitaryAccessAction : public CPlaceholderDiplomaticAction
{
};
class CNapAction : public CPlaceholderDiplomaticAction
{
};
class CInfluenceAllianceLeader : public CPlaceholderDiplomaticAction
{
};
class CEmbargoAction : public CPlaceholderDiplomaticAction
{
};
class CFactionAction : public CPlaceholderDiplomaticAction
{
};
class CLicenceTechnologyAction : public CPlaceholderDiplomaticAction
{
};
class CDebtAction : public CPlaceholderDiplomaticAction
{
};

// The command kinds not built yet.
class CSetFlagCommand : public CCommand
{
};
class CSetVariableCommand : public CCommand
{
};
} // namespace kestrel_lua
