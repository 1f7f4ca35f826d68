/*
 * Finds flashes in a sequence of RGB frames and collects the spans of one-second periods that
 * contain too many. For each frame, addFrame averages the pixels into a grid of cells, follows the
 * luminance swings of cells and pixels, and derives transitions for overlapping fields of cells.
 * The finders leave a frame's transitions in made_, and judge moves them into a ring per field and
 * rule, then opens or extends a failing span. Frames must arrive in order, since the swings, rings
 * and spans all build on the frames before. Summed-area tables make the sum over a field cost four
 * lookups, which keeps testing the overlapping positions cheap.
 */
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
constexpr int Cells = 3 * CellsPerFieldSide;  // each way: 1024 x 768 is three fields of 341 x 256
// 24 - 8 + 1 = 17 positions each way, so 289 overlapping fields.
constexpr int FieldPositions = Cells - CellsPerFieldSide + 1;
constexpr double TogetherSeconds = 0.05;
// Lies far before frame 0, so an unused slot fails the "is it recent" comparisons without a
// separate flag.
constexpr int32_t Never = INT32_MIN / 2;

// sRGB byte to linear light.
const std::array<float, 256>& linearTable()
{
    // Built once, on the first call; afterwards a channel costs a lookup instead of a power.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // The sRGB curve is a straight line near black and a power above it: byte 10 (0.0392)
            // takes the line, byte 11 (0.0431) the power.
            values[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return values;
    }();
    return table;
}

float luminanceOf(float r, float g, float b)
{
    // The weights add up to 1, so white has luminance 1.0, the scale on which Change and
    // DarkerBelow are given.
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

// The summed-area table of per-cell values: entry (x, y) sums the cells left of x and above y.
void sumAreas(const std::vector<int>& values, std::vector<int>& summed)
{
    constexpr int stride = Cells + 1;
    // The extra row and column of zeros let fieldSum read the left and top borders without a
    // special case.
    summed.assign(static_cast<size_t>(stride) * stride, 0);
    for (int y = 0; y < Cells; ++y) {
        int row = 0;
        for (int x = 0; x < Cells; ++x) {
            row += values[static_cast<size_t>(y) * Cells + x];
            // The entry above already holds the rows before this one, so adding this row's running
            // sum completes the rectangle.
            summed[static_cast<size_t>(y + 1) * stride + x + 1] = summed[static_cast<size_t>(y) * stride + x + 1] + row;
        }
    }
}

// The sum over the field whose top left cell is (left, top).
int fieldSum(const std::vector<int>& summed, int left, int top)
{
    const auto at = [&](int x, int y) { return summed[static_cast<size_t>(y) * (Cells + 1) + x]; };
    constexpr int side = CellsPerFieldSide;
    // The rectangle above and to the left is subtracted twice, so it is added back once. For left
    // 2 and top 3 this is S(10, 11) - S(2, 11) - S(10, 3) + S(2, 3). Neither left nor top may
    // exceed 16.
    return at(left + side, top + side) - at(left, top + side) - at(left + side, top) + at(left, top);
}

}  // namespace

const char* ruleName(Rule rule)
{
    switch (rule) {
    case Rule::General:
        return "general";
    case Rule::Red:
        return "red";
    case Rule::Pattern:
        return "pattern";
    }
    return "";
}

void FlashChecker::Swings::reset(size_t count)
{
    // Direction 0 means no transition yet and lets the first go either way. The zero extremes are
    // placeholders that frame 0 overwrites; without that, a bright first frame would count as a
    // rise from black.
    direction.assign(count, 0);
    low.assign(count, 0.0f);
    high.assign(count, 0.0f);
}

int FlashChecker::Swings::follow(size_t i, float luminance)
{
    // A transition reverses the last move (or is the first one) by the full change, with the
    // darker state below the limit; otherwise the value only extends its extremes.
    const int8_t move = direction[i] <= 0 && luminance - low[i] >= Change && low[i] < DarkerBelow       ? 1
                        : direction[i] >= 0 && high[i] - luminance >= Change && luminance < DarkerBelow ? -1
                                                                                                        : 0;
    // Both extremes restart at the new value, and a move that continues then stretches them, so a
    // reversal is measured from the peak or trough. After a fall to 0.30, a value of 0.42 is a
    // rise; 0.50 only lifts the high; 0.39 is then a fall, being 0.11 below 0.50.
    if (move != 0) {
        direction[i] = move;
        low[i] = high[i] = luminance;
        return move;
    }
    low[i] = std::min(low[i], luminance);
    high[i] = std::max(high[i], luminance);
    return 0;
}

FlashChecker::Coverage FlashChecker::cover(int side)
{
    Coverage coverage;
    // A cell's width in pixels, which need not be whole and is below 1 for a side shorter than 24.
    const double cell = static_cast<double>(side) / Cells;
    coverage.first.push_back(0);
    for (int i = 0; i < side; ++i) {
        // Starts at the cell holding the pixel's left edge and goes on while cells begin before
        // its right edge. With side 30 a cell is 1.25 wide, so pixel 1 gives 0.25 to cell 0 and
        // 0.75 to cell 1.
        for (int k = static_cast<int>(static_cast<long>(i) * Cells / side); k < Cells && k * cell < i + 1; ++k) {
            const double overlap = std::min(i + 1.0, (k + 1) * cell) - std::max(static_cast<double>(i), k * cell);
            if (overlap > 0.0) {
                coverage.cell.push_back(k);
                coverage.weight.push_back(static_cast<float>(overlap));
            }
        }
        // Closes this pixel's run. With the leading 0 there are side + 1 entries, so the last
        // pixel has an end to read too.
        coverage.first.push_back(static_cast<int>(coverage.cell.size()));
    }
    return coverage;
}

// together_ is computed from fps_, so fps_ must stay declared before it in the class. A twentieth
// of a second is 3 frames at 60 fps and 1 at 24; the lower bound of 1 keeps the current frame
// inside the window at low rates.
FlashChecker::FlashChecker(int width, int height, int fps, long reportFrom)
    : width_(width), height_(height), fps_(std::max(1, fps)), reportFrom_(reportFrom),
      together_(std::max(1, static_cast<int>(std::lround(TogetherSeconds * fps_)))), across_(cover(width)),
      down_(cover(height)), cellArea_(static_cast<float>(static_cast<double>(width) * height / (Cells * Cells)))
{
    constexpr size_t cells = static_cast<size_t>(Cells) * Cells;
    rowSums_.assign(Cells * 3, 0.0f);
    sums_.assign(cells * 3, 0.0f);
    cellSwings_.reset(cells);
    lowRed_.assign(cells, 0);
    highRed_.assign(cells, 0);
    const size_t pixels = static_cast<size_t>(width) * height;
    pixelSwings_.reset(pixels);
    cellOfPixel_.resize(pixels);
    std::vector<int> cellPixels(cells, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The cell holding the pixel's centre.
            const int column = static_cast<int>((2L * x + 1) * Cells / (2L * width));
            // Twice the centre keeps this in whole numbers: in a frame 30 high, row 1 has its
            // centre at 1.5, and 3 * 24 / 60 gives cell row 1. The result stays below 24 because
            // 2y + 1 is less than twice the height.
            const int row = static_cast<int>((2L * y + 1) * Cells / (2L * height));
            const int cell = row * Cells + column;
            cellOfPixel_[static_cast<size_t>(y) * width + x] = cell;
            ++cellPixels[static_cast<size_t>(cell)];
        }
    // The pixel counts depend on the frame size alone, so this table is made once and serves as
    // the divisor for the pattern rule.
    sumAreas(cellPixels, summedPixels_);
    pixelsRising_.assign(cells, 0);
    pixelsFalling_.assign(cells, 0);
    constexpr size_t fields = static_cast<size_t>(FieldPositions) * FieldPositions;
    for (CellMoves& moves : cells_) {
        moves.frame.assign(cells, Never);
        moves.direction.assign(cells, 0);
    }
    for (int rule = 0; rule < RuleCount; ++rule) {
        fields_[rule].direction.assign(fields, 0);
        fields_[rule].frames.assign(fields * RingSize, Never);
        fields_[rule].shares.assign(fields * RingSize, 0.0f);
        fields_[rule].next.assign(fields, 0);
    }
    made_.assign(fields, 0.0f);
    rising_.assign(cells, 0);
    falling_.assign(cells, 0);
}

void FlashChecker::addFrame(const uint8_t* rgb)
{
    // Cells and pixels are updated before the rules read them. The rules share made_ and the
    // summed tables, so each finder must be followed by its own judge before the next finder runs.
    // The frame number goes up last, because the steps above use it as the current frame's index.
    averageCells(rgb);
    trackCells();
    findFieldTransitions(Rule::General);
    judge(Rule::General);
    findFieldTransitions(Rule::Red);
    judge(Rule::Red);
    findPatternTransitions();
    judge(Rule::Pattern);
    ++frame_;
}

// Each cell's linear light by area, and each pixel's own swing.
void FlashChecker::averageCells(const uint8_t* rgb)
{
    const std::array<float, 256>& linear = linearTable();
    std::fill(sums_.begin(), sums_.end(), 0.0f);
    std::fill(pixelsRising_.begin(), pixelsRising_.end(), 0);
    std::fill(pixelsFalling_.begin(), pixelsFalling_.end(), 0);
    for (int y = 0; y < height_; ++y) {
        std::fill(rowSums_.begin(), rowSums_.end(), 0.0f);
        const uint8_t* in = rgb + static_cast<size_t>(y) * width_ * 3;
        const size_t rowStart = static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_; ++x, in += 3) {
            const float r = linear[in[0]];
            const float g = linear[in[1]];
            const float b = linear[in[2]];
            // The area average is done one axis at a time: the row is gathered into cell columns
            // here and spread over cell rows below. A pixel overlapping a cell by 0.25 across and
            // 0.5 down thus adds 0.125 of its light.
            for (int e = across_.first[x]; e < across_.first[x + 1]; ++e) {
                float* cell = &rowSums_[static_cast<size_t>(across_.cell[e]) * 3];
                const float w = across_.weight[e];
                cell[0] += w * r;
                cell[1] += w * g;
                cell[2] += w * b;
            }
            const size_t pixel = rowStart + x;
            const float luminance = luminanceOf(r, g, b);
            // The first frame has nothing to compare with, so it only sets the extremes from which
            // later swings are measured.
            if (frame_ == 0) {
                pixelSwings_.low[pixel] = pixelSwings_.high[pixel] = luminance;
                continue;
            }
            // Unlike its light, a pixel's transition is not shared between cells; it counts whole
            // in the cell holding its centre.
            const int move = pixelSwings_.follow(pixel, luminance);
            if (move > 0)
                ++pixelsRising_[static_cast<size_t>(cellOfPixel_[pixel])];
            else if (move < 0)
                ++pixelsFalling_[static_cast<size_t>(cellOfPixel_[pixel])];
        }
        for (int e = down_.first[y]; e < down_.first[y + 1]; ++e) {
            float* row = &sums_[static_cast<size_t>(down_.cell[e]) * Cells * 3];
            const float w = down_.weight[e];
            for (int i = 0; i < Cells * 3; ++i)
                row[i] += w * rowSums_[static_cast<size_t>(i)];
        }
    }
}

void FlashChecker::trackCells()
{
    for (size_t c = 0; c < lowRed_.size(); ++c) {
        const float r = sums_[3 * c] / cellArea_;
        const float g = sums_[3 * c + 1] / cellArea_;
        const float b = sums_[3 * c + 2] / cellArea_;
        const float luminance = luminanceOf(r, g, b);
        const float sum = r + g + b;
        // Multiplying by the sum instead of dividing by it needs no guard against zero, but black
        // must be excluded, since 0 >= 0 would make it red.
        const uint8_t red = sum > 0.0f && r >= SaturatedRed * sum;
        if (frame_ == 0) {
            cellSwings_.low[c] = cellSwings_.high[c] = luminance;
            lowRed_[c] = highRed_[c] = red;
            continue;
        }
        // Copied before follow changes them, because the tests at the end ask whether this frame
        // went past the earlier extremes.
        const float low = cellSwings_.low[c];
        const float high = cellSwings_.high[c];
        const int move = cellSwings_.follow(c, luminance);
        if (move != 0) {
            // A rise starts from the low extreme and a fall from the high one, so that extreme's
            // colour tells whether the change left saturated red. It must be read before both
            // flags are reset to the present colour.
            const bool fromRed = move > 0 ? lowRed_[c] : highRed_[c];
            lowRed_[c] = highRed_[c] = red;
            for (const Rule rule : {Rule::General, Rule::Red})
                if (rule == Rule::General || fromRed || red) {
                    cells_[static_cast<int>(rule)].frame[c] = static_cast<int32_t>(frame_);
                    cells_[static_cast<int>(rule)].direction[c] = static_cast<int8_t>(move);
                }
            continue;
        }
        // The flag belongs to the frame that set the extreme, so it changes only together with it.
        if (luminance > high)
            highRed_[c] = red;
        if (luminance < low)
            lowRed_[c] = red;
    }
}

// Each field's transition of its mean, if its cells make one together.
void FlashChecker::findFieldTransitions(Rule rule)
{
    const CellMoves& moves = cells_[static_cast<int>(rule)];
    FieldMoves& fields = fields_[static_cast<int>(rule)];
    // Cleared before the early return below, so that judge does not record the previous rule's
    // transitions again.
    std::fill(made_.begin(), made_.end(), 0.0f);
    bool any = false;
    for (size_t c = 0; c < rising_.size(); ++c) {
        // At 60 fps this accepts the current frame and the two before it, so cells that change
        // slightly apart still add up.
        const bool lately = moves.frame[c] > frame_ - together_;
        rising_[c] = lately && moves.direction[c] > 0;
        falling_[c] = lately && moves.direction[c] < 0;
        any = any || lately;
    }
    if (!any)
        return;
    sumAreas(rising_, summedRising_);
    sumAreas(falling_, summedFalling_);
    constexpr double fieldCells = CellsPerFieldSide * CellsPerFieldSide;
    for (int top = 0; top < FieldPositions; ++top)
        for (int left = 0; left < FieldPositions; ++left) {
            const size_t f = static_cast<size_t>(top) * FieldPositions + left;
            // Falling cells cancel rising ones. Of 64 cells, 20 rising and 4 falling give 0.25,
            // which is enough; 20 and 5 give 0.234, which is not.
            const double net = (fieldSum(summedRising_, left, top) - fieldSum(summedFalling_, left, top)) / fieldCells;
            const int8_t direction = net >= FieldShare ? 1 : net <= -FieldShare ? -1 : 0;
            // One change stays in the window for several frames; requiring a new direction counts
            // it once. The share kept is the one at the frame where the limit was reached.
            if (direction != 0 && direction != fields.direction[f]) {
                fields.direction[f] = direction;
                made_[f] = static_cast<float>(std::fabs(net));
            }
        }
}

// Each field's pattern reversal: its pixels rising and its pixels falling in this frame each cover
// a quarter of it. One reversal seen over neighbouring frames counts once.
void FlashChecker::findPatternTransitions()
{
    std::fill(made_.begin(), made_.end(), 0.0f);
    sumAreas(pixelsRising_, summedRising_);
    sumAreas(pixelsFalling_, summedFalling_);
    const FieldMoves& fields = fields_[static_cast<int>(Rule::Pattern)];
    for (int top = 0; top < FieldPositions; ++top)
        for (int left = 0; left < FieldPositions; ++left) {
            const size_t f = static_cast<size_t>(top) * FieldPositions + left;
            const double pixels = fieldSum(summedPixels_, left, top);
            // Tiny frames leave fields without a pixel centre, and the shares would divide by
            // zero. Two pixels across lie in columns 6 and 18, so fields starting at columns 7 to
            // 10 hold none.
            if (pixels == 0.0)
                continue;
            const double rising = fieldSum(summedRising_, left, top) / pixels;
            const double falling = fieldSum(summedFalling_, left, top) / pixels;
            // next is the slot to be written next, so the latest transition is one before it,
            // wrapping from 0 to 15. An untouched ring yields Never, which lets the first reversal
            // through. At 60 fps, one at frame 100 blocks frames 101 and 102.
            const int32_t last = fields.frames[f * RingSize + (fields.next[f] + RingSize - 1) % RingSize];
            if (rising >= FieldShare && falling >= FieldShare && last <= frame_ - together_)
                made_[f] = static_cast<float>(rising + falling);
        }
}

// Records the fields' transitions of this frame, and whether one made too many in the period
// ending with it.
void FlashChecker::judge(Rule rule)
{
    FieldMoves& fields = fields_[static_cast<int>(rule)];
    double largest = 0.0;
    int most = 0;
    for (size_t f = 0; f < made_.size(); ++f) {
        int32_t* ring = &fields.frames[f * RingSize];
        float* shares = &fields.shares[f * RingSize];
        // Recording comes before the reportFrom_ test, so earlier frames still fill the ring. The
        // slot at next is the oldest and is overwritten. With next at 3, the seventh latest
        // transition is in slot (3 + 16 - 7) % 16 = 12.
        if (made_[f] > 0.0f) {
            ring[fields.next[f]] = static_cast<int32_t>(frame_);
            shares[fields.next[f]] = made_[f];
            fields.next[f] = static_cast<uint8_t>((fields.next[f] + 1) % RingSize);
        }
        // The seventh latest transition lies in the period.
        if (frame_ < reportFrom_ || ring[(fields.next[f] + RingSize - TransitionsToFail) % RingSize] <= frame_ - fps_)
            continue;
        // The period is the last fps_ frames: at 60 fps and frame 100 it runs from 41 to 100.
        // Older slots still hold shares and must be left out. A count cannot exceed the ring's 16
        // slots.
        for (int k = 0; k < RingSize; ++k)
            if (ring[k] > frame_ - fps_)
                largest = std::max(largest, static_cast<double>(shares[k]));
        most = std::max(most, static_cast<int>(std::count_if(ring, ring + RingSize,
                                                             [this](int32_t at) { return at > frame_ - fps_; })));
    }
    // A field that gets past the test above has at least seven transitions, so zero means that
    // none failed in this frame.
    if (most == 0)
        return;
    // A span of another rule may have begun since this rule's latest one.
    const auto latest =
        std::find_if(failures_.rbegin(), failures_.rend(), [rule](const FailingSpan& s) { return s.rule == rule; });
    // A span grows only if it also failed on the previous frame. Failures at frames 80 to 82 and
    // at 84 make two spans, since 83 breaks the run.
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
        // Start is the first frame of the first period and end is the close of the last frame,
        // hence the + 1 in both. At 60 fps from second 10, firstEnd 89 and lastEnd 119 print as
        // 10.500 and 12.000. A period ending before a full second has passed is clamped to begin
        // at frame 0.
        std::snprintf(line, sizeof line, "%s %.3f %.3f area %.2f transitions %d\n", ruleName(span.rule),
                      start + static_cast<double>(std::max(0L, span.firstEnd - fps + 1)) / fps,
                      start + static_cast<double>(span.lastEnd + 1) / fps, span.largestArea, span.mostTransitions);
        text += line;
    }
    return text;
}

}  // namespace flashcheck
