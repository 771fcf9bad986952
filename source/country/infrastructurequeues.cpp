/*
 * Saves and loads lists of province ids as keyed blocks of integers. Writing and reading share the
 * key constants and go through one pair of helpers, so the queues and the day's worked list have
 * the same form. Ids are written front to back and appended as read, which keeps the order that
 * spending depends on.
 */
#include "country/infrastructurequeues.h"

#include "core/string.h"
#include "script/membervisitor.h"
#include "script/persistent.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstring>

namespace
{
constexpr const char* PRIORITY_KEY = "infrastructure_priority_queue";
constexpr const char* GENERAL_KEY = "infrastructure_queue";
constexpr const char* WORKED_KEY = "infrastructure_worked";

// The ids as the elements of a block, one a line.
template <typename Ids> class CIdElements : public CPersistent
{
public:
  explicit CIdElements(const Ids& ids) : m_Ids(ids) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    for (const int32_t id : m_Ids)
      writer.WriteElement(id);
  }

private:
  // Held by reference, not copied: the list must outlive this object.
  const Ids& m_Ids;
};

template <typename Ids> void WriteIds(ScriptWriter& writer, const char* key, const Ids& ids)
{
  // An empty list leaves no key, so loading never reaches the clear for it: the target must
  // already be empty.
  if (ids.begin() != ids.end())
    writer.WriteNamedObject(CString(key), CIdElements<Ids>(ids));
}

template <typename Append> void ReadIds(ScriptReader& reader, Append&& append)
{
  ReadListElements(reader, [&append](ScriptReader& in, int32_t)
  {
    int32_t id = 0;
    // An element that does not read as an integer is dropped, not stored as 0.
    if (in.ReadInt(id))
      append(id);
  });
}

bool IsKey(ScriptReader& reader, const char* key) { return std::strcmp(reader.GetKeyToken().GetText(), key) == 0; }
} // namespace

void CInfrastructureQueues::Clear()
{
  m_Priority.clear();
  m_General.clear();
}

void CInfrastructureQueues::Write(ScriptWriter& writer) const
{
  WriteIds(writer, PRIORITY_KEY, m_Priority);
  WriteIds(writer, GENERAL_KEY, m_General);
}

bool CInfrastructureQueues::Read(ScriptReader& reader)
{
  std::vector<int32_t>* target = IsKey(reader, PRIORITY_KEY) ? &m_Priority
                                 : IsKey(reader, GENERAL_KEY) ? &m_General
                                                              : nullptr;
  // A foreign key returns before either queue is touched.
  if (target == nullptr)
    return false;
  // A repeated block replaces the earlier one: 4 5, then 7, leaves only 7.
  target->clear();
  ReadIds(reader, [target](int32_t id) { target->push_back(id); });
  return true;
}

void CInfrastructureQueues::WriteWorked(ScriptWriter& writer, const std::vector<int32_t>& worked)
{
  WriteIds(writer, WORKED_KEY, worked);
}

bool CInfrastructureQueues::ReadWorked(ScriptReader& reader, std::vector<int32_t>& worked)
{
  if (!IsKey(reader, WORKED_KEY))
    return false;
  worked.clear();
  ReadIds(reader, [&worked](int32_t id) { worked.push_back(id); });
  return true;
}
