// CTernary: a ternary search tree from text keys to pointers, keys compared without regard to ASCII case.
// Keys entered between BeginBulkInsert and EndBulkInsert are inserted median first, so a large fixed key
// set gives a balanced tree. The tree does not own the stored pointers (DeleteValues frees them on request).
#pragma once

#include "core/string.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ternary_detail
{
// Only A-Z fold: keys are keywords and script names, and the fold must not depend on a code page.
inline constexpr char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace ternary_detail

template <typename T, int N = 0> class CTernary
{
public:
  struct Node
  {
    T value = nullptr;
    char c = 0; // folded; compared as a signed byte
    Node* lo = nullptr;
    Node* hi = nullptr;
    Node* eq = nullptr;
  };

  CTernary() = default;
  CTernary(const CTernary&) = delete;
  CTernary& operator=(const CTernary&) = delete;
  virtual ~CTernary()
  {
    FreeNodes(m_Root);
    m_Root = nullptr;
    FreePending();
  }

  virtual T Find(const CString& key) const { return Find(key.GetCharPtr()); }

  virtual T Find(const char* key) const { return FindFrom(m_Root, key); }

  // Find within a subtree: node stands where key[0] is to be compared (the root for a whole key).
  static T FindFrom(const Node* node, const char* key)
  {
    if (key == nullptr || *key == '\0')
      return nullptr;
    while (node != nullptr)
    {
      const signed char c = static_cast<signed char>(ternary_detail::Fold(*key));
      const signed char n = static_cast<signed char>(node->c);
      if (c == n)
      {
        if (*++key == '\0')
          return node->value;
        node = node->eq;
      }
      else
      {
        node = c > n ? node->hi : node->lo;
      }
    }
    return nullptr;
  }

  virtual void BeginBulkInsert() { m_BulkMode = true; }

  virtual void EndBulkInsert()
  {
    m_BulkMode = false;
    // Ascending byte order, equal keys in order of arrival.
    std::stable_sort(m_Pending.begin(), m_Pending.end(),
                     [](const SPending& a, const SPending& b)
                     { return std::strcmp(a.key.GetCharPtr(), b.key.GetCharPtr()) < 0; });
    const size_t n = m_Pending.size();
    size_t step = (n + 1) / 2;
    size_t start = n / 2;
    while (step > 0)
    {
      for (size_t i = start; i < n; i += step)
        InsertPending(m_Pending[i]);
      start /= 2;
      step = step > 2 ? (step + 1) / 2 : step / 2;
    }
    for (SPending& entry : m_Pending)
      InsertPending(entry);
    FreePending();
  }

  virtual void Clear()
  {
    FreeNodes(m_Root);
    m_Root = nullptr;
    FreePending();
    m_Count = 0;
  }

  // In bulk mode the pair waits for EndBulkInsert. An empty key is ignored: it could never be found.
  virtual void Insert(const CString& key, T value)
  {
    if (key.IsEmpty())
      return;
    if (!m_BulkMode)
    {
      InsertDirect(key.GetCharPtr(), value);
      return;
    }
    m_Pending.push_back(SPending{value, key, false});
  }

  // Frees a subtree's nodes, not the values they hold.
  virtual void FreeNodes(Node* node)
  {
    // Iterative: a long chain of keys must not exhaust the stack.
    std::vector<Node*> stack;
    if (node != nullptr)
      stack.push_back(node);
    while (!stack.empty())
    {
      Node* n = stack.back();
      stack.pop_back();
      for (Node* child : {n->eq, n->lo, n->hi})
        if (child != nullptr)
          stack.push_back(child);
      delete n;
    }
  }

  // Deletes every stored value (for trees that own them); the nodes stay, holding null.
  void DeleteValues()
  {
    std::vector<Node*> stack;
    if (m_Root != nullptr)
      stack.push_back(m_Root);
    while (!stack.empty())
    {
      Node* n = stack.back();
      stack.pop_back();
      for (Node* child : {n->lo, n->eq, n->hi})
        if (child != nullptr)
          stack.push_back(child);
      delete n->value;
      n->value = nullptr;
    }
  }

  // Visits every stored value in key order: the folded keys compared byte by byte as signed characters, a
  // key before the longer keys it begins. Iterative, since a long run of keys could be deeper than the call
  // stack allows.
  template <typename Visit> void ForEachValue(Visit&& visit) const
  {
    struct SStep
    {
      const Node* node;
      bool visitHere;
    };
    std::vector<SStep> pending;
    if (m_Root != nullptr)
      pending.push_back({m_Root, false});
    while (!pending.empty())
    {
      const SStep step = pending.back();
      pending.pop_back();
      if (step.visitHere)
      {
        if (step.node->value != nullptr)
          visit(step.node->value);
        continue;
      }
      // Taken off in the opposite order: the lower branch, the key ending here, the keys going on, the higher.
      if (step.node->hi != nullptr)
        pending.push_back({step.node->hi, false});
      if (step.node->eq != nullptr)
        pending.push_back({step.node->eq, false});
      pending.push_back({step.node, true});
      if (step.node->lo != nullptr)
        pending.push_back({step.node->lo, false});
    }
  }

  bool IsEmpty() const { return m_Root == nullptr; }
  bool IsBulkMode() const { return m_BulkMode; }
  // Insert operations performed; replacing the value of an existing key counts again.
  int32_t GetCount() const { return m_Count; }
  const Node* GetRoot() const { return m_Root; }

private:
  struct SPending
  {
    T value;
    CString key;
    bool inserted;
  };

  void InsertPending(SPending& entry)
  {
    if (entry.inserted)
      return;
    InsertDirect(entry.key.GetCharPtr(), entry.value);
    entry.inserted = true;
  }

  void InsertDirect(const char* key, T value)
  {
    Node** link = &m_Root;
    for (;;)
    {
      const char c = ternary_detail::Fold(*key);
      if (*link == nullptr)
      {
        *link = new Node;
        (*link)->c = c;
      }
      Node* node = *link;
      const int d = static_cast<signed char>(c) - static_cast<signed char>(node->c);
      if (d == 0)
      {
        if (*++key == '\0')
        {
          node->value = value;
          ++m_Count;
          return;
        }
        link = &node->eq;
      }
      else
      {
        link = d > 0 ? &node->hi : &node->lo;
      }
    }
  }

  void FreePending()
  {
    m_Pending.clear();
    m_Pending.shrink_to_fit();
  }

  Node* m_Root = nullptr;
  bool m_BulkMode = false;
  int32_t m_Count = 0;
  std::vector<SPending> m_Pending;
};
