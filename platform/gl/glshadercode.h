// What every program of the OpenGL back end shares, generated fixed function and effects alike: the vertex
// inputs at fixed locations by usage, and the GLSL that turns the device's conventions into OpenGL's. The
// vertex stage hands its Direct3D clip position to DeviceToGL: y is negated (render targets are stored top
// row first, so viewport, scissor and read-back pass as given and the winding flips), depth 0..1 becomes
// -w..w and the position moves half a pixel so pixel centres fall on whole coordinates. The pixel stage
// ends with DeviceAlphaTest, since the device tests alpha on the colour a program writes.
#pragma once

#include "gl/glheaders.h"

#include <string>

enum : GLuint
{
  ATTRIBUTE_POSITION = 0,
  ATTRIBUTE_NORMAL = 1,
  ATTRIBUTE_DIFFUSE = 2,
  ATTRIBUTE_SPECULAR = 3,
  // Texture coordinate set n at ATTRIBUTE_TEXCOORD0 + n.
  ATTRIBUTE_TEXCOORD0 = 4,
  ATTRIBUTE_BLENDWEIGHT = 12,
  ATTRIBUTE_BLENDINDICES = 13,
  ATTRIBUTE_COUNT = 14,
};

// Declares `vec4 DeviceToGL(vec4 clipPosition)`; its uniform is k_PixelOffset.
extern const char* const VERTEX_CONVENTIONS_GLSL;
// Declares `void DeviceAlphaTest(float alpha)`; its uniforms are k_AlphaFunc and k_AlphaRef.
extern const char* const PIXEL_CONVENTIONS_GLSL;

// The locations of the conventions' uniforms in one program, and their upload.
class CConventionUniforms
{
public:
  void Find(GLuint program);
  // The viewport's size in pixels; the alpha test as the device's render states have it (the function is
  // D3DCMP_ALWAYS while the test is off).
  void Upload(unsigned viewportWidth, unsigned viewportHeight, bool alphaTest, unsigned alphaFunc, unsigned alphaRef);

private:
  GLint m_PixelOffset = -1;
  GLint m_AlphaFunc = -1;
  GLint m_AlphaRef = -1;
};

// Compiles and links a vertex and a pixel stage with the attribute locations bound by name (a_Position,
// a_Normal, a_Diffuse, a_Specular, a_TexCoord0...); 0 with the compiler's or linker's log on failure.
GLuint LinkProgram(const char* vertexSource, const char* pixelSource, std::string& log);
