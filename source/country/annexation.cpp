// A country annexed by another: taken apart in a fixed order, so that every machine ends it alike.
#include "country/country.h"

#include "core/random.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/traderoute.h"
#include "diplomacy/war.h"
#include "economy/construction.h"
#include "economy/worldmarket.h"
#include "ingame/ingameidler.h"
#include "ingame/selectcountrydialog.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t NO_DISTANCE = 1000000;

// The war allies of the annexed country that fight the annexer (the rebels whatever they fight); with the
// rebels annexing, every ally but the two.
CList<CCountryTag> CollectTakers(const CCountry& annexer, const CCountry& annexed)
{
  CList<CCountryTag> takers;
  for (const CCountryTag& ally : annexed.GetWarAllies())
  {
    if (ally == annexer.GetCountryTag() || ally == annexed.GetCountryTag())
      continue;
    if (!annexer.IsRebels() && !IsRebelTag(ally) && !annexer.IsAtWarWith(ally))
      continue;
    takers.Append(ally);
  }
  return takers;
}

// The taker among the areas next to the province's area: the one country of them, else the owner of the nearest
// area (the first found on a tie); the null tag for none.
CCountryTag FindProvinceTaker(const CProvince& province, const CList<CCountryTag>& takers)
{
  const COwnerArea* area = province.GetOwnerArea();
  if (area == nullptr || !area->IsValid())
    return CCountryTag();
  CList<CCountryTag> found;
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
  {
    const CCountryTag owner = neighbour->area->GetOwnerTag();
    if (takers.Contains(owner) && !found.Contains(owner))
      found.Append(owner);
  }
  if (found.GetSize() == 1)
    return found.GetHeadData();
  CCountryTag nearest;
  int32_t best = NO_DISTANCE;
  if (found.GetSize() > 1)
    for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    {
      const CCountryTag owner = neighbour->area->GetOwnerTag();
      if (!takers.Contains(owner))
        continue;
      const int32_t distance = neighbour->area->GetDistanceTo(&province);
      if (distance < best)
      {
        best = distance;
        nearest = owner;
      }
    }
  return nearest;
}

// Who takes over the unit: by the controller of where it stands, of its base for an air unit, or the first
// taker for a fleet at sea; the null tag for none.
CCountryTag FindUnitTaker(const CUnit& unit, const CList<CCountryTag>& takers)
{
  const CProvince* location = unit.GetLocation();
  if (!unit.IsAir() && location != nullptr && takers.Contains(location->GetController()))
    return location->GetController();
  const CProvince* base = unit.IsAir() && unit.GetBase() != nullptr ? unit.GetBase()->GetProvince() : nullptr;
  if (base != nullptr && takers.Contains(base->GetController()))
    return base->GetController();
  if (unit.IsNavy() && location != nullptr && location->GetTemplate() != nullptr && !location->GetTemplate()->IsLand())
    return takers.GetHeadData();
  return CCountryTag();
}

CFixedPoint LowerThreat(CFixedPoint threat) { return std::max(threat - CFixedPoint(9999), CFixedPoint()); }

// What one country keeps toward the annexed one goes: its war with it, its spies there, the agreements, the
// threats both ways and the trade routes, then the entry itself.
void EndRelationsWith(CCountry& other, CCountry& annexed, const CTorDate& today)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CDiplomacy& diplomacy = state.GetDiplomacy();
  const CCountryTag& gone = annexed.GetCountryTag();
  CDiplomacyStatus& toward = other.GetRelation(gone);
  if (CWar* war = toward.GetWar())
  {
    if (war->IsAttacker(gone))
      war->RemoveAttacker(gone, true);
    else
      war->RemoveDefender(gone, true);
  }
  if (CSpyPresence* spies = other.GetSpyPresence(gone))
    spies->SetLevel(CFixedPoint());
  diplomacy.EndRelation(toward.GetAlliance());
  diplomacy.EndRelation(toward.GetDependency());
  diplomacy.EndRelation(toward.GetGuarantee());
  diplomacy.EndRelation(toward.GetRecognition());
  toward.SetThreat(LowerThreat(toward.GetThreat()));
  CDiplomacyStatus& back = annexed.GetRelation(other.GetCountryTag());
  back.SetThreat(LowerThreat(back.GetThreat()));
  // Ending a route takes it off the list being walked.
  const CList<CTradeRoute*> routes = toward.GetTradeRoutes();
  for (CTradeRoute* route : routes)
    diplomacy.EndRelation(route);
  toward.Clear(today);
}

// Whatever the register still holds with the annexed country as a party (pacts, claims, influence, alignment,
// embargoes, pledges) ends too: the entries no longer name them, and a load would link them in again.
void EndRemainingRelations(const CCountryTag& gone)
{
  CDiplomacy& diplomacy = CCurrentGameState::GetInstance()->GetDiplomacy();
  std::vector<CRelation*> left;
  for (const CList<CRelation*>::Node* node = diplomacy.GetRelations().GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value != nullptr &&
        (node->value->GetFirst() == gone || node->value->GetSecond() == gone))
      left.push_back(node->value);
  for (CRelation* relation : left)
    diplomacy.EndRelation(relation);
}
} // namespace

void CCountry::Annex(const CCountryTag& annexedTag, bool handOver)
{
  // The null country's statuses are shared by every scope without a country: it neither annexes nor is annexed.
  CCountry* annexedCountry = annexedTag.IsValid() && m_Tag.IsValid() ? annexedTag.GetCountry() : nullptr;
  if (annexedCountry == nullptr || annexedCountry == this)
    return;
  CCountry& annexed = *annexedCountry;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate today = state.GetCurrentDate();
  const CCountryTag local = state.GetLocalCountry();
  const bool localAnnexed = local.IsValid() && local == annexedTag;

  {
    TextVariableList variables;
    if (CCountry* player = local.IsValid() ? local.GetCountry() : nullptr)
      variables = player->GetTextVariables();
    variables.push_back({CString("ACTOR"), CString(m_Tag.GetTag())});
    variables.push_back({CString("RECIPIENT"), CString(annexedTag.GetTag())});
    CMessageHandler& handler = CMessageHandler::Get();
    handler.HandleMessage(CMessage(handler.FindMessageType(CString("ANNEX")), variables, m_Tag,
                                   annexed.GetCapitalLocation(), NULL_COUNTRY_TAG));
  }

  const CList<CCountryTag> takers = handOver ? CollectTakers(*this, annexed) : CList<CCountryTag>();
  CFaction* faction = annexed.HasFaction() ? annexed.GetFaction() : nullptr;
  annexed.LeaveFaction(false);

  // The list shrinks as its provinces go.
  const CList<int32_t> owned = annexed.GetOwnedProvinces();
  for (const int32_t id : owned)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    const CCountryTag controller = province->GetController();
    if (controller == province->GetOwner() || IsRebelTag(controller))
    {
      const CCountryTag taker = handOver ? FindProvinceTaker(*province, takers) : CCountryTag();
      province->Conquer(m_Tag, today, true, false, false);
      if (taker.IsValid())
        province->ChangeController(taker, today, true, false, false);
    }
    else
      province->Conquer(controller, today, true, false, false);
  }

  {
    const CList<CConstruction*> constructions = annexed.m_Constructions;
    annexed.m_Constructions.RemoveAll();
    for (CConstruction* construction : constructions)
      delete construction;
    annexed.UpdateProductionNeed();
  }
  annexed.GetActiveMission() = CActiveMission();

  {
    std::vector<CUnit*> borrowed;
    for (CUnit* unit : annexed.GetUnits())
      if (!unit->GetExpeditionaryOwner().IsNull())
        borrowed.push_back(unit);
    for (CUnit* unit : borrowed)
    {
      CCountry* lender = unit->GetExpeditionaryOwner().GetCountry();
      annexed.ReturnExpeditionaryForce(unit);
      if (lender != nullptr)
        lender->RehomeUnit(unit);
    }
    const CList<CUnit*> lent = annexed.GetSentExpeditionaryUnits();
    for (CUnit* unit : lent)
      if (CCountry* holder = unit->GetOwner().GetCountry())
        holder->ReturnExpeditionaryForce(unit);
  }

  {
    // Deleting a unit leaves its children in the list, without a parent; a fleet or an air group takes the units it
    // transports along, which then are no longer listed.
    const CList<CUnit*> units = annexed.GetUnits();
    for (CUnit* unit : units)
    {
      if (!annexed.GetUnits().Contains(unit))
        continue;
      const CCountryTag taker = !takers.IsEmpty() ? FindUnitTaker(*unit, takers) : CCountryTag();
      CCountry* receiver = taker.IsValid() ? taker.GetCountry() : nullptr;
      if (receiver != nullptr && NextRandom(RandomLocation("country.cpp", __LINE__)) % 2 == 0)
      {
        unit->DetachFromParent(true);
        const CList<CUnit*> children = unit->GetChildren();
        for (CUnit* child : children)
          child->DetachFromParent(true);
        annexed.RemoveUnit(unit);
        receiver->AddUnit(unit);
        unit->ChangeCountry(taker);
        continue;
      }
      state.DeleteUnit(unit, false, 0);
    }
  }

  if (localAnnexed)
    annexed.SetSelectCountryPending(true);

  const CList<int32_t> occupied = annexed.GetControlledProvinces();
  for (const int32_t id : occupied)
    if (CProvince* province = state.GetProvince(id))
      province->ChangeController(province->GetOwner(), today, true, false, false);

  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();

  for (int32_t i = 1; i < state.GetCountryCount(); ++i)
    if (CCountry* other = state.GetCountry(i); other != nullptr && other != &annexed)
      EndRelationsWith(*other, annexed, today);
  EndRemainingRelations(annexedTag);
  // The annexer's areas grew: their supplier provinces are picked again.
  CSupplierArea::ChooseCommonSupplierProvinces();

  for (const std::unique_ptr<CSpyCard>& card : annexed.GetSpyCards())
    card->ComeHome();
  CWorldMarket::GetInstance()->ResetCountry(annexedTag.GetIndex());

  for (int32_t i = 0; i < state.GetCountryCount(); ++i)
    if (CCountry* country = state.GetCountry(i))
      country->RefreshKnowledge();

  CInGameIdler* idler = state.GetInGameIdler();
  if (idler != nullptr)
    idler->RefreshMap();
  if (localAnnexed && idler != nullptr)
    idler->AddUpdateable(std::make_unique<CSelectCountryPlayDialogDialogue>(idler, faction));
}
