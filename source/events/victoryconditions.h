// The victory conditions of the factions: read once from "faction_aims.txt", a fixed number chosen per faction at
// the start of a game (the primary ones first, the rest drawn), tested every day, and the game finished when a
// faction holds enough of its chosen ones or the defines' end date comes.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "script/persistent.h"
#include "trigger/grouptrigger.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFaction;
class CSession;
class ScriptReader;
class ScriptWriter;

class CVictoryCondition : public CPersistent
{
public:
  explicit CVictoryCondition(const CString& name) : m_Name(name) {}

  // The key within its faction's block; the condition's identity there.
  const CString& GetName() const { return m_Name; }
  // An empty block holds.
  const CAndTrigger& GetTrigger() const { return m_Trigger; }
  // When it last began to hold; 1.1.1 until then.
  const CTorDate& GetDate() const { return m_Date; }
  void SetDate(const CTorDate& date) { m_Date = date; }
  bool IsFulfilled() const { return m_Fulfilled; }
  void SetFulfilled(bool fulfilled) { m_Fulfilled = fulfilled; }
  bool IsChosen() const { return m_Chosen; }
  void SetChosen(bool chosen) { m_Chosen = chosen; }
  bool IsPrimary() const { return m_Primary; }

  // "trigger", "primary"; other keys are passed over.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CString m_Name;
  CAndTrigger m_Trigger;
  CTorDate m_Date;
  bool m_Fulfilled = false;
  bool m_Chosen = false;
  bool m_Primary = false;
};

class CVictoryConditionManager : public CPersistent
{
public:
  using ConditionList = std::vector<CVictoryCondition*>;

  CVictoryConditionManager(int32_t conditionCount, int32_t conditionsToWin);
  ~CVictoryConditionManager() override;

  // How many conditions each faction gets, and how many of them win.
  int32_t GetConditionCount() const { return m_ConditionCount; }
  int32_t GetConditionsToWin() const { return m_ConditionsToWin; }

  // "faction_aims.txt", in place of what was read before: per faction key a block of conditions, each a block
  // with "trigger" and "primary". A key naming no faction is reported with its file and line and its block
  // skipped, as is a condition that is no block.
  void ReadFactionAims(ScriptReader& reader);

  // A new game: neither finished nor finished in the save it came from.
  void ClearFinished();
  // Nothing of a game kept: no chosen condition, no date, not fulfilled, not finished. The conditions stay.
  void ResetGame();
  // Sets the chosen flags of every faction's conditions: the primary ones first in file order, the rest drawn
  // from the synchronised generator. The chosen lists follow from SetFactionConditions.
  void ChooseConditions();
  // Per faction the name and date text of each condition whose chosen flag is set, in file order.
  std::vector<CString> GetChosenTexts(size_t faction) const;
  // One command per real faction with those texts, so that the host's choice holds on every machine.
  void SendChosenConditions(CSession& session) const;
  // The faction's chosen conditions become those the texts name, in pairs of name and date text (a trailing
  // odd text is passed over, as are names the faction does not have). A faction outside the manager changes
  // nothing but the finished flag, which every call clears.
  void SetFactionConditions(const CFaction* faction, const std::vector<CString>& texts);

  // The daily test. At the end date (once) the game finishes and nothing is tested that day; otherwise each
  // chosen condition is tested on an empty scope, and the first faction holding the number to win finishes the
  // game unless it is finished or its save was. True on the day the game finished: the caller tells the player.
  bool DailyUpdate(const CTorDate& today, const CTorDate& endDate);

  // Null for a faction outside the manager.
  const ConditionList* GetChosenConditions(const CFaction* faction) const;
  int32_t GetChosenCount(const CFaction* faction) const;
  int32_t GetFulfilledCount(const CFaction* faction) const;
  // "fulfilled/chosen", as the views show it.
  CString GetProgressText(const CFaction* faction) const;

  // The factions in file order; the conditions of the one at a place.
  const std::vector<const CFaction*>& GetFactions() const { return m_Factions; }
  const std::vector<std::unique_ptr<CVictoryCondition>>& GetConditions(size_t faction) const
  {
    return m_All[faction];
  }
  bool IsFinished() const { return m_Finished; }
  bool IsLoadedFinished() const { return m_LoadedFinished; }

  // Per faction "faction" and the list of chosen names and dates closed by the faction's key; "game_finished".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // The place of the faction; -1 outside the manager.
  int32_t FindFaction(const CFaction* faction) const;

  int32_t m_ConditionCount;
  int32_t m_ConditionsToWin;
  std::vector<const CFaction*> m_Factions;
  std::vector<ConditionList> m_Chosen;
  std::vector<std::vector<std::unique_ptr<CVictoryCondition>>> m_All;
  bool m_Finished = false;
  bool m_LoadedFinished = false;
};
