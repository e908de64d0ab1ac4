#version 330 core

// One local light added to the lit colour over the pixels its volume covers: a point light,
// its cube map holding per direction the distance of the nearest caster (CUBE_SHADOW), or a
// lamp whose light fades from its bright core (cosine lightAspect.x) out to the cone's rim
// (lightAspect.y) (SPOT_CONE).
uniform sampler2D diffuse_gbuf;
uniform sampler2D normal_map;
uniform sampler2D position_map;
#ifdef CUBE_SHADOW
uniform samplerCube shadow_map;
#endif
uniform vec3 eyePosition;
uniform vec4 lightInfo;
uniform vec3 lightColour;
#ifdef SPOT_CONE
uniform vec3 lightDirection;
uniform vec2 lightAspect;
#endif

out vec4 fragColour;

#include "pbr.glsl"

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 position = texelFetch(position_map, pixel, 0);
    vec3 toLight = lightInfo.xyz - position.xyz;
    float d = length(toLight);
    if (position.w == 0.0 || d >= lightInfo.w)
        discard;
    vec3 l = toLight / max(d, 1e-4);
    float share = localFalloff(d, lightInfo.w);
#ifdef CUBE_SHADOW
    if (d - (0.02 + 0.02 * d) > texture(shadow_map, -toLight).r)
        discard;
#endif
#ifdef SPOT_CONE
    share *= smoothstep(lightAspect.y, lightAspect.x, dot(-l, lightDirection));
    if (share <= 0.0)
        discard;
#endif
    vec4 albedoMetal = texelFetch(diffuse_gbuf, pixel, 0);
    vec4 normalRough = texelFetch(normal_map, pixel, 0);
    vec3 n = normalize(normalRough.xyz);
    vec3 v = normalize(eyePosition - position.xyz);
    vec3 light = reflectedLight(albedoMetal.rgb, clamp(albedoMetal.a, 0.0, 1.0), clamp(normalRough.a, 0.04, 1.0), n, v, l);
    fragColour = vec4(light * lightColour * share, 1.0);
}
