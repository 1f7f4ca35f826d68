// An edge-adaptive stretch of a picture drawn below the window's size. Where the four source
// texels around a window pixel hardly differ, or differ the way noise does, it is the linear
// stretch. At a clear edge the pixel weighs the twelve texels around it (the 2 x 2 nearest and
// two more beyond each side of that square) with a Lanczos-like kernel turned to the edge: narrow
// across it, so the edge stays sharp, and wide along it, so its steps are smoothed away. That
// result is clamped to the range of the four nearest texels, which removes the kernel's ringing,
// and mixed in by how clear the edge is.
uniform sampler2D picture;
uniform vec4 source;  // the picture's size in texels (xy) and its reciprocal (zw)
varying vec2 picture_coord;

// Luma as the edge measure: green counts most, as in the eye.
float luma(vec3 c)
{
    return c.g + 0.5 * (c.r + c.b);
}

// The texel `offset` texels from `origin`, the texel whose centre is at or below-left of the point.
vec4 texel(vec2 origin, vec2 offset)
{
    return texture2D(picture, (origin + offset + 0.5) * source.zw);
}

// One of the four nearest texels with its cross of neighbours (luma): its gradient (xy) and how
// clearly it is an edge (z), from 0 (a peak or dip: the two sides of opposite sign) to 1 (a
// steady step or ramp), each axis counted by its share of the gradient. `weight` is the texel's
// bilinear share of the point.
vec3 edgeAt(float left, float right, float down, float up, float centre, float weight)
{
    vec2 gradient = vec2(right - left, up - down);
    float clearX = clamp(abs(gradient.x) / max(max(abs(right - centre), abs(centre - left)), 1e-5), 0.0, 1.0);
    float clearY = clamp(abs(gradient.y) / max(max(abs(up - centre), abs(centre - down)), 1e-5), 0.0, 1.0);
    vec2 share = gradient * gradient;
    float clear = dot(share, vec2(clearX, clearY)) / max(share.x + share.y, 1e-10);
    return weight * vec3(gradient, clear);
}

// The kernel at the offset d from the point, in the edge's frame (x across it, y along it) and
// already scaled: a polynomial stand-in for Lanczos-2 whose window ends at 1 / lobe, a smaller
// lobe reaching further with a deeper negative ring.
float kernel(vec2 d, float lobe)
{
    float x2 = min(dot(d, d), 1.0 / lobe);
    float base = 25.0 / 16.0 * (0.4 * x2 - 1.0) * (0.4 * x2 - 1.0) - (25.0 / 16.0 - 1.0);
    float window = (lobe * x2 - 1.0) * (lobe * x2 - 1.0);
    return base * window;
}

// Adds one tap to the weighted sum and its weight to the total.
void addTap(inout vec4 sum, inout float total, vec4 colour, vec2 offset, vec2 fraction, vec2 across, vec2 scale,
            float lobe)
{
    vec2 d = offset - fraction;
    float w = kernel(vec2(dot(d, across), dot(d, vec2(-across.y, across.x))) * scale, lobe);
    sum += colour * w;
    total += w;
}

// How much luma the four nearest texels must span before an edge is looked for, and where it
// counts in full.
const float FlatRange = 0.3;
const float EdgeRange = 0.8;

// The luma the four nearest texels span.
float lumaRange(vec4 a, vec4 b, vec4 c, vec4 d)
{
    vec4 l = vec4(luma(a.rgb), luma(b.rgb), luma(c.rgb), luma(d.rgb));
    return max(max(l.x, l.y), max(l.z, l.w)) - min(min(l.x, l.y), min(l.z, l.w));
}

// The stretch at a clear edge: the kernel's result, clamped, mixed into the linear one by how
// clear and how strong the edge is.
vec4 edgeAdaptive(vec2 origin, vec2 f, vec4 f0, vec4 f1, vec4 f2, vec4 f3, vec4 linear, float range)
{
    // The taps by their offset from the origin (rows y = -1 to 2, y running up the picture),
    // f0 at the origin:
    //      c0 c1
    //   b0 f0 f1 b3
    //   b1 f2 f3 b4
    //      c2 c3
    float lf0 = luma(f0.rgb);
    float lf1 = luma(f1.rgb);
    float lf2 = luma(f2.rgb);
    float lf3 = luma(f3.rgb);
    vec4 c0 = texel(origin, vec2(0.0, -1.0));
    vec4 c1 = texel(origin, vec2(1.0, -1.0));
    vec4 b0 = texel(origin, vec2(-1.0, 0.0));
    vec4 b3 = texel(origin, vec2(2.0, 0.0));
    vec4 b1 = texel(origin, vec2(-1.0, 1.0));
    vec4 b4 = texel(origin, vec2(2.0, 1.0));
    vec4 c2 = texel(origin, vec2(0.0, 2.0));
    vec4 c3 = texel(origin, vec2(1.0, 2.0));
    float lc0 = luma(c0.rgb);
    float lc1 = luma(c1.rgb);
    float lb0 = luma(b0.rgb);
    float lb3 = luma(b3.rgb);
    float lb1 = luma(b1.rgb);
    float lb4 = luma(b4.rgb);
    float lc2 = luma(c2.rgb);
    float lc3 = luma(c3.rgb);

    vec3 edge = edgeAt(lb0, lf1, lc0, lf2, lf0, (1.0 - f.x) * (1.0 - f.y)) +
                edgeAt(lf0, lb3, lc1, lf3, lf1, f.x * (1.0 - f.y)) + edgeAt(lb1, lf3, lf0, lc2, lf2, (1.0 - f.x) * f.y) +
                edgeAt(lf2, lb4, lf1, lc3, lf3, f.x * f.y);

    // The direction across the edge; where there is hardly a gradient, any direction will do, for
    // the kernel is then round.
    float strength = dot(edge.xy, edge.xy);
    vec2 across = strength < 1.0 / 32768.0 ? vec2(1.0, 0.0) : edge.xy * inversesqrt(strength);
    float clear = edge.z * edge.z;
    // A diagonal edge's texels lie up to sqrt(2) apart along it: the kernel is stretched by as
    // much, so that it reaches the same number of them.
    float stretch = 1.0 / max(abs(across.x), abs(across.y));
    vec2 scale = vec2(1.0 + (stretch - 1.0) * clear, 1.0 - 0.5 * clear);
    float lobe = 0.5 - 0.29 * clear;

    vec4 sum = vec4(0.0);
    float total = 0.0;
    addTap(sum, total, c0, vec2(0.0, -1.0), f, across, scale, lobe);
    addTap(sum, total, c1, vec2(1.0, -1.0), f, across, scale, lobe);
    addTap(sum, total, b0, vec2(-1.0, 0.0), f, across, scale, lobe);
    addTap(sum, total, f0, vec2(0.0, 0.0), f, across, scale, lobe);
    addTap(sum, total, f1, vec2(1.0, 0.0), f, across, scale, lobe);
    addTap(sum, total, b3, vec2(2.0, 0.0), f, across, scale, lobe);
    addTap(sum, total, b1, vec2(-1.0, 1.0), f, across, scale, lobe);
    addTap(sum, total, f2, vec2(0.0, 1.0), f, across, scale, lobe);
    addTap(sum, total, f3, vec2(1.0, 1.0), f, across, scale, lobe);
    addTap(sum, total, b4, vec2(2.0, 1.0), f, across, scale, lobe);
    addTap(sum, total, c2, vec2(0.0, 2.0), f, across, scale, lobe);
    addTap(sum, total, c3, vec2(1.0, 2.0), f, across, scale, lobe);

    vec4 low = min(min(f0, f1), min(f2, f3));
    vec4 high = max(max(f0, f1), max(f2, f3));
    vec4 sharp = clamp(sum / total, low, high);
    // Noise looks like edges everywhere: only a clear edge of some contrast is drawn sharp.
    float edgeShare = clear * clear * clear * clear * smoothstep(FlatRange, EdgeRange, range);
    return mix(linear, sharp, edgeShare);
}

void main()
{
    vec2 point = picture_coord * source.xy - 0.5;
    vec2 origin = floor(point);
    vec2 f = point - origin;

    vec4 f0 = texel(origin, vec2(0.0, 0.0));
    vec4 f1 = texel(origin, vec2(1.0, 0.0));
    vec4 f2 = texel(origin, vec2(0.0, 1.0));
    vec4 f3 = texel(origin, vec2(1.0, 1.0));
    vec4 linear = mix(mix(f0, f1, f.x), mix(f2, f3, f.x), f.y);
    float range = lumaRange(f0, f1, f2, f3);
    // Where a whole group of pixels is on the linear path a GPU skips the rest (llvmpipe, whose
    // branch on a condition that differs from pixel to pixel runs both sides, does not).
    if (range < FlatRange)
        gl_FragColor = linear;
    else
        gl_FragColor = edgeAdaptive(origin, f, f0, f1, f2, f3, linear, range);
}
