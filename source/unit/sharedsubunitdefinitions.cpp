#include "unit/sharedsubunitdefinitions.h"

#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace
{
struct SLevelsBefore
{
  bool operator()(const TechnologyLevels& a, const TechnologyLevels& b) const
  {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const STechnologyLevel& x, const STechnologyLevel& y)
                                        {
                                          return std::less<>()(x.technology, y.technology) ||
                                                 (x.technology == y.technology && x.level < y.level);
                                        });
  }
};

// A definition made of a type, with the type's stamp then.
struct SMade
{
  std::shared_ptr<const CSubUnitDefinition> definition;
  uint64_t stamp = 0;
};

using UpdatesByLevels = std::map<TechnologyLevels, SMade, SLevelsBefore>;

// Looked up by address only, never walked: the order of the addresses reaches no result.
struct SSharedDefinitions
{
  std::map<const CSubUnitDefinition*, SMade> copies;
  std::map<const CSubUnitDefinition*, UpdatesByLevels> updates;
};

// Never destroyed: technologies that go at exit still forget through it.
SSharedDefinitions& Shared()
{
  static SSharedDefinitions* shared = new SSharedDefinitions;
  return *shared;
}

std::shared_ptr<CSubUnitDefinition> MakeCopy(const CSubUnitDefinition& type)
{
  auto copy = std::make_shared<CSubUnitDefinition>();
  copy->CopyFrom(type);
  return copy;
}
} // namespace

std::shared_ptr<const CSubUnitDefinition> GetSharedSubUnitCopy(const CSubUnitDefinition& type)
{
  // Only the database's types are kept: the others are scratch types that soon go.
  if (GetSubUnitDataBase()->GetSubUnit(type.GetKey()) != &type)
    return MakeCopy(type);
  SMade& held = Shared().copies[&type];
  if (held.definition == nullptr || held.stamp != type.GetStamp())
    held = {MakeCopy(type), type.GetStamp()};
  return held.definition;
}

std::shared_ptr<const CSubUnitDefinition> GetSharedSubUnitUpdate(const CSubUnitDefinition& type,
                                                                 const TechnologyLevels& levels,
                                                                 const std::function<void(CSubUnitDefinition&)>& apply)
{
  UpdatesByLevels& byLevels = Shared().updates[&type];
  SMade& held = byLevels[levels];
  if (held.definition == nullptr || held.stamp != type.GetStamp())
  {
    std::shared_ptr<CSubUnitDefinition> updated = MakeCopy(type);
    apply(*updated);
    held = {std::move(updated), type.GetStamp()};
  }
  return held.definition;
}

void ForgetSharedSubUnitDefinitions()
{
  SSharedDefinitions& shared = Shared();
  shared.copies.clear();
  shared.updates.clear();
}
