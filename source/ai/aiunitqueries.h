// The theatre agents' questions about units, battles, provinces and wars that the unit, province and country
// classes do not answer themselves; kept here rather than in their headers, which most of the game includes.
#pragma once

#include "core/scratchlease.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CCountry;
class COwnerArea;
class CProvince;
class CProvinceTemplate;
class CSupplierArea;
class CUnit;
template <typename T> class CList;

namespace ai
{
// One of the unit's battles lets it move away: a land, air or bombing battle always, a naval one once it has run
// four hours.
bool CanLeaveCombat(const CUnit& unit);
// A sea province that is no lake.
bool IsOpenSea(const CProvinceTemplate* shape);
// The other country is not the country itself, and the two are at war, or either is the rebels.
bool IsAtWarOrRebel(const CCountry& country, const CCountryTag& other);
// Land units, and land units of more than one sub-unit, standing in the province.
int32_t CountArmiesIn(const CProvince* province);
int32_t CountDivisionsIn(const CProvince* province);
// The country's answers to IsFriend (with access) by tag index, each asked once: for a pass's walks, which do not
// change the relations.
class CFriendAnswers
{
public:
  explicit CFriendAnswers(const CCountry& country) : m_Country(country) {}
  bool IsFriend(const CCountryTag& tag);

private:
  const CCountry& m_Country;
  // 0 not asked yet, 1 no, 2 yes; by country index, filled at the first question. Every land pass asks: the block
  // is the thread's.
  struct SAnswers
  {
    void Reset() { filled = false; }
    std::vector<int8_t> answers;
    bool filled = false;
  };
  TScratchLease<SAnswers> m_Answers;
};
// The land units standing in the province of countries that are no friend of the country (IsFriend with access),
// read from the province's count of its units by country; with the answers given, each friend asked once.
int32_t CountHostileArmiesIn(const CCountry& country, const CProvince& province);
int32_t CountHostileArmiesIn(const CProvince& province, CFriendAnswers& friends);
// The country's units in its list's order, read from its roster, which holds them without the list's nodes: a
// walk over them waits for no node, and can ask for the units' own lines a few units ahead.
std::vector<CUnit*> UnitsInListOrder(const CCountry& country);
// The same into the vector given, for a walk that keeps its block.
void UnitsInListOrder(const CCountry& country, std::vector<CUnit*>& units);
// The transport capacity of all the country's units (GetTotalTransportCapacity of its list), read in the roster's
// order with the units' aggregate types asked for a few units on: a walk of the list waits for every node and type.
int32_t TotalTransportCapacity(const CCountry& country);
// The regiments of all the country's units (GetTotalNumOfRegiments of its list), read in the roster's order.
int32_t TotalRegiments(const CCountry& country);
// The valid areas of the list hold more than one province between them; the walk stops at the second.
bool HoldMoreThanOneProvince(const CList<COwnerArea*>& areas);
// The same of the group's areas: every agent asks it of the groups of its theatre's areas, whose first list
// nodes and areas lie apart. The answers are kept on the thread while no group's list changes
// (GetSupplierAreaEdits) and the area search serial, which every change of an area's provinces moves, stands.
bool HoldMoreThanOneProvince(const CSupplierArea& group);
// CProvince::IsFrontProvince(false): the province faces land of an enemy of its controller. Every agent asks it of
// its headquarters' place every hour: the answers are kept on the thread while the area search serial (every
// owner, controller and graph change) and the relations' flags and ties stand, which is all the question reads.
bool IsFrontPlace(const CProvince& province);
} // namespace ai
