#version 330 core

uniform mat4 worldViewProj;
uniform vec4 entityColour;

in vec4 vertex;
in vec4 colour;

out vec4 tint;

void main()
{
    gl_Position = worldViewProj * vertex;
    tint = colour * (entityColour.a > 0.0 ? entityColour : vec4(1.0));
}
