// Box projection of a reflection cube: the direction from the point is carried to the wall of
// the cube's box it meets and looked up from the point the cube was captured at, so the
// reflection lines up with the room. Needs worldPosition and the four box uniforms.
vec3 boxProjected(vec3 direction)
{
    vec3 towardsMax = (boxMax - worldPosition) / direction;
    vec3 towardsMin = (boxMin - worldPosition) / direction;
    vec3 furthest = max(towardsMax, towardsMin);
    float distance = min(min(furthest.x, furthest.y), furthest.z);
    return worldPosition + direction * distance - cubemapCenter;
}
