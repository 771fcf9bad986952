/*
 * Applies two country-level orders: the occupation policy one country uses towards another, and
 * the switch between mobilised and demobilised. IsValid tests an order against the current game
 * state, while Execute makes its own null checks before it changes anything. A policy is written
 * as its key and looked up again in the policy database on reading, so the command holds a pointer
 * it does not own. Demobilising does more than mobilising: it also cuts regiments above their
 * maximum and pays a scaled share into the country's manpower.
 */
#include "commands/occupationcommands.h"

#include "commands/commandshape.h"
#include "commands/countrycommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "messages/messagehandler.h"
#include "politics/occupationpolicy.h"
#include "province/province.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "ingame/messagesubject.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>

void WriteField(ScriptWriter& writer, int32_t key, const COccupationPolicy* policy)
{
  writer.WriteMember(key, (policy != nullptr ? policy : CNullOccupationPolicy::GetInstance())->GetKey());
}

void ReadOccupationPolicyMember(ScriptReader& reader, const COccupationPolicy*& policy)
{
  CString key;
  if (!reader.ReadString(key))
    return;
  if (const COccupationPolicy* found = COccupationPolicyDataBase::GetInstance()->FindPolicy(key))
    policy = found;
}

// --- CChangeOccupationPolicyCommand ---

CChangeOccupationPolicyCommand::CChangeOccupationPolicyCommand() : m_Policy(CNullOccupationPolicy::GetInstance()) {}

// A null policy pointer is kept as given: IsValid refuses it, and WriteField writes it as the null
// policy's key.
CChangeOccupationPolicyCommand::CChangeOccupationPolicyCommand(const CCountryTag& which, const CCountryTag& target,
                                                               const COccupationPolicy* policy)
    : m_Which(which), m_Target(target), m_Policy(policy)
{
}

bool CChangeOccupationPolicyCommand::IsValid() const
{
  // The null tag names no relation to hold the policy.
  if (m_Which.GetIndex() == 0 || m_Target.GetIndex() == 0 || m_Policy == nullptr)
    return false;
  return m_Which.GetCountry() != nullptr && m_Target.GetCountry() != nullptr && IsSentForCountry(*this, m_Which);
}

void CChangeOccupationPolicyCommand::Execute()
{
  CCountry* occupier = m_Which.GetCountry();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (occupier == nullptr || state == nullptr || m_Policy == nullptr)
    return;
  // The relation takes the policy before the recomputations below, so none of them runs while the
  // old policy is still in place.
  occupier->GetRelation(m_Target).SetOccupationPolicy(m_Policy);
  for (const int32_t id : occupier->GetControlledProvinces())
    if (CProvince* province = state->GetProvince(id); province != nullptr && province->GetOwner().GetIndex() == m_Target.GetIndex())
      province->UpdateModifiers();
  occupier->RecomputeModifiers();
}

// --- CToggleMobilizationCommand ---

bool CToggleMobilizationCommand::IsValid() const
{
  // The null country cannot mobilise.
  CCountry* country = m_Country.GetIndex() != 0 ? m_Country.GetCountry() : nullptr;
  // Asking for the state the country is already in is refused, so a repeated order cannot spread
  // the threat twice. War blocks both directions.
  if (country == nullptr || country->IsMobilized() == m_Mobilize || country->IsAtWar())
    return false;
  return IsSentForCountry(*this, m_Country);
}

void CToggleMobilizationCommand::Execute()
{
  CCountry* country = m_Country.GetCountry();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr)
    return;
  country->Mobilize(m_Mobilize);
  country->UpdateKnowledge();
  // Demobilising uses the same threat define with the sign turned, +1 against -1.
  const CFixedPoint factor = m_Mobilize ? CFixedPoint::One() : -CFixedPoint::One();
  country->SpreadThreat(GetDefine(DEFINE_COUNTRY_MOBILIZE_THREAT_IMPACT), factor, country->GetActingCapitalLocation());

  // The local player's own minister entries, then the country's name.
  TextVariableList variables;
  const CCountryTag& local = state->GetLocalCountry();
  if (CCountry* player = local.GetIndex() != 0 ? local.GetCountry() : nullptr)
  {
    TextVariableList& ministers = player->GetMinisterTextVariables();
    ministers.clear();
    variables = player->GetMinisterTextVariables();
  }
  variables.push_back({CString("COUNTRY"), m_Country.GetName()});
  // With no local country the index is 0, and the message takes its OTHER_ form.
  const bool ours = local.GetIndex() != 0 && local.GetIndex() == m_Country.GetIndex();
  const char* type = m_Mobilize ? (ours ? "WE_MOBILIZE" : "OTHER_MOBILIZE") : (ours ? "WE_DEMOBILIZE" : "OTHER_DEMOBILIZE");
  CMessageHandler& handler = CMessageHandler::Get();
  HandleSubjectMessage(CMessage(handler.FindMessageType(CString(type)), variables, m_Country, nullptr, CCountryTag()));

  if (m_Mobilize)
    return;
  // Both raw values carry a scale of 1000, so their product is divided by 1000 once. A share of
  // raw 2000 with a factor of raw 500 gives 2000 * 500 / 1000 = 1000. The multiplication is done
  // in 64 bits.
  const int64_t factorRaw = GetDefine(DEFINE_COUNTRY_DEMOBILIZATION_FACTOR).GetRaw();
  CFixedPoint pool = country->GetManpower();
  for (CUnit* unit : country->GetUnits())
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      if (subUnit->GetManpowerStrength() <= subUnit->GetMaxManpowerStrength())
        continue;
      // A type without a maximum has no share to give back: the regiment is only cut to its maximum.
      const CFixedPoint share = GetExcessManpowerRefund(*subUnit);
      // The share is worked out before this cut, while the regiment still holds its excess.
      subUnit->SetManpowerStrength(subUnit->GetMaxManpowerStrength());
      pool = std::max(pool + CFixedPoint::FromSaturatedRaw(int64_t{share.GetRaw()} * factorRaw / 1000), CFixedPoint());
    }
  country->SetManpower(pool);
}
