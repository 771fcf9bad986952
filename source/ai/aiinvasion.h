// CAIInvasion: the agent of a naval invasion, as far as the country AI's invasion planning reads it: the
// armies, fleets and air units it has gathered.
#pragma once

#include "ai/aiagent.h"

class CAIInvasion : public CAIAgent
{
public:
  explicit CAIInvasion(CCountryTag country) : CAIAgent(country) {}

  bool IsInvasion() const override { return true; }
  CList<CUnit*>* GetArmyList() override { return &m_Armies; }
  CList<CUnit*>* GetFleetList() override { return &m_Fleets; }
  CList<CUnit*>* GetAirList() override { return &m_Air; }
  // Planned by the country AI for itself, while it had full control: it goes when the country turns out to be the
  // player's, as the agents made for full control do; one planned for a player's unit AI stays.
  bool IsMadeForFullControl() const { return m_MadeForFullControl; }
  void SetMadeForFullControl(bool made) { m_MadeForFullControl = made; }

private:
  bool m_MadeForFullControl = false;
  CList<CUnit*> m_Armies;
  CList<CUnit*> m_Fleets;
  CList<CUnit*> m_Air;
};
