// CNeutralityChange: a country's neutrality after a change that is recorded in its history (keyword
// "neutrality"). Applying and reading it come with the history files.
#pragma once

#include "core/fixedpoint.h"
#include "history/historycontainer.h"
#include "script/keywords.h"

class CNeutralityChange : public CHistoryEntry
{
public:
  explicit CNeutralityChange(CFixedPoint neutrality) : CHistoryEntry(KEYWORD_NEUTRALITY), m_Neutrality(neutrality) {}
  CFixedPoint GetNeutrality() const { return m_Neutrality; }

private:
  CFixedPoint m_Neutrality;
};
