// Light reflected towards the eye by a metal/rough surface from a light of unit colour
// arriving along l (unit vector towards the light), cosine included.
const float Pi = 3.14159265;

vec3 reflectedLight(vec3 albedo, float metal, float rough, vec3 n, vec3 v, vec3 l)
{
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
    // (1 - vh)^5 by multiplication: pow is a log and an exponential on the software rasteriser.
    float m = 1.0 - vh;
    float m2 = m * m;
    vec3 fresnel = f0 + (1.0 - f0) * (m2 * m2 * m);
    vec3 specular = distribution * geometry * fresnel / max(4.0 * nl * nv, 1e-4);
    vec3 diffuseTerm = (1.0 - fresnel) * (1.0 - metal) * albedo / Pi;
    return (diffuseTerm + specular) * nl;
}

// How much of a local light of the given range reaches a point d metres away: smooth to
// zero at the range, and the inverse square nearer in without its pole at the light.
float localFalloff(float d, float range)
{
    float x = d / range;
    float edge = clamp(1.0 - x * x * x * x, 0.0, 1.0);
    return edge * edge / (d * d + 1.0);
}
