// Title, logos, captions, greetings and credits: type set in real fonts,
// lit in the demo's palette with soft glows.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/art_common.h"
#include "tools/assetgen/look.h"
#include "tools/assetgen/text.h"

namespace assetgen {
namespace {

using Mask = std::vector<float>;

struct Bounds {
    int top = 0, bottom = -1;  // rows with ink, inclusive
};

Bounds inkRows(const Mask& mask, int width, int height)
{
    Bounds b;
    b.top = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[static_cast<size_t>(y) * width + x] > 0.02f) {
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                break;
            }
    return b;
}

// Renders the runs, then moves them vertically so their ink is centred on
// `centreY` (font metrics differ; the eye centres on ink).
Mask centredText(int width, int height, std::vector<TextRun> runs, float centreY)
{
    const Bounds b = inkRows(renderTextMask(width, height, runs), width, height);
    const double shift = centreY - 0.5 * (b.top + b.bottom + 1);
    for (TextRun& r : runs)
        r.baseline += shift;
    return renderTextMask(width, height, runs);
}

TextRun run(const Font& font, double size, double tracking, double x, double baseline, Align align, std::string text)
{
    TextRun r;
    r.font = font;
    r.size = size;
    r.tracking = tracking;
    r.x = x;
    r.baseline = baseline;
    r.align = align;
    r.text = std::move(text);
    return r;
}

Mask blur(const Mask& m, int width, int height, float sigma)
{
    return blurChannel(m, width, height, sigma);
}

// Signed distance (pixels, approximate) to an ellipse outline.
float ellipseDistance(Vec2 p, Vec2 centre, float rx, float ry, float angle)
{
    const Vec2 q = rotate(p - centre, -angle);
    const float k = (q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry) - 1.0f;
    const Vec2 g{2.0f * q.x / (rx * rx), 2.0f * q.y / (ry * ry)};
    return k / std::max(length(g), 1e-6f);
}

float lineCoverage(float distance, float halfWidth)
{
    return clamp01(halfWidth + 0.5f - std::fabs(distance));
}

// Premultiplied "over" accumulation, straight alpha out.
struct Layers {
    int width, height;
    std::vector<Vec3> colour;
    std::vector<float> alpha;
    Layers(int w, int h) : width(w), height(h), colour(static_cast<size_t>(w) * h), alpha(colour.size(), 0.0f) {}
    void over(size_t i, Vec3 c, float a)
    {
        colour[i] = c * a + colour[i] * (1.0f - a);
        alpha[i] = a + alpha[i] * (1.0f - a);
    }
    FloatImage image() const
    {
        FloatImage out(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                out.set(x, y, alpha[i] > 0 ? colour[i] / alpha[i] : Vec3{}, alpha[i]);
            }
        return out;
    }
};

// Glowing type on transparency: a wide soft halo, a tight bright halo and the
// letters themselves with a vertical gradient (top, bottom). Display values.
FloatImage glowingType(int width, int height, const Mask& mask, Vec3 top, Vec3 bottom, Vec3 glow, float glowSigma,
                       float glowAlpha)
{
    const Mask wide = blur(mask, width, height, glowSigma);
    const Mask tight = blur(mask, width, height, glowSigma * 0.25f);
    const Bounds b = inkRows(mask, width, height);
    Layers layers(width, height);
    for (int y = 0; y < height; ++y) {
        const float t = b.bottom > b.top ? clamp01(static_cast<float>(y - b.top) / (b.bottom - b.top)) : 0.5f;
        const Vec3 fill = mix(top, bottom, t);
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            layers.over(i, glow, clamp01(glowAlpha * 1.6f * wide[i]));
            layers.over(i, mix(glow, fill, 0.5f), clamp01(glowAlpha * 1.2f * tight[i]));
            layers.over(i, fill, mask[i]);
        }
    }
    return layers.image();
}

// Type colours are display values (sRGB), not light.
const Vec3 kCreamText = Vec3{1.0f, 0.96f, 0.88f};
const Vec3 kGoldText = Vec3{1.0f, 0.80f, 0.50f};
const Vec3 kAmberGlow = Vec3{0.95f, 0.58f, 0.30f};
const Vec3 kRoseGlow = Vec3{0.85f, 0.35f, 0.50f};
const Vec3 kTealGlow = Vec3{0.25f, 0.72f, 0.80f};

}  // namespace

FloatImage renderOpeningTitle(int width, int height)
{
    // The title above the rim of a dark planet at sunrise, on black space:
    // the bright limb and the sun on it give the opening light rays something
    // to stream from. The title sits at texture v = 0.5, where the band opens.
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const Mask title = centredText(
        width, height, {run(kTitleFont, 0.25 * h, 0.085 * h, w / 2, 0.5 * h, Align::Centre, "ORBIDANE")}, 0.44f * h);
    const Mask nearGlow = blur(title, width, height, 0.012f * h);
    const Mask farGlow = blur(title, width, height, 0.06f * h);
    const float limbTop = 0.80f * h, radius = 2.2f * w;
    const Vec2 centre{w / 2, limbTop + radius}, sun{w / 2, limbTop - 1.0f};
    return renderImage(width, height, 1, [&](float x, float y) {
        const size_t i = static_cast<size_t>(y) * width + static_cast<size_t>(x);
        const Vec2 p{x, y};
        Vec3 c = starField(p, 0.035f * h, 0.12f, 0x2a01u) * 0.35f;
        const float d = length(p - centre) - radius;  // > 0 above the limb
        const float along = (x - sun.x) / (0.5f * w);
        const float sunSide = std::exp(-along * along * 3.0f);
        const Vec3 airColour =
            mix(mix(look::kViolet, look::kRose, 0.6f), mix(look::kAmber, look::kCream, 0.5f), sunSide);
        if (d < 0) {
            c = look::kNight * 0.15f + look::kIndigo * (0.12f * std::exp(d / (0.1f * h)));
            c += airColour * (1.4f * std::exp(d / (0.006f * h)) * (0.35f + sunSide));
        } else {
            c += airColour *
                 ((std::exp(-d / (0.02f * h)) * 1.1f + std::exp(-d / (0.09f * h)) * 0.25f) * (0.25f + 0.9f * sunSide));
        }
        const Vec2 s = p - sun;
        const float r = length(s);
        c += look::kCream * (6.0f * std::exp(-r * r / (2.0f * 0.012f * h * 0.012f * h)));
        c += look::kGold * (0.5f * std::exp(-r / (0.09f * h)));
        c += look::kGold * (0.9f * std::exp(-std::fabs(s.y) / (0.004f * h)) * std::exp(-std::fabs(s.x) / (0.28f * w)));
        const Vec3 fill = mix(look::kCream * 1.4f, look::kGold * 1.2f, clamp01((y - 0.34f * h) / (0.2f * h)));
        c = mix(c, fill, title[i]);
        c += look::kGold * (0.55f * nearGlow[i]) + look::kAmber * (0.45f * farGlow[i]);
        return Sample{look::filmic(c), 1.0f};
    });
}

FloatImage renderFlashEmblem(int width, int height)
{
    // A planet crossed by its orbit, with the wordmark beneath, centred on the
    // window at texture (0.5, 0.165). The scene multiplies the colour by 10,
    // so every colour is a tenth of its final value; 15 tones × 16 alpha
    // levels keep it within one palette.
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const float cx = w / 2, cy = (1.0f - 0.2f) * h;
    const Mask word =
        centredText(width, height, {run(kTitleFontBold, 0.085 * h, 0.036 * h, cx, cy, Align::Centre, "ORBIDANE")},
                    (1.0f - 0.075f) * h);
    const float planetR = 0.06f * h;
    const float ringRx = 0.2f * h, ringRy = 0.05f * h, ringAngle = -0.22f;
    Mask shape(static_cast<size_t>(width) * height, 0.0f);
    Mask tone(shape.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f}, c{cx, cy};
            const size_t i = static_cast<size_t>(y) * width + x;
            const float dPlanet = length(p - c) - planetR;
            const float planet = clamp01(0.5f - dPlanet);
            // Lit from the upper left: the tone fades towards the lower right.
            const Vec2 q = (p - c) * (1.0f / planetR);
            const float lit = clamp01(0.65f - 0.45f * (q.x * 0.7f + q.y * 0.7f));
            const float ring = lineCoverage(ellipseDistance(p, c, ringRx, ringRy, ringAngle), 0.006f * h);
            const bool behind = rotate(p - c, -ringAngle).y < 0 && dPlanet < 0.006f * h;
            const float ringVisible = behind ? 0.0f : ring;
            shape[i] = std::max({planet, ringVisible, word[i]});
            tone[i] = ringVisible > planet ? 1.0f : (word[i] > planet ? 0.8f : lit);
        }
    const Mask halo = blur(shape, width, height, 0.015f * h);
    FloatImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const float alpha = std::max(shape[i], 0.55f * halo[i]);
            const int alphaLevel = static_cast<int>(std::lround(clamp01(alpha) * 15.0f));
            if (alphaLevel == 0) {
                image.set(x, y, {}, 0.0f);
                continue;
            }
            // Halo pixels take a bright warm tone so they read as glow over
            // any picture, the shape its own.
            const float t = shape[i] > 0.5f ? tone[i] : 0.45f;
            const int toneLevel = static_cast<int>(std::lround(clamp01(t) * 14.0f));
            const Vec3 full = mix(Vec3{0.95f, 0.62f, 0.32f}, Vec3{1.0f, 0.97f, 0.9f}, toneLevel / 14.0f);
            const Vec3 stored{std::round(full.x * 25.5f) / 255.0f, std::round(full.y * 25.5f) / 255.0f,
                              std::round(full.z * 25.5f) / 255.0f};
            image.set(x, y, stored, alphaLevel / 15.0f);
        }
    return image;
}

FloatImage renderEventLogo(int width, int height)
{
    // "CONVEXA" inside a convex lens outline, centred in the visible band.
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const Mask word = centredText(
        width, height, {run(kEventFont, 0.18 * h, 0.04 * h, w / 2, h / 2, Align::Centre, "CONVEXA")}, 0.5f * h);
    // The lens: the overlap of two circles, drawn as its outline.
    const float lensHalfWidth = 0.47f * w, lensHalfHeight = 0.22f * h;
    const float r = (lensHalfWidth * lensHalfWidth + lensHalfHeight * lensHalfHeight) / (2.0f * lensHalfHeight);
    Mask lens(word.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            const Vec2 upper{w / 2, h / 2 + r - lensHalfHeight}, lower{w / 2, h / 2 - r + lensHalfHeight};
            const float dUpper = length(p - upper) - r, dLower = length(p - lower) - r;
            const float outline = std::max(dUpper, dLower);  // < 0 inside the lens
            // Thin near the tips, fuller at the middle.
            const float weight = 0.0012f * h + 0.0018f * h * (1.0f - std::fabs(p.x - w / 2) / lensHalfWidth);
            lens[static_cast<size_t>(y) * width + x] = lineCoverage(outline, weight);
        }
    Mask all(word.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = std::max(word[i], 0.8f * lens[i]);
    return glowingType(width, height, all, kCreamText, kGoldText, kAmberGlow, 0.03f * h, 0.55f);
}

FloatImage renderEventYear(int width, int height)
{
    // The year between two fine rules, in the event's type.
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const TextRun year = run(kEventFont, 0.26 * h, 0.05 * h, w / 2, h / 2, Align::Centre, "2014");
    const float half = static_cast<float>(textWidth(year)) / 2 + 0.06f * h;
    Mask mask = centredText(width, height, {year}, 0.5f * h);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = std::fabs(x + 0.5f - w / 2);
            if (dx < half || dx > half + 0.25f * w)
                continue;
            const float fade = 1.0f - (dx - half) / (0.25f * w);
            mask[static_cast<size_t>(y) * width + x] =
                std::max(mask[static_cast<size_t>(y) * width + x], fade * lineCoverage(y + 0.5f - h / 2, 0.0018f * h));
        }
    return glowingType(width, height, mask, kGoldText, Vec3{0.95f, 0.5f, 0.4f}, kRoseGlow, 0.03f * h, 0.6f);
}

namespace {

// A greeting: the group's name large, more groups in a line beneath; the
// ink sits between v = 0.35 and 0.9 so all three bands show it whole.
FloatImage greeting(int width, int height, const char* name, const char* others, Vec3 glow)
{
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    std::vector<TextRun> runs = {
        run(kTitleFontBold, 0.24 * h, 0.01 * h, w / 2, 0.45 * h, Align::Centre, name),
        run(kBodyFont, 0.1 * h, 0.012 * h, w / 2, 0.63 * h, Align::Centre, others),
    };
    const Mask mask = centredText(width, height, runs, 0.37f * h);
    return glowingType(width, height, mask, kCreamText, mix(kCreamText, glow, 0.35f), glow, 0.035f * h, 0.7f);
}

}  // namespace

FloatImage renderGreetingMerovane(int width, int height)
{
    return greeting(width, height, "Merovane", "Halcyra \u00b7 Quillon Drift", kAmberGlow);
}

FloatImage renderGreetingTalquin(int width, int height)
{
    return greeting(width, height, "Talquin", "Vexmoor \u00b7 Ostrellis", kRoseGlow);
}

FloatImage renderGreetingSorbel(int width, int height)
{
    return greeting(width, height, "Sorbel", "Carrowend \u00b7 Nine Lanterns", kTealGlow);
}

FloatImage renderClosingLogo(int width, int height)
{
    // The title again, circled by a thin orbit with a bright moon on it, and
    // the event line beneath; it lives in v 0.28..0.78 of the texture.
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const float cy = (1.0f - 0.55f) * h;
    const Mask title =
        centredText(width, height, {run(kTitleFont, 0.17 * h, 0.05 * h, w / 2, cy, Align::Centre, "ORBIDANE")}, cy);
    const Mask caption = centredText(
        width, height, {run(kBodyFont, 0.035 * h, 0.018 * h, w / 2, 0.7 * h, Align::Centre, "CONVEXA 2014")},
        (1.0f - 0.335f) * h);
    const Mask knockout = blur(title, width, height, 0.012f * h);
    const Vec2 centre{w / 2, cy};
    const float rx = 0.42f * w, ry = 0.1f * h, angle = -0.07f;
    const Vec2 moon = centre + rotate(Vec2{-rx * std::cos(0.5f), ry * std::sin(0.5f)}, angle);
    Mask ring(title.size(), 0.0f), moonMask(title.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            const size_t i = static_cast<size_t>(y) * width + x;
            // The orbit thins towards its far side and breaks around the letters.
            const Vec2 q = rotate(p - centre, -angle);
            const float near = clamp01(0.5f + 0.5f * q.y / ry);
            ring[i] = lineCoverage(ellipseDistance(p, centre, rx, ry, angle), 0.0008f * h + 0.0022f * h * near) *
                      (0.35f + 0.65f * near) * clamp01(1.0f - 3.0f * knockout[i]);
            moonMask[i] = clamp01(0.5f - (length(p - moon) - 0.012f * h));
        }
    const Mask ringGlow = blur(ring, width, height, 0.01f * h);
    const Mask moonGlow = blur(moonMask, width, height, 0.035f * h);
    const FloatImage type = glowingType(width, height, title, kCreamText, kGoldText, kAmberGlow, 0.03f * h, 0.5f);
    Layers layers(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            layers.over(i, kAmberGlow, clamp01(0.9f * ringGlow[i] + 1.6f * moonGlow[i]));
            layers.over(i, kGoldText, ring[i]);
            layers.over(i, kCreamText, moonMask[i]);
            layers.over(i, type.rgb(x, y), type.alpha(x, y));
            layers.over(i, Vec3{0.9f, 0.78f, 0.62f}, caption[i]);
        }
    return layers.image();
}

FloatImage renderClosingText(int width, int height)
{
    // Credits in three columns, thanks beneath, a farewell line; a soft dark
    // halo keeps them legible over the turning picture.
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    const double label = 0.045 * h, name = 0.085 * h, small = 0.055 * h;
    std::vector<TextRun> labels, names;
    const char* roles[3] = {"CODE", "MUSIC", "GRAPHICS"};
    const char* people[3][2] = {
        {"Ilse Varnholt", "Bren Adamcik"}, {"Tomas Quell", ""}, {"Mira Odalgo", "Juno Castellane"}};
    for (int c = 0; c < 3; ++c) {
        const double x = w * (0.2 + 0.3 * c);
        labels.push_back(run(kBodyFontBold, label, 0.35 * label, x, 0.2 * h, Align::Centre, roles[c]));
        names.push_back(run(kBodyFont, name, 0, x, 0.33 * h, Align::Centre, people[c][0]));
        if (*people[c][1])
            names.push_back(run(kBodyFont, name, 0, x, 0.47 * h, Align::Centre, people[c][1]));
    }
    labels.push_back(run(kBodyFontBold, label, 0.35 * label, w / 2, 0.62 * h, Align::Centre, "THANKS TO"));
    names.push_back(run(kBodyFont, small, 0, w / 2, 0.72 * h, Align::Centre,
                        "the Convexa crew \u00b7 Nadia Helmqvist \u00b7 the Kelvrast collective \u00b7 "
                        "everyone who kept the lights on"));
    const Mask labelMask = renderTextMask(width, height, labels);
    const Mask nameMask = renderTextMask(width, height, names);
    const Mask farewell = renderTextMask(
        width, height,
        {run(kTitleFont, 0.075 * h, 0.02 * h, w / 2, 0.88 * h, Align::Centre, "thank you for watching")});
    Mask ink(labelMask.size());
    for (size_t i = 0; i < ink.size(); ++i)
        ink[i] = std::max({labelMask[i], nameMask[i], farewell[i]});
    const Mask shadow = blur(ink, width, height, 0.02f * h);
    const Mask farewellGlow = blur(farewell, width, height, 0.02f * h);
    Layers layers(width, height);
    for (size_t i = 0; i < ink.size(); ++i) {
        layers.over(i, {}, clamp01(1.2f * shadow[i]) * 0.55f);
        layers.over(i, kAmberGlow, clamp01(farewellGlow[i]) * 0.5f);
        layers.over(i, Vec3{0.98f, 0.7f, 0.42f}, labelMask[i]);
        layers.over(i, kCreamText, nameMask[i]);
        layers.over(i, kGoldText, farewell[i]);
    }
    return layers.image();
}

}  // namespace assetgen
