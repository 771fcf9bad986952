/*
 * Works by polling: Update runs RunChecks at intervals, and RunChecks hands the local country to
 * one check after another. A check gathers its facts, passes the outcome to Follow, which calls
 * ShowAlert or HideAlert on a change, and then rewrites the tooltip text where needed. An alert
 * counts as shown exactly while its entry has a window, and the icons share one row whose next
 * free place is m_NextX. The kind number ties everything together: it indexes the entries and
 * country lists, and the icon's frame is the kind plus one, from which hovering and clicking find
 * the kind again.
 */
#include "screens/alerts/alertmanager.h"

#include "audio/sound.h"
#include "country/country.h"
#include "country/countrylisttext.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/factioninvitation.h"
#include "diplomacy/organisation.h"
#include "economy/building.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "events/decision.h"
#include "events/eventscope.h"
#include "events/victoryconditions.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "politics/faction.h"
#include "politics/politicstexts.h"
#include "province/province.h"
#include "screens/ingamescreen_local.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "system/clock.h"
#include "text/localisedtext.h"
#include "unit/deployment.h"
#include "unit/leader.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitplan.h"
#include "unit/unittexts.h"

#include <cmath>

namespace
{
// The order the checks run in, which is the order of icons that come up in the same check.
constexpr int32_t CHECK_ORDER[] = {0, 1, 2, 3, 4, 5, 14, 15, 16, 6, 7, 12, 13, 11, 8, 9};

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString WithList(const CString& key, const CString& list)
{
  // The text behind the key is expected to take its variable part through the argument named LIST;
  // an empty list is a valid value.
  LocalisedText text = GetText(TEXT_TAG, key);
  text.SetArgument(CString("LIST"), list);
  return text.ToString(GetDisplayGrammar());
}

// Gives an empty key when the unit has no first sub-unit type, so callers can join the result into
// a line without a test.
CString FirstTypeKey(const CUnit& unit)
{
  const CSubUnitDefinition* type = unit.GetFirstSubUnitDefinition();
  return type != nullptr ? type->GetKey() : CString();
}

// Null when there is no GUI, no type of that name, or a type that is not a position. The result
// points into the GUI's own type object and is not to be kept beyond it.
const CPoint<int32_t>* FindPosition(CGui* gui, const char* name)
{
  const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType(CString(name))) : nullptr;
  return type != nullptr ? &type->GetPosition() : nullptr;
}

// Thousandths of a day the stock lasts at the balance (below 0).
int64_t DaysLeft(int64_t stock, int64_t balance) { return stock * 1000 / -balance; }

// The GDP's three shares: what the budget spends.
int64_t Spent(const CCountry& country)
{
  // The raw 64-bit cast on the first share makes the whole sum 64-bit, so adding the three cannot
  // overflow a narrower raw type.
  const CCountryGDP& gdp = country.GetGDP();
  return static_cast<int64_t>(gdp.GetServicesShare().GetRaw()) + gdp.GetConsumptionShare().GetRaw() +
         gdp.GetProductionShare().GetRaw();
}

// One unit line of a capped list: the first lines, then the mark, then nothing.
void AddCappedLine(CString& text, int32_t& count, const CString& line)
{
  // The count goes on rising past the limit, so the mark is added once only: counts 0 to 19 add
  // their line, count 20 adds the mark, and 21 onwards add nothing. Callers also read the count to
  // learn whether there was any line at all.
  if (count < CAlertManager::LIST_LINE_LIMIT)
    text += line;
  else if (count == CAlertManager::LIST_LINE_LIMIT)
    text += "& ...";
  ++count;
}
} // namespace

// Of the observer's handlers only the last, the click, is set. A layout without the start position
// leaves the row at 0, 0, and one without the offset leaves a step of 0.
CAlertManager::CAlertManager(CInGameIdler* controller, CGui* gui, CClock* clock)
    : m_Gui(gui), m_Controller(controller),
      m_ClickObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CAlertManager::OnIconClicked),
      m_Clock(clock)
{
  if (const CPoint<int32_t>* start = FindPosition(m_Gui, "alerticon_startposition"))
  {
    m_NextX = start->x;
    m_RowY = start->y;
  }
  if (const CPoint<int32_t>* offset = FindPosition(m_Gui, "alerticon_offset"))
    m_Step = offset->x;
  // Indexed by EKind, so the order here must follow the enum. The null stands at
  // KIND_MOMENTUM_LEADERS, which keeps an empty key and no stored tooltip because its text is
  // built on request.
  constexpr const char* KEYS[KIND_COUNT] = {"alert_country_at_war",
                                            "alert_deployable_units",
                                            "alert_troops_in_foreign_territory",
                                            "alert_revoltrisk_in_provinces",
                                            "alert_can_invite_to_faction",
                                            "alert_resource_panic",
                                            "alert_lack_of_troops",
                                            "alert_bad_supply",
                                            "alert_national_decisions",
                                            "alert_international_decisions",
                                            "alert_mobilized_in_peace",
                                            "alert_victory_conditions",
                                            "alert_allied_objectives",
                                            nullptr,
                                            "alert_voting_possible",
                                            "alert_nobudget",
                                            "alert_negativebudget"};
  for (int32_t kind = 0; kind < KIND_COUNT; ++kind)
    if (KEYS[kind] != nullptr)
      RegisterAlert(kind, KEYS[kind]);
}

CAlertManager::~CAlertManager()
{
  for (SAlertEntry& entry : m_Entries)
  {
    // The GUI is asked first whether it still knows the window, since the pointer may only be
    // followed if it does. The observer is taken off because it is a member of this object: a
    // button that outlived the manager would keep a pointer to a destroyed observer.
    if (entry.window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(entry.window))
      if (CButton* icon = entry.window->GetButton(ICON))
        icon->RemoveObserver(&m_ClickObserver);
    Kill(entry.window);
  }
  for (CList<CCountryTag>& list : m_CountryLists)
    list.RemoveAll();
  m_ForeignProvinces.clear();
}

// Two texts hang on each key: key_instant is the title and key_delayed the detailed text, which
// SetDetails and SetCountryListDetails later build again with a filled list.
void CAlertManager::RegisterAlert(int32_t kind, const char* key)
{
  SAlertEntry& entry = m_Entries[static_cast<size_t>(kind)];
  entry.key = key;
  entry.tooltip.title = Localised(entry.key + "_instant");
  // An empty list until a check fills it: an unset argument would be looked up as a key of its own.
  entry.tooltip.text = WithList(entry.key + "_delayed", CString());
  entry.tooltip.third = CString();
  entry.tooltip.number = 0;
  entry.tooltip.flag = 1;
}

// Must be called only for a kind that is not shown, as Follow ensures; a second call would
// overwrite the window pointer and take another place in the row.
void CAlertManager::ShowAlert(int32_t kind)
{
  SAlertEntry& entry = m_Entries[static_cast<size_t>(kind)];
  entry.window = m_Gui != nullptr ? m_Gui->CreateWindow(CString(WINDOW_TYPE)) : nullptr;
  // Without a window the kind stays not shown and m_NextX is untouched, so the row gets no gap and
  // the next check that holds tries again.
  if (entry.window == nullptr)
    return;
  entry.window->Show();
  entry.window->BringToFront();
  entry.window->SetScope(CString(SCOPE));
  CButton* icon = entry.window->GetButton(ICON);
  if (icon != nullptr)
  {
    // KindOf and OnIconClicked recover the kind as frame minus one, so kind 5 must sit on frame 6.
    // A change here has to be made in both of them too.
    icon->SetFrame(kind + 1);
    icon->AddObserver(&m_ClickObserver);
  }
  // Frame 0 gives -1 in the frame test of KindOf, which matches no kind, so a banner is recognised
  // by its pointer instead.
  if (CIcon* banner = entry.window->GetIcon(BANNER))
    banner->SetFrame(0);
  entry.window->SetPositionXY(m_NextX, m_RowY);
  entry.x = m_NextX;
  entry.y = m_RowY;
  m_NextX += m_Step;
  GetSoundDevice()->PlayByName("message");
  // These two kinds refresh their text only when the size of their list changes. Writing it here
  // as well gives a returning icon the current list even if the size is the same as before, which
  // is why their checks fill the list before calling Follow.
  if (kind == KIND_AT_WAR || kind == KIND_INVITE_TO_FACTION)
    SetCountryListDetails(kind);
}

void CAlertManager::HideAlert(int32_t kind)
{
  SAlertEntry& hidden = m_Entries[static_cast<size_t>(kind)];
  // Leaving early for a kind that is not shown keeps m_NextX right, as Suspend calls this for
  // every kind.
  if (hidden.window == nullptr)
    return;
  if (g_Gui != nullptr && g_Gui->IsKnownObject(hidden.window))
    if (CButton* icon = hidden.window->GetButton(ICON))
      icon->RemoveObserver(&m_ClickObserver);
  Kill(hidden.window);
  // Closes the gap. With a step of 40 and icons at 100, 140 and 180, hiding the one at 140 moves
  // the last to 140 and m_NextX from 220 to 180, where the next new icon goes.
  for (SAlertEntry& entry : m_Entries)
    if (entry.window != nullptr && entry.x > hidden.x)
    {
      entry.x -= m_Step;
      entry.window->SetPositionXY(entry.x, entry.y);
    }
  m_NextX -= m_Step;
}

// Acts only on a change, so an icon that stays up is neither rebuilt nor announced again. Checks
// use the true result to write a text that needs setting only at the moment the icon appears.
bool CAlertManager::Follow(int32_t kind, bool holds)
{
  if (holds && !IsShown(kind))
  {
    ShowAlert(kind);
    return true;
  }
  if (!holds && IsShown(kind))
    HideAlert(kind);
  return false;
}

void CAlertManager::SetCountryListDetails(int32_t kind)
{
  SAlertEntry& entry = m_Entries[static_cast<size_t>(kind)];
  entry.tooltip.text = WithList(entry.key + "_delayed", GetCountryListText(m_CountryLists[static_cast<size_t>(kind)]));
}

// The text is stored in the entry and not in the window, so it can be set whether or not the icon
// is up, and it outlasts hiding.
void CAlertManager::SetDetails(int32_t kind, const CString& text)
{
  SAlertEntry& entry = m_Entries[static_cast<size_t>(kind)];
  entry.tooltip.text = WithList(entry.key + "_delayed", text);
}

bool CAlertManager::Suspend()
{
  // The flag stops Update from running the checks, which would otherwise bring the icons back up.
  m_Suspended = true;
  for (int32_t kind = 0; kind < KIND_COUNT; ++kind)
    HideAlert(kind);
  return true;
}

bool CAlertManager::Resume()
{
  // Shows nothing by itself: the next due check in Update brings back the alerts that still hold,
  // each with its sound.
  m_Suspended = false;
  return true;
}

std::vector<int32_t> CAlertManager::GetShownKinds() const
{
  std::vector<int32_t> kinds;
  for (int32_t kind = 0; kind < KIND_COUNT; ++kind)
    if (IsShown(kind))
      kinds.push_back(kind);
  // Ordered by place in the row, which depends on when each icon came up and not on its kind. The
  // stable sort keeps kind order for equal places, as happens with a step of 0.
  std::stable_sort(kinds.begin(), kinds.end(), [this](int32_t a, int32_t b) { return GetEntry(a).x < GetEntry(b).x; });
  return kinds;
}

void CAlertManager::Update()
{
  for (SAlertEntry& entry : m_Entries)
    if (entry.window != nullptr && entry.window->IsVisible())
      entry.window->BringToFront();
  // The controller's frame clock is asked anew each time: a restart replaces it.
  CClock* clock = m_Clock != nullptr ? m_Clock : m_Controller != nullptr ? m_Controller->GetTimer() : nullptr;
  // With no clock the time stays 0.0: the first call still checks, because m_NextCheck starts at
  // 0.0, but it then becomes 3.0 and no further check comes due.
  const double now = clock != nullptr ? clock->GetTime() : 0.0;
  // While suspended, m_NextCheck is left alone, so after Resume a check that has fallen due runs
  // at the next Update.
  if (now < m_NextCheck || m_Suspended)
    return;
  m_NextCheck = now + CHECK_INTERVAL;
  RunChecks();
}

void CAlertManager::RunChecks()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* country = state != nullptr ? state->GetLocalCountry().GetCountry() : nullptr;
  // Without a game state or a local country nothing is tested, and the icons already shown stay as
  // they are.
  if (country == nullptr)
    return;
  for (const int32_t kind : CHECK_ORDER)
    switch (kind)
    {
    case KIND_AT_WAR: CheckAtWar(*country); break;
    case KIND_DEPLOYABLE_UNITS: CheckDeployments(*country); break;
    case KIND_FOREIGN_TERRITORY: CheckForeignTerritory(*country); break;
    case KIND_REVOLT_RISK: Follow(KIND_REVOLT_RISK, false); break;
    case KIND_INVITE_TO_FACTION: CheckFactionInvites(*country); break;
    case KIND_RESOURCE_PANIC: CheckResources(*country); break;
    case KIND_VOTING_POSSIBLE: CheckVotes(*country); break;
    case KIND_NO_BUDGET: CheckBudget(*country); break;
    case KIND_LACK_OF_TROOPS: CheckUnits(*country); break;
    case KIND_ALLIED_OBJECTIVES:
    {
      const CList<SAlliedObjectiveRequest>* requests = state->GetRequestsTo(country->GetCountryTag().GetIndex());
      Follow(KIND_ALLIED_OBJECTIVES, requests != nullptr && !requests->IsEmpty());
      break;
    }
    case KIND_MOMENTUM_LEADERS:
    {
      bool momentum = false;
      // Null leaders are skipped, and one leader with momentum is enough.
      for (const CLeader* leader : country->GetActiveLeaders())
        momentum = momentum || (leader != nullptr && leader->HasMomentum());
      Follow(KIND_MOMENTUM_LEADERS, momentum);
      break;
    }
    case KIND_VICTORY_CONDITIONS: CheckVictory(*country); break;
    case KIND_NATIONAL_DECISIONS: CheckDecisions(*country); break;
    default: break; // 16, 7 and 9 run with the checks of their neighbours.
    }
}

void CAlertManager::CheckAtWar(const CCountry& country)
{
  CList<CCountryTag>& list = m_CountryLists[KIND_AT_WAR];
  list.RemoveAll();
  // The list is filled before Follow because ShowAlert builds the tooltip from it. In peace it
  // stays empty, so the size drops to 0 and the next war counts as a change.
  if (country.IsAtWar())
    for (const auto& status : country.GetDiplomacyList())
      if (status != nullptr && status->GetTarget().GetIndex() != 0 && status->GetWar() != nullptr)
        list.Append(status->GetTarget());
  Follow(KIND_AT_WAR, country.IsAtWar());
  if (list.GetSize() != m_WarListSize)
    SetCountryListDetails(KIND_AT_WAR);
  // Remembers the size for the next check; the localised list is rebuilt only when it differs, for
  // example on going from two enemies to three.
  m_WarListSize = list.GetSize();
}

void CAlertManager::CheckDeployments(const CCountry& country)
{
  CString text;
  int32_t sum = 0;
  int32_t lines = 0;
  const auto& queue = country.GetDeployments();
  for (const std::unique_ptr<CDeployment>& deployment : queue)
  {
    // The sum of the deployment ids serves as a cheap sign that the queue has changed: ids 12 and
    // 15 give 27, and once 15 has left the sum is 12, so the text is written again.
    sum += static_cast<int32_t>(deployment->GetId().GetNumber());
    CString line;
    if (const auto* unitDeployment = dynamic_cast<const CUnitDeployment*>(deployment.get()))
    {
      const CUnit* unit = unitDeployment->GetUnit();
      line = CString("\xA3") + (unit != nullptr ? FirstTypeKey(*unit) : CString()) + " " +
             (unit != nullptr ? unit->GetName() : deployment->GetName()) + "\n";
    }
    else if (const auto* building = dynamic_cast<const CBuildingDeployment*>(deployment.get()))
      line = (building->GetBuilding() != nullptr ? building->GetBuilding()->GetName() : deployment->GetName()) + "\n";
    // A deployment of neither type has no line and does not use up the limit, yet it still counts
    // for the alert, which depends on the queue alone.
    if (line.IsEmpty())
      continue;
    // The queue's lines are capped as the other lists are, the rest marked.
    if (lines < LIST_LINE_LIMIT)
      text += line;
    else if (lines == LIST_LINE_LIMIT)
      text += "...\n";
    ++lines;
  }
  const bool holds = !queue.empty();
  Follow(KIND_DEPLOYABLE_UNITS, holds);
  if (holds && sum != m_DeploymentSum)
    SetDetails(KIND_DEPLOYABLE_UNITS, text);
  // An empty queue resets the sum to 0, so that a queue filled again later is compared with
  // nothing and not with its old contents.
  m_DeploymentSum = holds ? sum : 0;
}

void CAlertManager::CheckForeignTerritory(const CCountry& country)
{
  // The last result is moved out for comparison, and clear then gives the moved-from vector a
  // definite empty state before it is filled again.
  const std::vector<CProvince*> kept = std::move(m_ForeignProvinces);
  m_ForeignProvinces.clear();
  const CCountryTag& own = country.GetCountryTag();
  const CFaction* ownFaction = country.GetFaction();
  bool holds = false;
  for (const CUnit* unit : country.GetUnits())
  {
    if (unit == nullptr || unit->IsNavy() || unit->GetLocation() == nullptr)
      continue;
    CProvince* province = unit->GetLocation();
    const CCountryTag& owner = province->GetOwner();
    const CCountry* ownerCountry = owner.GetCountry();
    // From here on each test drops a unit with a reason to be where it is: own or unowned land,
    // war, rebels on either side, alliance, military access, a shared faction or a dependency. A
    // unit that passes them all raises the alert.
    if (owner == own || owner.GetIndex() == 0 || ownerCountry == nullptr)
      continue;
    const CDiplomacyStatus& status = country.GetRelation(owner);
    if (status.GetWar() != nullptr || IsRebelTag(owner) || IsRebelTag(own))
      continue;
    if (status.GetAlliance() != nullptr || status.HasMilitaryAccess())
      continue;
    const CFaction* ownerFaction = ownerCountry->GetFaction();
    // The owner's faction must exist and be valid before the comparison, otherwise two countries
    // without a faction would pass as partners because both pointers are null.
    if (ownerFaction != nullptr && ownerFaction->IsValid() && ownerFaction == ownFaction)
      continue;
    if (status.IsTargetDependencyFirst() || status.IsTargetDependencySecond())
      continue;
    holds = true;
    // Several units in one province list it once.
    if (std::find(m_ForeignProvinces.begin(), m_ForeignProvinces.end(), province) == m_ForeignProvinces.end())
      m_ForeignProvinces.push_back(province);
  }
  // Compares pointers in order without following them, so the previous check's provinces need only
  // serve as identities here.
  const bool changed = m_ForeignProvinces != kept;
  const bool shownBefore = IsShown(KIND_FOREIGN_TERRITORY);
  const bool cameUp = Follow(KIND_FOREIGN_TERRITORY, holds);
  if (cameUp || (holds && shownBefore && changed))
  {
    CList<int32_t> ids;
    for (const CProvince* province : m_ForeignProvinces)
      ids.Append(province->GetId());
    SetDetails(KIND_FOREIGN_TERRITORY, GetProvinceListText(ids));
  }
}

void CAlertManager::CheckFactionInvites(const CCountry& country)
{
  CList<CCountryTag>& list = m_CountryLists[KIND_INVITE_TO_FACTION];
  list.RemoveAll();
  // For a country that leads no faction the list stays empty, and that hides the icon.
  if (country.IsFactionLeader())
  {
    const CCountryDataBase& table = *CCountryDataBase::GetInstance();
    for (int32_t index = 0; index < table.GetCountryCount(); ++index)
      if (const CCountry* candidate = table.GetCountry(index);
          candidate != nullptr && CanBeInvitedToFaction(country.GetCountryTag(), candidate->GetCountryTag()))
        list.Append(candidate->GetCountryTag());
  }
  Follow(KIND_INVITE_TO_FACTION, !list.IsEmpty());
  if (list.GetSize() != m_InviteListSize)
    SetCountryListDetails(KIND_INVITE_TO_FACTION);
  m_InviteListSize = list.GetSize();
}

void CAlertManager::CheckResources(const CCountry& country)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CPlayer* player = state != nullptr && state->HasLocalPlayer() ? &state->GetLocalPlayer() : nullptr;
  // With no local player nothing counts as automated. When it is automated, only supplies and
  // money are left out below; the other goods still warn.
  const bool economyAutomated =
      player != nullptr && (player->GetSlidersAutomation() != 0 || player->GetAutomation(CPlayer::AUTOMATION_PRODUCTION) == 1);
  CString text;
  bool holds = false;
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
  {
    const int64_t balance = country.GetDailyBalance(static_cast<EGoods>(goods)).GetRaw();
    if (balance >= 0)
      continue;
    if ((goods == GOODS_SUPPLIES || goods == GOODS_MONEY) && economyAutomated)
      continue;
    // The balance is below 0 here, which DaysLeft needs since it divides by it. A raw stock of
    // 5000 at a raw balance of -2000 gives 2500, that is two and a half days.
    const int64_t days = DaysLeft(country.GetPool().Get(static_cast<EGoods>(goods)).GetRaw(), balance);
    // Thousandths again: stocks lasting more than 30 days raise no alert, and neither does a
    // result under minus one day, which a negative stock can give.
    if (days > 30000 || days < -1000)
      continue;
    holds = true;
    LocalisedText line = GetText(TEXT_TAG, CString("RES_OUT_IN_X_DAYS"));
    // Cuts to whole days and adds one, so 2500 shows as 3 and an empty stock, with 0, shows as 1.
    line.SetArgument(CString("DAYS"), static_cast<int32_t>(days / 1000 + 1));
    line.SetArgument(CString("NAME"), CGoodsPool::GetGoodsName(goods));
    text += line.ToString(GetDisplayGrammar()) + "\n";
  }
  Follow(KIND_RESOURCE_PANIC, holds);
  if (holds)
    SetDetails(KIND_RESOURCE_PANIC, text);
}

void CAlertManager::CheckVotes(const CCountry& country)
{
  // The state is used without a test, so this may be called only once a state is known to exist,
  // as RunChecks has established by then.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const int32_t index = country.GetCountryTag().GetIndex();
  CString text;
  bool holds = false;
  // An organisation counts when the country is a member, a voting is under way and the country's
  // stored vote is still 0.
  for (const auto& [id, organisation] : state->GetDiplomaticOrganisations())
    if (organisation != nullptr && organisation->IsMember(index) && organisation->HasVoting() &&
        organisation->GetVote(index) == 0)
    {
      holds = true;
      text += organisation->GetLocalisedName() + "\n";
    }
  if (Follow(KIND_VOTING_POSSIBLE, holds))
    SetDetails(KIND_VOTING_POSSIBLE, text);
}

void CAlertManager::CheckBudget(const CCountry& country)
{
  const int64_t spent = Spent(country);
  const int64_t gdp = country.GetGDP().GetGDP().GetRaw();
  // The info text is fixed, so writing it when the icon comes up is enough.
  if (Follow(KIND_NO_BUDGET, spent < gdp))
    SetDetails(KIND_NO_BUDGET, Localised(CString("alert_nobudget_info")));

  // Money spent besides the GDP's shares: none is spent so yet (as the top bar's balance).
  const int64_t expenses = 0;
  const int64_t balance = spent - gdp - expenses;
  Follow(KIND_NEGATIVE_BUDGET, balance < 0);
  if (balance < 0)
  {
    const int64_t days = DaysLeft(country.GetPool().Get(GOODS_MONEY).GetRaw(), balance);
    // Rounds up to whole days, unlike CheckResources: 2500 becomes 3.0, then about 3000.5, cut to
    // 3000 and shown as 3, while exactly 2000 shows as 2. The small addition keeps the float
    // product from falling just under a whole number when it is cut.
    const double wholeDays = std::ceil(static_cast<double>(days) / 1000.0);
    int64_t shown = static_cast<int64_t>((static_cast<float>(wholeDays) + 0.0005f) * 1000.0f);
    // Anything under one whole day, including the negative results of a negative stock, is shown
    // as 0.
    if (shown < 1000)
      shown = 0;
    LocalisedText line = GetText(TEXT_TAG, CString("alert_negativebudget_days"));
    line.SetArgument(CString("DAYS"), static_cast<int32_t>(shown / 1000));
    SetDetails(KIND_NEGATIVE_BUDGET, line.ToString(GetDisplayGrammar()));
  }
}

bool CAlertManager::LacksTroops(const CUnit& unit)
{
  if (unit.GetAIUnit() == nullptr)
    return false;
  // Walks up the chain of command: if a formation above has an agent too, this one is not
  // reported, so that only the topmost is.
  for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr)
      return false;
  const CUnitPlan& plan = unit.GetPlan();
  if (plan.GetObjectives().empty())
    return false;
  // The stance sets how much stronger the own side must be, in thousandths. With raw powers of
  // 5000 against 3000, stance 3 asks for 6000 and the unit lacks troops; a stance other than 3 or
  // 4 asks for 3000 and it does not. Equal to the demand is enough.
  const int64_t factor = plan.GetStance() == 3 ? 2000 : plan.GetStance() == 4 ? 3000 : 1000;
  return plan.GetOurPower().GetRaw() < factor * plan.GetTheirPower().GetRaw() / 1000;
}

bool CAlertManager::HasBadSupply(const CUnit& unit)
{
  // A raw amount of 999 is short, 1000 is not.
  return unit.GetSupplies().GetRaw() < 1000;
}

void CAlertManager::CheckUnits(const CCountry& country)
{
  CString troops;
  CString supply;
  int32_t troopLines = 0;
  int32_t supplyLines = 0;
  for (const CUnit* unit : country.GetUnits())
  {
    if (unit == nullptr)
      continue;
    // Units without sub-units are left out here and not in LacksTroops, because the click action
    // shares that test and does take them.
    if (!unit->GetSubUnits().empty() && LacksTroops(*unit))
      AddCappedLine(troops, troopLines,
                    CString("\xA3") + FirstTypeKey(*unit) + " " + unit->GetName() + "=> " + unittexts::GetObjectivesText(*unit) + "\n");
  }
  for (const CUnit* unit : country.GetUnits())
  {
    if (unit == nullptr || unit->GetSubUnits().empty() || !HasBadSupply(*unit))
      continue;
    const CString place = unit->GetLocation() != nullptr ? unit->GetLocation()->GetName() : CString();
    AddCappedLine(supply, supplyLines, CString("\xA3") + FirstTypeKey(*unit) + " " + unit->GetName() + " (" + place + ")\n");
  }
  Follow(KIND_LACK_OF_TROOPS, troopLines > 0);
  // The texts are rebuilt at each check while the alert holds, since power, supplies and places
  // can change with the same units listed.
  if (troopLines > 0)
    SetDetails(KIND_LACK_OF_TROOPS, troops);
  Follow(KIND_BAD_SUPPLY, supplyLines > 0);
  if (supplyLines > 0)
    SetDetails(KIND_BAD_SUPPLY, supply);
}

namespace
{
// The factions other than the country's own with three quarters of the conditions met or more, in list order.
std::vector<const CFaction*> DangerousFactions(const CCountry& country)
{
  std::vector<const CFaction*> found;
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return found;
  CVictoryConditionManager& manager = state->GetVictoryConditions();
  const int32_t total = manager.GetConditionCount();
  // Also keeps the division below from dividing by zero.
  if (total <= 0)
    return found;
  const CFaction* own = country.GetFaction();
  // Whole-number percentages are cut: 3 of 4 gives 75 and counts, 11 of 15 gives 73 and does not.
  // If the country has no faction, own is null and no faction is left out on that ground.
  for (const CFaction* faction : state->GetFactions())
    if (faction != nullptr && faction != own && manager.GetFulfilledCount(faction) * 100 / total >= 75)
      found.push_back(faction);
  return found;
}
} // namespace

void CAlertManager::CheckVictory(const CCountry& country)
{
  // No text is stored, as GetVictoryDangerTooltip calls the same DangerousFactions when the
  // tooltip is asked for.
  Follow(KIND_VICTORY_CONDITIONS, !DangerousFactions(country).empty());
}

void CAlertManager::CheckDecisions(const CCountry& country)
{
  CEventScope scope;
  scope.country = country.GetCountryTag();
  CString national;
  CString international;
  for (const std::unique_ptr<CDecision>& decision : CDecisionTable::Get().GetDecisions())
  {
    if (decision == nullptr || !decision->IsPotential(scope) || !decision->IsAllowed(scope))
      continue;
    // One pass fills both texts; a decision of some other category raises neither alert.
    if (decision->GetCategory() == CString("national"))
      national += GetPoliticsText(decision->GetKey()) + "\n";
    else if (decision->GetCategory() == CString("international"))
      international += GetPoliticsText(decision->GetKey()) + "\n";
  }
  // The length of the text stands in for its content: it is written when the icon comes up, or
  // when the length differs from the last check's while the icon stays up. The length is kept by
  // reference, so each of the two kinds has its own.
  const auto follow = [this](int32_t kind, const CString& text, int32_t& length)
  {
    const bool shownBefore = IsShown(kind);
    const bool cameUp = Follow(kind, !text.IsEmpty());
    if (cameUp || (shownBefore && IsShown(kind) && text.GetLength() != length))
      SetDetails(kind, text);
    length = text.GetLength();
  };
  follow(KIND_NATIONAL_DECISIONS, national, m_NationalLength);
  follow(KIND_INTERNATIONAL_DECISIONS, international, m_InternationalLength);
}

int32_t CAlertManager::KindOf(const CGuiObject* element) const
{
  if (element == nullptr)
    return -1;
  for (int32_t kind = 0; kind < KIND_COUNT; ++kind)
  {
    const SAlertEntry& entry = GetEntry(kind);
    if (element->GetFrame() - 1 == kind)
      return kind;
    if (entry.window != nullptr && element == entry.window->GetIcon(BANNER))
      return kind;
  }
  return -1;
}

SToolTipText CAlertManager::GetTooltip(CGuiObject* element)
{
  // Three kinds build their tooltip at the moment of asking from the current game state; the
  // others return the record that the checks keep up to date.
  switch (const int32_t kind = KindOf(element))
  {
  case -1: return SToolTipText();
  case KIND_ALLIED_OBJECTIVES: return GetAlliedObjectivesTooltip();
  case KIND_VICTORY_CONDITIONS: return GetVictoryDangerTooltip();
  case KIND_MOMENTUM_LEADERS: return GetMomentumLeadersTooltip();
  default: return GetEntry(kind).tooltip;
  }
}

SToolTipText CAlertManager::GetVictoryDangerTooltip() const
{
  SToolTipText tip;
  tip.title = Localised(CString("VC_ALERT"));
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* country = state != nullptr ? state->GetLocalCountry().GetCountry() : nullptr;
  if (country == nullptr)
    return tip;
  for (const CFaction* faction : DangerousFactions(*country))
  {
    LocalisedText text = GetText(TEXT_TAG, CString("VC_DANGER"));
    text.SetArgument(CString("FACTION"), faction->GetName());
    text.SetArgument(CString("NUM"), state->GetVictoryConditions().GetFulfilledCount(faction));
    tip.text = text.ToString(GetDisplayGrammar());
  }
  return tip;
}

SToolTipText CAlertManager::GetAlliedObjectivesTooltip() const
{
  SToolTipText tip;
  tip.title = Localised(CString("AO_ALERT"));
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* country = state != nullptr ? state->GetLocalCountry().GetCountry() : nullptr;
  const CList<SAlliedObjectiveRequest>* requests =
      country != nullptr ? state->GetRequestsTo(country->GetCountryTag().GetIndex()) : nullptr;
  if (requests == nullptr)
    return tip;
  const CCountryDataBase& table = *CCountryDataBase::GetInstance();
  CString text;
  bool firstLine = true;
  for (const SAlliedObjectiveRequest& request : *requests)
  {
    if (!firstLine)
      text += "\n";
    firstLine = false;
    int32_t place = 0;
    for (const int32_t index : request.countries)
    {
      const CCountry* asker = table.GetCountry(index);
      // Joins names with commas and puts the localised AND before the last: three countries read
      // A, B AND C, and two read A AND B. A single name gets no separator.
      if (place > 0)
        text += place + 1 == request.countries.GetSize() ? CString(" ") + Localised(CString("AND")) + " " : CString(", ");
      text += CString("\xA7Y") + (asker != nullptr ? asker->GetName() : CString()) + "\xA7W";
      ++place;
    }
    text += Localised(CString("OL_AO_THEY_REQUEST"));
    const CProvince* province = state->GetProvince(request.provinceId);
    const CCountry* owner = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
    // A province that is not found, or has no owner country, is not ours and takes the attack
    // wording.
    const bool ours = owner != nullptr && owner->GetFaction() == country->GetFaction();
    text += Localised(CString(ours ? "OL_AO_DEFEND" : "OL_AO_ATTACK"));
    text += CString("\xA7Y") + (province != nullptr ? province->GetName() : CString()) + "\xA7W.";
  }
  tip.text = text;
  return tip;
}

SToolTipText CAlertManager::GetMomentumLeadersTooltip() const
{
  SToolTipText tip;
  tip.title = Localised(CString("MOMENTUM_LEADERS"));
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* country = state != nullptr ? state->GetLocalCountry().GetCountry() : nullptr;
  if (country == nullptr)
    return tip;
  // Gathered first so that the loop below knows which name is the last and ends the line there.
  std::vector<const CLeader*> leaders;
  for (const CLeader* leader : country->GetActiveLeaders())
    if (leader != nullptr && leader->HasMomentum())
      leaders.push_back(leader);
  for (size_t index = 0; index < leaders.size(); ++index)
    tip.text += leaders[index]->GetName() + (index + 1 < leaders.size() ? " ," : "\n");
  return tip;
}

void CAlertManager::OnIconClicked(CButton* button)
{
  if (m_Controller == nullptr || !m_Controller->IsLobbyPermitting() || button == nullptr)
    return;
  for (int32_t kind = 0; kind < KIND_COUNT; ++kind)
  {
    const SAlertEntry& entry = GetEntry(kind);
    // The button and the banner icon are different classes, so both are cast to their common base
    // before their addresses are compared.
    if (button->GetFrame() - 1 == kind || (entry.window != nullptr && static_cast<CGuiObject*>(button) ==
                                                                          static_cast<CGuiObject*>(entry.window->GetIcon(BANNER))))
      m_Controller->OnAlertClicked(kind);
  }
}
