// The map widget: its picture of the map shown on a screen rectangle, magnified by Zoom about the centre.
uniform mat4 WorldViewProjectionMatrix;
uniform float Zoom = 1.0;
uniform sampler2D tex0;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 MapWidgetVS()
{
  v_TexCoord = a_TexCoord0.xy;
  return WorldViewProjectionMatrix * vec4(a_Position.xyz, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 MapWidgetPS()
{
  return texture(tex0, (v_TexCoord - vec2(0.5)) / Zoom + vec2(0.5));
}
#endif

technique MapWidget
{
  pass p0
  {
    vertex = MapWidgetVS;
    pixel = MapWidgetPS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
  }
}
