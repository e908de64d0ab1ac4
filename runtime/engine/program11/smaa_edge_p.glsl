#version 330 core

// SMAA 1x, first pass: luma edges of the lit colour as the eye sees it (the square root
// stands in for the sRGB curve at a fraction of its cost), with local contrast adaptation. Red marks an edge on the pixel's -x side, green
// one on its -y side; pixels without an edge are discarded and leave the stencil unmarked.
uniform sampler2D color;
uniform vec2 SMAA_PIXEL_SIZE;

out vec4 fragColour;

const float threshold = 0.1;
const float localContrastAdaptation = 2.0;

float luma(ivec2 p)
{
    ivec2 last = textureSize(color, 0) - 1;
    vec3 c = texelFetch(color, clamp(p, ivec2(0), last), 0).rgb;
    return sqrt(clamp(dot(c, vec3(0.2126, 0.7152, 0.0722)), 0.0, 1.0));
}

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    float l = luma(p);
    float lLeft = luma(p + ivec2(-1, 0));
    float lTop = luma(p + ivec2(0, -1));
    vec4 delta;
    delta.xy = abs(l - vec2(lLeft, lTop));
    vec2 edges = step(threshold, delta.xy);
    if (dot(edges, vec2(1.0)) == 0.0)
        discard;

    delta.zw = abs(l - vec2(luma(p + ivec2(1, 0)), luma(p + ivec2(0, 1))));
    vec2 maxDelta = max(delta.xy, delta.zw);
    delta.zw = abs(vec2(lLeft, lTop) - vec2(luma(p + ivec2(-2, 0)), luma(p + ivec2(0, -2))));
    maxDelta = max(maxDelta, delta.zw);
    float finalDelta = max(maxDelta.x, maxDelta.y);
    // A weak edge beside a much stronger one is the stronger one's shadow: dropped.
    edges *= step(finalDelta, localContrastAdaptation * delta.xy);
    fragColour = vec4(edges, 0.0, 1.0);
}
