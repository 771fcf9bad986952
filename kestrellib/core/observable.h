// CObservable: a list of observers in registration order. Notify walks it so that observers may add or
// remove observers, themselves included, from inside a notification: removals during a walk only flag the
// entry, which goes when the outermost walk ends.
#pragma once

#include "core/list.h"

template <typename TObserver, typename TClassObservable>
class TObservable
{
public:
  virtual ~TObservable() = default;
  virtual void AddObserver(TObserver* observer) = 0;
  virtual bool RemoveObserver(TObserver* observer) = 0;
  virtual TClassObservable* GetClassObservable() = 0;
};

// No class observable is ever installed; the type only keeps the interface's shape.
class CNoClassObservable
{
};

template <typename TObserver, typename TClassObservable = CNoClassObservable>
class CObservable : public TObservable<TObserver, TClassObservable>
{
public:
  CObservable() = default;
  CObservable(const CObservable&) = delete;
  CObservable& operator=(const CObservable&) = delete;
  // Frees the entries; the observers are not touched.
  ~CObservable() override = default;

  // The same observer added twice is notified twice.
  void AddObserver(TObserver* observer) override { m_Observers.Append(observer); }

  // Removes the first registration of the observer; false when there is none.
  bool RemoveObserver(TObserver* observer) override
  {
    for (auto* node = m_Observers.GetHead(); node != nullptr; node = node->next)
    {
      if (node->removed || node->value != observer)
        continue;
      if (m_Walks > 0)
        node->removed = true;
      else
        m_Observers.Remove(observer); // no flagged entries outside a walk: this is the same node
      return true;
    }
    return false;
  }

  TClassObservable* GetClassObservable() override { return nullptr; }

  // Calls call(observer) for each registered observer, oldest first.
  template <typename TCall>
  void Notify(TCall&& call)
  {
    if (m_Walks++ == 0)
      m_Observers.Lock();
    // The next entry is read before the call: an observer added while the last one is called waits for
    // the next notification.
    for (auto* node = m_Observers.GetHead(); node != nullptr;)
    {
      auto* next = node->next;
      if (!node->removed)
        call(node->value);
      node = next;
    }
    if (--m_Walks == 0)
      m_Observers.Unlock();
  }

  int32_t GetObserverCount() const
  {
    int32_t count = 0;
    for (auto* node = m_Observers.GetHead(); node != nullptr; node = node->next)
      count += node->removed ? 0 : 1;
    return count;
  }

private:
  CList<TObserver*> m_Observers;
  int32_t m_Walks = 0;
};
