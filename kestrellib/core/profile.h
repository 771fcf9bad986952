// Profiling timers: a scope times a named section of code into a record of a process-wide tree that mirrors
// the nesting of the scopes; each record keeps its runs' count, total, shortest and longest time in counter
// ticks. Main thread only.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <list>
#include <string>

class CProfileRecord
{
public:
  CProfileRecord() = default;
  CProfileRecord(const CString& name, CProfileRecord* parent) : m_Name(name), m_Parent(parent) {}
  CProfileRecord(const CProfileRecord&) = delete;
  CProfileRecord& operator=(const CProfileRecord&) = delete;

  // total / count / frequency: 0 / 0 before the first run ends.
  long double GetAverageSeconds() const;
  long double GetTotalSeconds() const;

  const CString& GetName() const { return m_Name; }
  uint64_t GetMinimum() const { return m_Minimum; }
  uint64_t GetMaximum() const { return m_Maximum; }
  uint64_t GetTotal() const { return m_Total; }
  uint64_t GetCount() const { return m_Count; }
  // In the order of their creation; a list, so that records never move.
  const std::list<CProfileRecord>& GetChildren() const { return m_Children; }
  const CProfileRecord* GetParent() const { return m_Parent; }

private:
  friend class CProfileScope;
  friend void ResetProfile();

  CString m_Name;
  uint64_t m_Minimum = 0;
  uint64_t m_Maximum = 0;
  uint64_t m_Total = 0;
  uint64_t m_Count = 0;
  std::list<CProfileRecord> m_Children;
  CProfileRecord* m_Parent = nullptr;
};

class CProfileScope
{
public:
  explicit CProfileScope(const char* name);
  ~CProfileScope();
  CProfileScope(const CProfileScope&) = delete;
  CProfileScope& operator=(const CProfileScope&) = delete;

private:
  uint64_t m_Start = 0;
  // Null for a scope opened away from the main thread, which times nothing.
  CProfileRecord* m_Record = nullptr;
};

CProfileRecord* GetProfileRoot();
void ResetProfile();
// Nanosecond ticks of the monotonic clock (or of the source a test set).
uint64_t GetProfileCounter();
// Ticks per second.
uint64_t GetProfileFrequency();
// A test's own counter; null gives the monotonic clock back.
void SetProfileCounterSource(uint64_t (*source)());

// The overlay's text: every record below the root, ten blanks a level, "name: average (share%, tot: total)".
std::string FormatProfileTree();
