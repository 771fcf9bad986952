/*
 * Turns a pair of GLSL sources into a linked program and feeds it the uniforms that carry the
 * device's conventions. The two GLSL snippets are text for the generated stages to include.
 * LinkProgram compiles both stages through Compile, and each failure adds to the caller's log and
 * leaves no GL object behind. Once a program is linked, Find looks up the snippets' uniforms in
 * it, and Upload sets them while that program is in use.
 */
#include "gl/glshadercode.h"

#include <string>
#include <vector>

// The offsets are multiplied by p.w so that they survive the perspective divide. The point (0, 1,
// 0, 1), top edge and near plane, comes out with y at -1 plus the offset and z at -1.
const char* const VERTEX_CONVENTIONS_GLSL = R"(
uniform vec2 k_PixelOffset;
vec4 DeviceToGL(vec4 p)
{
  return vec4(p.x + p.w * k_PixelOffset.x, -p.y + p.w * k_PixelOffset.y, 2.0 * p.z - p.w, p.w);
}
)";

// The alpha is compared in the device's 0-255 steps, as the reference is.
const char* const PIXEL_CONVENTIONS_GLSL = R"(
uniform int k_AlphaFunc;
uniform float k_AlphaRef;
void DeviceAlphaTest(float alpha)
{
  float a = floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
  bool pass = true;
  if (k_AlphaFunc == 1) pass = false;
  else if (k_AlphaFunc == 2) pass = a < k_AlphaRef;
  else if (k_AlphaFunc == 3) pass = a == k_AlphaRef;
  else if (k_AlphaFunc == 4) pass = a <= k_AlphaRef;
  else if (k_AlphaFunc == 5) pass = a > k_AlphaRef;
  else if (k_AlphaFunc == 6) pass = a != k_AlphaRef;
  else if (k_AlphaFunc == 7) pass = a >= k_AlphaRef;
  if (!pass)
    discard;
}
)";

void CConventionUniforms::Find(GLuint program)
{
  // A uniform the linker dropped gives location -1, which glUniform calls ignore, so Upload needs
  // no checks.
  m_PixelOffset = glGetUniformLocation(program, "k_PixelOffset");
  m_AlphaFunc = glGetUniformLocation(program, "k_AlphaFunc");
  m_AlphaRef = glGetUniformLocation(program, "k_AlphaRef");
}

void CConventionUniforms::Upload(unsigned viewportWidth, unsigned viewportHeight, bool alphaTest, unsigned alphaFunc,
                                 unsigned alphaRef)
{
  // Clip space is 2 wide, so 1 / width is half a pixel: at 800 pixels, 0.00125 of a pixel's
  // 0.0025.
  glUniform2f(m_PixelOffset, 1.0f / static_cast<float>(viewportWidth), 1.0f / static_cast<float>(viewportHeight));
  // 8 matches no branch of DeviceAlphaTest, so every pixel passes.
  glUniform1i(m_AlphaFunc, alphaTest ? static_cast<GLint>(alphaFunc) : 8);
  glUniform1f(m_AlphaRef, static_cast<float>(alphaRef & 0xFF));
}

namespace
{
GLuint Compile(GLenum stage, const char* source, std::string& log)
{
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE)
    return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The extra byte keeps the buffer terminated and non-empty even when the driver reports a log
  // length of 0.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  log += text.data();
  glDeleteShader(shader);
  return 0;
}
} // namespace

GLuint LinkProgram(const char* vertexSource, const char* pixelSource, std::string& log)
{
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
  // The pixel stage is not compiled after a vertex failure, so the log then holds the vertex
  // errors alone.
  const GLuint pixel = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, pixelSource, log) : 0;
  if (pixel == 0)
  {
    if (vertex != 0)
      glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, pixel);
  // Locations take effect at link time, so all bindings come before glLinkProgram; names the
  // sources don't use do no harm.
  glBindAttribLocation(program, ATTRIBUTE_POSITION, "a_Position");
  glBindAttribLocation(program, ATTRIBUTE_NORMAL, "a_Normal");
  glBindAttribLocation(program, ATTRIBUTE_DIFFUSE, "a_Diffuse");
  glBindAttribLocation(program, ATTRIBUTE_SPECULAR, "a_Specular");
  for (GLuint set = 0; set < 8; ++set)
    glBindAttribLocation(program, ATTRIBUTE_TEXCOORD0 + set, ("a_TexCoord" + std::to_string(set)).c_str());
  glBindAttribLocation(program, ATTRIBUTE_BLENDWEIGHT, "a_BlendWeight");
  glBindAttribLocation(program, ATTRIBUTE_BLENDINDICES, "a_BlendIndices");
  glBindFragDataLocation(program, 0, "o_Color");
  glLinkProgram(program);
  // The linked program keeps its own executable, so the shaders can go whether or not linking
  // worked.
  glDetachShader(program, vertex);
  glDetachShader(program, pixel);
  glDeleteShader(vertex);
  glDeleteShader(pixel);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE)
    return program;
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  log += text.data();
  glDeleteProgram(program);
  return 0;
}
