// The provinces whose infrastructure a country's infrastructure budget raises: the priority queue, spent on
// first and from its end, and the general queue, from its start. Saved with the country; a loaded game keeps
// them until the next monthly rebuild.
#pragma once

#include <cstdint>
#include <vector>

class ScriptReader;
class ScriptWriter;

class CInfrastructureQueues
{
public:
  std::vector<int32_t>& GetPriorityQueue() { return m_Priority; }
  const std::vector<int32_t>& GetPriorityQueue() const { return m_Priority; }
  std::vector<int32_t>& GetGeneralQueue() { return m_General; }
  const std::vector<int32_t>& GetGeneralQueue() const { return m_General; }
  void Clear();

  // "infrastructure_priority_queue" and "infrastructure_queue", each only when not empty.
  void Write(ScriptWriter& writer) const;
  // True when the current member is one of the two queues, then read.
  bool Read(ScriptReader& reader);

  // "infrastructure_worked", the day's worked provinces, only when not empty; and its reading.
  static void WriteWorked(ScriptWriter& writer, const std::vector<int32_t>& worked);
  static bool ReadWorked(ScriptReader& reader, std::vector<int32_t>& worked);

private:
  std::vector<int32_t> m_Priority;
  std::vector<int32_t> m_General;
};
