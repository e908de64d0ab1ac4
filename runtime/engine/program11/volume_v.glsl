#version 330 core

// A light volume placed by hand: its mesh scaled by transform.w and moved to transform.xyz.
// A sphere is drawn a little larger (ENCLOSE_SPHERE): its flat faces lie inside the round
// sphere they approximate, and must still cover the whole range.
uniform mat4 viewPorjMatrix;
uniform vec4 transform;

in vec4 vertex;

void main()
{
#ifdef ENCLOSE_SPHERE
    float scale = transform.w * 1.11;
#else
    float scale = transform.w;
#endif
    gl_Position = viewPorjMatrix * vec4(vertex.xyz * scale + transform.xyz, 1.0);
}
