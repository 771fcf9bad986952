/*
 * Times nested scopes into a tree of records. Opening a scope finds or adds a child of the current
 * record and makes it current; closing it adds the elapsed ticks and steps back to the parent.
 * Scopes must therefore close in the reverse order of their opening, and ResetProfile must not run
 * while one is open, because it destroys the record that scope points to. The text form walks the
 * same tree from the root.
 */
#include "core/profile.h"

#include "core/assert.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
CProfileRecord s_Root;
// The record under which the next scope is placed.
CProfileRecord* s_Current = &s_Root;
uint64_t s_Frequency = 0;
uint64_t (*s_CounterSource)() = nullptr;
// Static initialisation runs on the main thread.
const std::thread::id s_MainThread = std::this_thread::get_id();

void QueryFrequency()
{
  if (s_Frequency == 0)
    s_Frequency = 1000000000;
}

void FormatChildren(const CProfileRecord& parent, int depth, std::string& text)
{
  for (const CProfileRecord& record : parent.GetChildren())
  {
    // The root has an empty name and collects no time, so its children show 100 instead of
    // dividing by its zero total. Adding 0.5 rounds: 0.126 s of 1 s gives 13.1, cut to 13.
    const int share = parent.GetName().IsEmpty()
                          ? 100
                          : static_cast<int>(record.GetTotalSeconds() / parent.GetTotalSeconds() * 100 + 0.5L);
    char numbers[128];
    std::snprintf(numbers, sizeof(numbers), ": %.3Lf (%d%%, tot: %.3Lf)\n", record.GetAverageSeconds(), share,
                  record.GetTotalSeconds());
    text.append(static_cast<size_t>(depth) * 10, ' ');
    text += record.GetName().GetStdString();
    text += numbers;
    FormatChildren(record, depth + 1, text);
  }
}
} // namespace

long double CProfileRecord::GetAverageSeconds() const
{
  return static_cast<long double>(m_Total) / static_cast<long double>(m_Count) / GetProfileFrequency();
}

long double CProfileRecord::GetTotalSeconds() const
{
  return static_cast<long double>(m_Total) / GetProfileFrequency();
}

CProfileScope::CProfileScope(const char* name)
{
  // The tree is unguarded: another thread would race the main one on it.
  KESTREL_ASSERT(std::this_thread::get_id() == s_MainThread);
  if (std::this_thread::get_id() != s_MainThread)
    return;
  QueryFrequency();
  // Taken before the search, so finding or creating the record counts towards the scope's own
  // time.
  m_Start = GetProfileCounter();
  CProfileRecord* found = nullptr;
  for (CProfileRecord& child : s_Current->m_Children)
  {
    // Only siblings are compared: one name used under two parents gets two records.
    if (child.m_Name == name)
    {
      found = &child;
      break;
    }
  }
  if (found == nullptr)
    found = &s_Current->m_Children.emplace_back(CString(name), s_Current);
  m_Record = found;
  s_Current = found;
}

CProfileScope::~CProfileScope()
{
  if (m_Record == nullptr)
    return;
  QueryFrequency();
  // Unsigned subtraction stays right even if the counter wraps once in between.
  const uint64_t elapsed = GetProfileCounter() - m_Start;
  CProfileRecord& record = *m_Record;
  ++record.m_Count;
  record.m_Total += elapsed;
  // The first run sets both bounds, as no later time could go below the initial minimum of 0.
  if (record.m_Count == 1)
  {
    record.m_Minimum = elapsed;
    record.m_Maximum = elapsed;
  }
  else
  {
    if (elapsed > record.m_Maximum)
      record.m_Maximum = elapsed;
    if (elapsed < record.m_Minimum)
      record.m_Minimum = elapsed;
  }
  s_Current = record.m_Parent;
}

CProfileRecord* GetProfileRoot() { return &s_Root; }

void ResetProfile()
{
  s_Root.m_Children.clear();
  s_Root.m_Name = CString();
  s_Root.m_Minimum = s_Root.m_Maximum = s_Root.m_Total = s_Root.m_Count = 0;
  s_Root.m_Parent = nullptr;
  s_Current = &s_Root;
}

uint64_t GetProfileCounter()
{
  QueryFrequency();
  if (s_CounterSource != nullptr)
    return s_CounterSource();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

uint64_t GetProfileFrequency()
{
  QueryFrequency();
  return s_Frequency;
}

void SetProfileCounterSource(uint64_t (*source)()) { s_CounterSource = source; }

std::string FormatProfileTree()
{
  std::string text;
  FormatChildren(s_Root, 0, text);
  return text;
}
