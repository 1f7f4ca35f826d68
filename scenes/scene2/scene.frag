// Flight along a winding tunnel through an endlessly repeated Menger-sponge-like fractal: sphere
// tracing of a distance estimate, a glowing crack pattern tinted by the noise texture, one light,
// occlusion, a cyan glow where the march took many steps, and fog.
uniform sampler2D texture0;

// What moves the tunnel and its fractal from frame to frame.
struct Tunnel {
    float time;
    vec3 offset;        // of the fold
    mat3 foldRotation;  // Rx Ry Rz, applied transposed
};

// This frame's, set first thing in main (the constant start only keeps the compiler from warning of
// a read before that).
Tunnel tunnel = Tunnel(0.0, vec3(0.0), mat3(1.0));

float hash(float s)
{
    return fract(43758.5 * sin(s));
}

vec2 hash2(vec2 p)
{
    return fract(vec2(sin(591.32 * p.x + 154.077 * p.y), cos(391.32 * p.x + 49.077 * p.y)));
}

float valueNoise(float s)
{
    float i = floor(s);
    return mix(hash(i), hash(i + 1.0), fract(s));
}

// Difference of the two smallest Chebyshev distances to the feature points of the 3 x 3 cells
// around p: 0 on cell borders.
float crackle(vec2 p)
{
    vec2 cell = floor(p);
    float d1 = 8.0;
    float d2 = 8.0;
    for (int i = -1; i <= 1; i++) {
        for (int j = -1; j <= 1; j++) {
            vec2 k = cell + vec2(float(i), float(j));
            vec2 delta = abs(k + hash2(k) - p);
            float d = max(delta.x, delta.y);
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    return d2 - d1;
}

// Glowing cracks over noise in two octaves, raised to a power tinted by the noise texture.
vec3 surfacePattern(vec2 p, float time)
{
    float sum = 0.0;
    float amplitude = 0.6;
    float frequency = 1.0;
    for (int octave = 0; octave < 2; octave++) {
        float a = crackle(p * frequency + 5.0);
        float b = crackle(p * frequency * 0.5 + 50.0 + time);
        float cracks = (1.0 - smoothstep(0.0, 0.1, a)) * (0.5 + 1.0 - smoothstep(0.0, 0.08, b));
        sum += amplitude * cracks * cracks;
        sum += amplitude * valueNoise(5.5 * (1.0 - smoothstep(0.0, 0.3, a)) + 0.1);
        frequency *= 3.0;
        amplitude *= 0.7;
    }
    vec3 k = 1.4 * (3.0 * texture2D(texture0, 0.001 * p).rgb + texture2D(texture0, 0.01 * p).rgb);
    return 2.0 * pow(vec3(sum), k);
}

// The tunnel's winding path: space slides along z with time and sways sideways with z.
vec3 tunnelSpace(vec3 p)
{
    p.z += 2.0 * tunnel.time;
    p.y -= 0.5 * cos(4.0 + 1.6 * tunnel.time);
    p.x += 0.35 * (sin(p.z) + sin(0.7 * p.z));
    p.y += 0.5 * cos(0.8 * p.z);
    return p;
}

float sceneDistance(vec3 p)
{
    p = tunnelSpace(p);
    p.z = mod(p.z, 2.0) - 1.0;
    p = 0.5 * p + 0.5;
    vec3 box = abs(p - 0.5) - 0.5;
    float m = max(box.x, max(box.y, box.z));
    return 2.0 * mengerCuts(p, m, tunnel.offset, tunnel.foldRotation, FoldIterations);
}

vec3 lit(vec3 colour, vec3 p, vec3 n)
{
    vec3 toLight = normalize(vec3(-16.0, 70.0, 20.0) - p);
    float i = max(dot(n, toLight), 0.0);
    return colour * colour + colour * i + 0.2 * pow(i, 26.0);
}

void main()
{
    tunnel = Tunnel(clock, foldOffset, rotationX(foldAngleX) * rotationY(foldAngleY) * rotationZ(foldAngleZ));
    float focal = focalUsed(focalLength);

    vec2 q = 2.0 * gl_FragCoord.xy / windowSize - 1.0;
    q.x *= windowSize.x / windowSize.y;
    float roll = 0.35 * (sin(2.0 * clock) + sin(1.4 * clock));
    mat3 camera = rotationY(camYaw - 3.14159) * rotationX(camPitch) * rotationZ(-roll);
    vec3 r = normalize(camera * vec3(-q.x, q.y, -focal));
    float pixel = pixelFactor(windowSize, focal);

    float t;
    float threshold = 0.0;
    float steps = 0.0;
    bool hit = false;
    if (marchStart(camPosition, r, t)) {
        for (int i = 0; i < MarchSteps; i++) {
            float e = sceneDistance(camPosition + t * r);
            t += e;
            threshold = t * pixel;
            steps += 1.0;
            if (e < threshold) {
                hit = true;
                break;
            }
        }
    }

    vec3 background = vec3(0.5, 0.6, 0.7) - 0.2 * r * vec3(0.8, 0.7, 0.5) + 0.075;
    vec3 colour = background;
    if (hit) {
        vec3 p = camPosition + t * r;
        float glow = clamp(0.6 * steps / 64.0, 0.0, 1.0);
        float eta = max(threshold / 2.0, 1.5e-7);
        float d = sceneDistance(p);
        vec3 n = vec3(sceneDistance(p + vec3(eta, 0.0, 0.0)) - d,
                      sceneDistance(p + vec3(0.0, eta, 0.0)) - d,
                      sceneDistance(p + vec3(0.0, 0.0, eta)) - d) / eta;
        vec3 s = tunnelSpace(p);
        colour = clamp(surfacePattern(vec2(s.x + s.y, s.z), clock), 0.0, 1.0);
        colour = lit(colour, p, n) * occlusion(p, n, 11.6 * threshold, 0.45, OcclusionProbes);
        colour = mix(colour, vec3(0.0, 0.6, 0.8), glow);
        colour = mix(background, colour, exp(-0.03 * t * t));
    }
    gl_FragColor = vec4(clamp(0.5 * colour + 0.75 * colour * colour, 0.0, 1.0), 1.0);
}
