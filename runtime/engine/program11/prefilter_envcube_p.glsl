#version 330 core

// One texel of a prefiltered cube face: the sharp level seen through the GGX lobe of the
// given roughness around the texel's direction, taking the view, normal and reflection to
// be one direction. Hammersley points keep the result the same from capture to capture.
uniform samplerCube env_map;
uniform float roughness;
uniform int face;
uniform float faceSize;

out vec4 fragColour;

const uint SampleCount = 64u;
const float Pi = 3.14159265;

// The direction of face coordinates st in [0, 1], t running down the face's rows, in the
// render system's cube layout.
vec3 faceDirection(int f, vec2 st)
{
    vec2 c = st * 2.0 - 1.0;
    if (f == 0)
        return vec3(1.0, -c.y, -c.x);
    if (f == 1)
        return vec3(-1.0, -c.y, c.x);
    if (f == 2)
        return vec3(c.x, 1.0, c.y);
    if (f == 3)
        return vec3(c.x, -1.0, -c.y);
    if (f == 4)
        return vec3(c.x, -c.y, 1.0);
    return vec3(-c.x, -c.y, -1.0);
}

vec2 hammersley(uint i)
{
    uint bits = i;
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return vec2(float(i) / float(SampleCount), float(bits) * 2.3283064365386963e-10);
}

vec3 ggxHalfVector(vec2 xi, float alpha, vec3 n)
{
    float phi = 2.0 * Pi * xi.x;
    float cosTheta = sqrt((1.0 - xi.y) / (1.0 + (alpha * alpha - 1.0) * xi.y));
    float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
    vec3 up = abs(n.z) < 0.999 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
    vec3 tx = normalize(cross(up, n));
    vec3 ty = cross(n, tx);
    return normalize(tx * (sinTheta * cos(phi)) + ty * (sinTheta * sin(phi)) + n * cosTheta);
}

void main()
{
    vec3 n = normalize(faceDirection(face, gl_FragCoord.xy / faceSize));
    float alpha = roughness * roughness;
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (uint i = 0u; i < SampleCount; ++i) {
        vec3 h = ggxHalfVector(hammersley(i), alpha, n);
        vec3 l = 2.0 * dot(n, h) * h - n;
        float nl = dot(n, l);
        if (nl > 0.0) {
            sum += textureLod(env_map, l, 0.0).rgb * nl;
            weight += nl;
        }
    }
    fragColour = vec4(sum / max(weight, 1e-4), 1.0);
}
