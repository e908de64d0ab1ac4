#version 330 core

// Linear lit colour to sRGB.
uniform sampler2D color_map;

out vec4 fragColour;

vec3 toSrgb(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

void main()
{
    vec4 c = texelFetch(color_map, ivec2(gl_FragCoord.xy), 0);
    fragColour = vec4(toSrgb(c.rgb), 1.0);
}
