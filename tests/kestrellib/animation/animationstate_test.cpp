/*
 * Checks how a state turns clip time into a pose, and how it reports that pose through bone and
 * skin matrices, bounds and callbacks. The fixture owns a manager and a two-joint skeleton;
 * RootClip makes clips that move the root along x, and PlayedState starts one on a new state. Time
 * reaches a state in two steps: AdvanceTime moves the manager's clock, then Update samples the
 * clip, so a pose read between the two is still the old one. The first Play of a clip with several
 * key frames is the exception and samples at once. The callbacks record what they receive in
 * g_Calls, which all tests share.
 */
#include "animation/animationmanager.h"
#include "animation/animationstate.h"
#include "animation/skeleton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace
{
CJointPose Pose(float x, float y, float z)
{
  CJointPose pose{};
  pose.rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  pose.translation[0] = x;
  pose.translation[1] = y;
  pose.translation[2] = z;
  pose.scale = 1.0f;
  return pose;
}

// A root and a hand hanging from it: the root rests at (1, 0, 0), the hand 2 above it. The hand's bind
// transform undoes its rest position in model space.
class AnimationStateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CSkeletonJoint joints[2] = {};
    std::strcpy(joints[0].name, "root");
    joints[0].parent = CSkeletonJoint::ROOT;
    std::strcpy(joints[1].name, "hand");
    joints[1].parent = 0;
    for (CSkeletonJoint& joint : joints)
    {
      // The first nine values are the 3×3 part, here the identity, and the next three the
      // translation. The hand's model-space rest position is (1, 0, 0) + (0, 2, 0), hence -1 and
      // -2 below.
      joint.inverseBind[0] = 1.0f;
      joint.inverseBind[4] = 1.0f;
      joint.inverseBind[8] = 1.0f;
    }
    joints[0].inverseBind[9] = -1.0f;
    joints[1].inverseBind[9] = -1.0f;
    joints[1].inverseBind[10] = -2.0f;
    m_Skeleton = CSkeleton::Create(2, joints);
    ASSERT_NE(m_Skeleton, nullptr);
  }
  void TearDown() override
  {
    // DestroyState takes the state out of the list GetStates returns, so the loop walks a copy.
    // The states go before the skeleton they were created with.
    for (CAnimationState* state : std::vector<CAnimationState*>(m_Manager.GetStates()))
      m_Manager.DestroyState(state);
    CSkeleton::Destroy(m_Skeleton);
  }

  // Key frames at 4 per second moving the root along x through the values given; the hand keeps its rest
  // pose.
  CAnimationClip* RootClip(const char* name, std::vector<float> xs)
  {
    CAnimationClipDesc desc;
    desc.jointCount = 2;
    desc.sampleCount = static_cast<int32_t>(xs.size());
    desc.framesPerSecond = 4.0f;
    desc.restPoses = {Pose(1, 0, 0), Pose(0, 2, 0)};
    desc.channelFlags = {CHANNEL_TRANSLATION, 0};
    // The root alone has a flag, so there is one pose per key frame and the count matches
    // sampleCount. A list of n values makes a clip of (n - 1) / 4 seconds, and a single value one
    // of no length.
    for (float x : xs)
      desc.samples.push_back(Pose(x, 0, 0));
    std::strcpy(desc.name, name);
    return m_Manager.CreateClip(desc);
  }

  CAnimationState* PlayedState(CAnimationClip* clip)
  {
    CAnimationState* state = m_Manager.CreateState(m_Skeleton);
    CAnimationState::Play(state, clip, &m_Options);
    return state;
  }

  static const CAnimationMatrix& Bone(const CAnimationState* state, int32_t joint)
  {
    int32_t count = 0;
    // The index is not checked against the count, so it has to be a joint of the fixture's
    // skeleton: 0 for the root, 1 for the hand.
    return CAnimationState::GetBoneMatrices(state, count)[joint];
  }

  CAnimationManager m_Manager;
  CSkeleton* m_Skeleton = nullptr;
  // The tests use just its address, as options that are not null; Play with null options does not
  // start a clip.
  int m_Options = 0;
};

// What the callbacks were handed, by function.
struct SCall
{
  std::vector<void*> userData;
  std::vector<const CAnimationMatrix*> matrices;
};
// The callback signature has no room for a test's own context, so the calls are collected in a
// global. It outlives each test, and a test that reads it clears it first.
std::map<BoneCallbackFn, std::vector<SCall>> g_Calls;

void Record(BoneCallbackFn fn, void* const* userData, const CAnimationMatrix* const* matrices, int32_t count)
{
  // The pointers are copied out of both arrays, so the record does not depend on the arrays
  // lasting beyond the call. The matrices themselves are not copied, which lets a test compare
  // their addresses.
  g_Calls[fn].push_back({{userData, userData + count}, {matrices, matrices + count}});
}
void FirstCallback(void* const* userData, const CAnimationMatrix* const* matrices, int32_t count)
{
  Record(FirstCallback, userData, matrices, count);
}
// A second function with the same body gives a second key in g_Calls, which shows that entries are
// grouped by function.
void SecondCallback(void* const* userData, const CAnimationMatrix* const* matrices, int32_t count)
{
  Record(SecondCallback, userData, matrices, count);
}
} // namespace

TEST_F(AnimationStateTest, TheClipTimeLoopsAndPicksTheTwoKeyFramesAroundIt)
{
  // Three key frames at 4 a second: a frame lasts 0.25 s and the clip 0.5 s.
  CAnimationClip* clip = RootClip("walk", {1.0f, 10.0f, 100.0f});
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetFrameDuration(), 0.25);
  struct SCase
  {
    double managerTime;
    double speed;
    double clipTime;
    float rootX;
  };
  const SCase cases[] = {
      {0.625, 1.0, 0.125, 5.5},   // looped to 0.125: key frame 0 towards 1, halfway
      {0.49, 1.0, 0.49, 96.4f},   // key frame 1 towards 2 at 0.96
      {0.5, 1.0, 0.0, 1.0f},      // the duration itself is key frame 0 again
      {0.125, -1.0, 0.375, 55.0f}, // backwards: -0.125 brought into the clip
  };
  // The expected x follows from clip time / 0.25: 0.49 s is frame 1.96, so 10 + 0.96 · 90 = 96.4;
  // 0.375 s is frame 1.5, so 10 + 0.5 · 90 = 55.
  for (const SCase& c : cases)
  {
    // A manager of its own starts each case at time 0, while the clip still belongs to the
    // fixture's manager. The speed is set before the clock moves, so it applies to the whole
    // elapsed time.
    CAnimationManager manager;
    CAnimationState* state = manager.CreateState(m_Skeleton);
    CAnimationState::Play(state, clip, &m_Options);
    CAnimationState::SetSpeed(state, c.speed);
    manager.AdvanceTime(c.managerTime);
    double duration = 0.0;
    EXPECT_DOUBLE_EQ(CAnimationState::GetClipTime(state, duration), c.clipTime) << c.managerTime;
    EXPECT_EQ(duration, 0.5);
    CAnimationState::Update(state, manager);
    EXPECT_NEAR(Bone(state, 0).At(0, 3), c.rootX, 1e-4f) << c.managerTime;
    manager.DestroyState(state);
  }
}

TEST_F(AnimationStateTest, APoseIsComposedInModelSpaceWithSkinMatricesAndTheBoundsOfTheNonRootJoints)
{
  CAnimationState* state = PlayedState(RootClip("walk", {3.0f, 5.0f}));
  // Playing a first clip samples key frame 0: the root at (3, 0, 0), the hand 2 above it.
  EXPECT_EQ(Bone(state, 0).At(0, 3), 3.0f);
  EXPECT_EQ(Bone(state, 1).At(0, 3), 3.0f);
  EXPECT_EQ(Bone(state, 1).At(1, 3), 2.0f);
  float min[3];
  float max[3];
  CAnimationState::GetBounds(state, min, max);
  // The hand at (3, 2, 0) is the one joint with a parent, so the box shrinks to that point. Had
  // the root counted, the lowest y would be 0.
  EXPECT_EQ(min[0], 3.0f);
  EXPECT_EQ(max[0], 3.0f);
  EXPECT_EQ(min[1], 2.0f);
  EXPECT_EQ(max[1], 2.0f);
  // Skin = bone × bind: the hand moved 2 along x from its bind position (1, 2, 0).
  int32_t count = 0;
  const CAnimationMatrix* skin = CAnimationState::GetSkinMatrices(state, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(skin[1].At(0, 3), 2.0f);
  EXPECT_EQ(skin[1].At(1, 3), 0.0f);
  EXPECT_EQ(skin[1].At(3, 3), 1.0f);
  // The root moved from x = 1 at rest to x = 3, so its skin matrix also shifts by 2.
  EXPECT_EQ(skin[0].At(0, 3), 2.0f);
}

TEST_F(AnimationStateTest, ASkeletonOfRootsLeavesTheBoundsAtTheLargestFloats)
{
  CSkeletonJoint joint{};
  joint.parent = CSkeletonJoint::ROOT;
  CSkeleton* roots = CSkeleton::Create(1, &joint);
  CAnimationClipDesc desc;
  desc.jointCount = 1;
  desc.sampleCount = 2;
  desc.framesPerSecond = 1.0f;
  desc.restPoses = {Pose(0, 0, 0)};
  desc.channelFlags = {CHANNEL_TRANSLATION};
  desc.samples = {Pose(7, 7, 7), Pose(8, 8, 8)};
  std::strcpy(desc.name, "roots");
  CAnimationState* state = m_Manager.CreateState(roots);
  CAnimationState::Play(state, m_Manager.CreateClip(desc), &m_Options);
  float min[3];
  float max[3];
  CAnimationState::GetBounds(state, min, max);
  // No joint widens the box, so it keeps its starting values with min above max. A caller has to
  // expect such an inverted box before computing a size or centre from it.
  EXPECT_EQ(min[2], 3.4028235e38f);
  EXPECT_EQ(max[2], -3.4028235e38f);
  // This state must go before its skeleton; left to TearDown, it would be destroyed after it.
  m_Manager.DestroyState(state);
  CSkeleton::Destroy(roots);
}

TEST_F(AnimationStateTest, TheScaleMultipliesOnlyTheDiagonalOfTheRotation)
{
  CAnimationClipDesc desc;
  desc.jointCount = 2;
  desc.sampleCount = 2;
  desc.framesPerSecond = 1.0f;
  desc.restPoses = {Pose(0, 0, 0), Pose(0, 0, 0)};
  desc.channelFlags = {CHANNEL_ROTATION | CHANNEL_SCALE, 0};
  // A sixth of a turn about z, scaled by 2.
  CJointPose turned = Pose(0, 0, 0);
  turned.rotation = {0.0f, 0.0f, 0.5f, 0.8660254f};
  turned.scale = 2.0f;
  // Two equal key frames hold the pose constant, yet make the clip long enough to be sampled,
  // which a single key frame would not be.
  desc.samples = {turned, turned};
  std::strcpy(desc.name, "turn");
  CAnimationState* state = PlayedState(m_Manager.CreateClip(desc));
  const CAnimationMatrix& root = Bone(state, 0);
  EXPECT_NEAR(root.At(0, 0), 1.0f, 1e-6f) << "cos 60° doubled";
  EXPECT_NEAR(root.At(1, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(root.At(2, 2), 2.0f, 1e-6f);
  // A uniform scale would give -1.732 here. Only the diagonal is multiplied, so 0.5 becomes 1
  // while the sines stay as they are.
  EXPECT_NEAR(root.At(0, 1), -0.8660254f, 1e-6f) << "sin 60°, not doubled";
  EXPECT_NEAR(root.At(1, 0), 0.8660254f, 1e-6f);
}

TEST_F(AnimationStateTest, AClipOfOneKeyFrameNeverChangesThePoseNorCallsBack)
{
  CAnimationClip* still = RootClip("still", {9.0f});
  ASSERT_NE(still, nullptr);
  CAnimationState* state = m_Manager.CreateState(m_Skeleton);
  void* datum = this;
  const char* name = "hand";
  ASSERT_TRUE(AddBoneCallbacks(1, &datum, &state, &name, FirstCallback));
  g_Calls.clear();
  CAnimationState::Play(state, still, &m_Options);
  m_Manager.AdvanceTime(0.3);
  CAnimationState::Update(state, m_Manager);
  // The matrices are still zero from creation; sampling would have put the root at x = 9.
  EXPECT_EQ(Bone(state, 0).At(0, 3), 0.0f) << "the pose was never sampled";
  EXPECT_TRUE(g_Calls.empty());
  // Starting from -1 shows that the call writes the duration, and that a clip of no length gives
  // time 0 instead of a remainder by zero.
  double duration = -1.0;
  EXPECT_EQ(CAnimationState::GetClipTime(state, duration), 0.0);
  EXPECT_EQ(duration, 0.0);
}

TEST_F(AnimationStateTest, PlayingTheClipAgainRestartsItsTimeWithoutResampling)
{
  CAnimationClip* clip = RootClip("walk", {0.0f, 4.0f, 8.0f});
  CAnimationState* state = PlayedState(clip);
  m_Manager.AdvanceTime(0.125);
  CAnimationState::Update(state, m_Manager);
  EXPECT_EQ(Bone(state, 0).At(0, 3), 2.0f);
  m_Manager.AdvanceTime(0.25);
  // The clock stands at 0.375 s, which would give x = 6. Play moves the clip's start to now but
  // leaves the pose sampled at 0.125 s, so x remains 2 until an Update.
  CAnimationState::Play(state, clip, &m_Options);
  EXPECT_EQ(Bone(state, 0).At(0, 3), 2.0f);
  double duration = 0.0;
  EXPECT_EQ(CAnimationState::GetClipTime(state, duration), 0.0);

  // Another clip replaces it at once, again keeping the pose until the next update.
  CAnimationClip* other = RootClip("run", {-4.0f, -8.0f});
  CAnimationState::Play(state, other, &m_Options);
  EXPECT_EQ(CAnimationState::GetClip(state), other);
  EXPECT_EQ(Bone(state, 0).At(0, 3), 2.0f);
  // No time has passed since Play, so this samples key frame 0 of the new clip.
  CAnimationState::Update(state, m_Manager);
  EXPECT_EQ(Bone(state, 0).At(0, 3), -4.0f);
}

TEST_F(AnimationStateTest, AClipOfAnotherSkeletonOrNoClipLeavesTheStateWithoutOneAndInactive)
{
  CAnimationState* state = PlayedState(RootClip("walk", {0.0f, 1.0f}));
  ASSERT_EQ(m_Manager.GetActiveStates().size(), 1u);
  CAnimationClipDesc desc;
  desc.jointCount = 1;
  desc.sampleCount = 2;
  desc.framesPerSecond = 1.0f;
  desc.restPoses = {Pose(0, 0, 0)};
  desc.channelFlags = {0};
  std::strcpy(desc.name, "one joint");
  // The clip has one joint and the skeleton two. Play does not keep the old clip in that case: it
  // drops it and takes the state off the active list.
  CAnimationState::Play(state, m_Manager.CreateClip(desc), &m_Options);
  EXPECT_EQ(CAnimationState::GetClip(state), nullptr);
  EXPECT_TRUE(m_Manager.GetActiveStates().empty());

  CAnimationClip* walk = m_Manager.FindClip("walk");
  CAnimationState::Play(state, walk, nullptr);
  EXPECT_EQ(CAnimationState::GetClip(state), nullptr) << "without options nothing happens";
  // Gives the state a clip again, so that the null clip on the next line has something to remove.
  CAnimationState::Play(state, walk, &m_Options);
  CAnimationState::Play(state, nullptr, &m_Options);
  EXPECT_EQ(CAnimationState::GetClip(state), nullptr);
  EXPECT_TRUE(m_Manager.GetActiveStates().empty());
}

TEST_F(AnimationStateTest, SwitchingAStateOffTakesItOffTheActiveListAndKeepsItsPose)
{
  CAnimationClip* clip = RootClip("walk", {0.0f, 4.0f});
  CAnimationState* first = PlayedState(clip);
  CAnimationState* second = PlayedState(clip);
  CAnimationState* idle = m_Manager.CreateState(m_Skeleton);
  EXPECT_EQ(m_Manager.GetActiveStates(), (std::vector<CAnimationState*>{first, second}));
  m_Manager.AdvanceTime(0.125);
  EXPECT_EQ(GetAnimationObjectCount(), 2);

  // Sampled before it is switched off: 0.125 s is half a frame, so the root stands at 2 and has to
  // stay there.
  CAnimationState::Update(first, m_Manager);
  CAnimationState::SetEnabled(first, false);
  EXPECT_FALSE(CAnimationState::IsEnabled(first));
  EXPECT_EQ(m_Manager.GetActiveStates(), (std::vector<CAnimationState*>{second}));
  EXPECT_EQ(Bone(first, 0).At(0, 3), 2.0f);
  // A step of zero leaves the time alone but has the manager go through an advance, after which
  // the object count reflects the shorter active list.
  m_Manager.AdvanceTime(0.0);
  EXPECT_EQ(GetAnimationObjectCount(), 1);

  CAnimationState::SetEnabled(idle, false);
  CAnimationState::SetEnabled(idle, true);
  EXPECT_EQ(m_Manager.GetActiveStates().size(), 1u) << "a state without a clip never becomes active";
  CAnimationState::SetEnabled(first, true);
  // Enabling twice must not list the state twice. A state switched on again joins at the end, so
  // the order is that of activation, not of creation.
  CAnimationState::SetEnabled(first, true);
  EXPECT_EQ(m_Manager.GetActiveStates(), (std::vector<CAnimationState*>{second, first}));

  m_Manager.DestroyState(second);
  // Destroying a state removes it from both lists; a null state, further down, changes neither.
  EXPECT_EQ(m_Manager.GetActiveStates(), (std::vector<CAnimationState*>{first}));
  EXPECT_EQ(m_Manager.GetStates(), (std::vector<CAnimationState*>{first, idle}));
  m_Manager.DestroyState(nullptr);
  EXPECT_EQ(m_Manager.GetStates().size(), 2u);
}

TEST_F(AnimationStateTest, CallbacksGetTheModelSpaceBoneMatricesInOneCallPerFunction)
{
  CAnimationState* state = m_Manager.CreateState(m_Skeleton);
  int a = 0;
  int b = 0;
  int c = 0;
  void* data[3] = {&a, &b, &c};
  CAnimationState* states[3] = {state, state, state};
  const char* names[3] = {"hand", "elbow", "root"};
  // An unknown joint makes the result false but does not undo the rest: the hand and the root are
  // registered, and the elbow is skipped. A false result therefore doesn't mean that nothing was
  // added.
  EXPECT_FALSE(AddBoneCallbacks(3, data, states, names, FirstCallback)) << "elbow is no joint";
  EXPECT_EQ(state->GetBoneCallbacks().size(), 2u);
  const char* hand = "hand";
  EXPECT_TRUE(AddBoneCallbacks(1, &data[2], &state, &hand, SecondCallback));
  EXPECT_TRUE(AddBoneCallbacks(0, nullptr, nullptr, nullptr, SecondCallback));

  g_Calls.clear();
  CAnimationState::Play(state, RootClip("walk", {0.0f, 4.0f}), &m_Options);
  int32_t count = 0;
  const CAnimationMatrix* bones = CAnimationState::GetBoneMatrices(state, count);
  ASSERT_EQ(g_Calls[FirstCallback].size(), 1u);
  ASSERT_EQ(g_Calls[SecondCallback].size(), 1u);
  const SCall& first = g_Calls[FirstCallback][0];
  EXPECT_EQ(first.userData.size(), 2u);
  // Keyed by datum, so the check does not depend on the order of entries within a call. The
  // addresses compared below show that callbacks receive pointers into the state's own bone array.
  std::map<void*, const CAnimationMatrix*> byDatum;
  for (size_t i = 0; i < first.userData.size(); ++i)
    byDatum[first.userData[i]] = first.matrices[i];
  EXPECT_EQ(byDatum[&a], &bones[1]);
  EXPECT_EQ(byDatum[&c], &bones[0]);
  EXPECT_EQ(g_Calls[SecondCallback][0].userData, std::vector<void*>{&c});
  EXPECT_EQ(g_Calls[SecondCallback][0].matrices, std::vector<const CAnimationMatrix*>{&bones[1]});

  // The first entry of a datum goes, the rest stay; clearing empties the list.
  CAnimationState::RemoveBoneCallback(state, &c);
  // This datum came with the elbow and was never registered, so removing it changes nothing. Of
  // the three entries just one of the two for c has gone.
  CAnimationState::RemoveBoneCallback(state, &b);
  EXPECT_EQ(state->GetBoneCallbacks().size(), 2u);
  g_Calls.clear();
  m_Manager.AdvanceTime(0.1);
  CAnimationState::Update(state, m_Manager);
  // Summed over both functions, so the total is 2 whichever of c's entries was removed. Without
  // the clear above, the three entries handed over by Play would count as well.
  size_t handedOver = 0;
  for (const auto& [fn, calls] : g_Calls)
    for (const SCall& call : calls)
      handedOver += call.userData.size();
  EXPECT_EQ(handedOver, 2u);
  ClearBoneCallbacks(&state, 1);
  EXPECT_TRUE(state->GetBoneCallbacks().empty());
}

TEST_F(AnimationStateTest, NoStateAnswersNothing)
{
  CAnimationClip* clip = RootClip("walk", {0.0f, 1.0f});
  CAnimationState::Play(nullptr, clip, &m_Options);
  CAnimationState::Update(nullptr, m_Manager);
  CAnimationState::SetEnabled(nullptr, true);
  CAnimationState::RemoveBoneCallback(nullptr, this);
  double duration = 3.0;
  EXPECT_EQ(CAnimationState::GetClipTime(nullptr, duration), 0.0);
  // Without a state the time and count outputs are set to zero, but GetBounds leaves its arrays
  // untouched, so its caller has to fill them beforehand.
  EXPECT_EQ(duration, 0.0);
  EXPECT_EQ(CAnimationState::GetClip(nullptr), nullptr);
  EXPECT_EQ(CAnimationState::GetSkeleton(nullptr), nullptr);
  EXPECT_FALSE(CAnimationState::IsEnabled(nullptr));
  int32_t count = 4;
  EXPECT_EQ(CAnimationState::GetSkinMatrices(nullptr, count), nullptr);
  EXPECT_EQ(count, 0);
  float min[3] = {5, 5, 5};
  float max[3] = {6, 6, 6};
  CAnimationState::GetBounds(nullptr, min, max);
  EXPECT_EQ(min[0], 5.0f);
  EXPECT_EQ(max[2], 6.0f);

  // A state without a clip neither samples nor tells a time.
  CAnimationState* state = m_Manager.CreateState(m_Skeleton);
  m_Manager.AdvanceTime(1.0);
  CAnimationState::Update(state, m_Manager);
  EXPECT_EQ(CAnimationState::GetClipTime(state, duration), 0.0);
  // Before the first sampling the bone matrices are all zero, not identity, so even the bottom
  // right element is 0.
  EXPECT_EQ(Bone(state, 0).At(3, 3), 0.0f);
  EXPECT_EQ(m_Manager.CreateState(nullptr), nullptr);
}
