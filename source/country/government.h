// The changes of a country's political set-up that commands, decisions and effects share: laws, ideas and
// policies by their group, what a change costs, the history a tag change hands over, the entries of the
// "ministers" member and the fixed-point lists of the country's records.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <vector>

class CCountry;
class CHistoryContainer;
class CPoliticsChoice;
class CPoliticsGroup;
class ScriptReader;
class ScriptWriter;

// The choice takes the group's place in the country; the caller passes a choice of the group.
void SetLaw(CCountry& country, const CPoliticsGroup& group, const CPoliticsChoice& law);
void SetNIdea(CCountry& country, const CPoliticsGroup& group, const CPoliticsChoice& idea);
void SetPolicy(CCountry& country, const CPoliticsGroup& group, const CPoliticsChoice& policy);

// A change costs nothing, for computer and human countries alike; the cost is also stored in cost.
CFixedPoint GetLawChangeCost(const CCountry& country, CFixedPoint& cost, const CPoliticsChoice& law);
CFixedPoint GetNIdeaChangeCost(const CCountry& country, CFixedPoint& cost, const CPoliticsChoice& idea);
CFixedPoint GetPolicyChangeCost(const CCountry& country, CFixedPoint& cost, const CPoliticsChoice& policy);

// The tag change: the country's history becomes the other's entries, in order, under the other's date; the
// other is left empty.
void SetHistory(CCountry& country, CHistoryContainer& other);

// One entry of "ministers": a saved id adds the minister of that number to those the country may appoint
// (an id of no minister is passed over); a definition (the number with a block) is read into the country's
// historical minister of that number, made when there is none, and raises the highest minister number.
void ReadPossibleMinister(CCountry& country, uint32_t number);
void ReadHistoricalMinister(CCountry& country, ScriptReader& reader, uint32_t number);
// The highest number a minister definition has carried; 1 before any. It only grows.
uint32_t GetHighestMinisterNumber();
void ResetHighestMinisterNumber();

// key={ a b c } in text, without the blanks in binary; an empty list writes nothing, so it reads back empty.
void WriteFixedPointList(ScriptWriter& writer, int32_t key, const std::vector<CFixedPoint>& values);
