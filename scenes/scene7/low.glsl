// Low quality: eight iterations for the fine and shading distances, the hit threshold from the
// height alone, and the glare streaks everywhere.
const int FineIterations = 8;

float hitFactor(vec2 size)
{
    return 2.56074 / size.y;
}

bool streaksShown(float cubeDistance)
{
    return true;
}
