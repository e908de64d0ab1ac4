#version 330 core

// Transparent surfaces (glass), drawn forward over the lit scene: a soft sun term and a
// specular glint, blended by the colour's alpha.
uniform sampler2D diffuse;
uniform sampler2D normal_map;
uniform float matellic;
uniform float roughness;
uniform float normalScale;
uniform vec4 sunDirection;
uniform vec4 cameraPosition;

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldTangent;
in vec2 uv;
in vec4 colour;

out vec4 fragColour;

void main()
{
    vec3 n = normalize(worldNormal);
    vec3 l = length(sunDirection.xyz) > 0.0 ? normalize(-sunDirection.xyz) : vec3(0.0, 0.0, 1.0);
    vec3 v = normalize(cameraPosition.xyz - worldPosition);
    float diffuseTerm = 0.6 + 0.4 * abs(dot(n, l));
    float shininess = mix(64.0, 4.0, clamp(roughness, 0.0, 1.0));
    float glint = pow(max(dot(reflect(-l, n), v), 0.0), shininess) * (1.0 - roughness);
    vec4 texel = texture(diffuse, uv);
    vec3 base = texel.rgb * colour.rgb;
    fragColour = vec4(base * diffuseTerm + vec3(glint) * mix(vec3(1.0), base, matellic), texel.a * colour.a);
}
