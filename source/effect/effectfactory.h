// The effect factory's table: for each keyword of the effect language the creator of its class and whether
// the statement's value is a plain value or a block. Rows arrive as their classes are built; a keyword without
// one is an unknown effect-type.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CEffect;
class ScriptReader;

enum class EEffectForm : uint8_t
{
  VALUE,
  BLOCK,
};

struct SEffectRow
{
  // A new effect for the statement the reader stands on, not yet read.
  std::function<std::unique_ptr<CEffect>(const ScriptReader& reader)> create;
  EEffectForm form = EEffectForm::VALUE;
};

// The row of a keyword id; null for one without a creator.
const SEffectRow* FindEffectRow(int32_t keyword);
// Replaces the row of a static keyword (a class as it is built, a test's double) and answers the one before;
// nothing for an id outside the static keywords.
SEffectRow SetEffectRow(int32_t keyword, SEffectRow row);
