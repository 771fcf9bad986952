// Politics: laws, policies, national ideas, ideologies, governments, factions, ministers, modifiers and rules.
#include "iteratorpolicy.h"
#include "lua_ai_local.h"
#include "placeholders.h"

#include "config/rule.h"
#include "country/alignmentdrift.h"
#include "modifier/modifier.h"
#include "politics/alignment.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/ministertype.h"
#include "politics/politicsdatabase.h"

namespace kestrel_lua
{
namespace
{
// The scripts name an ideology, where the set keeps its values by the ideology's index; null is 0.
CFixedPoint IdeologyValue(const CIdeologyData& data, const CIdeology* ideology)
{
  return ideology != nullptr ? data.GetValue(ideology->GetIndex()) : CFixedPoint();
}

CFixedPoint AlignmentDistanceFrom(const CAlignment& alignment, const CIdeologyGroup* group)
{
  return group != nullptr ? GetSquaredAlignmentDistance(alignment, *group) : CFixedPoint();
}

const CIdeologyGroup* FactionGroup(const CFaction& faction) { return faction.GetIdeologyGroup(); }
CFaction* GroupFaction(const CIdeologyGroup& group) { return group.GetFaction(); }
const CIdeologyGroup* IdeologyGroup(const CIdeology& ideology) { return ideology.GetGroup(); }
} // namespace

void DeclarePoliticsClasses(CLuaDeclarations& declarations)
{
  using luabind::class_;
  declarations.Add(class_<CLawGroup>("CLawGroup"));
  declarations.Add(class_<CLaw>("CLaw"));
  declarations.Add(class_<CPolicyGroup>("CPolicyGroup"));
  declarations.Add(class_<CPolicy>("CPolicy"));
  declarations.Add(class_<CNIdeaGroup>("CNIdeaGroup"));
  declarations.Add(class_<CNIdea>("CNIdea"));
  declarations.Add(class_<CIdeologyData>("CIdeologyData")
                       .def("GetValue", &IdeologyValue)
                       .def("CalculateTotalSum", &CIdeologyData::CalculateTotalSum));
  declarations.Add(class_<CGovernment>("CGovernment"));
  declarations.Add(class_<CModifier>("CModifier"));
  declarations.Add(class_<CRule>("CRule").def("GetValue", &CRule::GetValue));
  declarations.Add(class_<CIdeologyGroup>("CIdeologyGroup")
                       .def("GetFaction", &GroupFaction)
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
  declarations.Add(class_<CAlignment>("CAlignment").def("GetDistanceFrom", &AlignmentDistanceFrom));
  declarations.Add(class_<CLawDataBase>("CLawDataBase"));
  declarations.Add(class_<CPolicyDataBase>("CPolicyDataBase"));
  declarations.Add(class_<CNIdeaDataBase>("CNIdeaDataBase"));
  declarations.Add(class_<CMinisterType>("CMinisterType"));
  declarations.Add(class_<CGovernmentPosition>("CGovernmentPosition"));
  declarations.Add(class_<CGovernmentPositionDataBase>("CGovernmentPositionDataBase"));
  declarations.Add(class_<CMinisterTypeDataBase>("CMinisterTypeDataBase"));
  declarations.Add(class_<CMinister>("CMinister"));
}
} // namespace kestrel_lua
