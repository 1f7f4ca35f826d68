// High quality: up to 48 march steps; the inner ring breathes with sin(1.3 z).
const int MarchSteps = 48;

float innerRingThickness(float z)
{
    return 0.3 + 0.5 * sin(1.3 * z);
}
