// CSpyCardDatabase: the spy actions by key (a card's name followed by its number), each with how many days it
// takes before a started card is carried out, and the card types a country may be given. The definitions of
// both come with espionage; until then they are added by their owners.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>
#include <vector>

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

  // In the order added; a type may be added twice.
  void AddCardType(const CString& type) { m_CardTypes.push_back(type); }
  const std::vector<CString>& GetCardTypes() const { return m_CardTypes; }
  // One card type for the country, drawn from the game generator (one draw, labelled with the location); the
  // empty text, without a draw, when there are no card types.
  CString GetRandomCardType(const CCountryTag& owner, const CString& location) const;

  void Clear()
  {
    m_Actions.clear();
    m_CardTypes.clear();
  }

private:
  std::map<CString, SSpyAction> m_Actions;
  std::vector<CString> m_CardTypes;
};
