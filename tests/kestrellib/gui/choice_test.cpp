// The option's selection and the choice over its options: single and multiple choice, the selected options in
// the options' order, one change reported per selection, an option added twice kept once, the refused switch to
// single choice, and options leaving the choice; the standard row of the list boxes as an option and a row.
#include "gui/choice.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "support/recordingbackend.h"
#include "support/recordinglog.h"
#include "support/samplegui.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An option with a name, so that a test can tell from the notes which option was meant.
class TestOption : public COptionObservable
{
public:
  explicit TestOption(const char* name) : name(name) {}
  std::string name;
};

// Notes "<name>:selected", "<name>:deselected" of options and "changed" of choices.
class Listener : public COptionObserver, public CChoiceObserver<TestOption>
{
public:
  void OnSelected(COptionObservable* option) override { Note(option, "selected"); }
  void OnDeselected(COptionObservable* option) override { Note(option, "deselected"); }
  void OnChoiceChanged(TChoice<TestOption>*) override { notes.push_back("changed"); }
  // Hands over the notes and leaves the list empty, so that each check sees what happened since
  // the one before.
  std::vector<std::string> Take()
  {
    std::vector<std::string> taken;
    taken.swap(notes);
    return taken;
  }
  std::vector<std::string> notes;

private:
  void Note(COptionObservable* option, const char* what)
  {
    // The cast is not checked at run time, so a Listener may only be added to options that are
    // TestOption objects.
    notes.push_back(static_cast<TestOption*>(option)->name + ":" + what);
  }
};

// Four options in the order P, Q, R, S in a choice that starts out multiple. The listener follows
// the choice and not the options, so its notes hold just "changed" unless a test adds one to an
// option.
class ChoiceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (TestOption* option : {&p, &q, &r, &s})
      choice.AddOption(option, false);
    choice.AddObserver(&listener);
  }
  // Takes the options out while they and the choice still exist, so that none is left with the
  // choice as an observer.
  void TearDown() override { choice.RemoveAllOptions(); }
  // Joins the names in the order of the choice's list, so one string shows both which options are
  // selected and in what order.
  std::string Selected()
  {
    std::string names;
    for (TestOption* option : choice.GetSelectedOptions())
      names += option->name;
    return names;
  }

  TestOption p{"P"};
  TestOption q{"Q"};
  TestOption r{"R"};
  TestOption s{"S"};
  CChoice<TestOption> choice;
  Listener listener;
};
} // namespace

TEST_F(ChoiceTest, ASingleChoiceKeepsTheLastSelectedAloneAndTellsNoOtherOption)
{
  ASSERT_TRUE(choice.SetSingleChoice(true));
  Listener ofP;
  p.AddObserver(&ofP);
  p.Select();
  EXPECT_EQ(listener.Take(), std::vector<std::string>{"changed"});
  // Selecting Q clears P's flag without telling P's observers. Code that must notice such a loss
  // has to follow the choice, because following the option is not enough.
  q.Select();
  EXPECT_EQ(Selected(), "Q");
  EXPECT_EQ(listener.Take(), std::vector<std::string>{"changed"}) << "one change for one selection";
  EXPECT_EQ(ofP.Take(), std::vector<std::string>{"P:selected"}) << "P lost its selection quietly";
  // A deselection leaves the single choice with nothing selected.
  q.Deselect();
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(listener.Take(), std::vector<std::string>{"changed"});
  // ofP is a local object and ends before p does, so p must not keep its address.
  p.RemoveObserver(&ofP);
}

TEST_F(ChoiceTest, AMultipleChoiceListsItsSelectedOptionsInTheirOrder)
{
  // Selected in the reverse of the options' order, so that "PR" cannot come from the order of
  // selection.
  r.Select();
  p.Select();
  EXPECT_EQ(Selected(), "PR");
  EXPECT_EQ(listener.Take(), (std::vector<std::string>{"changed", "changed"}));
  // Selecting again tells everyone again; setting the flag tells nobody.
  p.Select();
  EXPECT_EQ(listener.Take(), std::vector<std::string>{"changed"});
  s.SetSelected(true);
  EXPECT_TRUE(s.IsSelected());
  EXPECT_EQ(listener.Take(), std::vector<std::string>{});
  // S appears although no observer heard of it: the list is built from the flags when it is asked
  // for, not kept up by notices.
  EXPECT_EQ(Selected(), "PRS");
  // Both calls return a reference to the same list. A caller that keeps the reference will see its
  // contents change with a later call, and needs a copy to hold on to a result.
  EXPECT_EQ(&choice.GetSelectedOptions(), &choice.GetSelectedOptions()) << "one list, rebuilt";
}

TEST_F(ChoiceTest, SingleChoiceIsRefusedWhileTwoAreSelectedAndAnOptionAddedTwiceCountsOnce)
{
  RecordingLog log({LOG_KESTREL_ERROR});
  p.Select();
  // One selected option is no obstacle to single choice. The refusal starts at two, where the
  // choice would have to decide which one to drop.
  EXPECT_TRUE(choice.SetSingleChoice(true));
  EXPECT_TRUE(choice.SetSingleChoice(false));
  q.Select();
  EXPECT_FALSE(choice.SetSingleChoice(true));
  EXPECT_FALSE(choice.IsSingleChoice()) << "still multiple";
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Error: Single Choice set while multiple choices selected."});

  // Throws away the notes of the selections above, so that the next check counts only the one of
  // P.
  listener.Take();
  choice.AddOption(&p, false);
  choice.AddOptionFront(&q, false);
  EXPECT_EQ(choice.GetOptionCount(), 4);
  p.Select();
  // Had the second AddOption made the choice observe P again, one selection would give two
  // "changed" notes.
  EXPECT_EQ(listener.Take(), std::vector<std::string>{"changed"}) << "heard once";
}

TEST_F(ChoiceTest, OptionsLeaveTheChoiceFromAPositionOnOrOneByOne)
{
  // Starts at the second node, so Q, R and S leave and P alone stays.
  choice.RemoveOptionsFrom(choice.GetOptions().GetHead()->next);
  ASSERT_EQ(choice.GetOptionCount(), 1);
  EXPECT_EQ(choice.GetOptions().GetHeadData(), &p);
  for (TestOption* gone : {&q, &r, &s})
  {
    // Leaving also ends the observing. An option that still had the choice as an observer would go
    // on reporting its selections to it.
    EXPECT_EQ(gone->GetObserverCount(), 0) << gone->name;
    gone->Select();
  }
  EXPECT_EQ(listener.Take(), std::vector<std::string>{}) << "the choice no longer follows them";

  // Inserted before and after a node, and at the end for none.
  choice.InsertOptionBefore(&q, choice.GetOptions().GetHead(), false);
  // The head is Q by now, since Q was put before P, so R lands between the two. S, given no node,
  // goes to the end: QRPS.
  choice.InsertOptionAfter(&r, choice.GetOptions().GetHead(), false);
  choice.InsertOptionAfter(&s, nullptr, false);
  std::string order;
  for (TestOption* option : choice.GetOptions())
    order += option->name;
  EXPECT_EQ(order, "QRPS");

  EXPECT_TRUE(choice.RemoveOption(&r, false));
  // The answer tells whether the option was in the choice, so removing it twice does no harm to
  // the count: 4 - 1 = 3.
  EXPECT_FALSE(choice.RemoveOption(&r, false)) << "no longer followed";
  EXPECT_EQ(choice.GetOptionCount(), 3);
}

namespace
{
// Two standard rows of one window type with a button, on the sample interface.
class StandardItemTest : public ::testing::Test
{
protected:
  // The rows are built from the window type "row", so it must be read and resolved before a test
  // makes one.
  void SetUp() override
  {
    m_Sample.Start();
    m_Sample.gui->ReadFile(*MakeReader(R"(guitypes = { windowType = { name = "row" size = { x = 120 y = 20 }
      guiButtonType = { name = "pick" quadTextureSprite = "GFX_sample_block" } } })",
                                       false, "interface/rows.gui"));
    m_Sample.gui->ResolveAllTypes();
  }
  void TearDown() override { m_Sample.Stop(); }

  RecordingBackEnd m_BackEnd;
  SampleGui m_Sample;
};
} // namespace

TEST_F(StandardItemTest, ARowAnswersForItsWindowAndAfterDestroyWindowForNothing)
{
  // Both rows are local to the test and therefore end before TearDown stops the interface their
  // windows belong to.
  CStandardlistboxItem first(m_Sample.gui.get(), 0, "row");
  CStandardlistboxItem second(m_Sample.gui.get(), 0, "row");
  ASSERT_NE(first.GetWindow(), nullptr);
  ASSERT_NE(second.GetWindow(), nullptr);
  EXPECT_EQ(first.GetSize(), PackPosition(120, 20));
  EXPECT_FALSE(first.IsShown());
  first.SetPosition(PackPosition(30, 40));
  EXPECT_EQ(first.GetPosition(), PackPosition(30, 40));
  EXPECT_TRUE(first.Contains(first.GetWindow()->GetButton("pick")));
  // The two windows have a button of the same name, so Contains must go by the object and not by
  // its name.
  EXPECT_FALSE(first.Contains(second.GetWindow()->GetButton("pick")));
  first.Show();
  EXPECT_TRUE(first.IsShown());
  EXPECT_TRUE(first.GetWindow()->IsVisible());
  first.Hide();
  EXPECT_FALSE(first.IsShown());

  // The choice of the list boxes takes the standard rows as its options.
  CChoice<CStandardlistboxItem> rows;
  rows.AddOption(&first, false);
  rows.AddOption(&second, false);
  ASSERT_TRUE(rows.SetSingleChoice(true));
  first.Select();
  second.Select();
  // The choice treats the rows like other options: selecting the second clears the first.
  // Selection is separate from being shown, as neither row is visible here.
  EXPECT_FALSE(first.IsSelected());
  EXPECT_TRUE(second.IsSelected());
  rows.RemoveAllOptions();

  second.DestroyWindow();
  EXPECT_EQ(second.GetWindow(), nullptr);
  // Without a window the row answers with zero instead of failing, so a list can still ask it for
  // size and position.
  EXPECT_EQ(second.GetSize(), 0u);
  EXPECT_EQ(second.GetPosition(), 0u);
  // The missing window must not be taken for a match with a null element.
  EXPECT_FALSE(second.Contains(nullptr));
  second.Show();
  EXPECT_TRUE(second.IsShown()) << "only the flag";
}
