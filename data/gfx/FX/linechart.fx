// Line charts: each vertex is a chart point, (c0, height, c2) placed in the chart's rectangle of ChartSize
// pixels from its lower-left corner, in the colour its c1 carries.
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 ChartSize = vec4(1.0, 1.0, 1.0, 1.0);

VARYING vec4 v_Colour;

#ifdef VERTEX_STAGE
vec4 ChartVS()
{
  v_Colour = a_Diffuse;
  return WorldViewProjectionMatrix * vec4(a_Position.xy * ChartSize.xy, a_Position.z, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 ChartPS() { return v_Colour; }
#endif

technique linechart
{
  pass p0 { vertex = ChartVS; pixel = ChartPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
