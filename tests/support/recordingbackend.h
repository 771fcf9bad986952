// Test helper: installs the recording back end as the device layer for the helper's life, so that graphics
// objects and the adapter detection run on recorded adapters with scripted results.
#pragma once

#include "gfx/device.h"
#include "recording/recordingdirect3d.h"

#include <memory>
#include <utility>
#include <vector>

class RecordingBackEnd
{
public:
  explicit RecordingBackEnd(std::vector<SRecordedAdapter> adapters = {CRecordingDirect3D::MakeAdapter()})
      : adapters(std::move(adapters))
  {
    SetDirect3DFactory(
        [this](UINT) -> IDirect3D9*
        {
          auto* direct3d = new CRecordingDirect3D(record, this->adapters);
          direct3d->GetScript() = script;
          return direct3d;
        });
  }
  ~RecordingBackEnd() { SetDirect3DFactory({}); }
  RecordingBackEnd(const RecordingBackEnd&) = delete;
  RecordingBackEnd& operator=(const RecordingBackEnd&) = delete;

  // The calls of every Direct3D object made, in order.
  std::shared_ptr<CCallRecord> record = std::make_shared<CCallRecord>();
  // What the next Direct3D object is made with.
  std::vector<SRecordedAdapter> adapters;
  SRecordingScript script;
};
