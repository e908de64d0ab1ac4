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

// A fixed point of the unit hemisphere around +z, denser near the centre.
vec3 kernelPoint(int i)
{
    float fi = float(i);
    float z = 1.0 - (fi + 0.5) / float(SampleCount);
    float r = sqrt(max(0.0, 1.0 - z * z));
    float a = fi * 2.39996323;
    float scale = mix(0.1, 1.0, (fi / float(SampleCount)) * (fi / float(SampleCount)));
    return vec3(r * cos(a), r * sin(a), max(z, 0.05)) * scale;
}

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

    float occlusion = 0.0;
    for (int i = 0; i < SampleCount; ++i) {
        vec3 s = position.xyz + tbn * kernelPoint(i) * Radius;
        vec4 clip = viewProjMatrix * vec4(s, 1.0);
        if (clip.w <= 0.0)
            continue;
        vec2 p = (clip.xy / clip.w * 0.5 + 0.5) * imgSize;
        if (p.x < 0.0 || p.y < 0.0 || p.x >= imgSize.x || p.y >= imgSize.y)
            continue;
        vec4 scene = texelFetch(position_map, ivec2(p), 0);
        if (scene.w == 0.0)
            continue;
        float sceneDepth = (viewProjMatrix * vec4(scene.xyz, 1.0)).w;
        float inRange = smoothstep(0.0, 1.0, 2.0 * Radius / max(abs(clip.w - sceneDepth), 1e-4));
        occlusion += (sceneDepth < clip.w - Bias ? 1.0 : 0.0) * inRange;
    }
    fragColour = vec4(vec3(1.0 - occlusion / float(SampleCount)), 1.0);
}
