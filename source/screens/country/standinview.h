// CStandInCountryView: a country screen whose own lists and controls are not built yet: its two windows open,
// close, switch their area's automation and reload as every country screen's do.
#pragma once

#include "screens/country/countryview.h"

class CStandInCountryView : public CCountryView
{
public:
  using CCountryView::CCountryView;

  void Update() override {}
};
