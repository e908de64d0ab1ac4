#version 330 core

uniform vec4 highlightColor;

out vec4 fragColour;

void main()
{
    fragColour = highlightColor;
}
