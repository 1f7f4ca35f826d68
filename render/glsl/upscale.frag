// An edge-adaptive stretch of a picture drawn below the window's size. It is the linear stretch
// except where the texels around a window pixel form one clear, straight step. There the pixel
// weighs the twelve texels around it (the 2 x 2 nearest and two more beyond each side of that
// square) with a kernel turned to the edge: a little steeper than linear across it and wide
// along it, so that the pixel takes the values of its own contour and the edge's stairs are
// smoothed away. That result is clamped to the range of the four nearest texels, which removes
// any ringing. Texture, sparks and fractal detail, whose gradients point every way or change
// sign, stay linear: there a directed guess is as often wrong as right.
uniform sampler2D picture;
uniform vec4 source;  // the picture's size in texels (xy) and its reciprocal (zw)
varying vec2 picture_coord;

// How much luma (0 to 2) the four nearest texels must span before an edge is looked for.
const float FlatRange = 0.5;
// How coherent the neighbourhood's gradients must be (1: all parallel, 0: every way alike)
// before it counts as an edge, and where it counts in full.
const float LooseEdge = 0.9;
const float ClearEdge = 0.99;
// How alike in sign as well: the share of the gradients' energy left in their sum (1 for a
// step, 0 for a thin line or a peak, whose two sides cancel).
const float LooseStep = 0.2;
const float ClearStep = 0.6;
// How far along the edge the taps reach, in texels, and how much steeper than linear the
// kernel falls across it (0: linear, 1: a smoothstep).
const float Reach = 1.5;
const float Steepness = 0.5;

// Luma as the edge measure: green counts most, as in the eye.
float luma(vec3 c)
{
    return c.g + 0.5 * (c.r + c.b);
}

// The texel `offset` texels from `origin`, the texel whose centre is at or below-left of the
// point, read at its centre.
vec4 texel(vec2 origin, vec2 offset)
{
    return texture2D(picture, (origin + offset + 0.5) * source.zw);
}

// Adds one of the four nearest texels to the structure tensor (xx, yy, xy) and to the sum of
// gradients: its gradient from its cross of neighbours (luma), times its bilinear `weight` in
// the point.
void addGradient(inout vec3 tensor, inout vec2 sum, float left, float right, float down, float up, float weight)
{
    vec2 g = vec2(right - left, up - down);
    tensor += weight * vec3(g.x * g.x, g.y * g.y, g.x * g.y);
    sum += weight * g;
}

// Adds one tap, `offset` texels from the origin, to the weighted sum and its weight to the
// total. `f` is the point's offset from the origin, `across` the edge's unit normal and
// `spacing` how far apart across the edge the texels' rows along it lie.
void addTap(inout vec4 sum, inout float total, vec4 colour, vec2 offset, vec2 f, vec2 across, float spacing)
{
    vec2 e = offset - f;
    float t = max(1.0 - abs(dot(e, across)) / spacing, 0.0);
    float along = dot(e, vec2(-across.y, across.x)) / Reach;
    float w = mix(t, t * t * (3.0 - 2.0 * t), Steepness) * max(1.0 - along * along, 0.0);
    sum += colour * w;
    total += w;
}

// The stretch where the four nearest texels (f0 to f3, their luma l) differ: along the edge if
// there is one, else `linear`.
vec4 edgeAdaptive(vec2 origin, vec2 f, vec4 f0, vec4 f1, vec4 f2, vec4 f3, vec4 l, vec4 linear)
{
    // The taps by their offset from the origin (rows y = -1 to 2, y running up the picture),
    // f0 at the origin:
    //      c0 c1
    //   b0 f0 f1 b3
    //   b1 f2 f3 b4
    //      c2 c3
    vec4 c0 = texel(origin, vec2(0.0, -1.0));
    vec4 c1 = texel(origin, vec2(1.0, -1.0));
    vec4 b0 = texel(origin, vec2(-1.0, 0.0));
    vec4 b3 = texel(origin, vec2(2.0, 0.0));
    vec4 b1 = texel(origin, vec2(-1.0, 1.0));
    vec4 b4 = texel(origin, vec2(2.0, 1.0));
    vec4 c2 = texel(origin, vec2(0.0, 2.0));
    vec4 c3 = texel(origin, vec2(1.0, 2.0));
    vec3 j = vec3(0.0);
    vec2 g = vec2(0.0);
    addGradient(j, g, luma(b0.rgb), l.y, luma(c0.rgb), l.z, (1.0 - f.x) * (1.0 - f.y));
    addGradient(j, g, l.x, luma(b3.rgb), luma(c1.rgb), l.w, f.x * (1.0 - f.y));
    addGradient(j, g, luma(b1.rgb), l.w, l.x, luma(c2.rgb), (1.0 - f.x) * f.y);
    addGradient(j, g, l.z, luma(b4.rgb), l.y, luma(c3.rgb), f.x * f.y);
    // The tensor's eigenvalues differ by `spread`; their sum is its trace.
    float d = j.x - j.y;
    float spread = sqrt(d * d + 4.0 * j.z * j.z);
    float trace = max(j.x + j.y, 1e-6);
    float clear = smoothstep(LooseEdge, ClearEdge, spread / trace) * smoothstep(LooseStep, ClearStep, dot(g, g) / trace);
    if (clear == 0.0)
        return linear;

    // Across the edge: the eigenvector of the larger eigenvalue, from whichever of its two forms
    // is not degenerate.
    vec2 across = normalize(d >= 0.0 ? vec2(d + spread, 2.0 * j.z) : vec2(2.0 * j.z, spread - d));
    float spacing = max(abs(across.x), abs(across.y));
    vec4 sum = vec4(0.0);
    float total = 0.0;
    addTap(sum, total, c0, vec2(0.0, -1.0), f, across, spacing);
    addTap(sum, total, c1, vec2(1.0, -1.0), f, across, spacing);
    addTap(sum, total, b0, vec2(-1.0, 0.0), f, across, spacing);
    addTap(sum, total, f0, vec2(0.0, 0.0), f, across, spacing);
    addTap(sum, total, f1, vec2(1.0, 0.0), f, across, spacing);
    addTap(sum, total, b3, vec2(2.0, 0.0), f, across, spacing);
    addTap(sum, total, b1, vec2(-1.0, 1.0), f, across, spacing);
    addTap(sum, total, f2, vec2(0.0, 1.0), f, across, spacing);
    addTap(sum, total, f3, vec2(1.0, 1.0), f, across, spacing);
    addTap(sum, total, b4, vec2(2.0, 1.0), f, across, spacing);
    addTap(sum, total, c2, vec2(0.0, 2.0), f, across, spacing);
    addTap(sum, total, c3, vec2(1.0, 2.0), f, across, spacing);
    // Only a point between rows that both lie beyond the taps' reach has no weight.
    if (total < 1e-3)
        return linear;

    vec4 low = min(min(f0, f1), min(f2, f3));
    vec4 high = max(max(f0, f1), max(f2, f3));
    return mix(linear, clamp(sum / total, low, high), clear);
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
    vec4 l = vec4(luma(f0.rgb), luma(f1.rgb), luma(f2.rgb), luma(f3.rgb));
    float range = max(max(l.x, l.y), max(l.z, l.w)) - min(min(l.x, l.y), min(l.z, l.w));
    // A group of pixels all on the linear path skips the rest (llvmpipe too: it skips a branch
    // that no pixel of a group takes).
    if (range < FlatRange)
        gl_FragColor = linear;
    else
        gl_FragColor = edgeAdaptive(origin, f, f0, f1, f2, f3, l, linear);
}
