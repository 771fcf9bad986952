// CList: the engine's doubly linked list. While locked, removals only flag their nodes; Unlock deletes
// the flagged ones, so code walking a locked list may remove any element, the current one included.
#pragma once

#include <cstdint>

template <typename T>
class CList
{
public:
  struct Node
  {
    T value;
    Node* previous = nullptr;
    Node* next = nullptr;
    bool removed = false;
  };

  class Iterator
  {
  public:
    explicit Iterator(Node* node) : m_Node(node) {}
    T& operator*() const { return m_Node->value; }
    T* operator->() const { return &m_Node->value; }
    Iterator& operator++()
    {
      m_Node = m_Node->next;
      return *this;
    }
    bool operator==(const Iterator& other) const = default;
    Node* GetNode() const { return m_Node; }

  private:
    Node* m_Node;
  };

  CList() = default;
  CList(const CList& other)
  {
    for (const Node* n = other.m_Head; n != nullptr; n = n->next)
      Append(n->value);
  }
  CList& operator=(const CList& other)
  {
    if (this != &other)
    {
      RemoveAll();
      for (const Node* n = other.m_Head; n != nullptr; n = n->next)
        Append(n->value);
    }
    return *this;
  }
  ~CList() { RemoveAll(); }

  Node* Append(const T& value)
  {
    Node* node = new Node{value, m_Tail, nullptr, false};
    if (m_Tail != nullptr)
      m_Tail->next = node;
    else
      m_Head = node;
    m_Tail = node;
    ++m_Count;
    return node;
  }

  Node* AddHead(const T& value)
  {
    Node* node = new Node{value, nullptr, m_Head, false};
    if (m_Head != nullptr)
      m_Head->previous = node;
    else
      m_Tail = node;
    m_Head = node;
    ++m_Count;
    return node;
  }

  Node* InsertBefore(const T& value, Node* before)
  {
    if (before == nullptr || before == m_Head)
      return AddHead(value);
    Node* node = new Node{value, before->previous, before, false};
    before->previous->next = node;
    before->previous = node;
    ++m_Count;
    return node;
  }

  Node* InsertAfter(const T& value, Node* after)
  {
    if (after == nullptr || after == m_Tail)
      return Append(value);
    Node* node = new Node{value, after, after->next, false};
    after->next->previous = node;
    after->next = node;
    ++m_Count;
    return node;
  }

  bool Remove(const T& value)
  {
    Node* node = Find(value);
    if (node == nullptr)
      return false;
    RemoveNode(node);
    return true;
  }

  // Unlinked at once, or only flagged while the list is locked.
  void RemoveAt(Node* node) { RemoveNode(node); }

  bool RemoveHead()
  {
    if (m_Head == nullptr)
      return false;
    RemoveNode(m_Head);
    return true;
  }

  bool RemoveTail()
  {
    if (m_Tail == nullptr)
      return false;
    RemoveNode(m_Tail);
    return true;
  }

  // Not deferred by the lock: never called during a locked walk.
  void RemoveAll()
  {
    Node* node = m_Head;
    while (node != nullptr)
    {
      Node* next = node->next;
      delete node;
      node = next;
    }
    m_Head = m_Tail = nullptr;
    m_Count = 0;
  }

  Node* Find(const T& value) const
  {
    for (Node* n = m_Head; n != nullptr; n = n->next)
      if (n->value == value)
        return n;
    return nullptr;
  }

  bool Contains(const T& value) const { return Find(value) != nullptr; }

  T& GetHeadData() { return m_Head->value; }
  const T& GetHeadData() const { return m_Head->value; }
  T& GetTailData() { return m_Tail->value; }
  const T& GetTailData() const { return m_Tail->value; }
  Node* GetHead() const { return m_Head; }
  Node* GetTail() const { return m_Tail; }

  int32_t GetSize() const { return m_Count; }
  bool IsEmpty() const { return m_Count == 0; }
  bool IsLocked() const { return m_Locked; }

  void Lock() { m_Locked = true; }

  void Unlock()
  {
    m_Locked = false;
    Node* node = m_Head;
    while (node != nullptr)
    {
      Node* next = node->next;
      if (node->removed)
        UnlinkAndDelete(node);
      node = next;
    }
  }

  Iterator begin() const { return Iterator(m_Head); }
  Iterator end() const { return Iterator(nullptr); }

private:
  void RemoveNode(Node* node)
  {
    if (m_Locked)
      node->removed = true;
    else
      UnlinkAndDelete(node);
  }

  void UnlinkAndDelete(Node* node)
  {
    if (node->previous != nullptr)
      node->previous->next = node->next;
    else
      m_Head = node->next;
    if (node->next != nullptr)
      node->next->previous = node->previous;
    else
      m_Tail = node->previous;
    delete node;
    --m_Count;
  }

  Node* m_Head = nullptr;
  Node* m_Tail = nullptr;
  int32_t m_Count = 0;
  bool m_Locked = false;
};
