// The selection changes queued with the in-game controller: nothing changes until the frame applies them, the
// queued leave first, then the queued join as far as the selection takes them; an object destroyed while it waits,
// or while the lists are applied, is passed over.
#include "ingame/pendingselection.h"

#include "ingame/ingameidler.h"
#include "source/state/headlessfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A map object of its own kind that tells what happened to it.
class CMark : public CSelectable
{
public:
  CMark(std::string name, int32_t kind, std::vector<std::string>& told)
      : m_Name(std::move(name)), m_Kind(kind), m_Told(told)
  {
  }
  int32_t GetSelectionKind() const override { return m_Kind; }
  bool CanSelect() const override { return true; }
  CString GetTooltip() const override { return CString(); }
  void OnSelect(CSelection&) override { m_Told.push_back("+" + m_Name); }
  void OnDeselect() override
  {
    m_Told.push_back("-" + m_Name);
    if (m_OnDeselect)
      m_OnDeselect();
  }
  void ReceiveOrder(CProvince*, bool, bool) override {}
  CString GetName() const override { return CString(m_Name.c_str()); }
  std::function<void()> m_OnDeselect;

private:
  std::string m_Name;
  int32_t m_Kind;
  std::vector<std::string>& m_Told;
};

using PendingSelectionTest = HeadlessTest;
} // namespace

TEST_F(PendingSelectionTest, QueuedChangesWaitForTheFrameAndLeaveBeforeJoining)
{
  CInGameIdler& idler = Start().GetIdler();
  std::vector<std::string> told;
  CMark a("a", SELECTION_ARMY, told);
  CMark b("b", SELECTION_ARMY, told);
  CMark navy("navy", SELECTION_NAVY, told);
  idler.GetSelection().Add(a);
  told.clear();

  idler.AddPendingUnits(nullptr);
  idler.AddPendingObject(&b);
  idler.AddPendingObject(&navy);
  idler.AddPendingObject(nullptr);
  EXPECT_TRUE(idler.IsSelected(&a)) << "nothing before the frame";
  EXPECT_TRUE(told.empty());
  idler.ApplyPendingSelection();
  EXPECT_EQ(told, (std::vector<std::string>{"-a", "+b"})) << "every object selected left; the navy cannot join armies";
  EXPECT_FALSE(idler.IsSelected(&navy));
  EXPECT_TRUE(idler.GetPendingSelection().GetDeselections().empty());
  EXPECT_TRUE(idler.GetPendingSelection().GetSelections().empty());

  // Queued again: an object that is not selected does not leave, one already selected does not join twice.
  told.clear();
  idler.GetPendingSelection().QueueDeselection(a);
  idler.AddPendingObject(&b);
  idler.ApplyPendingSelection();
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(idler.GetSelectionCount(), 1);
  idler.ClearSelection();
}

TEST_F(PendingSelectionTest, AnObjectDestroyedWhileItWaitsOrWhileTheListsAreAppliedIsPassedOver)
{
  CInGameIdler& idler = Start().GetIdler();
  std::vector<std::string> told;
  auto gone = std::make_unique<CMark>("gone", SELECTION_ARMY, told);
  CMark kept("kept", SELECTION_ARMY, told);
  idler.AddPendingObject(gone.get());
  idler.AddPendingObject(&kept);
  gone.reset();
  EXPECT_EQ(idler.GetPendingSelection().GetSelections().size(), 1u) << "the destroyed one left the list";
  idler.ApplyPendingSelection();
  EXPECT_EQ(told, std::vector<std::string>{"+kept"});

  // Leaving, the first destroys the second, which waits to join.
  told.clear();
  auto later = std::make_unique<CMark>("later", SELECTION_ARMY, told);
  kept.m_OnDeselect = [&later] { later.reset(); };
  idler.AddPendingUnits(nullptr);
  idler.AddPendingObject(later.get());
  idler.ApplyPendingSelection();
  EXPECT_EQ(told, std::vector<std::string>{"-kept"});
  EXPECT_EQ(idler.GetSelectionCount(), 0);
  EXPECT_FALSE(CPendingSelection::IsAnyQueued());
}
