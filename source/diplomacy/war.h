// CWar: a war, running or ended, as far as the game state keeps it so far: its name and its two sides.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "country/countrytag.h"

class CWar
{
public:
  explicit CWar(const CString& name) : m_Name(name) {}
  CWar(const CWar&) = delete;
  CWar& operator=(const CWar&) = delete;
  virtual ~CWar() = default;

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  const CList<CCountryTag>& GetAttackers() const { return m_Attackers; }
  const CList<CCountryTag>& GetDefenders() const { return m_Defenders; }
  void AddAttacker(const CCountryTag& tag) { m_Attackers.Append(tag); }
  void AddDefender(const CCountryTag& tag) { m_Defenders.Append(tag); }
  void RemoveAttacker(const CCountryTag& tag) { m_Attackers.Remove(tag); }
  void RemoveDefender(const CCountryTag& tag) { m_Defenders.Remove(tag); }

private:
  CString m_Name;
  CList<CCountryTag> m_Attackers;
  CList<CCountryTag> m_Defenders;
};
