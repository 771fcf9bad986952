// A country's lists of province ids (owned, controlled, cores) kept in id order.
#pragma once

#include "core/list.h"

#include <cstdint>

// The id goes into the list in id order, once: a list that conquests build up equals the one a load builds,
// province by province, so that walks and picks over it go alike in a loaded game.
void InsertProvinceId(CList<int32_t>& list, int32_t id);
