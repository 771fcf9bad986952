// The commands that scripts make and post.
#include "lua_ai_local.h"
#include "placeholders.h"

#include "commands/buildingcommands.h"
#include "commands/convoycommands.h"
#include "commands/countrycommands.h"
#include "commands/economycommands.h"
#include "commands/occupationcommands.h"
#include "commands/espionagecommands.h"
#include "commands/flagcommands.h"
#include "commands/disbandcommands.h"
#include "commands/politicscommands.h"
#include "commands/productioncommands.h"
#include "commands/researchcommands.h"
#include "commands/vassalcommands.h"
#include "economy/economybuildings.h"
#include "net/command.h"
#include "politics/governmentposition.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "politics/policy.h"
#include "technology/technology.h"

namespace kestrel_lua
{
void DeclareCommandClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  using Command = luabind::bases<CCommand>;
  declarations.Add(class_<CCommand>("CCommand"));
  declarations.Add(class_<::CConstructSingleUnitCommand, Command>("CConstructSingleUnitCommand"));
  declarations.Add(class_<::CConstructUnitCommand, Command>("CConstructUnitCommand"));
  declarations.Add(class_<::CConstructShipCommand, Command>("CConstructShipCommand"));
  declarations.Add(class_<::CCancelUnitConstructionCommand, Command>("CCancelUnitConstructionCommand"));
  declarations.Add(class_<::CChangePriorityCommand, Command>("CChangePriorityCommand"));
  declarations.Add(class_<CUpgradeRegimentCommand, Command>("CUpgradeRegimentCommand"));
  declarations.Add(class_<::CSetFlagCommand, Command>("CSetFlagCommand")
                       .def(luabind::constructor<const CCountryTag&, const CString&, bool>()));
  declarations.Add(class_<::CSetVariableCommand, Command>("CSetVariableCommand")
                       .def(luabind::constructor<const CCountryTag&, const CString&, CFixedPoint>()));
  declarations.Add(class_<::CChangeInvestmentCommand, Command>("CChangeInvestmentCommand"));
  declarations.Add(class_<::CChangeStockCommand, Command>("CChangeStockCommand"));
  declarations.Add(class_<::CConstructBuildingCommand, Command>("CConstructBuildingCommand"));
  // Scripts order factories as the computer does (paying from the construction budget when they ask) and may
  // finish one at once.
  declarations.Add(
      class_<::CConstructEconomyBuildingCommand, Command>("CConstructEconomyBuildingCommand")
          .def(luabind::constructor<const CCountryTag&, const CEconomyBuildingTemplate*, int32_t, int32_t, bool>())
          .def("SetFinished", &::CConstructEconomyBuildingCommand::SetFinished));
  declarations.Add(class_<::CChangeSpyPriority, Command>("CChangeSpyPriority")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&, int32_t>()));
  declarations.Add(class_<::CChangeSpyMission, Command>("CChangeSpyMission")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&, int32_t>()));
  // The scripts' start: speed 2.
  declarations.Add(class_<::CStartResearchCommand, Command>("CStartResearchCommand")
                       .def(luabind::constructor<const CCountryTag&, const CTechnology*>()));
  declarations.Add(class_<CChangeLawCommand, Command>("CChangeLawCommand")
                       .def(luabind::constructor<const CCountryTag&, const ::CLaw*, const ::CLawGroup*>()));
  declarations.Add(class_<CChangePolicyCommand, Command>("CChangePolicyCommand")
                       .def(luabind::constructor<const CCountryTag&, const ::CPolicy*, const ::CPolicyGroup*>()));
  declarations.Add(
      class_<::CChangeMinisterCommand, Command>("CChangeMinisterCommand")
          .def(luabind::constructor<const CCountryTag&, const CMinister*, const CGovernmentPosition*>()));
  declarations.Add(class_<::CLiberateCountryCommand, Command>("CLiberateCountryCommand")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>()));
  declarations.Add(class_<::CCreateVassalCommand, Command>("CCreateVassalCommand")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>()));
  declarations.Add(class_<::CToggleMobilizationCommand, Command>("CToggleMobilizationCommand")
                       .def(luabind::constructor<const CCountryTag&, bool>()));
  declarations.Add(class_<::CConstructConvoyCommand, Command>("CConstructConvoyCommand"));
}
} // namespace kestrel_lua
