// The recording device's part of an effect: every program is accepted, and the effect's calls join the
// device's record by name.
#include "gfx/effectbackend.h"
#include "recording/recordingdirect3d.h"

namespace
{
// Each call becomes one entry in the device's record, tagged with the number drawn when the object
// is built. A counting record gets empty entries instead, which spares building the text.
class CRecordingEffectBackEnd final : public CEffectBackEnd
{
public:
  explicit CRecordingEffectBackEnd(CRecordingDevice* device)
      : m_Record(device->GetRecord()), m_Number(device->NextResourceNumber())
  {
  }

  bool Build(const SEffectSource& source, std::string& error) override
  {
    // With 2 techniques, 3 passes in all and number 7 the entry reads "CreateEffect(2 techniques,
    // 3 passes) = #7".
    m_Record.Add(m_Record.IsCounting() ? std::string()
                                       : "CreateEffect(" + std::to_string(source.techniques.size()) + " techniques, " +
                                             std::to_string(source.PassCount()) + " passes) = #" +
                                             std::to_string(m_Number));
    return true;
  }
  // The pass hooks add no entry of their own; calls are written through Record.
  void BeginPass(size_t pass, const std::vector<SEffectValue>& values) override {}
  void Commit(const std::vector<SEffectValue>& values) override {}
  void EndPass() override {}

  bool IsRecording() const override { return true; }
  bool IsCounting() const override { return m_Record.IsCounting(); }
  void Record(const char* call, const std::string& arguments, const std::string& answer, HRESULT result) override
  {
    if (m_Record.IsCounting())
    {
      m_Record.Add({});
      return;
    }
    // For number 7, call "Begin", no arguments and answer "2" the line is "Begin(#7) = 2".
    std::string line = std::string(call) + "(#" + std::to_string(m_Number);
    if (!arguments.empty())
      line += ", " + arguments;
    line += ")";
    if (!answer.empty())
      line += " = " + answer;
    // Any code other than D3D_OK is appended by name, success codes included.
    if (result != D3D_OK)
      line += std::string(" -> ") + DXGetErrorString(result);
    m_Record.Add(std::move(line));
  }
  std::string NameOf(IDirect3DBaseTexture9* texture) override { return RecordedName(texture); }

private:
  // Held by reference, so the record must outlive this object.
  CCallRecord& m_Record;
  int m_Number;
};
} // namespace

std::unique_ptr<CEffectBackEnd> CRecordingDevice::CreateEffectBackEnd()
{
  return std::make_unique<CRecordingEffectBackEnd>(this);
}
