// CUpdateable: what a screen controller shows and updates every frame. CTorDialog: the dialog base of the
// in-game screens, built on a window template of the GUI files. So far a dialog keeps its template's name,
// title and description; it is drawn once the GUI exists.
#pragma once

#include "core/string.h"

class CInGameIdler;

class CUpdateable
{
public:
  CUpdateable() = default;
  CUpdateable(const CUpdateable&) = delete;
  CUpdateable& operator=(const CUpdateable&) = delete;
  virtual ~CUpdateable() = default;
};

class CTorDialog : public CUpdateable
{
public:
  // The controller is not owned.
  CTorDialog(CInGameIdler* idler, const CString& windowTemplate) : m_Idler(idler), m_Template(windowTemplate) {}

  CInGameIdler* GetIdler() const { return m_Idler; }
  const CString& GetWindowTemplate() const { return m_Template; }
  const CString& GetTitle() const { return m_Title; }
  void SetTitle(const CString& title) { m_Title = title; }
  const CString& GetDescription() const { return m_Description; }
  void SetDescription(const CString& description) { m_Description = description; }

private:
  CInGameIdler* m_Idler;
  CString m_Template;
  CString m_Title;
  CString m_Description;
};
