// The economy's goods templates: the kinds of goods the province economies make and trade. So far only
// their number, which sizes the daily update's per-goods tables; none exist until the template file is read.
#pragma once

#include <cstdint>

class CEconomyGoodsTemplateDataBase
{
public:
  // Created on first use.
  static CEconomyGoodsTemplateDataBase* GetInstance();
  static void DestroyInstance();

  int32_t GetTemplateCount() const { return 0; }

private:
  CEconomyGoodsTemplateDataBase() = default;
};
