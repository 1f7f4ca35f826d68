/*
 * Shrinks finished pictures to small copies and pastes those onto one captioned card.
 * makeThumbnail turns a stored picture of whatever form into straight-alpha RGBA and averages it
 * down; composeContactSheet then works only from these copies, so the full pictures need not stay
 * in memory. The sheet is built back to front: caption mask over the dark card first, thumbnails
 * second. Both loops derive a cell's place from the list index with the same formula, so a change
 * to the grid has to be made in both.
 */
#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/text.h"

namespace assetgen {
namespace {

constexpr int kCellWidth = 300;
constexpr int kCellHeight = 200;
constexpr int kCaptionHeight = 26;
constexpr int kColumns = 6;
constexpr int kMargin = 16;

}  // namespace

// Takes the tighter of the two ratios, so the aspect is kept: 1920 × 1080 in 300 × 200 gives 300 ×
// 169. Small pictures are enlarged by the same rule, 256 × 256 becoming 200 × 200.
Thumbnail makeThumbnail(const std::string& caption, const StoredImage& image, int maxWidth, int maxHeight)
{
    const std::vector<uint8_t> rgba = expandToRgba8(image);
    const double scale =
        std::min(static_cast<double>(maxWidth) / image.width, static_cast<double>(maxHeight) / image.height);
    Thumbnail t;
    t.caption = caption;
    t.width = std::max(1, static_cast<int>(std::lround(image.width * scale)));
    t.height = std::max(1, static_cast<int>(std::lround(image.height * scale)));
    t.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
    for (int y = 0; y < t.height; ++y) {
        // When enlarging, both edges of a box can fall on the same source row; the minimum of one
        // row keeps the box from being empty.
        const int y0 = y * image.height / t.height, y1 = std::max(y0 + 1, (y + 1) * image.height / t.height);
        for (int x = 0; x < t.width; ++x) {
            const int x0 = x * image.width / t.width, x1 = std::max(x0 + 1, (x + 1) * image.width / t.width);
            double sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * a;  // premultiplied while averaging
                    sum[3] += a;
                }
            }
            uint8_t* q = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
            const double n = static_cast<double>(x1 - x0) * (y1 - y0);
            // Dividing by the summed alpha undoes the weighting: an opaque 200 beside a clear
            // pixel stays 200, with alpha 128. A fully clear box has no colour to recover and
            // becomes black.
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<uint8_t>(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
            q[3] = static_cast<uint8_t>(std::lround(255.0 * sum[3] / n));
        }
    }
    return t;
}

StoredImage composeContactSheet(const std::vector<Thumbnail>& thumbnails)
{
    // Rounds up, so 36 thumbnails take 6 rows and 37 take 7. An empty list still gives a card one
    // margin high.
    const int rows = (static_cast<int>(thumbnails.size()) + kColumns - 1) / kColumns;
    const int width = kMargin + kColumns * (kCellWidth + kMargin);
    const int height = kMargin + rows * (kCellHeight + kCaptionHeight + kMargin);

    std::vector<TextRun> captions;
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        TextRun run;
        run.font = kBodyFont;
        run.size = 17;
        run.x = kMargin + col * (kCellWidth + kMargin) + kCellWidth / 2.0;
        run.baseline = kMargin + row * (kCellHeight + kCaptionHeight + kMargin) + kCellHeight + 19;
        run.align = Align::Centre;
        run.text = thumbnails[i].caption;
        captions.push_back(run);
    }
    const std::vector<float> captionMask = renderTextMask(width, height, captions);

    FloatImage sheet(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float c = captionMask[static_cast<size_t>(y) * width + x];
            sheet.set(x, y, mix(Vec3{0.07f, 0.07f, 0.09f}, Vec3{0.85f, 0.82f, 0.76f}, c));
        }
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        const Thumbnail& t = thumbnails[i];
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        const int left = kMargin + col * (kCellWidth + kMargin) + (kCellWidth - t.width) / 2;
        // Centres the thumbnail in its cell. One larger than the cell would get a negative offset
        // and run into its neighbours.
        const int top = kMargin + row * (kCellHeight + kCaptionHeight + kMargin) + (kCellHeight - t.height) / 2;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
                const float checker = ((x / 8 + y / 8) & 1) ? 0.30f : 0.20f;
                const float a = p[3] / 255.0f;
                const Vec3 c = mix(grey(checker), Vec3{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, a);
                sheet.set(left + x, top + y, c);
            }
    }
    return storeImage(sheet, PngForm::Rgb8, false);
}

}  // namespace assetgen
