// Test helper: installs the recording back end as the device layer for the helper's life, so that graphics
// objects and the adapter detection run on recorded adapters with scripted results.
#pragma once

#include "gfx/device.h"
#include "recording/recordingdirect3d.h"

#include <initializer_list>
#include <memory>
#include <string>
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

  // The recorded lines that start with one of the prefixes, in order.
  std::vector<std::string> LinesStartingWith(std::initializer_list<const char*> prefixes) const
  {
    std::vector<std::string> lines;
    for (const std::string& line : record->GetLines())
      for (const char* prefix : prefixes)
        if (line.rfind(prefix, 0) == 0)
          lines.push_back(line);
    return lines;
  }

  // The calls of every Direct3D object made, in order.
  std::shared_ptr<CCallRecord> record = std::make_shared<CCallRecord>();
  // What the next Direct3D object is made with.
  std::vector<SRecordedAdapter> adapters;
  SRecordingScript script;
};
