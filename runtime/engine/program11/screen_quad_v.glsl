#version 330 core

// Screen quads carry clip-space positions; the passes read their textures at gl_FragCoord.
in vec4 vertex;

void main()
{
    gl_Position = vec4(vertex.xyz, 1.0);
}
