// Allied objectives: the requests for help at a province between countries, kept twice, by the country
// asked and by the country asking.
#include "state/alliedobjectiveicons.h"
#include "state/gamestate.h"

#include "country/country.h"

#include <algorithm>
#include <utility>

namespace
{
AlliedObjectiveIconView& IconView()
{
  static AlliedObjectiveIconView view;
  return view;
}

// The province's record of the requests gets the country once; a new record goes to the end.
void AddRequest(CList<SAlliedObjectiveRequest>& requests, int32_t provinceId, int32_t country)
{
  for (SAlliedObjectiveRequest& request : requests)
    if (request.provinceId == provinceId)
    {
      if (!request.countries.Contains(country))
        request.countries.Append(country);
      return;
    }
  SAlliedObjectiveRequest request;
  request.provinceId = provinceId;
  request.countries.Append(country);
  requests.Append(request);
}

// The first record of the province loses the country; a record left empty goes.
void RemoveRequest(CList<SAlliedObjectiveRequest>& requests, int32_t provinceId, int32_t country)
{
  for (auto* record = requests.GetHead(); record != nullptr; record = record->next)
    if (record->value.provinceId == provinceId)
    {
      record->value.countries.Remove(country);
      if (record->value.countries.IsEmpty())
        requests.RemoveAt(record);
      return;
    }
}

// Every record loses the country; records left empty go.
void StrikeCountry(CList<SAlliedObjectiveRequest>& requests, int32_t country)
{
  for (auto* record = requests.GetHead(); record != nullptr;)
  {
    auto* next = record->next;
    record->value.countries.Remove(country);
    if (record->value.countries.IsEmpty())
      requests.RemoveAt(record);
    record = next;
  }
}

const SAlliedObjectiveRequest* FindRecord(const CList<SAlliedObjectiveRequest>* requests, int32_t provinceId)
{
  if (requests != nullptr)
    for (const SAlliedObjectiveRequest& request : *requests)
      if (request.provinceId == provinceId)
        return &request;
  return nullptr;
}
} // namespace

void SetAlliedObjectiveIconView(AlliedObjectiveIconView view) { IconView() = std::move(view); }

bool ShowAlliedObjectiveIcon(int32_t provinceId, const SAlliedObjectiveIcon& icon)
{
  const AlliedObjectiveIconView& view = IconView();
  return view && view(provinceId, icon);
}

void CGameState::AddAlliedObjective(int32_t provinceId, int32_t country, int32_t requester)
{
  CList<SAlliedObjectiveRequest>* asked = GetRequestsTo(country);
  CList<SAlliedObjectiveRequest>* asking = GetRequestsFrom(requester);
  if (asked == nullptr || asking == nullptr)
    return;
  AddRequest(*asked, provinceId, requester);
  AddRequest(*asking, provinceId, country);
  UpdateAlliedObjectiveIcon(provinceId);
}

void CGameState::RemoveAlliedObjective(int32_t provinceId, int32_t country, int32_t requester)
{
  CList<SAlliedObjectiveRequest>* asked = GetRequestsTo(country);
  CList<SAlliedObjectiveRequest>* asking = GetRequestsFrom(requester);
  if (asked != nullptr && asking != nullptr)
  {
    RemoveRequest(*asked, provinceId, requester);
    RemoveRequest(*asking, provinceId, country);
  }
  UpdateAlliedObjectiveIcon(provinceId);
}

void CGameState::ClearAlliedObjectivesOf(int32_t country)
{
  if (CList<SAlliedObjectiveRequest>* asked = GetRequestsTo(country))
    asked->RemoveAll();
  if (CList<SAlliedObjectiveRequest>* asking = GetRequestsFrom(country))
    asking->RemoveAll();
  // In index order, as the tables are equal on every machine; the countries' own entries are empty already.
  for (CList<SAlliedObjectiveRequest>& requests : m_RequestsTo)
    StrikeCountry(requests, country);
  for (CList<SAlliedObjectiveRequest>& requests : m_RequestsFrom)
    StrikeCountry(requests, country);
  UpdateAllAlliedObjectiveIcons();
}

void CGameState::UpdateAlliedObjectiveIcon(int32_t provinceId)
{
  const CCountryTag& player = m_LocalCountry;
  const bool asked = FindRecord(GetRequestsTo(player.GetIndex()), provinceId) != nullptr;
  const SAlliedObjectiveRequest* asking = FindRecord(GetRequestsFrom(player.GetIndex()), provinceId);
  const int32_t askedOthers = asking != nullptr ? asking->countries.GetSize() : 0;
  SAlliedObjectiveIcon icon;
  if (asked)
  {
    icon.tag = player;
    icon.state = askedOthers > 0 ? 3 : 2;
    icon.shown = true;
  }
  else if (askedOthers > 0)
  {
    // The flag of the asked country with the smallest index.
    int32_t smallest = asking->countries.GetHeadData();
    for (const int32_t country : asking->countries)
      smallest = std::min(smallest, country);
    const CCountry* first = GetCountry(smallest);
    icon.tag = first != nullptr ? first->GetCountryTag() : CCountryTag();
    icon.state = askedOthers > 1 ? 1 : 0;
    icon.shown = true;
  }
  ShowAlliedObjectiveIcon(provinceId, icon);
}

void CGameState::UpdateAllAlliedObjectiveIcons()
{
  if (m_Idler == nullptr)
    return;
  for (int32_t id = 0; id < GetProvinceCount(); ++id)
    UpdateAlliedObjectiveIcon(id);
}
