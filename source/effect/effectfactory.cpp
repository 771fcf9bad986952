#include "effect/effectfactory.h"

#include "effect/effect.h"
#include "script/scripttoken.h"

#include <vector>

namespace
{
std::vector<SEffectRow>& Rows()
{
  static std::vector<SEffectRow> rows(TOKEN_LAST_KEYWORD + 1);
  return rows;
}
} // namespace

const SEffectRow* FindEffectRow(int32_t keyword)
{
  if (keyword < 0 || keyword > TOKEN_LAST_KEYWORD)
    return nullptr;
  const SEffectRow& row = Rows()[static_cast<size_t>(keyword)];
  return row.create ? &row : nullptr;
}

SEffectRow SetEffectRow(int32_t keyword, SEffectRow row)
{
  if (keyword < 0 || keyword > TOKEN_LAST_KEYWORD)
    return {};
  std::swap(Rows()[static_cast<size_t>(keyword)], row);
  return row;
}
