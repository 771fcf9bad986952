// A country's research set as text, "key speed; " for each technology in index order, for comparing machines.
#pragma once

#include "country/country.h"
#include "technology/technology.h"

#include <string>

inline std::string ResearchSetText(const CCountry& country)
{
  std::string text;
  for (const auto& [index, speed] : country.GetResearch())
    text += std::string(CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(index)->GetKey().GetCharPtr()) + " " +
            std::to_string(speed) + "; ";
  return text;
}
