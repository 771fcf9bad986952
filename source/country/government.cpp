/*
 * Carries out the shared changes to a country's politics, history and ministers through CCountry's
 * own setters. Minister definitions are read into one object for each number in the country's
 * historical list, and the highest number read is kept in a counter all countries share until it
 * is reset. A minister's death works the other way: his positions get the null minister, then he
 * leaves the list of possible ones. A message follows only for the local player's country.
 */
#include "country/government.h"

#include "country/country.h"
#include "history/historycontainer.h"
#include "messages/messagehandler.h"
#include "politics/minister.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// Raised by the definitions the country files carry, which every machine reads alike.
uint32_t g_HighestMinisterNumber = 1;
} // namespace

void SetLaw(CCountry& country, const CPoliticsGroup& group, const CPoliticsChoice& law)
{
  country.SetPoliticsChoice(POLITICS_LAWS, group.GetIndex(), law);
}

void SetNIdea(CCountry& country, const CPoliticsGroup& group, const CPoliticsChoice& idea)
{
  country.SetPoliticsChoice(POLITICS_IDEAS, group.GetIndex(), idea);
}

void SetPolicy(CCountry& country, const CPoliticsGroup& group, const CPoliticsChoice& policy)
{
  country.SetPoliticsChoice(POLITICS_POLICIES, group.GetIndex(), policy);
}

CFixedPoint GetLawChangeCost(const CCountry& country, CFixedPoint& cost, const CPoliticsChoice& law)
{
  cost = CFixedPoint();
  return cost;
}

CFixedPoint GetNIdeaChangeCost(const CCountry& country, CFixedPoint& cost, const CPoliticsChoice& idea)
{
  cost = CFixedPoint();
  return cost;
}

CFixedPoint GetPolicyChangeCost(const CCountry& country, CFixedPoint& cost, const CPoliticsChoice& policy)
{
  cost = CFixedPoint();
  return cost;
}

void SetHistory(CCountry& country, CHistoryContainer& other)
{
  // The country's old entries go first, so that only the other's remain afterwards. The other must
  // not be the country's own history: the Clear would empty it before its entries are taken.
  CHistoryContainer& history = country.GetHistory();
  history.Clear();
  history.SetEntryDates(other.GetDate());
  for (std::unique_ptr<CHistoryEntry>& entry : other.TakeEntries())
    history.AddEntry(std::move(entry));
}

void ReadPossibleMinister(CCountry& country, uint32_t number) { country.AddPossibleMinister(CMinister::Find(number)); }

void ReadHistoricalMinister(CCountry& country, ScriptReader& reader, uint32_t number)
{
  // Raised before the search, so a definition read again counts as well. With 7 reached, number 5
  // leaves 7 and number 9 makes it 9.
  g_HighestMinisterNumber = std::max(g_HighestMinisterNumber, number);
  // A minister defined again is read into the one already made.
  for (const std::unique_ptr<CMinister>& minister : country.GetHistoricalMinisters())
    if (minister->GetId().GetNumber() == number)
    {
      reader.ReadObject(*minister);
      return;
    }
  // Filled before the country takes ownership, so the list receives a minister already read.
  auto minister = std::make_unique<CMinister>(number);
  reader.ReadObject(*minister);
  country.AddHistoricalMinister(std::move(minister));
}

uint32_t GetHighestMinisterNumber() { return g_HighestMinisterNumber; }

void ResetHighestMinisterNumber() { g_HighestMinisterNumber = 1; }

// Kept with the country's minister records, which it changes.
void CMinister::HandleDeath(const CCountryTag& tag)
{
  CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return;
  // One minister can hold several positions, so the loop runs through all of them instead of
  // stopping at the first match.
  const int32_t positions = CGovernmentPositionDataBase::GetInstance()->GetNumberOfGovernmentPositions();
  for (int32_t position = 0; position < positions; ++position)
    if (&country->GetMinister(position) == this)
      country->SetMinister(position, GetNull());
  country->RemovePossibleMinister(this);
  // The records are changed by now; this return only skips the message.
  if (!IsReal() || tag.GetIndex() == 0 || !IsLocalPlayersCountry(tag))
    return;
  TextVariableList variables;
  variables.push_back({CString("NAME"), GetName()});
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(
      CMessage(handler.FindMessageType(CString("MINISTER_DEATH")), variables, tag, nullptr, NULL_COUNTRY_TAG));
}

void WriteFixedPointList(ScriptWriter& writer, int32_t key, const std::vector<CFixedPoint>& values)
{
  if (!values.empty())
    writer.WriteFixedPointList(key, values.data(), values.size());
}
