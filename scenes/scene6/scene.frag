// Flight through an endless lattice of box-fractal blocks whose cut-outs turn with time, under a
// pale sky whose sun casts glare and a lens flare; occlusion in the crevices, a cyan tint where
// the march took many steps, fog into the sky, then tone and vignette.
uniform sampler2D texture0;

const vec3 LightPoint = vec3(-16.0, 100.0, -60.0);

// This frame's scene time and turn of the cut-outs, set first thing in main (the constant starts
// only keep the compiler from warning of a read before that).
float time = 0.0;
mat3 fold = mat3(1.0);

// Distance estimate: the lattice repeats every 4 units in x and z and 2 in y and moves along z;
// each block is a box with cross-shaped cut-outs at FoldIterations scales, turned by fold.
float sceneDistance(vec3 x)
{
    x.z -= 0.2 * time;
    x.xz = mod(x.xz, 4.0) - 2.0;
    x.y = mod(x.y, 2.0) - 1.0;
    x = (0.5 * x + 0.5) * 0.8;
    vec3 b = abs(x - 0.4) - 0.4;
    float d = max(b.x, max(b.y, b.z));
    return mengerCuts(x, d, vec3(0.1, 0.9, 0.0), fold, FoldIterations) * 2.0 / 0.8;
}

vec3 surfaceColour(vec3 x, float t, float eps, int steps, vec3 sky)
{
    float h = max(0.5 * eps, 0.00000015);
    vec3 n = normalize(vec3(sceneDistance(x + vec3(h, 0.0, 0.0)) - sceneDistance(x - vec3(h, 0.0, 0.0)),
                            sceneDistance(x + vec3(0.0, h, 0.0)) - sceneDistance(x - vec3(0.0, h, 0.0)),
                            sceneDistance(x + vec3(0.0, 0.0, h)) - sceneDistance(x - vec3(0.0, 0.0, h))));

    float occ = occlusion(x, n, 10.6 * eps, OcclusionWeight, OcclusionProbes);
    float diffuse = max(dot(n, normalize(LightPoint - x)), 0.0);
    vec3 colour = (0.4 * sky + diffuse + 0.3 * pow(diffuse, 5.0)) * occ;
    colour = mix(colour, vec3(0.0, 0.6, 0.8), clamp(0.3 * float(steps) / 48.0, 0.0, 1.0));
    return mix(sky, colour, exp(-0.03 * t * t));
}

void main()
{
    time = clock + 15.0;
    vec2 f = gl_FragCoord.xy;
    vec3 sun = normalize(LightPoint);

    fold = rotationX(0.1 * time) * rotationY(0.1 * time) * rotationZ(0.1 * time);
    mat3 turn = rotationY(radians(2.0 * time - 180.0)) * rotationX(radians(3.0 * time)) *
                rotationZ(radians(-4.0 * time));

    vec3 eye = vec3(0.48253, 2.90462 + sin(0.1 * time), 2.51987);
    vec3 forward = normalize(-eye);
    vec3 right = vec3(-1.0, 0.0, 0.0);
    vec3 up = normalize(cross(right, forward));
    vec2 e0 = (2.0 * f - windowSize) / windowSize.y;
    vec2 lens = e0 * sqrt(dot(e0, e0) + 0.25);
    vec3 dir = normalize(turn * (lens.x * right + lens.y * up + 0.9 * forward));

    float footprint = pixelFactor(windowSize);
    float t = MarchStart;
    vec3 x = eye + t * dir;
    float eps = 0.0;
    int steps = 0;
    bool hit = false;
    for (int i = 0; i < MarchSteps; i++) {
        float advance = marchStep(sceneDistance(x));
        t += advance;
        x = eye + t * dir;
        eps = t * footprint;
        steps++;
        if (advance < eps) {
            hit = true;
            break;
        }
    }

    vec2 sunPoint = 1.8 * vec2(dot(sun, turn * right), dot(sun, turn * up));
    float facing = dot(sun, turn * forward);
    vec2 screen = (2.0 * f / windowSize - 1.0) * vec2(windowSize.x / windowSize.y, 1.0);
    vec3 sky = skyColour(dir, sun, vec3(0.6, 0.7, 0.7), vec3(1.0, 0.5, 0.7));
    sky = glaredSky(sky, sunGlare(texture0, screen, sunPoint, time) * clamp(facing, 0.0, 1.0));

    vec3 colour = hit ? surfaceColour(x, t, eps, steps, sky) : sky;
    colour += lensFlare(lens, sunPoint, 0.8, 0.07) * clamp(3.0 * facing, 0.0, 1.0);
    colour = clamp(0.5 * colour + 0.6 * colour * colour, 0.0, 1.0);
    vec2 c = f / windowSize;
    colour *= 0.5 + 8.0 * c.x * (1.0 - c.x) * c.y * (1.0 - c.y);
    gl_FragColor = vec4(colour, 1.0);
}
