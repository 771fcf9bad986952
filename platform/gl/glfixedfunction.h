// The device's fixed-function pipeline as generated GLSL programs, one per combination of the states that
// change the code (vertex parts, lighting and its lights' kinds, the texture stages), made on first use and
// kept. Everything else (matrices, colours, light values, the alpha test) goes in as uniforms.
#pragma once

#include "gfx/devicebase.h"
#include "gl/glshadercode.h"

#include <memory>
#include <string>
#include <unordered_map>

constexpr DWORD FIXED_FUNCTION_STAGES = 4;

// The states that change the code; compared as bytes.
struct SFixedFunctionKey
{
  struct SStage
  {
    uint8_t colorOp = 0;
    uint8_t colorArg1 = 0;
    uint8_t colorArg2 = 0;
    uint8_t alphaOp = 0;
    uint8_t alphaArg1 = 0;
    uint8_t alphaArg2 = 0;
    uint8_t texCoord = 0;
    uint8_t textured = 0;
  };
  uint8_t hasNormal = 0;
  uint8_t hasDiffuse = 0;
  uint8_t textureSets = 0;
  uint8_t lighting = 0;
  uint8_t specular = 0;
  uint8_t normalizeNormals = 0;
  uint8_t localViewer = 0;
  uint8_t diffuseSource = 0;
  uint8_t ambientSource = 0;
  uint8_t specularSource = 0;
  uint8_t emissiveSource = 0;
  uint8_t lightCount = 0;
  uint8_t lightTypes[MAX_ACTIVE_LIGHTS] = {};
  uint8_t stageCount = 0;
  // Points: sized by the point states, scaled by distance, textured across each point as a sprite.
  uint8_t points = 0;
  uint8_t pointScale = 0;
  uint8_t pointSprite = 0;
  // Vertex blending: the world matrices a vertex blends (0: none, the world matrix alone), picked by the
  // vertex's index bytes when indexed.
  uint8_t blendMatrices = 0;
  uint8_t indexedBlend = 0;
  SStage stages[FIXED_FUNCTION_STAGES];

  // From the device's state and the bound textures (stage n textured when its texture is set).
  static SFixedFunctionKey Make(const SDeviceState& state, const bool textured[FIXED_FUNCTION_STAGES],
                                bool points = false);
  std::string Bytes() const;
};

class CFixedFunctionProgram
{
public:
  // A blending program takes its world matrices from the palette: its view matrices leave the world out.
  CFixedFunctionProgram(GLuint program, bool blending);
  ~CFixedFunctionProgram();
  CFixedFunctionProgram(const CFixedFunctionProgram&) = delete;
  CFixedFunctionProgram& operator=(const CFixedFunctionProgram&) = delete;

  GLuint GetProgram() const { return m_Program; }
  // Uploads what changed since this program last saw the device: the serials count the device's changes.
  struct SSerials
  {
    uint64_t transforms = 0;
    uint64_t material = 0;
    uint64_t lights = 0;
    uint64_t colours = 0;
    uint64_t conventions = 0;
  };
  void Upload(const SDeviceState& state, const SSerials& serials);

private:
  GLuint m_Program;
  bool m_Blending;
  SSerials m_Uploaded;
  CConventionUniforms m_Conventions;
  GLint m_WorldViewProjection, m_WorldView, m_NormalMatrix, m_WorldMatrices;
  GLint m_MaterialDiffuse, m_MaterialAmbient, m_MaterialSpecular, m_MaterialEmissive, m_MaterialPower;
  GLint m_Ambient, m_TextureFactor;
  GLint m_LightDiffuse, m_LightSpecular, m_LightAmbient, m_LightPosition, m_LightDirection, m_LightAttenuation,
      m_LightSpot;
  // Size, minimum, maximum and the viewport's height; the scale factors A, B and C.
  GLint m_Point, m_PointScale;
};

class CFixedFunctionCache
{
public:
  // The program of the key, generated and linked on first use; null (with the log) when it fails to link.
  CFixedFunctionProgram* Get(const SFixedFunctionKey& key, std::string& log);
  void Clear() { m_Programs.clear(); }
  size_t GetCount() const { return m_Programs.size(); }

  // The generated sources, for tests and failure logs.
  static std::string VertexSource(const SFixedFunctionKey& key);
  static std::string PixelSource(const SFixedFunctionKey& key);

private:
  std::unordered_map<std::string, std::unique_ptr<CFixedFunctionProgram>> m_Programs;
};
