#include "economy/economyfactors.h"

#include "country/country.h"
#include "economy/economygoods.h"
#include "modifier/modifier.h"

#include <algorithm>

namespace
{
const CEconomyGoodsTemplate& GoodsOf(int32_t index)
{
  const CEconomyGoodsTemplate* goods = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(index);
  return goods != nullptr ? *goods : *CEconomyGoodsTemplateDataBase::GetNullTemplate();
}

CFixedPoint Value(const CModifier* modifier, const CString& key)
{
  return modifier != nullptr && !key.IsEmpty() ? modifier->GetValue(key) : CFixedPoint();
}
} // namespace

CEconomyFactors::CEconomyFactors()
{
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  m_Services = goods.FindTemplate("services");
  m_GoodsCount = std::max(goods.GetTemplateCount(), 0);
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  m_Countries.resize(static_cast<size_t>(std::max(countries.GetCountryCount(), 0)));
  // The null tag owns nothing: it keeps no modifier and so no factors.
  for (size_t index = 1; index < m_Countries.size(); ++index)
    if (const CCountry* country = countries.GetCountry(static_cast<int32_t>(index)))
      m_Countries[index].modifier = &country->GetGlobalModifier();
  m_Goods.resize(m_Countries.size() * static_cast<size_t>(m_GoodsCount));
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

CFixedPoint CEconomyFactors::GoodsProductionFactor(const CModifier* modifier, int32_t goods)
{
  const CEconomyGoodsTemplate& templ = GoodsOf(goods);
  const CEconomyGoodsGroup* group = templ.GetGroup();
  // Both arms name a string, so the key is not copied.
  const CFixedPoint groupFactor =
      ModifierFactor(modifier, group != nullptr ? group->GetProvinceModifierKey() : GetEmptyString());
  return CFixedPoint(1) + groupFactor * ModifierFactor(modifier, templ.GetProvinceModifierKey());
}

CFixedPoint CEconomyFactors::GoodsCountryFactor(const CModifier* modifier, int32_t goods)
{
  const CEconomyGoodsTemplate& templ = GoodsOf(goods);
  const CFixedPoint group =
      templ.GetGroup() != nullptr ? Value(modifier, templ.GetGroup()->GetCountryModifierKey()) : CFixedPoint();
  return CFixedPoint(1) + Value(modifier, templ.GetCountryModifierKey()) * group;
}

bool CEconomyFactors::HasCountry(int32_t country) const
{
  return country >= 0 && static_cast<size_t>(country) < m_Countries.size() &&
         m_Countries[static_cast<size_t>(country)].modifier != nullptr;
}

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

CEconomyFactors::SGoods& CEconomyFactors::GoodsEntry(int32_t country, int32_t goods)
{
  return m_Goods[static_cast<size_t>(country) * static_cast<size_t>(m_GoodsCount) + static_cast<size_t>(goods)];
}

CFixedPoint CEconomyFactors::GetGoodsProductionFactor(int32_t country, int32_t goods)
{
  const CModifier* modifier = m_Countries[static_cast<size_t>(country)].modifier;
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
  if (!entry.hasCountry)
  {
    entry.country = GoodsCountryFactor(modifier, goods);
    entry.hasCountry = true;
  }
  return entry.country;
}
