#version 330 core

in vec3 direction;

out vec4 fragColour;

void main()
{
    float up = clamp(normalize(direction).z, -1.0, 1.0);
    vec3 horizon = vec3(0.86, 0.90, 0.95);
    vec3 zenith = vec3(0.42, 0.62, 0.88);
    vec3 ground = vec3(0.55, 0.53, 0.50);
    fragColour = vec4(up >= 0.0 ? mix(horizon, zenith, up) : mix(horizon, ground, -up), 1.0);
}
