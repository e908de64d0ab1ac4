#version 330 core

uniform mat4 worldViewProj;

in vec4 vertex;
in vec4 colour;
in vec4 uv0;

out vec4 vertexColour;
out vec2 texCoord;

void main()
{
    gl_Position = worldViewProj * vertex;
    vertexColour = colour;
    texCoord = uv0.xy;
}
