// CList: the engine's doubly linked list. While locked, removals only flag their nodes; Unlock deletes
// the flagged ones, so code walking a locked list may remove any element, the current one included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KESTREL_LIST_NODES_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTREL_LIST_NODES_ON_HEAP 1
#endif
#endif

// Freed list nodes wait on a shelf of their thread, one shelf per node size, for the thread's next lists: the
// hours and days make and drop millions of short lists, and a shelf's push and pop cost a fraction of the C
// library's bins. A node may go back to another thread's shelf than the one it came from; each shelf is only
// ever touched by its own thread. Under the address sanitizer every node goes to the heap, so that a use after
// removal is still caught.
template <size_t Size, size_t Align>
class CListNodeShelf
{
public:
  static void* Take()
  {
#ifndef KESTREL_LIST_NODES_ON_HEAP
    Shelf& shelf = OwnShelf();
    if (shelf.top != nullptr)
    {
      Free* node = shelf.top;
      shelf.top = node->next;
      --shelf.count;
      return node;
    }
#endif
    return Allocate();
  }

  static void Give(void* block)
  {
#ifndef KESTREL_LIST_NODES_ON_HEAP
    Shelf& shelf = OwnShelf();
    if (!shelf.closed && shelf.count < kCapacity)
    {
      shelf.top = new (block) Free{shelf.top};
      ++shelf.count;
      return;
    }
#endif
    Deallocate(block);
  }

  // Enough for the largest lists rebuilt whole (every province's area entries of a large world) to come back
  // from the shelf; beyond it nodes go to the heap.
  static constexpr uint32_t kCapacity = 1u << 16;

  // While closed, the calling thread's freed nodes go straight back to the heap.
  static void SetClosed(bool closed)
  {
#ifndef KESTREL_LIST_NODES_ON_HEAP
    OwnShelf().closed = closed;
#else
    (void)closed;
#endif
  }

  // Nodes on the calling thread's shelf.
  static uint32_t GetShelvedCount()
  {
#ifndef KESTREL_LIST_NODES_ON_HEAP
    return OwnShelf().count;
#else
    return 0;
#endif
  }

private:
  static_assert(Size >= sizeof(void*));

  struct Free
  {
    Free* next;
  };

  static void* Allocate()
  {
    if constexpr (Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
      return ::operator new(Size, std::align_val_t(Align));
    else
      return ::operator new(Size);
  }

  static void Deallocate(void* block)
  {
    if constexpr (Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
      ::operator delete(block, std::align_val_t(Align));
    else
      ::operator delete(block);
  }

  struct Shelf
  {
    Free* top = nullptr;
    uint32_t count = 0;
    // Set when the thread ends: lists destroyed after that (the main thread's static ones) free their nodes.
    bool closed = false;
    ~Shelf()
    {
      closed = true;
      while (top != nullptr)
      {
        Free* next = top->next;
        Deallocate(top);
        top = next;
      }
      count = 0;
    }
  };

#ifndef KESTREL_LIST_NODES_ON_HEAP
  static Shelf& OwnShelf()
  {
    static thread_local Shelf shelf;
    return shelf;
  }
#endif
};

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

  using NodeShelf = CListNodeShelf<sizeof(Node), alignof(Node)>;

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
    Node* node = MakeNode(value, m_Tail, nullptr);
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
    Node* node = MakeNode(value, nullptr, m_Head);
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
    Node* node = MakeNode(value, before->previous, before);
    before->previous->next = node;
    before->previous = node;
    ++m_Count;
    return node;
  }

  Node* InsertAfter(const T& value, Node* after)
  {
    if (after == nullptr || after == m_Tail)
      return Append(value);
    Node* node = MakeNode(value, after, after->next);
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
      DropNode(node);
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
  static Node* MakeNode(const T& value, Node* previous, Node* next)
  {
    void* block = NodeShelf::Take();
    try
    {
      return new (block) Node{value, previous, next, false};
    }
    catch (...)
    {
      NodeShelf::Give(block);
      throw;
    }
  }

  static void DropNode(Node* node)
  {
    node->~Node();
    NodeShelf::Give(node);
  }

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
    DropNode(node);
    --m_Count;
  }

  Node* m_Head = nullptr;
  Node* m_Tail = nullptr;
  int32_t m_Count = 0;
  bool m_Locked = false;
};
