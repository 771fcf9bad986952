// Test helper: the ideology database read from a text in the form of "ideologies.txt".
#pragma once

#include "politics/ideology.h"
#include "support/scriptio.h"

#include <string>

inline CIdeologyDataBase& LoadIdeologies(const std::string& text)
{
  CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  ideologies.Load(MakeReader(text, false, "ideologies.txt"));
  return ideologies;
}
