/*
 * Fills the amounts from script, matching each key against a table whose order is that of the
 * stockpile.
 */
#include "technology/investmentinitialcost.h"

#include "script/keywords.h"
#include "script/scriptreader.h"

namespace
{
// A key's position is its index in the amounts: KEYWORD_MONEY must stay at 2, where MONEY looks.
constexpr int32_t GOODS_KEYS[] = {KEYWORD_SUPPLIES, KEYWORD_FUEL,           KEYWORD_MONEY,      KEYWORD_CRUDE_OIL,
                                  KEYWORD_METAL,    KEYWORD_ENERGY,         KEYWORD_RARE_MATERIALS,
                                  KEYWORD_SATELLITES, KEYWORD_URANIUM,      KEYWORD_SPIES};
} // namespace

void CInvestmentInitialCost::ReadMember(ScriptReader& reader, int32_t key)
{
  for (size_t goods = 0; goods < std::size(GOODS_KEYS); ++goods)
    if (GOODS_KEYS[goods] == key)
    {
      reader.ReadFixedPoint(m_Amounts[goods]);
      return;
    }
  reader.SkipValue();
}
