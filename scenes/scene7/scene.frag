// A sun-lit pseudo-Kleinian fold fractal coloured by an orbit trap, with a small spinning cube,
// sphere traced in a coarse and a fine phase; soft shadow, one-sample occlusion, fog, glare
// streaks in the sky and a lens flare.
uniform sampler2D texture0;

const vec3 SunPoint = vec3(-16.0, 100.0, 2.5);
const vec3 FoldLimit = vec3(0.92436, 1.21212, 1.0101);
const vec3 FoldShift = vec3(0.21052, 0.3158, -0.03508);
const int CoarseIterations = 6;

// What the distance functions need from the frame.
struct World {
    float fractalSize;
    vec3 cubeCentre;
    mat3 cubeTurn;
};

float cube(vec3 p, World world)
{
    vec3 q = abs((p - world.cubeCentre) * world.cubeTurn) - 0.1;  // row vector: the turn transposed
    return length(max(q, 0.0)) + min(max(q.x, max(q.y, q.z)), 0.0);
}

// The fold fractal after n iterations; trap keeps the smallest |z| per axis and the smallest r2.
float fractal(vec3 p, float size, int n, inout vec4 trap)
{
    vec3 z = p;
    float g = 1.0;
    for (int i = 0; i < n; i++) {
        z = 2.0 * clamp(z, -FoldLimit, FoldLimit) - z;
        float r2 = dot(z, z);
        trap = min(trap, vec4(abs(z), r2));
        float k = max(size / r2, 1.0);
        z *= k;
        g *= k;
        z += FoldShift;
    }
    return 0.5 * abs(z.z) / g;
}

float sceneDistance(vec3 p, World world, int iterations, inout vec4 trap)
{
    return min(fractal(p, world.fractalSize, iterations, trap), cube(p, world));
}

vec3 trapColour(float q, vec3 phase)
{
    return q * (1.0 + cos(4.0 * q + phase));
}

vec3 surfaceColour(vec3 x, float t, float eps, vec3 sky, World world)
{
    vec4 trap = vec4(10000.0);
    float nu = max(0.5 * eps, 1.5e-7);
    float here = sceneDistance(x, world, FineIterations, trap);
    vec3 n = vec3(sceneDistance(x + vec3(nu, 0.0, 0.0), world, FineIterations, trap) - here,
                  sceneDistance(x + vec3(0.0, nu, 0.0), world, FineIterations, trap) - here,
                  sceneDistance(x + vec3(0.0, 0.0, nu), world, FineIterations, trap) - here) / nu;

    vec3 colour = 0.5 * (trapColour(trap.x, vec3(0.5, 0.6, 0.6)) + trapColour(trap.y, vec3(-1.0, -0.6, 0.0)) +
                         trapColour(trap.z, vec3(0.8, 0.7, 1.0)) + trapColour(trap.w, vec3(0.4, 0.7, 1.0)));
    colour *= vec3(1.6, 1.3, 1.0);

    vec3 toSun = normalize(SunPoint - x);
    float limit = length(SunPoint - x);
    float light = 1.0;
    float u = 0.01;
    for (int i = 0; i < 2; i++) {
        if (u < limit) {
            float m = sceneDistance(x + u * toSun, world, FineIterations, trap);
            light = min(light, 2.0 * m / u);
            u += m;
        }
    }
    colour *= clamp(light, 0.5, 1.0);

    vec3 base = clamp(0.95 * colour, 0.0, 1.0);
    colour = base * (0.4 * sky) + base * max(dot(n, toSun), 0.0);

    float lambda = 10.6 * eps;
    float reach = 2.0 * lambda;
    colour *= clamp(1.0 - (reach - sceneDistance(x + reach * n, world, FineIterations, trap)) * 0.26 / lambda, 0.0,
                    1.0);
    return mix(sky, colour, exp(-0.04 * t * t));
}

void main()
{
    vec2 f = gl_FragCoord.xy;
    vec3 sun = SunPoint / length(SunPoint);
    World world = World(foldSize, cubePosition,
                        rotationX(2.2 * clock) * rotationY(1.1 * clock) * rotationZ(1.3 * clock));

    mat3 camera = rotationY(camYaw - 3.14159) * rotationX(camPitch) * rotationZ(-camRoll);
    vec2 s = 2.0 * f / windowSize - 1.0;
    s.x *= windowSize.x / windowSize.y;
    vec3 dir = normalize(camera * vec3(-s.x, s.y, -1.2));
    vec2 sunScreen = 1.6 * vec2(dot(sun, camera * vec3(-1.0, 0.0, 0.0)), dot(sun, camera * vec3(0.0, 1.0, 0.0)));
    float facing = dot(sun, camera * vec3(0.0, 0.0, -1.0));

    vec4 unusedTrap = vec4(10000.0);
    float t = 6e-5;
    for (int i = 0; i < 16; i++) {
        float advance = 0.7 * sceneDistance(camPosition + t * dir, world, CoarseIterations, unusedTrap);
        t += advance;
        if (advance < 0.2 * t)
            break;
    }
    float sigma = hitFactor(windowSize);
    float eps = 0.0;
    float lastCube = 0.0;
    bool hit = false;
    for (int i = 0; i < 100; i++) {
        vec3 x = camPosition + t * dir;
        lastCube = cube(x, world);
        float advance = 0.7 * min(fractal(x, world.fractalSize, FineIterations, unusedTrap), lastCube);
        t += advance;
        eps = t * sigma;
        if (advance < eps) {
            hit = true;
            break;
        }
    }

    vec3 sky = skyColour(dir, sun, vec3(0.5, 0.6, 0.7), vec3(0.8, 0.7, 0.5));
    float streaks = sunGlare(texture0, s, sunScreen, clock) * clamp(facing, 0.0, 1.0);
    if (streaksShown(lastCube))
        sky = glaredSky(sky, streaks);

    vec3 colour = hit ? surfaceColour(camPosition + t * dir, t, eps, sky, world) : sky;
    colour += lensFlare(s, sunScreen, 1.0, 0.05) * clamp(3.0 * facing, 0.0, 1.0);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
