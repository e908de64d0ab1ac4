#version 330 core

// The sun on a metal/rough surface plus ambient light; ambient is scaled by the ambient
// occlusion unless the program is built without it (NO_AO).
uniform sampler2D diffuse_gbuf;
uniform sampler2D normal_map;
uniform sampler2D position_map;
uniform sampler2D ao_map;
uniform vec3 lightColour;
uniform vec3 eyePosition;
uniform vec3 lightVector;
uniform vec4 ambientLight;

out vec4 fragColour;

const float Pi = 3.14159265;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 position = texelFetch(position_map, pixel, 0);
    if (position.w == 0.0) {
        fragColour = vec4(0.0);
        return;
    }
    vec4 albedoMetal = texelFetch(diffuse_gbuf, pixel, 0);
    vec4 normalRough = texelFetch(normal_map, pixel, 0);
    vec3 albedo = albedoMetal.rgb;
    float metal = clamp(albedoMetal.a, 0.0, 1.0);
    float rough = clamp(normalRough.a, 0.04, 1.0);
    vec3 n = normalize(normalRough.xyz);
    vec3 v = normalize(eyePosition - position.xyz);
    vec3 l = normalize(lightVector);
    vec3 h = normalize(v + l);
    float nl = max(dot(n, l), 0.0);
    float nv = max(dot(n, v), 1e-4);
    float nh = max(dot(n, h), 0.0);
    float vh = max(dot(v, h), 0.0);

    float a2 = rough * rough * rough * rough;
    float d = nh * nh * (a2 - 1.0) + 1.0;
    float distribution = a2 / (Pi * d * d);
    float k = (rough + 1.0) * (rough + 1.0) / 8.0;
    float geometry = nl / (nl * (1.0 - k) + k) * nv / (nv * (1.0 - k) + k);
    vec3 f0 = mix(vec3(0.04), albedo, metal);
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
    vec3 specular = distribution * geometry * fresnel / max(4.0 * nl * nv, 1e-4);
    vec3 diffuseTerm = (1.0 - fresnel) * (1.0 - metal) * albedo / Pi;

#ifdef NO_AO
    float ao = 1.0;
#else
    float ao = texelFetch(ao_map, pixel, 0).r;
#endif
    vec3 colour = (diffuseTerm + specular) * lightColour * nl + ambientLight.rgb * albedo * ao;
    fragColour = vec4(colour, 1.0);
}
