/*
 * Checks the joint records of a mesh and turns them into arrays indexed by joint: the records
 * themselves, the bind matrices for column vectors and the names for look-up. The checks come
 * before the allocation, so refused input leaves nothing to free.
 */
#include "animation/skeleton.h"

#include "core/log.h"

#include <cstring>
#include <string>

CSkeleton* CSkeleton::Create(int32_t count, const CSkeletonJoint* joints)
{
  if (count < 0 || (count > 0 && joints == nullptr))
    return nullptr;
  for (int32_t i = 0; i < count; ++i)
  {
    const uint8_t parent = joints[i].parent;
    if (parent != CSkeletonJoint::ROOT && parent >= count)
    {
      // The length is bounded because the raw name may lack its terminator.
      KLOG(LOG_KESTREL_ERROR) << "Skeleton joint " << std::string(joints[i].name, strnlen(joints[i].name, 32))
                              << " has the parent " << static_cast<int32_t>(parent) << " of " << count
                              << " joints; no skeleton made" << std::endl;
      return nullptr;
    }
  }
  CSkeleton* skeleton = new CSkeleton;
  skeleton->m_JointCount = count;
  skeleton->m_Joints.assign(joints, joints + count);
  skeleton->m_BindMatrices.resize(count);
  skeleton->m_Names.resize(count);
  for (int32_t i = 0; i < count; ++i)
  {
    // Group k of three floats becomes column k.
    const float* source = joints[i].inverseBind;
    float* bind = skeleton->m_BindMatrices[i].m;
    // The translation in source[9], [10] and [11], for example, lands in bind[3], [7] and [11],
    // the fourth column.
    for (int32_t row = 0; row < 3; ++row)
      for (int32_t column = 0; column < 4; ++column)
        bind[row * 4 + column] = source[column * 3 + row];
    std::memcpy(skeleton->m_Names[i].text, joints[i].name, CSkeletonJoint::NAME_SIZE);
    // A record without a terminator would otherwise be read past by the look-ups.
    skeleton->m_Names[i].text[CSkeletonJoint::NAME_SIZE - 1] = '\0';
  }
  return skeleton;
}

void CSkeleton::Destroy(CSkeleton* skeleton) { delete skeleton; }

const CSkeletonJoint* CSkeleton::GetJoints(const CSkeleton* skeleton, int32_t& count)
{
  if (skeleton == nullptr)
  {
    count = 0;
    return nullptr;
  }
  count = skeleton->m_JointCount;
  // Points into the skeleton's own copy, so it is good until Destroy.
  return skeleton->m_Joints.data();
}

int32_t CSkeleton::FindJoint(const CSkeleton* skeleton, const char* name)
{
  if (skeleton == nullptr || name == nullptr)
    return -1;
  for (int32_t i = 0; i < skeleton->m_JointCount; ++i)
    if (std::strcmp(skeleton->m_Names[i].text, name) == 0)
      return i;
  return -1;
}
