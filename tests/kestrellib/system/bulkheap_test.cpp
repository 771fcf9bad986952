#include "system/bulkheap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<bool> g_Calls;
void Record(bool bulk) { g_Calls.push_back(bulk); }

// Only the outermost scope switches, on as it begins and off as it ends, however deep the scopes nest and
// whichever order they end in; without a switch a scope does nothing, and a scope's work is unchanged.
TEST(BulkHeapScopeTest, TheOutermostScopeSwitchesTheHeapOnceEachWay)
{
  g_Calls.clear();
  SetBulkHeapSwitch(&Record);
  {
    const CBulkHeapScope outer;
    EXPECT_EQ(g_Calls, std::vector<bool>{true});
    {
      const CBulkHeapScope inner;
      const CBulkHeapScope deeper;
    }
    EXPECT_EQ(g_Calls, std::vector<bool>{true}) << "an inner scope's end leaves the bulk mode on";
  }
  EXPECT_EQ(g_Calls, (std::vector<bool>{true, false}));
  {
    const CBulkHeapScope again;
  }
  EXPECT_EQ(g_Calls, (std::vector<bool>{true, false, true, false})) << "each outermost scope switches again";

  SetBulkHeapSwitch(nullptr);
  {
    const CBulkHeapScope unswitched;
  }
  EXPECT_EQ(g_Calls.size(), 4u);
}
} // namespace
