/*
 * Takes a licence deal from proposal to answer and stores its terms. Execute runs at each stage
 * and branches on the action's type: a proposal costs influence, an acceptance orders the
 * construction and settles the price, and either answer sends one message. The terms (unit type,
 * serial, parallel, unit price) live in the action itself, so Clone, WriteMembers and ReadMember
 * must all carry them.
 */
#include "diplomacy/licenceaction.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/aijudgement.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/goodspool.h"
#include "ingame/ingameidler.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/model.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <cstdint>
#include <vector>

CFixedPoint CLicenceTechnologyAction::GetPrice() const
{
  // Each count is scaled by 1000 and the product divided by 1000 again, in 64 bits. A raw money of
  // 2500 with serial 2 and parallel 3 gives 5000, then 15000, which is narrowed only at the end.
  const int64_t once = int64_t{m_Money.GetRaw()} * (int64_t{m_Serial} * 1000) / 1000;
  return CFixedPoint::FromSaturatedRaw(once * (int64_t{m_Parallel} * 1000) / 1000);
}

int32_t CLicenceTechnologyAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties() || GetActor().GetCountry()->GetRelation(GetRecipient()).GetWar() != nullptr)
    return 0;
  if (CheckNotSelf(&level, reason) || CheckRecognised(&level, reason) || CheckDiplomatNotEnroute(&level, reason) ||
      CheckNotAtWar(&level, reason))
    return level;
  // Influence matters only for the value that Execute charges for.
  if (GetValue())
    CheckInfluence(&level, reason, DEFINE_DIPLOMACY_LICENCE_DIPLO_COST);
  return level;
}

void CLicenceTechnologyAction::Execute()
{
  CCountry* buyer = GetActor().GetCountry();
  CCountry* seller = GetRecipient().GetCountry();
  if (buyer == nullptr || seller == nullptr)
    return;
  TextVariableList variables = MakeChancelleryVariables(*this);
  CString name;
  if (m_Definition != nullptr)
  {
    const CHistoricalModelList* models = seller->GetUnitTypeModels(m_Definition->GetIndex());
    // The seller's current model gives the name, with "+*" added when it is not the current exact
    // model; without any model the type's own name is used.
    const CHistoricalModel* model = models != nullptr ? models->GetCurrentModel() : nullptr;
    if (model != nullptr)
      name = CString("(\xA7Y") + model->GetDisplayName() + (model != models->GetCurrentExactModel() ? "+*" : "") +
             "\xA7W)\n";
    else
      name = m_Definition->GetName();
  }
  variables.push_back({CString("NAME"), name});
  variables.push_back({CString("NUM"), CString(m_Serial * m_Parallel)});

  CDiplomacyStatus& status = buyer->GetRelation(GetRecipient());
  // Credit needs both the pair's permission for debts and a buyer at war.
  const bool debt = status.AllowDebts() && buyer->IsAtWar();
  const CFixedPoint price = GetPrice();
  // Must stand before the branches below: once the type is DECLINE, they skip the orders and the
  // payment and send the refusal. With 10 in the pool and a price of 15, a buyer without credit is
  // refused here.
  if (GetType() == ACCEPT && buyer->GetPool().Get(GOODS_MONEY) < price && !debt)
    SetType(DECLINE);
  // Paid for asking; a later refusal does not give it back here.
  if (GetType() == PROPOSE && GetValue())
    buyer->ChangeDiplomaticInfluence(-GetDefine(DEFINE_DIPLOMACY_LICENCE_DIPLO_COST));
  if (GetType() == ACCEPT && GetValue())
  {
    // A type no longer known is paid for but cannot be built.
    if (m_Definition != nullptr)
      PostLicensedConstruction(GetActor(), GetRecipient(), *m_Definition, m_Serial, m_Parallel);
    // With credit the whole price becomes debt, even if the pool could cover it; otherwise the
    // same amount leaves one pool and enters the other.
    if (debt)
      status.AddDebt(price);
    else
    {
      buyer->GetPool().Set(GOODS_MONEY, buyer->GetPool().Get(GOODS_MONEY) - price);
      seller->GetPool().Set(GOODS_MONEY, seller->GetPool().Get(GOODS_MONEY) + price);
    }
  }
  if (GetType() == ACCEPT)
  {
    variables.push_back({CString("ACCEPTED"), LocaliseKey("ACCEPTED")});
    SendActionResult(*this, {"LICBUYACCEPT", nullptr, nullptr}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticsuccess");
  }
  else if (GetType() == DECLINE)
  {
    variables.push_back({CString("DECLINED"), LocaliseKey("DECLINED")});
    SendActionResult(*this, {"LICBUYDECLINE", nullptr, nullptr}, variables, EMessagePlace::RECIPIENT,
                     "diplomaticfailure");
  }
}

CString CLicenceTechnologyAction::GetDescription() const
{
  return LocaliseKey(GetValue() ? "BUYLICENCEDESC" : "SELLLICENCEDESC");
}

int32_t CLicenceTechnologyAction::GetAIAcceptance() const
{
  const CCountryTag actor = GetActor();
  const CCountryTag recipient = GetRecipient();
  // The action goes along with the tags, so the terms of the deal are within the AI function's
  // reach.
  return CallCountryAIWithAction(recipient, "DiploScore_LicenceTechnology", &actor, &recipient, &recipient, this);
}

void CLicenceTechnologyAction::AskRecipient(CInGameIdler* idler) { AskThroughRequestDialog(idler, *this); }

std::unique_ptr<CDiplomaticAction> CLicenceTechnologyAction::Clone() const
{
  // CopyTo covers the base part only; a new field has to be added below, or copies lose it. The
  // unit type is shared, not duplicated.
  auto clone = std::make_unique<CLicenceTechnologyAction>();
  CopyTo(*clone);
  clone->m_Definition = m_Definition;
  clone->m_Serial = m_Serial;
  clone->m_Parallel = m_Parallel;
  clone->m_Money = m_Money;
  return clone;
}

// --- Blocks ---

void CLicenceTechnologyAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  // Having no type is written as an empty key, which ReadMember takes back as none without a
  // report.
  writer.WriteMember(KEYWORD_DEFINITION, m_Definition != nullptr ? m_Definition->GetKey() : CString());
  writer.WriteMember(KEYWORD_SERIAL, m_Serial);
  writer.WriteMember(KEYWORD_PARALLEL, m_Parallel);
  writer.WriteMember(KEYWORD_MONEY, m_Money);
}

void CLicenceTechnologyAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DEFINITION:
  {
    CString text;
    // A failed read leaves the earlier type in place.
    if (!reader.ReadString(text))
      return;
    const CSubUnitDataBase* types = GetSubUnitDataBase();
    // The key is resolved at once, so the unit types must be loaded before an action is read;
    // without the database any key that is not empty is reported.
    m_Definition = types != nullptr && !text.IsEmpty() ? types->GetSubUnit(text) : nullptr;
    if (m_Definition == nullptr && !text.IsEmpty())
      reader.ReportMalformed();
    return;
  }
  case KEYWORD_SERIAL: reader.ReadInt(m_Serial, 0, INT32_MAX); return;
  case KEYWORD_PARALLEL: reader.ReadInt(m_Parallel, 0, INT32_MAX); return;
  case KEYWORD_MONEY: reader.ReadFixedPoint(m_Money); return;
  default: CDiplomaticAction::ReadMember(reader, key); return;
  }
}
