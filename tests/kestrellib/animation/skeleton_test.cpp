/*
 * Builds small skeletons from hand-made joints and checks what CSkeleton's static functions answer
 * about them. Create takes a count and an array and returns a skeleton or null; GetJoints and
 * FindJoint then read it, and the tests hand the skeletons they get back to Destroy. Refusals are
 * judged by the null result and by the lines a RecordingLog has caught.
 */
#include "animation/skeleton.h"

#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
CSkeletonJoint Joint(const char* name, uint8_t parent)
{
  CSkeletonJoint joint{};
  // The value-initialised joint is zero throughout and the copy stops one short of the array, so
  // the name stays terminated however long it is.
  std::strncpy(joint.name, name, sizeof(joint.name) - 1);
  joint.parent = parent;
  return joint;
}
} // namespace

TEST(SkeletonTest, CreateCopiesTheJointsAndTransposesTheInverseBindTransforms)
{
  CSkeletonJoint joints[2] = {Joint("root", CSkeletonJoint::ROOT), Joint("arm", 0)};
  for (int i = 0; i < 12; ++i)
    joints[1].inverseBind[i] = static_cast<float>(i + 1);
  CSkeleton* skeleton = CSkeleton::Create(2, joints);
  ASSERT_NE(skeleton, nullptr);
  // Changed after Create, so a skeleton that merely pointed at the caller's array would show 7
  // below.
  joints[1].parent = 7;

  int32_t count = -1;
  const CSkeletonJoint* copied = CSkeleton::GetJoints(skeleton, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(copied[1].parent, 0) << "the skeleton keeps its own copy";
  EXPECT_STREQ(copied[1].name, "arm");
  // The axes (1 2 3), (4 5 6), (7 8 9) and the translation (10 11 12) become columns.
  const float expected[12] = {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(skeleton->GetBindMatrices()[1].m[i], expected[i]) << i;
  CSkeleton::Destroy(skeleton);
}

TEST(SkeletonTest, FindJointIsExactAndAnswersTheFirstOfEqualNames)
{
  const CSkeletonJoint joints[4] = {Joint("root", CSkeletonJoint::ROOT), Joint("Arm", 0), Joint("arm", 0),
                                    Joint("arm", 1)};
  CSkeleton* skeleton = CSkeleton::Create(4, joints);
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(CSkeleton::FindJoint(skeleton, "arm"), 2);
  EXPECT_EQ(CSkeleton::FindJoint(skeleton, "Arm"), 1);
  EXPECT_EQ(CSkeleton::FindJoint(skeleton, "ARM"), -1);
  EXPECT_EQ(CSkeleton::FindJoint(skeleton, "leg"), -1);
  EXPECT_EQ(CSkeleton::FindJoint(nullptr, "arm"), -1);
  CSkeleton::Destroy(skeleton);

  CSkeleton* empty = CSkeleton::Create(0, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(CSkeleton::FindJoint(empty, ""), -1);
  CSkeleton::Destroy(empty);
}

TEST(SkeletonTest, ANameOfMoreThanThirtyOneCharactersIsNeverFound)
{
  CSkeletonJoint joint = Joint("", CSkeletonJoint::ROOT);
  const std::string longName(40, 'j');
  // Fills the whole array and leaves no terminator; the second lookup below shows that the first
  // 31 characters are what can still be found.
  std::memcpy(joint.name, longName.data(), sizeof(joint.name));
  CSkeleton* skeleton = CSkeleton::Create(1, &joint);
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(CSkeleton::FindJoint(skeleton, longName.c_str()), -1);
  EXPECT_EQ(CSkeleton::FindJoint(skeleton, longName.substr(0, 31).c_str()), 0);
  CSkeleton::Destroy(skeleton);
}

TEST(SkeletonTest, AParentOutsideTheSkeletonIsRefusedAndOneInsideIsKept)
{
  RecordingLog log;
  // Two joints allow the parents 0 and 1, so 2 is the first index past the end.
  const CSkeletonJoint outside[2] = {Joint("root", CSkeletonJoint::ROOT), Joint("hand", 2)};
  EXPECT_EQ(CSkeleton::Create(2, outside), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("hand"), std::string::npos) << log.Lines()[0].text;

  // A mesh file's joint without its parent gets parent 0, even joint 0 itself.
  const CSkeletonJoint later[2] = {Joint("first", 0), Joint("second", 1)};
  CSkeleton* skeleton = CSkeleton::Create(2, later);
  EXPECT_NE(skeleton, nullptr);
  CSkeleton::Destroy(skeleton);
  EXPECT_EQ(CSkeleton::Create(-1, nullptr), nullptr);
  // Still one line: the negative count is refused without logging.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SkeletonTest, NoSkeletonHasNoJoints)
{
  // Nonzero, so the 0 below must have been written by the call.
  int32_t count = 5;
  EXPECT_EQ(CSkeleton::GetJoints(nullptr, count), nullptr);
  EXPECT_EQ(count, 0);
  CSkeleton::Destroy(nullptr);
}
