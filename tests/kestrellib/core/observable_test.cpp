/*
 * Registers observers that write their names into a shared list, so the order and number of calls
 * can be compared as a sequence. An observer's action runs inside its call and changes the
 * observable in mid-pass, which is how removal, addition and nested passes are provoked. Entries
 * removed during a pass are skipped from then on.
 */
#include "core/observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class CNamedObserver
{
public:
  // The list is borrowed, not owned, and must outlive the observer's last call.
  CNamedObserver(std::string name, std::vector<std::string>* calls) : m_Name(std::move(name)), m_Calls(calls) {}
  void OnEvent()
  {
    m_Calls->push_back(m_Name);
    if (action)
      action();
  }

  std::function<void()> action;

private:
  std::string m_Name;
  std::vector<std::string>* m_Calls;
};

void Raise(CObservable<CNamedObserver>& observable)
{
  observable.Notify([](CNamedObserver* o) { o->OnEvent(); });
}
} // namespace

TEST(ObservableTest, ObserversAreCalledInRegistrationOrderAndTwiceWhenAddedTwice)
{
  std::vector<std::string> calls;
  CNamedObserver a("a", &calls);
  CNamedObserver b("b", &calls);
  CObservable<CNamedObserver> observable;
  observable.AddObserver(&a);
  observable.AddObserver(&b);
  observable.AddObserver(&a);
  Raise(observable);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
  // Takes out the first of the two entries for a, so the order left is b, a.
  EXPECT_TRUE(observable.RemoveObserver(&a));
  calls.clear();
  Raise(observable);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(observable.RemoveObserver(nullptr));
  EXPECT_EQ(observable.GetClassObservable(), nullptr);
}

TEST(ObservableTest, RemovalDuringANotificationKeepsThePassValid)
{
  std::vector<std::string> calls;
  CObservable<CNamedObserver> observable;
  CNamedObserver a("a", &calls);
  CNamedObserver b("b", &calls);
  CNamedObserver c("c", &calls);
  // c must still get its call although two entries before it are removed while the pass stands on
  // the first.
  a.action = [&] {
    observable.RemoveObserver(&a); // itself
    observable.RemoveObserver(&b); // one not yet called
  };
  observable.AddObserver(&a);
  observable.AddObserver(&b);
  observable.AddObserver(&c);
  Raise(observable);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(observable.GetObserverCount(), 1);
  EXPECT_FALSE(observable.RemoveObserver(&b));
}

TEST(ObservableTest, AddedDuringANotification)
{
  std::vector<std::string> calls;
  CObservable<CNamedObserver> observable;
  CNamedObserver a("a", &calls);
  CNamedObserver b("b", &calls);
  CNamedObserver late("late", &calls);
  // Added while a non-last entry is called: reached in the same pass.
  a.action = [&] {
    observable.AddObserver(&late);
    // The assignment destroys the running closure, so it comes last; without it the second pass
    // would add late once more.
    a.action = nullptr;
  };
  observable.AddObserver(&a);
  observable.AddObserver(&b);
  Raise(observable);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "late"}));

  // Added while the last entry is called: waits for the next pass.
  CNamedObserver later("later", &calls);
  late.action = [&] {
    observable.AddObserver(&later);
    late.action = nullptr;
  };
  calls.clear();
  Raise(observable);
  // late appears once, as a's action was cleared in the first pass, and later has yet to be
  // called.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "late"}));
}

TEST(ObservableTest, NestedNotificationsDropRemovedEntriesOnlyAtTheEnd)
{
  std::vector<std::string> calls;
  CObservable<CNamedObserver> observable;
  CNamedObserver a("a", &calls);
  CNamedObserver b("b", &calls);
  bool nested = false;
  a.action = [&] {
    // The inner pass calls a again, and this return keeps it from starting a third pass.
    if (nested)
      return;
    nested = true;
    Raise(observable);              // inner pass: a, b
    observable.RemoveObserver(&b); // b still flagged only: the outer pass skips it
  };
  observable.AddObserver(&a);
  observable.AddObserver(&b);
  Raise(observable);
  // Outer a, inner a, inner b; the outer pass then finds b removed.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
  EXPECT_EQ(observable.GetObserverCount(), 1);
}
