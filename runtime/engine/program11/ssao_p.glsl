#version 330 core

uniform sampler2D normal_map;
uniform sampler2D position_map;
uniform mat4 viewProjMatrix;
uniform vec2 imgSize;
// Window size / 32: the rotation pattern repeats every 32 pixels of the window.
uniform vec2 noiseScale;

out vec4 fragColour;

const int SampleCount = 32;
const float Radius = 1.0;
const float Bias = 0.02;

float hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

// Fixed points of the unit hemisphere around +z on a golden-angle spiral, denser near the
// centre (length 0.1 to 1).
const vec3 Kernel[SampleCount] = vec3[](
    vec3(0.01761, 0.00000, 0.09844),
    vec3(-0.02251, 0.02062, 0.09615),
    vec3(0.00351, -0.03996, 0.09543),
    vec3(0.02986, 0.03894, 0.09611),
    vec3(-0.05743, -0.01016, 0.09802),
    vec3(0.05769, -0.03670, 0.10101),
    vec3(-0.02065, 0.07680, 0.10490),
    vec3(-0.04242, -0.08167, 0.10954),
    vec3(0.09962, 0.03638, 0.11475),
    vec3(-0.11252, 0.04645, 0.12037),
    vec3(0.05898, -0.12605, 0.12624),
    vec3(0.04742, 0.15118, 0.13219),
    vec3(-0.15542, -0.09007, 0.13806),
    vec3(0.19806, -0.04354, 0.14368),
    vec3(-0.13110, 0.18647, 0.14890),
    vec3(-0.03279, -0.25300, 0.15353),
    vec3(0.21741, 0.18324, 0.15742),
    vec3(-0.31531, 0.01304, 0.16041),
    vec3(0.24727, -0.24607, 0.16232),
    vec3(-0.01774, 0.38372, 0.16300),
    vec3(-0.26999, -0.32354, 0.16228),
    vec3(0.45649, 0.06142, 0.15999),
    vec3(-0.41183, 0.28654, 0.15598),
    vec3(0.11954, -0.53137, 0.15006),
    vec3(0.29302, 0.51136, 0.14209),
    vec3(-0.60570, -0.19324, 0.13189),
    vec3(0.62076, -0.28681, 0.11931),
    vec3(-0.28312, 0.67651, 0.10416),
    vec3(-0.26546, -0.73804, 0.08630),
    vec3(0.74055, 0.38921, 0.06556),
    vec3(-0.86064, 0.22686, 0.04455),
    vec3(0.51083, -0.79446, 0.04723)
);

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 position = texelFetch(position_map, pixel, 0);
    if (position.w == 0.0) {
        fragColour = vec4(1.0);
        return;
    }
    vec3 n = normalize(texelFetch(normal_map, pixel, 0).xyz);
    vec2 noiseCell = floor(fract(gl_FragCoord.xy / imgSize * noiseScale) * 32.0);
    float angle = hash(noiseCell) * 6.2831853;
    vec3 helper = abs(n.z) < 0.9 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
    vec3 t = normalize(cross(helper, n));
    vec3 b = cross(n, t);
    vec3 rt = cos(angle) * t + sin(angle) * b;
    vec3 rb = cross(n, rt);
    mat3 tbn = mat3(rt, rb, n);

    // Clip position of a sample = the pixel's own plus a linear term of its kernel offset.
    vec4 centreClip = viewProjMatrix * vec4(position.xyz, 1.0);
    mat3x4 offsetToClip = mat3x4(viewProjMatrix[0], viewProjMatrix[1], viewProjMatrix[2]) * tbn * Radius;
    vec4 depthRow = vec4(viewProjMatrix[0][3], viewProjMatrix[1][3], viewProjMatrix[2][3], viewProjMatrix[3][3]);
    // Each pixel of a 2 x 2 block takes every fourth point of the kernel; the 4 x 4 blur that
    // follows averages all of them. The loop has a fixed count and no early exits, so it
    // unrolls and every kernel point is a constant: the software rasteriser runs all lanes
    // through every iteration anyway, and a per-pixel array index or a divergent exit only
    // adds work there. A sample counts only where it lands on a covered pixel of the picture
    // in front of the camera.
    int phase = (int(gl_FragCoord.x) & 1) + 2 * (int(gl_FragCoord.y) & 1);
    ivec2 last = ivec2(imgSize) - 1;
    float occlusion = 0.0;
    for (int k = 0; k < SampleCount / 4; ++k) {
        vec3 offset = phase == 0 ? Kernel[4 * k]
                    : phase == 1 ? Kernel[4 * k + 1]
                    : phase == 2 ? Kernel[4 * k + 2]
                                 : Kernel[4 * k + 3];
        vec4 clip = centreClip + offsetToClip * offset;
        vec2 p = (clip.xy / clip.w * 0.5 + 0.5) * imgSize;
        bool inside = clip.w > 0.0 && all(greaterThanEqual(p, vec2(0.0))) && all(lessThan(p, imgSize));
        vec4 scene = texelFetch(position_map, clamp(ivec2(p), ivec2(0), last), 0);
        float sceneDepth = dot(depthRow, vec4(scene.xyz, 1.0));
        float inRange = smoothstep(0.0, 1.0, 2.0 * Radius / max(abs(clip.w - sceneDepth), 1e-4));
        occlusion += (inside && scene.w != 0.0 && sceneDepth < clip.w - Bias) ? inRange : 0.0;
    }
    fragColour = vec4(vec3(1.0 - occlusion / float(SampleCount / 4)), 1.0);
}
