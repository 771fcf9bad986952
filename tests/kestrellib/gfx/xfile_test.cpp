/*
 * Checks the reading of text X files held in memory, through two entry points. ReadXFile merges
 * the meshes of all frames into one, in the root's space, while ReadXFileHierarchy keeps the frame
 * tree with its meshes, skin weights and animation sets. Both split a file vertex that is used
 * with different normals, so vertex numbers in the result can go beyond those in the file. A
 * refused file must leave a message and an empty result.
 */
#include "gfx/xfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The reader gets the text as a pointer and a length, so the string has to live only until the
// call returns in these tests, which compare copies held by the mesh.
bool Read(const std::string& text, SXFileMesh& mesh, std::string& error)
{
  return ReadXFile(text.data(), text.size(), mesh, error);
}

// A frame moved by (10, 0, 0) holding a quad with normals and texture corners and two materials, one named
// at the top and referenced; inside it a frame scaled by 2 and moved by (0, 5, 0) holding a triangle
// without material list. A template and an unknown object stand between.
const char* const HIERARCHY = R"(xof 0303txt 0032
template Unused {
 <3D82AB44-62DA-11cf-AB39-0020AF71E433>
 DWORD count;
 array FLOAT values[count];
}
Material Red {
 1.0;0.0;0.0;1.0;;
 5.0;
 0.1;0.2;0.3;;
 0.4;0.5;0.6;;
 TextureFilename { "red_diff.tga"; }
}
Header { 1; 0; 1; }
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
 Mesh Quad {
  4;
  0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  1;
  4;0,1,2,3;;
  MeshNormals {
   2;
   0;0;-1;, 0;0;1;;
   1;
   4;0,0,1,1;;
  }
  MeshTextureCoords { 4; 0;1;, 1;1;, 1;0;, 0;0;; }
  MeshMaterialList {
   2;
   1;
   1;;
   { Red }
   Material Blue { 0;0;1;0.5;; 2.0; 0;0;0;; 0;0;0;; }
  }
  VertexDuplicationIndices { 4; 4; 0,1,2,3;; }
 }
 Frame Child {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,5,0,1;; }
  Mesh { 3; 0;0;0;, 1;0;0;, 0;0;1;; 1; 3;0,1,2;; }
 }
}
)";
// Opens the frames without closing them, so the caller can put content in the innermost one and
// must add the same number of closing braces.
std::string Nested(int depth)
{
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += "Frame { ";
  return text;
}
} // namespace

TEST(XFile, FramesMergeTheirMeshesTransformedWithSplitCornersAndTheirMaterials)
{
  SXFileMesh mesh;
  std::string error;
  ASSERT_TRUE(Read(HIERARCHY, mesh, error)) << error;

  // The quad's corners 0 and 1 share a normal, 2 and 3 another: no split, four vertices; the triangle's
  // three follow. Positions are in the root's space: the child's are scaled, then moved by both frames.
  ASSERT_EQ(mesh.positions.size(), 7u);
  EXPECT_EQ(mesh.positions[0], (Vector3{10, 0, 0}));
  EXPECT_EQ(mesh.positions[2], (Vector3{11, 1, 0}));
  // The child's own transform comes first, then the root's: (1, 0, 0) is scaled to (2, 0, 0),
  // moved to (2, 5, 0) and then to (12, 5, 0), which is vertex 5.
  EXPECT_EQ(mesh.positions[4], (Vector3{10, 5, 0}));
  EXPECT_EQ(mesh.positions[5], (Vector3{12, 5, 0}));
  EXPECT_EQ(mesh.positions[6], (Vector3{10, 5, 2}));
  ASSERT_EQ(mesh.normals.size(), 7u);
  EXPECT_EQ(mesh.normals[1], (Vector3{0, 0, -1}));
  EXPECT_EQ(mesh.normals[3], (Vector3{0, 0, 1}));
  // The triangle has no normals, but the quad has, so zeros fill its places and the array stays
  // parallel to the positions.
  EXPECT_EQ(mesh.normals[6], (Vector3{}));
  ASSERT_EQ(mesh.textureCoordinates.size(), 7u);
  EXPECT_EQ(mesh.textureCoordinates[2].x, 1.0f);
  EXPECT_EQ(mesh.textureCoordinates[2].y, 0.0f);

  // The quad fanned from its first corner; its material index 1 (Blue); the triangle's white material last.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
  // There is one attribute for each triangle, not for each face of the file, so the quad's
  // material index appears twice. The triangle's 2 is an index into the merged list, after the
  // quad's two materials.
  EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{1, 1, 2}));
  ASSERT_EQ(mesh.materials.size(), 3u);
  const D3DMATERIAL9& red = mesh.materials[0].material;
  // Material 0 was defined at the top of the file and only referenced by name in the quad's list,
  // so its values here show that the reference was resolved.
  EXPECT_EQ(red.Diffuse, (D3DCOLORVALUE{1, 0, 0, 1}));
  EXPECT_EQ(red.Power, 5.0f);
  // The file gives three numbers for specular and emissive colours, and their alpha is filled in
  // as 1. It gives no ambient colour at all, which stays zero.
  EXPECT_EQ(red.Specular, (D3DCOLORVALUE{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(red.Emissive, (D3DCOLORVALUE{0.4f, 0.5f, 0.6f, 1.0f}));
  EXPECT_EQ(red.Ambient, (D3DCOLORVALUE{0, 0, 0, 0}));
  EXPECT_EQ(mesh.materials[0].textureFile, "red_diff.tga");
  EXPECT_EQ(mesh.materials[1].material.Diffuse, (D3DCOLORVALUE{0, 0, 1, 0.5f}));
  EXPECT_EQ(mesh.materials[1].textureFile, "");
  EXPECT_EQ(mesh.materials[2].material.Diffuse, (D3DCOLORVALUE{1, 1, 1, 1}));
}

TEST(XFile, CornersOfOnePositionWithDifferentNormalsBecomeTwoVertices)
{
  const std::string text = "xof 0302txt 0064\n"
                           "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 0;0;1;; 2; 3;0,1,2;, 3;0,2,3;;\n"
                           " MeshNormals { 2; 0;0;1;, 1;0;0;; 2; 3;0,0,0;, 3;1,1,1;; } }\n";
  SXFileMesh mesh;
  std::string error;
  ASSERT_TRUE(Read(text, mesh, error)) << error;
  // Corners 0 and 2 appear with both normals: the file's four vertices keep their places, the second
  // normals' vertices follow.
  EXPECT_EQ(mesh.positions.size(), 6u);
  // The first face takes corners 0, 1 and 2 with the first normal. In the second face, 0 and 2
  // come with the other normal and become vertices 4 and 5, while 3 is met for the first time and
  // keeps its number.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 4, 5, 3}));
  EXPECT_EQ(mesh.positions[4], mesh.positions[0]);
  EXPECT_EQ(mesh.positions[5], mesh.positions[2]);
  EXPECT_EQ(mesh.normals[2], (Vector3{0, 0, 1}));
  EXPECT_EQ(mesh.normals[5], (Vector3{1, 0, 0}));
  // When no mesh brings texture coordinates the array stays empty instead of being filled with
  // zeros, so its size must be checked before it is indexed.
  EXPECT_TRUE(mesh.textureCoordinates.empty());
}

TEST(XFile, DamagedAndUnreadFilesAreRefused)
{
  const std::string triangle = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
  struct SCase
  {
    const char* what;
    std::string text;
  };
  // The header takes exactly 16 characters, so a mesh may follow it without a space or line break.
  // Most cases vary the same small triangle in one respect, such as index 3 where the vertices run
  // from 0 to 2. The nested case closes all of its 200 frames around a valid triangle, so that
  // depth is the only ground for refusing it.
  const SCase cases[] = {
      {"empty", ""},
      {"no X file", "hello world, this is text"},
      {"binary", "xof 0302bin 0032" + triangle},
      {"compressed", "xof 0303tzip0032" + triangle},
      {"other version", "xof 0201txt 0032" + triangle},
      {"cut short", "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,"},
      {"no faces at all", "xof 0302txt 0032Frame { }"},
      {"an index past the vertices", "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
      {"fewer faces than announced", "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3;0,1,2;; }"},
      {"a face of two corners", "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
      {"a material index past the list",
       "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
       " MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
      {"fewer materials than announced",
       "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
       " MeshMaterialList { 2; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
      {"an unknown material", "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                              " MeshMaterialList { 1; 1; 0;; { Nowhere } } }"},
      {"normals for other faces", "xof 0302txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"
                                  " MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }"},
      {"a negative count", "xof 0302txt 0032Mesh { -3; 0;0;0;; 1; 3;0,1,2;; }"},
      {"a malformed number", "xof 0302txt 0032Mesh { 3; 0;0;0x;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
      {"a string without its end", "xof 0302txt 0032Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                                   "TextureFilename { \"open; } }"},
      {"nested past any model", "xof 0302txt 0032" + Nested(200) + triangle + std::string(200, '}')},
  };
  for (const SCase& c : cases)
  {
    // A new mesh and message for each case keep one case's outcome from standing in for the next
    // one's.
    SXFileMesh mesh;
    std::string error;
    EXPECT_FALSE(Read(c.text, mesh, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // Reading may fail after vertices have been parsed, as in the text that is cut short, and even
    // then none of them may reach the caller.
    EXPECT_TRUE(mesh.positions.empty() && mesh.indices.empty()) << c.what;
  }
}

namespace
{
// A root bone frame "Hips" moved up by 1 holding a quad whose corner 0 has two normals (so it is split), skinned to
// "Hips" (corners 0 and 1) and to its child "Arm" (corners 2 and 3, with 0 half); an animation set "wave" turning
// and moving "Arm" at 1200 ticks a second.
const char* const SKINNED = R"(xof 0303txt 0032
AnimTicksPerSecond { 1200; }
Frame Hips {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; }
 Frame Arm {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; }
 }
 Mesh Body {
  4;
  0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
  2;
  3;0,1,2;, 3;0,2,3;;
  MeshNormals { 2; 0;0;-1;, 0;0;1;; 2; 3;0,0,0;, 3;1,0,0;; }
  SkinWeights {
   "Hips";
   2;
   0, 1;
   1.0, 1.0;
   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;;
  }
  SkinWeights {
   "Arm";
   3;
   2, 3, 0;
   1.0, 1.0, 0.5;
   1,0,0,0, 0,1,0,0, 0,0,1,0, -2,-1,0,1;;
  }
 }
}
AnimationSet wave {
 Animation {
  { Arm }
  AnimationKey { 0; 2; 0;4;1,0,0,0;;, 1200;4;0.7071,0,0.7071,0;;; }
  AnimationKey { 2; 1; 600;3;2,0.5,0;;; }
 }
}
)";

bool ReadTree(const std::string& text, SXFileHierarchy& hierarchy, std::string& error)
{
  return ReadXFileHierarchy(text.data(), text.size(), hierarchy, error);
}
} // namespace

TEST(XFile, TheFrameTreeKeepsEachMeshInItsFrameWithItsSkinWeightsAndTheAnimationSets)
{
  SXFileHierarchy hierarchy;
  std::string error;
  ASSERT_TRUE(ReadTree(SKINNED, hierarchy, error)) << error;
  EXPECT_EQ(hierarchy.ticksPerSecond, 1200u);
  ASSERT_EQ(hierarchy.roots.size(), 1u);
  const SXFileFrame& hips = hierarchy.roots[0];
  EXPECT_EQ(hips.name, "Hips");
  // With row vectors the translation is in the fourth row, so m[3][1] is the move along y.
  EXPECT_EQ(hips.transform.m[3][1], 1.0f);
  ASSERT_EQ(hips.children.size(), 1u);
  EXPECT_EQ(hips.children[0].name, "Arm");
  EXPECT_EQ(hips.children[0].transform.m[3][0], 2.0f);
  ASSERT_EQ(hips.meshes.size(), 1u);
  const SXFileFrameMesh& body = hips.meshes[0];
  EXPECT_EQ(body.name, "Body");
  // In the frame's own space, not moved by it; corner 0 split into vertices 0 and 4.
  ASSERT_EQ(body.mesh.positions.size(), 5u);
  EXPECT_EQ(body.mesh.positions[2].y, 1.0f);
  EXPECT_EQ(body.mesh.positions[4].x, 0.0f);
  ASSERT_EQ(body.skin.size(), 2u);
  EXPECT_EQ(body.skin[0].frame, "Hips");
  // Skin weights name the file's vertices. Each entry is expanded in place to all the vertices
  // made from it, with the weight repeated, so 0, 1 becomes 0, 4, 1.
  EXPECT_EQ(body.skin[0].vertices, (std::vector<uint32_t>{0, 4, 1})) << "both vertices of corner 0";
  EXPECT_EQ(body.skin[0].weights, (std::vector<float>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(body.skin[0].offset.m[3][1], -1.0f);
  EXPECT_EQ(body.skin[1].frame, "Arm");
  EXPECT_EQ(body.skin[1].vertices, (std::vector<uint32_t>{2, 3, 0, 4}));
  // Weights are handed over as written, not normalised: corner 0 has 1.0 from Hips and 0.5 from
  // Arm, which add up to 1.5.
  EXPECT_EQ(body.skin[1].weights, (std::vector<float>{1.0f, 1.0f, 0.5f, 0.5f}));
  EXPECT_EQ(body.skin[1].offset.m[3][0], -2.0f);

  ASSERT_EQ(hierarchy.animationSets.size(), 1u);
  const SXFileAnimationSet& wave = hierarchy.animationSets[0];
  EXPECT_EQ(wave.name, "wave");
  ASSERT_EQ(wave.animations.size(), 1u);
  const SXFileAnimation& arm = wave.animations[0];
  EXPECT_EQ(arm.frame, "Arm");
  // Keys are sorted into lists by the type number that opens each AnimationKey: 0 goes to
  // rotations and 2 to positions. The tests below use 1 for scales.
  ASSERT_EQ(arm.rotations.size(), 2u);
  // Times stay in ticks. At 1200 ticks a second this key lies one second in, and the position key
  // at 600 lies half a second in.
  EXPECT_EQ(arm.rotations[1].time, 1200u);
  EXPECT_EQ(arm.rotations[1].values, (std::vector<float>{0.7071f, 0.0f, 0.7071f, 0.0f}));
  ASSERT_EQ(arm.positions.size(), 1u);
  EXPECT_EQ(arm.positions[0].time, 600u);
  EXPECT_EQ(arm.positions[0].values, (std::vector<float>{2.0f, 0.5f, 0.0f}));
  EXPECT_TRUE(arm.scales.empty() && arm.matrices.empty());

  // The merged reading of the same file still puts the mesh where its frame stands.
  SXFileMesh merged;
  ASSERT_TRUE(Read(SKINNED, merged, error)) << error;
  // The file's y of 1 is raised by the 1 of the Hips frame, where the tree above keeps 1.
  EXPECT_EQ(merged.positions[2].y, 2.0f);
}

TEST(XFile, AFileOfAnimationsAloneAndLooseMeshesAreReadAndBadSkinsOrKeysRefused)
{
  SXFileHierarchy hierarchy;
  std::string error;
  // Unlike the merged reading, which refuses a file without faces, the tree reading accepts one
  // that holds only frames and animations.
  ASSERT_TRUE(ReadTree("xof 0303txt 0032Frame Arm { } AnimationSet { Animation { { Arm } "
                       "AnimationKey { 1; 1; 0;3;2,2,2;;; } } }",
                       hierarchy, error))
      << error;
  // This is the rate used when the file has no AnimTicksPerSecond.
  EXPECT_EQ(hierarchy.ticksPerSecond, 4800u);
  ASSERT_EQ(hierarchy.animationSets.size(), 1u);
  ASSERT_EQ(hierarchy.animationSets[0].animations[0].scales.size(), 1u);
  ASSERT_TRUE(ReadTree("xof 0303txt 0032Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }", hierarchy, error));
  // A mesh outside any frame is put in a root frame without a name. The count of one also shows
  // that a new reading replaces the earlier contents, since Arm was a root before.
  ASSERT_EQ(hierarchy.roots.size(), 1u);
  EXPECT_TRUE(hierarchy.roots[0].name.empty());
  EXPECT_EQ(hierarchy.roots[0].meshes.size(), 1u);

  // The mesh is left open here so that a case can add skin weights inside it; the offset text
  // below ends with the brace that closes those weights. Each case then closes the mesh and the
  // frame.
  const std::string mesh = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; ";
  const std::string offset = "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }";
  struct SCase
  {
    const char* what;
    std::string text;
  };
  // The key of the wrong size announces a rotation with three values where four are needed, and
  // type 3 belongs to no list. A skin or an animation that names a frame must find it in the file,
  // so B is refused when only A exists.
  const SCase cases[] = {
      {"skin weights of no frame", "Frame A { " + mesh + "SkinWeights { \"B\"; 1; 0; 1.0; " + offset + " } }"},
      {"skin weights without their frame", "Frame A { " + mesh + "SkinWeights { 1; 0; 1.0; " + offset + " } }"},
      {"a skinned vertex past the mesh", "Frame A { " + mesh + "SkinWeights { \"A\"; 1; 3; 1.0; " + offset + " } }"},
      {"an offset cut short", "Frame A { " + mesh + "SkinWeights { \"A\"; 1; 0; 1.0; 1,0,0; } } }"},
      {"an animation of no frame", "Frame A { } AnimationSet { Animation { { B } } }"},
      {"a key of the wrong size", "Frame A { } AnimationSet { Animation { { A } AnimationKey { 0; 1; 0;3;1,0,0;;; } } }"},
      {"a key type of no kind", "Frame A { } AnimationSet { Animation { { A } AnimationKey { 3; 1; 0;3;1,0,0;;; } } }"},
      {"fewer keys than announced", "Frame A { } AnimationSet { Animation { { A } AnimationKey { 2; 2; 0;3;1,0,0;;; } } }"},
      {"no ticks a second", "AnimTicksPerSecond { 0; } Frame A { }"},
  };
  for (const SCase& c : cases)
  {
    EXPECT_FALSE(ReadTree("xof 0303txt 0032" + c.text, hierarchy, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // The hierarchy is shared by the cases and still holds the loose mesh when the first one
    // starts, so this also requires a failed reading to drop what was there before.
    EXPECT_TRUE(hierarchy.roots.empty() && hierarchy.animationSets.empty()) << c.what;
  }
}
