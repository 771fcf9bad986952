/*
 * Collects up to 500 points and hands them to a D3DX line object, which draws them as one
 * connected strip. The constructor registers for device loss and makes the line, the destructor
 * undoes both, and the loss and reset callbacks are passed on to the line. Without a line, points
 * are still taken but nothing is drawn.
 */
#include "scene/canvas.h"

#include "gfx/line.h"
#include "scene/graphics.h"

CCanvas::CCanvas(CGraphics* graphics, uint32_t packedScreenSize) : C2dObject(packedScreenSize), m_Graphics(graphics)
{
  if (m_Graphics == nullptr)
    return;
  // Comes before the device check, so the destructor's removal has a matching registration even
  // when no line is made.
  m_Graphics->AddLostDeviceInterface(this);
  IDirect3DDevice9* device = m_Graphics->GetDevice();
  if (device != nullptr && SUCCEEDED(D3DXCreateLine(device, &m_Line)))
    m_Line->SetWidth(m_LineWidth);
  else
    m_Line = nullptr;
}

CCanvas::~CCanvas()
{
  if (m_Graphics != nullptr)
    m_Graphics->RemoveLostDeviceInterface(this);
  if (m_Line != nullptr)
    m_Line->Release();
}

void CCanvas::AddPoint(float x, float y)
{
  if (m_PointCount >= MAX_POINTS)
    return;
  m_Points[m_PointCount++] = Vector2{x, y};
}

void CCanvas::SetLineWidth(float width)
{
  m_LineWidth = width;
  if (m_Line != nullptr)
    m_Line->SetWidth(width);
}

void CCanvas::Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
                     int32_t reserved)
{
  // A single point makes no segment: the line is not asked.
  if (m_Line == nullptr || m_PointCount < 2)
    return;
  m_Line->Begin();
  m_Line->Draw(m_Points, static_cast<DWORD>(m_PointCount), m_LineColour.ToArgb());
  m_Line->End();
}

void CCanvas::OnLostDevice()
{
  if (m_Line != nullptr)
    m_Line->OnLostDevice();
}

void CCanvas::OnResetDevice()
{
  if (m_Line != nullptr)
    m_Line->OnResetDevice();
}
