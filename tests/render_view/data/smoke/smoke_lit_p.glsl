#version 330 core

uniform vec4 entityColour;

in float shade;
out vec4 fragColour;

void main()
{
    fragColour = vec4(entityColour.rgb * shade, 1.0);
}
