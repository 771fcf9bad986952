// The ministers of a country AI: one agent per area of government, made, started, ticked, stopped and
// deleted by the country's CTorAI. Each names its owner. The foreign minister has its own file; the technology
// minister's day is in aitechminister.cpp; the others' daily work is not built yet: their ticks do nothing.
#pragma once

#include "ai/aiagent.h"
#include "core/array.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CCountry;
class CTechnology;
class CTorAI;

// What every minister shares: the object that owns it, and a start that subscribes to its event categories
// and arms its first tick within a few passes from the AI's own generator, so that the ministers of many
// countries spread over the passes.
class CAIMinister : public CAIAgent
{
public:
  CTorAI* GetOwnerAI() const { return m_Owner; }

  void Start() override;
  // Unsubscribes, then the agent's shutdown.
  void Shutdown() override;

protected:
  // The wars, the unit events 24 to 27 and the controller changes, in the order subscribed.
  static constexpr std::initializer_list<int32_t> FRONT_CATEGORIES = {19, 20, 24, 25, 26, 27, 22};
  // The first tick falls on one of the first startTicks passes.
  static constexpr int32_t START_TICKS = 3;

  CAIMinister(CTorAI& owner, std::initializer_list<int32_t> categories, int32_t startTicks);
  // The game's hour is the country's own for a minister whose work falls its index plus the offset into the day,
  // so that the countries' ministers do not all work in one pass.
  bool IsOwnHour(int32_t offset) const;

private:
  CTorAI* m_Owner;
  std::vector<int32_t> m_Categories;
  int32_t m_StartTicks;
};

class CAIEspionageMinister : public CAIMinister
{
public:
  explicit CAIEspionageMinister(CTorAI& owner) : CAIMinister(owner, FRONT_CATEGORIES, 10) {}

  // It has no work of its own: it only stays due.
  void OnTick() override { RequestTick(); }
  // The country's status towards some faction's leader holds an alignment.
  bool IsAligningToFaction() const;
};

class CAITechMinister : public CAIMinister
{
public:
  explicit CAITechMinister(CTorAI& owner) : CAIMinister(owner, {AI_RESEARCH_WITHDRAWN}, START_TICKS) {}

  // Every pass: the weights rebuilt at the first tick and at each month's first; once a day, at the country's
  // own hour, the research script is handed the budget left free by the research under way.
  void OnTick() override;
  // The country's own research is stopped by command.
  void OnResearchWithdrawn(CCountry* country, CTechnology* technology) override;
  // A real technology that the country may research and does not research yet.
  bool CanResearch(const CTechnology* technology) const;
  // From the country's armed forces: each technology its sub-units' types name adds 1.0 (one that upgrades
  // units) or 0.3 to its own weight, shares of the sum (all 0 for no sum); only those the country may research.
  void RebuildTechWeights();
  // The same walk by the technologies' folders, 1.0 or 0.2, with no research test; all 1.0 for no sum.
  void RebuildFolderWeights();

  // Handed to the research script; both true at construction.
  bool IsFirstScriptFlagSet() const { return m_FirstScriptFlag; }
  bool IsSecondScriptFlagSet() const { return m_SecondScriptFlag; }
  void SetSecondScriptFlag(bool set) { m_SecondScriptFlag = set; }
  // The research script's weights, per technology and per technology folder (index + 1); empty until the
  // minister's monthly rebuild fills them.
  CArray<float>& GetTechWeights() { return m_TechWeights; }
  CArray<float>& GetFolderWeights() { return m_FolderWeights; }

private:
  // The day of the month (from 0) at the previous tick.
  int32_t m_LastDayOfMonth = -1;
  bool m_FirstScriptFlag = true;
  bool m_SecondScriptFlag = true;
  CArray<float> m_TechWeights;
  CArray<float> m_FolderWeights;
};

class CAIPoliticsMinister : public CAIMinister
{
public:
  explicit CAIPoliticsMinister(CTorAI& owner) : CAIMinister(owner, {}, START_TICKS) {}

  // Every pass; once a day, at the country's own hour, the politics script runs, after the vacant posts are
  // filled on the 1st, 8th, 15th, 22nd and 29th.
  void OnTick() override;
  // Each vacant post from the first is offered, by command, the first of the country's possible ministers who
  // may hold it and shares the ruling ideology, else the last who shares its group, else the first who may hold
  // it. Each post is judged on the country as it stands: two may be offered the same minister.
  void FillVacantPosts();
  // The country of the tag would keep its capital: no enemy of this country holding land has its acting capital
  // on the capital's continent, and no province of that country next to the capital is controlled by one at war
  // with it. A country without a capital has none to keep.
  bool IsCapitalSafeToLiberate(const CCountryTag& tag) const;
};

class CAIEconomyMinister : public CAIMinister
{
public:
  explicit CAIEconomyMinister(CTorAI& owner) : CAIMinister(owner, {}, START_TICKS) {}
  // The minister of the country's AI object on this machine; null where no AI runs the country here.
  static CAIEconomyMinister* Of(const CCountry& country);

  // Every pass; once a day, at the country's own hour: on the 1st and the 31st a computer's country asks the
  // script for its best economic priority, posted to the country's sliders when it changes (one of no slider
  // level as 0), then the building investment's focus decides: factories by the country's own choice, special or
  // nuclear buildings by the scripts, with the construction budget when there is one.
  void OnTick() override;
  // The script's last answer; 0 before one and after a failed call. Kept here, on the machine that runs the AI.
  int32_t GetBestPriority() const { return m_BestPriority; }

  // The automatic factory construction's calls in a row that waited for a larger budget. Only the machine that
  // runs the AI counts them, so they stay out of the country's synchronised state and are not saved.
  int32_t GetConstructionWaitDays() const { return m_ConstructionWaitDays; }
  void SetConstructionWaitDays(int32_t days) { m_ConstructionWaitDays = days; }

private:
  int32_t m_ConstructionWaitDays = 0;
  int32_t m_BestPriority = 0;
};
