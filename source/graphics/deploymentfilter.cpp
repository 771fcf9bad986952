/*
 * Keeps a bit mask of deployment kinds in step with five check boxes and tests deployments against
 * it. Bind attaches one observer to each box it finds; a click then runs a toggle that edits the
 * mask and raises m_Changed, which TakeChanged reports and clears.
 */
#include "graphics/deploymentfilter.h"

#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "unit/deployment.h"
#include "unit/unit.h"

namespace
{
using Filter = CDeploymentFilteredList;
using Handler = void (Filter::*)();

// Same order as m_Observers, since Bind and ReleaseObservers pair the two by index.
constexpr std::array<const char*, 5> BOXES = {"deploy_land", "deploy_air", "deploy_naval", "deploy_home",
                                              "deploy_all"};
constexpr std::array<const char*, 4> KIND_BOXES = {"deploy_land", "deploy_air", "deploy_naval", "deploy_home"};

CCheckBoxObserverGlue<Filter> Glue(Filter* owner, Handler handler)
{
  // Ticked and unticked alike toggle.
  return {owner, nullptr, handler, handler, nullptr, nullptr, nullptr};
}

CCheckBox* Box(CFixedWindow* window, const char* name)
{
  // Null for no window or a box of another type; callers then skip it.
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}
} // namespace

CDeploymentFilteredList::CDeploymentFilteredList()
    : m_Observers{Glue(this, &Filter::ToggleLand), Glue(this, &Filter::ToggleAir), Glue(this, &Filter::ToggleNaval),
                  Glue(this, &Filter::ToggleHome), Glue(this, &Filter::ToggleAll)}
{
}

void CDeploymentFilteredList::Bind(CFixedWindow* window)
{
  // Must come before m_Window is replaced, because the old boxes are looked up through it.
  ReleaseObservers();
  m_Window = window;
  for (size_t index = 0; index < BOXES.size(); ++index)
    if (CCheckBox* box = Box(m_Window, BOXES[index]))
      box->AddObserver(&m_Observers[index]);
  SelectAll();
}

void CDeploymentFilteredList::ReleaseObservers()
{
  for (size_t index = 0; index < BOXES.size(); ++index)
    if (CCheckBox* box = Box(m_Window, BOXES[index]))
      box->RemoveObserver(&m_Observers[index]);
  m_Window = nullptr;
}

void CDeploymentFilteredList::SetBox(const char* name, bool ticked) const
{
  CCheckBox* box = Box(m_Window, name);
  if (box == nullptr)
    return;
  // A notifying change would run the toggle handlers and alter the mask again.
  if (ticked)
    box->SetSilently();
  else
    box->ClearSilently();
}

void CDeploymentFilteredList::SelectAll()
{
  if (m_Mask == ALL)
    return;
  // All four kinds already let every deployment through.
  if (m_Mask != KINDS)
    m_Changed = true;
  m_Mask = ALL;
  SetBox("deploy_all", true);
  for (const char* name : KIND_BOXES)
    SetBox(name, false);
}

void CDeploymentFilteredList::ToggleAll()
{
  // Switching ALL off leaves 0, which matches no deployment.
  m_Mask = m_Mask == ALL ? 0 : ALL;
  for (const char* name : KIND_BOXES)
    SetBox(name, false);
  m_Changed = true;
}

void CDeploymentFilteredList::ToggleKind(int32_t bit)
{
  // ALL gives way to a single kind: from ALL, ToggleKind(LAND) leaves just LAND, and a second call
  // brings the mask to 0.
  if (m_Mask == ALL)
  {
    SetBox("deploy_all", false);
    m_Mask = 0;
  }
  m_Changed = true;
  m_Mask ^= bit;
}

bool CDeploymentFilteredList::Matches(const CDeployment& deployment) const
{
  if (m_Mask == ALL)
    return true;
  const CUnit* unit = nullptr;
  // The check guards the cast; unit stays null for other deployments, which can pass through HOME
  // or ALL alone.
  if (deployment.IsUnitDeployment())
    unit = static_cast<const CUnitDeployment&>(deployment).GetUnit();
  if ((m_Mask & LAND) != 0 && unit != nullptr && unit->IsArmy())
    return true;
  if ((m_Mask & AIR) != 0 && unit != nullptr && unit->IsAir())
    return true;
  if ((m_Mask & NAVAL) != 0 && unit != nullptr && unit->IsNavy())
    return true;
  return (m_Mask & HOME) != 0 && !deployment.IsUnitDeployment();
}

bool CDeploymentFilteredList::TakeChanged()
{
  const bool changed = m_Changed;
  m_Changed = false;
  return changed;
}
