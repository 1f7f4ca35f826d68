// Metaballs drawn as blocks of a voxel grid in front of a sky of flowing clouds, cross-fading to
// a picture that scrolls upwards with a faint wave.
uniform sampler2D texture0;
uniform sampler2D image;

// A smooth union of unit spheres centred at -centres[b].
float blobField(vec3 p, vec3 centres[BlobCount])
{
    float field = 1024.0;
    for (int b = 0; b < BlobCount; b++) {
        float d = length(p + centres[b]) - 1.0;
        field = mix(field, d, smoothstep(-1.0, 1.0, field - d));
    }
    return field;
}

// Noise between two slices of the texture, the slice chosen by z; it drifts with time.
float noise(vec3 x, float time)
{
    float z = 64.0 * x.z;
    vec2 uv = x.xy + vec2(0.437, 0.123) * floor(z) + vec2(0.001 * time, -0.005 * time);
    return mix(noiseTexel(texture0, uv), noiseTexel(texture0, uv + vec2(0.437, 0.123)), fract(z)) - 0.5;
}

float cloud(vec3 x, float time)
{
    x.y *= 2.5;
    float sum = 0.0;
    for (int octave = 1; octave <= CloudOctaves; octave++) {
        float k = float(octave);
        sum += noise(x, time) / k;
        x = 2.0 * x + vec3(0.1 * k * sum, 0.1 * sum, 0.0);
    }
    return sum;
}

vec3 sky(vec2 f, vec2 size, vec3 g, float time)
{
    vec2 r = 2.0 * f / size.x - vec2(1.0, size.y / size.x);
    vec3 q = vec3(0.5 * time, 10.0 * cos(0.2 * time), 0.0) - 5.0 * g;
    float sum = 0.0;
    for (int i = 0; i < CloudSteps; i++) {
        float advance = 0.7 * cloud(0.004 * q, time) - 0.2;
        q += advance * g;
        sum += advance;
    }
    vec3 e = vec3(0.6, 0.9, 1.0) + 0.3 * g.y + 0.13 * sin(0.1 * q) - abs(0.05 * sum) - 0.5 * dot(r, r);
    vec3 root = sqrt(e);
    return 1.2 * root * root;
}

// Rotation about the x axis by `pitch`, then about the y axis by `yaw`.
vec3 turn(vec3 v, float pitch, float yaw)
{
    v = vec3(v.x, cos(pitch) * v.y - sin(pitch) * v.z, sin(pitch) * v.y + cos(pitch) * v.z);
    return vec3(cos(yaw) * v.x + sin(yaw) * v.z, v.y, -sin(yaw) * v.x + cos(yaw) * v.z);
}

vec3 shade(vec3 p, vec3 n, vec3 eye, vec3 centres[BlobCount])
{
    vec3 l = normalize(vec3(4.0, 3.0, 5.0) - p);
    vec3 e = normalize(eye - p);
    vec3 h = normalize(e + l);
    float diffuse = dot(n, l);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), 20.0) : 0.0;
    diffuse = max(0.0, diffuse);
    float rim = pow(1.0 - dot(n, e), 5.0);
    float sum = 0.0;
    for (int j = 1; j <= 3; j++) {
        float probe = 0.5 * float(j) / 3.0;
        sum += pow(0.5, float(j - 1)) * (probe - blobField(p + n * probe, centres));
    }
    float occlusion = clamp(1.0 - sum, 0.0, 1.0);
    return diffuse * occlusion * vec3(0.7, 0.2, 0.5) + (0.2 * specular + 0.5 * rim);
}

// The voxels in front of the sky at pixel f, before the vignette.
vec3 voxelsOverSky(vec2 f, vec2 s)
{
    vec3 g = normalize(vec3(windowSize.x / windowSize.y * s.x, s.y, -2.0));
    vec3 o = vec3(0.0, 0.0, 5.0) + 2.0 * g;

    vec3 centres[BlobCount];
    float a = 1.5 * clock;
    for (int b = 0; b < BlobCount; b++) {
        float i = float(b);
        centres[b] = 0.9 * vec3(sin(0.967 * a + 42.0 * i), sin(0.423 * a + 152.0 * i), sin(0.76321 * a + i));
    }

    // The view jumps between turned and straight as the path point crosses m.x = 0.
    vec2 m = vec2(500.0 * sin(clock / 4.0), 400.0 * cos(clock / 5.0));
    vec2 q = m / windowSize;
    if (m.x > 0.0) {
        float pitch = -(1.0 - q.y) * 1.5;
        float yaw = 4.5 - (q.x - 0.5) * 3.0;
        g = turn(g, pitch, yaw);
        o = turn(o, pitch, yaw);
    }

    // Grid walk through voxels of edge 0.1; every tie involving z goes to z, an x-y tie to y.
    vec3 voxel = floor(o / 0.1);
    vec3 direction = sign(g);
    vec3 next = ((voxel + vec3(greaterThan(g, vec3(0.0)))) * 0.1 - o) / g;
    vec3 delta = 0.1 / abs(g);
    bool hit = false;
    vec3 normal = vec3(0.0);
    float hitDistance = 0.0;
    // The walk ends at the hit: the steps after it never changed the hit record.
    for (int i = 0; i < 60; i++) {
        if (blobField(voxel * 0.1, centres) <= 0.0) {
            hit = true;
            break;
        }
        if (next.x < next.y && next.x < next.z) {
            voxel.x += direction.x;
            next.x += delta.x;
            normal = vec3(-direction.x, 0.0, 0.0);
            hitDistance = next.x;
        } else if (next.y < next.z) {
            voxel.y += direction.y;
            next.y += delta.y;
            normal = vec3(0.0, -direction.y, 0.0);
            hitDistance = next.y;
        } else {
            voxel.z += direction.z;
            next.z += delta.z;
            normal = vec3(0.0, 0.0, -direction.z);
            hitDistance = next.z;
        }
    }

    return hit ? shade(o + hitDistance * g, normal, o, centres) : SkyFactor * sky(f, windowSize, g, clock);
}

void main()
{
    vec2 f = gl_FragCoord.xy;
    vec2 u = f / windowSize;
    u.y += 0.007 * sin(0.014 * f.x + clock) * sin(0.03 * f.x + clock) * sin(0.02 * f.x + clock);
    u.y += imageOffset;
    vec4 picture = texture2D(image, u);

    // Faded out, the frame is black; with the picture fully in and not dimmed, it is the picture
    // (the mix by 1 is off by at most a bit the 8-bit target rounds away). Neither needs the voxels.
    if (fade <= 0.0) {
        gl_FragColor = vec4(0.0);
    } else if (imageMix >= 1.0 && fade == 1.0) {
        gl_FragColor = picture;
    } else {
        vec2 s = 2.0 * f / windowSize - 1.0;
        vec3 colour = voxelsOverSky(f, s);
        colour *= 0.5 + 0.5 * (1.0 - smoothstep(0.5, 2.0, dot(s, s)));
        gl_FragColor = mix(vec4(clamp(colour, 0.0, 1.0), 1.0), picture, clamp(imageMix, 0.0, 1.0)) * fade;
    }
}
