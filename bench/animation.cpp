// Skeletal animation and its files: a round of Update over 1,000 states of a 40-joint skeleton with every
// channel animated, as a map full of animated models would sample them each frame (goal: 2 ms); reading a
// binary asset file of 1 MiB (goal: 5 ms).
#include "animation/animationmanager.h"
#include "animation/skeleton.h"
#include "files/virtualfilesystem.h"
#include "scene/assetnode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int32_t JOINTS = 40;
constexpr int32_t KEY_FRAMES = 30;
// One timed pass covers 1,000 × 40 = 40,000 joints, so the 2 ms goal leaves about 50 ns for a
// joint.
constexpr int32_t STATES = 1000;

void BM_AnimationStateUpdate(benchmark::State& state)
{
  // A spine of ten joints with three limbs of ten hanging from its joints.
  std::vector<CSkeletonJoint> joints(JOINTS);
  for (int32_t i = 0; i < JOINTS; ++i)
  {
    CSkeletonJoint& joint = joints[i];
    joint = {};
    std::snprintf(joint.name, sizeof(joint.name), "joint%d", i);
    // Joints 10, 20 and 30 start the limbs and hang from spine joints 1, 2 and 3; any other joint
    // follows the one before it, as 11 follows 10. A parent's index is thus lower than its
    // child's.
    joint.parent = i == 0 ? CSkeletonJoint::ROOT : static_cast<uint8_t>(i % 10 == 0 ? i / 10 : i - 1);
    // Elements 0, 4 and 8 are the diagonal of an identity rotation; element 10 offsets by joint
    // index, -2.0 for joint 4.
    joint.inverseBind[0] = joint.inverseBind[4] = joint.inverseBind[8] = 1.0f;
    joint.inverseBind[10] = -0.5f * static_cast<float>(i);
  }
  CSkeleton* skeleton = CSkeleton::Create(JOINTS, joints.data());

  CAnimationClipDesc desc;
  desc.jointCount = JOINTS;
  desc.sampleCount = KEY_FRAMES;
  desc.framesPerSecond = 15.0f;
  desc.channelFlags.assign(JOINTS, CHANNEL_TRANSLATION | CHANNEL_ROTATION | CHANNEL_SCALE);
  for (int32_t i = 0; i < JOINTS; ++i)
    desc.restPoses.push_back({{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, 1.0f});
  // Samples are laid out frame by frame with the joints in order inside each frame, 30 × 40 =
  // 1,200 in all.
  for (int32_t frame = 0; frame < KEY_FRAMES; ++frame)
    for (int32_t i = 0; i < JOINTS; ++i)
    {
      // Sine and cosine of one angle keep the quaternion at unit length. It turns about Y by twice
      // the angle: frame 10, joint 5 gives 0.75, a turn of 1.5 radians.
      const float angle = 0.05f * static_cast<float>(frame + i);
      desc.samples.push_back({{0.0f, std::sin(angle), 0.0f, std::cos(angle)},
                              {0.01f * static_cast<float>(frame), 0.5f, 0.0f},
                              1.0f + 0.001f * static_cast<float>(frame)});
    }
  std::snprintf(desc.name, sizeof(desc.name), "walk");

  CAnimationManager manager;
  CAnimationClip* clip = manager.CreateClip(desc);
  const int options = 0;
  std::vector<CAnimationState*> states;
  for (int32_t i = 0; i < STATES; ++i)
  {
    states.push_back(manager.CreateState(skeleton));
    CAnimationState::Play(states.back(), clip, &options);
    // The clock moves on after each Play, so the states start at different times, spread over
    // about 13 s.
    manager.AdvanceTime(0.013);
  }
  for (auto _ : state)
  {
    // The clock steps once per pass, and every state is then updated against the same time.
    manager.AdvanceTime(1.0 / 60.0);
    for (CAnimationState* animated : states)
      CAnimationState::Update(animated, manager);
    int32_t count = 0;
    benchmark::DoNotOptimize(CAnimationState::GetSkinMatrices(states.back(), count));
  }
  // The states were created on the skeleton, so they go before it does.
  for (CAnimationState* animated : states)
    manager.DestroyState(animated);
  CSkeleton::Destroy(skeleton);
}
BENCHMARK(BM_AnimationStateUpdate)->Unit(benchmark::kMillisecond);

// A mesh file of levels of detail, each with positions, normals, texture coordinates, triangles and a
// material, written to just above 1 MiB in the binary form.
void BM_AssetReadBinaryFile(benchmark::State& state)
{
  // The process id keeps runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_animation_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  VirtualFileSystem::Init(nullptr, nullptr);
  VirtualFileSystem::SetWriteFolder(CString(folder.string()), false);

  CAssetNode tree;
  CAssetNode* object = tree.AddChild("object");
  const float distances[3] = {50.0f, 200.0f, 800.0f};
  object->AddFloats("loddist", 3, distances);
  // A level holds 3,300 × (3 + 3 + 2 + 2) = 33,000 four-byte values, or 132,000 bytes; eight
  // levels make 1,056,000, just over the 1,048,576 of 1 MiB.
  constexpr int32_t VERTICES = 3300;
  std::vector<float> floats(VERTICES * 3);
  std::vector<int32_t> triangles(VERTICES * 2);
  for (size_t i = 0; i < floats.size(); ++i)
    floats[i] = static_cast<float>(i) * 0.25f;
  // The 6,600 indices wrap at 3,300, so each stays within the vertices.
  for (size_t i = 0; i < triangles.size(); ++i)
    triangles[i] = static_cast<int32_t>(i % VERTICES);
  for (int32_t level = 0; level < 8; ++level)
  {
    CAssetNode* group = object->AddChild("group");
    group->AddInts("lod", 1, &level);
    CAssetNode* mesh = group->AddChild("mesh");
    mesh->AddFloats("p", VERTICES * 3, floats.data());
    mesh->AddFloats("n", VERTICES * 3, floats.data());
    // Two floats per vertex: only the first 6,600 of the 9,900 values are used.
    mesh->AddFloats("u0", VERTICES * 2, floats.data());
    mesh->AddInts("tri", VERTICES * 2, triangles.data());
    CAssetNode* material = mesh->AddChild("material");
    const char* names[1] = {"standard"};
    material->AddStrings("shader", 1, names);
    const char* texture[1] = {"diffuse.dds"};
    material->AddStrings("diff", 1, texture);
  }
  tree.WriteFile("mesh.asset", true);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "mesh.asset"));

  for (auto _ : state)
  {
    // The tree lives for one iteration, so its destruction is timed along with the read.
    CAssetNode read(CString("mesh.asset"));
    benchmark::DoNotOptimize(read.GetChildren().data());
  }
  VirtualFileSystem::Shutdown();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AssetReadBinaryFile)->Unit(benchmark::kMillisecond);
} // namespace
