// Mesh assets: the diffuse texture (tex0) lit by one directional light with an ambient term. The vertex
// carries its normal in the first texture set and its texture corner in the third. The skinned techniques
// first move each vertex by up to four joints, three weights stored and the fourth making up the rest; the
// skin matrices arrive as the animation keeps them, for column vectors, so they multiply from the right.
// WorldMatrix may carry a uniform scale in its last element: the projection divides it out.
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform mat4 matBones[32];
uniform vec4 vLightDir = vec4(0.4, -0.8, 0.45, 0.0);
uniform vec4 LightColor = vec4(1.0, 0.95, 0.9, 1.0);
uniform vec4 LightAmbient = vec4(0.3, 0.3, 0.35, 1.0);
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;

VARYING vec2 v_TexCoord;
VARYING vec3 v_Normal;

#ifdef VERTEX_STAGE
vec4 Place(vec4 position, vec3 normal)
{
  v_TexCoord = a_TexCoord2.xy;
  v_Normal = (WorldMatrix * vec4(normal, 0.0)).xyz;
  return ViewProjectionMatrix * (WorldMatrix * position);
}

vec4 Skinned(vec4 v)
{
  // Indices past the joints the effect holds read the last one.
  ivec4 joint = min(ivec4(a_BlendIndices + 0.5), ivec4(31));
  vec4 weight = vec4(a_BlendWeight.xyz, 1.0 - a_BlendWeight.x - a_BlendWeight.y - a_BlendWeight.z);
  return (v * matBones[joint.x]) * weight.x + (v * matBones[joint.y]) * weight.y +
         (v * matBones[joint.z]) * weight.z + (v * matBones[joint.w]) * weight.w;
}

vec4 UnitVS() { return Place(vec4(a_Position.xyz, 1.0), a_TexCoord0.xyz); }

vec4 UnitSkinnedVS()
{
  vec4 position = Skinned(vec4(a_Position.xyz, 1.0));
  return Place(vec4(position.xyz, 1.0), Skinned(vec4(a_TexCoord0.xyz, 0.0)).xyz);
}
#endif

#ifdef PIXEL_STAGE
vec4 UnitPS()
{
  float lit = max(dot(normalize(v_Normal), -normalize(vLightDir.xyz)), 0.0);
  vec4 colour = texture(tex0, v_TexCoord);
  return vec4(colour.rgb * (LightAmbient.rgb + LightColor.rgb * lit), colour.a);
}
#endif

technique Unit
{
  pass p0 { vertex = UnitVS; pixel = UnitPS; ZEnable = true; ZWriteEnable = true; CullMode = None; }
}

technique UnitSkinned
{
  pass p0 { vertex = UnitSkinnedVS; pixel = UnitPS; ZEnable = true; ZWriteEnable = true; CullMode = None; }
}
