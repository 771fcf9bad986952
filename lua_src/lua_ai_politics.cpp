// Politics: laws, policies, national ideas, ideologies, governments, factions, ministers, modifiers and rules.
#include "iteratorpolicy.h"
#include "lua_ai_local.h"
#include "placeholders.h"

#include "config/rule.h"
#include "country/alignmentdrift.h"
#include "modifier/modifier.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"
#include "wrappers_databases.h"

#include <luabind/object.hpp>

namespace kestrel_lua
{
namespace
{
// The scripts name an ideology, where the set keeps its values by the ideology's index; null is 0.
CFixedPoint IdeologyValue(const CIdeologyData& data, const CIdeology* ideology)
{
  // The set is read by index, so an ideology with index 4 gets the value kept for 4. A nil
  // ideology and one whose value is 0 look alike to the script.
  return ideology != nullptr ? data.GetValue(ideology->GetIndex()) : CFixedPoint();
}

// Scripts call this GetDistanceFrom, but it passes on the squared distance with no root taken:
// offsets of 3 and 4 on the two axes give 25, not 5. Comparing two groups works all the same,
// while a fixed range has to be squared first. nil gives 0, which looks like the nearest group
// possible, so a script picking the nearest must leave nil out.
CFixedPoint AlignmentDistanceFrom(const CAlignment& alignment, const CIdeologyGroup* group)
{
  return group != nullptr ? GetSquaredAlignmentDistance(alignment, *group) : CFixedPoint();
}

// 0 for nil, as before any drift step.
CFixedPoint AlignmentLastDrift(const CAlignment& alignment, const CIdeologyGroup* group)
{
  return group != nullptr ? alignment.GetLastDrift(group->GetIndex()) : CFixedPoint();
}

// This and the next two link the politics classes for scripts: an ideology leads to its group, the
// group to its faction, and the faction back to a group. The pointers carry no adopt policy, so
// Lua does not own what it gets here.
const CIdeologyGroup* FactionGroup(const CFaction& faction) { return faction.GetIdeologyGroup(); }
// A const group hands out a faction that is not const, so a script holding the group only as const
// can still call the faction's non-const methods.
CFaction* GroupFaction(const CIdeologyGroup& group) { return group.GetFaction(); }
const CIdeologyGroup* IdeologyGroup(const CIdeology& ideology) { return ideology.GetGroup(); }
// The group's place on the alignment map as a table of its "x" and "y": the game's point type has no class of
// its own among the scripts'.
luabind::object GroupPosition(const CIdeologyGroup& group, lua_State* state)
{
  // Each call makes a new table. A script that writes to its x or y changes that table alone, not
  // the group's place on the map.
  luabind::object position = luabind::newtable(state);
  position["x"] = group.GetPosition().x;
  position["y"] = group.GetPosition().y;
  return position;
}

// A minister's seats as the scripts name them, by the position's definition; nil is no position.
bool MinisterCanTakePosition(const CMinister& minister, const CGovernmentPosition* position)
{
  // The minister is asked by index, so the definition is turned into its index here. The null test
  // has to come first, as it keeps the index from being read through a null pointer.
  return position != nullptr && minister.CanTakePosition(position->GetIndex());
}

// The scripts get the null minister type, not nil, for a seat the minister brings no type to.
const CMinisterType* MinisterPersonality(const CMinister& minister, const CGovernmentPosition* position)
{
  // A nil position gets the null type from here; for a real one, the answer of the minister's own
  // GetPersonality is passed on unchanged.
  return position != nullptr ? minister.GetPersonality(position->GetIndex()) : CNullMinisterType::GetInstance();
}

bool MinisterIsValid(const CMinister& minister) { return minister.IsReal(); }

// The null ideology, not nil, for a minister of none.
const CIdeology* MinisterIdeology(const CMinister& minister)
{
  // The null ideology belongs to the database, so its address stays good after the call. A
  // script's test against nil cannot find a minister without an ideology; it has to look at the
  // ideology itself, for example at its key.
  return minister.GetIdeology() != nullptr ? minister.GetIdeology()
                                           : &CIdeologyDataBase::GetInstance()->GetNullIdeology();
}

// A definition's group as the scripts hold it, by pointer.
template <typename Definition> auto GroupOf(const Definition& definition) { return &definition.GetGroup(); }

// The members the definitions and groups share come from their bases, which the scripts do not know: each class
// answers them as its own.
template <typename T> bool IsValidOf(const T& entry) { return entry.IsValid(); }
// The entry's GetKey has to return a reference to a key that lasts. If it returned by value, this
// reference would point at a temporary that ends with the call.
template <typename T> const CString& KeyOf(const T& entry) { return entry.GetKey(); }
template <typename T> int32_t IndexOf(const T& entry) { return entry.GetIndex(); }
template <typename T> bool ValidForOf(const T& entry, const CCountryTag& tag) { return entry.ValidFor(tag); }

// The members every law, idea and policy and every group of them shows.
template <typename Definition, typename Group>
void AddGroupedFamily(CLuaDeclarations& declarations, const char* definitionName, const char* groupName)
{
  using luabind::class_;
  // Both names passed in must stand in LUA_CLASS_ORDER. The definition's GetGroup returns a
  // pointer to this class, so leaving the group out would hand scripts a type Lua does not know.
  declarations.Add(class_<Group>(groupName)
                       .def("IsValid", &IsValidOf<Group>)
                       .def("GetIndex", &IndexOf<Group>)
                       .def("GetKey", &KeyOf<Group>));
  // ValidFor and GetGroup are asked of definitions only. A type that lacks one of the members
  // fails to compile here instead of failing later in a script.
  declarations.Add(class_<Definition>(definitionName)
                       .def("IsValid", &IsValidOf<Definition>)
                       .def("GetKey", &KeyOf<Definition>)
                       .def("GetIndex", &IndexOf<Definition>)
                       .def("ValidFor", &ValidForOf<Definition>)
                       .def("GetGroup", &GroupOf<Definition>));
}
} // namespace

// Laws, policies and ideas have the same shape and go through AddGroupedFamily; the other classes
// are bound one by one. A member added to that template appears in all three families at once, so
// one meant for laws alone cannot go there.
void DeclarePoliticsClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  using luabind::def;
  // The leading :: takes the global types, even where kestrel_lua has a name spelled the same. The
  // strings are independent of the types and stand definition first, then group; swapped, each
  // class would show its members under the other's name.
  AddGroupedFamily<::CLaw, ::CLawGroup>(declarations, "CLaw", "CLawGroup");
  AddGroupedFamily<::CPolicy, ::CPolicyGroup>(declarations, "CPolicy", "CPolicyGroup");
  AddGroupedFamily<::CNIdea, ::CNIdeaGroup>(declarations, "CNIdea", "CNIdeaGroup");
  declarations.Add(class_<CIdeologyData>("CIdeologyData")
                       .def("GetValue", &IdeologyValue)
                       .def("CalculateTotalSum", &CIdeologyData::CalculateTotalSum));
  declarations.Add(class_<::CGovernment>("CGovernment")
                       .def("GetKey", &KeyOf<::CGovernment>)
                       .def("IsValid", &IsValidOf<::CGovernment>)
                       .def("GetIndex", &IndexOf<::CGovernment>)
                       .def("GetTermDuration", &::CGovernment::GetTermDuration)
                       .def("AllowsElections", &::CGovernment::AllowsElections));
  declarations.Add(class_<CModifier>("CModifier")
                       .def("GetValue", &CModifier::GetValue)
                       .def("GetValueFlexible", &CModifier::GetValueFlexible));
  declarations.Add(class_<CRule>("CRule").def("GetValue", &CRule::GetValue));
  declarations.Add(class_<CIdeologyGroup>("CIdeologyGroup")
                       .def("GetFaction", &GroupFaction)
                       .def("GetPosition", &GroupPosition)
                       .def("GetKey", &CIdeologyGroup::GetKey));
  declarations.Add(class_<CIdeology>("CIdeology").def("GetKey", &CIdeology::GetKey).def("GetGroup", &IdeologyGroup));
  declarations.Add(class_<CFaction>("CFaction")
                       .def("IsValid", &CFaction::IsValid)
                       .def("GetFactionLeader", &CFaction::GetFactionLeader)
                       .def("GetProgress", &CFaction::GetProgress)
                       .def("GetNormalizedProgress", &CFaction::GetNormalizedProgress)
                       .def("GetIdeologyGroup", &FactionGroup)
                       .def("GetNumberOfMembers", &CFaction::GetNumberOfMembers)
                       .def("GetMembers", &CFaction::GetMembers, kestrel_iterator_policy)
                       .def("GetTag", &CFaction::GetTag));
  declarations.Add(class_<CAlignment>("CAlignment")
                       .def("GetDistanceFrom", &AlignmentDistanceFrom)
                       .def("GetLastDrift", &AlignmentLastDrift));
  // The functions are bound on the class and need no instance, so scripts write
  // CLawDataBase.GetLaw(...) with a dot. With a colon, Lua would pass the class itself as an extra
  // first argument. The policy and idea databases below repeat this shape under their own names.
  declarations.Add(class_<::CLawDataBase>("CLawDataBase")
                       .scope[(def("GetLawList", &GetLawList, kestrel_iterator_policy),
                               def("GetGroups", &GetLawGroups, kestrel_iterator_policy),
                               def("GetNumberOfLaws", &GetNumberOfLaws),
                               def("GetNumberOfLawGroups", &GetNumberOfLawGroups),
                               def("GetLawGroup", &GetLawGroup), def("GetLaw", &GetLaw))]);
  declarations.Add(class_<::CPolicyDataBase>("CPolicyDataBase")
                       .scope[(def("GetPolicyList", &GetPolicyList, kestrel_iterator_policy),
                               def("GetGroups", &GetPolicyGroups, kestrel_iterator_policy),
                               def("GetNumberOfPolicies", &GetNumberOfPolicies),
                               def("GetNumberOfPolicyGroups", &GetNumberOfPolicyGroups),
                               def("GetPolicyGroup", &GetPolicyGroup), def("GetPolicy", &GetPolicy))]);
  declarations.Add(class_<::CNIdeaDataBase>("CNIdeaDataBase")
                       .scope[(def("GetNIdeaList", &GetNIdeaList, kestrel_iterator_policy),
                               def("GetGroups", &GetNIdeaGroups, kestrel_iterator_policy),
                               def("GetNumberOfNIdeas", &GetNumberOfNIdeas),
                               def("GetNumberOfNIdeaGroups", &GetNumberOfNIdeaGroups),
                               def("GetNIdeaGroup", &GetNIdeaGroup), def("GetNIdea", &GetNIdea))]);
  declarations.Add(class_<CMinisterType>("CMinisterType")
                       .def("GetKey", &CMinisterType::GetKey)
                       .def("GetIndex", &CMinisterType::GetIndex)
                       .def("GetDecay", &CMinisterType::GetDecay));
  declarations.Add(class_<CGovernmentPosition>("CGovernmentPosition")
                       .def("GetKey", &CGovernmentPosition::GetKey)
                       .def("GetIndex", &CGovernmentPosition::GetIndex)
                       .def("IsChangeable", &CGovernmentPosition::IsChangeable));
  // The positions found here are what a minister's CanTakePosition and GetPersonality take, so a
  // script looks up the position first and then asks the minister.
  declarations.Add(class_<CGovernmentPositionDataBase>("CGovernmentPositionDataBase")
                       .scope[(def("GetGovernmentPositionList", &GetGovernmentPositionList, kestrel_iterator_policy),
                               def("GetNumberOfGovernmentPositions", &GetNumberOfGovernmentPositions),
                               def("GetGovernmentPosition", &GetGovernmentPosition),
                               def("GetGovernmentPositionByIndex", &GetGovernmentPositionByIndex))]);
  declarations.Add(class_<CMinisterTypeDataBase>("CMinisterTypeDataBase")
                       .scope[(def("GetMinisterTypeList", &GetMinisterTypeList, kestrel_iterator_policy),
                               def("GetMinisterType", &GetMinisterType),
                               def("GetNumberOfMinisterTypes", &GetNumberOfMinisterTypes))]);
  // Each method here is a wrapper. With a nil position, CanTakePosition gives false and
  // GetPersonality the null type. Binding CMinister's own members for these two would make scripts
  // pass a position's index instead of its definition.
  declarations.Add(class_<CMinister>("CMinister")
                       .def("IsValid", &MinisterIsValid)
                       .def("GetPersonality", &MinisterPersonality)
                       .def("CanTakePosition", &MinisterCanTakePosition)
                       .def("GetIdeology", &MinisterIdeology));
}
} // namespace kestrel_lua
