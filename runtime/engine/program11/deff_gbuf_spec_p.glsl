#version 330 core

uniform sampler2D diffuse;
uniform sampler2D normal_map;
uniform float matellic;
uniform float roughness;
uniform float normalScale;

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldTangent;
in vec2 uv;
in vec4 colour;

layout(location = 0) out vec4 albedoMetal;
layout(location = 1) out vec4 positionOut;
layout(location = 2) out vec4 normalRough;

void main()
{
    vec3 n = normalize(worldNormal);
    // Meshes without tangents leave the normal map unused whatever the scale.
    if (normalScale > 0.0 && dot(worldTangent, worldTangent) > 1e-8) {
        vec3 t = normalize(worldTangent - n * dot(n, worldTangent));
        vec3 b = cross(n, t);
        vec3 m = texture(normal_map, uv).xyz * 2.0 - 1.0;
        m.xy *= normalScale;
        n = normalize(mat3(t, b, n) * m);
    }
    albedoMetal = vec4(texture(diffuse, uv).rgb * colour.rgb, matellic);
    // Alpha 1 tells covered pixels from the cleared background.
    positionOut = vec4(worldPosition, 1.0);
    normalRough = vec4(n, roughness);
}
