// CSpyCardDatabase: the spy actions by key (a card's name followed by its number), each with how many days it
// takes before a started card is carried out. The actions' definitions come with espionage; until then they
// are added by their owners.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <map>

class CSpyCardDatabase
{
public:
  struct SSpyAction
  {
    CString key;
    int32_t days = 0;
  };

  // Created on first use.
  static CSpyCardDatabase& AccessInstance();
  static void DestroyInstance();

  // Null for a key no action has.
  const SSpyAction* FindAction(const CString& key) const;
  // A second action of the key replaces the first.
  void AddAction(const CString& key, int32_t days);
  void Clear() { m_Actions.clear(); }

private:
  std::map<CString, SSpyAction> m_Actions;
};
