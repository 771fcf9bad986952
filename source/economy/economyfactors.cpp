/*
 * Computes the modifier factors of countries and of their goods on first request and stores them
 * for repeated use. The constructor takes over the answers left by the previous object on the same
 * thread and resets those of countries whose modifier or stamp has changed; the destructor leaves
 * its own answers for the next one. Objects on one thread should therefore follow each other,
 * since one made while another lives finds nothing to take over. The per-country getters index
 * without a check, so HasCountry has to come first. The static functions do the arithmetic itself
 * and need no object.
 */
#include "economy/economyfactors.h"

#include "country/country.h"
#include "economy/economygoods.h"
#include "modifier/modifier.h"

#include <algorithm>
#include <cstddef>

namespace
{
// An unknown index falls back to the null template, so the factor functions need not test for a
// missing one.
const CEconomyGoodsTemplate& GoodsOf(int32_t index)
{
  const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(index);
  return goods != nullptr ? *goods : *CEconomyGoodsTemplateDataBase::GetNullTemplate();
}

// A missing modifier or an empty key counts as 0, which leaves a factor of 1 + value at 1.000.
CFixedPoint Value(const CModifier* modifier, const CString& key)
{
  return modifier != nullptr && !key.IsEmpty() ? modifier->GetValue(key) : CFixedPoint();
}
} // namespace

// The database and the goods count tell whether the stored goods entries still fit: the count is
// the row length of the flat array, and another database may number its goods differently.
struct CEconomyFactors::SKept
{
  const CEconomyGoodsTemplateDataBase* database = nullptr;
  int32_t goodsCount = 0;
  std::vector<SCountry> countries;
  std::vector<SGoods> goods;
};

CEconomyFactors::SKept& CEconomyFactors::Kept()
{
  // Each thread keeps its own answers, so handing them over needs no lock.
  thread_local SKept kept;
  return kept;
}

CEconomyFactors::CEconomyFactors()
{
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  m_Services = goods.FindTemplate("services");
  m_GoodsCount = std::max(goods.GetTemplateCount(), 0);
  // A country's answers depend only on its flexible values and the goods' keys: they are taken over from the last
  // factors while the values carry the stamp they were made under (no two sets ever share one).
  SKept& kept = Kept();
  if (kept.database == &goods && kept.goodsCount == m_GoodsCount)
  {
    m_Countries = std::move(kept.countries);
    m_Goods = std::move(kept.goods);
  }
  // Empties the store after the move, so the moved-out vectors cannot be taken a second time.
  kept = SKept();
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  const size_t count = static_cast<size_t>(std::max(countries.GetCountryCount(), 0));
  // Resizing keeps the entries taken over. Added countries start with a null modifier, so the test
  // below does not match them and they are filled in.
  m_Countries.resize(count);
  m_Goods.resize(count * static_cast<size_t>(m_GoodsCount));
  for (size_t index = 0; index < count; ++index)
  {
    // The null tag owns nothing: it keeps no modifier and so no factors.
    const CCountry* country = index > 0 ? countries.GetCountry(static_cast<int32_t>(index)) : nullptr;
    const CModifier* modifier = country != nullptr ? &country->GetGlobalModifier() : nullptr;
    const uint64_t stamp = modifier != nullptr ? modifier->GetFlexibleModifier().GetStamp() : 0;
    SCountry& entry = m_Countries[index];
    // Pointer and stamp must both match, since the same modifier object can hold changed values.
    // Countries without a modifier are always reset.
    if (modifier != nullptr && entry.modifier == modifier && entry.stamp == stamp)
      continue;
    // A fresh entry also clears the flags, so the old answers are not served again.
    entry = SCountry();
    entry.modifier = modifier;
    entry.stamp = stamp;
    // The country's row in the flat array: with 40 goods, country 3 begins at entry 120.
    const auto first = m_Goods.begin() + static_cast<std::ptrdiff_t>(index * static_cast<size_t>(m_GoodsCount));
    std::fill(first, first + m_GoodsCount, SGoods());
  }
}

// Moving the vectors hands the answers on without copying them. The goods count goes along because
// it is their row length.
CEconomyFactors::~CEconomyFactors()
{
  SKept& kept = Kept();
  kept.database = CEconomyGoodsTemplateDataBase::GetInstance();
  kept.goodsCount = m_GoodsCount;
  kept.countries = std::move(m_Countries);
  kept.goods = std::move(m_Goods);
}

const CString& CEconomyFactors::GetServiceShareKey()
{
  static const CString key("services_workers_percent");
  return key;
}

const CString& CEconomyFactors::GetDVIServicesKey()
{
  static const CString key("dvi_services_modifier");
  return key;
}

CFixedPoint CEconomyFactors::ModifierFactor(const CModifier* modifier, const CString& key)
{
  return CFixedPoint(1) + Value(modifier, key);
}

// Group and goods each give a factor of 1 + value, and 1 is added to their product. Values of
// 0.100 and 0.200 give 1 + 1.100 x 1.200 = 2.320, and with no modifiers the result is 2.000.
CFixedPoint CEconomyFactors::GoodsProductionFactor(const CModifier* modifier, int32_t goods)
{
  const CEconomyGoodsTemplate& templ = GoodsOf(goods);
  const CEconomyGoodsGroup* group = templ.GetGroup();
  // Both arms name a string, so the key is not copied.
  const CFixedPoint groupFactor =
      ModifierFactor(modifier, group != nullptr ? group->GetProvinceModifierKey() : GetEmptyString());
  return CFixedPoint(1) + groupFactor * ModifierFactor(modifier, templ.GetProvinceModifierKey());
}

// Here the bare values are multiplied, not the factors: 0.200 for the goods and 0.500 for the
// group give 1.100. If either is 0, or the goods have no group, the result is 1.000.
CFixedPoint CEconomyFactors::GoodsCountryFactor(const CModifier* modifier, int32_t goods)
{
  const CEconomyGoodsTemplate& templ = GoodsOf(goods);
  const CFixedPoint group =
      templ.GetGroup() != nullptr ? Value(modifier, templ.GetGroup()->GetCountryModifierKey()) : CFixedPoint();
  return CFixedPoint(1) + Value(modifier, templ.GetCountryModifierKey()) * group;
}

// Index 0 always answers false, because the constructor gives it no modifier.
bool CEconomyFactors::HasCountry(int32_t country) const
{
  return country >= 0 && static_cast<size_t>(country) < m_Countries.size() &&
         m_Countries[static_cast<size_t>(country)].modifier != nullptr;
}

// The index must lie within the country list. A separate flag marks the answer as made, because no
// value of the factor itself could stand for "not yet asked".
CFixedPoint CEconomyFactors::GetServiceShareFactor(int32_t country)
{
  SCountry& entry = m_Countries[static_cast<size_t>(country)];
  if (!entry.hasServiceShare)
  {
    entry.serviceShare = ModifierFactor(entry.modifier, GetServiceShareKey());
    entry.hasServiceShare = true;
  }
  return entry.serviceShare;
}

CFixedPoint CEconomyFactors::GetDVIServicesFactor(int32_t country)
{
  SCountry& entry = m_Countries[static_cast<size_t>(country)];
  if (!entry.hasDVIServices)
  {
    entry.dviServices = ModifierFactor(entry.modifier, GetDVIServicesKey());
    entry.hasDVIServices = true;
  }
  return entry.dviServices;
}

// Country 2 and goods 5 with 40 goods lie at 2 * 40 + 5 = 85. A goods index out of range would
// land in another country's row or past the end, so the callers test it first.
CEconomyFactors::SGoods& CEconomyFactors::GoodsEntry(int32_t country, int32_t goods)
{
  return m_Goods[static_cast<size_t>(country) * static_cast<size_t>(m_GoodsCount) + static_cast<size_t>(goods)];
}

CFixedPoint CEconomyFactors::GetGoodsProductionFactor(int32_t country, int32_t goods)
{
  const CModifier* modifier = m_Countries[static_cast<size_t>(country)].modifier;
  // Goods outside the table have no entry to store in, so the factor is worked out anew at each
  // call.
  if (goods < 0 || goods >= m_GoodsCount)
    return GoodsProductionFactor(modifier, goods);
  SGoods& entry = GoodsEntry(country, goods);
  if (!entry.hasProduction)
  {
    entry.production = GoodsProductionFactor(modifier, goods);
    entry.hasProduction = true;
  }
  return entry.production;
}

CFixedPoint CEconomyFactors::GetGoodsCountryFactor(int32_t country, int32_t goods)
{
  const CModifier* modifier = m_Countries[static_cast<size_t>(country)].modifier;
  if (goods < 0 || goods >= m_GoodsCount)
    return GoodsCountryFactor(modifier, goods);
  SGoods& entry = GoodsEntry(country, goods);
  // Both goods factors share one entry but have their own flags, so asking for one does not mark
  // the other as made.
  if (!entry.hasCountry)
  {
    entry.country = GoodsCountryFactor(modifier, goods);
    entry.hasCountry = true;
  }
  return entry.country;
}
