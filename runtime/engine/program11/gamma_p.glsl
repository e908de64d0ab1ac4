#version 330 core

// Linear lit colour to sRGB.
uniform sampler2D color_map;

out vec4 fragColour;

#include "srgb.glsl"

void main()
{
    vec4 c = texelFetch(color_map, ivec2(gl_FragCoord.xy), 0);
    fragColour = vec4(toSrgb(c.rgb), 1.0);
}
