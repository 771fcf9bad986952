// The glue objects: which notifications reach the owner, null members, and registrations counted per add.
#include "gui/observers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Stands in for the owner that a glue object calls back. Each handler appends its own word to
// notes, so one comparison of that list shows which handlers ran, how often and in what order.
class Owner
{
public:
  void Click() { notes.push_back("click"); }
  void Held() { notes.push_back("held"); }
  void Release() { notes.push_back("release"); }
  void ReservedA() { notes.push_back("reservedA"); }
  void ReservedB() { notes.push_back("reservedB"); }
  void DoubleClick() { notes.push_back("double"); }
  // The note tells whether the button pointer came through the glue unchanged: a different pointer
  // gives "click(?)" and fails the comparison.
  void ClickButton(CButton* b) { notes.push_back(b == Marker() ? "click(b)" : "click(?)"); }
  void RightClick(CButton*) { notes.push_back("right(b)"); }
  void DoubleClickButton(CButton*) { notes.push_back("double(b)"); }
  void Changed(CCheckBox*) { notes.push_back("changed"); }
  void Checked() { notes.push_back("checked"); }
  void Scroll() { notes.push_back("scroll"); }
  void Value(CScrollbarObservable*, int32_t value) { notes.push_back("value " + std::to_string(value)); }
  void Pair(int32_t a, int32_t b) { notes.push_back("pair " + std::to_string(a) + " " + std::to_string(b)); }
  void Text() { notes.push_back("text"); }
  void Chat(CChatMessage*) { notes.push_back("chat"); }

  // An invented address that is compared but never dereferenced, so no real button is needed.
  static CButton* Marker() { return reinterpret_cast<CButton*>(0x10); }

  std::vector<std::string> notes;
};

// Every notification of the interface, in table order.
void SendAll(CButtonObserver& observer)
{
  CButton* b = Owner::Marker();
  observer.OnClick(b);
  observer.OnClick();
  observer.OnReservedA();
  observer.OnPress(b);
  observer.OnHeld();
  observer.OnRelease(b);
  observer.OnRelease();
  observer.OnReservedB(b);
  observer.OnReservedB();
  observer.OnDoubleClick(b);
  observer.OnDoubleClick();
  observer.OnRightClick(b);
}
} // namespace

TEST(ObserverGlue, ButtonGlueForwardsItsNineAndNotTheUnforwardedThree)
{
  Owner owner;
  CButtonObserverGlue<Owner> glue(&owner, &Owner::Click, &Owner::Held, &Owner::Release, &Owner::ReservedA,
                                  &Owner::ReservedB, &Owner::DoubleClick, &Owner::ClickButton, &Owner::RightClick,
                                  &Owner::DoubleClickButton);
  // Twelve notifications go in and nine notes come out. OnPress(b), OnRelease(b) and
  // OnReservedB(b) have no member in the glue and leave no trace.
  SendAll(glue);
  // The order is that of SendAll, not of the constructor's arguments, so two members swapped
  // inside the glue would show up here.
  EXPECT_EQ(owner.notes, (std::vector<std::string>{"click(b)", "click", "reservedA", "held", "release", "reservedB",
                                                   "double(b)", "double", "right(b)"}));
}

TEST(ObserverGlue, NullMembersAreSkipped)
{
  Owner owner;
  CButtonObserverGlue<Owner> buttons(&owner, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
  // With all nine members null this adds no note, which is why the expected list starts with
  // "checked".
  SendAll(buttons);
  // Only the second and the last member are set, so of the seven calls below just OnChecked and
  // the two OnChanged calls leave notes.
  CCheckBoxObserverGlue<Owner> box(&owner, nullptr, &Owner::Checked, nullptr, nullptr, nullptr, &Owner::Changed);
  box.OnReserved();
  box.OnChecked();
  box.OnChanged(nullptr);
  box.OnUnchecked();
  box.OnChanged(nullptr);
  box.OnClickChecked(nullptr);
  box.OnRightClick(nullptr);
  // A scroll-bar owner without an OnScroll member is no longer a crash.
  CScrollbarObserverGlue<Owner> bar(&owner, nullptr, &Owner::Value, &Owner::Pair, nullptr);
  bar.OnValueChanged(nullptr, 250);
  bar.OnScroll();
  bar.OnReservedA(1, 2);
  // The last member is null, so "pair 3 4" must not appear, while OnReservedA has just given "pair
  // 1 2".
  bar.OnReservedB(3, 4);
  CTextBufferObserverGlue<Owner> text(&owner, nullptr, &Owner::Text, nullptr);
  text.OnReserved();
  text.OnTextChanged();
  text.OnReturn();
  CRadioButtonGroupObserverGlue<Owner> group(&owner, nullptr);
  group.OnSelectionChanged();
  CChatMessageObserverGlue<Owner> chat(&owner, &Owner::Chat);
  chat.OnChatMessage(nullptr);
  EXPECT_EQ(owner.notes, (std::vector<std::string>{"checked", "changed", "changed", "value 250", "pair 1 2", "text",
                                                   "chat"}));
}

TEST(ObserverGlue, OneGlueAddedTwiceHearsTwiceUntilOneRemoval)
{
  Owner owner;
  CButtonObserverGlue<Owner> glue(&owner, &Owner::Click);
  CButtonObservable observable;
  observable.AddObserver(&glue);
  observable.AddObserver(&glue);
  observable.Notify([](CButtonObserver* o) { o->OnClick(); });
  // One removal takes off one of the two registrations. The first round gives two clicks and the
  // second gives one, which makes the three notes counted below.
  EXPECT_TRUE(observable.RemoveObserver(&glue));
  observable.Notify([](CButtonObserver* o) { o->OnClick(); });
  EXPECT_EQ(owner.notes.size(), 3u);
  EXPECT_EQ(observable.GetClassObservable(), nullptr);
}
