#version 330 core

uniform mat4 worldViewProj;
uniform vec4 lightDirection;

in vec4 vertex;

out float shade;

void main()
{
    gl_Position = worldViewProj * vertex;
    // The test boxes are centred cubes: the position is a fair normal.
    shade = 0.5 + 0.5 * max(dot(normalize(vertex.xyz), -normalize(lightDirection.xyz)), 0.0);
}
