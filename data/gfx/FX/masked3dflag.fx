// Masked flags over the map: the quad stands at CameraPosition facing the view; the flag's cell of the atlas
// (FlagOffset: the grid's columns and rows, the cell's top-left u and v) shows through MaskTexture's alpha,
// under the frame of FrameTexture (FrameOffset: a frame's width in u and the frame's start).
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 CameraPosition = vec4(0.0, 0.0, 0.0, 0.0);
uniform vec4 FlagOffset = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 FrameOffset = vec4(1.0, 0.0, 0.0, 0.0);
uniform sampler2D FlagTexture;
uniform sampler2D FrameTexture;
uniform sampler2D MaskTexture;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 FlagVS()
{
  v_TexCoord = a_TexCoord0.xy;
  return WorldViewProjectionMatrix * vec4(CameraPosition.xyz + vec3(a_Position.xy, 0.0), 1.0);
}
#endif

#ifdef PIXEL_STAGE
vec4 FlagPS()
{
  vec2 cell = FlagOffset.zw + v_TexCoord / max(FlagOffset.xy, vec2(1.0));
  vec4 flag = texture(FlagTexture, cell);
  float mask = texture(MaskTexture, v_TexCoord).a;
  vec4 frame = texture(FrameTexture, vec2(FrameOffset.y + v_TexCoord.x * FrameOffset.x, v_TexCoord.y));
  vec3 colour = mix(flag.rgb, frame.rgb, frame.a);
  return vec4(colour, max(mask, frame.a));
}
#endif

technique Masked3dFlag
{
  pass p0
  {
    vertex = FlagVS;
    pixel = FlagPS;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
  }
}
