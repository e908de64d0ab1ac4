#version 330 core

// A screen quad scaled and moved in clip space: (centre x, centre y, half width, half height).
uniform vec4 transform;

in vec4 vertex;

void main()
{
    gl_Position = vec4(vertex.xy * transform.zw + transform.xy, 0.5, 1.0);
}
