#version 330 core

in float depth01;

out vec4 fragColour;

void main()
{
    fragColour = vec4(depth01, 0.0, 0.0, 1.0);
}
