// Test helper: the OpenGL back end's platform on an EGL surfaceless display (Mesa's software renderer), so
// rendering tests need no window. Contexts are OpenGL 3.3 core; the display modes are a list the test
// sets (1024 × 768 at 60 Hz unless told otherwise). The display is the process's and stays initialised to
// its end: terminating it unloads the driver, whose memory then shows as leaked.
#pragma once

#include "gl/glplatform.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <memory>
#include <string>
#include <vector>

// Supplies OpenGL contexts that have no window and no surface, together with display facts the
// test can change. Construction obtains the shared display and records any failure as text, so a
// test checks IsReady before it asks for a context. A context comes back already current on the
// calling thread, and its wrapper destroys it. Probing borrows the same path with a short-lived
// context, then puts the earlier one back.
class CEGLPlatform : public CGLPlatform
{
public:
  CEGLPlatform()
  {
    // Runs once per process, and a failure is kept too: later platforms then get EGL_NO_DISPLAY
    // without another attempt.
    static const EGLDisplay display = [] {
      EGLDisplay made = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      return made != EGL_NO_DISPLAY && eglInitialize(made, nullptr, nullptr) == EGL_TRUE ? made : EGL_NO_DISPLAY;
    }();
    // Unlike the display, the API binding belongs to the calling thread and starts as OpenGL ES,
    // so each construction binds it again.
    m_Display = display;
    if (m_Display == EGL_NO_DISPLAY)
      m_Error = "no surfaceless EGL display";
    else if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE)
      m_Error = "EGL offers no OpenGL";
  }
  ~CEGLPlatform() override
  {
    // Only releases the context current on this thread; destroying contexts is left to their
    // wrappers.
    if (m_Display != EGL_NO_DISPLAY)
      eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  CEGLPlatform(const CEGLPlatform&) = delete;
  CEGLPlatform& operator=(const CEGLPlatform&) = delete;

  bool IsReady() const { return m_Display != EGL_NO_DISPLAY && m_Error.empty(); }
  const std::string& GetError() const { return m_Error; }

  std::vector<D3DDISPLAYMODE> modes{{1024, 768, 60, D3DFMT_X8R8G8B8}};
  D3DDISPLAYMODE current{1024, 768, 60, D3DFMT_X8R8G8B8};

  // On failure returns null with the reason in error. A window is refused even when the platform
  // is ready.
  std::unique_ptr<CGLContext> CreateContext(HWND window, std::string& error) override
  {
    if (!IsReady() || window != nullptr)
    {
      error = window != nullptr ? "EGL contexts have no window" : m_Error;
      return nullptr;
    }
    // No config is needed since no surface is ever attached, and the new context shares objects
    // with no other.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(m_Display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
      error = "eglCreateContext failed";
      return nullptr;
    }
    // The wrapper owns the context from here, so the failure return below destroys it as well.
    auto made = std::make_unique<CContext>(m_Display, context);
    if (!made->MakeCurrent())
    {
      error = "eglMakeCurrent failed";
      return nullptr;
    }
    return made;
  }
  std::vector<D3DDISPLAYMODE> GetDisplayModes() override { return modes; }
  D3DDISPLAYMODE GetCurrentDisplayMode() override { return current; }
  bool ProbeRenderer(SGLFacts& facts) override
  {
    // CreateContext makes the probe current, so the caller's context has to be remembered first.
    const EGLContext previous = eglGetCurrentContext();
    std::string error;
    bool probed = false;
    {
      // The probe dies at the end of this block and leaves no context current; the restore below
      // must therefore come after it. When creation fails, facts is left untouched.
      std::unique_ptr<CGLContext> probe = CreateContext(nullptr, error);
      if (probe)
      {
        facts = ReadGLFacts();
        probed = true;
      }
    }
    if (previous != EGL_NO_CONTEXT)
      eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    return probed;
  }

private:
  class CContext : public CGLContext
  {
  public:
    CContext(EGLDisplay display, EGLContext context) : m_Display(display), m_Context(context) {}
    ~CContext() override
    {
      // EGL only marks a context for deletion while it is current, so it is released first to be
      // freed at once.
      if (eglGetCurrentContext() == m_Context)
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(m_Display, m_Context);
    }
    bool MakeCurrent() override
    {
      return eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context) == EGL_TRUE;
    }
    void SwapBuffers() override {}
    // Without a surface there is no default framebuffer to measure, show or stretch, hence the
    // zero size and the refusals around it.
    void GetDrawableSize(UINT& width, UINT& height) override { width = height = 0; }
    bool SetSwapInterval(int) override { return false; }
    bool SetGammaRamp(const D3DGAMMARAMP&) override { return false; }
    void SetFullScreen(bool, UINT, UINT) override {}

  private:
    EGLDisplay m_Display;
    EGLContext m_Context;
  };

  EGLDisplay m_Display = EGL_NO_DISPLAY;
  std::string m_Error;
};
