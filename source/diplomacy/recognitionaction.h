// CRecognitionAction: a country recognises another it withheld recognition from, at once and unasked; both
// then recognise each other.
#pragma once

#include "diplomacy/diplomaticactionkind.h"
#include "script/keywords.h"

class CRecognitionAction : public TDiplomaticActionKind<CRecognitionAction, KEYWORD_RECOGNITION>
{
public:
  using TDiplomaticActionKind::TDiplomaticActionKind;

  // Possible at war and without influence.
  int32_t IsAllowed(CString* reason) const override;
  void Execute() override;
  CString GetDescription() const override;
  CString GetRequestText() const override;
  bool RequiresAnswer() const override { return false; }
  CString GetShortName() const override { return CString("RECOG"); }
};
