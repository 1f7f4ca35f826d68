// The cross-shaped cuts of a Menger sponge at `iterations` scales, one third of the last each,
// into a box whose distance estimate at p is d; each scale's cut is shifted by `offset` and
// turned by the transposed `rotation`.
float mengerCuts(vec3 p, float d, vec3 offset, mat3 rotation, int iterations)
{
    float scale = 1.0;
    for (int i = 0; i < iterations; i++) {
        vec3 q = mod(3.0 * scale * p, 3.0);
        scale *= 3.0;
        // A row vector times the matrix: the transposed rotation.
        vec3 a = (0.5 - abs(q - 1.5) + offset) * rotation;
        d = max(d, min(max(a.x, a.z), min(max(a.x, a.y), max(a.y, a.z))) / scale);
    }
    return d;
}
