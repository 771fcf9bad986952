// Test helper for mesh asset types and their objects: the mesh fixture with a write folder, an animation
// manager installed as the application's (its clip "walk" moves a two-joint skeleton's root along x from 0 to
// 4 in one second), mesh files written from asset trees and types read from their blocks and loaded.
#pragma once

#include "animation/animationmanager.h"
#include "kestrellib/scene/meshassetfixture.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/zormeshtype.h"
#include "support/scriptio.h"

#include <cstring>
#include <string>

class ZorMeshFixture : public MeshFixture
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MeshFixture::SetUp());
    ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(m_Folder.string()), false));
    SetAnimationManager(&m_Animations);
    CAnimationClipDesc desc;
    desc.jointCount = 2;
    desc.sampleCount = 2;
    desc.framesPerSecond = 1.0f;
    const CJointPose rest = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 1.0f};
    desc.restPoses = {rest, {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 1.0f}};
    desc.channelFlags = {CHANNEL_TRANSLATION, 0};
    CJointPose moved = rest;
    moved.translation[0] = 4.0f;
    desc.samples = {rest, moved};
    std::strcpy(desc.name, "walk");
    m_Animations.CreateClip(desc);
  }
  // The test's objects are gone by now, with their animation states.
  void TearDown() override
  {
    MeshFixture::TearDown();
    SetAnimationManager(nullptr);
  }

  // Adds a two-joint skeleton ("root", and "hand" one above it) to the group.
  static void AddSkeleton(CAssetNode& group)
  {
    CAssetNode* skeleton = group.AddChild("skeleton");
    const float transform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int32_t parent = 0;
    for (const char* name : {"root", "hand"})
    {
      CAssetNode* joint = skeleton->AddChild(name);
      joint->AddFloats("tx", 12, transform);
      joint->AddInts("ix", 1, &parent);
      if (std::strcmp(name, "hand") == 0)
        joint->AddInts("pa", 1, &parent);
    }
  }

  // The tree written as the file, and a type of the name on it with the block's further keys, loaded.
  CZorMeshType* MakeType(const char* name, const CAssetNode& tree, const std::string& keys = std::string())
  {
    const std::string file = std::string("gfx/models/") + name + ".zor";
    EXPECT_TRUE(tree.WriteFile(file.c_str(), true));
    auto reader = MakeReader("objectTypes = { zormesh = { name = \"" + std::string(name) + "\" file = \"" + file +
                             "\" " + keys + " } }");
    m_Graphics->ReadFile(*reader);
    auto* type = dynamic_cast<CZorMeshType*>(m_Graphics->FindObjectType(name));
    if (type != nullptr)
      type->Load(m_Graphics.get());
    return type;
  }

  CAnimationManager m_Animations;
};
