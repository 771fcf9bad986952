// Sorted insertion into the engine's list, for lists built one value at a time in an order a comparer decides.
#pragma once

#include "core/list.h"

// Walking from the last node, the value goes behind the first node whose value the comparer's Less(node, value)
// answers false for, and first when every node answers true: under a strict Less equal values keep the order they
// came in. Kept out of list.h, which nearly every file includes.
template <typename T, typename Comparer>
typename CList<T>::Node* InsertSorted(CList<T>& list, const T& value, const Comparer& comparer)
{
  for (typename CList<T>::Node* node = list.GetTail(); node != nullptr; node = node->previous)
    if (!comparer.Less(node->value, value))
      return list.InsertAfter(value, node);
  return list.AddHead(value);
}
