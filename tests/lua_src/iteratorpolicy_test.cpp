/*
 * Registers functions that return references to lists and arrays under kestrel_iterator_policy,
 * then checks the callable iterators that Lua scripts get from them. The containers sit in one
 * static holder that the registered functions read, so a test can fill, empty or replace them from
 * C++ between script runs. Scripts check what they see with assert, and the tests then compare the
 * C++ elements and expect an empty log.
 */
#include "iteratorpolicy.h"

#include "core/log.h"
#include "lua/luainterface.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>
#include <luabind/class.hpp>
#include <luabind/function.hpp>
#include <luabind/open.hpp>

#include <memory>
#include <string>

namespace
{
struct STestItem
{
  int32_t value = 0;
};

// The containers the registered functions hand out; each test fills them afresh.
struct SContainers
{
  CList<STestItem*> pointers;
  CList<STestItem> values;
  CList<int32_t> numbers;
  CArray<STestItem*> pointerArray;
  CArray<STestItem> valueArray;
};
// The getters dereference this without a check, so it must be set before a script calls them.
// Assigning a new holder destroys the old containers, which clearing them would not do.
std::unique_ptr<SContainers> s_Containers;

CList<STestItem*>& GetPointers() { return s_Containers->pointers; }
// The one getter that returns a const reference, so the policy is exercised on a const container
// as well.
const CList<STestItem>& GetValues() { return s_Containers->values; }
CList<int32_t>& GetNumbers() { return s_Containers->numbers; }
CArray<STestItem*>& GetPointerArray() { return s_Containers->pointerArray; }
CArray<STestItem>& GetValueArray() { return s_Containers->valueArray; }
// Lets a script empty the array while one of its iterators is in mid-loop.
void ClearValueArray() { s_Containers->valueArray.clear(); }
// Reads the C++ element from within a script, to show whether a change to the looped item reached
// the list. The list must hold an element.
int32_t FirstValue() { return s_Containers->values.GetHeadData().value; }

class IteratorPolicyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    s_Containers = std::make_unique<SContainers>();
    m_State = LuaInterface::CreateState();
    ASSERT_NE(m_State, nullptr);
    luabind::open(m_State);
    // luabind has to be opened on the state before anything is registered. TestItem is registered
    // too, because the iterators hand such objects to scripts that read and write their value.
    luabind::module(m_State)[luabind::class_<STestItem>("TestItem").def_readwrite("value", &STestItem::value),
                             luabind::def("Pointers", &GetPointers, kestrel_iterator_policy),
                             luabind::def("Values", &GetValues, kestrel_iterator_policy),
                             luabind::def("Numbers", &GetNumbers, kestrel_iterator_policy),
                             luabind::def("PointerArray", &GetPointerArray, kestrel_iterator_policy),
                             luabind::def("ValueArray", &GetValueArray, kestrel_iterator_policy),
                             luabind::def("ClearValueArray", &ClearValueArray),
                             luabind::def("FirstValue", &FirstValue)];
  }

  void TearDown() override
  {
    // The state goes first: closing it collects the iterators that scripts left behind while the
    // current containers still exist.
    lua_close(m_State);
    s_Containers.reset();
  }

  // A failed assert in the script makes this false. The leading "=" tells Lua to use the rest as
  // the chunk name as it stands.
  bool Run(const std::string& script) { return LuaInterface::RunText(m_State, script.c_str(), "=test"); }

  // The pointer containers hold addresses of these items. GoogleTest builds a new fixture for each
  // test, so changes made by one script do not reach another test.
  STestItem m_Items[4] = {{1}, {2}, {3}, {4}};
  lua_State* m_State = nullptr;
  // Being a member, it is built before SetUp runs, so it also covers the registration.
  RecordingLog m_Log{LOG_KERNEL_RELEASE};
};

// The values a for loop over the call's result sees, joined by commas.
const char* const VISIT = "function Visit(iterator)\n"
                          "  local seen = {}\n"
                          "  for item in iterator do seen[#seen + 1] = type(item) == 'number' and item or item.value end\n"
                          "  return table.concat(seen, ',')\n"
                          "end\n";
} // namespace

// A loop over pointers visits them in order, hands out the objects themselves and stops at the first null.
TEST_F(IteratorPolicyTest, PointerElementsArePassedByReferenceAndANullEndsTheLoop)
{
  // The null stands third, so the fourth item is in both containers but must never be visited. The
  // cast gives all entries one type, which the braced list needs for its deduction.
  for (STestItem* item : {&m_Items[0], &m_Items[1], static_cast<STestItem*>(nullptr), &m_Items[3]})
  {
    s_Containers->pointers.Append(item);
    s_Containers->pointerArray.push_back(item);
  }
  // Visit becomes a global of the state, so the later chunks of the test can call it.
  ASSERT_TRUE(Run(VISIT));
  EXPECT_TRUE(Run("assert(Visit(Pointers()) == '1,2') assert(Visit(PointerArray()) == '1,2')"));
  // Both loops work on the same objects: the first item goes from 1 to 10 to 11, the second from 2
  // to 20 to 21. The fourth keeps its 4.
  EXPECT_TRUE(Run("for item in Pointers() do item.value = item.value * 10 end\n"
                  "for item in PointerArray() do item.value = item.value + 1 end"));
  EXPECT_EQ(m_Items[0].value, 11);
  EXPECT_EQ(m_Items[1].value, 21);
  EXPECT_EQ(m_Items[3].value, 4);
  EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(IteratorPolicyTest, ValueElementsAreCopiesAndNumbersArePushedAsNumbers)
{
  for (int32_t value : {5, 6, 7})
  {
    s_Containers->values.Append(STestItem{value});
    s_Containers->valueArray.push_back(STestItem{value});
    // Doubled, so the numbers 10, 12 and 14 cannot be mistaken for the items' 5, 6 and 7.
    s_Containers->numbers.Append(value * 2);
  }
  ASSERT_TRUE(Run(VISIT));
  EXPECT_TRUE(Run("assert(Visit(Values()) == '5,6,7' and Visit(ValueArray()) == '5,6,7')"));
  EXPECT_TRUE(Run("assert(Visit(Numbers()) == '10,12,14')"));
  // Changing what the loop hands out changes no element, and each element is a copy of its own.
  EXPECT_TRUE(Run("local next = Values()\n"
                  "local first = next() first.value = 50\n"
                  "local second = next() assert(second.value == 6 and first.value == 50)\n"
                  "for item in ValueArray() do item.value = 0 end\n"
                  "assert(FirstValue() == 5 and Visit(ValueArray()) == '5,6,7')"));
  EXPECT_EQ(s_Containers->values.GetHeadData().value, 5);
  // This array is returned by non-const reference and its elements are still copied, so the
  // script's zeros stay out of it.
  EXPECT_EQ(s_Containers->valueArray[0].value, 5);
  EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(IteratorPolicyTest, IteratorsRunIndependentlyAndStayExhausted)
{
  for (int32_t value : {1, 2})
  {
    s_Containers->numbers.Append(value);
    s_Containers->valueArray.push_back(STestItem{value});
  }
  ASSERT_TRUE(Run(VISIT));
  // The calls are interleaved to show that each iterator keeps its own position: a runs to its end
  // while b has given only 1, and b then still gives 2. The repeated calls after the end must not
  // start over.
  EXPECT_TRUE(Run("local a, b = Numbers(), Numbers()\n"
                  "assert(a() == 1 and a() == 2 and b() == 1 and a() == nil and a() == nil and b() == 2)\n"
                  "assert(b() == nil and b() == nil)\n"
                  "local c, d = ValueArray(), ValueArray()\n"
                  "assert(c().value == 1 and d().value == 1 and c().value == 2 and c() == nil and c() == nil)\n"
                  "assert(d().value == 2 and d() == nil)"));
  // Empty containers: no turn of the loop.
  s_Containers->numbers.RemoveAll();
  s_Containers->valueArray.clear();
  // The pointer list was never filled in this test, so it covers a container that was empty from
  // the start.
  EXPECT_TRUE(Run("assert(Visit(Numbers()) == '' and Visit(ValueArray()) == '' and Visit(Pointers()) == '')"));
  EXPECT_TRUE(m_Log.Lines().empty());
}

TEST_F(IteratorPolicyTest, AnArrayThatShrinksUnderTheLoopEndsIt)
{
  for (int32_t value : {1, 2, 3})
    s_Containers->valueArray.push_back(STestItem{value});
  // One element of three has been given when the array is emptied. The next call must notice the
  // new size instead of reading the second element.
  EXPECT_TRUE(Run("local next = ValueArray()\n"
                  "assert(next().value == 1)\n"
                  "ClearValueArray()\n"
                  "assert(next() == nil)"));
  EXPECT_TRUE(m_Log.Lines().empty());
}

// An iterator kept past its call would read a container that may be gone: it answers nil instead.
TEST_F(IteratorPolicyTest, AnIteratorKeptIntoALaterCallAnswersNil)
{
  for (int32_t value : {1, 2, 3})
  {
    s_Containers->values.Append(STestItem{value});
    s_Containers->valueArray.push_back(STestItem{value});
  }
  // The iterators are globals, not locals, so that they outlive this chunk and can be called from
  // the next one. Both have elements left, so a later nil cannot come from ordinary exhaustion.
  ASSERT_TRUE(Run("list, array = Values(), ValueArray()\nassert(list().value == 1 and array().value == 1)"));
  // The containers go, as a game's do when it ends.
  s_Containers = std::make_unique<SContainers>();
  // By now the containers behind both iterators are destroyed, so reading either would touch freed
  // memory. The second call of list shows that the answer stays nil.
  EXPECT_TRUE(Run("assert(list() == nil and array() == nil and list() == nil)"));
  EXPECT_TRUE(m_Log.Lines().empty());
}
