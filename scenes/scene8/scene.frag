// Flight along a winding path through a mirrored lattice of folded rings drawn only as glow
// (no surface is shaded), twisted more with distance; a picture panel waits at a station ahead.
uniform sampler2D texture0;

vec3 path(float z)
{
    return vec3(4.0 + sin(0.23 * 6.0 * z + sin(6.0 * z)), 4.0 + sin(0.3 * 6.0 * z), 8.5 * 6.0 * z);
}

// Distance to a torus lying in the xz plane.
float torus(vec3 q, float major, float minor)
{
    return length(vec2(length(q.xz) - major, q.y)) - minor;
}

// What every distance evaluation of a fragment shares.
struct Flight {
    float time;        // path time z
    vec3 eye;
    vec3 dir;          // world-space ray direction
    float twistRate;   // twist angle per unit of travel
    float glowRadius;  // pulses with the music
};

// The twisted sample point at a travel along the ray.
vec3 twisted(Flight flight, float travel)
{
    return rotationZ(flight.twistRate * travel) * (flight.eye + travel * flight.dir);
}

// Two rings with a fold between them; both add glow where the point passes close, and the haze
// widens the glow with the distance travelled.
float baseShape(Flight flight, vec3 p, float travel, inout vec3 glow)
{
    float haze = 0.0002 * travel * travel;
    float glowWidth = 0.1 + 0.05 * sin(2.0 * p.x + 3.0 * p.y + 7.0 * p.z) + haze;
    float outer = torus(p.xzy + vec3(-0.29, 0.13, -0.18), 0.59, 0.21);
    if (outer < flight.glowRadius + haze)
        glow += vec3(0.12, 0.72, 0.82) * (flight.glowRadius + haze - outer) * 0.3;
    p.xz = 4.0 * clamp(p.xz, vec2(-0.13, -0.26), vec2(0.23, 0.36)) - p.xz;
    p += vec3(0.13, -0.24, -0.1);
    float inner = torus(0.9 * p, 0.62, innerRingThickness(flight.time));
    if (inner < glowWidth)
        glow += vec3(0.85, 0.53, 0.75) * (glowWidth - 2.0 * inner);
    return min(outer, inner);
}

// The base shape mirror-repeated through space and folded twice.
float lattice(Flight flight, vec3 p, float travel, inout vec3 glow)
{
    vec3 m = p + 4.0;
    m = m - 16.0 * floor(m / 16.0);
    m = m - 2.0 * max(m - 8.0, 0.0);
    vec3 q = m - 4.0;
    for (int i = 0; i < 2; i++) {
        q = abs(q);
        if (q.x < q.y)
            q.xy = q.yx;
        if (q.x < q.z)
            q.xz = q.zx;
        if (q.y < q.z)
            q.yz = q.zy;
        q = 1.12 * q - 0.12 * vec3(10.8, 4.2, 15.0);
        if (q.z < -0.9)
            q.z += 1.8;
    }
    return baseShape(flight, q, travel, glow) / 1.12;
}

// A flat 1 x 1.6 panel at `centre`; on its face the picture is sampled, dimmed by the offset,
// and a texel that is not fully opaque lets the ray pass.
float panel(Flight flight, vec3 p, float travel, vec3 centre, float offset, inout vec4 picture)
{
    vec3 q = rotationZ(2.3 - flight.twistRate * travel) * (p - centre);
    float d = max(max(abs(q.x) - 0.5, abs(q.y) - 0.8), abs(q.z));
    if (d < 0.01) {
        vec4 texel = texture2D(texture0, vec2(-q.y / 1.61 + 0.5, -q.x / 1.01 + 0.5));
        if (texel.a < 1.0)
            d = 10.0;
        picture = texel * (1.0 - offset);
    }
    return d;
}

void main()
{
    float z = 0.15 * clock;

    vec3 eye = path(z);
    vec3 forward = normalize(path(z + 0.05) - eye);
    vec3 right = normalize(cross(forward, normalize(vec3(1.0))));
    vec3 up = cross(right, forward);
    vec2 l = (2.0 * gl_FragCoord.xy - windowSize) / windowSize.y;
    vec2 k = l * sqrt(dot(l, l) + 0.25);
    vec3 dir = normalize(right * k.x + up * k.y + 0.9 * forward);

    Flight flight = Flight(z, eye, dir, 0.1 * dir.z * sin(2.0 * z), 0.25 + 0.25 * sin(30.0 * z));
    vec3 wander = vec3(0.5 * sin(12.0 * z), 0.5 * sin(8.0 * z), sin(5.0 * z));
    float highlight = dot(wander, right) * dir.x + dot(wander, up) * dir.y + dot(wander, forward) * dir.z;
    highlight *= highlight;

    vec3 glow = vec3(0.0);
    float travel = 0.0;
    float stepLength = 1.0;
    for (int i = 0; i < MarchSteps; i++) {
        if (stepLength < 0.01)
            break;
        stepLength = lattice(flight, twisted(flight, travel), travel, glow);
        travel += stepLength;
    }

    vec3 centre = path(z + panelOffset);
    vec4 picture = vec4(0.0);
    float panelTravel = 0.0;
    stepLength = 1.0;
    for (int i = 0; i < 8; i++) {
        if (stepLength < 0.01)
            break;
        stepLength = panel(flight, twisted(flight, panelTravel), panelTravel, centre, panelOffset, picture);
        panelTravel += stepLength;
    }

    vec3 g = clamp(glow, 0.0, 1.0) * highlight * highlight * highlight + 0.01 * travel * vec3(0.5, 0.7, 0.9);
    vec4 base = vec4(g + 0.02 * glow, 1.0);
    gl_FragColor = mix(base, picture + base, picture.a);
}
