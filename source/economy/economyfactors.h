// The owners' modifier factors for one run of the day's workforce passes: each country's modifiers are looked
// up once, on first use, instead of once for every province it owns. Valid only while no modifier changes, so
// it lives for the passes of one day and no longer; the next day's takes a country's answers over while the
// country's flexible values keep their stamp.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

class CEconomyGoodsTemplate;
class CModifier;

class CEconomyFactors
{
public:
  // Sized for the loaded countries and goods templates.
  CEconomyFactors();
  ~CEconomyFactors();
  CEconomyFactors(const CEconomyFactors&) = delete;
  CEconomyFactors& operator=(const CEconomyFactors&) = delete;

  // The "services" goods template, or null.
  const CEconomyGoodsTemplate* GetServicesGoods() const { return m_Services; }
  // Whether the country of the index has its own factors here; when not, the province works them out itself.
  bool HasCountry(int32_t country) const;
  // 1 + the country's value of the modifier (services_workers_percent, dvi_services_modifier).
  CFixedPoint GetServiceShareFactor(int32_t country);
  CFixedPoint GetDVIServicesFactor(int32_t country);
  // As CProvinceEconomy's factors of the same names, for a land province the country owns.
  CFixedPoint GetGoodsProductionFactor(int32_t country, int32_t goods);
  CFixedPoint GetGoodsCountryFactor(int32_t country, int32_t goods);

  // The modifier's keys read by the workforce passes.
  static const CString& GetServiceShareKey();
  static const CString& GetDVIServicesKey();
  // 1 + the modifier's value of the key (0 without a modifier or a key).
  static CFixedPoint ModifierFactor(const CModifier* modifier, const CString& key);
  // 1 + group factor x goods factor.
  static CFixedPoint GoodsProductionFactor(const CModifier* modifier, int32_t goods);
  // 1 + the goods' country value x its group's.
  static CFixedPoint GoodsCountryFactor(const CModifier* modifier, int32_t goods);

private:
  struct SCountry
  {
    const CModifier* modifier = nullptr;
    // Of the modifier's flexible values when the answers were made.
    uint64_t stamp = 0;
    CFixedPoint serviceShare;
    CFixedPoint dviServices;
    bool hasServiceShare = false;
    bool hasDVIServices = false;
  };
  struct SGoods
  {
    CFixedPoint production;
    CFixedPoint country;
    bool hasProduction = false;
    bool hasCountry = false;
  };
  SGoods& GoodsEntry(int32_t country, int32_t goods);
  // The answers of the thread's last factors.
  struct SKept;
  static SKept& Kept();

  const CEconomyGoodsTemplate* m_Services = nullptr;
  int32_t m_GoodsCount = 0;
  std::vector<SCountry> m_Countries;
  // Country-major, m_GoodsCount entries a country.
  std::vector<SGoods> m_Goods;
};
