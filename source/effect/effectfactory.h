// The effect factory's table: for each keyword of the effect language the class it makes, the form of its
// value (the letters N, I, B, W, F, T, D, S, O and K) and its creator, and for keys that are no keyword the
// look-ups of definition names in their order. A row whose class is not built yet makes a pending effect,
// which drops its value and does nothing, so that the data files read cleanly.
#pragma once

#include "effect/effect.h"
#include "trigger/definitionfinders.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ScriptReader;

// How the statement's value is read: a plain value (every letter but K) or a block (K).
enum class EEffectForm : uint8_t
{
  VALUE,
  BLOCK,
};

struct SEffectRow
{
  // A new effect for the statement the reader stands on, not yet read; null for a keyword that makes nothing.
  std::function<std::unique_ptr<CEffect>(const ScriptReader& reader)> create;
  EEffectForm form = EEffectForm::VALUE;
};

// A keyword of the table: its class (null for the keywords that make nothing) and its value's letter.
struct SEffectKeyword
{
  int32_t keyword;
  const char* className;
  char valueForm;
};

// The 141 keywords that make a class and the two that make nothing, in the table's order.
const std::vector<SEffectKeyword>& GetEffectKeywords();
// The row of a keyword id; null for one outside the table.
const SEffectRow* FindEffectRow(int32_t keyword);
// Replaces the row of a static keyword (a class as it is built, a test's double) and answers the one before;
// nothing for an id outside the static keywords.
SEffectRow SetEffectRow(int32_t keyword, SEffectRow row);

// A look-up of a key by the definition it names, in the order they are tried.
struct SEffectLookup
{
  const char* className;
  EDefinitionKind kind;
  char valueForm;
  // A new effect for the definition found.
  std::function<std::unique_ptr<CEffect>(const void* found, const ScriptReader& reader)> create;
};

const std::vector<SEffectLookup>& GetEffectLookups();
// The first look-up the key matches and what it found; null for none.
const SEffectLookup* FindEffectLookup(const ScriptToken& key, const void*& found);

// The stand-in of a class still to be built: it drops its value (a block whole), describes as empty and runs
// nothing.
class CPendingEffect : public CEffect
{
public:
  explicit CPendingEffect(const char* className) : m_ClassName(className) {}
  const char* GetClassName() const { return m_ClassName; }

private:
  const char* m_ClassName;
};
