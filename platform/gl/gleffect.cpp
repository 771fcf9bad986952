/*
 * Turns an effect's passes into linked GL programs and keeps their uniforms in step with the
 * effect's values. Build generates the text of both stages, links it once for each pair of entry
 * functions and files the result under the pass's number; BeginPass, Commit and EndPass then work
 * on that one current program. Values, parameters and uniform locations share one index, so their
 * order must not change after Build. The effect source is kept by pointer and has to outlive the
 * back end's use of it.
 */
#include "gl/gleffect.h"

#include "gl/gldevice.h"

// Takes ownership of the linked program. m_Locations gets one entry per parameter, used or not, to
// keep its index equal to the parameter's.
CGLEffectProgram::CGLEffectProgram(GLuint program, const SEffectSource& source) : m_Program(program)
{
  m_Conventions.Find(program);
  // Samplers read their units from now on; the program current before is current again afterwards.
  GLint previous = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
  glUseProgram(program);
  for (const SEffectParameter& parameter : source.parameters)
  {
    const GLint location = glGetUniformLocation(program, parameter.name.c_str());
    // A sampler is stored as -1 even when the program uses it: its unit is set here once, and
    // Upload then skips it.
    m_Locations.push_back(parameter.samplerUnit >= 0 ? -1 : location);
    if (parameter.samplerUnit >= 0 && location >= 0)
      glUniform1i(location, parameter.samplerUnit);
  }
  glUseProgram(static_cast<GLuint>(previous));
}

CGLEffectProgram::~CGLEffectProgram() { glDeleteProgram(m_Program); }

void CGLEffectProgram::UploadConventions(const SDeviceState& state, uint64_t serial)
{
  // The serial starts at all ones, so the first call uploads.
  if (serial == m_ConventionSerial)
    return;
  const DWORD* rs = state.renderStates;
  m_Conventions.Upload(state.viewport.Width, state.viewport.Height, rs[D3DRS_ALPHATESTENABLE] != 0,
                       rs[D3DRS_ALPHAFUNC], rs[D3DRS_ALPHAREF]);
  m_ConventionSerial = serial;
}

void CGLEffectProgram::Upload(const SEffectSource& source, const std::vector<SEffectValue>& values, bool all)
{
  for (size_t i = 0; i < source.parameters.size(); ++i)
  {
    const GLint location = m_Locations[i];
    if (location < 0 || (!all && !values[i].changed))
      continue;
    const SEffectParameter& parameter = source.parameters[i];
    // Zero elements marks a plain value, which GL still counts as one.
    const auto count = static_cast<GLsizei>(parameter.elements == 0 ? 1 : parameter.elements);
    const uint32_t* words = values[i].words.data();
    // The words are the bits of the values: floats for float types, integers for int and bool ones.
    const auto* floats = reinterpret_cast<const GLfloat*>(words);
    const auto* integers = reinterpret_cast<const GLint*>(words);
    if (parameter.base == EEffectBaseType::Float && parameter.rows > 1)
    {
      // The device's rows are GLSL's columns: M * v is the device's v × M.
      if (parameter.rows == 2)
        glUniformMatrix2fv(location, count, GL_FALSE, floats);
      else if (parameter.rows == 3)
        glUniformMatrix3fv(location, count, GL_FALSE, floats);
      else
        glUniformMatrix4fv(location, count, GL_FALSE, floats);
    }
    else if (parameter.base == EEffectBaseType::Float)
    {
      switch (parameter.columns)
      {
      case 1:
        glUniform1fv(location, count, floats);
        break;
      case 2:
        glUniform2fv(location, count, floats);
        break;
      case 3:
        glUniform3fv(location, count, floats);
        break;
      default:
        glUniform4fv(location, count, floats);
        break;
      }
    }
    else
    {
      switch (parameter.columns)
      {
      case 1:
        glUniform1iv(location, count, integers);
        break;
      case 2:
        glUniform2iv(location, count, integers);
        break;
      case 3:
        glUniform3iv(location, count, integers);
        break;
      default:
        glUniform4iv(location, count, integers);
        break;
      }
    }
  }
}

CGLEffectBackEnd::~CGLEffectBackEnd()
{
  // The device must let go of the program before m_Programs deletes it, or it would keep a
  // dangling pointer.
  m_Device->Use();
  if (m_Current != nullptr)
    m_Device->ClearEffectProgram(m_Current);
  m_Programs.clear();
}

std::string CGLEffectBackEnd::StageSource(const SEffectSource& source, bool vertex, const std::string& entry)
{
  // GLSL wants #version before anything else. VARYING lets the effect declare a varying once for
  // both stages: out in the vertex stage, in for the pixel stage.
  std::string text = "#version 330 core\n";
  if (vertex)
  {
    text += "#define VERTEX_STAGE 1\n#define VARYING out\n";
    text += VERTEX_CONVENTIONS_GLSL;
    text += "in vec4 a_Position;\nin vec3 a_Normal;\nin vec4 a_Diffuse;\nin vec4 a_Specular;\n";
    for (int set = 0; set < 8; ++set)
      text += "in vec4 a_TexCoord" + std::to_string(set) + ";\n";
    text += "in vec4 a_BlendWeight;\nin vec4 a_BlendIndices;\n";
  }
  else
  {
    text += "#define PIXEL_STAGE 1\n#define VARYING in\n";
    text += PIXEL_CONVENTIONS_GLSL;
    text += "out vec4 o_Color;\n";
  }
  text += source.code;
  // The runtime's main is a source of its own, after the effect's.
  text += "#line 1 " + std::to_string(source.sourceNames.size()) + "\n";
  if (vertex)
    text += "void main()\n{\n  gl_Position = DeviceToGL(" + entry + "());\n}\n";
  else
    text += "void main()\n{\n  o_Color = " + entry + "();\n  DeviceAlphaTest(o_Color.a);\n}\n";
  return text;
}

// Passes are numbered across techniques: after a technique of two passes, the next one's first
// pass is number 2.
bool CGLEffectBackEnd::Build(const SEffectSource& source, std::string& error)
{
  m_Device->Use();
  m_Source = &source;
  for (const SEffectTechnique& technique : source.techniques)
    for (size_t p = 0; p < technique.passes.size(); ++p)
    {
      const SEffectPass& pass = technique.passes[p];
      SProgram* found = nullptr;
      for (SProgram& program : m_Programs)
        if (program.vertex == pass.vertexFunction && program.pixel == pass.pixelFunction)
          found = &program;
      if (found == nullptr)
      {
        std::string log;
        const GLuint linked = LinkProgram(StageSource(source, true, pass.vertexFunction).c_str(),
                                          StageSource(source, false, pass.pixelFunction).c_str(), log);
        if (linked == 0)
        {
          std::vector<std::string> names = source.sourceNames;
          // With two source names the #line above main gives it number 2, the index this extra
          // name gets.
          names.push_back("main");
          error = "Pass " + (pass.name.empty() ? std::to_string(p) : pass.name) + " of technique " + technique.name +
                  " (" + pass.vertexFunction + ", " + pass.pixelFunction + ") does not build:\n" +
                  NameLogSources(log, names);
          return false;
        }
        m_Programs.push_back({pass.vertexFunction, pass.pixelFunction,
                              std::make_unique<CGLEffectProgram>(linked, source)});
        found = &m_Programs.back();
      }
      // The pass keeps the program's own address, which stays put when m_Programs grows; found
      // points into the vector and is good only until the next push_back.
      m_Passes.push_back(found->program.get());
    }
  return true;
}

void CGLEffectBackEnd::BeginPass(size_t pass, const std::vector<SEffectValue>& values)
{
  // The program must be current before its uniforms are set. All values go up, as changes made
  // while another program was in use have not reached this one.
  m_Current = m_Passes[pass];
  m_Device->SetEffectProgram(m_Current);
  m_Current->Upload(*m_Source, values, true);
}

void CGLEffectBackEnd::Commit(const std::vector<SEffectValue>& values)
{
  // Outside a pass there is nothing to update; the next BeginPass sends everything.
  if (m_Current == nullptr)
    return;
  m_Device->SetEffectProgram(m_Current);
  m_Current->Upload(*m_Source, values, false);
}

void CGLEffectBackEnd::EndPass()
{
  if (m_Current != nullptr)
    m_Device->ClearEffectProgram(m_Current);
  m_Current = nullptr;
}
