#version 330 core

// The reflection cube's preview sphere: a mirror ball showing the captured map, box-projected
// like the reflective surfaces that use the cube.
uniform samplerCube env_map;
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
    vec3 v = normalize(worldPosition - cameraPosition.xyz);
    vec3 r = reflect(v, normalize(worldNormal));
    fragColour = vec4(textureLod(env_map, boxProjected(r), 0.0).rgb, 1.0);
}
