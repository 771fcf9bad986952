/*
 * Carries out the orders about convoys, their ships and their cargo. Commands name an existing
 * convoy by id and look it up with FindConvoy each time they are checked or run, so none of them
 * holds a pointer to a convoy that may be gone by then. Each Execute starts with IsValid and
 * leaves the game untouched when it fails; the lines after it rely on that and dereference
 * countries, provinces and convoys without tests of their own.
 */
#include "commands/convoycommands.h"

#include "country/country.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "ingame/ingameidler.h"
#include "economy/goodspool.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "types/idtypes.h"

#include <climits>
#include <memory>

template <class Kind, int32_t type, int32_t automation>
void TToggleConvoyAutomationCommand<Kind, type, automation>::Execute()
{
  if (!IsValid())
    return;
  CCountry* country = m_Country.GetCountry();
  // The command carries no wanted setting, only the flip: two of them in a row restore the old
  // one.
  country->SetAutomation(automation, !country->GetAutomation(automation));
}

template class TToggleConvoyAutomationCommand<CToggleAutoSupplyConvoysCommand, KEYWORD_AUTO_SUPPLY_CONVOY,
                                              AUTOMATION_SUPPLY_CONVOYS>;
template class TToggleConvoyAutomationCommand<CToggleAutoResourceConvoysCommand, KEYWORD_AUTO_RESOURCE_CONVOY,
                                              AUTOMATION_RESOURCE_CONVOYS>;
template class TToggleConvoyAutomationCommand<CToggleAutoMaintainConvoysCommand, KEYWORD_AUTO_MAINTAIN_CONVOY,
                                              AUTOMATION_MAINTAIN_CONVOYS>;

// Searches country by country for the first match, so convoy numbers have to be unique across the
// game. The convoy stays owned by its country's list; the pointer is dead once that entry is
// removed.
CConvoy* FindConvoy(const CID& id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (id.GetType() != CONVOY_ID_TYPE || id.GetNumber() == 0 || state == nullptr)
    return nullptr;
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr)
      for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
        if (static_cast<uint32_t>(convoy->GetId()) == id.GetNumber())
          return convoy.get();
  return nullptr;
}

namespace
{
CID ConvoyId(const CConvoy* convoy)
{
  return convoy != nullptr ? CID(CONVOY_ID_TYPE, static_cast<uint32_t>(convoy->GetId())) : CID();
}
} // namespace

// --- Opening a convoy ---

bool CCreateConvoyCommand::IsValid() const
{
  if (!IsProvinceMember(m_From, PROVINCE_ONLY) || !IsProvinceMember(m_To, PROVINCE_ONLY))
    return false;
  // Despite the name this is the controller of the start province, and the province may belong to
  // another country.
  const CCountryTag& owner = CCurrentGameState::GetInstance()->GetProvince(m_From)->GetController();
  return owner.GetCountry() != nullptr && owner.GetIndex() != 0 && IsSentForCountry(*this, owner);
}

void CCreateConvoyCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CProvince& from = *state.GetProvince(m_From);
  CCountry& owner = *from.GetController().GetCountry();
  // The number is drawn here and not carried in the command, so machines agree on it by running
  // the same commands in the same order. A refused command has already returned and uses up no
  // number.
  owner.CreateConvoy(static_cast<int32_t>(NewConvoyId().GetNumber()), from, *state.GetProvince(m_To), m_Supply);
}

// --- Cancelling a convoy ---

CCancelConvoyCommand::CCancelConvoyCommand(const CConvoy* convoy) : m_Convoy(ConvoyId(convoy)) {}

bool CCancelConvoyCommand::IsValid() const
{
  const CConvoy* convoy = FindConvoy(m_Convoy);
  return convoy != nullptr && convoy->GetOwner().GetCountry() != nullptr && IsSentForCountry(*this, convoy->GetOwner());
}

void CCancelConvoyCommand::Execute()
{
  if (!IsValid())
    return;
  const CConvoy* convoy = FindConvoy(m_Convoy);
  CCountry& owner = *convoy->GetOwner().GetCountry();
  const std::vector<std::unique_ptr<CConvoy>>& convoys = owner.GetConvoyList();
  for (size_t index = 0; index < convoys.size(); ++index)
    if (convoys[index].get() == convoy)
    {
      // The world's count gains the transports, as it does whenever a convoy gives them back: taking them off
      // it as well would lose them from the world.
      owner.DissolveConvoy(index);
      // The loop must end here: the convoy is gone, so its pointer and the old positions in the
      // list no longer hold.
      return;
    }
}

// --- Ships between a convoy and the spare ones ---

template <class Kind, int32_t type>
TConvoyShipsCommand<Kind, type>::TConvoyShipsCommand(const CConvoy* convoy, int32_t amount)
    : m_Convoy(ConvoyId(convoy)), m_Amount(amount)
{
}

template <class Kind, int32_t type> CConvoy* TConvoyShipsCommand<Kind, type>::FindSentConvoy() const
{
  CConvoy* convoy = FindConvoy(m_Convoy);
  // The most negative amount has no opposite.
  if (convoy == nullptr || m_Amount == INT32_MIN || convoy->GetOwner().GetCountry() == nullptr ||
      !IsSentForCountry(*this, convoy->GetOwner()))
    return nullptr;
  return convoy;
}

template class TConvoyShipsCommand<CChangeEscortsInConvoyCommand, KEYWORD_MODIFY_ESCORTS>;
template class TConvoyShipsCommand<CChangeTransportsInConvoyCommand, KEYWORD_MODIFY_TRANSPORTS>;

bool CChangeEscortsInConvoyCommand::IsValid() const
{
  const CConvoy* convoy = FindSentConvoy();
  if (convoy == nullptr)
    return false;
  // With 5 escorts spare and 3 in the convoy, amounts from -3 to 5 pass; 6 and -4 are refused.
  return m_Amount >= 0 ? convoy->GetOwner().GetCountry()->GetEscorts() >= m_Amount : convoy->GetEscorts() >= -m_Amount;
}

void CChangeEscortsInConvoyCommand::Execute()
{
  if (!IsValid())
    return;
  CConvoy& convoy = *FindConvoy(m_Convoy);
  CCountry& owner = *convoy.GetOwner().GetCountry();
  // One signed amount serves both directions and keeps the sum of the two counts: 3 in the convoy
  // and 5 spare become 5 and 3 for an amount of 2, or 1 and 7 for -2.
  convoy.SetEscorts(convoy.GetEscorts() + m_Amount);
  owner.SetEscorts(owner.GetEscorts() - m_Amount);
}

bool CChangeTransportsInConvoyCommand::IsValid() const
{
  const CConvoy* convoy = FindSentConvoy();
  if (convoy == nullptr)
    return false;
  return m_Amount >= 0 ? convoy->GetOwner().GetCountry()->GetConvoys() >= m_Amount
                       : convoy->GetTransports() >= -m_Amount;
}

void CChangeTransportsInConvoyCommand::Execute()
{
  if (!IsValid())
    return;
  CConvoy& convoy = *FindConvoy(m_Convoy);
  CCountry& owner = *convoy.GetOwner().GetCountry();
  convoy.SetTransports(convoy.GetTransports() + m_Amount);
  owner.SetConvoys(owner.GetConvoys() - m_Amount);
}

// --- The goods a convoy carries ---

CChangeResourcesInConvoyCommand::CChangeResourcesInConvoyCommand(const CConvoy* convoy, const std::vector<int32_t>& flags)
    : m_Convoy(ConvoyId(convoy)), m_Flags(flags)
{
}

bool CChangeResourcesInConvoyCommand::IsValid() const
{
  const CConvoy* convoy = FindConvoy(m_Convoy);
  return convoy != nullptr && convoy->GetOwner().GetCountry() != nullptr && IsSentForCountry(*this, convoy->GetOwner());
}

void CChangeResourcesInConvoyCommand::Execute()
{
  if (!IsValid())
    return;
  CConvoy& convoy = *FindConvoy(m_Convoy);
  // Sets every goods kind anew, so the list must hold the full choice and not just the changes:
  // {1, 0, 1} turns on kinds 0 and 2 and turns off all others. The length test comes first and
  // keeps a short list from being read past its end.
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    convoy.SetCarriesGoods(goods, static_cast<size_t>(goods) < m_Flags.size() && m_Flags[static_cast<size_t>(goods)] != 0);
}

// --- Ordering ships ---

CConstructConvoyCommand::CConstructConvoyCommand(const CCountryTag& country, bool escorts, int32_t amount)
    : m_Country(country), m_Id(IdRegistry::ReserveIds(2 * amount)), m_Amount(amount), m_Escorts(escorts)
{
}

void CConstructConvoyCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  TFieldCommand::ReadMember(reader, key);
  // The span needs both id and amount, which arrive one at a time, so it is worked out after
  // either; whichever comes second completes it. An amount of 3 covers 6 ids. The product is taken
  // in 64 bits, since doubling a large amount would overflow 32.
  if (key == KEYWORD_ID || key == KEYWORD_AMOUNT)
    NumberPastReservation(m_Id, 2 * int64_t{m_Amount});
}

bool CConstructConvoyCommand::IsValid() const
{
  // Once Execute has registered the id, the same command run again is refused for as long as that
  // item holds it.
  return m_Country.GetCountry() != nullptr && m_Amount >= 1 && !m_Id.IsNull() && IdRegistry::Find(m_Id) == nullptr &&
         IsSentForCountry(*this, m_Country);
}

void CConstructConvoyCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *m_Country.GetCountry();
  auto* item = new CConvoyConstruction();
  item->RegisterId(m_Id);
  item->SetCountry(m_Country);
  item->SetEscort(m_Escorts);
  item->SetSize(m_Amount);
  item->SetCost(m_Escorts ? country.GetEscortBuildCost() : country.GetConvoyBuildCost());
  const CFixedPoint time = m_Escorts ? country.GetEscortBuildTime() : country.GetConvoyBuildTime();
  item->SetDuration(time.GetWholePart());
  country.AddConstruction(item);
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  // Only the ledger refresh depends on who controls the country and on there being an in-game
  // controller. The two updates below change the country itself and must stay outside this test,
  // or machines could differ.
  if (!state.IsAIControlled(m_Country))
    if (CInGameIdler* idler = state.GetInGameIdler())
      idler->RefreshLedger();
  country.UpdateKnowledge();
  country.UpdateProductionNeed();
}
