#version 330 core

// The sun on a metal/rough surface plus ambient light; ambient is scaled by the ambient
// occlusion unless the program is built without it (NO_AO), the sun by its shadow map when
// built WITH_SHADOW.
uniform sampler2D diffuse_gbuf;
uniform sampler2D normal_map;
uniform sampler2D position_map;
uniform sampler2D ao_map;
uniform vec3 lightColour;
uniform vec3 eyePosition;
uniform vec3 lightVector;
uniform vec4 ambientLight;
#ifdef WITH_SHADOW
uniform sampler2D shadow_map;
uniform mat4 toLightMatrix;
uniform vec3 winSz;
uniform vec2 shadowPixSize;
#endif

out vec4 fragColour;

#include "pbr.glsl"

#ifdef WITH_SHADOW
// The share of the sun that reaches the point: nine neighbouring map texels, each compared
// with the point's depth from the light (the map holds (depth - near) / winSz.z, which is
// the window depth of the light's orthographic camera). The bias is one texel's size on the
// ground, stretched by the slope of the surface towards the light, plus the rounding of the
// half-float map.
float sunVisibility(vec3 worldPosition, float cosTheta)
{
    // No fit yet: nothing has been seen from the light.
    if (winSz.z <= 0.0)
        return 1.0;
    vec4 p = toLightMatrix * vec4(worldPosition, 1.0);
    vec3 ndc = p.xyz / p.w;
    float depth = ndc.z * 0.5 + 0.5;
    if (depth >= 1.0)
        return 1.0;
    ivec2 size = textureSize(shadow_map, 0);
    ivec2 centre = ivec2(floor((ndc.xy * 0.5 + 0.5) * vec2(size)));
    float c = clamp(cosTheta, 0.05, 1.0);
    float tanTheta = min(sqrt(1.0 - c * c) / c, 10.0);
    float texel = max(winSz.x * shadowPixSize.x, winSz.y * shadowPixSize.y);
    float bias = texel * (1.0 + tanTheta) / winSz.z + 1.0 / 2048.0;
    float lit = 0.0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ivec2 t = centre + ivec2(dx, dy);
            if (any(lessThan(t, ivec2(0))) || any(greaterThanEqual(t, size)))
                lit += 1.0;
            else
                lit += depth - bias <= texelFetch(shadow_map, t, 0).r ? 1.0 : 0.0;
        }
    }
    return lit / 9.0;
}
#endif

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 position = texelFetch(position_map, pixel, 0);
    if (position.w == 0.0) {
        fragColour = vec4(0.0);
        return;
    }
    vec4 albedoMetal = texelFetch(diffuse_gbuf, pixel, 0);
    vec4 normalRough = texelFetch(normal_map, pixel, 0);
    vec3 albedo = albedoMetal.rgb;
    float metal = clamp(albedoMetal.a, 0.0, 1.0);
    float rough = clamp(normalRough.a, 0.04, 1.0);
    vec3 n = normalize(normalRough.xyz);
    vec3 v = normalize(eyePosition - position.xyz);
    vec3 l = normalize(lightVector);
    vec3 sun = reflectedLight(albedo, metal, rough, n, v, l) * lightColour;
#ifdef WITH_SHADOW
    sun *= sunVisibility(position.xyz, dot(n, l));
#endif

#ifdef NO_AO
    float ao = 1.0;
#else
    float ao = texelFetch(ao_map, pixel, 0).r;
#endif
    fragColour = vec4(sun + ambientLight.rgb * albedo * ao, 1.0);
}
