// CPlayer: one player of the session as the game state lists it: name, machine, country, ping date and the
// areas of government the AI runs for the player (automation).
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>

class CPlayer
{
public:
  // The areas of government the AI can run for a player, indexes of the automation flags.
  enum EAutomationArea : int32_t
  {
    AUTOMATION_FOREIGN_POLICY = 0,
    AUTOMATION_PRODUCTION = 1,
    AUTOMATION_TECHNOLOGY = 2,
    AUTOMATION_POLITICS = 3,
    AUTOMATION_ESPIONAGE = 4,
    AUTOMATION_DEPLOYMENT = 5,
    AUTOMATION_ECONOMY = 6,
    AUTOMATION_NUCLEAR = 7,
    AUTOMATION_AREA_COUNT = 8,
  };
  // The economy screen's slider automation: 0 manual, then military build-up, military maintenance,
  // infrastructure and research.
  static constexpr int32_t MAX_SLIDERS_AUTOMATION = 4;

  // The empty entry: no name, no machine (-1), the null country.
  CPlayer() = default;
  CPlayer(const CString& name, int32_t machineId) : m_Name(name), m_MachineId(machineId) {}

  // Entries of the player list are told apart by their machine.
  bool operator==(const CPlayer& other) const { return m_MachineId == other.m_MachineId; }

  const CTorDate& GetLastPing() const { return m_LastPing; }
  void SetLastPing(const CTorDate& date) { m_LastPing = date; }
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  int32_t GetMachineId() const { return m_MachineId; }
  void SetMachineId(int32_t machineId) { m_MachineId = machineId; }
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& tag) { m_Country = tag; }
  // For the local player: events fired for the player's country open their window.
  bool IsFirst() const { return m_First; }
  void SetFirst(bool first) { m_First = first; }
  // Whether the chat window sends to this player.
  bool IsChatTarget() const { return m_ChatTarget; }
  void SetChatTarget(bool target) { m_ChatTarget = target; }
  // 0 to MAX_SLIDERS_AUTOMATION; other values are ignored.
  int32_t GetSlidersAutomation() const { return m_SlidersAutomation; }
  void SetSlidersAutomation(int32_t setting);
  // While set, the daily update balances the stockpile sliders of the player's country.
  bool IsStockSlidersAutomated() const { return m_StockSlidersAutomation; }
  void SetStockSlidersAutomated(bool automated) { m_StockSlidersAutomation = automated; }
  bool IsTradeAutomated() const { return m_TradeAutomation; }
  void SetTradeAutomated(bool automated) { m_TradeAutomation = automated; }

  // What the player asks of the production sliders; positive asks the AI's balancing for it.
  int32_t GetSliderRequest() const { return m_SliderRequest; }
  void SetSliderRequest(int32_t request) { m_SliderRequest = request; }
  // 1 when the AI runs the area, 0 when the player does; 0 for an index outside the areas.
  int32_t GetAutomation(int32_t area) const;
  // Sets the flag only for an area index and a value of 0 or 1; anything else changes nothing.
  void SetAutomation(int32_t area, int32_t value);

private:
  CTorDate m_LastPing;
  CString m_Name;
  int32_t m_MachineId = -1;
  CCountryTag m_Country;
  bool m_First = false;
  bool m_ChatTarget = true;
  int32_t m_SlidersAutomation = 0;
  bool m_StockSlidersAutomation = false;
  bool m_TradeAutomation = false;
  int32_t m_SliderRequest = 0;
  std::array<int32_t, AUTOMATION_AREA_COUNT> m_Automation{};
};
