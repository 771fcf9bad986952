// CCountryView: what the in-game screen asks of each of its six country screens (diplomacy, production,
// technology, politics, espionage, economy), which the screens' own folders build.
#pragma once

class CCountryView
{
public:
  virtual ~CCountryView() = default;

  virtual bool IsOpen() const = 0;
  virtual void Open() = 0;
  virtual void Hide() = 0;
  virtual void Close() = 0;
  virtual void Refresh() = 0;
  // The headline and the parts every country screen shares.
  virtual void RefreshHeadline() = 0;
};
