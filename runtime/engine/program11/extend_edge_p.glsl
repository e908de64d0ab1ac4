#version 330 core

// Marks the silhouette of a selected object.
out vec4 fragColour;

void main()
{
    fragColour = vec4(1.0);
}
