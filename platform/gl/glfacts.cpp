/*
 * Reads the driver's names and limits from the current GL context, which must exist before the
 * call, and looks through the extension list for anisotropic filtering.
 */
#include "gl/glplatform.h"

#include "gl/glheaders.h"

namespace
{
std::string Text(GLenum name)
{
  const GLubyte* text = glGetString(name);
  return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}
} // namespace

SGLFacts ReadGLFacts()
{
  SGLFacts facts;
  facts.renderer = Text(GL_RENDERER);
  facts.vendor = Text(GL_VENDOR);
  facts.version = Text(GL_VERSION);
  glGetIntegerv(GL_MAX_SAMPLES, &facts.maxSamples);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &facts.maxTextureSize);
  GLint extensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  // Without the extension maxAnisotropy keeps its initial value.
  for (GLint i = 0; i < extensions; ++i)
  {
    const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (name != nullptr && std::string(reinterpret_cast<const char*>(name)) == "GL_EXT_texture_filter_anisotropic")
    {
      GLfloat most = 0.0f;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &most);
      facts.maxAnisotropy = static_cast<int>(most);
    }
  }
  // Errors raised by the queries are drained so that a later check does not see them.
  while (glGetError() != GL_NO_ERROR)
  {
  }
  return facts;
}
