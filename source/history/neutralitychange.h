// CNeutralityChange: a country's neutrality after a change that is recorded in its history (keyword
// "neutrality"). Recorded only, so far: applying it changes nothing, and no history file reads it yet.
#pragma once

#include "core/fixedpoint.h"
#include "history/historycontainer.h"
#include "script/keywords.h"

class CNeutralityChange : public CHistoryEntry
{
public:
  explicit CNeutralityChange(CFixedPoint neutrality) : CHistoryEntry(KEYWORD_NEUTRALITY), m_Neutrality(neutrality) {}
  CFixedPoint GetNeutrality() const { return m_Neutrality; }
  void Apply(bool) override {}

private:
  CFixedPoint m_Neutrality;
};
