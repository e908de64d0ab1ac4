#version 330 core

// The caster's distance from the light in metres.
uniform vec3 lightPosition;

in vec3 worldPosition;

out vec4 fragColour;

void main()
{
    fragColour = vec4(distance(worldPosition, lightPosition), 0.0, 0.0, 1.0);
}
