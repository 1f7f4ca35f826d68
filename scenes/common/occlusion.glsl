// The including program's distance estimate.
float sceneDistance(vec3 p);

// Occlusion at p on a surface with normal n: `probes` probes along n, the first at 2 spacing and
// each next one spacing further. A probe darkens by how much nearer the surface is than its
// reach, weighted strength / spacing for the first and half as much for each next one. Clamped
// to [0, 1].
float occlusion(vec3 p, vec3 n, float spacing, float strength, int probes)
{
    float reach = 2.0 * spacing;
    float weight = strength / spacing;
    float occ = 1.0;
    for (int i = 0; i < probes; i++) {
        occ -= (reach - sceneDistance(p + reach * n)) * weight;
        reach += spacing;
        weight *= 0.5;
    }
    return clamp(occ, 0.0, 1.0);
}
