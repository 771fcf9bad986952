// Line charts: each vertex is a chart point, (c0, height, c2) placed in the chart's rectangle of ChartSize
// pixels from its lower-left corner, in the colour its c1 carries.
// The technique "segments" draws a chart from a buffer of point indices alone: vertex (index, end, side) of a
// segment is moved from point "index" by half the line width to its side, the points spaced along the chart
// from vColorHeight's heights, in pixels mapped to clip space by InverseView.
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 InverseView;
uniform vec4 vColorHeight[41];
uniform vec4 vScreenPosWidthHeight = vec4(0.0, 0.0, 1.0, 1.0);
uniform vec4 vHalfLineWidthScale = vec4(0.5, 1.0, 1.0, 1.0);
uniform vec4 ChartSize = vec4(1.0, 1.0, 1.0, 1.0);

VARYING vec4 v_Colour;

#ifdef VERTEX_STAGE
vec4 ChartVS()
{
  v_Colour = a_Diffuse;
  return WorldViewProjectionMatrix * vec4(a_Position.xy * ChartSize.xy, a_Position.z, 1.0);
}

vec2 SegmentPoint(int index)
{
  return vec2(vScreenPosWidthHeight.x + float(index) * vHalfLineWidthScale.y,
              vScreenPosWidthHeight.y + vScreenPosWidthHeight.w * (1.0 - vColorHeight[index].w));
}

vec4 SegmentVS()
{
  int index = int(a_Position.x);
  float end = a_Position.y;
  vec2 here = SegmentPoint(index);
  vec2 along = (SegmentPoint(index + int(end)) - here) * end;
  vec2 direction = length(along) > 0.0 ? normalize(along) : vec2(1.0, 0.0);
  vec2 placed = here + vec2(-direction.y, direction.x) * a_Position.z * vHalfLineWidthScale.x;
  v_Colour = vec4(vColorHeight[index].rgb, 1.0);
  return InverseView * vec4(placed, 0.0, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 ChartPS() { return v_Colour; }
#endif

technique segments
{
  pass p0 { vertex = SegmentVS; pixel = ChartPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique linechart
{
  pass p0 { vertex = ChartVS; pixel = ChartPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
