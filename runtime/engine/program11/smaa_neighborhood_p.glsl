#version 330 core

// SMAA 1x, last pass: each pixel mixes with the neighbour across its strongest edge by the
// blend weights (one bilinear fetch does the mix, in linear colour), then the sRGB curve.
uniform sampler2D color;     // bilinear
uniform sampler2D blend_map;
uniform vec2 SMAA_PIXEL_SIZE;

out vec4 fragColour;

#include "srgb.glsl"

void main()
{
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(blend_map, 0) - 1;
    vec4 a;
    a.x = texelFetch(blend_map, min(p + ivec2(1, 0), last), 0).a;
    a.y = texelFetch(blend_map, min(p + ivec2(0, 1), last), 0).g;
    a.wz = texelFetch(blend_map, p, 0).xz;

    vec3 c;
    if (dot(a, vec4(1.0)) < 1e-5) {
        c = texelFetch(color, p, 0).rgb;
    } else {
        bool horizontal = max(a.x, a.z) > max(a.y, a.w);
        vec4 blendOffset = horizontal ? vec4(a.x, 0.0, a.z, 0.0) : vec4(0.0, a.y, 0.0, a.w);
        vec2 blendWeight = horizontal ? a.xz : a.yw;
        blendWeight /= dot(blendWeight, vec2(1.0));
        vec2 uv = gl_FragCoord.xy * SMAA_PIXEL_SIZE;
        vec4 coords = blendOffset * vec4(SMAA_PIXEL_SIZE, -SMAA_PIXEL_SIZE) + uv.xyxy;
        c = blendWeight.x * textureLod(color, coords.xy, 0.0).rgb + blendWeight.y * textureLod(color, coords.zw, 0.0).rgb;
    }
    fragColour = vec4(toSrgb(c), 1.0);
}
