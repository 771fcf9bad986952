/*
 * Replaces the fixed-function pipeline with generated shaders. SFixedFunctionKey::Make boils the
 * device state down to what alters the shader text; the cache looks the key up by its bytes and,
 * on a miss, writes the GLSL of both stages from it and links them. What only changes numbers,
 * such as matrices, colours and light values, stays out of the key and reaches the program as
 * uniforms through Upload. Key and Upload must be given the same state, since both number the
 * lights by walking the same list.
 */
#include "gl/glfixedfunction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace
{
// Saturates instead of wrapping: 256 becomes 255, where a plain cast would give 0.
uint8_t Small(DWORD value) { return static_cast<uint8_t>(value > 255 ? 255 : value); }

// A material colour's source as the code sees it: a vertex colour only when the vertex has one.
uint8_t Source(const SDeviceState& state, D3DRENDERSTATETYPE which, bool hasDiffuse)
{
  if (state.renderStates[D3DRS_COLORVERTEX] == 0)
    return D3DMCS_MATERIAL;
  const DWORD source = state.renderStates[which];
  return source == D3DMCS_COLOR1 && hasDiffuse ? D3DMCS_COLOR1 : D3DMCS_MATERIAL;
}

void Upload(GLint location, const D3DCOLORVALUE& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

// The packed colour is 0xAARRGGBB while the uniform wants red first: 0xFF804020 goes up as about
// (0.50, 0.25, 0.13, 1.0).
void UploadPacked(GLint location, D3DCOLOR c)
{
  glUniform4f(location, static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
              static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f);
}

// Gives the GLSL expression for one argument of a texture stage. The selector bits pick the
// register and the two flags wrap it; a selector not listed reads as zero.
std::string Argument(uint8_t argument, int stage, bool textured)
{
  std::string value;
  switch (argument & D3DTA_SELECTMASK)
  {
  case D3DTA_DIFFUSE:
    value = "v_Diffuse";
    break;
  case D3DTA_CURRENT:
    value = "current";
    break;
  case D3DTA_TEXTURE:
    // A stage without a texture reads white, so modulating by it leaves the other argument as it
    // was.
    value = textured ? "texel" + std::to_string(stage) : std::string("vec4(1.0)");
    break;
  case D3DTA_TFACTOR:
    value = "k_TextureFactor";
    break;
  case D3DTA_SPECULAR:
    value = "v_Specular";
    break;
  default:
    value = "vec4(0.0)";
    break;
  }
  // Replication comes before the complement: a texture argument with both flags on stage 0 becomes
  // (vec4(1.0) - vec4(texel0.a)). The outer parentheses are needed because Operation appends .rgb
  // or .a to the whole text.
  if ((argument & D3DTA_ALPHAREPLICATE) != 0)
    value = "vec4(" + value + ".a)";
  if ((argument & D3DTA_COMPLEMENT) != 0)
    value = "(vec4(1.0) - " + value + ")";
  return value;
}

// The operation on two arguments, for the components given (".rgb" or ".a").
std::string Operation(uint8_t op, const std::string& a1, const std::string& a2, const char* parts)
{
  const std::string x = a1 + parts, y = a2 + parts;
  switch (op)
  {
  case D3DTOP_SELECTARG2:
    return y;
  case D3DTOP_MODULATE:
    return x + " * " + y;
  case D3DTOP_MODULATE2X:
    return "2.0 * " + x + " * " + y;
  case D3DTOP_MODULATE4X:
    return "4.0 * " + x + " * " + y;
  case D3DTOP_ADD:
    return x + " + " + y;
  // SELECTARG1 and every operation not listed above yield the first argument.
  default:
    return x;
  }
}
} // namespace

// Several fields are filled only under the condition that uses them, because the cache compares
// the whole key: a difference that does not matter would build a second program with the same
// text.
SFixedFunctionKey SFixedFunctionKey::Make(const SDeviceState& state, const bool textured[FIXED_FUNCTION_STAGES],
                                          bool points)
{
  SFixedFunctionKey key;
  const SVertexLayout layout = DescribeVertexFormat(state.fvf);
  key.points = points ? 1 : 0;
  key.pointScale = points && state.renderStates[D3DRS_POINTSCALEENABLE] != 0 ? 1 : 0;
  key.pointSprite = points && state.renderStates[D3DRS_POINTSPRITEENABLE] != 0 ? 1 : 0;
  key.hasNormal = layout.normal >= 0;
  key.hasDiffuse = layout.diffuse >= 0;
  key.textureSets = Small(layout.textureSets > 8 ? 8 : layout.textureSets);
  const DWORD* rs = state.renderStates;
  // Weights the state asks for beyond those the vertex holds count as absent; tweening is not blended.
  const SBlendLayout blend = DescribeBlendLayout(state.fvf);
  const DWORD blendState = rs[D3DRS_VERTEXBLEND];
  const bool indexed = rs[D3DRS_INDEXEDVERTEXBLENDENABLE] != 0 && blend.indexOffset >= 0;
  if (blendState == D3DVBF_0WEIGHTS || (blendState >= D3DVBF_1WEIGHTS && blendState <= D3DVBF_3WEIGHTS))
  {
    // D3DVBF_1WEIGHTS to D3DVBF_3WEIGHTS equal the number of weights, so the state serves as a
    // count. With 2WEIGHTS and a vertex holding one weight, weights is 1 and two matrices blend.
    // 0WEIGHTS uses one matrix at full weight, which matters only when an index picks it.
    const UINT weights = blendState == D3DVBF_0WEIGHTS ? 0 : std::min<UINT>(blendState, blend.weights);
    if (weights > 0 || indexed)
    {
      key.blendMatrices = Small(weights + 1);
      key.indexedBlend = indexed ? 1 : 0;
    }
  }
  key.lighting = rs[D3DRS_LIGHTING] != 0 && key.hasNormal;
  if (key.lighting)
  {
    key.specular = rs[D3DRS_SPECULARENABLE] != 0;
    key.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
    key.localViewer = key.specular && rs[D3DRS_LOCALVIEWER] != 0;
    key.diffuseSource = Source(state, D3DRS_DIFFUSEMATERIALSOURCE, key.hasDiffuse);
    key.ambientSource = Source(state, D3DRS_AMBIENTMATERIALSOURCE, key.hasDiffuse);
    key.specularSource = Source(state, D3DRS_SPECULARMATERIALSOURCE, key.hasDiffuse);
    key.emissiveSource = Source(state, D3DRS_EMISSIVEMATERIALSOURCE, key.hasDiffuse);
    // Lights are packed in the order of state.lights, skipping disabled ones. Upload fills its
    // arrays by the same walk and limit, so entry i of lightTypes and element i of the light
    // uniforms are one light; change both loops together.
    for (const auto& [index, light] : state.lights)
      if (light.enabled && key.lightCount < MAX_ACTIVE_LIGHTS)
        key.lightTypes[key.lightCount++] = Small(light.light.Type);
  }
  else if (rs[D3DRS_LIGHTING] != 0)
  {
    // Lighting without normals: the device lights such vertices with the ambient terms alone.
    key.lighting = 1;
    // lightCount stays 0 here, so VertexSource emits no light code and needs no normal.
    key.diffuseSource = Source(state, D3DRS_DIFFUSEMATERIALSOURCE, key.hasDiffuse);
    key.ambientSource = Source(state, D3DRS_AMBIENTMATERIALSOURCE, key.hasDiffuse);
    key.emissiveSource = Source(state, D3DRS_EMISSIVEMATERIALSOURCE, key.hasDiffuse);
  }
  for (DWORD stage = 0; stage < FIXED_FUNCTION_STAGES; ++stage)
  {
    // The first disabled stage ends the chain whatever the later ones hold: MODULATE, DISABLE, ADD
    // gives a stageCount of 1.
    const DWORD* ts = state.stageStates[stage];
    if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE)
      break;
    SStage& s = key.stages[stage];
    s.colorOp = Small(ts[D3DTSS_COLOROP]);
    s.colorArg1 = Small(ts[D3DTSS_COLORARG1]);
    s.colorArg2 = Small(ts[D3DTSS_COLORARG2]);
    s.alphaOp = Small(ts[D3DTSS_ALPHAOP]);
    s.alphaArg1 = Small(ts[D3DTSS_ALPHAARG1]);
    s.alphaArg2 = Small(ts[D3DTSS_ALPHAARG2]);
    // The low word holds the set number; for one beyond the vertex's sets VertexSource writes (0,
    // 0).
    s.texCoord = Small(ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF);
    s.textured = textured[stage] ? 1 : 0;
    key.stageCount = static_cast<uint8_t>(stage + 1);
  }
  return key;
}

std::string SFixedFunctionKey::Bytes() const
{
  return std::string(reinterpret_cast<const char*>(this), sizeof(*this));
}

// Writes the vertex stage. The outputs declared here must match the inputs PixelSource declares
// under the same conditions, or the stages will not link.
std::string CFixedFunctionCache::VertexSource(const SFixedFunctionKey& key)
{
  std::ostringstream s;
  s << "#version 330 core\n" << VERTEX_CONVENTIONS_GLSL;
  s << "in vec3 a_Position;\n";
  if (key.hasNormal)
    s << "in vec3 a_Normal;\n";
  if (key.hasDiffuse)
    s << "in vec4 a_Diffuse;\n";
  for (int set = 0; set < key.textureSets; ++set)
    s << "in vec2 a_TexCoord" << set << ";\n";
  if (key.blendMatrices > 0)
    s << "in vec4 a_BlendWeight;\nin vec4 a_BlendIndices;\nuniform mat4 k_WorldMatrices[" << MAX_WORLD_MATRICES
      << "];\n";
  // These are declared whether or not the key uses them. Those the linker drops get location -1,
  // and GL ignores uploads to that.
  s << "uniform mat4 k_WorldViewProjection;\n"
       "uniform mat4 k_WorldView;\n"
       "uniform mat3 k_NormalMatrix;\n"
       "uniform vec4 k_MaterialDiffuse, k_MaterialAmbient, k_MaterialSpecular, k_MaterialEmissive;\n"
       "uniform float k_MaterialPower;\n"
       "uniform vec4 k_Ambient;\n"
       "uniform vec4 k_LightDiffuse[8], k_LightSpecular[8], k_LightAmbient[8], k_LightAttenuation[8];\n"
       "uniform vec3 k_LightPosition[8], k_LightDirection[8], k_LightSpot[8];\n"
       "uniform vec4 k_Point;\n"
       "uniform vec3 k_PointScale;\n"
       ;
  // Without lighting or vertex colours the colour is opaque white, which the pixel stage knows itself.
  const bool diffuseVaries = key.lighting || key.hasDiffuse;
  if (diffuseVaries)
    s << "out vec4 v_Diffuse;\n";
  if (key.specular)
    s << "out vec4 v_Specular;\n";
  for (int stage = 0; stage < key.stageCount; ++stage)
    s << "out vec2 v_TexCoord" << stage << ";\n";
  s << "void main()\n{\n";
  // Blended, the vertex is placed in the world by its matrices' weighted sum (the last weight the rest), its
  // normal turned by the same and made unit again; the view matrices then leave the world out.
  std::string position = "vec4(a_Position, 1.0)";
  std::string normal = "a_Normal";
  if (key.blendMatrices > 0)
  {
    s << "  vec4 b_Position = vec4(0.0);\n  vec3 b_Normal = vec3(0.0);\n  float b_Rest = 1.0;\n";
    // Matrix k takes weight k from the vertex, the last takes b_Rest. For three matrices and
    // weights 0.5 and 0.3 the third gets 1 - 0.5 - 0.3 = 0.2.
    for (int k = 0; k < key.blendMatrices; ++k)
    {
      const std::string n = std::to_string(k);
      // Indices arrive as floats: adding 0.5 before the cast rounds them, and min keeps one that
      // is too large inside the array. Without indices matrix k is entry k.
      const std::string index =
          key.indexedBlend ? "min(int(a_BlendIndices[" + n + "] + 0.5), " + std::to_string(MAX_WORLD_MATRICES - 1) + ")"
                           : n;
      s << "  {\n    float w = " << (k + 1 < key.blendMatrices ? "a_BlendWeight[" + n + "]" : std::string("b_Rest"))
        << ";\n    mat4 M = k_WorldMatrices[" << index << "];\n"
        << "    b_Position += w * (M * vec4(a_Position, 1.0));\n";
      if (key.hasNormal)
        s << "    b_Normal += w * (mat3(M) * a_Normal);\n";
      s << "    b_Rest -= w;\n  }\n";
    }
    s << "  b_Position = vec4(b_Position.xyz, 1.0);\n";
    // Weighted normals can cancel to zero length, which normalize must not be given.
    if (key.hasNormal)
      s << "  b_Normal = length(b_Normal) > 0.0 ? normalize(b_Normal) : b_Normal;\n";
    position = "b_Position";
    normal = "b_Normal";
  }
  s << "  gl_Position = DeviceToGL(k_WorldViewProjection * " << position << ");\n";
  // A point's size in pixels; scaled, it shrinks with the eye distance d as height × size × sqrt(1 / (A + Bd + Cd²)).
  if (key.pointScale)
    s << "  float d = length((k_WorldView * " << position << ").xyz);\n"
         "  float scale = k_PointScale.x + k_PointScale.y * d + k_PointScale.z * d * d;\n"
         "  gl_PointSize = clamp(k_Point.w * k_Point.x * sqrt(1.0 / max(scale, 1e-6)), k_Point.y, k_Point.z);\n";
  else if (key.points)
    s << "  gl_PointSize = clamp(k_Point.x, k_Point.y, k_Point.z);\n";
  for (int stage = 0; stage < key.stageCount; ++stage)
  {
    const int set = key.stages[stage].texCoord;
    s << "  v_TexCoord" << stage << " = "
      << (set < key.textureSets ? "a_TexCoord" + std::to_string(set) : std::string("vec2(0.0)")) << ";\n";
  }
  const char* vertexColour = key.hasDiffuse ? "a_Diffuse" : "vec4(1.0)";
  // The unlit shader ends here. v_Specular needs no value, as the key sets specular only with
  // lighting.
  if (!key.lighting)
  {
    if (diffuseVaries)
      s << "  v_Diffuse = " << vertexColour << ";\n";
    s << "}\n";
    return s.str();
  }
  auto material = [&](uint8_t source, const char* uniform) {
    return source == D3DMCS_COLOR1 ? std::string(vertexColour) : std::string(uniform);
  };
  s << "  vec4 md = " << material(key.diffuseSource, "k_MaterialDiffuse") << ";\n"
    << "  vec4 ma = " << material(key.ambientSource, "k_MaterialAmbient") << ";\n"
    << "  vec4 ms = " << material(key.specularSource, "k_MaterialSpecular") << ";\n"
    << "  vec4 me = " << material(key.emissiveSource, "k_MaterialEmissive") << ";\n"
    << "  vec3 ambient = k_Ambient.rgb;\n  vec3 diffuse = vec3(0.0);\n  vec3 specular = vec3(0.0);\n";
  // P, N and V are in view space, where the lights arrive too. The distant viewer is the fixed
  // direction (0, 0, -1), as the view looks along +z; the local one is the direction from the
  // vertex to the eye at the origin.
  if (key.hasNormal)
  {
    s << "  vec3 P = (k_WorldView * " << position << ").xyz;\n"
      << "  vec3 N = k_NormalMatrix * " << normal << ";\n";
    if (key.normalizeNormals)
      s << "  N = normalize(N);\n";
    if (key.specular)
      s << "  vec3 V = " << (key.localViewer ? "normalize(-P)" : "vec3(0.0, 0.0, -1.0)") << ";\n";
  }
  for (int i = 0; i < key.lightCount; ++i)
  {
    const std::string n = std::to_string(i);
    s << "  {\n";
    if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL)
      s << "    vec3 L = -k_LightDirection[" << n << "];\n    float strength = 1.0;\n";
    else
    {
      // att.w is the range, beyond which the light adds nothing, not even its ambient part. The
      // max keeps three zero attenuation factors from dividing by zero, and a vertex exactly at
      // the light gets a fixed L instead of 0 / 0.
      s << "    vec3 D = k_LightPosition[" << n << "] - P;\n"
        << "    float d = length(D);\n"
        << "    vec3 L = d > 0.0 ? D / d : vec3(0.0, 0.0, 1.0);\n"
        << "    vec4 att = k_LightAttenuation[" << n << "];\n"
        << "    float strength = d <= att.w ? 1.0 / max(att.x + att.y * d + att.z * d * d, 1e-6) : 0.0;\n";
      // rho is the cosine of the angle off the spot's axis; spot.x and spot.y are the cosines of
      // half the inner and half the outer angle. Midway between the two the factor is 0.5 raised
      // to the falloff. With equal angles one of the first two cases holds, so the division is not
      // reached.
      if (key.lightTypes[i] == D3DLIGHT_SPOT)
        s << "    vec3 spot = k_LightSpot[" << n << "];\n"
          << "    float rho = dot(k_LightDirection[" << n << "], -L);\n"
          << "    strength *= rho > spot.x ? 1.0 : rho <= spot.y ? 0.0 : pow((rho - spot.y) / (spot.x - spot.y), "
             "spot.z);\n";
    }
    s << "    ambient += strength * k_LightAmbient[" << n << "].rgb;\n"
      << "    float NdotL = max(dot(N, L), 0.0);\n"
      << "    diffuse += strength * NdotL * k_LightDiffuse[" << n << "].rgb;\n";
    // A surface turned away from the light gets no highlight, and pow is not given a base of zero
    // or less.
    if (key.specular)
      s << "    float NdotH = dot(N, normalize(V + L));\n"
        << "    if (NdotL > 0.0 && NdotH > 0.0)\n"
        << "      specular += strength * pow(NdotH, k_MaterialPower) * k_LightSpecular[" << n << "].rgb;\n";
    s << "  }\n";
  }
  // Alpha comes from the diffuse source alone; the lights do not touch it.
  s << "  v_Diffuse = vec4(clamp(me.rgb + ma.rgb * ambient + md.rgb * diffuse, 0.0, 1.0), md.a);\n"
    << (key.specular ? "  v_Specular = vec4(clamp(ms.rgb * specular, 0.0, 1.0), 0.0);\n" : "") << "}\n";
  return s.str();
}

// Writes the pixel stage as a chain: current starts as the diffuse colour, and each stage replaces
// it with its result for the next to read.
std::string CFixedFunctionCache::PixelSource(const SFixedFunctionKey& key)
{
  std::ostringstream s;
  s << "#version 330 core\n" << PIXEL_CONVENTIONS_GLSL;
  // Where the vertex stage has no such output, a constant takes the name, so the stage code can
  // mention it unconditionally.
  if (key.lighting || key.hasDiffuse)
    s << "in vec4 v_Diffuse;\n";
  else
    s << "const vec4 v_Diffuse = vec4(1.0);\n";
  s << (key.specular ? "in vec4 v_Specular;\n" : "const vec4 v_Specular = vec4(0.0);\n");
  for (int stage = 0; stage < key.stageCount; ++stage)
    s << "in vec2 v_TexCoord" << stage << ";\nuniform sampler2D k_Texture" << stage << ";\n";
  s << "uniform vec4 k_TextureFactor;\nout vec4 o_Color;\nvoid main()\n{\n  vec4 current = v_Diffuse;\n";
  for (int stage = 0; stage < key.stageCount; ++stage)
  {
    const SFixedFunctionKey::SStage& st = key.stages[stage];
    const bool textured = st.textured != 0;
    // A sprite spreads the whole texture over its point.
    if (textured)
      s << "  vec4 texel" << stage << " = texture(k_Texture" << stage << ", "
        << (key.pointSprite ? std::string("gl_PointCoord") : "v_TexCoord" + std::to_string(stage)) << ");\n";
    const std::string c1 = Argument(st.colorArg1, stage, textured), c2 = Argument(st.colorArg2, stage, textured);
    const std::string a1 = Argument(st.alphaArg1, stage, textured), a2 = Argument(st.alphaArg2, stage, textured);
    // Colour and alpha go into locals first, so that both read current as the previous stage left
    // it. Each result is held to 0..1: MODULATE2X of 0.8 and 0.9 is 1.44 and goes on as 1.0.
    s << "  {\n    vec3 colour = clamp(" << Operation(st.colorOp, c1, c2, ".rgb") << ", 0.0, 1.0);\n";
    // An alpha operation switched off passes the alpha on.
    if (st.alphaOp == D3DTOP_DISABLE)
      s << "    float alpha = current.a;\n";
    else
      s << "    float alpha = clamp(" << Operation(st.alphaOp, a1, a2, ".a") << ", 0.0, 1.0);\n";
    s << "    current = vec4(colour, alpha);\n  }\n";
  }
  // Specular is added after the last stage, so textures do not darken it.
  if (key.specular)
    s << "  current.rgb = clamp(current.rgb + v_Specular.rgb, 0.0, 1.0);\n";
  s << "  o_Color = current;\n  DeviceAlphaTest(o_Color.a);\n}\n";
  return s.str();
}

// Returns a program the cache owns, or null when linking fails. A failure is not stored, so the
// same key is tried again at the next call.
CFixedFunctionProgram* CFixedFunctionCache::Get(const SFixedFunctionKey& key, std::string& log)
{
  const std::string bytes = key.Bytes();
  const auto found = m_Programs.find(bytes);
  if (found != m_Programs.end())
    return found->second.get();
  const GLuint program = LinkProgram(VertexSource(key).c_str(), PixelSource(key).c_str(), log);
  if (program == 0)
    return nullptr;
  // The flag must agree with the shader text: it tells Upload to send the palette and leave the
  // world out of the view matrices.
  auto made = std::make_unique<CFixedFunctionProgram>(program, key.blendMatrices > 0);
  CFixedFunctionProgram* result = made.get();
  m_Programs.emplace(bytes, std::move(made));
  return result;
}

CFixedFunctionProgram::CFixedFunctionProgram(GLuint program, bool blending) : m_Program(program), m_Blending(blending)
{
  // Nothing is uploaded yet: no serial of the device matches.
  m_Uploaded = {~0ull, ~0ull, ~0ull, ~0ull, ~0ull};
  m_Conventions.Find(program);
  auto find = [program](const char* name) { return glGetUniformLocation(program, name); };
  m_WorldViewProjection = find("k_WorldViewProjection");
  m_WorldView = find("k_WorldView");
  m_NormalMatrix = find("k_NormalMatrix");
  m_WorldMatrices = find("k_WorldMatrices");
  m_MaterialDiffuse = find("k_MaterialDiffuse");
  m_MaterialAmbient = find("k_MaterialAmbient");
  m_MaterialSpecular = find("k_MaterialSpecular");
  m_MaterialEmissive = find("k_MaterialEmissive");
  m_MaterialPower = find("k_MaterialPower");
  m_Ambient = find("k_Ambient");
  m_TextureFactor = find("k_TextureFactor");
  m_LightDiffuse = find("k_LightDiffuse");
  m_LightSpecular = find("k_LightSpecular");
  m_LightAmbient = find("k_LightAmbient");
  m_LightPosition = find("k_LightPosition");
  m_LightDirection = find("k_LightDirection");
  m_LightAttenuation = find("k_LightAttenuation");
  m_LightSpot = find("k_LightSpot");
  m_Point = find("k_Point");
  m_PointScale = find("k_PointScale");
  // Sampler units are set once, k_Texture0 to unit 0 and so on. glUniform1i acts on the current
  // program, so this one is made current and stays so afterwards.
  glUseProgram(program);
  for (GLint stage = 0; stage < static_cast<GLint>(FIXED_FUNCTION_STAGES); ++stage)
    glUniform1i(find(("k_Texture" + std::to_string(stage)).c_str()), stage);
}

CFixedFunctionProgram::~CFixedFunctionProgram() { glDeleteProgram(m_Program); }

void CFixedFunctionProgram::Upload(const SDeviceState& state, const SSerials& serials)
{
  const DWORD* rs = state.renderStates;
  // Lights are redone when transforms change too, because their view-space positions depend on the
  // view matrix; a change of lights alone leaves the matrix uniforms as they are.
  if (m_Uploaded.transforms != serials.transforms || m_Uploaded.lights != serials.lights)
  {
    // Matrices go up as they are: GLSL's M * v with the rows read as columns is the device's v × M.
    const Matrix4 worldView = m_Blending ? state.view : state.world * state.view;
    if (m_Uploaded.transforms != serials.transforms)
    {
      if (m_Blending)
      {
        Matrix4 palette[MAX_WORLD_MATRICES];
        for (UINT i = 0; i < MAX_WORLD_MATRICES; ++i)
          palette[i] = state.WorldMatrix(i);
        glUniformMatrix4fv(m_WorldMatrices, static_cast<GLsizei>(MAX_WORLD_MATRICES), GL_FALSE, &palette[0].m[0][0]);
      }
      const Matrix4 worldViewProjection = worldView * state.projection;
      glUniformMatrix4fv(m_WorldViewProjection, 1, GL_FALSE, &worldViewProjection.m[0][0]);
      glUniformMatrix4fv(m_WorldView, 1, GL_FALSE, &worldView.m[0][0]);
      // Normals by the inverse transpose of world × view.
      Matrix4 inverse = worldView;
      // Translation does not move a normal, so it is cleared before inverting. A world scaled by 2
      // along x gives 0.5 there, which keeps normals perpendicular to the stretched surface. A
      // matrix with no inverse, such as a scale of 0, falls back to the identity.
      inverse.m[3][0] = inverse.m[3][1] = inverse.m[3][2] = 0.0f;
      if (!inverse.Invert())
        inverse.SetIdentity();
      float normal[9];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
          normal[r * 3 + c] = inverse.m[c][r];
      glUniformMatrix3fv(m_NormalMatrix, 1, GL_FALSE, normal);
    }
    // Lights are given in world space and lit in view space.
    float diffuse[32] = {}, specular[32] = {}, ambient[32] = {}, attenuation[32] = {};
    // The arrays hold eight lights, like the shader's, so MAX_ACTIVE_LIGHTS must not exceed 8.
    float position[24] = {}, direction[24] = {}, spot[24] = {};
    int n = 0;
    for (const auto& [index, entry] : state.lights)
    {
      if (!entry.enabled || n >= static_cast<int>(MAX_ACTIVE_LIGHTS))
        continue;
      const D3DLIGHT9& light = entry.light;
      const D3DCOLORVALUE* colours[3] = {&light.Diffuse, &light.Specular, &light.Ambient};
      float* targets[3] = {diffuse, specular, ambient};
      for (int k = 0; k < 3; ++k)
      {
        targets[k][n * 4 + 0] = colours[k]->r;
        targets[k][n * 4 + 1] = colours[k]->g;
        targets[k][n * 4 + 2] = colours[k]->b;
        targets[k][n * 4 + 3] = colours[k]->a;
      }
      Vector3 p{light.Position.x, light.Position.y, light.Position.z};
      p.TransformPoint(state.view);
      // A w of 0 keeps the view's translation out of the direction.
      Vector4 d{light.Direction.x, light.Direction.y, light.Direction.z, 0.0f};
      d.Transform(state.view);
      Vector3 dn{d.x, d.y, d.z};
      D3DXVec3Normalize(&dn, &dn);
      position[n * 3 + 0] = p.x;
      position[n * 3 + 1] = p.y;
      position[n * 3 + 2] = p.z;
      direction[n * 3 + 0] = dn.x;
      direction[n * 3 + 1] = dn.y;
      direction[n * 3 + 2] = dn.z;
      attenuation[n * 4 + 0] = light.Attenuation0;
      attenuation[n * 4 + 1] = light.Attenuation1;
      attenuation[n * 4 + 2] = light.Attenuation2;
      attenuation[n * 4 + 3] = light.Range;
      // The shader compares cosines of half angles: a Theta of π/2 goes up as cos(π/4), about
      // 0.707.
      spot[n * 3 + 0] = std::cos(light.Theta / 2.0f);
      spot[n * 3 + 1] = std::cos(light.Phi / 2.0f);
      spot[n * 3 + 2] = light.Falloff;
      ++n;
    }
    if (n > 0)
    {
      glUniform4fv(m_LightDiffuse, n, diffuse);
      glUniform4fv(m_LightSpecular, n, specular);
      glUniform4fv(m_LightAmbient, n, ambient);
      glUniform4fv(m_LightAttenuation, n, attenuation);
      glUniform3fv(m_LightPosition, n, position);
      glUniform3fv(m_LightDirection, n, direction);
      glUniform3fv(m_LightSpot, n, spot);
    }
    m_Uploaded.transforms = serials.transforms;
    m_Uploaded.lights = serials.lights;
  }
  // The point states are few and change with the draws that use them: they go up at every point draw.
  if (m_Point >= 0)
  {
    // These render states hold the bits of a float in a DWORD; a cast would convert the integer
    // instead.
    auto value = [rs](D3DRENDERSTATETYPE state)
    {
      float f = 0.0f;
      std::memcpy(&f, &rs[state], sizeof f);
      return f;
    };
    // A greatest size of 0 counts as 64. With height 600, size 1, A = B = 0, C = 1 and an eye
    // distance of 10, the shader gets 600 × 1 × sqrt(1 / 100) = 60 pixels, just under that limit.
    const float maximum = rs[D3DRS_POINTSIZE_MAX] != 0 ? value(D3DRS_POINTSIZE_MAX) : 64.0f;
    glUniform4f(m_Point, value(D3DRS_POINTSIZE), value(D3DRS_POINTSIZE_MIN), maximum,
                static_cast<float>(state.viewport.Height));
    glUniform3f(m_PointScale, value(D3DRS_POINTSCALE_A), value(D3DRS_POINTSCALE_B), value(D3DRS_POINTSCALE_C));
  }
  // The leading :: picks the helper above; the bare name would find this member function.
  if (m_Uploaded.material != serials.material)
  {
    ::Upload(m_MaterialDiffuse, state.material.Diffuse);
    ::Upload(m_MaterialAmbient, state.material.Ambient);
    ::Upload(m_MaterialSpecular, state.material.Specular);
    ::Upload(m_MaterialEmissive, state.material.Emissive);
    glUniform1f(m_MaterialPower, state.material.Power);
    m_Uploaded.material = serials.material;
  }
  if (m_Uploaded.colours != serials.colours)
  {
    UploadPacked(m_Ambient, rs[D3DRS_AMBIENT]);
    UploadPacked(m_TextureFactor, rs[D3DRS_TEXTUREFACTOR]);
    m_Uploaded.colours = serials.colours;
  }
  if (m_Uploaded.conventions != serials.conventions)
  {
    m_Conventions.Upload(state.viewport.Width, state.viewport.Height, rs[D3DRS_ALPHATESTENABLE] != 0,
                         rs[D3DRS_ALPHAFUNC], rs[D3DRS_ALPHAREF]);
    m_Uploaded.conventions = serials.conventions;
  }
}
