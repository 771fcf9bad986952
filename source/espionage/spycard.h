// CSpyCard: a spy card of a country: its card type, its display name ("name/code name"), the country it is
// placed in ("---" for none) and the day it was placed, saved with the country's cards as parallel lists in
// the block "spy_card". The card types and their actions come with espionage.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <memory>
#include <vector>

class ScriptReader;
class ScriptWriter;

class CSpyCard
{
public:
  // The mission of the owner's spy record toward the country a card is placed in.
  static constexpr int32_t PLACED_MISSION = 14;

  explicit CSpyCard(const CString& type) : m_Type(type) {}

  const CString& GetType() const { return m_Type; }
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  const CCountryTag& GetTarget() const { return m_Target; }
  const CTorDate& GetDate() const { return m_Date; }
  void Place(const CCountryTag& target, const CTorDate& date)
  {
    m_Target = target;
    m_Date = date;
  }
  // Gives a new card its owner's name, skill and picture; nothing until espionage's card rules come.
  void Randomise(const CCountryTag&) {}

  // The block of a country's cards: one list per attribute, entry i of each belonging to card i.
  static void WriteCards(ScriptWriter& writer, const std::vector<std::unique_ptr<CSpyCard>>& cards);
  // The cards of such a block, in order. A target that names no country is reported and leaves the card
  // unplaced; entries past the card types are reported and left out.
  static std::vector<std::unique_ptr<CSpyCard>> ReadCards(ScriptReader& reader);

private:
  CString m_Type;
  CString m_Name;
  CCountryTag m_Target = NULL_COUNTRY_TAG;
  CTorDate m_Date;
};
