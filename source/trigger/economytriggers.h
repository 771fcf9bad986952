// What a country has: money, supplies and fuel in its stockpile, manpower and its maximum, gross product,
// economy rating, whether it spends more than it earns, and how many provinces it owns.
#pragma once

#include "trigger/trigger.h"
#include "trigger/trigger_local.h"

// A stockpile of the goods ("money", "supplies", "fuel") holds at least the value.
class CStockpileTrigger : public CValueTrigger
{
public:
  CStockpileTrigger(int32_t goods, const char* atLeastKey, const char* notKey)
      : m_Goods(goods), m_AtLeastKey(atLeastKey), m_NotKey(notKey)
  {
  }
  KESTREL_LEAF_TRIGGER;

private:
  int32_t m_Goods;
  const char* m_AtLeastKey;
  const char* m_NotKey;
};

class CMoneyTrigger : public CStockpileTrigger
{
public:
  CMoneyTrigger();
};

class CSuppliesTrigger : public CStockpileTrigger
{
public:
  CSuppliesTrigger();
};

class CFuelTrigger : public CStockpileTrigger
{
public:
  CFuelTrigger();
};

// "manpower"
class CManpowerTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "max_manpower": the maximum manpower is at least the value.
class CMaxManpowerTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "max_manpower_greater_than": despite its name, the manpower itself.
class CMaxManpowerGreaterThanTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "manpower_percentage": the share of the maximum; without a maximum the manpower itself.
class CManpowerPercentTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "gdp_greater": the gross product's parts reach the value's whole units.
class CGDPValueTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "economy_rating_greater"
class CEconomyRatingTrigger : public CValueTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "economy_unbalanced": the gross product falls short of what is spent ("no": it does not).
class CNegativeEconomyTrigger : public CBoolTrigger
{
public:
  KESTREL_LEAF_TRIGGER;
};

// "num_of_cities": owned provinces, at least the number or as many as THIS or FROM owns.
class CNumOfCitiesTrigger : public CIntTrigger
{
public:
  KESTREL_LEAF_TRIGGER;

private:
  int32_t Required(const CEventScope& scope) const;
};
