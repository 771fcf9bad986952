/*
 * Holds the conditions in three parallel vectors, m_Factions, m_Chosen and m_All, where one index
 * means one faction. ReadFactionAims fills them, ChooseConditions sets flags, and
 * SendChosenConditions turns the flags into commands. SetFactionConditions, reached from those
 * commands or from a loaded save, then builds the lists of chosen pointers that DailyUpdate tests.
 * Until it has run, the flags and the lists may differ.
 */
#include "events/victoryconditions.h"

#include "core/log.h"
#include "core/random.h"
#include "events/eventscope.h"
#include "events/victorycommand.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>
#include <string>

namespace
{
void ReportAims(const ScriptReader& reader, const char* what, const ScriptToken& key)
{
  KLOG(LOG_ERROR) << "Faction aims: " << what << " \"" << key.GetText() << "\" skipped in " << reader.GetFileName()
                  << " line: " << reader.GetLine() << std::endl;
}
} // namespace

// --- A condition ---

void CVictoryCondition::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TRIGGER: reader.ReadObject(m_Trigger); return;
  case KEYWORD_PRIMARY: reader.ReadBool(m_Primary); return;
  default: return;
  }
}

// --- The manager ---

CVictoryConditionManager::CVictoryConditionManager(int32_t conditionCount, int32_t conditionsToWin)
    : m_ConditionCount(conditionCount), m_ConditionsToWin(conditionsToWin)
{
}

CVictoryConditionManager::~CVictoryConditionManager() = default;

void CVictoryConditionManager::ReadFactionAims(ScriptReader& reader)
{
  // The three vectors go together to keep their indices matched. m_Chosen holds plain pointers to
  // conditions that m_All owns, so it is emptied before they are destroyed.
  m_Factions.clear();
  m_Chosen.clear();
  m_All.clear();
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  ReadFileMembers(reader, [this, &ideologies](ScriptReader& in, const ScriptToken& key)
  {
    if (!in.HasUnreadBlock())
    {
      ReportAims(in, "a faction without a block", key);
      return;
    }
    // Kept, the null faction's conditions would be tested and could finish the game.
    const CFaction* faction = ideologies.GetFactionByKey(key.GetText());
    if (faction == nullptr || !faction->IsValid())
    {
      ReportAims(in, "an unknown faction", key);
      return;
    }
    // A faction key met twice adds its conditions to those of the first block. For a new faction
    // the three vectors grow by one entry together.
    int32_t place = FindFaction(faction);
    if (place < 0)
    {
      place = static_cast<int32_t>(m_Factions.size());
      m_Factions.push_back(faction);
      m_Chosen.emplace_back();
      m_All.emplace_back();
    }
    // This reference is taken after the growth above, since emplace_back may move the elements of
    // m_All. Nothing lengthens m_All while the block is read.
    auto& conditions = m_All[static_cast<size_t>(place)];
    ReadBlockMembers(in, [&conditions](ScriptReader& block, const ScriptToken& name)
    {
      if (!block.HasUnreadBlock())
      {
        ReportAims(block, "a condition without a block", name);
        return;
      }
      // Stored first and filled in place. Each condition has its own allocation, so pointers to it
      // stay good when the vector grows.
      conditions.push_back(std::make_unique<CVictoryCondition>(name.GetText()));
      block.ReadObject(*conditions.back());
    });
  });
}

void CVictoryConditionManager::ClearFinished()
{
  m_Finished = false;
  m_LoadedFinished = false;
}

void CVictoryConditionManager::ResetGame()
{
  ClearFinished();
  // The lists are emptied but not removed: m_Chosen must keep one entry per faction to match
  // m_Factions.
  for (ConditionList& chosen : m_Chosen)
    chosen.clear();
  for (auto& conditions : m_All)
    for (auto& condition : conditions)
    {
      condition->SetChosen(false);
      condition->SetFulfilled(false);
      condition->SetDate(CTorDate());
    }
}

void CVictoryConditionManager::ChooseConditions()
{
  for (auto& conditions : m_All)
  {
    // With a count of 5 and two primary conditions among eight, the first loop leaves needed at 3
    // and the second draws three of the other six.
    int32_t needed = m_ConditionCount;
    for (size_t index = 0; index < conditions.size() && needed > 0; ++index)
    {
      CVictoryCondition& condition = *conditions[index];
      condition.SetChosen(condition.IsPrimary());
      if (condition.IsPrimary())
        --needed;
    }
    for (; needed > 0; --needed)
    {
      // Counted afresh for every draw, as the draw before took one away. A faction with fewer
      // conditions than the count gets all of them, and the loop ends when none is free.
      int32_t free = 0;
      for (const auto& condition : conditions)
        free += condition->IsChosen() ? 0 : 1;
      if (free == 0)
        break;
      // Inside the history date command on every machine: a synchronised draw, never a machine-local one.
      int32_t k = static_cast<int32_t>(static_cast<uint32_t>(NextRandom(RandomLocation("victoryconditions.cpp", 1))) %
                                       static_cast<uint32_t>(free));
      // The unsigned cast keeps k between 0 and free - 1 even for a negative draw. k then counts
      // unchosen conditions from the end: with A chosen, B, C and D free and k = 1, D is passed
      // and C is taken.
      for (auto at = conditions.rbegin(); at != conditions.rend(); ++at)
      {
        if ((*at)->IsChosen())
          continue;
        if (k-- == 0)
        {
          (*at)->SetChosen(true);
          break;
        }
      }
    }
  }
}

std::vector<CString> CVictoryConditionManager::GetChosenTexts(size_t faction) const
{
  std::vector<CString> texts;
  if (faction >= m_All.size())
    return texts;
  // Reads the flags and not m_Chosen, so the answer is right straight after ChooseConditions,
  // before any command has run.
  for (const auto& condition : m_All[faction])
  {
    if (!condition->IsChosen())
      continue;
    texts.push_back(condition->GetName());
    texts.push_back(condition->GetDate().ToText());
  }
  return texts;
}

void CVictoryConditionManager::SendChosenConditions(CSession& session) const
{
  // A faction with nothing chosen gets its command too; the empty list clears what it had chosen
  // before.
  for (size_t faction = 0; faction < m_Factions.size(); ++faction)
    session.PostCommand(std::make_unique<CChooseVictoryConditionsCommand>(m_Factions[faction], GetChosenTexts(faction)));
}

void CVictoryConditionManager::SetFactionConditions(const CFaction* faction, const std::vector<CString>& texts)
{
  m_Finished = false;
  const int32_t place = FindFaction(faction);
  if (place < 0)
    return;
  ConditionList& chosen = m_Chosen[static_cast<size_t>(place)];
  auto& conditions = m_All[static_cast<size_t>(place)];
  chosen.clear();
  for (auto& condition : conditions)
    condition->SetChosen(false);
  // The texts carry no fulfilled flag, so it is derived from the date: later than this day counts
  // as fulfilled, this day or earlier does not. The next test in DailyUpdate sets the flag afresh.
  const CTorDate& noDateYet = CTorDate::GetHistoryFirstPassEndDate();
  // Of five texts, 0 with 1 and 2 with 3 make pairs and the last is left over. ReadMember relies
  // on this, as its list ends with the faction's tag.
  for (size_t pair = 0; pair + 1 < texts.size(); pair += 2)
  {
    for (auto& condition : conditions)
    {
      if (condition->GetName() != texts[pair])
        continue;
      CTorDate date;
      date.ParseText(texts[pair + 1].GetCharPtr());
      chosen.push_back(condition.get());
      condition->SetChosen(true);
      condition->SetDate(date);
      condition->SetFulfilled(noDateYet < date);
    }
  }
}

bool CVictoryConditionManager::DailyUpdate(const CTorDate& today, const CTorDate& endDate)
{
  // A game without an end date (defines never read) does not end by date.
  if (!m_Finished && endDate != CTorDate() && endDate <= today)
  {
    m_Finished = true;
    return true;
  }
  const CEventScope scope;
  // A faction holding nothing never wins, though the number be 0 (a state made before the defines were read).
  const int32_t toWin = std::max<int32_t>(m_ConditionsToWin, 1);
  int32_t winners = 0;
  for (ConditionList& chosen : m_Chosen)
  {
    int32_t count = 0;
    for (CVictoryCondition* condition : chosen)
    {
      // The tests go on after the game has finished, so the progress counts stay current.
      const bool holds = condition->GetTrigger().IsTrue(scope);
      if (holds)
      {
        ++count;
        // Must come before SetFulfilled overwrites the earlier answer. A condition holding from
        // day 5 to day 9 keeps day 5; if it lapses and holds again on day 12, the date becomes day
        // 12.
        if (!condition->IsFulfilled())
          condition->SetDate(today);
      }
      condition->SetFulfilled(holds);
    }
    if (count >= toWin)
      ++winners;
  }
  if (m_Finished || m_LoadedFinished || winners == 0)
    return false;
  // No winner is recorded: two factions on the same day finish the game once, as one does.
  m_Finished = true;
  return true;
}

const CVictoryConditionManager::ConditionList* CVictoryConditionManager::GetChosenConditions(
    const CFaction* faction) const
{
  const int32_t place = FindFaction(faction);
  // The pointer leads into m_Chosen, so it must not be kept across a call of ReadFactionAims.
  return place < 0 ? nullptr : &m_Chosen[static_cast<size_t>(place)];
}

int32_t CVictoryConditionManager::GetChosenCount(const CFaction* faction) const
{
  const ConditionList* chosen = GetChosenConditions(faction);
  return chosen == nullptr ? 0 : static_cast<int32_t>(chosen->size());
}

int32_t CVictoryConditionManager::GetFulfilledCount(const CFaction* faction) const
{
  const ConditionList* chosen = GetChosenConditions(faction);
  int32_t count = 0;
  if (chosen != nullptr)
    for (const CVictoryCondition* condition : *chosen)
      count += condition->IsFulfilled() ? 1 : 0;
  return count;
}

CString CVictoryConditionManager::GetProgressText(const CFaction* faction) const
{
  return CString((std::to_string(GetFulfilledCount(faction)) + "/" + std::to_string(GetChosenCount(faction))).c_str());
}

int32_t CVictoryConditionManager::FindFaction(const CFaction* faction) const
{
  // Null matches nothing, so a failed faction lookup can be passed straight in and gives -1.
  for (size_t place = 0; place < m_Factions.size(); ++place)
    if (faction != nullptr && m_Factions[place] == faction)
      return static_cast<int32_t>(place);
  return -1;
}

void CVictoryConditionManager::WriteMembers(ScriptWriter& writer) const
{
  for (size_t faction = 0; faction < m_Factions.size(); ++faction)
  {
    writer.WriteKey(KEYWORD_FACTION);
    writer.BeginBlock();
    // Two chosen conditions give five texts: name, date, name, date, tag. The tag must stay last,
    // since ReadMember finds the faction by the last text.
    for (const CVictoryCondition* condition : m_Chosen[faction])
    {
      writer.Write(condition->GetName());
      writer.Write(condition->GetDate().ToText());
    }
    writer.Write(m_Factions[faction]->GetTag());
    writer.EndBlock();
  }
  // A game loaded finished stays finished through the next save, or its victory test would come back.
  writer.WriteMember(KEYWORD_GAME_FINISHED, m_Finished || m_LoadedFinished);
}

void CVictoryConditionManager::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FACTION:
  {
    std::vector<CString> texts;
    ReadListElements(reader, [&texts](ScriptReader& in, int32_t)
    {
      CString text;
      if (in.ReadString(text))
        texts.push_back(text);
    });
    // A list without texts has no last element, and back() on an empty vector is undefined.
    if (texts.empty())
      return;
    SetFactionConditions(CIdeologyDataBase::GetInstance()->GetFactionByKey(texts.back()), texts);
    return;
  }
  // Kept apart from m_Finished because SetFactionConditions clears that flag for each faction
  // block read; this one survives whatever the order of the members.
  case KEYWORD_GAME_FINISHED: reader.ReadBool(m_LoadedFinished); return;
  default: return;
  }
}
