// Low quality: up to 40 march steps; the inner ring breathes with sin(2 z).
const int MarchSteps = 40;

float innerRingThickness(float z)
{
    return 0.3 + 0.5 * sin(2.0 * z);
}
