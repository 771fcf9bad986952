// Allied objectives: the requests for help at a province between countries, kept twice, by the country
// asked and by the country asking.
#include "state/gamestate.h"

namespace
{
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
} // namespace

void CGameState::AddAlliedObjective(int32_t provinceId, int32_t country, int32_t requester)
{
  CList<SAlliedObjectiveRequest>* asked = GetRequestsTo(country);
  CList<SAlliedObjectiveRequest>* asking = GetRequestsFrom(requester);
  if (asked == nullptr || asking == nullptr)
    return;
  AddRequest(*asked, provinceId, requester);
  AddRequest(*asking, provinceId, country);
  // The local player's icon on the province follows once the graphical map shows them.
}
