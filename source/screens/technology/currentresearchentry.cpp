#include "screens/technology/currentresearchentry.h"

#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <algorithm>
#include <string>

CCurrentResearchEntry::CCurrentResearchEntry(CInGameIdler* controller, const CTechnology& technology)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Controller(controller),
      m_Technology(technology)
{
  Update();
}

void CCurrentResearchEntry::Update()
{
  const CCountry* country =
      m_Controller != nullptr && m_Controller->GetPlayerTag().IsValid() ? m_Controller->GetPlayerTag().GetCountry() : nullptr;
  CFixedWindow* window = GetWindow();
  if (country == nullptr || window == nullptr)
    return;
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  const int32_t index = m_Technology.GetIndex();
  const int32_t level = status.GetLevel(index);
  CString name = m_Technology.GetName();
  if (m_Technology.IsMultilevel())
    name += CString((" " + std::to_string(level + 1)).c_str());
  SetElementText(window, "name", name);
  // The share of the level's points gathered so far.
  const int64_t needed = int64_t{(status.GetCostBasis(index) * status.GetTimeFactor(index)).GetRaw()};
  const int64_t percent = needed > 0 ? std::min<int64_t>(100, int64_t{status.GetProgress(index).GetRaw()} * 100 / needed) : 0;
  SetElementText(window, "progress", CString((std::to_string(percent) + "%").c_str()));
  const auto found = country->GetResearch().find(index);
  const bool running = found != country->GetResearch().end() && found->second != 0;
  ShowElement(window->GetButton("bg_current_green"), running);
  ShowElement(window->GetButton("bg_current_red"), !running);
}

int64_t CResearchCompare::GetKey(const CTechnology& technology) const
{
  const CTechnologyStatus& status = m_Country.GetTechnologyStatus();
  if (m_Key == DATE)
    return status.GetEstimatedCompletionDate(technology).GetHours();
  const auto found = m_Country.GetResearch().find(technology.GetIndex());
  const int32_t speed = found != m_Country.GetResearch().end() ? found->second : 0;
  return status.GetResearchTime(technology, speed).GetRaw();
}

bool CResearchCompare::operator()(const CTechnology& x, const CTechnology& y) const
{
  return m_Ascending ? GetKey(x) < GetKey(y) : GetKey(x) > GetKey(y);
}

void CResearchCompare::InsertSorted(std::list<const CTechnology*>& list, const CTechnology& technology) const
{
  auto at = list.begin();
  while (at != list.end() && (*this)(**at, technology))
    ++at;
  list.insert(at, &technology);
}
