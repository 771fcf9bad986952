// The province modifier: the sum of what modifies the province, recomputed from scratch, and the timed
// modifiers scripts give it.
#include "province/province.h"
#include "politics/occupationpolicy.h"

#include "core/assert.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "modifier/staticmodifier.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>

namespace
{
// Log lines of the province's operations name the province's source.
constexpr std::string_view PROVINCE_SOURCE = "province";

CStaticModifier* Named(EStaticModifierName name) { return GetStaticModifiers()->GetNamed(name); }

bool IsCountry(const CCountryTag& tag) { return tag.IsValid() && tag.GetCountry() != nullptr; }
} // namespace

CString CProvinceModifier::GetBreakdownLabel() const
{
  return m_Province != nullptr ? m_Province->GetName() + ": " : CString();
}

void CProvince::UpdateModifiers()
{
  // The rebuild reads lines of other records that its callers have not at hand (the building records, the
  // template's, the continent's line of this one, the scaled copies it rewrites): asked for together first, their
  // misses overlap instead of following one another.
  for (const std::unique_ptr<CProvinceBuilding>& record : m_Buildings)
    PrefetchForRead(record.get());
  PrefetchForRead(&m_Continent);
  if (m_Template != nullptr)
  {
    PrefetchForRead(m_Template);
    // The coastal flags follow the adjacency list.
    PrefetchLinesForRead(&m_Template->GetAdjacencies(), &m_Template->GetAdjacencies() + 1);
  }
  for (const std::unique_ptr<CModifier>& owned : m_OwnedModifierObjects)
    PrefetchForWrite(owned.get());

  CProvinceModifier& sum = m_ProvinceModifier;
  sum.BeginRebuild();

  // A static modifier the table lacks is skipped.
  auto add = [&sum](const CModifier* modifier)
  {
    if (modifier != nullptr)
      sum.Add(*modifier);
  };
  auto addNamed = [&add](EStaticModifierName name) { add(Named(name)); };
  // The total names its scaled sources, so the province owns scaled copies; they are kept from one recompute
  // to the next and rewritten in place.
  size_t scaledCount = 0;
  auto addScaled = [this, &sum, &scaledCount](EStaticModifierName name, CFixedPoint factor)
  {
    const CStaticModifier* modifier = Named(name);
    if (modifier == nullptr)
      return;
    CStaticModifier* copy = nullptr;
    // Only this walk fills the list, with static modifiers.
    if (scaledCount < m_OwnedModifierObjects.size())
    {
      KESTREL_ASSERT(typeid(*m_OwnedModifierObjects[scaledCount]) == typeid(CStaticModifier));
      copy = static_cast<CStaticModifier*>(m_OwnedModifierObjects[scaledCount].get());
    }
    if (copy != nullptr)
      copy->AssignScaled(*modifier, factor);
    else
    {
      auto made = std::make_unique<CStaticModifier>(*modifier);
      made->Scale(factor);
      copy = made.get();
      if (scaledCount < m_OwnedModifierObjects.size())
        m_OwnedModifierObjects[scaledCount] = std::move(made);
      else
        m_OwnedModifierObjects.push_back(std::move(made));
    }
    ++scaledCount;
    sum.Add(*copy);
  };

  for (const std::unique_ptr<CProvinceBuilding>& record : m_Buildings)
    if (record->GetMax() > CFixedPoint())
    {
      const CBuilding* type = record->GetBuilding();
      sum.AddValue({type->GetModifierValue() * record->GetCurrent(), type->GetModifierDefinition()});
    }

  if (const CEconomyBuilding* special = m_Economy->GetSpecialBuilding())
    if (special->GetTemplate() != nullptr)
      add(special->GetTemplate()->GetModifier());

  // Away from the controller's acting capital: overseas, and cut off without a free port of its own area.
  // Without an acting capital the capital's area is the null area and its continent none.
  const CCountry* controller = IsCountry(m_Controller) ? m_Controller.GetCountry() : nullptr;
  const CProvince* capital = controller != nullptr ? controller->GetActingCapitalLocation() : nullptr;
  const COwnerArea* capitalArea = capital != nullptr ? capital->GetOwnerArea() : CNullOwnerArea::GetInstance();
  const CContinent* capitalContinent = capital != nullptr ? capital->GetContinent() : nullptr;
  COwnerArea* area = GetOwnerArea();
  if (area != capitalArea && m_Continent != capitalContinent)
  {
    addNamed(STATIC_OVERSEAS);
    const bool ownPort = !m_Owner.IsNull() && HasPort() && HasNavalBase();
    if (!ownPort && area->GetFirstFreePort() == 0)
      addNamed(STATIC_BLOCKADED);
  }

  if (!m_Owner.IsNull() && !HasCore(m_Owner) && m_Controller == m_Owner)
    addNamed(STATIC_NON_CORE);

  const bool land = m_Template != nullptr && m_Template->IsLand();
  if (m_Template != nullptr && m_Template->IsCoastal())
    addNamed(STATIC_COASTAL);
  else if (land)
    addNamed(STATIC_NON_COASTAL);
  else if (m_Template != nullptr && m_Template->IsCoastalSea())
    addNamed(STATIC_COASTAL_SEA);

  bool adjacentControlled = false;
  if (controller != nullptr && m_Template != nullptr)
    if (const CMap* map = GetMap())
    {
      // The map's table holds its provinces' controllers, each kept as it is set: the neighbours' own records
      // stay unread.
      const std::vector<int32_t>& controllers = map->GetControllerIndices();
      const int32_t controllerIndex = m_Controller.GetIndex();
      for (const CAdjacency& adjacency : m_Template->GetAdjacencies())
      {
        const CProvince* neighbour = map->GetProvince(adjacency.neighbour);
        if (neighbour == nullptr || neighbour == this)
          continue;
        const size_t id = static_cast<size_t>(adjacency.neighbour);
        if (id < controllers.size() ? controllers[id] == controllerIndex : neighbour->m_Controller == m_Controller)
        {
          adjacentControlled = true;
          break;
        }
      }
    }
  if (!adjacentControlled && !m_Owner.IsNull())
    addNamed(STATIC_NO_ADJACENT_CONTROLLED);

  // The occupier's policy toward the owner.
  if (controller != nullptr && m_Owner.IsValid() && m_Owner.GetIndex() != m_Controller.GetIndex())
    if (const COccupationPolicy* policy = controller->GetRelation(m_Owner).GetOccupationPolicy();
        policy != nullptr && policy->IsValid())
      add(policy);

  if (m_Blockaded)
    addNamed(STATIC_BLOCKADED);
  addNamed(land ? STATIC_LAND_PROVINCE : STATIC_SEA_ZONE);
  if (m_Manpower > CFixedPoint())
    addScaled(STATIC_MANPOWER, m_Manpower);
  if (m_Nationalism != CFixedPoint() && !HasCore(m_Controller) && m_Owner == m_Controller)
    addScaled(STATIC_NATIONALISM, m_Nationalism);

  const CTorDate now = CCurrentGameState::GetInstance()->GetCurrentDate();
  std::erase_if(m_Modifiers, [&now](const std::unique_ptr<CTimedModifier>& timed) { return timed->HasExpired(now); });
  for (const std::unique_ptr<CTimedModifier>& timed : m_Modifiers)
    add(timed->GetModifier());

  // The controller lists the province for its radar exactly while the level is above 0.
  if (!m_Owner.IsNull())
  {
    const CFixedPoint radar = sum.GetValueFlexible(MODIFIER_RADAR_LEVEL);
    if (radar != m_KnownRadarLevel)
    {
      if (IsCountry(m_Controller))
      {
        CCountry* radarOwner = m_Controller.GetCountry();
        const bool listed = radarOwner->GetRadarProvinces().Contains(m_Id);
        if (radar > CFixedPoint() && !listed)
          radarOwner->AddRadarProvince(m_Id);
        else if (radar <= CFixedPoint() && listed)
          radarOwner->RemoveRadarProvince(m_Id);
      }
      m_KnownRadarLevel = radar;
      CCurrentGameState::GetInstance()->UpdateAll(-1, "province.cpp", __LINE__);
    }
  }

  const CFixedPoint minimum = std::max(sum.GetValueFlexible(MODIFIER_MINIMUM_REVOLT_RISK), CFixedPoint());
  const CFixedPoint revoltRisk =
      std::max(CalcRevoltRisk() * (CFixedPoint::One() + sum.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK_PERCENTAGE)),
               minimum);
  if (revoltRisk > CFixedPoint())
    addScaled(STATIC_REVOLT_RISK, revoltRisk);
  sum.FinishRebuild();
  m_OwnedModifierObjects.resize(scaledCount);
}

void CProvince::AddTimedModifier(const CString& name, int32_t days)
{
  CStaticModifier* modifier = FindStaticModifier(*GetStaticModifiers(), name);
  if (modifier == nullptr)
  {
    KLOG_AT(PROVINCE_SOURCE, __LINE__, LOG_ERROR)
        << "No static modifier " << name << " to give " << GetName() << " [" << m_Id << "]" << std::endl;
    return;
  }
  const CTorDate date = CTimedModifier::EndDateAfter(CCurrentGameState::GetInstance()->GetCurrentDate(), days);
  m_Modifiers.push_back(std::make_unique<CTimedModifier>(modifier, date));
  UpdateModifiers();
}

void CProvince::RemoveTimedModifier(const CStaticModifier* modifier)
{
  if (std::erase_if(m_Modifiers, [modifier](const std::unique_ptr<CTimedModifier>& timed)
                    { return timed->GetModifier() == modifier; }) != 0)
    UpdateModifiers();
}
