// Billboards: the quad scaled by vScale (mirrored across its upright axis when vFlip is -1) and placed by
// WorldMatrix, which turns it to the camera; its frame column starts vXOffset along u; vMultiplier brightens a
// highlighted one. "standard" for the map's billboards.
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform float vXOffset = 0.0;
uniform float vScale = 1.0;
uniform float vFlip = 1.0;
uniform float vMultiplier = 1.0;
uniform sampler2D tex0;

VARYING vec2 v_TexCoord;

#ifdef VERTEX_STAGE
vec4 BillboardVS()
{
  v_TexCoord = vec2(a_TexCoord0.x + vXOffset, a_TexCoord0.y);
  vec4 placed = WorldMatrix * vec4(a_Position.x * vScale * vFlip, a_Position.y * vScale, a_Position.z, 1.0);
  return ViewProjectionMatrix * placed;
}
#endif

#ifdef PIXEL_STAGE
vec4 BillboardPS()
{
  vec4 colour = texture(tex0, v_TexCoord);
  return vec4(min(colour.rgb * vMultiplier, vec3(1.0)), colour.a);
}
#endif

technique standard
{
  pass p0
  {
    vertex = BillboardVS;
    pixel = BillboardPS;
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    ZWriteEnable = false;
    CullMode = None;
  }
}
