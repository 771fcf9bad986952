// Test helper: the on-action table answering each hook with two recording events while the helper lives, so a
// test sees which hooks its code raised, with which scope, and whether every event answered (FireAll) or the
// first alone (Fire). The table is emptied and the events deleted at the end; an id registry the helper had
// to start is shut down again.
#pragma once

#include "events/event.h"
#include "events/eventmanager.h"
#include "events/onactions.h"
#include "script/keywords.h"
#include "support/recordingeffect.h"
#include "support/scriptio.h"

#include <memory>
#include <string>
#include <vector>

class OnActionRecorder
{
public:
  struct SFired
  {
    CString name;
    bool all = false;
    CEventScope scope;
  };
  static constexpr uint32_t FIRST_EVENT_ID = 990001;

  explicit OnActionRecorder(const std::vector<std::string>& hooks = AllHooks())
  {
    m_OwnsRegistry = !IdRegistry::IsInitialized();
    if (m_OwnsRegistry)
      IdRegistry::SetIdBase(0, 0);
    std::string table;
    uint32_t id = FIRST_EVENT_ID;
    for (const std::string& hook : hooks)
    {
      table += hook + " = { 50 = " + std::to_string(id) + " 50 = " + std::to_string(id + 1) + " }\n";
      for (const bool again : {false, true})
      {
        const ScopedEffectRow row(KEYWORD_PRESTIGE, EEffectForm::VALUE, [this, hook, again](const ScriptReader&)
                                  { return std::make_unique<CRecord>(this, hook, again); });
        m_Events.push_back(std::make_unique<CEvent>());
        MakeReader("id = " + std::to_string(id++) + " immediate = { prestige = 1 }")->ReadObject(*m_Events.back());
      }
    }
    COnActionTable::Get()->Load(MakeReader(table));
  }
  ~OnActionRecorder()
  {
    COnActionTable::Get()->Clear();
    CEventManager::DestroyInstance();
    m_Events.clear();
    if (m_OwnsRegistry)
      IdRegistry::Shutdown();
  }
  OnActionRecorder(const OnActionRecorder&) = delete;
  OnActionRecorder& operator=(const OnActionRecorder&) = delete;

  static std::vector<std::string> AllHooks()
  {
    return {"on_daily", "on_daily_first", "on_hourly", "on_hourly_first", "update_defcon", "on_surrender",
            "on_province_controller_changed", "on_province_controller_changed_first", "on_encirclement",
            "on_battle_won", "on_battle_lost", "on_air_battle_won", "on_air_battle_lost", "on_naval_battle_won",
            "on_naval_battle_lost", "on_enemy_pride_sunk", "on_our_pride_sunk", "on_war", "on_war_first",
            "on_peace", "on_peace_first"};
  }
  // In firing order; one entry per raise of a hook.
  const std::vector<SFired>& GetFired() const { return m_Fired; }
  void Clear() { m_Fired.clear(); }

private:
  // The first event of a hook records the raise; the second marks it as one of every answering event.
  class CRecord : public CValueEffect
  {
  public:
    CRecord(OnActionRecorder* owner, std::string hook, bool again)
        : m_Owner(owner), m_Hook(std::move(hook)), m_Again(again)
    {
    }
    void Execute(CEventScope& scope, int32_t) const override
    {
      std::vector<SFired>& fired = m_Owner->m_Fired;
      if (m_Again)
      {
        if (!fired.empty() && fired.back().name == CString(m_Hook.c_str()))
          fired.back().all = true;
        return;
      }
      fired.push_back({CString(m_Hook.c_str()), false, scope});
      fired.back().scope.MakeOwnRoot();
    }

  private:
    OnActionRecorder* m_Owner;
    std::string m_Hook;
    bool m_Again;
  };

  bool m_OwnsRegistry = false;
  std::vector<std::unique_ptr<CEvent>> m_Events;
  std::vector<SFired> m_Fired;
};
