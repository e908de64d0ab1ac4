#version 330 core

// A caster seen from one face of a point light's cube.
uniform mat4 world;
uniform mat4 lightViewProj;

in vec4 vertex;

out vec3 worldPosition;

void main()
{
    vec4 p = world * vertex;
    worldPosition = p.xyz;
    gl_Position = lightViewProj * p;
}
