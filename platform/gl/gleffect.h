// The OpenGL device's part of an effect: a program for each pair of entry functions its passes name, built
// from the effect's code with the conventions every program of the device shares, and the upload of the
// effect's values into them.
#pragma once

#include "gfx/devicebase.h"
#include "gfx/effectbackend.h"
#include "gl/glshadercode.h"

#include <memory>
#include <string>
#include <vector>

class CGLDevice;

// A linked program of an effect, with the uniform location of each of its parameters (-1 where the program
// does not use one).
class CGLEffectProgram
{
public:
  CGLEffectProgram(GLuint program, const SEffectSource& source);
  ~CGLEffectProgram();
  CGLEffectProgram(const CGLEffectProgram&) = delete;
  CGLEffectProgram& operator=(const CGLEffectProgram&) = delete;

  GLuint GetProgram() const { return m_Program; }
  // The device's viewport size and alpha test, when they changed since the program last had them (the
  // serial counts the device's changes). The program must be current.
  void UploadConventions(const SDeviceState& state, uint64_t serial);
  // Every value, or those marked changed. The program must be current.
  void Upload(const SEffectSource& source, const std::vector<SEffectValue>& values, bool all);

private:
  GLuint m_Program;
  CConventionUniforms m_Conventions;
  uint64_t m_ConventionSerial = ~0ull;
  std::vector<GLint> m_Locations;
};

class CGLEffectBackEnd final : public CEffectBackEnd
{
public:
  explicit CGLEffectBackEnd(CGLDevice* device) : m_Device(device) {}
  ~CGLEffectBackEnd() override;

  bool Build(const SEffectSource& source, std::string& error) override;
  void BeginPass(size_t pass, const std::vector<SEffectValue>& values) override;
  void Commit(const std::vector<SEffectValue>& values) override;
  void EndPass() override;

  // The GLSL of one stage: the conventions, the vertex inputs or the colour output, the effect's code and a
  // main that calls the entry function.
  static std::string StageSource(const SEffectSource& source, bool vertex, const std::string& entry);

private:
  struct SProgram
  {
    std::string vertex;
    std::string pixel;
    std::unique_ptr<CGLEffectProgram> program;
  };

  CGLDevice* m_Device;
  const SEffectSource* m_Source = nullptr;
  std::vector<SProgram> m_Programs;
  // The program of each pass, the passes numbered across the techniques.
  std::vector<CGLEffectProgram*> m_Passes;
  CGLEffectProgram* m_Current = nullptr;
};
