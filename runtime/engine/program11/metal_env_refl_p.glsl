#version 330 core

// Mirror-like reflection of a captured environment cube, box-projected so that the
// reflection lines up with the room the cube was captured in.
uniform sampler2D diffuse;
uniform sampler2D normal_map;
uniform samplerCube env_map;
uniform float matellic;
uniform float roughness;
uniform float normalScale;
uniform vec3 aabbCenter;
uniform vec3 cubemapCenter;
uniform vec3 boxMin;
uniform vec3 boxMax;
uniform vec4 cameraPosition;

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldTangent;
in vec2 uv;
in vec4 colour;

out vec4 fragColour;

#include "box_projection.glsl"

void main()
{
    vec3 n = normalize(worldNormal);
    vec3 v = normalize(worldPosition - cameraPosition.xyz);
    vec3 r = reflect(v, n);
    vec3 lookup = boxProjected(r);
    float lod = clamp(roughness, 0.0, 1.0) * 8.0;
    vec3 reflected = textureLod(env_map, lookup, lod).rgb;
    fragColour = vec4(reflected * colour.rgb * mix(vec3(1.0), texture(diffuse, uv).rgb, matellic), colour.a);
}
