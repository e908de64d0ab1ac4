#version 330 core

// One point light added to the lit colour over the pixels its volume covers. The cube map
// holds, per direction from the light, the distance of the nearest caster (NO_SHADOW: none).
uniform sampler2D diffuse_gbuf;
uniform sampler2D normal_map;
uniform sampler2D position_map;
#ifndef NO_SHADOW
uniform samplerCube shadow_map;
#endif
uniform vec3 eyePosition;
uniform vec4 lightInfo;
uniform vec3 lightColour;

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
#ifndef NO_SHADOW
    if (d - (0.02 + 0.02 * d) > texture(shadow_map, -toLight).r)
        discard;
#endif
    vec4 albedoMetal = texelFetch(diffuse_gbuf, pixel, 0);
    vec4 normalRough = texelFetch(normal_map, pixel, 0);
    vec3 n = normalize(normalRough.xyz);
    vec3 v = normalize(eyePosition - position.xyz);
    vec3 light = reflectedLight(albedoMetal.rgb, clamp(albedoMetal.a, 0.0, 1.0), clamp(normalRough.a, 0.04, 1.0), n, v,
                                toLight / max(d, 1e-4));
    fragColour = vec4(light * lightColour * localFalloff(d, lightInfo.w), 1.0);
}
