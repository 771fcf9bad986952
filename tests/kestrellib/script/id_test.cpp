/*
 * Checks ids made of a type and a number, and the registry that maps them to live objects. Objects
 * enter themselves when constructed with an id, when told to register or after a read, and take
 * their entry out when destroyed, so the order in which a test builds and frees them decides what
 * a look-up finds. The registry is shared by the whole process: the fixture empties it, sets
 * number 0 and machine 1 before each test, and empties it again afterwards. Run-time ids have type
 * 4712 plus the machine and count up from the base. Repetitions show in a replaced assertion
 * dialog and a recorded log.
 */
#include "script/id.h"
#include "script/idlookup.h"

#include "core/assert.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

TEST(CID, NullEqualityAndHash)
{
  EXPECT_TRUE(CID().IsNull());
  EXPECT_EQ(CID(), GetNullId());
  EXPECT_FALSE(CID(0, 1).IsNull());
  EXPECT_EQ(CID(12, 7), CID(12, 7));
  EXPECT_NE(CID(12, 7), CID(7, 12));
  // The type is shifted up 16 bits and the number added: 12 * 65536 + 7 = 786439.
  EXPECT_EQ(CID(12, 7).Hash(), (12u << 16) + 7u);
  // Unsigned 32-bit arithmetic: the type's high bits fall off.
  EXPECT_EQ(CID(0x10001, 5).Hash(), (1u << 16) + 5u);
  // The hash and the equality must agree for this to hold: the repeated CID(1, 2) collapses into
  // one element, while CID(2, 1), the same values swapped, stays a second one.
  std::unordered_set<CID, CIDHash> ids{CID(1, 2), CID(1, 2), CID(2, 1)};
  EXPECT_EQ(ids.size(), 2u);
}

namespace
{
// Takes the place of the assertion box: keeps the text of each question and returns the answer the
// test has set, so a failed assertion neither stops the run nor waits for a person.
class CountingDialog : public AssertDialog
{
public:
  bool IsAvailable() override { return true; }
  EAssertAnswer Ask(const std::string&, const std::string& text) override
  {
    texts.push_back(text);
    return answer;
  }

  EAssertAnswer answer = EAssertAnswer::IGNORE;
  std::vector<std::string> texts;
};

// Enters the id it reads, as the game's objects do.
class CUnit : public CReferenceObject
{
public:
  using CReferenceObject::CReferenceObject;
  // ReadFile has already replaced the id by now; registering it moves the object's entry to the
  // new id. A read that leaves the id null enters nothing.
  void AfterRead() override
  {
    if (!GetId().IsNull())
      RegisterId(GetId());
  }
};

class IdRegistryTest : public ::testing::Test
{
protected:
  // Shutdown drops whatever an earlier test left; SetIdBase then makes the tables again, without
  // which no object could be entered. The first run-time id of a test is therefore CID(4713, 1).
  void SetUp() override
  {
    IdRegistry::Shutdown();
    IdRegistry::SetIdBase(0, 1);
    SetAssertDialog(&m_Dialog);
  }
  void TearDown() override
  {
    // The dialog is a member of the fixture and dies with it, so the global pointer to it has to
    // be cleared first.
    SetAssertDialog(nullptr);
    IdRegistry::Shutdown();
  }

  // The logged errors as "file:line text". Lines logged by the assertion itself are left out,
  // since the dialog's texts already account for them.
  std::vector<std::string> ErrorLines() const
  {
    std::vector<std::string> lines;
    for (const SLoggedLine& line : m_Log.Lines())
      if (line.category == LOG_KESTREL_ERROR && line.file != "assert")
        lines.push_back(line.file + ":" + std::to_string(line.line) + " " + line.text);
    return lines;
  }

  CountingDialog m_Dialog;
  RecordingLog m_Log;
};
} // namespace

TEST_F(IdRegistryTest, RepeatedScriptIdsOfLowTypesAreEnteredTwice)
{
  auto first = std::make_unique<CReferenceObject>(CID(5, 1));
  auto second = std::make_unique<CReferenceObject>(CID(5, 1));
  EXPECT_EQ(second->GetId(), CID(5, 1));
  EXPECT_TRUE(first->IsRegistered());
  EXPECT_TRUE(second->IsRegistered());
  ASSERT_EQ(m_Dialog.texts.size(), 1u);
  EXPECT_NE(m_Dialog.texts[0].find("0 == pRef && \"SCRIPT ERROR: Repeated ID used in the scripts.\""),
            std::string::npos);
  EXPECT_NE(m_Dialog.texts[0].find("id(80)"), std::string::npos);
  EXPECT_EQ(ErrorLines(), (std::vector<std::string>{
                              "id:83 Failed to create id 1 5. Already exists in game.\n",
                              "id:146 Conflicting ID 1 with ID Type 5\nCheck your scripts!\n",
                          }));
  EXPECT_EQ(IdRegistry::Find(CID(5, 1)), second.get());

  // Each object takes out its own entry only.
  second.reset();
  EXPECT_EQ(IdRegistry::Find(CID(5, 1)), first.get());
  // Now the other order: second is entered again on top of first, and the older entry goes while
  // the newer one must stay.
  second = std::make_unique<CReferenceObject>(CID(5, 1));
  first.reset();
  EXPECT_EQ(IdRegistry::Find(CID(5, 1)), second.get());
}

// The listing's order reaches the game where the state's reset deletes units that share a number: ids that
// fall in one bucket are listed latest first, buckets in their order, and a removal keeps the others' order.
TEST_F(IdRegistryTest, ObjectsAreListedLatestFirstWithinABucketAndKeepTheirOrderAfterARemoval)
{
  // With the same type, the hashes of the numbers 1 and 1 + BUCKET_COUNT differ by exactly the
  // number of buckets, so both ids land in one bucket. Number 2 falls in the bucket after it,
  // which is why next is listed last.
  const uint32_t sameBucket = 1 + IdRegistry::BUCKET_COUNT;
  auto first = std::make_unique<CReferenceObject>(CID(5, 1));
  auto shared = std::make_unique<CReferenceObject>(CID(5, sameBucket));
  auto repeated = std::make_unique<CReferenceObject>(CID(5, 1));
  auto next = std::make_unique<CReferenceObject>(CID(5, 2));
  EXPECT_EQ(IdRegistry::CollectObjects(), (std::vector<const CReferenceObject*>{repeated.get(), shared.get(),
                                                                                first.get(), next.get()}));
  EXPECT_EQ(IdRegistry::Find(CID(5, sameBucket)), shared.get());
  EXPECT_EQ(IdRegistry::Find(CID(5, 1)), repeated.get());
  // This id falls in the same bucket too but was never entered: a look-up has to compare the whole
  // id, not just reach the bucket.
  EXPECT_EQ(IdRegistry::Find(CID(5, 1 + 2 * IdRegistry::BUCKET_COUNT)), nullptr);

  shared.reset();
  EXPECT_EQ(IdRegistry::CollectObjects(),
            (std::vector<const CReferenceObject*>{repeated.get(), first.get(), next.get()}));
  EXPECT_EQ(IdRegistry::Find(CID(5, sameBucket)), nullptr);
  EXPECT_EQ(IdRegistry::Find(CID(5, 1)), repeated.get());
}

TEST_F(IdRegistryTest, RepeatedScriptIdsOfHigherTypesGetRunTimeIds)
{
  // Machine 3 makes ids of type 4712 + 3 = 4715, and the base 7 makes 8 the first number drawn.
  // The second object gets that id instead of sharing CID(101, 9).
  IdRegistry::SetIdBase(7, 3);
  CReferenceObject first(CID(101, 9));
  CReferenceObject second(CID(101, 9));
  EXPECT_EQ(second.GetId(), CID(4715, 8));
  EXPECT_EQ(IdRegistry::Find(CID(101, 9)), &first);
  EXPECT_EQ(IdRegistry::Find(CID(4715, 8)), &second);
  EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"id:83 Failed to create id 9 101. Already exists in game.\n"}));

  // Type 100 is still entered twice.
  CReferenceObject third(CID(100, 9));
  CReferenceObject fourth(CID(100, 9));
  EXPECT_EQ(fourth.GetId(), CID(100, 9));
  // One question for the repeated 101 and one for the repeated 100: the plain IGNORE answer does
  // not silence later ones.
  EXPECT_EQ(m_Dialog.texts.size(), 2u);
}

TEST_F(IdRegistryTest, AnIdFromASaveThatAnotherObjectHoldsIsRefusedQuietly)
{
  CReferenceObject leader(CID(37, 4));
  // The ids tried have types 38 and 102, one on each side of the limit of 100. The constructor
  // treats repetitions differently there, but TryRegisterId refuses both alike.
  for (const uint32_t type : {37u, 101u})
  {
    CReferenceObject holder(CID(type + 1, 4));
    CReferenceObject saved;
    EXPECT_FALSE(saved.TryRegisterId(CID(type + 1, 4))) << type;
    EXPECT_FALSE(saved.IsRegistered()) << type;
    EXPECT_EQ(saved.GetId(), CID(type + 1, 4)) << "the id it read, for its reader's report";
    EXPECT_EQ(IdRegistry::Find(CID(type + 1, 4)), &holder) << "the first object stays found";
  }
  CReferenceObject unit;
  EXPECT_FALSE(unit.TryRegisterId(CID(37, 4)));
  EXPECT_EQ(IdRegistry::Find(CID(37, 4)), &leader);
  EXPECT_TRUE(m_Dialog.texts.empty()) << "no assertion box";
  EXPECT_TRUE(ErrorLines().empty());

  EXPECT_TRUE(unit.TryRegisterId(CID(41, 4)));
  EXPECT_TRUE(unit.TryRegisterId(CID(41, 4))) << "an object is no repetition of itself";
  EXPECT_EQ(IdRegistry::Find(CID(41, 4)), &unit);
  // A refusal after an entry takes the entry out: no entry may name what its reader deletes.
  EXPECT_FALSE(unit.TryRegisterId(CID(37, 4)));
  EXPECT_EQ(IdRegistry::Find(CID(41, 4)), nullptr);
}

TEST_F(IdRegistryTest, TheRepeatedIdAssertionCanBeSilenced)
{
  // With this answer the first repetition asks and the second does not. The log is not silenced: b
  // and c each add two error lines, which makes four.
  m_Dialog.answer = EAssertAnswer::ALWAYS_IGNORE;
  CReferenceObject a(CID(5, 1));
  CReferenceObject b(CID(5, 1));
  CReferenceObject c(CID(5, 1));
  EXPECT_EQ(m_Dialog.texts.size(), 1u);
  EXPECT_EQ(ErrorLines().size(), 4u);
}

TEST_F(IdRegistryTest, RunTimeIds)
{
  // Constructing with the null id draws a run-time id at once, whereas the default constructor
  // leaves the object without an entry until AssignNewId.
  CReferenceObject unnamed(GetNullId());
  EXPECT_EQ(unnamed.GetId(), CID(4713, 1));
  CReferenceObject drawn;
  EXPECT_FALSE(drawn.IsRegistered());
  drawn.AssignNewId();
  EXPECT_EQ(drawn.GetId(), CID(4713, 2));
  EXPECT_EQ(IdRegistry::Find(CID(4713, 2)), &drawn);

  // From 10, reserving three ids returns the first, 11, and leaves the counter at 14, so the next
  // CreateId gives 15.
  IdRegistry::SetCounter(10);
  EXPECT_EQ(IdRegistry::ReserveIds(3), CID(4713, 11));
  EXPECT_EQ(IdRegistry::GetCounter(), 14);
  EXPECT_EQ(IdRegistry::CreateId(), CID(4713, 15));
  // TakeNumber returns the counter and then raises it, while CreateId raises it first. That is why
  // both give 15 here and the counter ends at 16.
  EXPECT_EQ(IdRegistry::TakeNumber(), 15);
  EXPECT_EQ(IdRegistry::GetCounter(), 16);
  EXPECT_TRUE(m_Dialog.texts.empty());
}

TEST_F(IdRegistryTest, ANewBaseForgetsTheRunTimeEntries)
{
  CReferenceObject script(CID(7, 7));
  auto runTime = std::make_unique<CReferenceObject>(GetNullId());
  IdRegistry::RegisterName("game", &script);
  // A base other than 0 on the same machine moves the counter and keeps the run-time entries and
  // the names.
  IdRegistry::SetIdBase(5, 1);
  EXPECT_EQ(IdRegistry::Find(runTime->GetId()), runTime.get());
  EXPECT_EQ(IdRegistry::FindByName("game"), &script);

  // Starting again from 0 drops the run-time entries and the names but keeps script ids such as
  // CID(7, 7). The object itself lives on and merely stops being registered.
  IdRegistry::SetIdBase(0, 2);
  EXPECT_EQ(IdRegistry::Find(runTime->GetId()), nullptr);
  EXPECT_FALSE(runTime->IsRegistered());
  EXPECT_EQ(IdRegistry::Find(CID(7, 7)), &script);
  EXPECT_EQ(IdRegistry::FindByName("game"), nullptr);
  EXPECT_EQ(IdRegistry::CreateId(), CID(4714, 1));
  runTime.reset();

  // Machine 0 makes ids of type 4712, which live with the script ids.
  IdRegistry::SetIdBase(0, 0);
  CReferenceObject local(GetNullId());
  EXPECT_EQ(local.GetId(), CID(4712, 1));
  IdRegistry::SetIdBase(0, 0);
  EXPECT_EQ(IdRegistry::Find(CID(4712, 1)), &local);
  EXPECT_TRUE(local.IsRegistered());
}

TEST_F(IdRegistryTest, WithoutTablesNothingIsEntered)
{
  IdRegistry::Shutdown();
  EXPECT_FALSE(IdRegistry::IsInitialized());
  CReferenceObject early(CID(3, 3));
  EXPECT_FALSE(early.IsRegistered());
  EXPECT_EQ(IdRegistry::Find(CID(3, 3)), nullptr);
  // Making the tables does not bring in objects built before them: early stays unknown.
  IdRegistry::SetIdBase(0, 1);
  EXPECT_TRUE(IdRegistry::IsInitialized());
  EXPECT_EQ(IdRegistry::Find(CID(3, 3)), nullptr);
}

TEST_F(IdRegistryTest, CountersAreRestoredFromThisMachinesIds)
{
  IdRegistry::SetIdBase(4, 2);
  CReferenceObject kept(GetNullId());
  // Type 4713 belongs to machine 1 and this is machine 2, so its 99 is ignored and the counter
  // stays at the 5 that kept drew.
  IdRegistry::RestoreCounter(CID(4713, 99));
  EXPECT_EQ(IdRegistry::GetCounter(), 5);
  IdRegistry::RestoreCounter(CID(4714, 0));
  EXPECT_EQ(IdRegistry::GetCounter(), 5);
  EXPECT_EQ(IdRegistry::Find(kept.GetId()), &kept);
  // Unlike a new base of 0, restoring a counter forgets no entries.
  IdRegistry::RestoreCounter(CID(4714, 40));
  EXPECT_EQ(IdRegistry::GetCounter(), 40);
  EXPECT_EQ(IdRegistry::Find(kept.GetId()), &kept);

  // Near the end of the range the numbers wrap instead of overflowing.
  IdRegistry::RestoreCounter(CID(4714, 0x7FFFFFFF));
  EXPECT_EQ(IdRegistry::CreateId(), CID(4714, 0x80000000u));
}

TEST_F(IdRegistryTest, CollectMaxIdsByMachine)
{
  IdRegistry::SetIdBase(0, 0);
  CReferenceObject machine0(GetNullId());
  IdRegistry::SetIdBase(41, 2);
  CReferenceObject machine2(GetNullId());
  CReferenceObject script(CID(4000, 500));
  // Three slots cover the types 4712 to 4714. Type 4715 lies past them and the script type 4000
  // before them, so neither the 900 nor the 500 may appear in the result.
  CReferenceObject beyond(CID(4712 + 3, 900));
  CID ids[3];
  IdRegistry::CollectMaxIds(ids, 3);
  EXPECT_EQ(ids[0], CID(4712, 1));
  // A machine without objects still gets its type, with the number 0.
  EXPECT_EQ(ids[1], CID(4713, 0));
  EXPECT_EQ(ids[2], CID(4714, 42));
}

TEST_F(IdRegistryTest, NamedObjects)
{
  int first = 0;
  int second = 0;
  // The first object registered under a name stays the one found. Each registration needs its own
  // UnregisterName, so the name survives the first removal and goes with the second. Case matters:
  // "Lobby" is a separate name.
  IdRegistry::RegisterName("lobby", &first);
  IdRegistry::RegisterName("lobby", &second);
  IdRegistry::RegisterName("Lobby", &second);
  EXPECT_EQ(IdRegistry::FindByName("lobby"), &first);
  IdRegistry::UnregisterName("lobby");
  EXPECT_EQ(IdRegistry::FindByName("lobby"), &first);
  IdRegistry::UnregisterName("lobby");
  EXPECT_EQ(IdRegistry::FindByName("lobby"), nullptr);
  EXPECT_EQ(IdRegistry::FindByName("Lobby"), &second);
  IdRegistry::UnregisterName("nothing");

  IdRegistry::Shutdown();
  // RegisterSession makes the tables itself when there are none, so it works straight after
  // Shutdown.
  IdRegistry::RegisterSession("session", &first);
  EXPECT_TRUE(IdRegistry::IsInitialized());
  EXPECT_EQ(IdRegistry::FindByName("session"), &first);
}

TEST_F(IdRegistryTest, AnObjectThatRereadsItsIdMovesToTheNewOne)
{
  auto unit = std::make_unique<CUnit>(CID(20, 1));
  // Inside the block, id is the number and type the type, so this reads as CID(20, 2).
  auto reader = MakeReader("id = { id = 2 type = 20 }\n");
  unit->ReadFile(*reader);
  EXPECT_TRUE(reader->HasNoErrors());
  EXPECT_EQ(unit->GetId(), CID(20, 2));
  EXPECT_EQ(IdRegistry::Find(CID(20, 2)), unit.get());
  EXPECT_EQ(IdRegistry::Find(CID(20, 1)), nullptr);
  EXPECT_TRUE(m_Dialog.texts.empty());
  EXPECT_TRUE(ErrorLines().empty());

  // Registering the id it already has is no repetition either.
  unit->RegisterId(CID(20, 2));
  EXPECT_EQ(IdRegistry::Find(CID(20, 2)), unit.get());
  EXPECT_TRUE(m_Dialog.texts.empty());

  // Freed, it leaves no entry behind under either id.
  unit.reset();
  EXPECT_EQ(IdRegistry::Find(CID(20, 2)), nullptr);
  EXPECT_EQ(IdRegistry::Find(CID(20, 1)), nullptr);
  CReferenceObject other(CID(20, 1));
  EXPECT_EQ(IdRegistry::Find(CID(20, 1)), &other);
}

// A kept look-up answers as the registry does after every entry made or taken out, read again or emptied.
TEST_F(IdRegistryTest, AKeptLookUpAnswersAsTheRegistryAfterEveryChangeOfItsEntries)
{
  TIdLookup<CUnit> lookup;
  // Compares the look-up with the registry and then asks it twice more, so an answer it has kept
  // is tested as well as a fresh one.
  const auto same = [&lookup](const CID& id)
  { return lookup.Find(id) == dynamic_cast<CUnit*>(IdRegistry::Find(id)) && lookup.Find(id) == lookup.Find(id); };
  EXPECT_EQ(lookup.Find(GetNullId()), nullptr);
  // Not found, then entered: the miss is not kept.
  EXPECT_EQ(lookup.Find(CID(5, 1)), nullptr);
  auto first = std::make_unique<CUnit>(CID(5, 1));
  EXPECT_EQ(lookup.Find(CID(5, 1)), first.get());
  // An object of another type entered later under the id hides it.
  auto plain = std::make_unique<CReferenceObject>(CID(5, 1));
  EXPECT_EQ(lookup.Find(CID(5, 1)), nullptr);
  plain.reset();
  EXPECT_EQ(lookup.Find(CID(5, 1)), first.get());
  // Another id asked through the same look-up, then the first again.
  auto second = std::make_unique<CUnit>(CID(5, 2));
  EXPECT_EQ(lookup.Find(CID(5, 2)), second.get());
  EXPECT_EQ(lookup.Find(CID(5, 1)), first.get());
  EXPECT_TRUE(same(CID(5, 1)));
  // Freed, and a new object under the id.
  first.reset();
  EXPECT_EQ(lookup.Find(CID(5, 1)), nullptr);
  first = std::make_unique<CUnit>(CID(5, 1));
  EXPECT_EQ(lookup.Find(CID(5, 1)), first.get());
  // Read again under another id.
  auto reader = MakeReader("id = { id = 3 type = 5 }\n");
  first->ReadFile(*reader);
  EXPECT_EQ(lookup.Find(CID(5, 1)), nullptr);
  EXPECT_EQ(lookup.Find(CID(5, 3)), first.get());
  // The run-time entries forgotten by a new base.
  auto runTime = std::make_unique<CUnit>(GetNullId());
  EXPECT_EQ(lookup.Find(runTime->GetId()), runTime.get());
  // The machine is unchanged; the base of 0 alone makes the registry forget run-time entries. The
  // look-up must drop the pointer it has just kept, although the object is still alive.
  IdRegistry::SetIdBase(0, 1);
  EXPECT_EQ(lookup.Find(runTime->GetId()), nullptr);
  EXPECT_EQ(lookup.Find(CID(5, 3)), first.get());
  IdRegistry::Shutdown();
  EXPECT_EQ(lookup.Find(CID(5, 3)), nullptr);
  IdRegistry::SetIdBase(0, 1);
  // first and second are still alive, but the new tables are empty, so the look-up and the
  // registry must both answer null.
  EXPECT_TRUE(same(CID(5, 3)) && same(CID(5, 2)));
}

TEST_F(IdRegistryTest, TheIdIsWrittenAndReadAsAMember)
{
  for (bool binary : {false, true})
  {
    SCOPED_TRACE(binary);
    // source still holds the id when copy enters it. Type 33 is one of the low types whose
    // repeated ids are kept, so copy ends up with CID(33, 44) and not a run-time id.
    CReferenceObject source(CID(33, 44));
    MemoryWriter memory(binary);
    memory.Writer().WriteGameState(source);
    CUnit copy;
    auto reader = MakeReader(memory.Bytes(), binary);
    copy.ReadFile(*reader);
    EXPECT_TRUE(reader->HasNoErrors());
    EXPECT_EQ(copy.GetId(), CID(33, 44));
  }
}

TEST_F(IdRegistryTest, RunTimeNumbersAreDrawnUnderTheLock)
{
  // Sized before the threads start, so that no vector moves while a thread appends to its own. The
  // registry's counter is then what the threads share.
  std::vector<std::vector<uint32_t>> drawn(4);
  std::vector<std::thread> threads;
  for (auto& numbers : drawn)
    threads.emplace_back(
        [&numbers]
        {
          for (int i = 0; i < 2000; ++i)
            numbers.push_back(IdRegistry::CreateId().GetNumber());
        });
  for (std::thread& thread : threads)
    thread.join();
  std::unordered_set<uint32_t> all;
  for (const auto& numbers : drawn)
    all.insert(numbers.begin(), numbers.end());
  // Four threads drawing 2000 numbers each: a number handed out twice would leave fewer than 8000
  // in the set, and a lost increment would leave the counter short.
  EXPECT_EQ(all.size(), 8000u);
  EXPECT_EQ(IdRegistry::GetCounter(), 8000);
}
