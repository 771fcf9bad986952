// Skeletons: a joint hierarchy with the inverse bind transform of each joint. Parents come before their
// children, which lets a pose be composed in one pass in joint order.
#pragma once

#include <cstdint>
#include <vector>

// One joint as a mesh file gives it.
struct CSkeletonJoint
{
  static constexpr uint8_t ROOT = 255;
  static constexpr int32_t NAME_SIZE = 32;

  // The inverse bind transform for row vectors: the images of the x, y and z axes, then the translation.
  float inverseBind[12];
  uint8_t parent;
  // NUL-terminated: at most 31 characters count.
  char name[NAME_SIZE];
};

// The inverse bind transform for column vectors: 3 rows of 4, the row (0, 0, 0, 1) implied.
struct CBindMatrix
{
  float m[12];
};

class CSkeleton
{
public:
  // A copy of the joints; none, with one logged line naming the joint, when a joint's parent is neither the
  // root mark nor a joint of the skeleton (composition would read past the matrices), and none for a
  // negative count.
  static CSkeleton* Create(int32_t count, const CSkeletonJoint* joints);
  // None does nothing.
  static void Destroy(CSkeleton* skeleton);
  // None gives none and a count of 0.
  static const CSkeletonJoint* GetJoints(const CSkeleton* skeleton, int32_t& count);
  // The first joint of exactly that name (case included); -1 for none, for no skeleton or no joints.
  static int32_t FindJoint(const CSkeleton* skeleton, const char* name);

  int32_t GetJointCount() const { return m_JointCount; }
  const CBindMatrix* GetBindMatrices() const { return m_BindMatrices.data(); }
  uint8_t GetParent(int32_t joint) const { return m_Joints[joint].parent; }

private:
  struct SName
  {
    char text[CSkeletonJoint::NAME_SIZE];
  };

  CSkeleton() = default;

  int32_t m_JointCount = 0;
  std::vector<CBindMatrix> m_BindMatrices;
  std::vector<CSkeletonJoint> m_Joints;
  std::vector<SName> m_Names;
};
