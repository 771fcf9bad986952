// kestrel_gfxgen: writes the image files of the texture tests into a folder (tests/fixtures/gfx/textures):
// TGA and DDS textures under gfx/, and damaged copies of them. tools/gfxgen/README.md lists them.
//
//   kestrel_gfxgen <folder>
//   kestrel_gfxgen --fonts <data folder>
//   kestrel_gfxgen --flags <data folder>
//   kestrel_gfxgen --counters <data folder>
//   kestrel_gfxgen --gui <data folder>
//   kestrel_gfxgen --terrain <data folder>
//
// The output is the same on every run.
#include "fontgen.h"
#include "imagewriter.h"
#include "unitgen.h"
#include "walkergen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The strip is FRAMES × FRAME_WIDTH = 100 texels wide and 20 high. Both totals are multiples of 4,
// the side of a DXT block, but 25 is not: the second frame starts at x = 25, inside the block of x
// 24 to 27, so neighbouring frames share blocks. FramesPicture and the clear strip in main both
// build on these sizes, and FramesPicture's colour sums must stay below 256 if they grow.
constexpr uint32_t FRAMES = 4;
constexpr uint32_t FRAME_WIDTH = 25;
constexpr uint32_t FRAME_HEIGHT = 20;

// Writes the bytes below gfx/ in the folder and tells whether that worked. The name may hold
// folders of its own, and one that starts with ../ steps out of gfx/ again, as WriteModels and
// WriteTerrain use it. An existing file is replaced. A file that cannot be opened or written gives
// a message on stderr and false; a folder that cannot be created makes create_directories throw
// instead.
bool Save(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
  const std::filesystem::path path = folder / "gfx" / name;
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the bytes as they are. In text mode Windows would put a carriage return
  // before each 0x0A byte and so shift the texels behind it.
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers both kinds of failure: writing to a stream that did not open leaves it in the
  // failed state as well.
  if (!file)
  {
    std::fprintf(stderr, "kestrel_gfxgen: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// Four frames of 25 × 20 side by side. Each frame has transparent texels in a pattern of its own (a band that
// moves from frame to frame, a row, a diagonal lattice); the others have alphas that are multiples of 17 from
// 17 up, so that DXT3 keeps them exactly and none becomes 0.
SPicture FramesPicture()
{
  // Builds the strip frame by frame, with x and y counted inside the frame and f × 25 added only
  // when the texel is stored. The clear band starts 6 texels further left in each frame and wraps
  // round: x 0-4 in frame 0, 19-23 in frame 1, 13-17 in frame 2 and 7-11 in frame 3. The clear row
  // is y = 2, 7, 12 and 17, and the lattice takes every third, fourth, fifth and sixth diagonal.
  SPicture picture(FRAMES * FRAME_WIDTH, FRAME_HEIGHT);
  for (uint32_t f = 0; f < FRAMES; ++f)
    for (uint32_t y = 0; y < FRAME_HEIGHT; ++y)
      for (uint32_t x = 0; x < FRAME_WIDTH; ++x)
      {
        const bool clear = (x + f * 6) % FRAME_WIDTH < 5 || y == f * 5 + 2 || (x + y) % (f + 3) == 0;
        // The remainder runs from 0 to 14, so the alpha runs from 17 to 255. The texel (5, 0) of
        // frame 0 gets 17 × 6 = 102, which is 0x66: a 4-bit alpha of 6, written twice, gives the
        // same byte back. Any step other than 17 would come back changed from DXT3.
        const uint32_t alpha = clear ? 0 : 17 * (1 + (x + 2 * y + 5 * f) % 15);
        // Each term has to fit its byte, since the parts are joined with | and nothing is clamped:
        // x × 10 reaches 240, y × 12 reaches 228 and f × 60 + 15 reaches 195. A wider or higher
        // frame would spill into the channel above.
        picture.At(f * FRAME_WIDTH + x, y) = alpha << 24 | (x * 10) << 16 | (y * 12) << 8 | (f * 60 + 15);
      }
  return picture;
}

// Two frames of 32 × 32 with a transparent border: opaque red over x 5-20, y 4-25 in the first frame and
// x 8-25, y 6-20 in the second, and one faint texel (alpha 34) at (30, 30) of the first; alpha 0 elsewhere.
// DXT3 keeps it exactly.
SPicture BorderedFrames()
{
  // The background is red with alpha 0, the same red as the opaque texels, so the whole picture
  // has a single colour and differs in its alpha alone. A block that holds both clear and opaque
  // texels therefore has no second colour to mix in.
  SPicture picture(64, 32, 0x00FF0000);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x)
    {
      if (x >= 5 && x <= 20 && y >= 4 && y <= 25)
        picture.At(x, y) = 0xFFFF0000;
      // Both frames are filled in the same pass. This rectangle is tested with the same frame
      // coordinates as the first one but stored 32 texels further right, so the two tests are
      // independent and a texel may pass both.
      if (x >= 8 && x <= 25 && y >= 6 && y <= 20)
        picture.At(32 + x, y) = 0xFFFF0000;
    }
  // 34 is 2 × 17, a value that four bits of alpha hold. The texel lies outside the first frame's
  // rectangle, whose last corner is (20, 25), so it is cut off from the opaque area and still
  // belongs to what can be seen of that frame.
  picture.At(30, 30) = 34u << 24 | 0xFF0000;
  return picture;
}

// 20 × 12 pictures that the block encoder keeps exactly: each 4 × 4 block holds two colours that 16 bits hold,
// in a checkerboard; the alphas suit the format.
SPicture DxtSource(D3DFORMAT format)
{
  // Every channel of these colours is 0 or 255, and both ends survive the cut to 5, 6 and 5 bits.
  // Two such colours in a block are its two end colours, so no texel needs one of the mixed
  // colours between them.
  const uint32_t pairs[4][2] = {{0xFF0000, 0xFFFFFF}, {0x00FF00, 0x0000FF}, {0x000000, 0xFFFF00}, {0xFF00FF, 0x00FFFF}};
  // The eight alphas a DXT5 block can hold when its ends are 255 and 0, in the order of their
  // codes: the two ends first, then the steps between them, cut to whole numbers. The third is 6 ×
  // 255 / 7 = 218.57, kept as 218, and the last is 255 / 7 = 36.43, kept as 36.
  const uint32_t ramp[8] = {255, 0, 218, 182, 145, 109, 72, 36};
  SPicture picture(20, 12);
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
    {
      // Numbers the 5 × 3 blocks so that the pairs change along both axes: the first row of blocks
      // takes pairs 0, 1, 2, 3, 0, the second 2, 3, 0, 1, 2 and the third starts at 0 again. All
      // four pairs occur.
      const uint32_t block = (x / 4 + 2 * (y / 4)) % 4;
      uint32_t colour = pairs[block][(x + y) % 2];
      uint32_t alpha = 255;
      // DXT1 has one bit of alpha, and its clear texel is black, so the colour goes to 0 along
      // with the alpha. Only blocks of pair 3 get this, on one half of their checkerboard; the
      // other three pairs stay fully opaque, so the DXT1 picture holds blocks of both kinds.
      if (format == D3DFMT_DXT1 && block == 3 && (x + y) % 2 == 1)
        colour = alpha = 0;
      // The remainder gives all sixteen 4-bit levels times 17, so 0 to 255 in steps that DXT3
      // stores unchanged. The texel (1, 0) gets 17 × 5 = 85.
      if (format == D3DFMT_DXT3)
        alpha = 17 * ((x * 5 + y * 3) % 16);
      // Within any 4 × 4 block x + 3y covers ten neighbouring values, so all eight entries of the
      // ramp turn up in each block. That puts both 255 and 0 into every block, which are the ends
      // the other six values are worked out from.
      if (format == D3DFMT_DXT5)
        alpha = ramp[(x + 3 * y) % 8];
      picture.At(x, y) = alpha << 24 | colour;
    }
  return picture;
}

// The inner braces make one level that holds one picture. Levels are indexed by the level first
// and by the face or slice second, as the cube map and the volume in main fill them, so a plain
// texture is the case of one by one.
SDdsImage Single(D3DFORMAT format, const SPicture& picture) { return SDdsImage{format, D3DRTYPE_TEXTURE, {{picture}}}; }

// Overwrites four bytes with the value, lowest byte first, the order of the fields in a DDS
// header. It does not grow the vector: at + 3 has to lie inside it. The width 40000 is 0x9C40, so
// PutDword(bytes, 16, 40000) leaves 0x40, 0x9C, 0, 0 at offsets 16 to 19.
void PutDword(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Takes the bytes by value, so the caller's file stays whole and can be saved or damaged again. A
// size below the present one drops the tail; a larger one would append zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
  bytes.resize(size);
  return bytes;
}
// The sample arm: a bar 4 long on x and 1 thick, in rings of four corners at x = 0, 2 and 4, skinned to the frame
// "Shoulder" (the first ring), "Elbow" (the last) and half to each (the middle ring); the animation set "bend"
// turns the elbow a quarter round z over one second. Textured with the cube's texture, u along the bar.
std::string ArmXFile()
{
  // The signs of y and z round one ring. A corner's index is ring × 4 + c, and the faces and both
  // lists of skin weights count on that order: 0-3 is the ring at x = 0, 4-7 the one at x = 2 and
  // 8-11 the one at x = 4.
  const int ringCorners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  std::string positions, coordinates, faces;
  for (int ring = 0; ring < 3; ++ring)
    for (int c = 0; c < 4; ++c)
    {
      char line[96];
      std::snprintf(line, sizeof(line), "  %d.000000;%.6f;%.6f;", ring * 2, 0.5 * ringCorners[c][0],
                    0.5 * ringCorners[c][1]);
      // Entries of an array in this text format are parted by commas and the last one is closed by
      // a semicolon, so the twelfth corner, ring 2 and c 3, gets another ending. The conversion to
      // std::string is needed because two plain character arrays cannot be added.
      positions += line + std::string(ring == 2 && c == 3 ? ";\n" : ",\n");
      // The texture's u is 0, 0.5 and 1 over the three rings, so the picture runs once along the
      // bar, and v goes 0, 0.333333, 0.666667 and 1 over the four corners.
      std::snprintf(line, sizeof(line), "  %.6f;%.6f;", ring * 0.5, c / 3.0);
      coordinates += line + std::string(ring == 2 && c == 3 ? ";\n" : ",\n");
    }
  int faceCount = 0;
  // Adds a four-cornered face as the triangles a, b, c and a, c, d, which keep its winding, and
  // counts them for the header of the face list. The separator is put in front of all but the
  // first quad, so the list ends without a comma and the text below can close it with its own
  // semicolon.
  auto quad = [&](int a, int b, int c, int d)
  {
    char line[64];
    std::snprintf(line, sizeof(line), "  3;%d,%d,%d;,\n  3;%d,%d,%d;", a, b, c, a, c, d);
    faces += (faces.empty() ? "" : ",\n") + std::string(line);
    faceCount += 2;
  };
  // Joins each ring to the next with four side faces. The modulo closes the ring: side 3 of
  // segment 0 has a = 3 and b = 0 and gives quad(3, 0, 4, 7). With the two caps that makes ten
  // quads, so 20 triangles.
  for (int segment = 0; segment < 2; ++segment)
    for (int side = 0; side < 4; ++side)
    {
      const int a = segment * 4 + side;
      const int b = segment * 4 + (side + 1) % 4;
      quad(a, b, b + 4, a + 4);
    }
  // The caps run round their rings in opposite directions, because they face opposite ways. Each
  // shares its edges with the side faces in reverse: side 0 goes from corner 0 to 1 and this cap
  // from 1 to 0, so the whole surface keeps one winding.
  quad(3, 2, 1, 0);
  quad(8, 9, 10, 11);
  // The face count is written after the faces are built, so quad has to have run for all of them
  // by now. The Elbow frame lies 2 along x from its parent, and the -2 in its skin matrix takes
  // that back, which leaves the corners where the mesh puts them at rest. The weights of corners
  // 4-7 add up to 1 over both frames. The second animation key repeats the offset of 2 at both
  // times, so that only the turn changes.
  std::string text = "xof 0303txt 0032\n"
                     "Frame Shoulder {\n"
                     " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
                     " Frame Elbow { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; } }\n"
                     " Mesh Bar {\n  12;\n" +
                     positions + "  " + std::to_string(faceCount) + ";\n" + faces + ";\n" +
                     "  MeshTextureCoords {\n  12;\n" + coordinates + "  }\n" +
                     "  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
                     "TextureFilename { \"cube_diff.tga\"; } } }\n"
                     "  SkinWeights { \"Shoulder\"; 8; 0,1,2,3,4,5,6,7; 1,1,1,1,0.5,0.5,0.5,0.5; "
                     "1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
                     "  SkinWeights { \"Elbow\"; 8; 4,5,6,7,8,9,10,11; 0.5,0.5,0.5,0.5,1,1,1,1; "
                     "1,0,0,0, 0,1,0,0, 0,0,1,0, -2,0,0,1;; }\n"
                     " }\n"
                     "}\n"
                     "AnimationSet bend {\n"
                     " Animation {\n  { Elbow }\n"
                     "  AnimationKey { 0; 2; 0;4;1,0,0,0;;, 4800;4;0.707107,0,0,0.707107;;; }\n"
                     "  AnimationKey { 2; 2; 0;3;2,0,0;;, 4800;3;2,0,0;;; }\n"
                     " }\n"
                     "}\n";
  return text;
}

// The sample cube: 2 units wide around the origin, four corners a side with their own normal and texture
// corners, two triangles a side wound clockwise seen from outside, one material naming its texture.
std::string CubeXFile()
{
  // A side is given by its outward normal and the direction that counts as up on it. The two must
  // be at right angles, since the third axis comes from their cross product.
  struct SSide
  {
    int n[3];
    int up[3];
  };
  // Up is the y axis for the four upright sides. The top and the bottom have their normal along y,
  // so they take z instead; with y there the cross product would be 0 and the side would shrink to
  // a line.
  const SSide sides[6] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
                          {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, 1}}};
  std::string positions, normals, coordinates, faces, normalFaces;
  // Right and up factors of the corners: upper left, upper right, lower right, lower left. The
  // texture corners below follow the same order with v counted downwards, so the picture stands
  // upright on each side.
  const int corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  const char* uvs[4] = {"0.000000;0.000000;", "1.000000;0.000000;", "1.000000;1.000000;", "0.000000;1.000000;"};
  // Each side writes its own four corners, 24 in all rather than the 8 of a cube, because a corner
  // has another normal and another texture position on each of the three sides that meet in it.
  for (int s = 0; s < 6; ++s)
  {
    // Traced for the first side: n = (1, 0, 0) and up = (0, 1, 0) give the right axis (0, 0, 1).
    // Its first corner has the factors -1 and 1, so it lies at n - right + up = (1, 1, -1).
    const int* n = sides[s].n;
    const int* v = sides[s].up;
    // Right as the viewer outside sees it: up × forward, forward being −n (left-handed).
    const int r[3] = {-(v[1] * n[2] - v[2] * n[1]), -(v[2] * n[0] - v[0] * n[2]), -(v[0] * n[1] - v[1] * n[0])};
    for (int c = 0; c < 4; ++c)
    {
      char line[96];
      // The three vectors each have one entry of 1 or -1, on different axes, so every coordinate
      // is 1 or -1. That is why whole numbers with a fixed ".000000" are exact here.
      std::snprintf(line, sizeof(line), "  %d.000000;%d.000000;%d.000000;", n[0] + corners[c][0] * r[0] +
                    corners[c][1] * v[0], n[1] + corners[c][0] * r[1] + corners[c][1] * v[1],
                    n[2] + corners[c][0] * r[2] + corners[c][1] * v[2]);
      positions += line + std::string(s == 5 && c == 3 ? ";\n" : ",\n");
      std::snprintf(line, sizeof(line), "  %d.000000;%d.000000;%d.000000;", n[0], n[1], n[2]);
      normals += line + std::string(s == 5 && c == 3 ? ";\n" : ",\n");
      coordinates += std::string("  ") + uvs[c] + (s == 5 && c == 3 ? ";\n" : ",\n");
    }
    // The index of the side's first corner. Its triangles are b, b+1, b+2 and b, b+2, b+3; the
    // last side has b = 20 and ends at corner 23.
    const int b = s * 4;
    for (int t = 0; t < 2; ++t)
    {
      char line[64];
      if (t == 0)
        std::snprintf(line, sizeof(line), "  3;%d,%d,%d;", b, b + 1, b + 2);
      else
        std::snprintf(line, sizeof(line), "  3;%d,%d,%d;", b, b + 2, b + 3);
      // Faces and normal faces share text and ending: positions and normals are written in step,
      // one normal a corner, so the same indices serve both lists. Should the corners ever be
      // shared between sides, the two lists would have to part.
      const std::string end = s == 5 && t == 1 ? ";\n" : ",\n";
      faces += line + end;
      normalFaces += line + end;
    }
  }
  // One index for each of the 12 triangles, all 0, the single material. The last one closes both
  // the array and the list, hence its two semicolons.
  std::string materialIndices;
  for (int f = 0; f < 12; ++f)
    materialIndices += std::string("  0") + (f == 11 ? ";;\n" : ",\n");
  // The counts 24 and 12 stand here as plain text, once for each list they belong to. They have to
  // match what the loops above wrote: 6 sides × 4 corners and 6 sides × 2 triangles.
  return "xof 0302txt 0032\n"
         "// A cube of two units around the origin.\n"
         "Frame Cube {\n FrameTransformMatrix {\n  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;\n }\n"
         " Mesh CubeMesh {\n 24;\n" +
         positions + " 12;\n" + faces + "  MeshNormals {\n  24;\n" + normals + "  12;\n" + normalFaces +
         "  }\n  MeshTextureCoords {\n  24;\n" + coordinates + "  }\n  MeshMaterialList {\n  1;\n  12;\n" +
         materialIndices +
         "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   8.000000;\n   0.200000;0.200000;0.200000;;\n"
         "   0.000000;0.000000;0.000000;;\n   TextureFilename {\n    \"cube_diff.tga\";\n   }\n  }\n  }\n }\n}\n";
}

// The sample world's models under gfx/models/: the cube, its 64 × 64 texture (a checker with a dark border)
// and its flat normal map, and the sample unit with its walk; and the sample interface's pictures under
// gfx/interface/.
// The sample countries' flags (MakeCountryFlag).
int WriteFlags(const std::filesystem::path& folder)
{
  // The tag is the file's name below flags/, and the three colours go to MakeCountryFlag as they
  // are.
  struct SFlag
  {
    const char* tag;
    uint32_t colours[3];
  };
  // In each row the second colour lies halfway between the first and white, and the third has half
  // of each of its channels. For WMA the red 0x96 is 150: (150 + 255) / 2 gives 202, 0xCA, and 150
  // / 2 gives 75, 0x4B. A new country should follow the same rule to match the others.
  const SFlag flags[] = {
      {"WMA", {0xFF962828, 0xFFCA9393, 0xFF4B1414}}, {"LKL", {0xFF285AA0, 0xFF93ACCF, 0xFF142D50}},
      {"EGT", {0xFF5A8C32, 0xFFACC598, 0xFF2D4619}}, {"DUN", {0xFFC8AA3C, 0xFFE3D49D, 0xFF64551E}},
      {"REB", {0xFF3C3C3C, 0xFF9D9D9D, 0xFF1E1E1E}},
  };
  // Starts true and turns false for good with the first failure. The writers put the call to Save
  // on the left of &&, so it runs even after an earlier file failed; with the two swapped, one
  // failure would skip the files that follow.
  bool saved = true;
  for (const SFlag& flag : flags)
    saved = Save(folder, std::string("flags/") + flag.tag + ".tga",
                 WriteTGA(MakeCountryFlag(flag.colours), {32, false, false})) &&
            saved;
  // The dialogs' shields: a mask (DXT3, opaque white inside a shield's outline: straight sides, a rounded foot) and
  // a frame (32 bits) whose rim of dark gold rings the mask's place. The masked type draws at its textures' size,
  // whatever a layout's scale, so the smaller places have shields of their own: 48 x 52 with a rim of 4, 32 x 35
  // with 3, 16 x 18 with 2.
  const auto inShield = [](int x, int y, int width, int height)
  {
    // The shield has straight sides over the upper five eighths, 32 of 52 rows, and a half ellipse
    // below. The whole-number division rounds down, so for any height above 0 the shoulder stays
    // below the height and the division further down never meets 0.
    const int shoulder = height * 5 / 8;
    // Places outside the box count as outside the shield. The frame's loop counts on this: it asks
    // about the mask with the rim taken off the coordinates, which makes them negative along the
    // top and left.
    if (y < 0 || y >= height || x < 0 || x >= width)
      return false;
    if (y < shoulder)
      return true;
    // down goes from 0 at the shoulder towards 1 at the foot, and the half width shrinks with it
    // as on an ellipse. In the large shield row 42 has down = 0.5 and a half width of 24 × 0.866 =
    // 20.8, so columns 3 to 44 belong to it. The 0.5 added to x measures from the texel's centre
    // and keeps both halves alike.
    const double down = static_cast<double>(y - shoulder) / (height - shoulder);
    const double half = width / 2.0 * std::sqrt(std::max(0.0, 1.0 - down * down));
    return std::abs(x + 0.5 - width / 2.0) < half;
  };
  // width and height are those of the frame. The mask is smaller by the rim on all four sides, and
  // the suffix tells the files of the sizes apart.
  struct SShieldSize
  {
    const char* suffix;
    int width;
    int height;
    int rim;
  };
  for (const SShieldSize& size : {SShieldSize{"", 48, 52, 4}, SShieldSize{"_medium", 32, 35, 3},
                                  SShieldSize{"_small", 16, 18, 2}})
  {
    // The mask fills the hole in the frame: 48 × 52 with a rim of 4 leaves 40 × 44, 32 × 35 with 3
    // leaves 26 × 29, and 16 × 18 with 2 leaves 12 × 14.
    const int maskWidth = size.width - 2 * size.rim;
    const int maskHeight = size.height - 2 * size.rim;
    // White with alpha 0, so the texels inside and outside the shield differ in alpha alone and
    // the edge gets no dark seam when the texture is filtered.
    SPicture mask(static_cast<uint32_t>(maskWidth), static_cast<uint32_t>(maskHeight), 0x00FFFFFF);
    for (uint32_t y = 0; y < mask.height; ++y)
      for (uint32_t x = 0; x < mask.width; ++x)
        if (inShield(static_cast<int>(x), static_cast<int>(y), maskWidth, maskHeight))
          mask.At(x, y) = 0xFFFFFFFF;
    saved = Save(folder, std::string("interface/shield_mask") + size.suffix + ".dds",
                 WriteDDS(Single(D3DFMT_DXT3, mask))) &&
            saved;
    // A texel belongs to the rim when it is inside the outer shield and outside the mask's shield
    // moved in by the rim. In the large shield the top four rows are rim over their whole width,
    // since y - 4 is negative there and inShield says no.
    SPicture frame(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height), 0x00000000);
    for (uint32_t y = 0; y < frame.height; ++y)
      for (uint32_t x = 0; x < frame.width; ++x)
        if (inShield(static_cast<int>(x), static_cast<int>(y), size.width, size.height) &&
            !inShield(static_cast<int>(x) - size.rim, static_cast<int>(y) - size.rim, maskWidth, maskHeight))
          frame.At(x, y) = 0xFF806020;
    saved = Save(folder, std::string("interface/shield_frame") + size.suffix + ".tga",
                 WriteTGA(frame, {32, false, false})) &&
            saved;
  }
  return saved ? 0 : 1;
}

// The unit counters: a background of 64 x 32 (light grey in a dark rim), its mask (red but for a clear edge of one
// pixel), a strip of six size frames of 16 x 16 (frame n: n bars), the counter picture (a box with a cross, clear
// elsewhere), and a "CounterType" per unit kind in interface/counters.gfx.
bool SaveText(const std::filesystem::path& path, const std::string& text);
// The first form of a file that the sample world has grown by hand since: written only where it is missing, so a
// new run keeps what was added.
bool SaveStartText(const std::filesystem::path& path, const std::string& text);

// The front line's arrow image, repeated along the line: 32 × 16, x along the line, y across it; a faint dark red
// band with an opaque red chevron pointing along x (its tip on the middle row).
SPicture FrontArrowPicture()
{
  // Works in shares of the picture rather than in texels, each taken at the texel's centre, so
  // another size would keep the shape.
  SPicture picture(32, 16);
  for (uint32_t y = 0; y < picture.height; ++y)
  {
    // 0 on the middle line and close to 1 at both edges: row 0 gives 0.9375, and rows 7 and 8 give
    // 0.0625.
    const float across = std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(picture.height) - 0.5f) * 2.0f;
    for (uint32_t x = 0; x < picture.width; ++x)
    {
      const float along = (static_cast<float>(x) + 0.5f) / static_cast<float>(picture.width);
      // The front edge of the chevron lies furthest along at the middle row and falls back towards
      // the edges. In row 7 it is at 0.728, and the band of a quarter of the length behind it
      // covers x 15 to 22. Over all rows the band stays between about 0.17 and 0.73 of the length,
      // so the repeated picture never cuts a chevron at its seam.
      const float tip = 0.75f - 0.35f * across;
      const bool chevron = along <= tip && along >= tip - 0.25f;
      picture.At(x, y) = chevron ? 0xFFD02018u : 0x60801010u;
    }
  }
  return picture;
}

// The chain-of-command line's image, repeated along the line: 16 x 16, x across the line, y along it; white (the
// line's colour tints it), a dash over the first ten rows and faint between, softer towards both edges.
SPicture HierarchyLinePicture()
{
  SPicture picture(16, 16);
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
    {
      // Counts from the nearer of the two edges, 0 to 7. On the dash the alpha then climbs 128,
      // 160, 192, 224 and is full from the fifth texel inwards. The cap is needed: 0x80 + 4 × 0x20
      // is 256, whose only bit would be lost in the shift by 24 and leave the middle of the line
      // clear.
      const uint32_t fromEdge = std::min(x, picture.width - 1 - x);
      const uint32_t alpha = y < 10 ? std::min(0x80u + fromEdge * 0x20u, 0xFFu) : 0x40u;
      picture.At(x, y) = alpha << 24 | 0xFFFFFFu;
    }
  return picture;
}

// A projection's picture, 64 x 64: a ring of the colour around a clear middle, softer towards its edges, and with
// cross a diagonal cross inside it; clear beyond the ring, so that the projection ends there.
SPicture ProjectionPicture(uint32_t colour, bool cross)
{
  SPicture picture(64, 64, 0x00000000);
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
    {
      // Moves the texel's centre into -1 to 1 on both axes, so r is 0 in the middle of the picture
      // and 1 at the middle of each side. The corners lie beyond 1.
      const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Stays 0 for what no branch below takes, the area beyond r = 0.95. The ring reaches from
      // 0.7 to 0.95 with its full alpha at 0.825 and 0.4 at both of its edges. Inside it the
      // picture keeps a faint 0.15, or 0.9 on the two diagonals when a cross is asked for; a texel
      // is on a diagonal when dx and dy, signs apart, differ by less than 0.12.
      float alpha = 0.0f;
      if (r >= 0.7f && r <= 0.95f)
        alpha = 1.0f - std::abs(r - 0.825f) / 0.125f * 0.6f;
      else if (r < 0.7f)
        alpha = cross && std::min(std::abs(dx - dy), std::abs(dx + dy)) < 0.12f ? 0.9f : 0.15f;
      // The colour is joined below the alpha with |, so callers pass it with an empty top byte, as
      // 0x40E040. A colour that came with 0xFF on top would make the whole square opaque.
      picture.At(x, y) = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | colour;
    }
  return picture;
}

// The projections' types (interface/projections.gfx) and their pictures (gfx/mapitems/): the selected unit's, still
// and lasting, and the taken and the refused order's, which grow, stay a moment and fade.
bool WriteProjections(const std::filesystem::path& data)
{
  bool saved = true;
  std::string types = "# The projections' types, written by kestrel_gfxgen --arrows.\r\nobjectTypes = {\r\n";
  // look holds the lines in which the types differ, as finished text with its tabs and line ends.
  // It is pasted into the type unchanged.
  struct SProjection
  {
    const char* name;
    uint32_t colour;
    bool cross;
    const char* look;
  };
  for (const SProjection& projection :
       {SProjection{"selection_projection", 0xF0E060, false, "\t\tsize = 10.0\r\n"},
        SProjection{"legal_selection_projection", 0x40E040, false,
                    "\t\tsize = 8.0\r\n\t\texpanding = 0.15\r\n\t\tduration = 0.6\r\n\t\tfadeout = 0.4\r\n"},
        SProjection{"illegal_selection_projection", 0xE03020, true,
                    "\t\tsize = 8.0\r\n\t\texpanding = 0.15\r\n\t\tduration = 0.6\r\n\t\tfadeout = 0.4\r\n"}})
  {
    // The same string names the file for Save, which puts it below gfx/, and the texture in the
    // type, where "gfx/" is written out. Picture and type can thus not come apart when a name
    // changes.
    const std::string file = std::string("mapitems/") + projection.name + ".dds";
    saved = Save(data, file, WriteDDS(Single(D3DFMT_A8R8G8B8, ProjectionPicture(projection.colour, projection.cross)))) &&
            saved;
    types += std::string("\tprojectionType = {\r\n\t\tname = \"") + projection.name + "\"\r\n\t\ttextureFile = \"gfx/" +
             file + "\"\r\n" + projection.look + "\t\tloadType = \"INGAME\"\r\n\t}\r\n";
  }
  types += "}\r\n";
  // The types are written even if a picture failed, because SaveText stands before &&; the result
  // is still false then.
  return SaveText(data / "interface" / "projections.gfx", types) && saved;
}

// The unit arrows' types (interface/arrows.gfx) and their body textures (gfx/arrows/): 16 × 8, along the arrow
// in x, across it in y, one colour per type, opaque along the middle and fading towards both edges.
int WriteArrows(const std::filesystem::path& data)
{
  // Builds the list of types alongside the pictures: each turn of the loop writes a body texture
  // and adds the type that names it. The text is saved after the loop, when its closing brace is
  // in place.
  bool saved = true;
  std::string types = "# The unit arrows' types, written by kestrel_gfxgen --arrows.\r\nobjectTypes = {\r\n";
  // The name serves as the type's name and as the file's. The colours have an empty top byte,
  // since the alpha of each row is put there below.
  for (const auto& [name, colour] : {std::pair<const char*, uint32_t>{"moveArrow", 0x30C040},
                                     {"attackArrow", 0xE03020},
                                     {"retreatArrow", 0xF0A020},
                                     {"stratArrow", 0x3070E0},
                                     {"frontArrow", 0xB040D0},
                                     {"transportArrow1", 0x30C0C0},
                                     {"transportArrow2", 0x2090A0},
                                     {"airopArrow", 0xF0F0F0},
                                     {"nuclearArrow", 0xF0E040},
                                     {"SupplyWarningArrow", 0xF0D020},
                                     {"SuggestionArrow", 0x90F090},
                                     {"AutomationArrow", 0xF07020},
                                     {"OtherAutomationArrow", 0xB09070}})
  {
    SPicture body(16, 8);
    for (uint32_t y = 0; y < body.height; ++y)
    {
      // The rows count from the nearer edge as 0 to 3, which gives the alphas 96, 147, 198 and
      // 249. With 8 rows the cap at 0xFF does not come into play; a higher picture would need it
      // from the fifth row on, where 0x60 + 4 × 0x33 is 300.
      const uint32_t fromEdge = std::min(y, body.height - 1 - y);
      const uint32_t alpha = 0x60 + fromEdge * 0x33;
      for (uint32_t x = 0; x < body.width; ++x)
        body.At(x, y) = (std::min(alpha, 0xFFu) << 24) | colour;
    }
    const std::string file = std::string("arrows/") + name + ".tga";
    saved = Save(data, file, WriteTGA(body, {32, false, false})) && saved;
    types += std::string("\tarrowType = {\r\n\t\tname = \"") + name + "\"\r\n\t\tbodytexture = \"gfx/" + file +
             "\"\r\n\t\teffect = \"gfx/FX/unitarrow.fx\"\r\n\t\tloadType = \"INGAME\"\r\n\t}\r\n";
  }
  types += "}\r\n";
  saved = SaveText(data / "interface" / "arrows.gfx", types) && saved;
  saved = Save(data, "mapitems/front_arrow.dds", WriteDDS(Single(D3DFMT_A8R8G8B8, FrontArrowPicture()))) && saved;
  saved = Save(data, "mapitems/hierarchy_line.dds", WriteDDS(Single(D3DFMT_A8R8G8B8, HierarchyLinePicture()))) && saved;
  // The projections belong to the same run, so --arrows is the option that writes
  // interface/projections.gfx too.
  saved = WriteProjections(data) && saved;
  return saved ? 0 : 1;
}

// The ship designer's pictures: the component icons of the slot editor's option row (a frame and its mark, 32 x 32)
// and of the hull display (the same marks on paper, 16 x 16), the resting slot icons, the hulls' generic side views
// and the pictures of the sample components' models (n + 1 marks for model n).
bool WriteShipDesignerPictures(const std::filesystem::path& folder, const SPicture& emptySlot)
{
  const auto dds = [](const SPicture& picture) { return WriteDDS(Single(D3DFMT_A8R8G8B8, picture)); };
  // Paints the texels whose centre lies strictly inside the circle and leaves the others alone, so
  // it draws on top of what is there. Since it walks over the picture itself, a circle may reach
  // beyond the edges. A whole centre such as 8.0 is the border between two texels and the right
  // middle for an even size.
  const auto disc = [](SPicture& picture, float cx, float cy, float radius, uint32_t colour) {
    for (uint32_t y = 0; y < picture.height; ++y)
      for (uint32_t x = 0; x < picture.width; ++x)
      {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy < radius * radius)
          picture.At(x, y) = colour;
      }
  };
  // Fills from x0 and y0 up to but not including x1 and y1, so x1 - x0 is the width. Whatever
  // reaches past the right or lower edge is cut off.
  const auto bar = [](SPicture& picture, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint32_t colour) {
    for (uint32_t y = y0; y < y1 && y < picture.height; ++y)
      for (uint32_t x = x0; x < x1 && x < picture.width; ++x)
        picture.At(x, y) = colour;
  };
  // A square with a border one texel wide. x + 1 == size stands for the last column without a
  // subtraction, which would wrap for a size of 0.
  const auto framed = [](uint32_t size, uint32_t fill, uint32_t border) {
    SPicture picture(size, size, fill);
    for (uint32_t y = 0; y < size; ++y)
      for (uint32_t x = 0; x < size; ++x)
        if (x == 0 || y == 0 || x + 1 == size || y + 1 == size)
          picture.At(x, y) = border;
    return picture;
  };
  constexpr uint32_t RED = 0xFFD03020;
  constexpr uint32_t BLUE = 0xFF2050D0;
  bool saved = true;
  // Starts from the empty slot that WriteCounters drew, so both icons have the same frame. The bar
  // is placed for 32 × 32: x 6 to 25 and y 13 to 18 leave the same margin on opposite sides.
  // Another size of slot would put it off centre.
  SPicture gun = emptySlot;
  bar(gun, 6, 13, 26, 19, BLUE);
  saved = Save(folder, "editor/sr_gun_complex_small.dds", dds(gun)) && saved;
  saved = Save(folder, "editor/null_slot_small.dds", dds(framed(32, 0x00000000, 0xFF707070))) && saved;
  saved = Save(folder, "editor/null_complex.dds", dds(framed(16, 0x00000000, 0xFF505050))) && saved;
  // The base of the three icons for the hull display. The two marked ones start as copies of it
  // and then get the same marks in the same colours as their larger versions, at about half the
  // size.
  const SPicture paper = framed(16, 0xFFE8E0C8, 0xFF403828);
  SPicture paperAntiAir = paper;
  disc(paperAntiAir, 8.0f, 8.0f, 5.0f, RED);
  SPicture paperGun = paper;
  bar(paperGun, 3, 6, 13, 10, BLUE);
  saved = Save(folder, "editor/paper/empty_slot_small.dds", dds(paper)) && saved;
  saved = Save(folder, "editor/paper/mr_aa_complex_small.dds", dds(paperAntiAir)) && saved;
  saved = Save(folder, "editor/paper/sr_gun_complex_small.dds", dds(paperGun)) && saved;
  // Side views, 320 x 64: a grey hull narrowing to the bow, a carrier's with its flat deck.
  for (const char* hull : {"destroyer", "carrier"})
  {
    SPicture side(320, 64, 0x00000000);
    // The hull goes from row 28 to row 51. Its left end moves in by one texel every two rows, from
    // x 8 to 19, and its right end by two a row, from 312 to 266, which makes the right end the
    // pointed one. The ends stay far apart, so the unsigned bounds cannot cross.
    for (uint32_t y = 28; y < 52; ++y)
      for (uint32_t x = 8 + (y - 28) / 2; x < 312 - (y - 28) * 2; ++x)
        side.At(x, y) = 0xFF8090A0;
    // Compares the text and not the addresses, hence the std::string. The carrier's deck covers
    // nearly the whole length, the other hull gets a block amidships; both end at y = 28 and so
    // sit on the hull's first row without a gap.
    if (std::string(hull) == "carrier")
      bar(side, 4, 22, 316, 28, 0xFF606870);
    else
      bar(side, 120, 16, 180, 28, 0xFF707C88);
    saved = Save(folder, std::string("models/") + hull + "_hull_generic.dds", dds(side)) && saved;
  }
  // The possible-ship list's stand-in photo, 48 x 24: a small grey hull.
  SPicture navy(48, 24, 0x00000000);
  // The side view's shape in small: rows 12 to 19, with the left end going in from 2 to 5 and the
  // right end from 46 to 39. The block drawn after it ends at y = 12, on top of the hull.
  for (uint32_t y = 12; y < 20; ++y)
    for (uint32_t x = 2 + (y - 12) / 2; x < 46 - (y - 12); ++x)
      navy.At(x, y) = 0xFF8090A0;
  bar(navy, 18, 8, 28, 12, 0xFF707C88);
  saved = Save(folder, "models/small/no_navy_image.dds", dds(navy)) && saved;
  // The possible-air list's, 48 x 24: a small grey plane.
  SPicture air(48, 24, 0x00000000);
  // Three bars that cross make the plane: the body from x 6 to 41, the wings across it at x 20 to
  // 25, and a shorter tail at the right end. They share one colour, so their order does not
  // matter.
  bar(air, 6, 10, 42, 14, 0xFF8090A0);
  bar(air, 20, 3, 26, 21, 0xFF8090A0);
  bar(air, 38, 6, 42, 18, 0xFF8090A0);
  saved = Save(folder, "models/small/no_air_image.dds", dds(air)) && saved;
  // The designers' prompts while no type is chosen, 32 x 32 in a frame: a hull, and a plane's cross.
  SPicture selectNaval = framed(32, 0xFF202830, 0xFF909090);
  // The same slanted hull once more, kept inside the frame: x 4 to 27 in its first row and 7 to 20
  // in its last.
  for (uint32_t y = 16; y < 24; ++y)
    for (uint32_t x = 4 + (y - 16) / 2; x < 28 - (y - 16); ++x)
      selectNaval.At(x, y) = 0xFF8090A0;
  bar(selectNaval, 13, 11, 19, 16, 0xFF707C88);
  SPicture selectAir = framed(32, 0xFF202830, 0xFF909090);
  bar(selectAir, 14, 5, 18, 27, 0xFF8090A0);
  bar(selectAir, 5, 12, 27, 16, 0xFF8090A0);
  bar(selectAir, 10, 23, 22, 26, 0xFF8090A0);
  saved = Save(folder, "models/select_naval_unit.dds", dds(selectNaval)) && saved;
  saved = Save(folder, "models/select_air_unit.dds", dds(selectAir)) && saved;
  // The number in the file's name counts from 0 and the marks from 1, so model 2 shows three.
  // Discs of radius 3.5 stand 8 apart at x 8, 16 and 24, and bars start at y 6, 14 and 22, so in
  // both cases the marks do not touch. A fourth disc would lie on the frame.
  for (const char* component : {"mr_aa_complex", "sr_gun_complex"})
    for (uint32_t model = 0; model < 3; ++model)
    {
      SPicture picture = framed(32, 0xFF202830, 0xFF909090);
      for (uint32_t mark = 0; mark <= model; ++mark)
        if (std::string(component) == "mr_aa_complex")
          disc(picture, 8.0f + 8.0f * static_cast<float>(mark), 16.0f, 3.5f, RED);
        else
          bar(picture, 4, 6 + mark * 8, 28, 10 + mark * 8, BLUE);
      saved = Save(folder, std::string("models/EGT_") + component + "_" + std::to_string(model) + ".tga",
                   WriteTGA(picture, {32, false, false})) &&
              saved;
    }
  return saved;
}

int WriteCounters(const std::filesystem::path& data)
{
  const std::filesystem::path folder = data;
  bool saved = true;
  // The three pictures have the same size and are filled in one pass. The background and the mask
  // start full and lose their edge; the counter picture starts clear and gets its lines.
  SPicture background(64, 32, 0xFFE0E0E0);
  SPicture mask(64, 32, 0xFFFF0000);
  SPicture picture(64, 32, 0x00000000);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 64; ++x)
    {
      // The dark rim of the background is two texels wide while the mask's clear edge below is
      // one, so the inner half of the rim lies under the mask.
      if (x < 2 || y < 2 || x >= 62 || y >= 30)
        background.At(x, y) = 0xFF202020;
      if (x == 0 || y == 0 || x == 63 || y == 31)
        mask.At(x, y) = 0x00000000;
      // The box from (16, 10) to (47, 27) and its two diagonals.
      const bool box = x >= 16 && x <= 47 && y >= 10 && y <= 27 && (x <= 17 || x >= 46 || y <= 11 || y >= 26);
      // Signed on purpose: for x below 16 an unsigned difference would wrap to a huge number. The
      // values are used only together with the test for being inside the box.
      const int dx = static_cast<int>(x) - 16;
      const int dy = static_cast<int>(y) - 10;
      const bool inside = x >= 16 && x <= 47 && y >= 10 && y <= 27;
      // The box spans 31 steps across and 17 down, so dx × 17 - dy × 31 is 0 on the line between
      // two opposite corners: (0, 0) gives 0 and (31, 17) gives 527 - 527. The limit of 24 allows
      // about 0.7 texels to each side of the line. The second test mirrors x with 31 - dx for the
      // other diagonal.
      const bool cross = inside && (std::abs(dx * 17 - dy * 31) < 24 || std::abs((31 - dx) * 17 - dy * 31) < 24);
      if (box || cross)
        picture.At(x, y) = 0xFF101010;
    }
  // Six frames of 16. Frame 0 stays empty and frame 5 has five bars, each one texel wide and two
  // apart from the next, at x 3, 5, 7, 9 and 11 of the frame. The counter types below say
  // noOfFrames = 6, which has to match.
  SPicture sizes(96, 16, 0x00000000);
  for (uint32_t frame = 0; frame < 6; ++frame)
    for (uint32_t bar = 0; bar < frame; ++bar)
      for (uint32_t y = 1; y < 5; ++y)
        sizes.At(frame * 16 + 3 + bar * 2, y) = 0xFF101010;
  saved = Save(folder, "interface/counter_background.tga", WriteTGA(background, {32, false, false})) && saved;
  saved = Save(folder, "interface/counter_mask.tga", WriteTGA(mask, {32, false, false})) && saved;
  saved = Save(folder, "interface/counter_sizes.tga", WriteTGA(sizes, {32, false, false})) && saved;
  saved = Save(folder, "interface/map_counter.tga", WriteTGA(picture, {32, false, false})) && saved;
  // The text icons: a gold coin, and the strength strip of eleven frames, frame n with n of ten bars lit.
  SPicture coin(16, 16, 0x00000000);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x)
    {
      // The centre of a 16-texel picture lies between texels 7 and 8, so 7.5 is taken from the
      // index to keep the coin round and even. Up to 5.5 it is light, from there to 7 its dark
      // rim.
      const float dx = static_cast<float>(x) - 7.5f;
      const float dy = static_cast<float>(y) - 7.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r < 7.0f)
        coin.At(x, y) = r > 5.5f ? 0xFF8A6A10 : 0xFFE8C030;
    }
  // 11 frames of 12 texels make 132. The ten bars fill columns 1 to 10 of a frame, which leaves a
  // clear column on either side, and those below the frame's number are lit: frame 0 has none,
  // frame 10 all. The sprite type below repeats the 11 as noOfFrames.
  SPicture strength(132, 12, 0x00000000);
  for (uint32_t frame = 0; frame < 11; ++frame)
    for (uint32_t bar = 0; bar < 10; ++bar)
      for (uint32_t y = 2; y < 10; ++y)
        strength.At(frame * 12 + 1 + bar, y) = bar < frame ? 0xFF30C040 : 0xFF404040;
  saved = Save(folder, "interface/tooltip_money.tga", WriteTGA(coin, {32, false, false})) && saved;
  saved = Save(folder, "interface/tooltip_strength.tga", WriteTGA(strength, {32, false, false})) && saved;
  // The ship components' small pictures: an empty slot (a dark frame) and the sample's anti-air complex (a red
  // disc in the frame), 32 × 32.
  SPicture emptySlot(32, 32, 0x00000000);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x)
      if (x < 2 || y < 2 || x >= 30 || y >= 30)
        emptySlot.At(x, y) = 0xFF303030;
  // A copy of the empty slot with a disc of radius 10 on it, the limit 100 being its square. The
  // ship designer's pictures get the plain slot further down and not this one.
  SPicture antiAir = emptySlot;
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x)
    {
      const float dx = static_cast<float>(x) - 15.5f;
      const float dy = static_cast<float>(y) - 15.5f;
      if (dx * dx + dy * dy < 100.0f)
        antiAir.At(x, y) = 0xFFD03020;
    }
  saved = Save(folder, "editor/empty_slot_small.dds", WriteDDS(Single(D3DFMT_A8R8G8B8, emptySlot))) && saved;
  saved = Save(folder, "editor/mr_aa_complex_small.dds", WriteDDS(Single(D3DFMT_A8R8G8B8, antiAir))) && saved;
  saved = WriteShipDesignerPictures(folder, emptySlot) && saved;
  // The text is put together in the order of the file: the sprite types, their closing brace, then
  // the object types. The texture paths name the files saved above, so a renamed picture has to be
  // changed here as well.
  std::string gfx = "# The unit counters, one type per unit kind and the avatars' two; written by kestrel_gfxgen --counters.\r\n"
                    "spriteTypes = {\r\n"
                    "\tspriteType = { name = \"GFX_map_counter_\" textureFile = \"gfx/interface/map_counter.tga\" }\r\n"
                    "\tspriteType = { name = \"GFX_counter_infantry\" textureFile = \"gfx/interface/map_counter.tga\" }\r\n"
                    "\tspriteType = { name = \"GFX_tooltip_money\" textureFile = \"gfx/interface/tooltip_money.tga\" }\r\n"
                    "\tspriteType = { name = \"GFX_tooltip_strength\" textureFile = \"gfx/interface/tooltip_strength.tga\" "
                    "noOfFrames = 11 }\r\n";
  // The close and far counters' pictures of the sample world's sub-unit types, and of a type not known.
  for (const char* key : {"unknown", "armor_brigade", "cag_fighter", "carrier", "destroyer", "fighter", "hq_brigade",
                          "icbm_complex", "infantry_brigade", "militia_brigade", "mr_aa_complex", "transport_ship",
                          "v2_rocket"})
    for (const char* prefix : {"GFX_map_counter_", "GFX_small_counter_"})
      gfx += std::string("\tspriteType = { name = \"") + prefix + key +
             "\" textureFile = \"gfx/interface/map_counter.tga\" }\r\n";
  // Closes the sprite types and opens the second list in one go. The brace added after the loop
  // closes that one; each type inside closes its own.
  gfx += "}\r\n"
         "objectTypes = {\r\n";
  // One type per unit kind, and the far and close counters of the units' avatars.
  for (const char* name : {"theatre_counter", "army_counter", "division_counter", "fleet_counter", "air_counter",
                           "unit_counter", "unit_counter_close"})
    gfx += std::string("\tCounterType = {\r\n\t\tname = \"") + name +
           "\"\r\n"
           "\t\tscale = 3.0\r\n"
           "\t\ttextureFile = \"gfx/interface/counter_background.tga\"\r\n"
           "\t\ttextureFile2 = \"gfx/interface/counter_mask.tga\"\r\n"
           "\t\ttextureFile3 = \"gfx/interface/counter_sizes.tga\"\r\n"
           "\t\teffectFile = \"gfx/FX/counter.fx\"\r\n"
           "\t\tnoOfFrames = 6\r\n"
           "\t\tlevel_scale = 0.15\r\n"
           "\t\tfont = \"ui_font\"\r\n"
           "\t\tshieldtype = { 0.6 0.42 0 }\r\n"
           "\t\toffset = { -15 1 6 }\r\n"
           "\t\toffset2 = { -18 1 -14 }\r\n"
           "\t\toffset3 = { 22 1 9 }\r\n"
           "\t\tcolor1 = { 1.0 0.85 0.2 }\r\n"
           "\t\tcolor2 = { 0.3 0.9 1.0 }\r\n"
           "\t}\r\n";
  gfx += "}\r\n";
  saved = SaveText(data / "interface" / "counters.gfx", gfx) && saved;
  return saved ? 0 : 1;
}

int WriteModels(const std::filesystem::path& folder)
{
  // Save takes bytes, so the texts of the models and of the interface files are copied into
  // vectors on the way. As elsewhere, a failed file does not keep the later ones from being
  // written.
  bool saved = true;
  const std::string cube = CubeXFile();
  saved = Save(folder, "models/cube.x", std::vector<uint8_t>(cube.begin(), cube.end())) && saved;
  const std::string arm = ArmXFile();
  saved = Save(folder, "models/sample_arm.x", std::vector<uint8_t>(arm.begin(), arm.end())) && saved;
  SPicture texture(64, 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
    {
      // The dark border is 4 texels wide and the checker's fields are 15, counted from the
      // picture's corner. The border thus takes 4 texels from the first field of each axis and
      // none from the last, which ends at 59.
      const bool border = x < 4 || y < 4 || x >= 60 || y >= 60;
      const bool light = ((x / 15) + (y / 15)) % 2 == 0;
      texture.At(x, y) = border ? 0xFF303030 : light ? 0xFFE0C080 : 0xFF8090E0;
    }
  saved = Save(folder, "models/cube_diff.tga", WriteTGA(texture, {32, false, false})) && saved;
  // 0x8080FF is the direction (0, 0, 1) as a normal map stores it, with 0x80 for about 0 and 0xFF
  // for 1: straight out of the surface all over.
  saved = Save(folder, "models/cubenormal.tga", WriteTGA(SPicture(64, 64, 0xFF8080FF), {32, false, false})) && saved;
  // The sample particle: a white puff whose alpha falls off from its centre to nothing at its edge.
  SPicture puff(32, 32);
  // The distance is measured in half widths, so it reaches 1 at the middle of each side. Squaring
  // the fall softens the edge, and 0.5 rounds to the nearest alpha. The max must come before the
  // square: in the corners 1 - r² is negative, and its square would make them visible again.
  for (uint32_t y = 0; y < puff.height; ++y)
    for (uint32_t x = 0; x < puff.width; ++x)
    {
      const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
      const float dy = (static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
      const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
      puff.At(x, y) = (static_cast<uint32_t>(fall * fall * 255.0f + 0.5f) << 24) | 0xFFFFFF;
    }
  saved = Save(folder, "models/particle_puff.tga", WriteTGA(puff, {32, false, false})) && saved;
  // The sample emitter type: a grey smoke column and an orange spark burst under it.
  const std::string effects =
      "# The sample emitter types, written by kestrel_gfxgen --models.\r\n"
      "objectTypes = {\r\n\temitterType = {\r\n\t\tname = \"sample_smoke\"\r\n"
      "\t\t\"sample_smoke_puff\" = {\r\n"
      "\t\t\tparticleType = \"gfx/models/particle_puff.tga\"\r\n\t\t\trenderTechnique = \"blend\"\r\n"
      "\t\t\tduration = 4.0\r\n\t\t\temitType = fan\r\n\t\t\temitFanAngle = 30\r\n\t\t\temitPitch = 90\r\n"
      "\t\t\temitSpeed = 12\r\n\t\t\tparticleLife = 2.5\r\n\t\t\tparticleInitialSpeed = 3\r\n"
      "\t\t\tparticleInitialSize = 8\r\n\t\t\tparticleFinalSize = 24\r\n\t\t\tparticleRotationVariance = 180\r\n"
      "\t\t\tparticleInitialColor = { r = 0.55 g = 0.55 b = 0.55 a = 0.8 }\r\n"
      "\t\t\tparticleFinalColor = { r = 0.35 g = 0.35 b = 0.35 a = 0.0 }\r\n\t\t}\r\n"
      "\t\t\"sample_smoke_spark\" = {\r\n"
      "\t\t\tparticleType = \"gfx/models/particle_puff.tga\"\r\n\t\t\trenderTechnique = \"add\"\r\n"
      "\t\t\tduration = 0.5\r\n\t\t\temitType = half_Sphere\r\n\t\t\temitPitch = 90\r\n"
      "\t\t\temitSpeed = 40\r\n\t\t\tparticleLife = 0.8\r\n\t\t\tparticleInitialSpeed = 12\r\n"
      "\t\t\tparticleGravity = 9\r\n\t\t\tparticleInitialSize = 3\r\n\t\t\tparticleFinalSize = 1\r\n"
      "\t\t\tparticleInitialColor = { r = 1.0 g = 0.7 b = 0.2 a = 1.0 }\r\n"
      "\t\t\tparticleFinalColor = { r = 1.0 g = 0.2 b = 0.0 a = 0.0 }\r\n\t\t}\r\n\t}\r\n"
      // The mark of a nuclear strike: a white flash and a rising cloud that darkens as it spreads.
      "\temitterType = {\r\n\t\tname = \"nuclear_particle\"\r\n"
      "\t\t\"nuclear_particle_flash\" = {\r\n"
      "\t\t\tparticleType = \"gfx/models/particle_puff.tga\"\r\n\t\t\trenderTechnique = \"add\"\r\n"
      "\t\t\tduration = 0.6\r\n\t\t\temitType = half_Sphere\r\n\t\t\temitPitch = 90\r\n"
      "\t\t\temitSpeed = 60\r\n\t\t\tparticleLife = 1.2\r\n\t\t\tparticleInitialSpeed = 20\r\n"
      "\t\t\tparticleInitialSize = 10\r\n\t\t\tparticleFinalSize = 30\r\n"
      "\t\t\tparticleInitialColor = { r = 1.0 g = 1.0 b = 0.9 a = 1.0 }\r\n"
      "\t\t\tparticleFinalColor = { r = 1.0 g = 0.5 b = 0.1 a = 0.0 }\r\n\t\t}\r\n"
      "\t\t\"nuclear_particle_cloud\" = {\r\n"
      "\t\t\tparticleType = \"gfx/models/particle_puff.tga\"\r\n\t\t\trenderTechnique = \"blend\"\r\n"
      "\t\t\tduration = 6.0\r\n\t\t\temitType = fan\r\n\t\t\temitFanAngle = 15\r\n\t\t\temitPitch = 90\r\n"
      "\t\t\temitSpeed = 16\r\n\t\t\tparticleLife = 4.0\r\n\t\t\tparticleInitialSpeed = 6\r\n"
      "\t\t\tparticleInitialSize = 12\r\n\t\t\tparticleFinalSize = 48\r\n\t\t\tparticleRotationVariance = 180\r\n"
      "\t\t\tparticleInitialColor = { r = 0.9 g = 0.6 b = 0.3 a = 0.9 }\r\n"
      "\t\t\tparticleFinalColor = { r = 0.3 g = 0.3 b = 0.3 a = 0.0 }\r\n\t\t}\r\n\t}\r\n}\r\n";
  // Save puts names below gfx/, and the leading ../ leads from there to interface/ beside it. The
  // pictures saved before have already created gfx/, which the path passes through.
  saved = Save(folder, "../interface/effects.gfx", std::vector<uint8_t>(effects.begin(), effects.end())) && saved;
  // The map's capital and building models: the sample cube, the capital larger than a building.
  std::string buildings = "# The capital's and the buildings' models on the map, written by kestrel_gfxgen --models.\r\n"
                          "objectTypes = {\r\n";
  // The scales are kept as text, because they are pasted into the file as they stand; a float
  // would need formatting first. All four types use the cube written above.
  for (const auto& [name, scale] : {std::pair<const char*, const char*>{"capital", "2.5"},
                                    {"building_naval_base", "1.2"},
                                    {"building_air_base", "1.2"},
                                    {"building_radar_station", "1.2"}})
    buildings += std::string("\tmeshType = {\r\n\t\tname = \"") + name +
                 "\"\r\n\t\txFile = \"gfx/models/cube.x\"\r\n\t\tscale = " +
                 scale + "\r\n\t}\r\n";
  buildings += "}\r\n";
  saved = Save(folder, "../interface/buildings.gfx", std::vector<uint8_t>(buildings.begin(), buildings.end())) && saved;
  // The provinces' event icons, large base models, objective icons and silo: the sample cube in three sizes.
  std::string icons = "# The provinces' icons and base models on the map, written by kestrel_gfxgen --models.\r\n"
                      "objectTypes = {\r\n";
  // One list for all the small models, told apart by name and scale alone. A new icon needs just a
  // line here, since the loop gives each its own meshType with the same cube.
  for (const auto& [name, scale] : {std::pair<const char*, const char*>{"air_battle_icon", "0.8"},
                                    {"air_bombed_us_icon", "0.8"},
                                    {"air_bombed_them_icon", "0.8"},
                                    {"naval_convoy_raided_icon", "0.8"},
                                    {"naval_convoy_sunk_icon", "0.8"},
                                    {"naval_raider_defended_icon", "0.8"},
                                    {"naval_raider_attacked_icon", "0.8"},
                                    {"spy_mission_icon", "0.8"},
                                    {"large_air_base", "1.6"},
                                    {"large_naval_base", "1.6"},
                                    {"large_anti_air", "1.6"},
                                    {"icon_objective_strip", "1.0"},
                                    {"allied_objective", "1.0"},
                                    {"spec_building_silo", "1.6"}})
    icons += std::string("\tmeshType = {\r\n\t\tname = \"") + name + "\"\r\n\t\txFile = \"gfx/models/cube.x\"\r\n\t\tscale = " +
             scale + "\r\n\t}\r\n";
  icons += "}\r\n";
  saved = Save(folder, "../interface/mapicons.gfx", std::vector<uint8_t>(icons.begin(), icons.end())) && saved;
  // The sample interface's block: flat and opaque.
  saved = Save(folder, "interface/sample_block.tga", WriteTGA(SPicture(64, 32, 0xFF3070B0), {32, false, false})) && saved;
  // The sample strip: four frames of 16 x 16, one flat colour each; and a small flat icon.
  SPicture strip(64, 16);
  // One colour a frame. x / 16 gives the frame, so a strip wider than 64 would read past these
  // four entries.
  const uint32_t frameColours[4] = {0xFFD03030, 0xFF30B040, 0xFF3050D0, 0xFFE0C020};
  for (uint32_t y = 0; y < strip.height; ++y)
    for (uint32_t x = 0; x < strip.width; ++x)
      strip.At(x, y) = frameColours[x / 16];
  saved = Save(folder, "interface/sample_strip.tga", WriteTGA(strip, {32, false, false})) && saved;
  saved = Save(folder, "interface/sample_icon.tga", WriteTGA(SPicture(16, 16, 0xFFF0F0F0), {32, false, false})) && saved;
  // The sample window's background: 200 x 100, a 2-pixel dark border round a lighter face.
  SPicture window(200, 100);
  // The border's limits are taken from the picture's size, so the first and last two rows and
  // columns are dark whatever the size is.
  for (uint32_t y = 0; y < window.height; ++y)
    for (uint32_t x = 0; x < window.width; ++x)
    {
      const bool border = x < 2 || y < 2 || x >= window.width - 2 || y >= window.height - 2;
      window.At(x, y) = border ? 0xFF202830 : 0xFF607080;
    }
  saved = Save(folder, "interface/sample_window_bg.tga", WriteTGA(window, {32, false, false})) && saved;
  // A portrait of 32 x 32, a light face on a dark ground, and the grey frame its sprite type draws in its place.
  SPicture portrait(32, 32);
  // A disc around (16, 14), a little above the middle, with the squared radius 80, so not quite 9
  // texels. The coordinates are made signed first, as the differences are negative on the left and
  // at the top.
  for (uint32_t y = 0; y < portrait.height; ++y)
    for (uint32_t x = 0; x < portrait.width; ++x)
    {
      const int32_t dx = static_cast<int32_t>(x) - 16;
      const int32_t dy = static_cast<int32_t>(y) - 14;
      portrait.At(x, y) = dx * dx + dy * dy < 80 ? 0xFFE0B090 : 0xFF283848;
    }
  saved = Save(folder, "interface/sample_portrait.tga", WriteTGA(portrait, {32, false, false})) && saved;
  saved = Save(folder, "interface/sample_portrait_frame.tga", WriteTGA(SPicture(32, 32, 0xFF808080), {32, false, false})) &&
          saved;
  // These two write their own files into the same folder. They stand on the left of && like the
  // saves above, so they run and report their result even after a failure.
  saved = WriteSampleUnit(folder) && saved;
  saved = WriteSampleWalker(folder) && saved;
  return saved ? 0 : 1;
}
} // namespace

namespace
{
// A file that is there counts as success and is left untouched, whatever it holds. A change to one
// of the start texts in this program therefore does not reach a world that has the file; the file
// has to be removed first.
bool SaveStartText(const std::filesystem::path& path, const std::string& text)
{
  return std::filesystem::exists(path) || SaveText(path, text);
}

// Takes the full path, unlike Save, which adds gfx/ itself, and prints nothing when it fails; the
// caller has just the result. The texts hold their own "\r\n", so the stream is opened in binary
// mode: in text mode Windows would turn each of them into "\r\r\n". The stream converts to bool
// only explicitly, hence the cast.
bool SaveText(const std::filesystem::path& path, const std::string& text)
{
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

// The in-game HUD's skeleton: the menu bar with the sixteen map-mode buttons, the message log and the chat; the
// pause texts, the in-game menu's pages, the main menus' background, the minimap's frame and overlay, the chat
// list and the diplomatic icons' window; the unit panel; their sprites, loaded with the game.
bool WriteInGameGui(const std::filesystem::path& data)
{
  // The sprite part that the many small buttons have in common. It is pasted between a button's
  // name and its position, so it carries no brace and no spaces at its ends.
  const char* small = "quadTextureSprite = \"GFX_ingame_small_button\"";
  // The layout is for a screen of 1024 × 768: the bar starts at y = 728 and is 40 high, so it ends
  // at the lower edge. The window is left open here, and the buttons, the message log and the chat
  // are added inside it before its brace follows.
  std::string menubar = "# The in-game menu bar, written by kestrel_gfxgen --gui.\r\n"
                        "guitypes = {\r\n"
                        "\twindowType = {\r\n"
                        "\t\tname = \"menubar\"\r\n"
                        "\t\tposition = { x = 0 y = 728 }\r\n"
                        "\t\tsize = { x = 1024 y = 40 }\r\n"
                        "\t\ticonType = { name = \"menubar_panel_bg\" spriteType = \"GFX_menubar_panel_bg\" position = { x = 0 y = 0 } }\r\n";
  // The names count from 1 and the places from 0: mapmode_1 sits at x = 8 and mapmode_16 at 8 + 15
  // × 20 = 308.
  for (int button = 1; button <= 16; ++button)
    menubar += "\t\tguiButtonType = { name = \"mapmode_" + std::to_string(button) + "\" " + small +
               " position = { x = " + std::to_string(8 + (button - 1) * 20) + " y = 12 } clicksound = \"click\" }\r\n";
  const char* buttons[] = {"button_goto", "menubar_modifiers_button", "menubar_goals_button", "menubar_spy",
                           "menubar_nuke", "menubar_mission",          "menubar_plans_toggle", "map_zoom_in",
                           "map_zoom_out", "OPENbutton"};
  // Goes on to the right of the map-mode buttons in the same steps of 20. The ten buttons take x
  // 352 to 532. The variable is set anew for each of the rows that follow.
  int x = 352;
  for (const char* button : buttons)
  {
    menubar += std::string("\t\tguiButtonType = { name = \"") + button + "\" " + small + " position = { x = " +
               std::to_string(x) + " y = 12 } clicksound = \"click\" }\r\n";
    x += 20;
  }
  // A window inside the menu bar's. Its y is negative, which puts it above the bar: 220 high from
  // -228, it ends 8 short of the bar's own top.
  menubar += "\t\twindowType = {\r\n"
             "\t\t\tname = \"messagelog_window\"\r\n"
             "\t\t\tposition = { x = 760 y = -228 }\r\n"
             "\t\t\tsize = { x = 256 y = 220 }\r\n"
             "\t\t\ticonType = { name = \"messagelog_bg\" spriteType = \"GFX_menubar_panel_bg\" position = { x = 0 y = 0 } }\r\n"
             "\t\t\tguiButtonType = { name = \"closebutton\" " + std::string(small) + " position = { x = 232 y = 4 } clicksound = \"click\" }\r\n"
             "\t\t\tlistBoxType = { name = \"messagelog\" position = { x = 8 y = 28 } size = { x = 224 y = 160 } scrollbarType = \"standardScrollbar\" }\r\n";
  const char* categories[] = {"messagecat_combat", "messagecat_diplomacy", "messagecat_units",
                              "messagecat_provinces", "messagecat_events", "messagecat_others"};
  // Back to the left edge for the filter boxes of the log, six of them at x 8 to 108, under the
  // list, which ends at y = 28 + 160 = 188.
  x = 8;
  for (const char* category : categories)
  {
    menubar += std::string("\t\t\tcheckboxType = { name = \"") + category +
               "\" quadTextureSprite = \"GFX_ingame_small_button\" position = { x = " + std::to_string(x) + " y = 196 } }\r\n";
    x += 20;
  }
  // Closes the message log and opens the chat window beside it, still inside the menu bar. The
  // five chat buttons follow in the loop.
  menubar += "\t\t}\r\n"
             "\t\twindowType = {\r\n"
             "\t\t\tname = \"chat_window\"\r\n"
             "\t\t\tposition = { x = 8 y = -208 }\r\n"
             "\t\t\tsize = { x = 256 y = 200 }\r\n";
  x = 8;
  for (const char* button : {"closebutton", "allies", "none", "enemies", "all"})
  {
    menubar += std::string("\t\t\tguiButtonType = { name = \"") + button + "\" " + small + " position = { x = " +
               std::to_string(x) + " y = 176 } clicksound = \"click\" }\r\n";
    x += 20;
  }
  // The first brace closes the chat window and the second the menu bar, so chat_list is a window
  // of its own. The last brace ends the file's list of types.
  menubar += "\t\t}\r\n"
             "\t}\r\n"
             "\twindowType = { name = \"chat_list\" position = { x = 8 y = 560 } size = { x = 400 y = 160 } }\r\n"
             "}\r\n";

  // This text grows over most of the method and is saved as a whole at the end, where
  // SaveStartText writes it only if the file does not exist yet. Each block added below has to
  // leave its braces balanced except for the one of guitypes, which the last block closes.
  std::string ingame = "# The in-game screen's windows, first written by kestrel_gfxgen --gui.\r\n"
                       "guitypes = {\r\n"
                       "\ttextBoxType = { name = \"PauseText\" font = \"title_font\" text = \"PAUSED\" position = { x = 432 y = 80 } maxWidth = 160 maxHeight = 30 }\r\n"
                       "\ttextBoxType = { name = \"PauseText_2\" font = \"ui_font\" position = { x = 312 y = 112 } maxWidth = 400 maxHeight = 20 }\r\n"
                       "\twindowType = {\r\n"
                       "\t\tname = \"menu\"\r\n"
                       "\t\tposition = { x = 412 y = 200 }\r\n"
                       "\t\tsize = { x = 200 y = 300 }\r\n";
  // A text sprite draws nothing without a font, so every button names its text and font.
  using SMenuButton = std::pair<const char*, const char*>;
  // Each page of the menu has a name and its buttons in order from the top. The second string of a
  // button is the key of its text; the keys used here have their lines in the texts of WriteGui.
  const std::pair<const char*, std::vector<SMenuButton>> pages[] = {
      {"menu_panel",
       {{"menu_close_button", "CLOSE"},
        {"menu_resign_button", "MENU_RESIGN"},
        {"menu_quit_button", "MENU_QUIT"},
        {"menu_save_button", "MENU_SAVE"},
        {"menu_message_button", "MENU_MESSAGES"},
        {"menu_options_button", "MENU_OPTIONS"}}},
      {"menu_save", {{"cancel", "MENU_CANCEL"}, {"save", "MENU_SAVE"}}},
      {"menu_message_settings", {{"close", "CLOSE"}, {"reset", "MENU_RESET"}}},
  };
  // The pages lie on top of each other, all at (0, 0) in the size of the menu window.
  for (const auto& [page, buttons] : pages)
  {
    ingame += std::string("\t\twindowType = {\r\n\t\t\tname = \"") + page +
              "\"\r\n\t\t\tposition = { x = 0 y = 0 }\r\n\t\t\tsize = { x = 200 y = 300 }\r\n";
    // Starts again for each page. The buttons are 40 apart, so the six of menu_panel stand at y 8
    // to 208. The picture they use has frames of 128 × 32, which x = 36 centres in a width of 200.
    // On the save page the second button ends at 48 + 32 = 80, above the edit box at 96.
    int y = 8;
    for (const auto& [name, label] : buttons)
    {
      ingame += std::string("\t\t\tguiButtonType = { name = \"") + name +
                "\" quadTextureSprite = \"GFX_ingame_button\" buttonText = \"" + label +
                "\" buttonFont = \"ui_font\" position = { x = 36 y = " + std::to_string(y) +
                " } clicksound = \"click\" }\r\n";
      y += 40;
    }
    // The save page lists the saves under its buttons and takes the name to save under.
    if (std::string(page) == "menu_save")
      ingame += "\t\t\teditBoxType = { name = \"game_name\" font = \"ui_font\" position = { x = 8 y = 96 } size = { x = 184 y = 20 } }\r\n"
                "\t\t\tlistBoxType = { name = \"games\" position = { x = 0 y = 124 } size = { x = 200 y = 176 } }\r\n";
    ingame += "\t\t}\r\n";
  }
  ingame += "\t}\r\n";
  // One save of the save menu's list: its box (labelled with the save's name), title, date and the shield of the
  // country that was played.
  ingame += "\twindowType = {\r\n"
            "\t\tname = \"save_game_entry\"\r\n"
            "\t\tsize = { x = 196 y = 40 }\r\n"
            "\t\tcheckboxType = { name = \"game\" spriteType = \"GFX_scrollbar_slider\" position = { x = 0 y = 12 } }\r\n"
            "\t\tinstantTextBoxType = { name = \"title\" font = \"ui_font\" position = { x = 20 y = 2 } maxWidth = 140 maxHeight = 18 }\r\n"
            "\t\tinstantTextBoxType = { name = \"date\" font = \"ui_font\" position = { x = 20 y = 20 } maxWidth = 140 maxHeight = 18 }\r\n"
            "\t\ticonType = { name = \"player_shield\" spriteType = \"GFX_dialog_shield\" position = { x = 164 y = 4 } }\r\n"
            "\t}\r\n";
  // The top bar: the player's flag, the country screens' and the speed buttons, the trend icons with their
  // numbers, the date and the war list, over the width of the screen.
  ingame += "\twindowType = {\r\n"
            "\t\tname = \"topbar\"\r\n"
            "\t\tposition = { x = 0 y = 0 }\r\n"
            "\t\tsize = { x = 1024 y = 60 }\r\n"
            "\t\ticonType = { name = \"topbar_bg\" spriteType = \"GFX_menubar_panel_bg\" position = { x = 0 y = 0 } }\r\n"
            "\t\ticonType = { name = \"player_flag\" spriteType = \"GFX_dialog_shield\" position = { x = 4 y = 4 } }\r\n";
  // Adds one element to the window that is open in ingame at the time, so it may be called only
  // between the window's opening text and its closing brace. The look holds everything between the
  // name and the position.
  const auto element = [&ingame](const char* kind, const std::string& name, const char* look, int left, int top)
  {
    ingame += std::string("\t\t") + kind + " = { name = \"" + name + "\" " + look + " position = { x = " +
              std::to_string(left) + " y = " + std::to_string(top) + " } }\r\n";
  };
  const char* const barButton = "quadTextureSprite = \"GFX_ingame_small_button\"";
  const char* const smallIcon = "spriteType = \"GFX_ingame_small_button\"";
  // The place of the next element, shared by the rows of the top bar and set anew before each. The
  // thirteen buttons of this first row go from x = 60 to 300.
  int column = 60;
  for (const char* name : {"topbarbutton_economy", "topbarbutton_diplo", "topbarbutton_prod", "topbarbutton_tech",
                           "topbarbutton_politics", "topbarbutton_intelligence", "topbarbutton_statistics",
                           "button_viewprovinces", "button_viewarmy", "button_viewair", "button_viewnaval",
                           "button_viewcombat", "button_viewdeploy"})
  {
    element("guiButtonType", name, barButton, column, 6);
    column += 20;
  }
  // The speed buttons start over on the right. The fifth of them, topbar_outlinerbutton, lands at
  // 860 + 4 × 20 = 940, which is the x its background is given below; a button put in before it
  // would part the two.
  column = 860;
  for (const char* name : {"button_speeddown", "speed_indicator", "pause_bg", "button_speedup", "topbar_outlinerbutton"})
  {
    element("guiButtonType", name, barButton, column, 6);
    column += 20;
  }
  element("iconType", "topbar_outlinerbutton_bg", smallIcon, 940, 26);
  element("guiButtonType", "topbar_menubutton", barButton, 980, 6);
  // Each trend is an icon with its number 18 to the right, 80 from one trend to the next. The last
  // number starts at 478 and is 60 wide, so it ends at 538, just before the row of icons that
  // starts at 540.
  column = 60;
  for (const char* trend : {"fuel", "supplies", "money", "uranium", "dissent", "national_unity"})
  {
    element("iconType", std::string("icon_") + trend, smallIcon, column, 30);
    element("instantTextBoxType", std::string(trend) + "_number", "font = \"ui_font\" maxWidth = 60 maxHeight = 16", column + 18, 30);
    column += 80;
  }
  column = 540;
  for (const char* icon : {"defcon", "doomsday_clock", "tech_proj_icon", "tech_progress", "arms_proj_icon", "arms_progress"})
  {
    element("iconType", icon, smallIcon, column, 30);
    column += 20;
  }
  // The lowest row of the bar: thirteen numbers, each up to 48 wide and 52 apart, from x = 60 to
  // 684.
  column = 60;
  for (const char* text : {"int_spy_number", "int_sat_number", "gdp_number", "prestige_number", "manpower_number",
                           "population_number", "economy_moneychange", "tech_progress_text", "tech_proj_text",
                           "arms_progress_text", "arms_proj_text", "pol_election_year", "diplo_peace"})
  {
    element("instantTextBoxType", text, "font = \"ui_font\" maxWidth = 48 maxHeight = 12", column, 46);
    column += 52;
  }
  element("textBoxType", "DateText", "font = \"ui_font\" maxWidth = 200 maxHeight = 16", 720, 30);
  element("textBoxType", "prestige", "font = \"ui_font\" maxWidth = 30 maxHeight = 16", 680, 30);
  // The war list: a row of small shields, one per enemy.
  ingame += "\t\tlistBoxType = { name = \"diplo_status\" position = { x = 760 y = 4 } size = { x = 96 y = 24 } horizontal = yes }\r\n"
            "\t}\r\n"
            "\twindowType = {\r\n"
            "\t\tname = \"diplo_waricon\"\r\n"
            "\t\tposition = { x = 0 y = 0 }\r\n"
            "\t\tsize = { x = 20 y = 22 }\r\n"
            "\t\ticonType = { name = \"flag_icon\" spriteType = \"GFX_shield_small\" position = { x = 0 y = 0 } }\r\n"
            "\t}\r\n"
            "\ticonType = { name = \"bg_main_menus\" spriteType = \"GFX_main_menus_bg\" position = { x = 0 y = 0 } }\r\n"
            "\ticonType = { name = \"minimap_bg\" spriteType = \"GFX_minimap_bg\" position = { x = 952 y = 656 } }\r\n"
            "\ticonType = { name = \"minimap_overlay\" spriteType = \"GFX_minimap_overlay\" position = { x = 952 y = 656 } }\r\n"
            "\t# The row of the requests that wait for the player: where it sits, the gap between two icons, and one icon\r\n"
            "\t# (the button shows the kind of the request, the text the flag of the country that sends it).\r\n"
            "\twindowType = { name = \"diplomessageicons_window\" position = { x = 8 y = 8 } size = { x = 200 y = 48 } }\r\n"
            "\tpositionType = { name = \"diplomessageicon_start\" position = { x = 8 y = 72 } }\r\n"
            "\tpositionType = { name = \"diplomessageicon_offset\" position = { x = 4 y = 0 } }\r\n"
            "\twindowType = {\r\n"
            "\t\tname = \"diplomessageicon_entry_window\"\r\n"
            "\t\tposition = { x = 0 y = 0 }\r\n"
            "\t\tsize = { x = 28 y = 48 }\r\n"
            "\t\ticonType = { name = \"messageicon_bg_overlay\" spriteType = \"GFX_alert_banner\" position = { x = 0 y = 29 } }\r\n"
            "\t\tguiButtonType = { name = \"diplomessageicon_button\" quadTextureSprite = \"GFX_alert_icons\" position = { x = 0 y = 0 } }\r\n"
            "\t\tinstantTextBoxType = { name = \"flag\" font = \"ui_font\" position = { x = 3 y = 31 } maxWidth = 24 maxHeight = 16 }\r\n"
            "\t}\r\n"
            "\t# The in-game lobby of a network game: the players awaited and here, the chat, the host's start.\r\n"
            "\twindowType = {\r\n"
            "\t\tname = \"ingame_lobby_window\"\r\n"
            "\t\tposition = { x = 212 y = 134 }\r\n"
            "\t\tsize = { x = 600 y = 500 }\r\n"
            "\t\ticonType = { name = \"background\" spriteType = \"GFX_main_menus_bg\" position = { x = 0 y = 0 } }\r\n"
            "\t\tlistBoxType = { name = \"multiplayer_list\" position = { x = 16 y = 16 } size = { x = 260 y = 400 } }\r\n"
            "\t\tlistBoxType = { name = \"chatlog\" position = { x = 292 y = 16 } size = { x = 292 y = 400 } scrollbarType = \"standardScrollbar\" }\r\n"
            "\t\teditBoxType = { name = \"lobby_chat_edit\" font = \"ui_font\" position = { x = 292 y = 424 } size = { x = 292 y = 20 } }\r\n"
            "\t\tguiButtonType = { name = \"back_button\" quadTextureSprite = \"GFX_ingame_button\" buttonText = \"FE_BACK\" buttonFont = \"ui_font\" position = { x = 16 y = 456 } clicksound = \"click\" }\r\n"
            "\t\tguiButtonType = { name = \"start_button\" quadTextureSprite = \"GFX_ingame_button\" buttonText = \"FE_PLAY\" buttonFont = \"ui_font\" position = { x = 456 y = 456 } clicksound = \"click\" }\r\n"
            "\t}\r\n"
            "\twindowType = {\r\n"
            "\t\tname = \"ingame_multiplayer_entry\"\r\n"
            "\t\tsize = { x = 260 y = 44 }\r\n"
            "\t\tguiButtonType = { name = \"player_shield\" spriteType = \"GFX_dialog_shield\" position = { x = 0 y = 2 } }\r\n"
            "\t\ttextBoxType = { name = \"name\" font = \"ui_font\" position = { x = 48 y = 12 } maxWidth = 180 maxHeight = 20 }\r\n"
            "\t\tguiButtonType = { name = \"button_kick\" quadTextureSprite = \"GFX_scrollbar_decrease\" position = { x = 236 y = 14 } clicksound = \"click\" }\r\n"
            "\t}\r\n"
            "\twindowType = {\r\n"
            "\t\tname = \"ingame_lobby_chat_text\"\r\n"
            "\t\tsize = { x = 292 y = 18 }\r\n"
            "\t\ttextBoxType = { name = \"messagelogtext\" font = \"ui_font\" position = { x = 0 y = 0 } maxWidth = 292 maxHeight = 18 }\r\n"
            "\t}\r\n"
            "}\r\n";

  // The buttons and backgrounds here reuse pictures that other runs make: button_strip.tga comes
  // from WriteGui, the sample pictures from WriteModels. The frame counts must fit those files,
  // four for the button strip and for the sample strip.
  const std::string gfx =
      "# The in-game HUD's sprites, loaded with the game; first written by kestrel_gfxgen --gui.\r\n"
      "spriteTypes = {\r\n"
      "\ttextSpriteType = {\r\n"
      "\t\tname = \"GFX_ingame_button\"\r\n"
      "\t\tnoOfFrames = 4\r\n"
      "\t\ttextureFile = \"gfx/interface/button_strip.tga\"\r\n"
      "\t\teffectFile = \"gfx/FX/buttonstate.fx\"\r\n"
      "\t\tloadType = \"INGAME\"\r\n"
      "\t}\r\n"
      "\t# The map-mode buttons show frame 2 while their mode is the map's.\r\n"
      "\tspriteType = { name = \"GFX_ingame_small_button\" textureFile = \"gfx/interface/sample_strip.tga\" noOfFrames = 4 loadType = \"INGAME\" }\r\n"
      "\tspriteType = { name = \"GFX_menubar_panel_bg\" textureFile = \"gfx/interface/sample_window_bg.tga\" loadType = \"INGAME\" }\r\n"
      "\tspriteType = { name = \"GFX_menubar_panel_bg_allies\" textureFile = \"gfx/interface/sample_window_bg.tga\" loadType = \"INGAME\" }\r\n"
      "\tspriteType = { name = \"GFX_menubar_panel_bg_axis\" textureFile = \"gfx/interface/sample_window_bg.tga\" loadType = \"INGAME\" }\r\n"
      "\tspriteType = { name = \"GFX_main_menus_bg\" textureFile = \"gfx/interface/sample_window_bg.tga\" loadType = \"INGAME\" }\r\n"
      "\tspriteType = { name = \"GFX_minimap_bg\" textureFile = \"gfx/interface/sample_portrait_frame.tga\" loadType = \"INGAME\" }\r\n"
      "\t# One frame for each hour of the day.\r\n"
      "\tspriteType = { name = \"GFX_minimap_overlay\" textureFile = \"gfx/interface/sample_icon.tga\" noOfFrames = 1 loadType = \"INGAME\" }\r\n"
      "}\r\n";
  // menubar.gui is written anew on each run, so changes made to it by hand are lost; the other two
  // are kept when they exist. The && stops at the first file that fails and leaves the rest
  // unwritten.
  return SaveText(data / "interface" / "menubar.gui", menubar) && SaveStartText(data / "interface" / "ingame.gui", ingame) &&
         SaveStartText(data / "interface" / "ingame.gfx", gfx);
}

// A player's entry of the setup room: the shield, the name and the transfer's progress, then the rows given.
std::string PlayerEntry(const char* name, const char* more)
{
  // The added rows go in just before the entry's closing brace and must be complete elements; an
  // empty string gives the plain entry. The first literal is made a std::string because two
  // character pointers cannot be added.
  return std::string("\twindowType = {\r\n"
                     "\t\tname = \"") +
         name +
         "\"\r\n"
         "\t\tsize = { x = 300 y = 54 }\r\n"
         "\t\tguiButtonType = { name = \"player_shield\" spriteType = \"GFX_shield\" position = { x = 0 y = 2 } "
         "clicksound = \"click\" }\r\n"
         // Two lines: the name and, once a nation is picked, its name in brackets.
         "\t\ttextBoxType = { name = \"name\" font = \"ui_font\" position = { x = 136 y = 0 } maxWidth = 120 "
         "maxHeight = 36 }\r\n"
         "\t\ttextBoxType = { name = \"save_progress\" font = \"ui_font\" position = { x = 136 y = 36 } maxWidth = 120 "
         "maxHeight = 20 }\r\n" +
         more + "\t}\r\n";
}

// The text box types and the scroll bar the engine asks for by name, the scroll bar's sprites, and the layouts of
// the text, button and scroll bar tests (beside the data folder, in tests/fixtures/gui/).
int WriteGui(const std::filesystem::path& data)
{
  // The scroll bar names its four parts, and the button types further down in the same block carry
  // those names. Their sprites are the GFX_scrollbar_ types in the gfx text of this method, so
  // each name has to be the same in all the places it is used.
  const std::string core = "# The text box types the engine asks for by name, written by kestrel_gfxgen --gui.\r\n"
                           "guitypes = {\r\n"
                           "\ttextBoxType = {\r\n"
                           "\t\tname = \"defaultTextBox\"\r\n"
                           "\t\tfont = \"ui_font\"\r\n"
                           "\t\tmaxWidth = 300\r\n"
                           "\t\tmaxHeight = 200\r\n"
                           "\t}\r\n"
                           "\ttextBoxType = {\r\n"
                           "\t\tname = \"ToolTip\"\r\n"
                           "\t\tfont = \"ui_font\"\r\n"
                           "\t\tmaxWidth = 250\r\n"
                           "\t\tmaxHeight = 120\r\n"
                           "\t\tborderSize = { x = 4 y = 4 }\r\n"
                           "\t}\r\n"
                           "\tscrollbarType = {\r\n"
                           "\t\tname = \"standardScrollbar\"\r\n"
                           "\t\ttrack = \"standardScrollbarTrack\"\r\n"
                           "\t\tslider = \"standardScrollbarSlider\"\r\n"
                           "\t\tleftButton = \"standardScrollbarDecrease\"\r\n"
                           "\t\trightButton = \"standardScrollbarIncrease\"\r\n"
                           "\t\tsize = { x = 16 y = 200 }\r\n"
                           "\t\tminValue = 0\r\n"
                           "\t\tmaxValue = 1\r\n"
                           "\t\tstepSize = 0.001\r\n"
                           "\t\tguiButtonType = { name = \"standardScrollbarTrack\" quadTextureSprite = \"GFX_scrollbar_track\" }\r\n"
                           "\t\tguiButtonType = { name = \"standardScrollbarSlider\" quadTextureSprite = \"GFX_scrollbar_slider\" }\r\n"
                           "\t\tguiButtonType = { name = \"standardScrollbarDecrease\" quadTextureSprite = \"GFX_scrollbar_decrease\" }\r\n"
                           "\t\tguiButtonType = { name = \"standardScrollbarIncrease\" quadTextureSprite = \"GFX_scrollbar_increase\" }\r\n"
                           "\t}\r\n"
                           "\tlistBoxType = {\r\n"
                           "\t\tname = \"standardListBox\"\r\n"
                           "\t\tbackground = \"GFX_listbox_background\"\r\n"
                           "\t\tsize = { x = 200 y = 100 }\r\n"
                           "\t\tscrollbarType = \"standardScrollbar\"\r\n"
                           "\t}\r\n"
                           "}\r\n";
  // The list tests' rows and window: a row-mode box of 200 × 100 under the standard bar, rows of 20.
  const std::string lists = "# The list box tests' types, written by kestrel_gfxgen --gui.\r\n"
                            "guitypes = {\r\n"
                            "\twindowType = {\r\n"
                            "\t\tname = \"listRow\"\r\n"
                            "\t\tsize = { x = 200 y = 20 }\r\n"
                            "\t\tinstantTextBoxType = { name = \"text\" font = \"ui_font\" position = { x = 4 y = 2 } maxWidth = 170 "
                            "maxHeight = 18 }\r\n"
                            "\t\tguiButtonType = { name = \"pick\" quadTextureSprite = \"GFX_scrollbar_slider\" position = { x = 180 y = 2 } }\r\n"
                            "\t}\r\n"
                            "\twindowType = {\r\n"
                            "\t\tname = \"lists_window\"\r\n"
                            "\t\tsize = { x = 240 y = 120 }\r\n"
                            "\t\tlistBoxType = { name = \"rows\" parent = \"standardListBox\" background = \"GFX_listbox_background\" "
                            "position = { x = 8 y = 8 } "
                            "size = { x = 200 y = 100 } borderSize = { x = 2 y = 2 } scrollbarType = \"standardScrollbar\" }\r\n"
                            "\t}\r\n"
                            "}\r\n";
  // Between them the elements cover what the tests read: a centred and a right-aligned line, a
  // block of text with a border, and a box to tick. The value and body elements are given no text
  // of their own.
  const std::string text = "# The text tests' window, written by kestrel_gfxgen --gui.\r\n"
                           "guitypes = {\r\n"
                           "\twindowType = {\r\n"
                           "\t\tname = \"text_window\"\r\n"
                           "\t\tposition = { x = 24 y = 24 }\r\n"
                           "\t\tsize = { x = 240 y = 160 }\r\n"
                           "\t\tinstantTextBoxType = {\r\n"
                           "\t\t\tname = \"title\"\r\n"
                           "\t\t\tfont = \"title_font\"\r\n"
                           "\t\t\tposition = { x = 8 y = 8 }\r\n"
                           "\t\t\tmaxWidth = 224\r\n"
                           "\t\t\tmaxHeight = 28\r\n"
                           "\t\t\tformat = center\r\n"
                           "\t\t\ttext = \"Title\"\r\n"
                           "\t\t}\r\n"
                           "\t\tinstantTextBoxType = {\r\n"
                           "\t\t\tname = \"value\"\r\n"
                           "\t\t\tfont = \"ui_font\"\r\n"
                           "\t\t\tposition = { x = 8 y = 40 }\r\n"
                           "\t\t\tmaxWidth = 224\r\n"
                           "\t\t\tmaxHeight = 18\r\n"
                           "\t\t\tformat = right\r\n"
                           "\t\t\tfixedsize = yes\r\n"
                           "\t\t\tallwaystransparent = yes\r\n"
                           "\t\t}\r\n"
                           "\t\ttextBoxType = {\r\n"
                           "\t\t\tname = \"body\"\r\n"
                           "\t\t\tfont = \"ui_font\"\r\n"
                           "\t\t\ttextblock = { ignored = yes }\r\n"
                           "\t\t\tposition = { x = 8 y = 64 }\r\n"
                           "\t\t\tmaxWidth = 224\r\n"
                           "\t\t\tmaxHeight = 60\r\n"
                           "\t\t\tborderSize = { x = 2 y = 2 }\r\n"
                           "\t\t\torientation = \"UPPER_LEFT\"\r\n"
                           "\t\t}\r\n"
                           "\t\tcheckboxType = {\r\n"
                           "\t\t\tname = \"option\"\r\n"
                           "\t\t\tquadTextureSprite = \"GFX_sample_strip\"\r\n"
                           "\t\t\tposition = { x = 8 y = 130 }\r\n"
                           "\t\t}\r\n"
                           "\t}\r\n"
                           "}\r\n";
  // The odd entries are there as test cases and should stay as they are: button_orphan names a
  // parent that does not exist, and button_loop_a and button_loop_b name each other. button_leaf
  // takes its sprite over two steps, from button_middle and from there from button_base, but
  // brings its own tooltipText.
  const std::string buttons =
      "# The button tests' types and window, written by kestrel_gfxgen --gui.\r\n"
      "guitypes = {\r\n"
      "\t# A chain of three: the leaf takes the base's sprite and delayed text, keeps its own tooltip text.\r\n"
      "\tguiButtonType = { name = \"button_base\" quadTextureSprite = \"GFX_sample_strip\" tooltipText = \"BASE_TIP\" delayedTooltipText = \"BASE_MORE\" }\r\n"
      "\tguiButtonType = { name = \"button_middle\" parent = \"button_base\" font = \"ui_font\" }\r\n"
      "\tguiButtonType = { name = \"button_leaf\" parent = \"button_middle\" tooltipText = \"LEAF_TIP\" orientation = \"CENTER_DOWN\" format = left }\r\n"
      "\tguiButtonType = { name = \"button_own_sprite\" parent = \"button_base\" quadTextureSprite = \"GFX_sample_block\" }\r\n"
      "\tguiButtonType = { name = \"button_plain\" quadTextureSprite = \"GFX_sample_block\" orientation = \"center\" }\r\n"
      "\tguiButtonType = { name = \"button_orphan\" parent = \"no_such_button\" }\r\n"
      "\tguiButtonType = { name = \"button_loop_a\" parent = \"button_loop_b\" }\r\n"
      "\tguiButtonType = { name = \"button_loop_b\" parent = \"button_loop_a\" }\r\n"
      "\tguiButtonType = { name = \"button_origo\" origo = \"title_font\" format = right }\r\n"
      "\twindowType = {\r\n"
      "\t\tname = \"buttons_window\"\r\n"
      "\t\tposition = { x = 24 y = 24 }\r\n"
      "\t\tsize = { x = 240 y = 120 }\r\n"
      "\t\tguiButtonType = { name = \"sprite_and_text\" quadTextureSprite = \"GFX_button_text\" buttonText = \"OK\" buttonFont = \"ui_font\" position = { x = 8 y = 8 } }\r\n"
      "\t\tguiButtonType = { name = \"text_only\" buttonText = \"Text\" buttonFont = \"ui_font\" position = { x = 8 y = 48 } }\r\n"
      "\t\tguiButtonType = { name = \"sprite_only\" quadTextureSprite = \"GFX_sample_block\" position = { x = 8 y = 88 } }\r\n"
      "\t}\r\n"
      "}\r\n";
  // scroll_base sets the values the other types start from, so a change there shifts what the
  // whole family takes over. scroll_self and the three scroll_loop types are chains that never
  // reach an end, and scroll_broken names an arrow that no type has; all are wanted that way. A
  // range from 0 to 10 in steps of 1 has eleven positions, one from 0 to 1 in steps of 0.001 has
  // 1001.
  const std::string scroll =
      "# The scroll bar tests' types, written by kestrel_gfxgen --gui.\r\n"
      "guitypes = {\r\n"
      "\t# Every key set; its own part types.\r\n"
      "\tscrollbarType = {\r\n"
      "\t\tname = \"scroll_base\"\r\n"
      "\t\ttrack = \"scroll_track\" slider = \"scroll_slider\" leftButton = \"scroll_left\" rightButton = \"scroll_right\"\r\n"
      "\t\tposition = { x = 10 y = 20 } size = { x = 216 y = 16 } borderSize = { x = 2 y = 3 } priority = 5\r\n"
      "\t\tminValue = 0 maxValue = 10 startValue = 4 stepSize = 1 horizontal = yes lockable = yes\r\n"
      "\t\trangeLimitMin = 2 rangeLimitMax = 8 useRangeLimit = yes RecommendedValue = 5.5\r\n"
      "\t\trangeLimitMinIcon = \"scroll_mark\" rangeLimitMaxIcon = \"scroll_mark\" RecommendedIcon = \"scroll_mark\"\r\n"
      "\t\tguiButtonType = { name = \"scroll_track\" quadTextureSprite = \"GFX_sample_block\" }\r\n"
      "\t\tguiButtonType = { name = \"scroll_slider\" quadTextureSprite = \"GFX_sample_strip\" }\r\n"
      "\t\tguiButtonType = { name = \"scroll_left\" quadTextureSprite = \"GFX_sample_strip\" }\r\n"
      "\t\tguiButtonType = { name = \"scroll_right\" quadTextureSprite = \"GFX_sample_strip\" }\r\n"
      "\t\ticonType = { name = \"scroll_mark\" spriteType = \"GFX_sample_icon\" }\r\n"
      "\t}\r\n"
      "\t# A chain of three: the middle's \"drag = no\" wins over the default, the leaf sets only its parent.\r\n"
      "\tscrollbarType = { name = \"scroll_middle\" parent = \"scroll_base\" drag = no minValue = 1 }\r\n"
      "\tscrollbarType = { name = \"scroll_leaf\" parent = \"scroll_middle\" }\r\n"
      "\tscrollbarType = { name = \"scroll_self\" parent = \"scroll_self\" }\r\n"
      "\tscrollbarType = { name = \"scroll_loop_a\" parent = \"scroll_loop_b\" stepSize = 2 }\r\n"
      "\tscrollbarType = { name = \"scroll_loop_b\" parent = \"scroll_loop_c\" }\r\n"
      "\tscrollbarType = { name = \"scroll_loop_c\" parent = \"scroll_loop_a\" maxValue = 7 }\r\n"
      "\t# A horizontal slider of thousandths and a vertical bar of eleven positions, with the base's parts.\r\n"
      "\tscrollbarType = {\r\n"
      "\t\tname = \"scroll_horizontal\" parent = \"scroll_base\" size = { x = 216 y = 16 } position = { x = 100 y = 100 }\r\n"
      "\t\tminValue = 0 maxValue = 1 stepSize = 0.001 startValue = 0 useRangeLimit = no\r\n"
      "\t}\r\n"
      "\tscrollbarType = {\r\n"
      "\t\tname = \"scroll_vertical\" parent = \"scroll_base\" size = { x = 16 y = 200 } position = { x = 400 y = 100 }\r\n"
      "\t\thorizontal = no minValue = 0 maxValue = 10 stepSize = 1 startValue = 0 useRangeLimit = no\r\n"
      "\t}\r\n"
      "\t# An arrow no button type has.\r\n"
      "\tscrollbarType = { name = \"scroll_broken\" parent = \"scroll_base\" leftButton = \"no_such_button\" }\r\n"
      "\t# The parts of the scroll bar sprites of buttons.gfx, and nothing else.\r\n"
      "\tscrollbarType = {\r\n"
      "\t\tname = \"scroll_drawn\"\r\n"
      "\t\ttrack = \"drawn_track\" slider = \"drawn_slider\" leftButton = \"drawn_decrease\" rightButton = \"drawn_increase\"\r\n"
      "\t\tguiButtonType = { name = \"drawn_track\" quadTextureSprite = \"GFX_scrollbar_track\" }\r\n"
      "\t\tguiButtonType = { name = \"drawn_slider\" quadTextureSprite = \"GFX_scrollbar_slider\" }\r\n"
      "\t\tguiButtonType = { name = \"drawn_decrease\" quadTextureSprite = \"GFX_scrollbar_decrease\" }\r\n"
      "\t\tguiButtonType = { name = \"drawn_increase\" quadTextureSprite = \"GFX_scrollbar_increase\" }\r\n"
      "\t}\r\n"
      "\t# A window with a horizontal slider and a vertical bar of those parts and no background, so that the wheel\r\n"
      "\t# reaches it between them.\r\n"
      "\twindowType = {\r\n"
      "\t\tname = \"scroll_window\" position = { x = 80 y = 80 } size = { x = 360 y = 240 }\r\n"
      "\t\tscrollbarType = {\r\n"
      "\t\t\tname = \"window_horizontal\" parent = \"scroll_drawn\" position = { x = 20 y = 20 } size = { x = 216 y = 16 }\r\n"
      "\t\t\thorizontal = yes minValue = 0 maxValue = 1 stepSize = 0.001 startValue = 0\r\n"
      "\t\t}\r\n"
      "\t\tscrollbarType = {\r\n"
      "\t\t\tname = \"window_vertical\" parent = \"scroll_drawn\" position = { x = 320 y = 20 } size = { x = 16 y = 200 }\r\n"
      "\t\t\tminValue = 0 maxValue = 10 stepSize = 1 startValue = 0\r\n"
      "\t\t}\r\n"
      "\t}\r\n"
      "}\r\n";
  // The scroll bar's parts: four frames of 16 x 16 each in the order of the button's looks, a face of the look's
  // colour in a dark border; the arrows carry a light chevron pointing their way, the slider a light grip.
  const uint32_t scrollFaces[4] = {0xFF5A6A7A, 0xFF3A4A5A, 0xFF7A8A9A, 0xFF505050};
  // Draws one part's strip, with the mark choosing what lies on the face. The same shape is
  // repeated in all four frames and only the face's colour changes.
  const auto scrollStrip = [&scrollFaces](int mark)
  {
    SPicture picture(4 * 16, 16);
    for (uint32_t y = 0; y < 16; ++y)
      for (uint32_t x = 0; x < picture.width; ++x)
      {
        // The place inside the frame, signed because the chevron's test adds and subtracts it.
        const int fx = static_cast<int>(x % 16);
        const int fy = static_cast<int>(y);
        const bool border = fx == 0 || fy == 0 || fx == 15 || fy == 15;
        // 1 left, 2 right: a chevron; 3: three grip lines; 0: plain.
        const int dy = fy < 8 ? 7 - fy : fy - 8;
        // dy is 0 on the two middle rows and grows towards the top and the bottom. For mark 1 the
        // light texel is at fx = 5 in the middle and moves right with dy, to 11 in the outermost
        // inner row, so the tip points left. Mark 2 mirrors that from fx = 10. The border is
        // tested first below and so covers the ends of both.
        const bool light = (mark == 1 && fx == 5 + dy) || (mark == 2 && fx == 10 - dy) ||
                           (mark == 3 && fy >= 4 && fy <= 11 && (fx == 5 || fx == 8 || fx == 11));
        picture.At(x, y) = border ? 0xFF182028 : light ? 0xFFE0E8F0 : scrollFaces[x / 16];
      }
    return picture;
  };
  // The list box's background, as large as the standard box (a picture is drawn at its own size): a dark face in
  // a lighter 1-pixel frame.
  SPicture listBackground(200, 100);
  // Compares x + 1 and y + 1 with the size, so the frame follows the picture if the standard box
  // and this picture are made larger together.
  for (uint32_t y = 0; y < listBackground.height; ++y)
    for (uint32_t x = 0; x < listBackground.width; ++x)
      listBackground.At(x, y) = x == 0 || y == 0 || x + 1 == listBackground.width || y + 1 == listBackground.height
                                    ? 0xFF6A7A8A
                                    : 0xFF141A20;
  // The text button's strip: four frames of 128 x 32 in the order of the button's looks (up, down, over,
  // disabled), each a face of its own colour inside a 2-pixel dark border.
  SPicture strip(4 * 128, 32);
  // The faces stand in the order of the frames, and x / 128 picks one. The border is worked out
  // from the place inside the frame, so each of the four looks gets a rim of its own and not just
  // the strip as a whole.
  const uint32_t faces[4] = {0xFF4A6A8A, 0xFF2A4A6A, 0xFF6A8AAA, 0xFF505050};
  for (uint32_t y = 0; y < strip.height; ++y)
    for (uint32_t x = 0; x < strip.width; ++x)
    {
      const uint32_t fx = x % 128;
      const bool border = fx < 2 || y < 2 || fx >= 126 || y >= 30;
      strip.At(x, y) = border ? 0xFF182028 : faces[x / 128];
    }
  // Gives the strips drawn above the names under which the layouts ask for them. The number of
  // frames is repeated for each strip; the list box's background is a single picture and has none.
  const std::string gfx = "# The text sprite type of the text buttons, written by kestrel_gfxgen --gui.\r\n"
                          "spriteTypes = {\r\n"
                          "\ttextSpriteType = {\r\n"
                          "\t\tname = \"GFX_button_text\"\r\n"
                          "\t\tnoOfFrames = 4\r\n"
                          "\t\ttextureFile = \"gfx/interface/button_strip.tga\"\r\n"
                          "\t\teffectFile = \"gfx/FX/buttonstate.fx\"\r\n"
                          "\t}\r\n"
                          "\tspriteType = { name = \"GFX_scrollbar_decrease\" textureFile = \"gfx/interface/scrollbar_decrease.tga\" noOfFrames = 4 }\r\n"
                          "\tspriteType = { name = \"GFX_scrollbar_increase\" textureFile = \"gfx/interface/scrollbar_increase.tga\" noOfFrames = 4 }\r\n"
                          "\tspriteType = { name = \"GFX_scrollbar_slider\" textureFile = \"gfx/interface/scrollbar_slider.tga\" noOfFrames = 4 }\r\n"
                          "\tspriteType = { name = \"GFX_scrollbar_track\" textureFile = \"gfx/interface/scrollbar_track.tga\" noOfFrames = 4 }\r\n"
                          "\tspriteType = { name = \"GFX_listbox_background\" textureFile = \"gfx/interface/listbox_background.tga\" }\r\n"
                          "}\r\n";
  // The front end's windows: the main window with the version label and the main menu's seven buttons, the
  // screens' sub-windows and windows, the right-click menu; its button look loads with the front end.
  std::string frontend = "# The front end's windows, written by kestrel_gfxgen --gui.\r\n"
                         "guitypes = {\r\n"
                         "\twindowType = {\r\n"
                         "\t\tname = \"country_selection_panel\"\r\n"
                         "\t\tfullScreen = yes\r\n"
                         "\t\ttextBoxType = { name = \"version_label\" font = \"ui_font\" position = { x = 8 y = 740 } "
                         "maxWidth = 600 maxHeight = 20 }\r\n"
                         "\t\twindowType = {\r\n"
                         "\t\t\tname = \"mainmenu_panel\"\r\n"
                         "\t\t\tposition = { x = 448 y = 200 }\r\n"
                         "\t\t\tsize = { x = 128 y = 320 }\r\n";
  // A button's name and the key of its text; the order is the order on the screen. Each key needs
  // its line in the texts further down.
  const char* menuButtons[][2] = {{"single_player_button", "FE_SINGLE_PLAYER"}, {"multi_player_button", "FE_MULTI_PLAYER"},
                                  {"tutorial_button", "FE_TUTORIAL"},           {"settings_button", "FE_SETTINGS"},
                                  {"credits_button", "FE_CREDITS"},             {"nudge_button", "FE_NUDGE"},
                                  {"exit_button", "FE_EXIT"}};
  // Counts the buttons and is raised inside the expression that places them, so the buttons stand
  // at y 0, 44 and so on to 264. With the 32 texels of the button's picture the last ends at 296,
  // inside the panel's 320.
  int row = 0;
  for (const auto& button : menuButtons)
    frontend += std::string("\t\t\tguiButtonType = { name = \"") + button[0] +
                "\" quadTextureSprite = \"GFX_frontend_button\" buttonText = \"" + button[1] +
                "\" buttonFont = \"ui_font\" position = { x = 0 y = " + std::to_string(44 * row++) +
                " } clicksound = \"click\" }\r\n";
  // Closes the main menu's panel and goes on with the other windows in one long expression. A
  // lambda called on the spot supplies the network menu's buttons, so their loop can stand where
  // the text needs them. The two kinds of player's entry come from PlayerEntry, which differ in
  // the kick and ban buttons of the host's.
  frontend += "\t\t}\r\n"
              "\t\twindowType = {\r\n"
              "\t\t\tname = \"multiplayer_menu\"\r\n"
              "\t\t\tposition = { x = 362 y = 160 }\r\n"
              "\t\t\tsize = { x = 300 y = 440 }\r\n"
              "\t\t\teditBoxType = { name = \"playername\" font = \"ui_font\" text = \"FE_PLAYER\" "
              "position = { x = 0 y = 0 } size = { x = 300 y = 20 } }\r\n"
              "\t\t\tlistBoxType = { name = \"games\" position = { x = 0 y = 30 } size = { x = 300 y = 140 } }\r\n" +
              [] {
                std::string buttons;
                const char* mpButtons[][2] = {{"join", "FE_JOIN"},          {"scan", "SCAN"},
                                              {"join_direct", "FE_JOIN_DIRECT"}, {"host", "FE_HOST"},
                                              {"metaserver", "FE_LOBBY"},   {"back", "FE_BACK"}};
                // The six buttons start under the list of games, which ends at y = 30 + 140 = 170,
                // and stand 44 apart. The last is at 400, and with 32 more it ends inside the
                // window's 440.
                int at = 180;
                for (const auto& button : mpButtons)
                {
                  buttons += std::string("\t\t\tguiButtonType = { name = \"") + button[0] +
                             "\" quadTextureSprite = \"GFX_frontend_button\" buttonText = \"" + button[1] +
                             "\" buttonFont = \"ui_font\" position = { x = 86 y = " + std::to_string(at) +
                             " } clicksound = \"click\" }\r\n";
                  at += 44;
                }
                return buttons;
              }() +
              "\t\t}\r\n"
              "\t\twindowType = {\r\n"
              "\t\t\tname = \"multiplayer_connect_menu\"\r\n"
              "\t\t\tposition = { x = 362 y = 160 }\r\n"
              "\t\t\tsize = { x = 300 y = 440 }\r\n"
              "\t\t\tlistBoxType = { name = \"info_list\" position = { x = 0 y = 0 } size = { x = 300 y = 380 } }\r\n"
              "\t\t\tguiButtonType = { name = \"back\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_BACK\" buttonFont = \"ui_font\" position = { x = 86 y = 396 } clicksound = \"click\" }\r\n"
              "\t\t}\r\n"
              "\t\twindowType = {\r\n"
              "\t\t\tname = \"tutorial_panel\" position = { x = 112 y = 120 } size = { x = 800 y = 520 }\r\n"
              "\t\t\tlistBoxType = { name = \"category_list\" position = { x = 0 y = 0 } size = { x = 200 y = 440 } }\r\n"
              "\t\t\tlistBoxType = { name = \"tutorial_list\" position = { x = 220 y = 0 } size = { x = 200 y = 440 } }\r\n"
              "\t\t\ttextBoxType = { name = \"tutorial_title\" font = \"ui_font\" position = { x = 440 y = 0 } "
              "maxWidth = 360 maxHeight = 20 }\r\n"
              "\t\t\ttextBoxType = { name = \"tutorial_desc\" font = \"ui_font\" position = { x = 440 y = 28 } "
              "maxWidth = 360 maxHeight = 120 }\r\n"
              "\t\t\ttextBoxType = { name = \"tutorial_part_desc\" font = \"ui_font\" position = { x = 440 y = 160 } "
              "maxWidth = 360 maxHeight = 280 }\r\n"
              "\t\t\tguiButtonType = { name = \"back_button\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_BACK\" buttonFont = \"ui_font\" position = { x = 0 y = 476 } clicksound = \"click\" }\r\n"
              "\t\t\tguiButtonType = { name = \"play_button\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_PLAY\" buttonFont = \"ui_font\" position = { x = 672 y = 476 } clicksound = \"click\" }\r\n"
              "\t\t}\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"tutorial_category_entry\"\r\n"
              "\t\tsize = { x = 200 y = 24 }\r\n"
              "\t\tcheckboxType = { name = \"category_button\" spriteType = \"GFX_scrollbar_slider\" "
              "position = { x = 0 y = 4 } }\r\n"
              "\t\ttextBoxType = { name = \"title\" font = \"ui_font\" position = { x = 24 y = 2 } maxWidth = 176 "
              "maxHeight = 20 }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"tutorial_chapter_entry\"\r\n"
              "\t\tsize = { x = 200 y = 24 }\r\n"
              "\t\tcheckboxType = { name = \"chapter_button\" spriteType = \"GFX_scrollbar_slider\" buttonFont = "
              "\"ui_font\" position = { x = 0 y = 4 } }\r\n"
              "\t\ttextBoxType = { name = \"title\" font = \"ui_font\" position = { x = 24 y = 2 } maxWidth = 176 "
              "maxHeight = 20 }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"lobby\"\r\n"
              "\t\tposition = { x = 0 y = 0 }\r\n"
              "\t\tsize = { x = 1024 y = 768 }\r\n"
              "\t\tguiButtonType = { name = \"newgame_tab\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_NEW_GAME\" buttonFont = \"ui_font\" position = { x = 16 y = 16 } clicksound = \"click\" }\r\n"
              "\t\tguiButtonType = { name = \"savedgame_tab\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_SAVED_GAMES\" buttonFont = \"ui_font\" position = { x = 152 y = 16 } clicksound = \"click\" }\r\n"
              "\t\twindowType = {\r\n"
              "\t\t\tname = \"bookmarks\" position = { x = 16 y = 56 } size = { x = 440 y = 320 }\r\n"
              "\t\t\tlistBoxType = { name = \"bookmarks_list\" position = { x = 0 y = 0 } size = { x = 440 y = 320 } }\r\n"
              "\t\t}\r\n"
              "\t\twindowType = {\r\n"
              "\t\t\tname = \"save_games\" position = { x = 16 y = 56 } size = { x = 440 y = 320 }\r\n"
              "\t\t\tlistBoxType = { name = \"save_games_list\" position = { x = 0 y = 0 } size = { x = 440 y = 320 } }\r\n"
              "\t\t}\r\n"
              "\t\twindowType = {\r\n"
              "\t\t\tname = \"singleplayer\" position = { x = 740 y = 384 } size = { x = 268 y = 208 }\r\n"
              "\t\t\tguiButtonType = { name = \"player_shield\" spriteType = \"GFX_shield\" position = { x = 0 y = 0 } "
              "clicksound = \"click\" }\r\n"
              "\t\t\ttextBoxType = { name = \"selected_nation_label\" font = \"ui_font\" position = { x = 0 y = 40 } "
              "maxWidth = 268 maxHeight = 20 }\r\n"
              "\t\t\ttextBoxType = { name = \"selected_fog\" font = \"ui_font\" position = { x = 0 y = 60 } "
              "maxWidth = 268 maxHeight = 20 }\r\n"
              "\t\t\ttextBoxType = { name = \"head_of_state\" font = \"ui_font\" position = { x = 0 y = 80 } "
              "maxWidth = 228 maxHeight = 20 }\r\n"
              "\t\t\ticonType = { name = \"photo_head_of_state\" spriteType = \"GFX_empty_position_minister\" "
              "position = { x = 236 y = 0 } }\r\n"
              "\t\t\ticonType = { name = \"legend_color\" spriteType = \"GFX_frontend_legend\" "
              "position = { x = 244 y = 80 } }\r\n"
              "\t\t\ticonType = { name = \"icon_factions\" spriteType = \"GFX_frontend_factions\" "
              "position = { x = 212 y = 8 } }\r\n"
              "\t\t\ttextBoxType = { name = \"population_value_label\" font = \"ui_font\" position = { x = 0 y = 100 } "
              "maxWidth = 268 maxHeight = 20 }\r\n"
              "\t\t\tlistBoxType = { name = \"wars_box\" position = { x = 0 y = 128 } size = { x = 268 y = 36 } "
              "horizontal = yes }\r\n"
              "\t\t\tlistBoxType = { name = \"allies_box\" position = { x = 0 y = 168 } size = { x = 268 y = 36 } "
              "horizontal = yes }\r\n"
              "\t\t}\r\n"
              "\t\twindowType = {\r\n"
              "\t\t\tname = \"multiplayer\" position = { x = 708 y = 56 } size = { x = 300 y = 320 }\r\n"
              "\t\t\ttextBoxType = { name = \"num_players\" font = \"ui_font\" position = { x = 0 y = 0 } maxWidth = 300 "
              "maxHeight = 20 }\r\n"
              "\t\t\tlistBoxType = { name = \"multiplayer_list\" position = { x = 0 y = 24 } size = { x = 300 y = 296 } }\r\n"
              "\t\t}\r\n"
              "\t\ttextBoxType = { name = \"year_label\" font = \"ui_font\" position = { x = 300 y = 24 } maxWidth = 560 "
              "maxHeight = 20 }\r\n"
              "\t\tlistBoxType = { name = \"chatlog\" position = { x = 300 y = 600 } size = { x = 424 y = 96 } "
              "scrollbarType = \"standardScrollbar\" }\r\n"
              "\t\teditBoxType = { name = \"lobby_chat_edit\" font = \"ui_font\" position = { x = 300 y = 704 } "
              "size = { x = 424 y = 20 } }\r\n"
              "\t\tguiButtonType = { name = \"back_button\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_BACK\" buttonFont = \"ui_font\" position = { x = 16 y = 704 } clicksound = \"click\" }\r\n"
              "\t\tguiButtonType = { name = \"play_button\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_PLAY\" buttonFont = \"ui_font\" position = { x = 880 y = 704 } clicksound = \"click\" }\r\n"
              "\t\ttextBoxType = { name = \"checksum\" font = \"ui_font\" position = { x = 16 y = 744 } maxWidth = 260 "
              "maxHeight = 20 }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"bookmark_entry\"\r\n"
              "\t\tsize = { x = 440 y = 44 }\r\n"
              "\t\tguiButtonType = { name = \"bookmark\" spriteType = \"GFX_bookmark\" position = { x = 0 y = 4 } "
              "clicksound = \"click\" }\r\n"
              "\t\ttextBoxType = { name = \"title\" font = \"ui_font\" position = { x = 136 y = 2 } maxWidth = 300 "
              "maxHeight = 20 }\r\n"
              "\t\ttextBoxType = { name = \"date\" font = \"ui_font\" position = { x = 136 y = 20 } maxWidth = 300 "
              "maxHeight = 20 }\r\n"
              "\t}\r\n"
              + PlayerEntry("multiplayer_entry", "") +
              PlayerEntry("multiplayer_entry_server",
                          "\t\tguiButtonType = { name = \"button_kick\" quadTextureSprite = \"GFX_scrollbar_decrease\" "
                          "position = { x = 260 y = 10 } clicksound = \"click\" }\r\n"
                          "\t\tguiButtonType = { name = \"button_ban\" quadTextureSprite = \"GFX_scrollbar_increase\" "
                          "position = { x = 280 y = 10 } clicksound = \"click\" }\r\n") +
              "\twindowType = {\r\n"
              "\t\tname = \"fe_small_flag\"\r\n"
              "\t\tsize = { x = 40 y = 36 }\r\n"
              "\t\ticonType = { name = \"flag_icon\" spriteType = \"GFX_shield_medium\" position = { x = 0 y = 0 } "
              "}\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"lobby_chat_text\"\r\n"
              "\t\tsize = { x = 424 y = 18 }\r\n"
              "\t\ttextBoxType = { name = \"messagelogtext\" font = \"ui_font\" position = { x = 0 y = 0 } maxWidth = 424 "
              "maxHeight = 18 }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"savegameentry\"\r\n"
              "\t\tsize = { x = 440 y = 44 }\r\n"
              "\t\tcheckboxType = { name = \"save_game\" spriteType = \"GFX_scrollbar_slider\" "
              "position = { x = 0 y = 12 } }\r\n"
              "\t\ttextBoxType = { name = \"title\" font = \"ui_font\" position = { x = 40 y = 2 } maxWidth = 250 "
              "maxHeight = 20 }\r\n"
              "\t\ttextBoxType = { name = \"date\" font = \"ui_font\" position = { x = 40 y = 20 } maxWidth = 250 "
              "maxHeight = 20 }\r\n"
              "\t\tguiButtonType = { name = \"shield\" spriteType = \"GFX_shield\" position = { x = 300 y = 4 } }\r\n"
              "\t}\r\n"
              "\tguiButtonType = { name = \"shield\" spriteType = \"GFX_shield\" clicksound = \"click\" }\r\n"
              "\tpositionType = { name = \"shield_position\" position = { x = 4 y = -300 } }\r\n"
              "\tpositionType = { name = \"shield_offset\" position = { x = 136 y = 0 } }\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"rightClickMenu\"\r\n"
              "\t\tsize = { x = 480 y = 100 }\r\n"
              "\t\tlistBoxType = { name = \"options\" position = { x = 0 y = 0 } size = { x = 480 y = 100 } }\r\n"
              "\t}\r\n"
              "\twindowType = { name = \"empty_right_click_entry\" size = { x = 460 y = 20 } }\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"naming_window\"\r\n"
              "\t\tposition = { x = 362 y = 300 }\r\n"
              "\t\tsize = { x = 300 y = 120 }\r\n"
              "\t\ttextBoxType = { name = \"Title\" font = \"ui_font\" position = { x = 0 y = 0 } maxWidth = 300 "
              "maxHeight = 20 }\r\n"
              "\t\teditBoxType = { name = \"edit\" font = \"ui_font\" position = { x = 0 y = 30 } "
              "size = { x = 300 y = 20 } }\r\n"
              "\t\tguiButtonType = { name = \"ok_host_button\" quadTextureSprite = \"GFX_frontend_button\" "
              "buttonText = \"HOST_BUTTON\" buttonFont = \"ui_font\" position = { x = 0 y = 70 } clicksound = \"click\" }\r\n"
              "\t\tguiButtonType = { name = \"back_button\" quadTextureSprite = \"GFX_frontend_button\" "
              "buttonText = \"FE_BACK\" buttonFont = \"ui_font\" position = { x = 172 y = 70 } clicksound = \"click\" }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"local_game_entry\"\r\n"
              "\t\tsize = { x = 300 y = 20 }\r\n"
              "\t\tcheckboxType = { name = \"game\" quadTextureSprite = \"GFX_frontend_button\" "
              "position = { x = 0 y = 0 } }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"connection_log_text\"\r\n"
              "\t\tsize = { x = 300 y = 20 }\r\n"
              "\t\ttextBoxType = { name = \"text\" font = \"ui_font\" position = { x = 0 y = 0 } maxWidth = 300 "
              "maxHeight = 20 }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"right_click_entry\"\r\n"
              "\t\tsize = { x = 460 y = 20 }\r\n"
              "\t\tguiButtonType = { name = \"button\" quadTextureSprite = \"GFX_frontend_button\" buttonText = \"\" "
              "buttonFont = \"ui_font\" size = { x = 460 y = 20 } }\r\n"
              "\t}\r\n"
              "\twindowType = {\r\n"
              "\t\tname = \"CreditsWindow\"\r\n"
              "\t\tposition = { x = 448 y = 640 }\r\n"
              "\t\tsize = { x = 128 y = 40 }\r\n"
              "\t\tguiButtonType = { name = \"back_button\" quadTextureSprite = \"GFX_frontend_button\" buttonText = "
              "\"FE_BACK\" buttonFont = \"ui_font\" position = { x = 0 y = 0 } clicksound = \"click\" }\r\n"
              "\t}\r\n"
              "\ttextBoxType = { name = \"CreditsText\" font = \"ui_font\" maxWidth = 600 maxHeight = 20 }\r\n"
              "\ttextBoxType = { name = \"CreditsTextBold\" font = \"ui_font\" maxWidth = 600 maxHeight = 20 }\r\n"
              "}\r\n";
  // The settings window: Back, Apply, the four tab buttons and the tab windows with their controls.
  {
    // The five helpers return finished text and add nothing by themselves. They are indented for a
    // place inside a tab window, three tabs deep. This one makes a button with a text, placed
    // freely.
    const auto button = [](const char* name, const char* text, int x, int y)
    {
      return std::string("\t\t\tguiButtonType = { name = \"") + name +
             "\" quadTextureSprite = \"GFX_frontend_button\" buttonText = \"" + text +
             "\" buttonFont = \"ui_font\" position = { x = " + std::to_string(x) + " y = " + std::to_string(y) +
             " } clicksound = \"click\" }\r\n";
    };
    // A box to tick, always at the left edge, so just its height is given.
    const auto box = [](const char* name, int y)
    {
      return std::string("\t\t\tcheckboxType = { name = \"") + name +
             "\" quadTextureSprite = \"GFX_frontend_button\" position = { x = 0 y = " + std::to_string(y) + " } }\r\n";
    };
    // Takes its look from standardScrollbar but lies flat. The range is pasted in as text and has
    // to name the lowest value, the highest and the step, as it replaces those of the parent.
    const auto slider = [](const char* name, int y, const char* range)
    {
      return std::string("\t\t\tscrollbarType = { name = \"") + name +
             "\" parent = \"standardScrollbar\" horizontal = yes position = { x = 140 y = " + std::to_string(y) +
             " } size = { x = 200 y = 16 } " + range + " }\r\n";
    };
    // The text that shows a setting's value. From x = 140 and 150 wide it fits between the two
    // buttons of its row, of which the left ends at 128 and the right starts at 300.
    const auto label = [](const char* name, int y)
    {
      return std::string("\t\t\ttextBoxType = { name = \"") + name +
             "\" font = \"ui_font\" position = { x = 140 y = " + std::to_string(y) +
             " } maxWidth = 150 maxHeight = 20 }\r\n";
    };
    // Wraps the given controls in a window under the row of tab buttons. All four tabs get the
    // same place and size, so they cover one another, and their controls are placed from the tab's
    // own corner.
    const auto tab = [](const char* name, const std::string& controls)
    {
      return std::string("\t\twindowType = { name = \"") + name +
             "\" position = { x = 0 y = 40 } size = { x = 500 y = 400 }\r\n" + controls + "\t\t}\r\n";
    };
    const char* volume = "minValue = 0 maxValue = 100 stepSize = 1";
    // The list of types was closed by the text above, and the settings window has to go inside it.
    // The last three characters are the brace with its "\r\n"; the text must end in exactly that,
    // or this cuts into something else. The brace is added again at the end of the block.
    frontend.resize(frontend.size() - 3); // the closing brace of the types
    frontend += "\twindowType = {\r\n"
                "\t\tname = \"menu_settings\"\r\n"
                "\t\tposition = { x = 262 y = 134 }\r\n"
                "\t\tsize = { x = 500 y = 500 }\r\n";
    // These buttons belong to the window itself and not to a tab, one level less deep, so
    // substr(1) takes away the first of their three tabs. That changes the indentation alone.
    // ApplyButton and the fourth tab button end at 372 + 128 = 500, the window's right edge.
    frontend += std::string(button("BackButton", "FE_BACK", 0, 460)).substr(1) +
                std::string(button("ApplyButton", "FE_APPLY", 372, 460)).substr(1) +
                std::string(button("settings_tab_1", "SETTINGS_GAME", 0, 0)).substr(1) +
                std::string(button("settings_tab_2", "SETTINGS_VIDEO", 124, 0)).substr(1) +
                std::string(button("settings_tab_3", "SETTINGS_AUDIO", 248, 0)).substr(1) +
                std::string(button("settings_tab_4", "SETTINGS_CONTROLS", 372, 0)).substr(1);
    // The arguments of tab are texts joined in the order they should stand in the file. The pair
    // of buttons and the label make up one setting: less on the left, more on the right, the value
    // between them 8 lower.
    frontend += tab("menu_settings_GAME", button("decrease_autosave_button", "FE_LESS", 0, 0) +
                                              button("increase_autosave_button", "FE_MORE", 300, 0) +
                                              label("autosave_value", 8) + box("unitarrowtooltip_checkbox", 44));
    // Three settings of the less and more kind, 40 apart, then five boxes from y = 120 to 280 and
    // three sliders from 320 on. The last slider starts at 368 and is 16 high, so it ends at 384
    // of the tab's 400; there is no room for a further row. volume is just the range 0 to 100 in
    // whole steps and serves other sliders as well.
    frontend += tab("menu_settings_VIDEO",
                    button("decrease_resolution_button", "FE_LESS", 0, 0) +
                        button("increase_resolution_button", "FE_MORE", 300, 0) + label("resolution_value", 8) +
                        button("decrease_refreshrate_button", "FE_LESS", 0, 40) +
                        button("increase_refreshrate_button", "FE_MORE", 300, 40) + label("refreshrate_value", 48) +
                        button("decrease_multisample_button", "FE_LESS", 0, 80) +
                        button("increase_multisample_button", "FE_MORE", 300, 80) + label("multisample_value", 88) +
                        box("trees_checkbox", 120) + box("water_checkbox", 160) + box("hierarchy_checkbox", 200) +
                        box("unit_name_checkbox", 240) + box("counters_checkbox", 280) +
                        slider("gamma_slider", 320, volume) + slider("counter_slider", 344, volume) +
                        slider("counter_scale_slider", 368, "minValue = 0 maxValue = 2 stepSize = 0.1"));
    frontend += tab("menu_settings_AUDIO", slider("mastervolume_slider", 0, volume) +
                                               slider("effectvolume_slider", 40, volume) +
                                               slider("musicvolume_slider", 80, volume));
    frontend += tab("menu_settings_CONTROLS", slider("scrollspeed_slider", 0, "minValue = 0 maxValue = 100 stepSize = 1") +
                                                  slider("zoomspeed_slider", 40, "minValue = 0 maxValue = 100 stepSize = 1"));
    // The first brace closes the settings window and the second the list of types that was opened
    // again above.
    frontend += "\t}\r\n}\r\n";
  }
  // The credits the credits screen scrolls; a first byte 0xA7 makes a line bold.
  const std::string credits = "\xA7The sample world\r\n"
                              "Map, countries and history: the world generator\r\n"
                              "Interface and pictures: the layout generator\r\n"
                              "Sounds: the sound generator\r\n"
                              "\r\n"
                              "\xA7Thanks\r\n"
                              "Everyone who plays it\r\n";
  // The four-frame types here show the picture files of the other sprite lists under names of
  // their own. Their loadType is "FRONTEND" where those of the in-game list have "INGAME", which
  // is why GFX_frontend_button and GFX_ingame_button are two types over one strip.
  const std::string frontendGfx = "# The front end's button look, loaded with the front end; written by kestrel_gfxgen --gui.\r\n"
                                  "spriteTypes = {\r\n"
                                  "\ttextSpriteType = {\r\n"
                                  "\t\tname = \"GFX_frontend_button\"\r\n"
                                  "\t\tnoOfFrames = 4\r\n"
                                  "\t\ttextureFile = \"gfx/interface/button_strip.tga\"\r\n"
                                  "\t\teffectFile = \"gfx/FX/buttonstate.fx\"\r\n"
                                  "\t\tloadType = \"FRONTEND\"\r\n"
                                  "\t}\r\n"
                                  "\t# The setup room's bookmark pictures and nation shields: the same strip, drawn without text.\r\n"
                                  "\tspriteType = { name = \"GFX_bookmark\" textureFile = \"gfx/interface/button_strip.tga\" "
                                  "noOfFrames = 4 loadType = \"FRONTEND\" }\r\n"
                                  "\tspriteType = { name = \"GFX_shield\" textureFile = \"gfx/interface/button_strip.tga\" "
                                  "noOfFrames = 4 loadType = \"FRONTEND\" }\r\n"
                                  "\t# The nation panel's head of state: his portrait in the frame's place, his ideology's colour, "
                                  "the faction's icon.\r\n"
                                  "\tspriteType = { name = \"GFX_empty_position_minister\" textureFile = "
                                  "\"gfx/interface/sample_portrait_frame.tga\" loadType = \"FRONTEND\" }\r\n"
                                  "\tspriteType = { name = \"GFX_frontend_legend\" textureFile = \"gfx/interface/sample_icon.tga\" "
                                  "loadType = \"FRONTEND\" }\r\n"
                                  "\tspriteType = { name = \"GFX_frontend_factions\" textureFile = \"gfx/interface/sample_strip.tga\" "
                                  "noOfFrames = 4 loadType = \"FRONTEND\" }\r\n"
                                  "}\r\n";
  // Key and English text. The rows go into the file without quoting, so a text may hold neither a
  // semicolon nor a line end, as either would start a new field or row. The words between dollar
  // signs are written out as they are.
  const char* texts[][2] = {{"FE_PLAYER", "Player"},
                            {"SCREENSHOT_TAKEN", "Screenshot taken."},
                            {"FE_SINGLE_PLAYER", "Play"},
                            {"FE_MULTI_PLAYER", "Network"},
                            {"FE_TUTORIAL", "Tutorial"},
                            {"FE_SETTINGS", "Settings"},
                            {"FE_CREDITS", "Credits"},
                            {"FE_NUDGE", "Nudge"},
                            {"FE_EXIT", "Exit"},
                            {"FE_BACK", "Back"},
                            {"FE_APPLY", "Apply"},
                            {"FE_LESS", "<"},
                            {"FE_MORE", ">"},
                            {"SETTINGS_GAME", "Game"},
                            {"SETTINGS_VIDEO", "Video"},
                            {"SETTINGS_AUDIO", "Audio"},
                            {"SETTINGS_CONTROLS", "Controls"},
                            {"NEVER", "Never"},
                            {"WEEKLY", "Weekly"},
                            {"MONTHLY", "Monthly"},
                            {"HALFYEAR", "Every half year"},
                            {"YEARLY", "Yearly"},
                            {"FIVE_YEAR", "Every five years"},
                            {"CLOSE", "Close"},
                            {"MENU_RESIGN", "Resign"},
                            {"MENU_QUIT", "Quit"},
                            {"MENU_SAVE", "Save"},
                            {"MENU_MESSAGES", "Messages"},
                            {"MENU_OPTIONS", "Options"},
                            {"MENU_CANCEL", "Cancel"},
                            {"MENU_RESET", "Reset"},
                            {"CONFIRMSAVETITLE", "Overwrite the save?"},
                            {"CONFIRMSAVETEXT", "A save named $NAME$ exists already. Write over it?"},
                            {"SAVE_TRANSFER_DONE", "The save is read."},
                            {"SAVE_LOADED", "The saved game is loaded."},
                            {"RESTART_REQ", "Restart required"},
                            {"RESTART_REQ_DESC", "The new video mode takes effect when the game is started again."},
                            {"SM_ALERT", "Alert"},
                            {"SM_WP", "The settings could not be written."},
                            {"FE_JOIN", "Join"},
                            {"FE_JOIN_DIRECT", "Join by address"},
                            {"FE_HOST", "Host"},
                            {"FE_LOBBY", "Lobby"},
                            {"SCAN", "Scan"},
                            {"STOP_SCAN", "Stop scan"},
                            {"HOST_TITLE", "Name your game"},
                            {"HOST_BUTTON", "Host"},
                            {"JOIN_IP_TITLE", "Address of the game"},
                            {"JOIN_BUTTON", "Join"},
                            {"FE_NONE_FOUND", "No games found"},
                            {"CONNECTING", "Connecting..."},
                            {"BAD_VERSION", "The game runs another version."},
                            {"BANNED", "You are banned from this game."},
                            {"CONNECTION_FAILED", "The connection failed."},
                            {"GAME_NOT_FOUND", "No game was found there."},
                            {"NAME_TAKEN", "A player of that game has your name."},
                            {"FE_NEW_GAME", "New game"},
                            {"FE_SAVED_GAMES", "Saved games"},
                            {"FE_PLAY", "Play"},
                            {"NOT_SELECT", "Choose a nation on the map."},
                            {"NOT_EXIST", "$TAG$ does not exist at this date."},
                            {"MP_FEW_PLAYERS", "Fewer than two players have joined."},
                            {"SAVED_GAMES", "Saved game"},
                            {"CONNECTED", "Connected."},
                            {"PLR_CONNECT", "$NAME$ has joined."},
                            {"PLR_DISC", "$NAME$ has left."},
                            {"FE_NUM_PLAYERS", "Players: $NUM$"},
                            {"PLAYER_KICKED", "$NAME$ was kicked."},
                            {"PLAYER_BANNED", "$NAME$ was banned."},
                            {"LOST_PLR", "Connection lost to"},
                            {"YOUKICKED", "You were removed from the game."},
                            {"SERVER_LOST", "The connection to the host is lost."},
                            {"TIP_KICK", "Kick this player"},
                            {"TIP_BAN", "Ban this player"},
                            {"WORLD_YEAR", "$NAME$: $DAY$ $MONTH$ $YEAR$"}};
  // The head of the table: the key and thirteen languages, each closed by a semicolon. The loop
  // below writes as many fields, so the 13 there must change with this line.
  std::string frontendCsv = "#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;PORTUGESE;"
                            "RUSSIAN;FINNISH;\r\n";
  // Repeats the English text for every language, so no column is empty: "FE_EXIT" becomes the key
  // followed by thirteen times ";Exit" and a last semicolon that closes the thirteenth field.
  for (const auto& text : texts)
  {
    frontendCsv += text[0];
    for (int language = 0; language < 13; ++language)
      frontendCsv += std::string(";") + text[1];
    frontendCsv += ";\r\n";
  }
  // A chain of &&, so the first file that cannot be written ends it and the later ones,
  // WriteInGameGui among them, are not tried. The test layouts go to tests/fixtures/gui beside the
  // data folder. All files but the last table and two of WriteInGameGui are replaced on each run;
  // frontend.csv is kept once it exists.
  const bool saved = SaveText(data / "interface" / "core.gui", core) &&
                     SaveText(data / "interface" / "buttons.gfx", gfx) &&
                     Save(data, "interface/button_strip.tga", WriteTGA(strip, {32, false, false})) &&
                     Save(data, "interface/scrollbar_decrease.tga", WriteTGA(scrollStrip(1), {32, false, false})) &&
                     Save(data, "interface/scrollbar_increase.tga", WriteTGA(scrollStrip(2), {32, false, false})) &&
                     Save(data, "interface/scrollbar_slider.tga", WriteTGA(scrollStrip(3), {32, false, false})) &&
                     Save(data, "interface/scrollbar_track.tga", WriteTGA(scrollStrip(0), {32, false, false})) &&
                     Save(data, "interface/listbox_background.tga", WriteTGA(listBackground, {32, false, false})) &&
                     SaveText(data / ".." / "tests" / "fixtures" / "gui" / "scroll.gui", scroll) &&
                     SaveText(data / ".." / "tests" / "fixtures" / "gui" / "text.gui", text) &&
                     SaveText(data / ".." / "tests" / "fixtures" / "gui" / "buttons.gui", buttons) &&
                     SaveText(data / ".." / "tests" / "fixtures" / "gui" / "lists.gui", lists) &&
                     SaveText(data / "interface" / "temp_frontend.gui", frontend) &&
                     SaveText(data / "interface" / "credits.txt", credits) &&
                     SaveText(data / "interface" / "frontend.gfx", frontendGfx) &&
                     SaveStartText(data / "localisation" / "frontend.csv", frontendCsv) && WriteInGameGui(data);
  return saved ? 0 : 1;
}
} // namespace

namespace
{
// One loading picture: a vertical gradient between two colours with a lighter band across its middle, so
// that the pictures tell apart on screen and in a golden image.
SPicture LoadingPicture(uint32_t top, uint32_t bottom)
{
  SPicture picture(256, 128);
  for (uint32_t y = 0; y < picture.height; ++y)
  {
    // Starts as opaque black, and the loop below puts the three colour bytes into it one at a
    // time. The alpha bytes of top and bottom are not read.
    uint32_t colour = 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8)
    {
      const uint32_t a = (top >> shift) & 0xFF;
      const uint32_t b = (bottom >> shift) & 0xFF;
      // Weighs the two colours by the row, with 127 as the last one: row 0 is exactly top and row
      // 127 exactly bottom. Between 32 and 16 row 63 gives (32 × 64 + 16 × 63) / 127 = 24.
      uint32_t channel = (a * (127 - y) + b * y) / 127;
      // The band covers the sixteen middle rows, 56 to 71. The limit of 255 matters because a
      // larger sum would run over into the next channel when it is shifted into place.
      if (y >= 56 && y < 72)
        channel = std::min<uint32_t>(255, channel + 48);
      colour |= channel << shift;
    }
    for (uint32_t x = 0; x < picture.width; ++x)
      picture.At(x, y) = colour;
  }
  return picture;
}

// The sample world's loading screens under gfx/loadingscreens/ and their texts in localisation/loading.csv.
// A deterministic value in 0 to 255 for a texel: the noise of the map's sample textures.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
  // The products are meant to overflow: unsigned numbers wrap at 32 bits by the rules of the
  // language, so the same x, y and seed give the same value on every run and machine. A random
  // generator from the library or signed numbers would not promise that. The shifts mix the high
  // bits into the low ones, of which the last eight are returned.
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (h ^ (h >> 16)) & 0xFF;
}

// The value goes into all three colour bytes without a limit, so it must be 255 at most; more
// would spill into the byte above. The alpha is opaque unless given.
uint32_t Grey(uint32_t value, uint32_t alpha = 0xFF) { return alpha << 24 | value << 16 | value << 8 | value; }

// Noise smoothed over 4 x 4 cells, so that it reads as a texture rather than as grain; it wraps at the sides.
SPicture SmoothNoise(uint32_t size, uint32_t seed, uint32_t low, uint32_t high)
{
  SPicture picture(size, size);
  // The noise has one value for each cell of four texels. The size should be a multiple of 4, so
  // that the last cell is whole, and at least 4, since the cells' count is used as a divisor
  // below.
  const uint32_t cells = size / 4;
  for (uint32_t y = 0; y < size; ++y)
    for (uint32_t x = 0; x < size; ++x)
    {
      // How far the texel lies inside its cell: 0, 0.25, 0.5 or 0.75. At 0 the value is the cell's
      // own, and the next cell begins where this one would reach 1.
      const float fx = static_cast<float>(x % 4) / 4.0f;
      const float fy = static_cast<float>(y % 4) / 4.0f;
      const uint32_t cx = x / 4;
      const uint32_t cy = y / 4;
      // The value at a cell's corner. The modulo makes the corner after the last one the first
      // again: in a picture of 64 the texel x = 63 lies in cell 15 and blends towards cell 0, so
      // that copies side by side join without a seam.
      auto at = [&](uint32_t i, uint32_t j) { return static_cast<float>(Hash(i % cells, j % cells, seed)); };
      // Blends along x on the upper and the lower edge of the cell, then between those two along
      // y. Each step stays between the values it starts from, so the result lies within 0 to 1
      // after the division.
      const float top = at(cx, cy) + (at(cx + 1, cy) - at(cx, cy)) * fx;
      const float bottom = at(cx, cy + 1) + (at(cx + 1, cy + 1) - at(cx, cy + 1)) * fx;
      const float value = (top + (bottom - top) * fy) / 255.0f;
      // Stretches the noise over low to high, both included. high must not be below low, as the
      // difference is unsigned; 96 and 160 give greys around 128.
      picture.At(x, y) = Grey(low + static_cast<uint32_t>(value * static_cast<float>(high - low)));
    }
  return picture;
}

// One 64 x 64 tile of a terrain colour: the colour varied by noise, with a pattern of its own per terrain (rows
// of trees, ridges, a grid of streets); the far sheet keeps only the colour and a faint grain.
void DrawTile(SPicture& sheet, uint32_t tile, uint32_t colour, int pattern, bool far)
{
  // Draws into the 64 columns of the sheet that belong to the tile, so the sheet must be at least
  // (tile + 1) × 64 wide. One shade is worked out for each texel and added to all three channels,
  // which changes the brightness and leaves the tint nearly alone.
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
    {
      // The grain lies between -20 and 19 in the near sheet and between -6 and 5 in the far one.
      // The tile's number is part of the seed, so two tiles do not share their grain.
      int shade = static_cast<int>(Hash(x, y, tile + 1) % (far ? 12 : 40)) - (far ? 6 : 20);
      if (!far)
        switch (pattern)
        {
        case 1: // woods: round crowns
          // Darkens discs of a radius just under 3 in a grid of 8. For the first half of a cell
          // the unsigned difference wraps below 0, but its square comes out right modulo 2 to the
          // 32nd: for x % 8 = 2 it is (-2)² = 4. The comparison is made before the ?:, so 30 or 0
          // is taken off.
          shade -= ((x % 8) - 4) * ((x % 8) - 4) + ((y % 8) - 4) * ((y % 8) - 4) < 9 ? 30 : 0;
          break;
        case 2: // highland: long ridges
          shade += (x + 2 * y) % 16 < 3 ? 25 : 0;
          break;
        case 3: // peaks: sharp ridges
          // Light stripes along one diagonal and dark ones along the other, the light ones winning
          // where they cross. The 64 added before y is taken off keeps the unsigned sum from going
          // below 0, as y is 63 at most.
          shade += (x + y) % 12 < 2 ? 45 : ((x + 64 - y) % 12 < 2 ? -30 : 0);
          break;
        case 4: // town: streets
          // Streets two texels wide, sixteen apart on both axes. 64 is a multiple of 16, so the
          // grid goes on unbroken from one town tile to the next.
          shade += x % 16 < 2 || y % 16 < 2 ? -50 : 0;
          break;
        case 5: // dunes: waves
          // The waves are three rows thick and ten apart, and their start moves by 0, 1 or 2 rows
          // from one strip of 8 columns to the next, which breaks them into steps.
          shade += (y + (x / 8) % 3) % 10 < 3 ? 20 : 0;
          break;
        // Patterns 0 and 6, the first and the last of the tiles, come here and have grain alone.
        default:
          break;
        }
      // The sum is made signed and limited to a byte, since grain and pattern together may lead
      // below 0 or above 255 in a channel that is already dark or bright.
      auto channel = [shade](uint32_t value)
      { return static_cast<uint32_t>(std::clamp(static_cast<int>(value) + shade, 0, 255)); };
      sheet.At(tile * 64 + x, y) =
          0xFF000000 | channel(colour >> 16 & 0xFF) << 16 | channel(colour >> 8 & 0xFF) << 8 | channel(colour & 0xFF);
    }
}

// The map's terrain textures under map/terrain/: the sheets of terrain tiles (one a land terrain of the sample
// world's terrain.txt, in the order of their priorities), the border ramps, the colour maps, the noise, stripes
// and the coast textures.
int WriteTerrain(const std::filesystem::path& data)
{
  bool saved = true;
  // Every texture of this method goes through here. Save works below gfx/, so ../ leads out of it
  // to map/terrain/. A failure is remembered in saved, and the remaining textures are written all
  // the same.
  const auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes)
  { saved = Save(data, "../map/terrain/" + name, bytes) && saved; };
  const auto dds = [](const SPicture& picture) { return WriteDDS(Single(D3DFMT_A8R8G8B8, picture)); };

  // grassland, woods, highland, peaks, town, dunes, tundra.
  const uint32_t tiles[] = {0xFF8CC85A, 0xFF287828, 0xFFA08C5A, 0xFF786E64, 0xFFB4A0A0, 0xFFE6D278, 0xFFE6F0FA};
  // Counted from the list, so that the width of the sheets and of the normal map follows when a
  // terrain is added. Its place in the list is also the number of its pattern in DrawTile.
  constexpr uint32_t TILE_COUNT = sizeof(tiles) / sizeof(tiles[0]);
  // Draws the two sheets from the same colours in the same order, so a tile has the same place in
  // both. The far one leaves out the patterns and goes to texturesheet2.tga.
  for (const bool far : {false, true})
  {
    SPicture sheet(TILE_COUNT * 64, 64);
    for (uint32_t t = 0; t < TILE_COUNT; ++t)
      DrawTile(sheet, t, tiles[t], static_cast<int>(t), far);
    save(far ? "texturesheet2.tga" : "texturesheet.tga", WriteTGA(sheet, {32, false, false}));
  }
  // Laid out as the sheets, a flat normal for every tile.
  SPicture bump(TILE_COUNT * 64, 64, 0xFF8080FF);
  save("texturesheetbump.dds", dds(bump));

  // The border ramps: opaque over the middle of the ramp, narrower the farther the camera.
  const float halfWidths[4] = {0.5f, 0.35f, 0.22f, 0.12f};
  // Four ramps of 64 × 4, the same in all four rows. They differ in how much of their width is
  // covered, from nearly all of it in the first to about a quarter in the last.
  for (int level = 0; level < 4; ++level)
  {
    SPicture ramp(64, 4);
    for (uint32_t x = 0; x < 64; ++x)
    {
      // The distance from the middle of the ramp in shares of its width, from nearly 0 to nearly
      // 0.5.
      const float distance = std::abs((static_cast<float>(x) + 0.5f) / 64.0f - 0.5f);
      // The ramp is full until 0.08 before its half width and fades to 0 there. At level 3 it is
      // full up to a distance of 0.04 and gone at 0.12. The factor of 0.8 comes after the limit,
      // so the most that is stored is 204 and the border never hides the map below it.
      const float alpha = std::clamp((halfWidths[level] - distance) / 0.08f, 0.0f, 1.0f) * 0.8f;
      for (uint32_t y = 0; y < 4; ++y)
        ramp.At(x, y) = Grey(0x20, static_cast<uint32_t>(alpha * 255.0f + 0.5f));
    }
    // The first file has no number and the others count from 2: borders.tga, borders2.tga,
    // borders3.tga and borders4.tga.
    save(level == 0 ? std::string("borders.tga") : "borders" + std::to_string(level + 1) + ".tga",
         WriteTGA(ramp, {32, false, false}));
  }

  // The colour maps over the whole map (the sample map's size): base mid-grey (the shader doubles it), the graphical tint cooler to
  // the north, the political look almost white, the water a deep blue that lightens to the south.
  SPicture base(128, 64);
  SPicture colour(128, 64);
  SPicture political(128, 64);
  SPicture water(128, 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 128; ++x)
    {
      // A little noise from 0 to 15 that the base and the political map share, the latter at half
      // its strength. Their greys run from 120 to 135 and from 240 to 247.
      const uint32_t grain = Hash(x, y, 7) % 16;
      base.At(x, y) = Grey(120 + grain);
      // Falls from 31 in the top row to 0 at the bottom. The tint goes from (204, 213, 236) in the
      // north to (235, 228, 205) in the south, each channel well within its byte. The water uses y
      // itself and so grows lighter the other way.
      const uint32_t north = (63 - y) / 2;
      colour.At(x, y) = 0xFF000000 | (235 - north) << 16 | (228 - north / 2) << 8 | (205 + north);
      political.At(x, y) = Grey(240 + grain / 2);
      water.At(x, y) = 0xFF000000 | (30 + y / 4) << 16 | (60 + y / 2) << 8 | (150 + y / 2);
    }
  save("base.dds", dds(base));
  save("colormap.dds", dds(colour));
  save("colormap_political.dds", dds(political));
  save("colormap_water.dds", dds(water));

  // The first noise uses the whole range of greys, the overlay a narrow one around the middle.
  // Their seeds differ, so the two do not show the same spots.
  save("noise_test2.dds", dds(SmoothNoise(64, 11, 0, 255)));
  save("map_overlay_tile.dds", dds(SmoothNoise(64, 23, 96, 160)));
  SPicture stripes(16, 16);
  // Diagonal stripes four texels wide. The pattern repeats after 8, and 16 is a multiple of that,
  // so the tile joins up with itself on all sides.
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x)
      stripes.At(x, y) = Grey((x + y) % 8 < 4 ? 255 : 0);
  save("stripes.dds", dds(stripes));

  // The coasts: a dark line along the edge of the straight texture and along the diagonal of the other; the sea's
  // normals flat with a faint swell.
  SPicture straight(64, 64);
  SPicture diagonal(64, 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
    {
      // Both lines start with an alpha of 160 and fade out, the straight one from row 0 to about
      // row 19 (0.3 of 64), the diagonal one to about 13 texels on either side of x = y (0.2 of
      // 64). The grey is the same all over.
      const float edge = static_cast<float>(y) / 64.0f;
      const float across = std::abs(static_cast<float>(x) - static_cast<float>(y)) / 64.0f;
      straight.At(x, y) = Grey(0x30, static_cast<uint32_t>(std::clamp(1.0f - edge / 0.3f, 0.0f, 1.0f) * 160.0f));
      diagonal.At(x, y) = Grey(0x30, static_cast<uint32_t>(std::clamp(1.0f - across / 0.2f, 0.0f, 1.0f) * 160.0f));
    }
  save("water_borders.dds", dds(straight));
  save("water_diag_borders.dds", dds(diagonal));
  SPicture normals(64, 64);
  // Only the red byte varies, from 0x80 to 0x8F, and it does so in squares of 4 × 4 because the
  // coordinates are divided before the hash. Green and blue stay at the values of a flat normal.
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
      normals.At(x, y) = 0xFF000000 | (0x80 + Hash(x / 4, y / 4, 31) % 16) << 16 | 0x80 << 8 | 0xFF;
  save("sea_normal.dds", dds(normals));

  // The shore waves (the beach effect): a white foam whose alpha the mask fades across the wave, the surf
  // gradient along it and the outline seen from far above.
  SPicture foam(64, 64);
  SPicture mask(64, 64);
  SPicture surf(64, 64);
  SPicture outline(64, 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
    {
      // across goes down the picture and along over it, both taken at the texel's centre. The mask
      // fades from the first row to the last; the surf is one full turn of a sine over the width,
      // so it repeats without a step; the outline fills the twelve rows 26 to 37, the middle
      // fifth.
      const float across = (static_cast<float>(y) + 0.5f) / 64.0f;
      const float along = (static_cast<float>(x) + 0.5f) / 64.0f;
      foam.At(x, y) = Grey(230 + Hash(x, y, 41) % 26, 200);
      mask.At(x, y) = Grey(0xFF, static_cast<uint32_t>(std::clamp(1.0f - across, 0.0f, 1.0f) * 255.0f));
      surf.At(x, y) = Grey(0xFF, static_cast<uint32_t>((0.5f + 0.5f * std::sin(along * 6.2831853f)) * 255.0f));
      outline.At(x, y) = Grey(0xFF, std::abs(across - 0.5f) < 0.1f ? 0xFF : 0x00);
    }
  // The rivers: the body in four bands of its v (one a segment style), a light streak down the middle and banks
  // that fade out at its edges; the ripples the flow moves downstream; the mouths, one 128-texel cell each, a
  // fan that widens and fades into the sea.
  SPicture body(64, 64);
  SPicture ripples(64, 64);
  SPicture mouths(256, 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x)
    {
      // 0 in the middle of the river and close to 1 at both banks. The streak takes the inner 0.3
      // of it, and the band, y / 16, is 0 to 3 and adds 10 to the red for each segment style.
      const float across = std::abs((static_cast<float>(x) + 0.5f) / 32.0f - 1.0f);
      const uint32_t band = y / 16;
      const uint32_t streak = across < 0.3f ? 60 : 0;
      // The shift binds tighter than & and & tighter than |, so the alpha is shifted to the top,
      // masked there and then joined with the colour. The body is opaque up to a third of the way
      // to the bank and falls from there to about a fifth at the edge. The reddest texel has 40 +
      // 60 + 30 = 130, so no channel overflows.
      body.At(x, y) = 0xFF000000 & static_cast<uint32_t>(std::clamp(1.4f - across * 1.2f, 0.0f, 1.0f) * 255.0f) << 24 |
                      (40 + streak + band * 10) << 16 | (90 + streak) << 8 | (170 + streak / 2);
      ripples.At(x, y) = Grey(static_cast<uint32_t>((0.5f + 0.5f * std::sin((static_cast<float>(y) + 0.3f * static_cast<float>(x)) *
                                                                          0.4f)) * 255.0f));
    }
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 256; ++x)
    {
      // Fades downwards and towards both sides at once, as the two shares are multiplied. Near the
      // middle of the top row the product is above 1, so the limit is needed before it becomes a
      // byte. x % 128 starts the fan again in the second cell, which is tinted 30 lighter.
      const float along = (static_cast<float>(y) + 0.5f) / 64.0f;
      const float across = std::abs((static_cast<float>(x % 128) + 0.5f) / 64.0f - 1.0f);
      const float alpha = std::clamp((1.0f - along) * (1.2f - across), 0.0f, 1.0f);
      const uint32_t tint = x < 128 ? 0 : 30;
      mouths.At(x, y) = static_cast<uint32_t>(alpha * 255.0f) << 24 | (50 + tint) << 16 | (100 + tint) << 8 | 180;
    }
  save("river_body.tga", WriteTGA(body, {32, false, false}));
  save("river_movement.tga", WriteTGA(ripples, {32, false, false}));
  save("river_exit.dds", dds(mouths));

  save("shore.tga", WriteTGA(foam, {32, false, false}));
  save("shore_alpha.tga", WriteTGA(mask, {32, false, false}));
  save("shore_alpha_gradient.tga", WriteTGA(surf, {32, false, false}));
  save("shore_alpha_outline.tga", WriteTGA(outline, {32, false, false}));

  // The tree kinds of map/trees.txt, 32 x 64 with a clear background: a round oak, a pointed pine and a palm,
  // each on a brown trunk.
  const auto tree = [](uint32_t leaves, int shape)
  {
    // Draws one kind by its shape number: 0 the round crown, 1 the pointed one, and any other the
    // palm. What belongs to neither crown nor trunk stays fully clear.
    SPicture picture(32, 64, 0x00000000);
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 32; ++x)
      {
        // Measured from the trunk's middle line, which lies between columns 15 and 16, and from
        // the lowest row upwards, as y counts downwards.
        const float dx = static_cast<float>(x) - 15.5f;
        const float up = 63.0f - static_cast<float>(y);
        // The round crown is a disc of radius 15 at a height of 38. The pointed one narrows from
        // nearly the full width above 12 to nothing at 62. The palm's is an arc that bends up
        // towards its ends and gets thinner there. The trunk reaches into each of them, and the
        // crown is tested first and covers it.
        bool crown = false;
        if (shape == 0)
          crown = dx * dx + (up - 38.0f) * (up - 38.0f) < 15.0f * 15.0f;
        else if (shape == 1)
          crown = up > 12.0f && std::abs(dx) < (62.0f - up) * 0.32f;
        else
          crown = up > 40.0f && std::abs(up - 50.0f - std::abs(dx) * 0.35f) < 4.0f + (15.0f - std::abs(dx)) * 0.2f;
        const bool trunk = std::abs(dx) < (shape == 2 ? 1.5f : 2.5f) && up < (shape == 2 ? 50.0f : 26.0f);
        // Darkens the leaves by up to 23 in green and 11 in red and blue. This is an unsigned
        // subtraction with no limit, so each leaf colour must be at least that bright in its
        // channels; the lowest now is the red 0x28 = 40 of the pine. A darker one would wrap and
        // disturb the other channels.
        const uint32_t grain = Hash(x, y, 41 + static_cast<uint32_t>(shape)) % 24;
        if (crown)
          picture.At(x, y) = 0xFF000000 | (((leaves >> 16) & 0xFF) - grain / 2) << 16 |
                             (((leaves >> 8) & 0xFF) - grain) << 8 | ((leaves & 0xFF) - grain / 2);
        else if (trunk)
          picture.At(x, y) = 0xFF000000 | (90 - grain / 2) << 16 | (60 - grain / 2) << 8 | 30;
      }
    return picture;
  };
  save("oak.dds", dds(tree(0x3C8C32, 0)));
  save("pine.dds", dds(tree(0x28643C, 1)));
  save("palm.dds", dds(tree(0x50A03C, 2)));
  return saved ? 0 : 1;
}

int WriteLoading(const std::filesystem::path& data)
{
  // The upper and the lower colour of each picture. The number in the file's name counts from 1,
  // so the first pair gives loading_1.dds.
  const uint32_t colours[3][2] = {{0xFF203040, 0xFF101820}, {0xFF402818, 0xFF201008}, {0xFF183820, 0xFF081808}};
  bool saved = true;
  for (int picture = 0; picture < 3; ++picture)
    saved = Save(data, "loadingscreens/loading_" + std::to_string(picture + 1) + ".dds",
                 WriteDDS(Single(D3DFMT_A8R8G8B8, LoadingPicture(colours[picture][0], colours[picture][1])))) &&
            saved;
  // Key and text of each row, written out as in the front end's table: without quotes, so no text
  // may hold a semicolon. Two of the texts end in a blank, which is kept in the file.
  const char* rows[][2] = {
      {"LOAD_GFX", "Loading map graphics..."},
      {"CREATING_BORDERS", "Creating borders..."},
      {"CREATING_TEXTS", "Creating texts..."},
      {"CREATING_RIVERS", "Creating rivers..."},
      {"CREATING_THE_WORLD", "Creating the world..."},
      {"MAP_PROPERLY_INIT", "Map initialised."},
      {"CREATE_WAVES", "Creating waves..."},
      {"quotes_max", "5"},
      {"loading_quote_1", "A map is not the territory, but it is the best place to start a war."},
      {"loading_quote_2", "Supply lines win campaigns long after the parades are over."},
      {"loading_quote_3", "Every river is a border until an engineer decides otherwise."},
      {"loading_quote_4", "The weather has never signed a treaty."},
      {"LOADING_MAP_SPRITES", "Loading map sprites..."},
      {"LOADING_GUI_DEF", "Loading interface..."},
      {"LOADING_DATABASES", "Loading databases..."},
      {"INIT_MAP_LOGIC", "Reading the map..."},
      {"LOADING_DATABASES2", "Loading more databases..."},
      {"LOADING_HISTORY", "Loading history..."},
      {"LOAD_EVENTS", "Loading events..."},
      {"LOADING_SOUNDS", "Loading sounds..."},
      {"CREATING_CHKSUM", "Checking the files..."},
      {"CREATING_PROVINCE", "Creating provinces..."},
      {"ADAPTING_HISTORY", "Adapting the history..."},
      {"ADAPTING_HISTORY_COUNTRY", "Adapting the history of "},
      {"ADAPTING_PROVDATA", "Adapting the provinces..."},
      {"SETTING_CCACHE", "Setting up the information caches..."},
      {"SETTING_SUPPLY", "Setting up the supply..."},
      {"SETTING_WEATHER", "Setting up the weather..."},
      {"SETTING_INTEL", "Setting up the intelligence..."},
      {"SETTING_SUPPLY2", "Distributing the supplies "},
      {"SETTING_THEATRES", "Setting up the theatres..."},
      {"STARTING_GAME", "Starting the game..."},
      {"AUTOSAVING", "Saving..."},
      {"MAP_SAVED", "Map look saved."},
      {"PROC_FLAGS", "Processing flags..."},
      {"LOAD_FLAGS", "Loading flags..."},
  };
  std::string csv = "#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;PORTUGESE;"
                    "RUSSIAN;FINNISH;\r\n";
  // As in WriteGui, the one text fills all thirteen language columns, as many as the head line
  // names.
  for (const auto& row : rows)
  {
    csv += row[0];
    for (int language = 0; language < 13; ++language)
      csv += std::string(";") + row[1];
    csv += ";\r\n";
  }
  // Unlike frontend.csv this table is written anew on each run, so texts changed by hand in the
  // file are lost; they belong in the rows above.
  saved = SaveText(data / "localisation" / "loading.csv", csv) && saved;
  return saved ? 0 : 1;
}
} // namespace

// The alert icons: a strip of seventeen 28 x 28 frames, one per alert kind, each a square in the kind's colour with
// a white rim and as many white bars as the kind's number in fives (bars) and ones (dots); and the banner under them.
int WriteAlerts(const std::filesystem::path& data)
{
  // KINDS sets the length of the strip and of the colour list. The sprite type in the text below
  // says noOfFrames = 17 in plain text and has to be changed along with it.
  constexpr uint32_t SIZE = 28;
  constexpr uint32_t KINDS = 17;
  constexpr uint32_t COLOURS[KINDS] = {0xFFB02020, 0xFF2060B0, 0xFFB07020, 0xFF808080, 0xFF6030A0, 0xFFC0A020,
                                       0xFF9A3A3A, 0xFF3A8A3A, 0xFF2A7A8A, 0xFF2A4A8A, 0xFF707070, 0xFFA02070,
                                       0xFF4A6A2A, 0xFFB05A20, 0xFF205A5A, 0xFF5A5A20, 0xFF8A2020};
  SPicture strip(SIZE * KINDS, SIZE, 0x00000000);
  // x and y run from 1 to 26, so each icon keeps a clear texel at its edge and two neighbours
  // never touch in the strip.
  for (uint32_t kind = 0; kind < KINDS; ++kind)
    for (uint32_t y = 1; y < SIZE - 1; ++y)
      for (uint32_t x = 1; x < SIZE - 1; ++x)
      {
        const bool rim = x < 3 || y < 3 || x >= SIZE - 3 || y >= SIZE - 3;
        // Counted from 1, so that the first kind has a mark too. The last kind is 17 = 3 × 5 + 2
        // and shows three bars at x 5-6, 9-10 and 13-14 with two dots under the first two of them.
        const uint32_t number = kind + 1;
        // Bars of fives on the upper half, dots of ones below.
        const bool bar = y >= 6 && y < 12 && (x - 5) % 4 < 2 && (x - 5) / 4 < number / 5 && x >= 5;
        // x - 5 wraps for the columns left of 5, and the test x >= 5 rules those out whatever the
        // wrapped number gives. The remainder is 4 at most, so the dots end at x = 18. Multiples
        // of five have no dots.
        const bool dot = y >= 16 && y < 20 && x >= 5 && (x - 5) % 4 < 2 && (x - 5) / 4 < number % 5;
        strip.At(kind * SIZE + x, y) = rim || bar || dot ? 0xFFFFFFFF : COLOURS[kind];
      }
  // Leaves two clear texels at both ends and has a dark line along the top and the bottom. It is
  // as wide as an icon, and the window below places it at y = 29, so it ends at 35 of 36.
  SPicture banner(SIZE, 6, 0x00000000);
  for (uint32_t y = 0; y < 6; ++y)
    for (uint32_t x = 2; x < SIZE - 2; ++x)
      banner.At(x, y) = y == 0 || y == 5 ? 0xFF101010 : 0xFFE0C040;
  bool saved = Save(data, "interface/alert_icons.tga", WriteTGA(strip, {32, false, false}));
  saved = Save(data, "interface/alert_banner.tga", WriteTGA(banner, {32, false, false})) && saved;
  const std::string gfx =
      "# The alert icons over the map and their banner; written by kestrel_gfxgen --alerts.\r\n"
      "spriteTypes = {\r\n"
      "\tspriteType = { name = \"GFX_alert_icons\" textureFile = \"gfx/interface/alert_icons.tga\" noOfFrames = 17 "
      "loadType = \"INGAME\" }\r\n"
      "\tspriteType = { name = \"GFX_alert_banner\" textureFile = \"gfx/interface/alert_banner.tga\" loadType = "
      "\"INGAME\" }\r\n"
      "}\r\n";
  // The step of 32 from one icon to the next is the icon's 28 and a gap of 4. The sprite names are
  // those of the types in the text above.
  const std::string gui =
      "# The alert icons' row over the map: where it starts, the step between two icons, and the window of one icon.\r\n"
      "# Written by kestrel_gfxgen --alerts; element names are what the alert manager looks up.\r\n"
      "guitypes = {\r\n"
      "\tpositionType = { name = \"alerticon_startposition\" position = { x = 300 y = 64 } }\r\n"
      "\tpositionType = { name = \"alerticon_offset\" position = { x = 32 y = 0 } }\r\n"
      "\twindowType = {\r\n"
      "\t\tname = \"alerticon_window\"\r\n"
      "\t\tposition = { x = 0 y = 0 }\r\n"
      "\t\tsize = { x = 28 y = 36 }\r\n"
      "\t\tguiButtonType = { name = \"alerticon\" quadTextureSprite = \"GFX_alert_icons\" position = { x = 0 y = 0 } }\r\n"
      "\t\ticonType = { name = \"alerticon_banner\" spriteType = \"GFX_alert_banner\" position = { x = 0 y = 29 } }\r\n"
      "\t}\r\n"
      "}\r\n";
  // Both texts are written only where the files do not exist, while the two pictures above are
  // replaced on each run. A new number of frames thus reaches the strip but not an alerts.gfx that
  // is already there.
  saved = SaveStartText(data / "interface" / "alerts.gfx", gfx) && saved;
  saved = SaveStartText(data / "interface" / "alerts.gui", gui) && saved;
  return saved ? 0 : 1;
}

// An option is recognised only together with exactly one folder, and its writer's result becomes
// the exit code: 0 when all was written, 1 when something failed. Without an option the one
// argument is the folder of the texture tests, and the rest of the method fills it. Anything else
// prints the usage and gives 2.
int main(int argc, char** argv)
{
  if (argc == 3 && std::string(argv[1]) == "--terrain")
    return WriteTerrain(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--loading")
    return WriteLoading(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--gui")
    return WriteGui(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--models")
    return WriteModels(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--fonts")
    return WriteFonts(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--flags")
    return WriteFlags(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--counters")
    return WriteCounters(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--arrows")
    return WriteArrows(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--alerts")
    return WriteAlerts(argv[2]);
  // Reached by an option that none of the tests above knows, as well as by a wrong number of
  // arguments.
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: kestrel_gfxgen <folder> | kestrel_gfxgen --models <data folder> | kestrel_gfxgen --fonts <data folder> | kestrel_gfxgen --flags <data folder> | kestrel_gfxgen --counters <data folder> | kestrel_gfxgen --arrows <data folder> | kestrel_gfxgen --alerts <data folder> | kestrel_gfxgen --gui <data folder> | kestrel_gfxgen --loading <data folder> | kestrel_gfxgen --terrain <data folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  bool saved = true;
  // Every test file goes through here, so the method writes as many files as it can and reports a
  // failure at the end.
  const auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes)
  { saved = Save(folder, name, bytes) && saved; };

  const SPicture frames = FramesPicture();
  // The finished bytes are kept, not only saved, because the shortened copies further down are cut
  // from them. The options in braces are the bits a texel, run-length coding, and the first row at
  // the top.
  const std::vector<uint8_t> framesTga = WriteTGA(frames, {32, false, false});
  const std::vector<uint8_t> framesDxt3 = WriteDDS(Single(D3DFMT_DXT3, frames));
  save("frames.tga", framesTga);
  save("frames_dxt3.dds", framesDxt3);
  // The strip in DXT1, whose one bit of alpha the sprite types refuse for their hit test.
  save("frames_dxt1.dds", WriteDDS(Single(D3DFMT_DXT1, frames)));
  const SPicture bordered = BorderedFrames();
  save("bordered.tga", WriteTGA(bordered, {32, false, false}));
  save("bordered_dxt3.dds", WriteDDS(Single(D3DFMT_DXT3, bordered)));
  // 8 × 8 with only its first column opaque.
  SPicture column(8, 8, 0x000000FF);
  // Column 0 becomes opaque and keeps the blue of the rest, so the picture shows its one visible
  // column by alpha alone.
  for (uint32_t y = 0; y < 8; ++y)
    column.At(0, y) = 0xFF0000FF;
  save("column.tga", WriteTGA(column, {32, false, false}));
  // A strip with nothing to see: every alpha 0.
  save("clear.tga", WriteTGA(SPicture(FRAMES * FRAME_WIDTH, FRAME_HEIGHT, 0x00FFFFFF), {32, false, false}));

  // A TGA file and a DDS file of the same name that differ in size and colour.
  save("a.tga", WriteTGA(SPicture(8, 8, 0xFFFF0000), {32, false, false}));
  // 16 × 4 in blue against the 8 × 8 in red of a.tga, so that size and colour each tell which of
  // the two was read. The bytes are also the sound file from which most of the damaged DDS files
  // below are made.
  const std::vector<uint8_t> aDds = WriteDDS(Single(D3DFMT_A8R8G8B8, SPicture(16, 4, 0xFF0000FF)));
  save("a.dds", aDds);

  // Each format gets two files from one picture: the DDS and, as an uncompressed TGA, the texels
  // it should decode to. They can be compared exactly, since DxtSource uses nothing but what the
  // format holds.
  for (const auto& [format, name] : {std::pair{D3DFMT_DXT1, "dxt1"}, {D3DFMT_DXT3, "dxt3"}, {D3DFMT_DXT5, "dxt5"}})
  {
    const SPicture source = DxtSource(format);
    save(std::string(name) + "_source.tga", WriteTGA(source, {32, false, true}));
    save(std::string(name) + ".dds", WriteDDS(Single(format, source)));
  }

  // 24 bits, run-length, first row at the top: runs and raw stretches.
  SPicture runs(6, 3);
  // The rows mix what run-length coding can meet: row 0 has a run of three, a single texel and a
  // run of two, row 1 has no two neighbours alike, and row 2 has a run of five before a single
  // one. The alphas are all 0xFF because 24 bits have no room for them.
  const uint32_t rows[3][6] = {{0xFF102030, 0xFF102030, 0xFF102030, 0xFF405060, 0xFF708090, 0xFF708090},
                               {0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C},
                               {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}};
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 6; ++x)
      runs.At(x, y) = rows[y][x];
  save("rle24.tga", WriteTGA(runs, {24, true, true}));

  // A8B8G8R8 with its full chain of levels, one colour per level.
  SDdsImage mips{D3DFMT_A8B8G8R8, D3DRTYPE_TEXTURE, {}};
  // Each colour has three different channels, so red and blue in the wrong order show at once in
  // A8B8G8R8. The alphas differ as well, from 0xFF down to 0.
  const uint32_t levelColours[4] = {0xFF112233, 0x80445566, 0x40778899, 0x00AABBCC};
  // Halves the size for each level: 8 × 4, 4 × 2, 2 × 1 and 1 × 1. The max is needed for the last
  // one, where 4 >> 3 is 0.
  for (uint32_t level = 0; level < 4; ++level)
    mips.levels.push_back({SPicture(8u >> level, std::max(1u, 4u >> level), levelColours[level])});
  save("mips.dds", WriteDDS(mips));

  // A cube map of 8 × 8 faces with two levels in X8R8G8B8, each face and level its own colour.
  SDdsImage sky{D3DFMT_X8R8G8B8, D3DRTYPE_CUBETEXTURE, {{}, {}}};
  // The image starts with two empty levels and each turn adds one face to both, so the faces keep
  // the same order in each. The face's number is in the red byte of the large level and in the
  // green of the small one, up to 5 × 40 = 200.
  for (uint32_t face = 0; face < 6; ++face)
  {
    sky.levels[0].push_back(SPicture(8, 8, 0xFF000000u | (face * 40) << 16 | 0x80));
    sky.levels[1].push_back(SPicture(4, 4, 0xFF000000u | (face * 40) << 8 | 0x08));
  }
  save("sky.dds", WriteDDS(sky));

  // A DXT3 volume of 8 × 8 × 4 with two levels, each slice its own colour and alpha.
  SDdsImage fog{D3DFMT_DXT3, D3DRTYPE_VOLUMETEXTURE, {{}, {}}};
  // The alphas are 51, 119, 187 and 255, multiples of 17 that DXT3 keeps. The shift moves the full
  // byte from red to green to blue, and the fourth slice is red again, told from the first by its
  // alpha.
  for (uint32_t slice = 0; slice < 4; ++slice)
    fog.levels[0].push_back(SPicture(8, 8, (slice * 4 + 3) * 17u << 24 | 0xFF0000u >> (8 * (slice % 3))));
  // A volume halves its depth along with its width and height, so the second level has two slices
  // of 4 × 4.
  for (uint32_t slice = 0; slice < 2; ++slice)
    fog.levels[1].push_back(SPicture(4, 4, 0xFFFFFFFFu));
  save("fog-VOLUME.dds", WriteDDS(fog));

  // Damaged files.
  save("truncated_frames.tga", Cut(framesTga, framesTga.size() - 100));
  // Half of the file still holds the whole header, 128 bytes in a DDS file of this kind, and ends
  // in the middle of the texels. The header thus promises more than there is.
  save("truncated_dxt3.dds", Cut(framesDxt3, framesDxt3.size() / 2));
  // The first four bytes of a DDS file are "DDS" and a blank. Only the blank is changed, so a
  // reader that compares just three letters would take the file.
  std::vector<uint8_t> wrongMagic = aDds;
  wrongMagic[3] = 'X';
  save("wrongmagic.dds", wrongMagic);
  std::vector<uint8_t> unknownFormat = aDds; // 16-bit red, green and blue in 5, 6 and 5 bits
  // Rewrites the pixel format in the header: at 80 its flags, here plain colour without alpha, at
  // 88 the bits a texel, and from 92 on the masks of red, green, blue and alpha. The texels behind
  // it stay the 32-bit ones.
  PutDword(unknownFormat, 80, 0x40);
  PutDword(unknownFormat, 88, 16);
  PutDword(unknownFormat, 92, 0xF800);
  PutDword(unknownFormat, 96, 0x07E0);
  PutDword(unknownFormat, 100, 0x001F);
  PutDword(unknownFormat, 104, 0);
  save("unknownformat.dds", unknownFormat);
  std::vector<uint8_t> wideDds = aDds;
  // The width is at offset 16 of the header. The texels remain those of a picture of 16 × 4, so
  // the claim of 40000 has nothing behind it.
  PutDword(wideDds, 16, 40000);
  save("wide40000.dds", wideDds);
  std::vector<uint8_t> wideTga = WriteTGA(SPicture(8, 8, 0xFFFF0000), {32, false, false});
  // A TGA header keeps the width in bytes 12 and 13, the low one first: 40000 is 0x9C40, so 0x40
  // and then 0x9C. The height and the texels stay those of 8 × 8.
  wideTga[12] = static_cast<uint8_t>(40000 & 0xFF);
  wideTga[13] = static_cast<uint8_t>(40000 >> 8);
  save("wide.tga", wideTga);
  std::vector<uint8_t> missingLevels = aDds; // claims four levels, holds one
  // The flags at offset 8 say which header fields count. 0x20000 is the one for the number of
  // levels, so both it and the number at offset 28 are set; the others stand for the fields a
  // plain texture fills in.
  PutDword(missingLevels, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8 | 0x20000);
  PutDword(missingLevels, 28, 4);
  save("missinglevels.dds", missingLevels);
  // The bytes of the plain 16 × 4 texture under a name with the ending of fog-VOLUME.dds, so that
  // the name and the header tell different things.
  save("flat-VOLUME.dds", aDds);
  return saved ? 0 : 1;
}
