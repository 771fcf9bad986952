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
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "net/command.h"
#include "politics/governmentposition.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "politics/policy.h"
#include "technology/technology.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "wrappers_containers.h"

#include <luabind/adopt_policy.hpp>

namespace kestrel_lua
{
namespace
{
// The copy belongs to the script that asked for it, as the commands it makes do.
template <typename Kind> CCommand* CloneOf(const Kind& command, const CString& sourceName)
{
  // release() gives up the C++ side's ownership, so a registration of this function needs
  // adopt(result): with it Lua's garbage collector deletes the copy, without it nobody would.
  return command.Clone(sourceName).release();
}
// Registered on CCommand alone; the other commands name CCommand as their base and inherit it in
// the scripts.
bool IsValidCommand(const CCommand& command) { return command.IsValid(); }
} // namespace

// Commands whose constructors take what scripts cannot pass are made by a maker of the binding's own, derived
// from the command and registered under its name.
//
// The scripts' unit orders: the sub-unit types of a list the script filled, each at the builder's current levels.
class CConstructUnitCommandMaker : public ::CConstructUnitCommand
{
public:
  // The country and the builder are separate tags of the same type, so swapped arguments would
  // still compile and still match in luabind. The script's list is turned into a vector while the
  // base's arguments are evaluated, before any part of the command exists.
  CConstructUnitCommandMaker(const CCountryTag& country, const SubUnitList& types, int32_t province, int32_t amount,
                             bool reserve, const CCountryTag& builder, const CID& target)
      : ::CConstructUnitCommand(country, Types(types), province, amount, reserve, builder, target, CURRENT_LEVEL)
  {
  }
  // Stands for "the current level" in both makers: the unit order passes it once for the whole
  // order, the ship order once for each technology of its type.
  static constexpr int32_t CURRENT_LEVEL = -1;

private:
  // Static because it runs before the base is constructed, when no member of the object may be
  // used yet.
  static std::vector<const CSubUnitDefinition*> Types(const SubUnitList& list)
  {
    // Order and repeats are kept, since a type listed twice means two sub-units: a list of A, A, B
    // gives three entries. Only the pointers are copied, so the definitions must outlive their use
    // by the command. An empty list gives an empty vector.
    std::vector<const CSubUnitDefinition*> types;
    for (const CSubUnitDefinition* type : list)
      types.push_back(type);
    return types;
  }
};

// A ship at the country's current levels, without a choice of models for its slots.
class CConstructShipCommandMaker : public ::CConstructShipCommand
{
public:
  CConstructShipCommandMaker(const CCountryTag& country, const CSubUnitDefinition* type, int32_t province,
                             int32_t amount, const CID& target)
      : ::CConstructShipCommand(country, type, province, amount, CurrentLevels(type), target, {}, {})
  {
  }

private:
  // Builds one level entry for each technology of the type; static for the same reason as Types
  // above.
  static std::vector<int32_t> CurrentLevels(const CSubUnitDefinition* type)
  {
    // A script may pass nil, which luabind turns into a null pointer. It counts as no technologies
    // here, and the null itself goes on to the base constructor.
    const size_t technologies = type != nullptr ? type->GetTechnologies().size() : 0;
    // A type with three technologies gives {-1, -1, -1}. The parentheses matter: in braces the
    // count and the level would be read as two elements.
    return std::vector<int32_t>(technologies, CConstructUnitCommandMaker::CURRENT_LEVEL);
  }
};

// The name given to class_ is what scripts use and must be one listed in LUA_CLASS_ORDER, which
// also sets the registration order, so the order of the calls below is free. Each constructor<...>
// must repeat the C++ parameters in full, because luabind knows nothing of default arguments: a
// script call with fewer arguments matches no constructor and raises an error.
void DeclareCommandClasses(CLuaDeclarations& declarations)
{
  using luabind::adopt;
  using luabind::class_;
  using luabind::constructor;
  using luabind::result;
  using Command = luabind::bases<CCommand>;
  // Without a constructor here, scripts cannot make a bare CCommand; it serves as the common base.
  declarations.Add(class_<CCommand>("CCommand").def("IsValid", &IsValidCommand));
  // No constructor is registered, so a script can copy such a command it was given but not make
  // one from nothing. CloneOf is a free function whose first parameter takes the object, so a
  // script writes command:Clone(name). The leading :: picks the global class even if this
  // namespace has one of the same name.
  declarations.Add(class_<::CConstructSingleUnitCommand, Command>("CConstructSingleUnitCommand")
                       .def("Clone", &CloneOf<::CConstructSingleUnitCommand>, adopt(result)));
  declarations.Add(
      class_<CConstructUnitCommandMaker, Command>("CConstructUnitCommand")
          .def(constructor<const CCountryTag&, const SubUnitList&, int32_t, int32_t, bool, const CCountryTag&,
                           const CID&>())
          .def("Clone", &CloneOf<CConstructUnitCommandMaker>, adopt(result)));
  // The signature is the maker's, without levels or models: a script gives five arguments and the
  // maker fills in the rest.
  declarations.Add(class_<CConstructShipCommandMaker, Command>("CConstructShipCommand")
                       .def(constructor<const CCountryTag&, const CSubUnitDefinition*, int32_t, int32_t, const CID&>())
                       .def("Clone", &CloneOf<CConstructShipCommandMaker>, adopt(result)));
  declarations.Add(class_<::CCancelUnitConstructionCommand, Command>("CCancelUnitConstructionCommand")
                       .def(constructor<const CCountryTag&, const CID&>())
                       .def("Clone", &CloneOf<::CCancelUnitConstructionCommand>, adopt(result)));
  declarations.Add(class_<::CChangePriorityCommand, Command>("CChangePriorityCommand")
                       .def(constructor<const CCountryTag&, const CID&, int32_t>())
                       .def("Clone", &CloneOf<::CChangePriorityCommand>, adopt(result)));
  // The sub-unit has no class of the scripts': they can pass only nil.
  declarations.Add(class_<CUpgradeRegimentCommand, Command>("CUpgradeRegimentCommand")
                       .def(constructor<const CSubUnit*, int32_t>())
                       .def("Clone", &CloneOf<CUpgradeRegimentCommand>, adopt(result)));
  declarations.Add(class_<::CSetFlagCommand, Command>("CSetFlagCommand")
                       .def(constructor<const CCountryTag&, const CString&, bool>())
                       .def("Clone", &CloneOf<::CSetFlagCommand>, adopt(result)));
  declarations.Add(class_<::CSetVariableCommand, Command>("CSetVariableCommand")
                       .def(constructor<const CCountryTag&, const CString&, CFixedPoint>())
                       .def("Clone", &CloneOf<::CSetVariableCommand>, adopt(result)));
  // From here down no Clone is registered, so calling it on these commands is an error in the
  // script. The seven numbers after the tag are all floats, so only their position tells them
  // apart.
  declarations.Add(class_<::CChangeInvestmentCommand, Command>("CChangeInvestmentCommand")
                       .def(constructor<const CCountryTag&, float, float, float, float, float, float, float>()));
  declarations.Add(class_<::CChangeStockCommand, Command>("CChangeStockCommand")
                       .def(constructor<const CCountryTag&, float, float>()));
  declarations.Add(class_<::CConstructBuildingCommand, Command>("CConstructBuildingCommand")
                       .def(constructor<const CCountryTag&, const CBuilding*, int32_t, int32_t>()));
  // Scripts order factories as the computer does (paying from the construction budget when they ask) and may
  // finish one at once.
  declarations.Add(
      class_<::CConstructEconomyBuildingCommand, Command>("CConstructEconomyBuildingCommand")
          .def(luabind::constructor<const CCountryTag&, const CEconomyBuildingTemplate*, int32_t, int32_t, bool>())
          .def("SetFinished", &::CConstructEconomyBuildingCommand::SetFinished));
  // Both tags have the same type, so luabind accepts them in either order; the script must keep to
  // the constructor's.
  declarations.Add(class_<::CChangeSpyPriority, Command>("CChangeSpyPriority")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&, int32_t>()));
  declarations.Add(class_<::CChangeSpyMission, Command>("CChangeSpyMission")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&, int32_t>()));
  // The scripts' start: speed 2.
  declarations.Add(class_<::CStartResearchCommand, Command>("CStartResearchCommand")
                       .def(luabind::constructor<const CCountryTag&, const CTechnology*>()));
  // The law comes before its group. nil matches either pointer and reaches the command as null.
  declarations.Add(class_<CChangeLawCommand, Command>("CChangeLawCommand")
                       .def(luabind::constructor<const CCountryTag&, const ::CLaw*, const ::CLawGroup*>()));
  declarations.Add(class_<CChangePolicyCommand, Command>("CChangePolicyCommand")
                       .def(luabind::constructor<const CCountryTag&, const ::CPolicy*, const ::CPolicyGroup*>()));
  declarations.Add(
      class_<::CChangeMinisterCommand, Command>("CChangeMinisterCommand")
          .def(luabind::constructor<const CCountryTag&, const CMinister*, const CGovernmentPosition*>()));
  // Two tags again: exchanging them still matches this constructor but gives a different command.
  declarations.Add(class_<::CLiberateCountryCommand, Command>("CLiberateCountryCommand")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>()));
  declarations.Add(class_<::CCreateVassalCommand, Command>("CCreateVassalCommand")
                       .def(luabind::constructor<const CCountryTag&, const CCountryTag&>()));
  // luabind matches a bool only with a Lua boolean, so a script must pass true or false; 0 or 1
  // finds no constructor.
  declarations.Add(class_<::CToggleMobilizationCommand, Command>("CToggleMobilizationCommand")
                       .def(luabind::constructor<const CCountryTag&, bool>()));
  // The flag is again a Lua boolean and stands before the number; the two in the other order match
  // no constructor.
  declarations.Add(class_<::CConstructConvoyCommand, Command>("CConstructConvoyCommand")
                       .def(constructor<const CCountryTag&, bool, int32_t>()));
}
} // namespace kestrel_lua
