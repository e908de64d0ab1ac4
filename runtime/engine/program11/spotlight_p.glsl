#version 330 core

// One lamp added to the lit colour over the pixels its cone volume covers: the point-light
// falloff, faded from the bright core (cosine lightAspect.x) out to the rim (lightAspect.y).
uniform sampler2D diffuse_gbuf;
uniform sampler2D normal_map;
uniform sampler2D position_map;
uniform vec3 eyePosition;
uniform vec4 lightInfo;
uniform vec3 lightColour;
uniform vec3 lightDirection;
uniform vec2 lightAspect;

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
    float cone = smoothstep(lightAspect.y, lightAspect.x, dot(-l, lightDirection));
    if (cone <= 0.0)
        discard;
    vec4 albedoMetal = texelFetch(diffuse_gbuf, pixel, 0);
    vec4 normalRough = texelFetch(normal_map, pixel, 0);
    vec3 n = normalize(normalRough.xyz);
    vec3 v = normalize(eyePosition - position.xyz);
    vec3 light = reflectedLight(albedoMetal.rgb, clamp(albedoMetal.a, 0.0, 1.0), clamp(normalRough.a, 0.04, 1.0), n, v, l);
    fragColour = vec4(light * lightColour * localFalloff(d, lightInfo.w) * cone, 1.0);
}
