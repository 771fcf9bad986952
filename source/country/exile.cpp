// A country's government in exile, and the expeditionary forces it returns to their lenders.
#include "country/country.h"

#include "economy/construction.h"
#include "messages/messagehandler.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// A tenth, truncated toward zero.
CFixedPoint Tenth(CFixedPoint value)
{
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{value.GetRaw()} * 100 / 1000));
}

// Among the members other than the country and those in exile, the one of the highest major rating; the first
// of equal ones. Null for none.
CCountry* FindNewFactionLeader(const CFaction& faction, const CCountryTag& leaving)
{
  CCountry* best = nullptr;
  for (const CCountryTag& member : faction.GetMembers())
  {
    CCountry* country = member.GetCountry();
    if (member == leaving || country == nullptr || country->IsGovernmentInExile())
      continue;
    if (best == nullptr || country->GetMajorRating() > best->GetMajorRating())
      best = country;
  }
  return best;
}
} // namespace

void CCountry::AddSentExpeditionaryUnit(CUnit* unit)
{
  if (unit != nullptr && !m_SentExpeditionaryUnits.Contains(unit))
    m_SentExpeditionaryUnits.Append(unit);
}

void CCountry::ReturnExpeditionaryForce(CUnit* unit)
{
  // Only a lent unit has somewhere to go back to; handing one to the null country would lose it.
  CCountry* lender = unit != nullptr ? unit->GetExpeditionaryOwner().GetCountry() : nullptr;
  if (lender == nullptr || unit->GetExpeditionaryOwner().IsNull())
    return;
  const CCountryTag lenderTag = lender->GetCountryTag();

  unit->DetachFromParent(true);
  lender->m_SentExpeditionaryUnits.Remove(unit);
  unit->SetExpeditionaryOwner(NULL_COUNTRY_TAG);
  if (CCountry* holder = unit->GetOwner().GetCountry())
    holder->RemoveUnit(unit);
  lender->AddUnit(unit);
  unit->ChangeCountry(lenderTag);
  // What was lent with it stays with this country, each a unit of its own.
  unit->LendChildren(m_Tag, true);
  unit->RebuildMapObject();
  unit->MoveTo(unit->GetLocation());
  unit->UpdateCounterStyle();

  if (!IsLocalPlayersCountry(lenderTag))
    return;
  TextVariableList variables = {
      {CString("ACTOR"), CString(m_Tag.GetTag())},
      {CString("RECIPIENT"), CString(lenderTag.GetTag())},
      {CString("MESSENGER"), Localised("MESSAGE_HEAD_CHAN")},
      {CString("NAME"), unit->GetName()},
  };
  CMessageHandler& handler = CMessageHandler::Get();
  const CMessageType* type = handler.FindMessageType(CString(IsLocalPlayersCountry(m_Tag) ? "EXPRETURNEDWE" : "EXPRETURNED"));
  handler.HandleMessage(CMessage(type, variables, m_Tag, unit->GetLocation(), lenderTag));
}

void CCountry::SetGovernmentInExile(bool exile)
{
  if (exile && !m_GovernmentInExile)
  {
    GetStockpile().Set(GOODS_MONEY, CFixedPoint());
    m_GovernmentInExile = true;
    m_Manpower = Tenth(m_Manpower);
    m_Officers = Tenth(m_Officers);

    const CList<CConstruction*> constructions = m_Constructions;
    m_Constructions.RemoveAll();
    for (CConstruction* construction : constructions)
      delete construction;
    UpdateProductionNeed();

    // Decided on the list as it stands: deleting a unit takes it out of the list.
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    std::vector<CUnit*> doomed;
    std::vector<CUnit*> borrowed;
    for (CUnit* unit : m_Units)
    {
      const CProvince* location = unit->GetLocation();
      if (location == nullptr || location->GetController().IsNull() || IsFriend(location->GetController(), false))
        continue;
      (unit->GetExpeditionaryOwner().IsNull() ? doomed : borrowed).push_back(unit);
    }
    // A fleet takes the armies it transports along, which then are no longer listed.
    for (CUnit* unit : doomed)
      if (m_Units.Contains(unit))
        state.DeleteUnit(unit, false, 0);
    for (CUnit* unit : borrowed)
    {
      CCountry* lender = unit->GetExpeditionaryOwner().GetCountry();
      ReturnExpeditionaryForce(unit);
      if (lender != nullptr)
        lender->RehomeUnit(unit);
    }

    CFaction* faction = GetFaction();
    if (faction->IsValid() && faction->GetFactionLeader() == m_Tag && faction->GetNumberOfMembers() > 1)
      if (CCountry* leader = FindNewFactionLeader(*faction, m_Tag))
      {
        faction->RemoveMember(leader->GetCountryTag());
        faction->AddMember(leader->GetCountryTag(), true);
      }
    if (faction->IsValid() && !(faction->GetFactionLeader() == m_Tag))
      if (const CCountry* leader = faction->GetFactionLeader().GetCountry())
        SetActingCapital(leader->GetActingCapitalId());
    return;
  }
  if (!exile && m_GovernmentInExile)
  {
    const CSubUnitDataBase& types = *GetSubUnitDataBase();
    for (CUnit* unit : m_Units)
    {
      if (!unit->IsArmy())
        continue;
      for (const auto& subUnit : unit->GetSubUnits())
      {
        // The database's type: its availability is counted there, not in the sub-unit's own copy.
        const CSubUnitDefinition* type = types.GetSubUnit(subUnit->GetDefinition().GetKey());
        if (type == nullptr || type->GetAvailability() >= 1)
          continue;
        if (const CSubUnitDefinition* replacement = types.GetReplacementSubUnit(*type))
          subUnit->ChangeDefinition(*replacement);
      }
      unit->RecalculateStats(false);
    }
    m_GovernmentInExile = false;
    return;
  }
  m_GovernmentInExile = exile;
}
