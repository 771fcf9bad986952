// Our effect files and their parser. An effect file is GLSL 3.30 code shared by the vertex and the pixel
// stage, with technique blocks among it:
//
//   #include "common.fxh"
//   uniform mat4 WorldViewProjectionMatrix;
//   uniform vec4 Color = vec4(1.0, 1.0, 1.0, 1.0);
//   uniform sampler2D tex0;
//   VARYING vec2 v_TexCoord;
//   #ifdef VERTEX_STAGE
//   vec4 SpriteVS() { v_TexCoord = a_TexCoord0.xy; return WorldViewProjectionMatrix * a_Position; }
//   #endif
//   #ifdef PIXEL_STAGE
//   vec4 SpritePS() { return texture(tex0, v_TexCoord) * Color; }
//   #endif
//   technique up
//   {
//     pass p0 { vertex = SpriteVS; pixel = SpritePS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; }
//   }
//
// Includes: `#include "name"` (or <name>) anywhere outside comments, conditionals or not, is replaced by the
// file that the include callback answers for the name as written; includes may nest 16 deep.
//
// Parameters: the top-level `uniform` declarations, read here so that an effect has them before any
// program is built. Types: float, vec2-vec4, int, ivec2-ivec4, bool, bvec2-bvec4, mat2, mat3, mat4, and
// arrays of them (`name[N]`, N a number); sampler2D, the texture parameters: the n-th sampler declared reads
// texture unit n (at most 8). An initial value is a literal: a number, true or false, or a constructor of
// them (`vec4(1.0)`, `mat4(1.0)`); arrays and samplers take none. A name declared twice must have one type.
// Names beginning with "gl_", "a_", "k_" or "o_", and main, DeviceToGL and DeviceAlphaTest, belong to the
// runtime.
//
// Stages: the code is compiled for each stage with VERTEX_STAGE or PIXEL_STAGE defined, and VARYING
// defined as `out` in the vertex stage and `in` in the pixel stage. The vertex stage's inputs are the
// device's vertex parts by usage: vec4 a_Position, vec3 a_Normal, vec4 a_Diffuse, vec4 a_Specular, vec4
// a_TexCoord0 to a_TexCoord7, vec4 a_BlendWeight and vec4 a_BlendIndices (a part the vertex lacks reads 0, 0, 0,
// 1). A pass names two entry functions
// that take nothing: the vertex function answers the position in the device's clip space, the pixel
// function the colour. The runtime supplies `main`, which turns the position into OpenGL's conventions and
// runs the device's alpha test on the colour. Matrices arrive so that `M * v` is the device's v × M.
//
// Techniques, in file order: `technique NAME { pass [NAME] { vertex = F; pixel = G; STATE = VALUE; ... } }`.
// Pass states, names and values without regard to case: AlphaBlendEnable, ZEnable, ZWriteEnable and
// AlphaTestEnable (true or false); SrcBlend and DestBlend (Zero, One, SrcColor, InvSrcColor, SrcAlpha,
// InvSrcAlpha, DestAlpha, InvDestAlpha, DestColor, InvDestColor); CullMode (None, CW, CCW); AlphaFunc (Never,
// Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always); AlphaRef (0 to 255).
//
// Errors read "source(line): message", the source being the main file's name or the include's name as
// written.
#pragma once

#include "gfx/devicetypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr uint32_t MAX_EFFECT_SAMPLERS = 8;
constexpr int MAX_EFFECT_INCLUDE_DEPTH = 16;

enum class EEffectBaseType
{
  Float,
  Int,
  Bool,
  Texture,
};

struct SEffectParameter
{
  std::string name;
  // The type as written ("vec4").
  std::string typeName;
  EEffectBaseType base = EEffectBaseType::Float;
  // 1 × 1 for scalars, 1 × n for vectors, n × n for matrices, 1 × 1 for textures.
  uint32_t rows = 1;
  uint32_t columns = 1;
  // The array size; 0 for a parameter that is no array.
  uint32_t elements = 0;
  // The texture unit of a sampler; -1 for others.
  int32_t samplerUnit = -1;
  // The value before any is set: Words() four-byte words, float bits for float types, integers for int
  // and bool types (bool 0 or 1). Matrices are stored as the device's rows one after the other.
  std::vector<uint32_t> initial;

  uint32_t Components() const { return rows * columns; }
  uint32_t Words() const { return base == EEffectBaseType::Texture ? 0 : Components() * (elements == 0 ? 1 : elements); }
};

struct SEffectPass
{
  // Empty when the file gives none.
  std::string name;
  std::string vertexFunction;
  std::string pixelFunction;
  // In file order; a state named twice keeps its last value in its first place.
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
};

struct SEffectTechnique
{
  std::string name;
  std::vector<SEffectPass> passes;
};

struct SEffectSource
{
  // The GLSL code with the includes in place and the techniques blanked out; #line directives number each
  // line by its file (source 0 the main file, n the n-th include read).
  std::string code;
  std::vector<std::string> sourceNames;
  std::vector<SEffectParameter> parameters;
  std::vector<SEffectTechnique> techniques;

  size_t PassCount() const;
};

// Answers the bytes of an included file: the name as written and whether it was written <name>. False when
// there is no such file.
using EffectIncludeReader = std::function<bool(const std::string& name, bool system, std::string& bytes)>;

// Parses an effect file; false with the error line ("source(line): message") in `error`. `reader` may be
// empty when the file includes nothing.
bool ParseEffect(std::string_view text, const std::string& sourceName, const EffectIncludeReader& reader,
                 SEffectSource& effect, std::string& error);

// Turns the line positions of a GLSL compiler's log ("2:14(7): error: ...") into the sources' names
// ("shared.fxh(14): error: ..."); lines of other forms stay as they are.
std::string NameLogSources(const std::string& log, const std::vector<std::string>& sourceNames);
