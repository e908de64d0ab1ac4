#version 330 core

uniform mat4 worldViewProj;

in vec4 vertex;

out vec3 direction;

void main()
{
    gl_Position = worldViewProj * vertex;
    direction = vertex.xyz;
}
