// Sprites and buttons: a frame of the texture strip (vXOffset moves u to it) times Color, in the look of the
// button's state: "up" as it is, "over" lighter, "down" and "pushed" darker, "disable" grey. Blended by the
// picture's alpha.
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 Color = vec4(1.0, 1.0, 1.0, 1.0);
uniform float vXOffset = 0.0;
uniform sampler2D tex0;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 SpriteVS()
{
  v_TexCoord = vec2(a_TexCoord0.x + vXOffset, a_TexCoord0.y);
  return WorldViewProjectionMatrix * a_Position;
}
#endif

#ifdef PIXEL_STAGE
vec4 Picture() { return texture(tex0, v_TexCoord) * Color; }
vec4 UpPS() { return Picture(); }
vec4 OverPS()
{
  vec4 colour = Picture();
  return vec4(vec3(1.0) - (vec3(1.0) - colour.rgb) / 1.3, colour.a);
}
vec4 DownPS()
{
  vec4 colour = Picture();
  return vec4(colour.rgb * 0.7, colour.a);
}
vec4 DisablePS()
{
  vec4 colour = Picture();
  float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114)) * 0.8;
  return vec4(grey, grey, grey, colour.a);
}
#endif

technique up
{
  pass p0 { vertex = SpriteVS; pixel = UpPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique over
{
  pass p0 { vertex = SpriteVS; pixel = OverPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique down
{
  pass p0 { vertex = SpriteVS; pixel = DownPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique pushed
{
  pass p0 { vertex = SpriteVS; pixel = DownPS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}

technique disable
{
  pass p0 { vertex = SpriteVS; pixel = DisablePS; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; }
}
