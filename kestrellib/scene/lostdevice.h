// CLostDeviceInterface: what a holder of default-pool device resources is told around a device reset. It
// registers with the graphics object while it holds them and unregisters before it goes.
#pragma once

class CLostDeviceInterface
{
public:
  // Release every default-pool resource; a second call without a reset between must do no harm.
  virtual void OnLostDevice() {}
  // Create them again; their contents are gone.
  virtual void OnResetDevice() {}

protected:
  // Never deleted through this interface.
  ~CLostDeviceInterface() = default;
};
