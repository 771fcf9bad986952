// Chain-of-command lines: flat on the map a little above the ground, their vertices in map pixels relative to the
// map camera. u runs across a line, v along it in texture repeats; the line image scrolls along v with Time towards
// the commander. A line outside its headquarters' range (w 0) blinks.
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition = vec2(0.0, 0.0);
uniform sampler2D LineTexture;
uniform float Time = 0.0;

VARYING vec3 v_Line;
VARYING vec4 v_Colour;

#ifdef VERTEX_STAGE
vec4 HierarchyVS()
{
  v_Line = a_TexCoord0.xyz;
  v_Colour = a_Diffuse;
  return WorldViewProjectionMatrix * vec4(a_Position.x - CameraPosition.x, 0.5, a_Position.y - CameraPosition.y, 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 HierarchyPS()
{
  // fract, not the sampler's address mode: the effect cannot set it and another effect may have left it clamped.
  vec4 line = texture(LineTexture, vec2(v_Line.x, fract(v_Line.y - Time)));
  float blink = v_Line.z > 0.5 ? 1.0 : 0.6 + 0.4 * step(0.5, fract(Time));
  return vec4(v_Colour.rgb * line.rgb, v_Colour.a * line.a * blink);
}
#endif

technique Hierarchy
{
  pass p0
  {
    vertex = HierarchyVS;
    pixel = HierarchyPS;
    ZEnable = false;
    ZWriteEnable = false;
    CullMode = None;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
  }
}
