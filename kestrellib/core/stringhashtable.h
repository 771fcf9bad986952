// StringHashTable: object pointers kept by a name stored inside each object, in a fixed number of bucket
// chains (no rehashing). The name is case-sensitive and compared by length and bytes. The table owns its
// nodes, not the objects: DeleteAll deletes them, Clear and the destructor only drop the nodes.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <cstring>

// The key of an object: its GetName(). A table of other objects passes its own key reader.
template <typename T> struct TNameKey
{
  const CString& operator()(const T& object) const { return object.GetName(); }
};

template <typename T, typename KeyOf = TNameKey<T>> class StringHashTable
{
public:
  static constexpr int32_t DEFAULT_BUCKETS = 511;

  struct Node
  {
    T* object;
    Node* next;
  };

  // Bucket by bucket, each chain from its head.
  class Iterator
  {
  public:
    Iterator(const StringHashTable* table, int32_t bucket, Node* node) : m_Table(table), m_Bucket(bucket), m_Node(node)
    {
    }
    T* operator*() const { return m_Node->object; }
    Iterator& operator++()
    {
      m_Node = m_Node->next;
      if (m_Node == nullptr)
        *this = m_Table->FirstFrom(m_Bucket + 1);
      return *this;
    }
    bool operator==(const Iterator& other) const { return m_Bucket == other.m_Bucket && m_Node == other.m_Node; }

  private:
    const StringHashTable* m_Table;
    int32_t m_Bucket;
    Node* m_Node;
  };

  explicit StringHashTable(int32_t bucketCount = DEFAULT_BUCKETS)
      : m_BucketCount(bucketCount > 0 ? bucketCount : 1), m_Buckets(new Node*[m_BucketCount]())
  {
  }
  StringHashTable(const StringHashTable&) = delete;
  StringHashTable& operator=(const StringHashTable&) = delete;
  ~StringHashTable()
  {
    Clear();
    delete[] m_Buckets;
  }

  // The name's bucket, by the engine's string hash (CString::Hash).
  int32_t BucketOf(const CString& name) const
  {
    return static_cast<int32_t>(name.Hash() % static_cast<uint32_t>(m_BucketCount));
  }

  int32_t GetCount() const { return m_Count; }
  int32_t GetBucketCount() const { return m_BucketCount; }

  T* Find(const CString& name) const
  {
    Node* previous = nullptr;
    Node* node = FindNode(name, previous);
    return node != nullptr ? node->object : nullptr;
  }

  // A second object of the same name is found first from then on.
  void Insert(T* object)
  {
    const CString& name = KeyOf()(*object);
    const int32_t bucket = BucketOf(name);
    m_Buckets[bucket] = new Node{object, m_Buckets[bucket]};
    ++m_Count;
  }

  // Unlinks the first object of that name; the object stays.
  bool Remove(const CString& name)
  {
    Node* previous = nullptr;
    Node* node = FindNode(name, previous);
    if (node == nullptr)
      return false;
    if (previous != nullptr)
      previous->next = node->next;
    else
      m_Buckets[BucketOf(name)] = node->next;
    delete node;
    --m_Count;
    return true;
  }

  // Deletes every object; the nodes stay, so the owner clears the table afterwards.
  void DeleteAll()
  {
    for (int32_t b = 0; b < m_BucketCount; ++b)
      for (Node* node = m_Buckets[b]; node != nullptr; node = node->next)
      {
        delete node->object;
        node->object = nullptr;
      }
  }

  void Clear()
  {
    for (int32_t b = 0; b < m_BucketCount; ++b)
    {
      Node* node = m_Buckets[b];
      while (node != nullptr)
      {
        Node* next = node->next;
        delete node;
        node = next;
      }
      m_Buckets[b] = nullptr;
    }
    m_Count = 0;
  }

  template <typename Function> void ForEach(Function function) const
  {
    for (int32_t b = 0; b < m_BucketCount; ++b)
      for (Node* node = m_Buckets[b]; node != nullptr; node = node->next)
        function(node->object);
  }

  Iterator begin() const { return FirstFrom(0); }
  Iterator end() const { return Iterator(this, m_BucketCount, nullptr); }

private:
  Iterator FirstFrom(int32_t bucket) const
  {
    for (; bucket < m_BucketCount; ++bucket)
      if (m_Buckets[bucket] != nullptr)
        return Iterator(this, bucket, m_Buckets[bucket]);
    return end();
  }

  Node* FindNode(const CString& name, Node*& previous) const
  {
    const size_t length = static_cast<size_t>(name.GetLength());
    previous = nullptr;
    for (Node* node = m_Buckets[BucketOf(name)]; node != nullptr; node = node->next)
    {
      // A node whose object DeleteAll took has no name any more.
      if (node->object != nullptr)
      {
        const CString& key = KeyOf()(*node->object);
        if (static_cast<size_t>(key.GetLength()) == length && std::memcmp(key.GetCharPtr(), name.GetCharPtr(), length) == 0)
          return node;
      }
      previous = node;
    }
    return nullptr;
  }

  int32_t m_Count = 0;
  int32_t m_BucketCount;
  Node** m_Buckets;
};
