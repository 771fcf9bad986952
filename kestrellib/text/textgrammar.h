// STextGrammar: the grammar a caller asks a localised text for, and the selector of one form of a text key.
#pragma once

#include "core/string.h"

#include <cstdint>

enum ETextNumber : int32_t
{
  TEXT_SINGULAR = 0,
  TEXT_PLURAL = 1,
};

enum ETextCase : int32_t
{
  TEXT_SUBJECT = 0,
  TEXT_DIRECT_OBJECT = 1,
  TEXT_INDIRECT_OBJECT = 2,
};

enum ETextGender : int32_t
{
  TEXT_MASCULINE = 0,
  TEXT_FEMININE = 1,
  TEXT_NEUTER = 2,
};

struct STextGrammar
{
  // The column of the localisation tables: 0 the key itself, 1 English, 2 French, ...
  int32_t language = 0;
  // ETextNumber.
  int32_t number = 0;
  // ETextCase.
  int32_t grammaticalCase = 0;
  // ETextGender.
  int32_t gender = 0;

  // One tag name ("PLURAL", "FEMININE", "DIRECT_OBJECT", ...), compared exactly; other names change nothing.
  // A tag never sets the language.
  void ParseTag(const CString& name);
  // Tags separated by "|", applied in order from all zero.
  static STextGrammar FromTags(const CString& text);
  // The fields other than zero, in the order number, gender, case, joined by "|".
  CString ToText() const;

  // How well a form's selector fits the requested grammar; language counts most, then number, case, gender.
  static int32_t Score(const STextGrammar& requested, const STextGrammar& candidate);

  friend bool operator==(const STextGrammar&, const STextGrammar&) = default;
};

// The empty text outside each table.
CString GetNumberName(int32_t number);
CString GetCaseName(int32_t grammaticalCase);
CString GetGenderName(int32_t gender);
