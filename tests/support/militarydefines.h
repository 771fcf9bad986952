// One value of the military defines changed for a test, the others kept (read back in their keyword form).
#pragma once

#include "config/defines.h"
#include "core/fixedpoint.h"
#include "support/scriptio.h"

#include <cstdint>
#include <string>

inline void SetMilitaryDefine(EMilitaryDefine slot, CFixedPoint value)
{
  std::string list;
  for (int32_t i = 0; i < DEFINE_MILITARY_COUNT; ++i)
  {
    const int32_t raw = (i == slot ? value : GetDefine(static_cast<EMilitaryDefine>(i))).GetRaw();
    const int32_t whole = raw < 0 ? -raw : raw;
    const std::string fraction = std::to_string(1000 + whole % 1000).substr(1);
    list += (raw < 0 ? "-" : "") + std::to_string(whole / 1000) + "." + fraction + " ";
  }
  const_cast<CDefines*>(GetDefines())->ReadFile(*MakeReader("military = { " + list + "}"));
}
