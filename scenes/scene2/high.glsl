// High quality: five fold iterations, up to 64 march steps starting at the bounding sphere, four
// occlusion probes; focal length as uploaded and the pixel footprint from the smaller side.
const int FoldIterations = 5;
const int MarchSteps = 64;
const int OcclusionProbes = 4;

float focalUsed(float uploaded)
{
    return uploaded;
}

float pixelFactor(vec2 size, float focal)
{
    return 2.0 / (sqrt(1.0 + focal * focal) * min(size.x, size.y));
}

// The march starts where the ray enters the sphere of radius sqrt 10 about the origin, or at 0
// from inside it; false when the ray misses the sphere.
bool marchStart(vec3 cam, vec3 r, out float t)
{
    vec3 origin = cam + 6e-5 * r;
    float b = dot(origin, r);
    float discriminant = b * b - (dot(origin, origin) - 10.0);
    t = 0.0;
    if (discriminant < 0.0)
        return false;
    float nearer = -b - sqrt(discriminant);
    if (nearer >= 0.0)
        t = nearer;
    return true;
}
