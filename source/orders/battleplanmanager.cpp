/*
 * Keeps the battle plans of a controller: per country a list of plans in play, and two lists of
 * file entries of which only headers were read. Plans enter play through NewPlan, ImportPlan, a
 * loaded game or a received command; local changes and deletions go out as commands that name a
 * plan by its position in its country's list. Positions must therefore match the state in which a
 * command will run. The manager owns the plans in these lists, while m_CurrentPlans, m_CurrentPlan
 * and m_PendingDeletions merely point at them and must be cleared or rebuilt when plans are
 * deleted.
 */
#include "orders/battleplanmanager.h"

#include "config/directorysettings.h"
#include "core/array.h"
#include "files/virtualfilesystem.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "orders/battleplan.h"
#include "orders/battleplancommands.h"
#include "orders/battleplantools.h"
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

// The folder with the active mod's part in front.
CString InModFolder(const CString& folder)
{
  const CDirectorySettings* settings = GetDirectorySettings();
  if (settings == nullptr || settings->GetModName().IsEmpty())
    return folder;
  return CString("mod/") + settings->GetModName() + CString("/") + folder;
}

void DeleteEntries(std::vector<CBattlePlan*>& plans)
{
  for (CBattlePlan* plan : plans)
    delete plan;
  plans.clear();
}

// A default tag while no game state exists; code that puts plans in play tests IsNull before using
// it.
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

// Destroys the manager and with it its plans, so pointers got from it end here.
void ForgetBattlePlanManager(const CInGameIdler* idler) { Managers().erase(idler); }

CBattlePlanManager::CBattlePlanManager(CInGameIdler* idler) : m_Idler(idler), m_PlayerCountry(LocalCountry())
{
  LoadToolSettings();
}

void CBattlePlanManager::LoadToolSettings()
{
  // Without directory settings nothing is loaded, but the colours are still registered.
  m_ToolSettings = std::make_unique<CBattlePlanToolSettings>(this, m_Idler);
  if (const CDirectorySettings* settings = GetDirectorySettings())
    m_ToolSettings->Load(settings->ResolvePath(DATA_BATTLEPLANS, CString("bp_settings.txt")));
  m_ToolSettings->RegisterColors();
}

CBattlePlanManager::~CBattlePlanManager()
{
  RemoveAll();
  DeleteEntries(m_HistoricalPlans);
  DeleteEntries(m_SavedPlans);
}

std::vector<CBattlePlan*>& CBattlePlanManager::GetCountryPlans(const CCountryTag& country)
{
  // A negative index falls to slot 0. The outer list grows on demand, index 7 with three slots
  // making eight; that can move the inner lists, so a reference from an earlier call must not be
  // used after a call for a higher index.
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
  // Fillers keep positions equal to the sender's when plans arrive with gaps. A new plan starts
  // out changed, so the flag is cleared lest a filler count as something to send.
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
  // The pointers leave all three holders before the plan is deleted. File entries are not in a
  // country list, so they never get this far.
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

void CBattlePlanManager::OnPlansChanged()
{
  // Rebuilt first, so that the callback finds the new list.
  RebuildCurrentPlans();
  if (m_PlansChanged)
    m_PlansChanged();
}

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
  // A file entry is not in m_CurrentPlans either, so a rebuild also drops one that was the current
  // plan.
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
  // The plan is still marked changed, so the next SendChangedPlans sends it.
  AddPlan(plan);
  RebuildCurrentPlans();
  m_CurrentPlan = plan;
  return plan;
}

void CBattlePlanManager::QueueVisiblePlans(const CPoint<float>& mapOffset, bool windowOpen) const
{
  if (!m_ShowPlans && !windowOpen)
    return;
  for (CBattlePlan* plan : m_CurrentPlans)
    plan->QueueForDrawing(mapOffset);
}

void CBattlePlanManager::OnFrame(float seconds, bool multiplayer)
{
  m_Clock += static_cast<double>(seconds);
  if (multiplayer)
    SendChangedPlans(m_Clock);
}

void CBattlePlanManager::SendChangedPlans(double now)
{
  // A pending deletion holds sending back, because positions are about to shift. With plans A, B,
  // C and A's deletion posted, a changed C would go out as position 2; elsewhere the list would by
  // then be B, C, and C would be added a second time. The changed flags stay set for a later call.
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
      // Cleared before posting; the command has its own copy, and a later edit sets the flag
      // again.
      plans[index]->SetChanged(false);
      session->PostCommand(std::make_unique<CBattlePlanSendCommand>(plans[index], static_cast<int32_t>(index)));
    }
}

void CBattlePlanManager::RequestDeletePlan(CBattlePlan* plan)
{
  CSession* session = m_Idler != nullptr ? m_Idler->GetSession() : nullptr;
  // A second command for the same plan would remove whichever plan had moved into its position.
  if (session == nullptr || plan == nullptr ||
      std::find(m_PendingDeletions.begin(), m_PendingDeletions.end(), plan) != m_PendingDeletions.end())
    return;
  const std::vector<CBattlePlan*>& plans = GetCountryPlans(plan->GetCountry());
  const auto found = std::find(plans.begin(), plans.end(), plan);
  if (found == plans.end())
    return;
  // The deletions before it run first, on every machine.
  int32_t index = 0;
  // With A, B, C and A already pending, deleting C counts B alone and gives 1, which is where C
  // stands once A is gone. The plan itself stays until the command runs.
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
    plan->BuildObjects();
    AddPlan(plan);
  }
  // The manager owns the plans now, so the state's list must let go of them.
  loaded.RemoveAll();
  OnPlansChanged();
}

// --- Plan files ---

CString CBattlePlanManager::GetSavedFolder() const
{
  return InModFolder(CString("battleplans/") + CString(LocalCountry().GetTag()));
}

CString CBattlePlanManager::GetHistoricalFolder() const
{
  return InModFolder(CString("battleplans/historical/") + CString(LocalCountry().GetTag()));
}

bool CBattlePlanManager::MakeSavedFileName(const CString& typed, CString& name)
{
  name = typed.Trim();
  if (name.IsEmpty())
    return false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and pass the test.
  for (const char c : name.GetStdString())
    if (static_cast<unsigned char>(c) >= 0x80 || c == '/' || c == '\\')
      return false;
  const std::string text = name.GetStdString();
  // The comparison is exact and a leading dot starts no extension: "north" becomes "north.pln",
  // "north.PLN" becomes "north.PLN.pln", and ".pln" becomes ".pln.pln".
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || text.substr(dot) != ".pln")
    name = name + CString(".pln");
  return true;
}

CBattlePlanManager::ESaveResult CBattlePlanManager::SavePlanUnder(const CBattlePlan& plan, const CString& typed,
                                                                 CString& path)
{
  CString name;
  if (!MakeSavedFileName(typed, name))
    return REFUSED;
  // The path is handed back with EXISTS too, so a caller can go on to SavePlanToFile, which does
  // not test for an existing file.
  path = GetSavedFolder() + CString("/") + name;
  if (VirtualFileSystem::Exists(path))
    return EXISTS;
  SavePlanToFile(plan, path);
  return SAVED;
}

void CBattlePlanManager::SavePlanToFile(const CBattlePlan& plan, const CString& path)
{
  // True writes from the drawn objects, since BuildObjects empties the records. The saved entries
  // are deleted and read again afterwards, so pointers to them do not outlast this call.
  plan.SaveToFile(path, true);
  LoadSavedPlans();
}

namespace
{
void LoadEntries(CInGameIdler* idler, const CString& folder, std::vector<CBattlePlan*>& plans)
{
  // The old entries go first, which is why callers drop a current plan that is among them. A file
  // whose header cannot be read gets no entry.
  DeleteEntries(plans);
  CArray<CString> names;
  VirtualFileSystem::EnumerateFiles(folder, names);
  for (const CString& name : names)
  {
    auto plan = std::make_unique<CBattlePlan>(idler);
    plan->LoadHeader(folder + CString("/") + name);
    if (plan->IsValid())
      plans.push_back(plan.release());
  }
}
} // namespace

void CBattlePlanManager::LoadSavedPlans()
{
  // The current plan may be one of the entries read again.
  if (std::find(m_SavedPlans.begin(), m_SavedPlans.end(), m_CurrentPlan) != m_SavedPlans.end())
    m_CurrentPlan = nullptr;
  LoadEntries(m_Idler, GetSavedFolder(), m_SavedPlans);
}

void CBattlePlanManager::LoadHistoricalPlans()
{
  if (std::find(m_HistoricalPlans.begin(), m_HistoricalPlans.end(), m_CurrentPlan) != m_HistoricalPlans.end())
    m_CurrentPlan = nullptr;
  LoadEntries(m_Idler, GetHistoricalFolder(), m_HistoricalPlans);
}

CBattlePlan* CBattlePlanManager::ImportPlan(const CBattlePlan& entry)
{
  if (entry.IsCurrent())
    return nullptr;
  auto plan = std::make_unique<CBattlePlan>(m_Idler);
  // The entry holds a header only, so the whole file is read into a separate plan and the entry
  // stays in its list. A file that breaks off still yields what was read before that point.
  plan->LoadFromFile(entry.GetFilePath());
  const CCountryTag player = LocalCountry();
  if (!plan->IsValid() || player.IsNull())
    return nullptr;
  // A machine puts in play only plans of the country it plays: another country's list stays as its owner's
  // commands make it on every machine.
  plan->SetCountry(player);
  plan->SetVisible(true);
  plan->BuildObjects();
  CBattlePlan* imported = plan.release();
  AddPlan(imported);
  RebuildCurrentPlans();
  return imported;
}

void CBattlePlanManager::DeleteSavedPlanFile(const CBattlePlan& entry)
{
  // Plans in play are turned away; only file entries are not current.
  if (entry.IsCurrent())
    return;
  // The entry is one of the list read again below.
  const CString path = entry.GetFilePath();
  VirtualFileSystem::Delete(path);
  LoadSavedPlans();
}
