// The trigger factory: the keyword table of the condition language and, for keys that are no condition
// keyword, the look-ups of definition names, scope words and the unit-count prefix, in their order. A row or
// look-up without a creator acts as an unknown key until its class is built.
#pragma once

#include "script/scripttoken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CGroupTrigger;
class CTrigger;
class ScriptReader;

// Whether the condition reads the value token after "=" or a block.
enum class ETriggerForm : uint8_t
{
  VALUE,
  BLOCK,
};

// A new condition for the member the reader stands on, not yet read.
using TriggerCreator = std::function<std::unique_ptr<CTrigger>(const ScriptReader& reader)>;

struct STriggerKeyword
{
  int32_t keyword;
  const char* className;
  ETriggerForm form;
  TriggerCreator create;
};

// The 171 rows, in the order of their keywords' texts.
const std::vector<STriggerKeyword>& GetTriggerKeywords();
// The row of a keyword id; null for an id that is no condition keyword.
const STriggerKeyword* FindTriggerKeyword(int32_t keyword);
// Replaces the creator of a keyword's row (a class as it is built, a test's double) and answers the one before;
// nothing for an id without a row.
TriggerCreator SetTriggerCreator(int32_t keyword, TriggerCreator create);

// The look-ups by name, in the order they are tried.
enum ETriggerLookup : int32_t
{
  TRIGGER_LOOKUP_GOVERNMENT_POSITION,
  TRIGGER_LOOKUP_BUILDING,
  TRIGGER_LOOKUP_IDEOLOGY,
  TRIGGER_LOOKUP_POLICY_GROUP,
  TRIGGER_LOOKUP_TECHNOLOGY,
  TRIGGER_LOOKUP_REGION,
  TRIGGER_LOOKUP_SUB_UNIT,
  TRIGGER_LOOKUP_LAW_GROUP,
  TRIGGER_LOOKUP_SCOPE_WORD,
  TRIGGER_LOOKUP_IDEA_GROUP,
  TRIGGER_LOOKUP_UNIT_COUNT,
  TRIGGER_LOOKUP_COUNT,
};

// A new condition for what the look-up found (the definition; the key token for a scope word or the prefix).
using TriggerLookupCreator = std::function<std::unique_ptr<CTrigger>(const void* found, const ScriptReader& reader)>;

struct STriggerLookup
{
  const char* className;
  // What the key names, null for nothing.
  std::function<const void*(const ScriptToken& key)> find;
  ETriggerForm form;
  TriggerLookupCreator create;
};

const std::vector<STriggerLookup>& GetTriggerLookups();
// The first look-up the key matches, and what it found; TRIGGER_LOOKUP_COUNT for none.
int32_t FindTriggerLookup(const ScriptToken& key, const void*& found);
// Replaces a look-up (its creator as its class is built, a test's double) and answers the one before; nothing
// outside the look-ups.
STriggerLookup SetTriggerLookup(int32_t lookup, STriggerLookup replacement);

// One member of a condition block: the condition of its key appended to the block and its value or block
// read. An unknown key, or a value of the wrong form, is logged and its value passed over whole.
void ReadTriggerMember(CGroupTrigger& block, ScriptReader& reader, int32_t key);
