#include "effect/effectfactory.h"

#include "effect/effect.h"
#include "effect/floweffects.h"
#include "script/keywords.h"
#include "script/scripttoken.h"

#include <vector>

namespace
{
template <typename T> SEffectRow Row(EEffectForm form)
{
  return {[](const ScriptReader&) -> std::unique_ptr<CEffect> { return std::make_unique<T>(); }, form};
}

std::vector<SEffectRow> MakeRows()
{
  constexpr EEffectForm VALUE = EEffectForm::VALUE;
  constexpr EEffectForm BLOCK = EEffectForm::BLOCK;
  std::vector<SEffectRow> rows(TOKEN_LAST_KEYWORD + 1);
  auto set = [&rows](int32_t keyword, SEffectRow row) { rows[static_cast<size_t>(keyword)] = std::move(row); };
  set(KEYWORD_COUNTRY_EVENT, Row<CCountryEventEffect>(VALUE));
  set(KEYWORD_PROVINCE_EVENT, Row<CProvinceEventEffect>(VALUE));
  set(KEYWORD_RANDOM, Row<CRandomEffect>(BLOCK));
  set(KEYWORD_RANDOM_LIST, Row<CRandomListEffect>(BLOCK));
  set(KEYWORD_SET_COUNTRY_FLAG, Row<CSetCountryFlagEffect>(VALUE));
  set(KEYWORD_CLR_COUNTRY_FLAG, Row<CClrCountryFlagEffect>(VALUE));
  set(KEYWORD_SET_PROVINCE_FLAG, Row<CSetProvinceFlagEffect>(VALUE));
  set(KEYWORD_CLR_PROVINCE_FLAG, Row<CClrProvinceFlagEffect>(VALUE));
  set(KEYWORD_SET_GLOBAL_FLAG, Row<CSetGlobalFlagEffect>(VALUE));
  set(KEYWORD_CLR_GLOBAL_FLAG, Row<CClrGlobalFlagEffect>(VALUE));
  set(KEYWORD_SET_VARIABLE, Row<CSetVariableEffect>(BLOCK));
  set(KEYWORD_CHANGE_VARIABLE, Row<CChangeVariableEffect>(BLOCK));
  return rows;
}

std::vector<SEffectRow>& Rows()
{
  static std::vector<SEffectRow> rows = MakeRows();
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
