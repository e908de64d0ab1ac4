#version 330 core

// The reflection cube's preview sphere: the captured map seen along the surface normal.
uniform samplerCube env_map;

in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldTangent;
in vec2 uv;
in vec4 colour;

out vec4 fragColour;

void main()
{
    fragColour = vec4(texture(env_map, normalize(worldNormal)).rgb, 1.0);
}
