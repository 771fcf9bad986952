#include "map/dynamicheap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SElement
{
  int32_t key;
  char name;
  int32_t GetHeapKey() const { return key; }
};

std::string PopAll(CDynamicHeap<SElement>& heap)
{
  std::string order;
  while (SElement* element = heap.Pop())
    order += element->name;
  return order;
}

TEST(DynamicHeapTest, PopsBySmallestKeyAndEqualKeysByTheirCells)
{
  SElement a{5, 'a'}, b{3, 'b'}, c{3, 'c'}, d{1, 'd'}, e{3, 'e'};
  CDynamicHeap<SElement> heap;
  EXPECT_TRUE(heap.IsEmpty());
  EXPECT_EQ(heap.Top(), nullptr);
  EXPECT_EQ(heap.Pop(), nullptr);
  for (SElement* element : {&a, &b, &c, &d, &e})
    heap.Push(element);
  EXPECT_EQ(heap.Count(), 5);
  EXPECT_EQ(heap.Top(), &d);

  // Cells d b c a e: a cell, then its left subtree, then its right one.
  std::string visited;
  heap.ForEach([&visited](SElement* element) { visited += element->name; });
  EXPECT_EQ(visited, "dbaec");

  // The last cell's e sinks to the root and stays above the equal b; then a sinks past b (left of two
  // equal children), which leaves b before c.
  EXPECT_EQ(PopAll(heap), "debca");
  EXPECT_TRUE(heap.IsEmpty());
}

TEST(DynamicHeapTest, ManyEqualKeysAndClear)
{
  std::vector<SElement> elements;
  for (int32_t i = 0; i < 8; ++i)
    elements.push_back({i % 2, static_cast<char>('a' + i)});
  CDynamicHeap<SElement> heap;
  for (SElement& element : elements)
    heap.Push(&element);
  // The zeros first, in the order the cells give them, then the ones.
  EXPECT_EQ(PopAll(heap), "aegcbdfh");

  for (SElement& element : elements)
    heap.Push(&element);
  heap.Clear();
  EXPECT_EQ(heap.Count(), 0);
  EXPECT_EQ(heap.Top(), nullptr);
}
} // namespace
