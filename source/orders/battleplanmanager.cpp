#include "orders/battleplanmanager.h"

#include "ingame/ingameidler.h"
#include "net/session.h"
#include "orders/battleplan.h"
#include "orders/battleplancommands.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <map>

namespace
{
// One manager per controller, made on demand, so that the controller's header does not carry it.
std::map<const CInGameIdler*, std::unique_ptr<CBattlePlanManager>>& Managers()
{
  static std::map<const CInGameIdler*, std::unique_ptr<CBattlePlanManager>> managers;
  return managers;
}

CCountryTag LocalCountry()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalCountry() : CCountryTag();
}
} // namespace

CBattlePlanManager& GetBattlePlanManager(CInGameIdler& idler)
{
  std::unique_ptr<CBattlePlanManager>& manager = Managers()[&idler];
  if (manager == nullptr)
    manager = std::make_unique<CBattlePlanManager>(&idler);
  return *manager;
}

CBattlePlanManager* FindBattlePlanManager(const CInGameIdler* idler)
{
  const auto found = Managers().find(idler);
  return found != Managers().end() ? found->second.get() : nullptr;
}

void ForgetBattlePlanManager(const CInGameIdler* idler) { Managers().erase(idler); }

CBattlePlanManager::CBattlePlanManager(CInGameIdler* idler) : m_Idler(idler), m_PlayerCountry(LocalCountry()) {}

CBattlePlanManager::~CBattlePlanManager() { RemoveAll(); }

std::vector<CBattlePlan*>& CBattlePlanManager::GetCountryPlans(const CCountryTag& country)
{
  const size_t index = static_cast<size_t>(std::max(country.GetIndex(), 0));
  if (index >= m_CountryPlans.size())
    m_CountryPlans.resize(index + 1);
  return m_CountryPlans[index];
}

void CBattlePlanManager::AddPlan(CBattlePlan* plan)
{
  if (plan != nullptr)
    GetCountryPlans(plan->GetCountry()).push_back(plan);
}

void CBattlePlanManager::PlacePlan(CBattlePlan* plan, int32_t index)
{
  if (plan == nullptr)
    return;
  std::vector<CBattlePlan*>& plans = GetCountryPlans(plan->GetCountry());
  const size_t at = static_cast<size_t>(std::max(index, 0));
  while (plans.size() < at)
  {
    auto* filler = new CBattlePlan(m_Idler);
    filler->SetCountry(plan->GetCountry());
    filler->SetChanged(false);
    plans.push_back(filler);
  }
  if (at < plans.size())
  {
    delete plans[at];
    plans[at] = plan;
  }
  else
    plans.push_back(plan);
}

void CBattlePlanManager::RemovePlan(CBattlePlan* plan)
{
  if (plan == nullptr)
    return;
  std::vector<CBattlePlan*>& plans = GetCountryPlans(plan->GetCountry());
  const auto found = std::find(plans.begin(), plans.end(), plan);
  if (found == plans.end())
    return;
  plans.erase(found);
  std::erase(m_CurrentPlans, plan);
  std::erase(m_PendingDeletions, plan);
  if (m_CurrentPlan == plan)
    m_CurrentPlan = nullptr;
  delete plan;
}

void CBattlePlanManager::RemoveAll()
{
  m_CurrentPlans.clear();
  m_CurrentPlan = nullptr;
  m_PendingDeletions.clear();
  for (std::vector<CBattlePlan*>& plans : m_CountryPlans)
  {
    for (CBattlePlan* plan : plans)
      delete plan;
    plans.clear();
  }
}

void CBattlePlanManager::OnPlansChanged() { RebuildCurrentPlans(); }

void CBattlePlanManager::RebuildCurrentPlans()
{
  m_PlayerCountry = LocalCountry();
  m_CurrentPlans.clear();
  if (m_PlayerCountry.IsNull())
    return;
  const std::vector<CBattlePlan*>& own = GetCountryPlans(m_PlayerCountry);
  m_CurrentPlans.assign(own.begin(), own.end());
  for (size_t index = 0; index < m_CountryPlans.size(); ++index)
    if (static_cast<int32_t>(index) != m_PlayerCountry.GetIndex())
      for (CBattlePlan* plan : m_CountryPlans[index])
        if (plan->IsSharedWith(m_PlayerCountry))
          m_CurrentPlans.push_back(plan);
  if (m_CurrentPlan != nullptr && std::find(m_CurrentPlans.begin(), m_CurrentPlans.end(), m_CurrentPlan) == m_CurrentPlans.end())
    m_CurrentPlan = nullptr;
}

CBattlePlan* CBattlePlanManager::NewPlan()
{
  m_PlayerCountry = LocalCountry();
  if (m_PlayerCountry.IsNull())
    return nullptr;
  auto* plan = new CBattlePlan(m_Idler);
  plan->SetCountry(m_PlayerCountry);
  plan->SetName(GetText(TEXT_TAG, "BP_NEW_PLAN").ToString(GetDisplayGrammar()));
  plan->SetVisible(true);
  AddPlan(plan);
  RebuildCurrentPlans();
  m_CurrentPlan = plan;
  return plan;
}

void CBattlePlanManager::OnFrame(float seconds, bool multiplayer)
{
  m_Clock += static_cast<double>(seconds);
  if (multiplayer)
    SendChangedPlans(m_Clock);
}

void CBattlePlanManager::SendChangedPlans(double now)
{
  if (now - m_LastSendTime < SEND_INTERVAL_SECONDS || IsDeletionPending())
    return;
  m_LastSendTime = now;
  CSession* session = m_Idler != nullptr ? m_Idler->GetSession() : nullptr;
  const CCountryTag player = LocalCountry();
  if (session == nullptr || player.IsNull())
    return;
  const std::vector<CBattlePlan*>& plans = GetCountryPlans(player);
  for (size_t index = 0; index < plans.size(); ++index)
    if (plans[index]->IsChanged())
    {
      plans[index]->SetChanged(false);
      session->PostCommand(std::make_unique<CBattlePlanSendCommand>(plans[index], static_cast<int32_t>(index)));
    }
}

void CBattlePlanManager::RequestDeletePlan(CBattlePlan* plan)
{
  CSession* session = m_Idler != nullptr ? m_Idler->GetSession() : nullptr;
  if (session == nullptr || plan == nullptr ||
      std::find(m_PendingDeletions.begin(), m_PendingDeletions.end(), plan) != m_PendingDeletions.end())
    return;
  const std::vector<CBattlePlan*>& plans = GetCountryPlans(plan->GetCountry());
  const auto found = std::find(plans.begin(), plans.end(), plan);
  if (found == plans.end())
    return;
  // The deletions before it run first, on every machine.
  int32_t index = 0;
  for (auto before = plans.begin(); before != found; ++before)
    if (std::find(m_PendingDeletions.begin(), m_PendingDeletions.end(), *before) == m_PendingDeletions.end())
      ++index;
  m_PendingDeletions.push_back(plan);
  session->PostCommand(std::make_unique<CBattlePlanDeleteCommand>(plan->GetCountry(), index));
}

void CBattlePlanManager::AdoptLoadedPlans(CGameState& state)
{
  RemoveAll();
  CList<CBattlePlan*>& loaded = state.GetBattlePlans();
  for (CBattlePlan* plan : loaded)
  {
    plan->SetIdler(m_Idler);
    AddPlan(plan);
  }
  loaded.RemoveAll();
  RebuildCurrentPlans();
}
