#version 330 core

// The entity's own colour (its custom parameter 1).
uniform vec4 entityColour;

out vec4 fragColour;

void main()
{
    fragColour = entityColour;
}
