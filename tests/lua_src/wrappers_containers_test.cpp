/*
 * Edits lists and arrays from Lua snippets and checks both the answer the script gets and the
 * state of the C++ container behind it. The containers sit together in s_Requests, and small
 * accessor functions hand them to the script by reference, so script and test work on the same
 * objects. The fixture builds a new set for each test and drops it after the Lua state has been
 * torn down. Bad indices are expected to become Lua errors, while a removal that finds nothing
 * answers false.
 */
#include "wrappers_containers.h"

#include "bindingfixture.h"
#include "unit/subunitdefinition.h"

#include <luabind/class.hpp>
#include <luabind/function.hpp>

#include <memory>

namespace
{
using namespace kestrel_lua;

// The definitions are declared before the containers, so they are destroyed after them; the queue
// and the sub-unit list store pointers to them.
struct SRequests
{
  CSubUnitDefinition infantry{CString("infantry"), 1};
  CSubUnitDefinition armor{CString("armor"), 2};
  CList<CSubUnitConstructionEntry> queue;
  // Three elements, not one element of value 3: valid indices are 0 to 2, and the elements start
  // at 0.
  CArray<int32_t> numbers{3};
  CArray<CFixedPoint> amounts{2};
  SubUnitList subUnits;
};
// Held by pointer so that SetUp can build it anew and no test sees what another one left.
std::unique_ptr<SRequests> s_Requests;

// The accessors dereference s_Requests unchecked, so a script may call them only between SetUp and
// TearDown.
CList<CSubUnitConstructionEntry>& GetQueue() { return s_Requests->queue; }
CArray<int32_t>& GetNumbers() { return s_Requests->numbers; }
CArray<CFixedPoint>& GetAmounts() { return s_Requests->amounts; }
SubUnitList& GetSubUnits() { return s_Requests->subUnits; }
// The address identifies the type: list entries are compared by this pointer, so both accessors
// return the member itself and not a copy.
const CSubUnitDefinition* Infantry() { return &s_Requests->infantry; }
const CSubUnitDefinition* Armor() { return &s_Requests->armor; }

class ContainerWrappersTest : public BindingTest
{
protected:
  void SetUp() override
  {
    BindingTest::SetUp();
    s_Requests = std::make_unique<SRequests>();
    using namespace luabind;
    // The removal and array wrappers are free functions whose first parameter is the container,
    // which is what lets a script call them with a colon. Append and RemoveAll are registered in
    // the class scope instead, so they are called with a dot and take the list as an ordinary
    // argument.
    module(m_State)[(class_<CSubUnitDefinition>("CSubUnitDefinition"),
                    class_<CFixedPoint>("CFixedPoint").def(constructor<float>()).def("Get", &CFixedPoint::Get),
                    class_<CSubUnitConstructionEntry>("CSubUnitConstructionEntry")
                        .def(constructor<>())
                        .def_readwrite("pUnit", &CSubUnitConstructionEntry::pUnit)
                        .def_readwrite("nPrio", &CSubUnitConstructionEntry::nPrio)
                        .def_readwrite("nSequence", &CSubUnitConstructionEntry::nSequence),
                    class_<CList<CSubUnitConstructionEntry>>("CList_CSubUnitConstructionEntry")
                        .def("GetSize", &CList<CSubUnitConstructionEntry>::GetSize)
                        .def("RemoveHead", &RemoveFirstRequest)
                        .def("RemoveTail", &RemoveLastRequest)
                        .def("Remove", &RemoveRequest),
                    class_<CArray<int32_t>>("CArrayInt")
                        .def(constructor<uint32_t>())
                        .def("GetAt", &GetArrayElement<int32_t>)
                        .def("SetAt", &SetArrayElement<int32_t>),
                    class_<CArray<CFixedPoint>>("CArrayFix")
                        .def("GetAt", &GetArrayElement<CFixedPoint>)
                        .def("SetAt", &SetArrayElement<CFixedPoint>),
                    class_<SubUnitList>("SubUnitList")
                        .def("GetSize", &SubUnitList::GetSize)
                        .scope[(def("Append", &AppendSubUnit), def("RemoveAll", &RemoveAllSubUnits))],
                    def("Queue", &GetQueue), def("Numbers", &GetNumbers), def("Amounts", &GetAmounts),
                    def("SubUnits", &GetSubUnits), def("Infantry", &Infantry), def("Armor", &Armor))];
  }

  void TearDown() override
  {
    // Script values may still refer to the containers, so the Lua side goes before s_Requests is
    // released.
    BindingTest::TearDown();
    s_Requests.reset();
  }

  // Appends at the tail and stores the address of the type, so the type must outlive the entry.
  void Queue(const CSubUnitDefinition& type, int32_t priority, int32_t sequence)
  {
    s_Requests->queue.Append({&type, priority, sequence});
  }

  // Priorities of the queue's live entries, with the flagged ones in brackets.
  static std::string Priorities()
  {
    std::string text;
    // Follows the raw links, so nodes that are flagged but still linked appear too. With 1, 2 and
    // 4 flagged out of four entries the text is "[1],[2],3,[4]"; an empty list gives an empty
    // text.
    for (auto* node = s_Requests->queue.GetHead(); node != nullptr; node = node->next)
      text += (text.empty() ? "" : ",") + (node->removed ? "[" + std::to_string(node->value.nPrio) + "]"
                                                            : std::to_string(node->value.nPrio));
    return text;
  }
};

// The entry matches by type and priority; its sequence number plays no part.
TEST_F(ContainerWrappersTest, RemoveComparesTypeAndPriorityButNotTheSequence)
{
  // All but the last entry share priority 5, and two of them share the type as well, so the
  // sequence number alone tells those two apart.
  Queue(s_Requests->infantry, 5, 1);
  Queue(s_Requests->armor, 5, 2);
  Queue(s_Requests->armor, 5, 3);
  Queue(s_Requests->armor, 7, 4);
  // The entry is a global because the later scripts change and reuse it. No queued entry has
  // sequence 99, so a comparison that included the sequence would find nothing.
  ASSERT_TRUE(Run("entry = CSubUnitConstructionEntry() entry.pUnit = Armor() entry.nPrio = 5 entry.nSequence = 99"));
  EXPECT_TRUE(Run("assert(Queue():Remove(entry))"));
  EXPECT_EQ(Priorities(), "5,5,7");
  // One call removes one entry, the first match: sequence 2 is gone and sequence 3 now follows the
  // infantry entry.
  EXPECT_EQ(s_Requests->queue.GetHead()->next->value.nSequence, 3);
  EXPECT_TRUE(Run("entry.nPrio = 6 assert(not Queue():Remove(entry))"));
  // This takes the infantry entry at the head and leaves the armor entries with priorities 5 and
  // 7.
  EXPECT_TRUE(Run("entry.pUnit = Infantry() entry.nPrio = 5 assert(Queue():Remove(entry))"));
  EXPECT_EQ(Priorities(), "5,7");
}

// While the list is walked (locked), a removal only flags the node; a flagged node counts as gone for the
// next removal, and the walk's end unlinks it.
TEST_F(ContainerWrappersTest, RemovalDuringAWalkFlagsTheNode)
{
  for (int32_t priority : {1, 2, 3, 4})
    Queue(s_Requests->infantry, priority, priority);
  // From here until Unlock the nodes stay linked, so a walk in progress can still step on from a
  // removed one.
  s_Requests->queue.Lock();
  // The first RemoveHead flags 1, the second passes over it and flags 2, and RemoveTail flags 4.
  // The entry for priority 1 then matches only a flagged node, so Remove answers false.
  EXPECT_TRUE(Run("local queue = Queue()\n"
                  "assert(queue:RemoveHead() and queue:RemoveHead() and queue:RemoveTail())\n"
                  "local entry = CSubUnitConstructionEntry() entry.pUnit = Infantry() entry.nPrio = 1\n"
                  "assert(not queue:Remove(entry))"));
  EXPECT_EQ(Priorities(), "[1],[2],3,[4]");
  // GetSize counts linked nodes, so flagged ones are still included.
  EXPECT_EQ(s_Requests->queue.GetSize(), 4);
  // The last node is already flagged, so the removal moves back to 3, the one live entry left.
  EXPECT_TRUE(Run("assert(Queue():RemoveTail())"));
  // Four nodes are still linked but none is live, and both ends answer false.
  EXPECT_TRUE(Run("assert(not Queue():RemoveHead() and not Queue():RemoveTail())"));
  s_Requests->queue.Unlock();
  EXPECT_EQ(s_Requests->queue.GetSize(), 0);
  EXPECT_TRUE(Run("assert(not Queue():RemoveHead())"));
}

TEST_F(ContainerWrappersTest, ArrayElementsAreReadAndWrittenWithinTheArrayOnly)
{
  // The array made by the script has its own storage, and its untouched element reads 0. The value
  // 1.5 is exact both as a float and in the fixed-point type, so comparing with == is sound.
  EXPECT_TRUE(Run("local numbers = Numbers() numbers:SetAt(2, 42) assert(numbers:GetAt(2) == 42)\n"
                  "local made = CArrayInt(2) made:SetAt(1, 7) assert(made:GetAt(1) == 7 and made:GetAt(0) == 0)\n"
                  "Amounts():SetAt(1, CFixedPoint(1.5)) assert(Amounts():GetAt(1):Get() == 1.5)"));
  EXPECT_EQ(s_Requests->numbers[2], 42);
  EXPECT_EQ(s_Requests->amounts[1], CFixedPoint(1.5));
  // Index 3 equals the size and is the first one outside. An array without elements has no range
  // to name, so its message below is worded differently.
  EXPECT_TRUE(Fails("GetAt: index 3 is outside 0 to 2", "Numbers():GetAt(3)"));
  EXPECT_TRUE(Fails("SetAt: index 3 is outside 0 to 2", "Numbers():SetAt(3, 1)"));
  EXPECT_TRUE(Fails("GetAt: index 0 is outside an empty table", "CArrayInt(0):GetAt(0)"));
  EXPECT_TRUE(Fails("GetAt", "Amounts():GetAt(2)"));
  // The refused SetAt wrote nothing: the array still holds just the 42 from the first script.
  EXPECT_EQ(s_Requests->numbers, (std::vector<int32_t>{0, 0, 42}));
}

TEST_F(ContainerWrappersTest, ASubUnitListIsFilledAndEmptiedThroughItsStatics)
{
  // The same type may be appended twice; the list keeps duplicates, so the size is 3.
  EXPECT_TRUE(Run("local list = SubUnits()\n"
                  "SubUnitList.Append(list, Infantry()) SubUnitList.Append(list, Armor())\n"
                  "SubUnitList.Append(list, Infantry())\n"
                  "assert(list:GetSize() == 3)"));
  ASSERT_EQ(s_Requests->subUnits.GetSize(), 3);
  // Comparing addresses shows that the list refers to the definitions themselves.
  EXPECT_EQ(s_Requests->subUnits.GetHeadData(), &s_Requests->infantry);
  EXPECT_EQ(s_Requests->subUnits.GetHead()->next->value, &s_Requests->armor);
  EXPECT_TRUE(Run("SubUnitList.RemoveAll(SubUnits()) assert(SubUnits():GetSize() == 0)"));
  EXPECT_EQ(s_Requests->subUnits.GetHead(), nullptr);
}
} // namespace
