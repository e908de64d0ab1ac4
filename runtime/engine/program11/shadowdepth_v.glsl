#version 330 core

// A caster seen from the sun's orthographic camera; its depth leaves as (depth - near) /
// range, 0 at the near plane and 1 at the far one.
uniform mat4 world;
uniform mat4 lightViewProj;
uniform mat4 lightView;
uniform vec2 depthRange;

in vec4 vertex;

out float depth01;

void main()
{
    vec4 worldPosition = world * vertex;
    gl_Position = lightViewProj * worldPosition;
    depth01 = (-(lightView * worldPosition).z - depthRange.x) / depthRange.y;
}
