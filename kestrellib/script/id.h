// CID: the typed id of game objects that scripts, saves and commands refer to. Ids from scripts have types
// up to SCRIPT_TYPE_LIMIT; ids made while the game runs take the type SCRIPT_TYPE_LIMIT + the number of the
// machine that made them.
// In the data language an id is a block of "id" (the number) and "type".
// CReferenceObject and IdRegistry: objects entered under their ids in one process-wide registry, where
// any code holding an id finds them.
#pragma once

#include "core/luaclass.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CID
{
public:
  // The null id (0, 0).
  constexpr CID() = default;
  constexpr CID(uint32_t type, uint32_t number) : m_Type(type), m_Number(number) {}

  constexpr uint32_t GetType() const { return m_Type; }
  constexpr uint32_t GetNumber() const { return m_Number; }
  constexpr void SetType(uint32_t type) { m_Type = type; }
  constexpr void SetNumber(uint32_t number) { m_Number = number; }
  constexpr bool IsNull() const { return m_Type == 0 && m_Number == 0; }

  // (type << 16) + number in unsigned 32-bit arithmetic.
  constexpr uint32_t Hash() const { return (m_Type << 16) + m_Number; }

  friend constexpr bool operator==(const CID& a, const CID& b) = default;

private:
  uint32_t m_Type = 0;
  uint32_t m_Number = 0;
};

// The shared null id.
const CID& GetNullId();

// For standard hash containers keyed by CID.
struct CIDHash
{
  size_t operator()(const CID& id) const noexcept { return id.Hash(); }
};

// The Lua class "CID": a default constructor and no methods.
const SLuaClass& GetIDLuaClass();

// The base of objects found by id. Its block member "id" holds the id; a derived class that reads its id
// from a file enters it in AfterRead with RegisterId (unless it is the null id).
class CReferenceObject : public CPersistent
{
public:
  // The null id, not entered.
  CReferenceObject();
  // Entered under the id (RegisterId).
  explicit CReferenceObject(const CID& id);
  // An entry names one object: a copy would leave the registry pointing at the wrong one.
  CReferenceObject(const CReferenceObject&) = delete;
  CReferenceObject& operator=(const CReferenceObject&) = delete;
  // Removes the object's own entry.
  ~CReferenceObject() override;

  const CID& GetId() const { return m_Id; }
  bool IsRegistered() const { return m_Registered; }
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }

  void WriteMembers(ScriptWriter& writer) const override;
  // "id" reads the id without entering it; an entry under the old id is removed first, so that AfterRead
  // can enter the object under the new one.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Reads a "name" value into the name; a value that is no string leaves it as it was.
  void ReadName(ScriptReader& reader);

  // Gives the object the wanted id and enters it. The null id, or an id of a type above 100 that another
  // object holds, is replaced by a new run-time id; a repeated id is reported.
  virtual void RegisterId(const CID& wanted);
  // The form for ids read from a save, where each object is named once: the object is entered under the
  // wanted id unless another object holds it. Then nothing is entered and no assertion is raised; the
  // object keeps the id it read, unregistered, and the answer is false, so that its reader can refuse it.
  bool TryRegisterId(const CID& wanted);
  // A new run-time id, entered through RegisterId.
  virtual void AssignNewId();
  // Enters the object under its id (removing its own entry first); false while the registry has no table.
  virtual bool InsertInIdTable();

private:
  friend class IdRegistry;

  CID m_Id;
  bool m_Registered = false;
  CString m_Name;
};

// The registry: two tables of 8191 buckets, chosen by the id's type (run-time ids above SCRIPT_TYPE_LIMIT,
// script ids up to it, machine 0's run-time ids included), the counter of run-time numbers and a list of named
// objects. Only the drawing of run-time numbers is locked; everything else belongs to the main thread.
class IdRegistry
{
public:
  static constexpr uint32_t SCRIPT_TYPE_LIMIT = 4712;
  static constexpr uint32_t BUCKET_COUNT = 8191;
  // Repeated script ids of types above this get a new run-time id; those up to it are entered twice.
  static constexpr uint32_t REPEATED_ID_TYPE_LIMIT = 100;

  // Creates the tables where they do not exist. A counter of 0 forgets the run-time entries and the named
  // objects (never the script table); any other counter keeps every entry.
  static void SetIdBase(int32_t counter, int32_t machine);
  static CID CreateId();
  // The first of n + 1 numbers taken at once.
  static CID ReserveIds(int32_t n);
  // The object entered last under the id; null when there is none or its table does not exist.
  static CReferenceObject* Find(const CID& id);
  // Puts this machine's counter back from an id read from a save; ids of other machines change nothing.
  static void RestoreCounter(const CID& id);
  // ids[i] becomes (SCRIPT_TYPE_LIMIT + i, the highest number of that type entered); count ids.
  static void CollectMaxIds(CID* ids, int32_t count);
  static void ClearRunTimeIds();
  // Every object entered, in no particular order: for checks that lists name only objects still alive.
  static std::vector<const CReferenceObject*> CollectObjects();
  // Moves on with every entry made or taken out and every table emptied, and never goes back: while it stays,
  // CollectObjects gives what it gave before, and a check may keep that.
  static uint64_t GetChangeCount();
  // Back to the state before the first SetIdBase.
  static void Shutdown();
  static bool IsInitialized();
  static int32_t GetCounter();
  static void SetCounter(int32_t counter);
  // The counter, then one more.
  static int32_t TakeNumber();

  // Named objects: the game sessions the lobby server finds by name.
  static void RegisterSession(const CString& name, void* session);
  static void RegisterName(const CString& name, void* object);
  // The first entry of the name, compared exactly.
  static void* FindByName(const CString& name);
  // Removes the last entry of the name; with an object, the last entry of the name that holds it.
  static void UnregisterName(const CString& name, const void* object = nullptr);

private:
  friend class CReferenceObject;
  static CID DrawRunTimeId();
  static bool Insert(CReferenceObject* object);
  static void Remove(CReferenceObject* object);
  static void AssertRepeatedId();
};
