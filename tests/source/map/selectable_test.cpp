/*
 * Checks which objects a CSelection accepts, in what order it calls them, and what happens when a
 * selected object is destroyed. CPiece plays the object: public flags set its answers, and its
 * calls go into an event list that several pieces can share, so a test can compare one exact
 * sequence. The SelectionTest cases use local selections. PlayerSelectionTest registers an idler
 * with the game state first, because a dying object reaches the player's selection through the
 * running game.
 */
#include "map/selectable.h"

#include "ingame/ingameidler.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// An object of a chosen kind that records what the selection does to it.
class CPiece : public CSelectable
{
public:
  // The event list is borrowed and must outlive the piece; without one, nothing is recorded.
  CPiece(std::string name, int32_t kind, std::vector<std::string>* events = nullptr)
      : m_Name(std::move(name)), m_Kind(kind), m_Events(events)
  {
  }

  int32_t GetSelectionKind() const override { return m_Kind; }
  bool IsSelectable() const override { return selectable; }
  bool CanSelect() const override { return canSelect; }
  CString GetTooltip() const override { return CString(m_Name); }
  void OnSelect(CSelection&) override { Record("select"); }
  void OnDeselect() override { Record("deselect"); }
  void ReceiveOrder(CProvince*, bool first, bool second) override
  {
    // The two digits are the flags in order, so GiveOrder(nullptr, true, false) gives "order 10".
    // The event is stored before the hook runs, so it is in the list even if the hook destroys
    // objects.
    Record(std::string("order ") + (first ? "1" : "0") + (second ? "1" : "0"));
    if (onOrder)
      onOrder();
  }
  CString GetName() const override { return CString(m_Name); }

  bool selectable = true;
  bool canSelect = true;
  // Empty unless a test sets it, hence the check before the call.
  std::function<void()> onOrder;

private:
  void Record(const std::string& what)
  {
    if (m_Events != nullptr)
      m_Events->push_back(m_Name + " " + what);
  }

  std::string m_Name;
  int32_t m_Kind;
  std::vector<std::string>* m_Events;
};

TEST(SelectionTest, CanAddFollowsTheKindOfTheFirstObjectAndTheObjectsOwnAnswers)
{
  CSelection selection;
  CPiece army("army", SELECTION_ARMY);
  CPiece secondArmy("second army", SELECTION_ARMY);
  CPiece province("province", SELECTION_PROVINCE);
  CPiece unit("unit", SELECTION_DEFAULT);

  // An empty selection has no first object to set the kind, so a province is accepted. CanAdd just
  // answers; nothing is added here.
  EXPECT_TRUE(selection.CanAdd(province));
  selection.Add(army);
  EXPECT_FALSE(selection.CanAdd(army)) << "already selected";
  EXPECT_FALSE(selection.CanAdd(province)) << "a province cannot join an army";
  EXPECT_FALSE(selection.CanAdd(unit));
  EXPECT_TRUE(selection.CanAdd(secondArmy));

  // The two flags are switched off one at a time, so each refusal has a single cause.
  secondArmy.canSelect = false;
  EXPECT_FALSE(selection.CanAdd(secondArmy));
  secondArmy.canSelect = true;
  secondArmy.selectable = false;
  EXPECT_FALSE(selection.CanAdd(secondArmy));
  EXPECT_TRUE(selection.CanAdd(secondArmy, false)) << "the second form leaves IsSelectable out";
}

TEST(SelectionTest, AKindSwitchedOffIsRefusedEvenIntoAnEmptySelection)
{
  CSelection selection;
  CPiece navy("navy", SELECTION_NAVY);
  CPiece unit("unit", SELECTION_DEFAULT);
  selection.SetKindAllowed(SELECTION_NAVY, false);
  EXPECT_FALSE(selection.CanAdd(navy));
  // Kind 10 has no entry in the table of ten kinds; switching every kind off leaves it allowed.
  for (int32_t kind = 0; kind < 12; ++kind)
    selection.SetKindAllowed(kind, false);
  // The loop above also passes 10 and 11, which lie outside the table and must change nothing.
  EXPECT_TRUE(selection.CanAdd(unit));
  selection.AllowAllKinds();
  EXPECT_TRUE(selection.CanAdd(navy));
}

TEST(SelectionTest, AddRemoveClearAndOrdersCallTheObjectsInSelectionOrder)
{
  std::vector<std::string> events;
  CSelection selection;
  CPiece a("a", SELECTION_ARMY, &events);
  CPiece b("b", SELECTION_ARMY, &events);
  CPiece c("c", SELECTION_ARMY, &events);
  selection.Add(a);
  selection.Add(b);
  selection.Add(c);
  EXPECT_TRUE(a.IsSelected() && b.IsSelected() && c.IsSelected());
  EXPECT_EQ(selection.GetCount(), 3);

  selection.Remove(b);
  EXPECT_FALSE(b.IsSelected());
  // Given after b has left, so the order reaches a and c and no "b order" event appears.
  selection.GiveOrder(nullptr, true, false);
  selection.Clear();
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_FALSE(a.IsSelected() || c.IsSelected());
  EXPECT_EQ(events, (std::vector<std::string>{"a select", "b select", "c select", "b deselect", "a order 10",
                                               "c order 10", "a deselect", "c deselect"}));
}

TEST(SelectionTest, SwapExchangesTheObjectsButNotTheAllowedKinds)
{
  CSelection first;
  CSelection second;
  CPiece a("a", SELECTION_ARMY);
  CPiece b("b", SELECTION_NAVY);
  CPiece c("c", SELECTION_NAVY);
  first.Add(a);
  second.Add(b);
  second.Add(c);
  // Set on second before the swap. The objects change sides, but the ban must still be found on
  // second afterwards.
  second.SetKindAllowed(SELECTION_AIR, false);
  first.Swap(second);
  EXPECT_EQ(first.GetCount(), 2);
  EXPECT_EQ(first.GetFirst(), &b);
  EXPECT_EQ(second.GetCount(), 1);
  EXPECT_EQ(second.GetFirst(), &a);
  EXPECT_FALSE(second.IsKindAllowed(SELECTION_AIR));
}

// The player's selection lives in the in-game controller of the running game state.
class PlayerSelectionTest : public ::testing::Test
{
protected:
  // The game state holds the address of m_Idler, which dies with the fixture after TearDown, so
  // the state has to go first.
  void TearDown() override { CCurrentGameState::DestroyInstance(); }

  // Has to run before a piece is destroyed; without a registered idler the destructor would find
  // no player's selection to clear.
  CSelection& StartGame()
  {
    CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
    return m_Idler.GetSelection();
  }

  CInGameIdler m_Idler;
};

TEST_F(PlayerSelectionTest, DestroyingASelectedObjectEmptiesThePlayersSelection)
{
  std::vector<std::string> events;
  CSelection& selection = StartGame();
  CPiece a("a", SELECTION_ARMY, &events);
  // On the heap, so that the test picks the moment of destruction while a is still alive and
  // selected.
  auto* doomed = new CPiece("doomed", SELECTION_ARMY, &events);
  selection.Add(a);
  selection.Add(*doomed);
  delete doomed;
  // The whole selection is emptied, not just the place of the dead object, so a gets its deselect
  // call too.
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_FALSE(a.IsSelected());
  // The destroyed object is not called while it dies.
  EXPECT_EQ(events, (std::vector<std::string>{"a select", "doomed select", "a deselect"}));
}

TEST_F(PlayerSelectionTest, DestroyingAnUnselectedObjectLeavesTheSelection)
{
  CSelection& selection = StartGame();
  CPiece a("a", SELECTION_ARMY);
  selection.Add(a);
  {
    // Has the same kind as the selected piece but was not added; the closing brace destroys it
    // while the game runs.
    CPiece bystander("bystander", SELECTION_ARMY);
  }
  EXPECT_EQ(selection.GetCount(), 1);
  EXPECT_TRUE(a.IsSelected());
}

TEST_F(PlayerSelectionTest, AnObjectDestroyedDuringAnOrderEndsTheWalkSafely)
{
  std::vector<std::string> events;
  CSelection& selection = StartGame();
  CPiece a("a", SELECTION_ARMY, &events);
  auto* merged = new CPiece("merged", SELECTION_ARMY, &events);
  CPiece c("c", SELECTION_ARMY, &events);
  selection.Add(a);
  selection.Add(*merged);
  selection.Add(c);
  // The first army's order merges the second into it: the selection clears while the order walks it.
  a.onOrder = [&merged] { delete merged; };
  selection.GiveOrder(nullptr, false, true);
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_EQ(events,
            (std::vector<std::string>{"a select", "merged select", "c select", "a order 01", "a deselect", "c deselect"}));
}

TEST(SelectableTest, DestroyingASelectedObjectOutsideAGameCreatesNoGameState)
{
  CCurrentGameState::DestroyInstance(); // whatever game an earlier test left
  CSelection selection;
  auto* piece = new CPiece("piece", SELECTION_ARMY);
  selection.Add(*piece);
  // Takes the piece out before it is freed. This local selection belongs to no game, so the
  // destructor has no way to reach it.
  selection.Forget(*piece);
  delete piece;
  // GetExisting looks without creating, whereas asking through GetInstance could make the very
  // state the test says must be absent.
  EXPECT_EQ(CCurrentGameState::GetExisting(), nullptr);
}
} // namespace
