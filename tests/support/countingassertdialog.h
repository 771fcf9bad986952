// Test helper: an assertion box that lets every failure go on and keeps the texts it was shown.
#pragma once

#include "core/assert.h"

#include <string>
#include <vector>

class CountingAssertDialog : public AssertDialog
{
public:
  bool IsAvailable() override { return true; }
  EAssertAnswer Ask(const std::string&, const std::string& text) override
  {
    texts.push_back(text);
    return EAssertAnswer::IGNORE;
  }
  std::vector<std::string> texts;
};
