#include "tools/flashcheck/flash_rules.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>

namespace flashcheck {

namespace {

constexpr float Change = 0.1f;        // of the maximum relative luminance, 1.0
constexpr float DarkerBelow = 0.8f;   // a pair of states only counts when the darker is below this
constexpr float SaturatedRed = 0.8f;  // R / (R + G + B)
constexpr int TransitionsToFail = 7;  // more than three flashes
constexpr double FieldShare = 0.25;   // of a 10-degree field
constexpr int CellsPerFieldSide = 8;
constexpr double TogetherSeconds = 0.05;
constexpr int32_t Never = INT32_MIN / 2;

// sRGB byte to linear light.
const std::array<float, 256>& linearTable()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            values[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return values;
    }();
    return table;
}

int scaled(int size, int of, int reference)
{
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(size) * of / reference)));
}

// The summed-area table of per-cell values: entry (x, y) sums the cells left of x and above y.
void sumAreas(const std::vector<int>& values, int columns, int rows, std::vector<int>& summed)
{
    const int stride = columns + 1;
    summed.assign(static_cast<size_t>(stride) * (rows + 1), 0);
    for (int y = 0; y < rows; ++y) {
        int row = 0;
        for (int x = 0; x < columns; ++x) {
            row += values[static_cast<size_t>(y) * columns + x];
            summed[static_cast<size_t>(y + 1) * stride + x + 1] = summed[static_cast<size_t>(y) * stride + x + 1] + row;
        }
    }
}

int areaOf(const std::vector<int>& summed, int columns, int left, int top, int across, int down)
{
    const auto at = [&](int x, int y) { return summed[static_cast<size_t>(y) * (columns + 1) + x]; };
    return at(left + across, top + down) - at(left, top + down) - at(left + across, top) + at(left, top);
}

// Which cell each pixel along one axis falls in: cells of `cell` pixels, the last one taking the
// remainder.
std::vector<int> cellIndices(int side, int cell, int cells)
{
    std::vector<int> indices(static_cast<size_t>(side));
    for (int i = 0; i < side; ++i)
        indices[static_cast<size_t>(i)] = std::min(i / cell, cells - 1);
    return indices;
}

}  // namespace

const char* ruleName(Rule rule)
{
    return rule == Rule::General ? "general" : "red";
}

FlashChecker::FlashChecker(int width, int height, int fps, long reportFrom)
    : width_(width), height_(height), fps_(std::max(1, fps)), reportFrom_(reportFrom),
      fieldWidth_(std::min(width, scaled(width, 341, 1024))), fieldHeight_(std::min(height, scaled(height, 256, 768))),
      cellWidth_(std::max(1, fieldWidth_ / CellsPerFieldSide)),
      cellHeight_(std::max(1, fieldHeight_ / CellsPerFieldSide)), columns_(std::max(1, width / cellWidth_)),
      rows_(std::max(1, height / cellHeight_)), fieldColumns_(columns_ - std::min(columns_, CellsPerFieldSide) + 1),
      fieldRows_(rows_ - std::min(rows_, CellsPerFieldSide) + 1),
      together_(std::max(1, static_cast<int>(std::lround(TogetherSeconds * fps_)))),
      columnOf_(cellIndices(width, cellWidth_, columns_)), rowOf_(cellIndices(height, cellHeight_, rows_))
{
    const size_t cells = static_cast<size_t>(columns_) * rows_;
    cellPixels_.assign(cells, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++cellPixels_[static_cast<size_t>(rowOf_[y]) * columns_ + columnOf_[x]];
    sumAreas(cellPixels_, columns_, rows_, summedPixels_);
    sums_.assign(cells * 3, 0.0f);
    direction_.assign(cells, 0);
    low_.assign(cells, 0.0f);
    high_.assign(cells, 0.0f);
    lowRed_.assign(cells, 0);
    highRed_.assign(cells, 0);
    const size_t fields = static_cast<size_t>(fieldColumns_) * fieldRows_;
    for (int rule = 0; rule < RuleCount; ++rule) {
        cells_[rule].frame.assign(cells, Never);
        cells_[rule].direction.assign(cells, 0);
        fields_[rule].direction.assign(fields, 0);
        fields_[rule].frames.assign(fields * RingSize, Never);
        fields_[rule].shares.assign(fields * RingSize, 0.0f);
        fields_[rule].next.assign(fields, 0);
    }
    rising_.assign(cells, 0);
    falling_.assign(cells, 0);
}

void FlashChecker::addFrame(const uint8_t* rgb)
{
    const std::array<float, 256>& linear = linearTable();
    std::fill(sums_.begin(), sums_.end(), 0.0f);
    for (int y = 0; y < height_; ++y) {
        float* row = &sums_[static_cast<size_t>(rowOf_[y]) * columns_ * 3];
        const uint8_t* in = rgb + static_cast<size_t>(y) * width_ * 3;
        for (int x = 0; x < width_; ++x, in += 3) {
            float* cell = row + 3 * columnOf_[x];
            cell[0] += linear[in[0]];
            cell[1] += linear[in[1]];
            cell[2] += linear[in[2]];
        }
    }
    trackCells();
    for (int rule = 0; rule < RuleCount; ++rule)
        checkFields(static_cast<Rule>(rule));
    ++frame_;
}

void FlashChecker::trackCells()
{
    const size_t cells = cellPixels_.size();
    for (size_t c = 0; c < cells; ++c) {
        const float r = sums_[3 * c] / cellPixels_[c];
        const float g = sums_[3 * c + 1] / cellPixels_[c];
        const float b = sums_[3 * c + 2] / cellPixels_[c];
        const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        const float sum = r + g + b;
        const uint8_t red = sum > 0.0f && r >= SaturatedRed * sum;
        if (frame_ == 0) {
            low_[c] = high_[c] = luminance;
            lowRed_[c] = highRed_[c] = red;
            continue;
        }
        // A transition reverses the last move (or is the first one) by the full change, with the
        // darker state below the limit; otherwise the cell only extends its extremes.
        const bool rises = direction_[c] <= 0 && luminance - low_[c] >= Change && low_[c] < DarkerBelow;
        const bool falls = !rises && direction_[c] >= 0 && high_[c] - luminance >= Change && luminance < DarkerBelow;
        if (rises || falls) {
            const bool fromRed = rises ? lowRed_[c] : highRed_[c];
            direction_[c] = rises ? 1 : -1;
            low_[c] = high_[c] = luminance;
            lowRed_[c] = highRed_[c] = red;
            for (int rule = 0; rule < RuleCount; ++rule)
                if (static_cast<Rule>(rule) == Rule::General || fromRed || red) {
                    cells_[rule].frame[c] = static_cast<int32_t>(frame_);
                    cells_[rule].direction[c] = direction_[c];
                }
            continue;
        }
        if (luminance > high_[c]) {
            high_[c] = luminance;
            highRed_[c] = red;
        }
        if (luminance < low_[c]) {
            low_[c] = luminance;
            lowRed_[c] = red;
        }
    }
}

// Each field's transition, if its cells make one together, and whether one made too many in the
// period ending with this frame.
void FlashChecker::checkFields(Rule rule)
{
    const CellMoves& moves = cells_[static_cast<int>(rule)];
    FieldMoves& fields = fields_[static_cast<int>(rule)];
    bool any = false;
    for (size_t c = 0; c < cellPixels_.size(); ++c) {
        const bool lately = moves.frame[c] > frame_ - together_;
        rising_[c] = lately && moves.direction[c] > 0 ? cellPixels_[c] : 0;
        falling_[c] = lately && moves.direction[c] < 0 ? cellPixels_[c] : 0;
        any = any || lately;
    }
    if (any) {
        sumAreas(rising_, columns_, rows_, summedRising_);
        sumAreas(falling_, columns_, rows_, summedFalling_);
    }
    const int across = std::min(columns_, CellsPerFieldSide);
    const int down = std::min(rows_, CellsPerFieldSide);
    double largest = 0.0;
    int most = 0;
    for (int top = 0; top < fieldRows_; ++top)
        for (int left = 0; left < fieldColumns_; ++left) {
            const size_t f = static_cast<size_t>(top) * fieldColumns_ + left;
            int32_t* ring = &fields.frames[f * RingSize];
            float* shares = &fields.shares[f * RingSize];
            if (any) {
                // Cells at the far edges are a little larger: each field is measured in its own pixels.
                const double pixels = areaOf(summedPixels_, columns_, left, top, across, down);
                const double net = (areaOf(summedRising_, columns_, left, top, across, down) -
                                    areaOf(summedFalling_, columns_, left, top, across, down)) /
                                   pixels;
                const int8_t direction = net >= FieldShare ? 1 : net <= -FieldShare ? -1 : 0;
                if (direction != 0 && direction != fields.direction[f]) {
                    fields.direction[f] = direction;
                    ring[fields.next[f]] = static_cast<int32_t>(frame_);
                    shares[fields.next[f]] = static_cast<float>(std::fabs(net));
                    fields.next[f] = static_cast<uint8_t>((fields.next[f] + 1) % RingSize);
                }
            }
            // The seventh latest transition lies in the period.
            if (frame_ < reportFrom_ ||
                ring[(fields.next[f] + RingSize - TransitionsToFail) % RingSize] <= frame_ - fps_)
                continue;
            for (int k = 0; k < RingSize; ++k)
                if (ring[k] > frame_ - fps_)
                    largest = std::max(largest, static_cast<double>(shares[k]));
            most = std::max(most, static_cast<int>(std::count_if(ring, ring + RingSize,
                                                                 [this](int32_t at) { return at > frame_ - fps_; })));
        }
    if (most == 0)
        return;
    // A span of the other rule may have begun since this rule's latest one.
    const auto latest =
        std::find_if(failures_.rbegin(), failures_.rend(), [rule](const FailingSpan& s) { return s.rule == rule; });
    if (latest == failures_.rend() || latest->lastEnd != frame_ - 1) {
        failures_.push_back({rule, frame_, frame_, largest, most});
        return;
    }
    latest->lastEnd = frame_;
    latest->largestArea = std::max(latest->largestArea, largest);
    latest->mostTransitions = std::max(latest->mostTransitions, most);
}

std::string describe(const std::vector<FailingSpan>& failures, int fps, double start)
{
    std::string text;
    for (const FailingSpan& span : failures) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %.3f %.3f area %.2f transitions %d\n", ruleName(span.rule),
                      start + static_cast<double>(std::max(0L, span.firstEnd - fps + 1)) / fps,
                      start + static_cast<double>(span.lastEnd + 1) / fps, span.largestArea, span.mostTransitions);
        text += line;
    }
    return text;
}

}  // namespace flashcheck
