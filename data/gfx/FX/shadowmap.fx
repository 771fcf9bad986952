// Projected shadows. RenderShadow draws the casters from the light into the shadow map, dark on its white
// clear; RenderShadowToScene projects the map onto the terrain's second pass from the light, the output being how
// much of the colour drawn already is taken away (blended with zero and the inverse source colour).
uniform mat4 WorldViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 ViewToLightProjectionMatrix;
uniform sampler2D ShadowTexture;

VARYING vec4 v_LightPosition;

#ifdef VERTEX_STAGE
vec4 CasterVS() { return ProjectionMatrix * (WorldViewMatrix * a_Position); }

// The receivers are the map's quads, whose points lie in its plane: (x, z) at height 0.
vec4 ReceiverVS()
{
  vec4 viewPosition = WorldViewMatrix * vec4(a_Position.x, 0.0, a_Position.y, 1.0);
  v_LightPosition = ViewToLightProjectionMatrix * viewPosition;
  return ProjectionMatrix * viewPosition;
}
#endif

#ifdef PIXEL_STAGE
vec4 CasterPS() { return vec4(0.35, 0.35, 0.35, 1.0); }

vec4 ReceiverPS()
{
  vec2 place = v_LightPosition.xy / v_LightPosition.w * vec2(0.5, -0.5) + vec2(0.5, 0.5);
  float lit = texture(ShadowTexture, place).r;
  // Alpha 0: the blend takes the colour away and leaves the target's alpha as it is.
  return vec4(vec3((1.0 - lit) * 0.6), 0.0);
}
#endif

technique RenderShadow
{
  pass p0 { vertex = CasterVS; pixel = CasterPS; ZEnable = false; ZWriteEnable = false; CullMode = None; }
}

technique RenderShadowToScene
{
  pass p0 { vertex = ReceiverVS; pixel = ReceiverPS; CullMode = None; }
}
