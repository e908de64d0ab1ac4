#version 330 core

in vec4 tint;

out vec4 fragColour;

void main()
{
    fragColour = tint;
}
