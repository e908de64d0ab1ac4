#version 330 core

// SMAA 1x, second pass: for each edge pixel, the distances to both ends of its line and the
// crossing edges there give a line pattern; the precomputed area texture turns pattern and
// distances into the coverage of the pixel by the revectorised edge. Runs on edge pixels
// only (stencil). Output: rg for the edge on the -y side, ba for the edge on the -x side.
uniform sampler2D edge;       // bilinear: one fetch reads two edges
uniform sampler2D area_map;   // bilinear
uniform sampler2D search_map; // nearest
uniform vec2 SMAA_PIXEL_SIZE;

out vec4 fragColour;

const int maxSearchSteps = 8;
const vec2 areaTexSize = vec2(80.0, 80.0);
const float areaTexMaxDistance = 16.0;
const vec2 searchTexSize = vec2(66.0, 33.0);
const vec2 searchTexPackedSize = vec2(64.0, 16.0);

vec2 edgesAt(vec2 uv)
{
    return textureLod(edge, uv, 0.0).rg;
}

// How many pixels the line goes on past the last two-edge fetch e.
float searchLength(vec2 e, float offset)
{
    vec2 scale = searchTexSize * vec2(0.5, -1.0) + vec2(-1.0, 1.0);
    vec2 bias = searchTexSize * vec2(offset, 1.0) + vec2(0.5, -0.5);
    return textureLod(search_map, (scale * e + bias) / searchTexPackedSize, 0.0).r;
}

float searchXLeft(vec2 uv, float end)
{
    vec2 e = vec2(0.0, 1.0);
    while (uv.x > end && e.g > 0.8281 && e.r == 0.0) {
        e = edgesAt(uv);
        uv.x -= 2.0 * SMAA_PIXEL_SIZE.x;
    }
    float offset = -(255.0 / 127.0) * searchLength(e, 0.0) + 3.25;
    return SMAA_PIXEL_SIZE.x * offset + uv.x;
}

float searchXRight(vec2 uv, float end)
{
    vec2 e = vec2(0.0, 1.0);
    while (uv.x < end && e.g > 0.8281 && e.r == 0.0) {
        e = edgesAt(uv);
        uv.x += 2.0 * SMAA_PIXEL_SIZE.x;
    }
    float offset = -(255.0 / 127.0) * searchLength(e, 0.5) + 3.25;
    return -SMAA_PIXEL_SIZE.x * offset + uv.x;
}

float searchYUp(vec2 uv, float end)
{
    vec2 e = vec2(1.0, 0.0);
    while (uv.y > end && e.r > 0.8281 && e.g == 0.0) {
        e = edgesAt(uv);
        uv.y -= 2.0 * SMAA_PIXEL_SIZE.y;
    }
    float offset = -(255.0 / 127.0) * searchLength(e.gr, 0.0) + 3.25;
    return SMAA_PIXEL_SIZE.y * offset + uv.y;
}

float searchYDown(vec2 uv, float end)
{
    vec2 e = vec2(1.0, 0.0);
    while (uv.y < end && e.r > 0.8281 && e.g == 0.0) {
        e = edgesAt(uv);
        uv.y += 2.0 * SMAA_PIXEL_SIZE.y;
    }
    float offset = -(255.0 / 127.0) * searchLength(e.gr, 0.5) + 3.25;
    return -SMAA_PIXEL_SIZE.y * offset + uv.y;
}

// The table is addressed by the square root of the distances, finer near the line's ends.
vec2 area(vec2 sqrtDistance, float e1, float e2)
{
    vec2 texel = areaTexMaxDistance * round(4.0 * vec2(e1, e2)) + sqrtDistance;
    return textureLod(area_map, (texel + 0.5) / areaTexSize, 0.0).rg;
}

void main()
{
    vec2 pixel = SMAA_PIXEL_SIZE;
    vec2 uv = gl_FragCoord.xy * pixel;
    vec4 offset0 = uv.xyxy + pixel.xyxy * vec4(-0.25, -0.125, 1.25, -0.125);
    vec4 offset1 = uv.xyxy + pixel.xyxy * vec4(-0.125, -0.25, -0.125, 1.25);
    vec4 ends = vec4(offset0.xz, offset1.yw) + pixel.xxyy * vec4(-2.0, 2.0, -2.0, 2.0) * float(maxSearchSteps);

    vec4 weights = vec4(0.0);
    vec2 e = texelFetch(edge, ivec2(gl_FragCoord.xy), 0).rg;
    if (e.g > 0.0) {
        vec3 coords;
        coords.x = searchXLeft(offset0.xy, ends.x);
        // A quarter pixel off the edge, one fetch tells which crossing edges are set.
        coords.y = offset1.y;
        float e1 = edgesAt(coords.xy).r;
        coords.z = searchXRight(offset0.zw, ends.y);
        vec2 d = abs(round(vec2(coords.x, coords.z) / pixel.x - gl_FragCoord.xx));
        float e2 = textureLodOffset(edge, coords.zy, 0.0, ivec2(1, 0)).r;
        weights.rg = area(sqrt(d), e1, e2);
    }
    if (e.r > 0.0) {
        vec3 coords;
        coords.y = searchYUp(offset1.xy, ends.z);
        coords.x = offset0.x;
        float e1 = edgesAt(coords.xy).g;
        coords.z = searchYDown(offset1.zw, ends.w);
        vec2 d = abs(round(vec2(coords.y, coords.z) / pixel.y - gl_FragCoord.yy));
        float e2 = textureLodOffset(edge, coords.xz, 0.0, ivec2(0, 1)).g;
        weights.ba = area(sqrt(d), e1, e2);
    }
    fragColour = weights;
}
