#include "script/id.h"

#include "core/assert.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <tbb/spin_mutex.h>

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr CID NULL_ID;

const SLuaMember ID_LUA_MEMBERS[] = {
    {"CID", "()", "the null id"},
};
const SLuaClass ID_LUA_CLASS = {"CID", ID_LUA_MEMBERS, sizeof(ID_LUA_MEMBERS) / sizeof(ID_LUA_MEMBERS[0])};

// Entries do not own their objects. An entry keeps the id it was entered under, which stays its object's
// own until the entry goes (every change of an id takes the entry out first): a look-up reads no object
// but the one it finds.
struct SIdEntry
{
  CID id;
  CReferenceObject* object;
};

// Each bucket holds its entries side by side in the order they were entered; walks go from the latest.
class IdTable
{
public:
  IdTable() : m_Buckets(std::make_unique<std::vector<SIdEntry>[]>(IdRegistry::BUCKET_COUNT)) {}
  IdTable(const IdTable&) = delete;
  IdTable& operator=(const IdTable&) = delete;

  static uint32_t BucketOf(const CID& id) { return id.Hash() % IdRegistry::BUCKET_COUNT; }

  CReferenceObject* Find(const CID& id) const
  {
    const std::vector<SIdEntry>& bucket = m_Buckets[BucketOf(id)];
    for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry)
      if (entry->id == id)
        return entry->object;
    return nullptr;
  }

  // The latest of several entries under one id is found first.
  void Add(CReferenceObject* object)
  {
    const uint32_t at = BucketOf(object->GetId());
    AskAhead(at);
    m_Buckets[at].push_back({object->GetId(), object});
    ++m_Count;
  }

  // The object's own entry, never another's under the same id.
  void Remove(CReferenceObject* object)
  {
    const uint32_t at = BucketOf(object->GetId());
    AskAhead(at);
    std::vector<SIdEntry>& bucket = m_Buckets[at];
    for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry)
      if (entry->object == object)
      {
        bucket.erase(std::next(entry).base());
        --m_Count;
        return;
      }
  }

  template <typename F> void ForEach(F visit) const
  {
    for (uint32_t b = 0; b < IdRegistry::BUCKET_COUNT; ++b)
    {
      const std::vector<SIdEntry>& bucket = m_Buckets[b];
      for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry)
        visit(entry->object);
    }
  }

  int32_t GetCount() const { return m_Count; }

private:
  // A load enters and a reset takes out tens of thousands of objects numbered one after another, which land in
  // buckets one after another, each bucket's entries a cold block of their own: the one a few numbers on is asked
  // for before it is needed.
  void AskAhead(uint32_t at) const
  {
    constexpr uint32_t AHEAD = 4;
    const uint32_t next = at + AHEAD < IdRegistry::BUCKET_COUNT ? at + AHEAD : at + AHEAD - IdRegistry::BUCKET_COUNT;
    PrefetchForWrite(m_Buckets[next].data());
  }

  int32_t m_Count = 0;
  std::unique_ptr<std::vector<SIdEntry>[]> m_Buckets;
};

struct SRegistry
{
  tbb::spin_mutex lock;
  uint16_t machine = 0;
  int32_t counter = 0;
  bool initialised = false;
  std::unique_ptr<IdTable> runTime;
  std::unique_ptr<IdTable> script;
  std::unique_ptr<std::vector<std::pair<CString, void*>>> named;
  bool ignoreRepeatedIds = false;
};

// Never destroyed: objects held by other statics may leave the registry at the very end of the process.
SRegistry& Registry()
{
  static SRegistry* registry = new SRegistry;
  return *registry;
}

IdTable* TableOf(const CID& id)
{
  SRegistry& r = Registry();
  return id.GetType() > IdRegistry::SCRIPT_TYPE_LIMIT ? r.runTime.get() : r.script.get();
}

// The counter runs in unsigned arithmetic: a counter restored from a save near the end of the range wraps
// instead of overflowing.
int32_t Advance(int32_t counter, int32_t by)
{
  return static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(by));
}

uint32_t RunTimeType(uint16_t machine) { return IdRegistry::SCRIPT_TYPE_LIMIT + machine; }
} // namespace

const CID& GetNullId() { return NULL_ID; }

const SLuaClass& GetIDLuaClass() { return ID_LUA_CLASS; }

CReferenceObject::CReferenceObject() = default;

CReferenceObject::CReferenceObject(const CID& id) { CReferenceObject::RegisterId(id); }

CReferenceObject::~CReferenceObject()
{
  const SRegistry& r = Registry();
  if (m_Registered && r.runTime != nullptr && r.script != nullptr)
    IdRegistry::Remove(this);
}

void CReferenceObject::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(KEYWORD_ID, m_Id); }

void CReferenceObject::ReadName(ScriptReader& reader)
{
  CString name;
  if (reader.ReadString(name))
    m_Name = name;
}

void CReferenceObject::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_ID)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  // Left in place, the entry would stay under the old id and outlive the object.
  if (m_Registered)
  {
    IdRegistry::Remove(this);
    m_Registered = false;
  }
  reader.ReadId(m_Id);
}

void CReferenceObject::RegisterId(const CID& wanted)
{
  // The entry goes while the id that places it is still the object's own; and an object entered under
  // the wanted id already is not a repetition of itself.
  if (m_Registered)
  {
    IdRegistry::Remove(this);
    m_Registered = false;
  }
  const IdTable* table = TableOf(wanted);
  if (table != nullptr && table->Find(wanted) != nullptr)
  {
    IdRegistry::AssertRepeatedId();
    KLOG_AT("id", 83, LOG_KESTREL_ERROR) << "Failed to create id " << wanted.GetNumber() << " " << wanted.GetType()
                                         << ". Already exists in game." << std::endl;
    m_Id = wanted.GetType() > IdRegistry::REPEATED_ID_TYPE_LIMIT ? IdRegistry::DrawRunTimeId() : wanted;
  }
  else
    m_Id = wanted.IsNull() ? IdRegistry::DrawRunTimeId() : wanted;
  m_Registered = InsertInIdTable();
}

bool CReferenceObject::TryRegisterId(const CID& wanted)
{
  const CReferenceObject* holder = IdRegistry::Find(wanted);
  if (holder != nullptr && holder != this)
  {
    if (m_Registered)
    {
      IdRegistry::Remove(this);
      m_Registered = false;
    }
    m_Id = wanted;
    return false;
  }
  RegisterId(wanted);
  return true;
}

void CReferenceObject::AssignNewId() { RegisterId(IdRegistry::DrawRunTimeId()); }

bool CReferenceObject::InsertInIdTable() { return IdRegistry::Insert(this); }

namespace
{
uint64_t& ChangeCount()
{
  static uint64_t count = 0;
  return count;
}

// Moves with every change that can change the object a look-up finds under an id it found before: an entry
// taken out, one entered under an id that has one already, a table emptied. A new id entered finds nothing new.
uint64_t& FoundChangeCount()
{
  static uint64_t count = 0;
  return count;
}
} // namespace

uint64_t IdRegistry::GetChangeCount() { return ChangeCount(); }

uint64_t GetIdRegistryFoundChangeCount() { return FoundChangeCount(); }

bool IdRegistry::Insert(CReferenceObject* object)
{
  if (object->m_Registered)
    Remove(object);
  IdTable* table = TableOf(object->m_Id);
  if (table == nullptr)
    return false;
  const CID& id = object->m_Id;
  if (table->Find(id) != nullptr)
  {
    const bool runTime = table == Registry().runTime.get();
    KLOG_AT("id", runTime ? 134 : 146, LOG_KESTREL_ERROR)
        << "Conflicting ID " << static_cast<int32_t>(id.GetNumber()) << " with ID Type "
        << static_cast<int32_t>(id.GetType()) << "\nCheck your scripts!" << std::endl;
    ++FoundChangeCount();
  }
  table->Add(object);
  ++ChangeCount();
  return true;
}

void IdRegistry::Remove(CReferenceObject* object)
{
  if (IdTable* table = TableOf(object->m_Id))
    table->Remove(object);
  ++ChangeCount();
  ++FoundChangeCount();
}

void IdRegistry::AssertRepeatedId()
{
  SRegistry& r = Registry();
  if (r.ignoreRepeatedIds)
    return;
  bool debugBreak = false;
  r.ignoreRepeatedIds = AssertFailed("0 == pRef && \"SCRIPT ERROR: Repeated ID used in the scripts.\"", "id", 80,
                                     &debugBreak, &r.ignoreRepeatedIds);
  if (debugBreak)
    AssertDebugBreak();
}

CID IdRegistry::DrawRunTimeId()
{
  SRegistry& r = Registry();
  tbb::spin_mutex::scoped_lock lock(r.lock);
  r.counter = Advance(r.counter, 1);
  return CID(RunTimeType(r.machine), static_cast<uint32_t>(r.counter));
}

void IdRegistry::SetIdBase(int32_t counter, int32_t machine)
{
  SRegistry& r = Registry();
  tbb::spin_mutex::scoped_lock lock(r.lock);
  r.machine = static_cast<uint16_t>(machine);
  if (counter == 0 && r.runTime != nullptr)
    ClearRunTimeIds();
  r.counter = counter;
  if (r.runTime == nullptr)
    r.runTime = std::make_unique<IdTable>();
  if (r.script == nullptr)
    r.script = std::make_unique<IdTable>();
  if (r.named == nullptr)
    r.named = std::make_unique<std::vector<std::pair<CString, void*>>>();
  r.initialised = true;
}

CID IdRegistry::CreateId() { return DrawRunTimeId(); }

CID IdRegistry::ReserveIds(int32_t n)
{
  SRegistry& r = Registry();
  const CID first(RunTimeType(r.machine), static_cast<uint32_t>(Advance(r.counter, 1)));
  r.counter = Advance(r.counter, Advance(n, 1));
  return first;
}

CReferenceObject* IdRegistry::Find(const CID& id)
{
  const IdTable* table = TableOf(id);
  return table != nullptr ? table->Find(id) : nullptr;
}

void IdRegistry::RestoreCounter(const CID& id)
{
  SRegistry& r = Registry();
  // A number of 0 is never saved; restoring it would forget every run-time entry read so far.
  if (id.GetType() == RunTimeType(r.machine) && id.GetNumber() != 0)
    SetIdBase(static_cast<int32_t>(id.GetNumber()), r.machine);
}

void IdRegistry::CollectMaxIds(CID* ids, int32_t count)
{
  for (int32_t i = 0; i < count; ++i)
    ids[i] = CID(SCRIPT_TYPE_LIMIT + static_cast<uint32_t>(i), 0);
  if (count <= 0)
    return;
  const auto visit = [ids, count](const CReferenceObject* object)
  {
    const int64_t t = int64_t{object->GetId().GetType()} - ids[0].GetType();
    if (t >= 0 && t < count && object->GetId().GetNumber() > ids[t].GetNumber())
      ids[t].SetNumber(object->GetId().GetNumber());
  };
  const SRegistry& r = Registry();
  if (r.runTime != nullptr)
    r.runTime->ForEach(visit);
  if (r.script != nullptr)
    r.script->ForEach(visit);
}

std::vector<const CReferenceObject*> IdRegistry::CollectObjects()
{
  std::vector<const CReferenceObject*> objects;
  const auto visit = [&objects](const CReferenceObject* object) { objects.push_back(object); };
  const SRegistry& r = Registry();
  if (r.runTime != nullptr)
    r.runTime->ForEach(visit);
  if (r.script != nullptr)
    r.script->ForEach(visit);
  return objects;
}

void IdRegistry::ClearRunTimeIds()
{
  SRegistry& r = Registry();
  if (r.named != nullptr)
    r.named->clear();
  if (r.runTime != nullptr)
  {
    r.runTime->ForEach([](CReferenceObject* object) { object->m_Registered = false; });
    r.runTime = std::make_unique<IdTable>();
  }
  r.initialised = false;
  ++ChangeCount();
  ++FoundChangeCount();
}

void IdRegistry::Shutdown()
{
  SRegistry& r = Registry();
  r.named.reset();
  const auto unregister = [](CReferenceObject* object) { object->m_Registered = false; };
  if (r.runTime != nullptr)
    r.runTime->ForEach(unregister);
  if (r.script != nullptr)
    r.script->ForEach(unregister);
  r.runTime.reset();
  r.script.reset();
  ++ChangeCount();
  ++FoundChangeCount();
  r.machine = 0;
  r.counter = 0;
  r.initialised = false;
  r.ignoreRepeatedIds = false;
}

bool IdRegistry::IsInitialized() { return Registry().initialised; }

int32_t IdRegistry::GetCounter() { return Registry().counter; }

void IdRegistry::SetCounter(int32_t counter) { Registry().counter = counter; }

int32_t IdRegistry::TakeNumber()
{
  SRegistry& r = Registry();
  const int32_t number = r.counter;
  r.counter = Advance(r.counter, 1);
  return number;
}

void IdRegistry::RegisterSession(const CString& name, void* session)
{
  if (!IsInitialized())
    SetIdBase(0, 0);
  RegisterName(name, session);
}

void IdRegistry::RegisterName(const CString& name, void* object)
{
  SRegistry& r = Registry();
  if (r.named == nullptr)
    r.named = std::make_unique<std::vector<std::pair<CString, void*>>>();
  r.named->emplace_back(name, object);
}

void* IdRegistry::FindByName(const CString& name)
{
  const SRegistry& r = Registry();
  if (r.named != nullptr)
    for (const auto& [entryName, object] : *r.named)
      if (entryName == name)
        return object;
  return nullptr;
}

void IdRegistry::UnregisterName(const CString& name, const void* object)
{
  SRegistry& r = Registry();
  if (r.named == nullptr)
    return;
  for (auto it = r.named->rbegin(); it != r.named->rend(); ++it)
  {
    if (it->first == name && (object == nullptr || it->second == object))
    {
      r.named->erase(std::next(it).base());
      return;
    }
  }
}
