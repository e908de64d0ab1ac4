#version 330 core

uniform mat4 worldViewProj;
uniform vec4 cameraPosition;

in vec4 vertex;

out vec3 direction;

void main()
{
    // The cube travels with the eye and lands on the far plane: it is behind everything
    // and never comes nearer whatever its node's place or the camera's.
    vec4 clip = worldViewProj * vec4(vertex.xyz + cameraPosition.xyz, 1.0);
    gl_Position = clip.xyww;
    direction = vertex.xyz;
}
