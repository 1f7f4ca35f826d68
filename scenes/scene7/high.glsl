// High quality: nine iterations for the fine and shading distances, the hit threshold from the
// smaller window side, and no glare streaks where the march ended at the cube.
const int FineIterations = 9;

float hitFactor(vec2 size)
{
    return 4.0 / (sqrt(2.44) * min(size.x, size.y));
}

bool streaksShown(float cubeDistance)
{
    return cubeDistance > 0.02;
}
