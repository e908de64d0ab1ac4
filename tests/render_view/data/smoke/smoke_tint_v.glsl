#version 330 core

uniform mat4 worldViewProj;
uniform vec4 materialColour;

in vec4 vertex;
out vec4 tint;

void main()
{
    gl_Position = worldViewProj * vertex;
    tint = materialColour;
}
