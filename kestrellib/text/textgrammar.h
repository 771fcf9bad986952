// STextGrammar: the grammar a caller asks a localised text for, and the selector of one form of a text key.
#pragma once

#include <cstdint>

struct STextGrammar
{
  // The column of the localisation tables: 0 the key itself, 1 English, 2 French, ...
  int32_t language = 0;
  // 0 singular, 1 plural.
  int32_t number = 0;
  // 0 subject, 1 direct object, 2 indirect object.
  int32_t grammaticalCase = 0;
  // 0 masculine, 1 feminine, 2 neuter.
  int32_t gender = 0;

  // How well a form's selector fits the requested grammar; language counts most, then number, case, gender.
  static int32_t Score(const STextGrammar& requested, const STextGrammar& candidate);
};
