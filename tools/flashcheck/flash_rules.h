// The general-flash and red-flash thresholds for photosensitive viewers, applied to a sequence of
// frames at a fixed rate.
//
// The frame is seen as cells, each an eighth of a 10-degree field's width and height (a field is
// a rectangle of 341 x 256 pixels on a 1024 x 768 screen, scaled with the frame on each axis),
// each with the mean of its pixels' linear light. A cell makes a transition when its relative
// luminance (from sRGB) has moved by at least 0.1 from its last extreme, opposite to its last
// move, and the darker of the two states is below 0.8. A red transition is one to or from
// saturated red (R / (R + G + B) >= 0.8 in linear light).
//
// A field makes a transition when the cells rising together (transitions in the last twentieth of
// a second) outweigh those falling by at least a quarter of its area, or the other way round,
// opposite to its last one; two opposing transitions are one flash. Concurrent changes that
// cancel out (a pattern moving across the field) are not a flash of the field. A one-second
// period fails a rule when some field makes more than three flashes of that kind in it (seven
// transitions or more).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace flashcheck {

enum class Rule { General, Red };
constexpr int RuleCount = 2;

const char* ruleName(Rule rule);

// Consecutive failing one-second periods of one rule, each named by its last frame: the first
// failing period ends with frame `firstEnd`, the last with frame `lastEnd`.
struct FailingSpan {
    Rule rule = Rule::General;
    long firstEnd = 0;
    long lastEnd = 0;
    double largestArea = 0.0;  // the largest share of a field in one transition of a failing field
    int mostTransitions = 0;   // the most transitions one field made in one failing period
};

class FlashChecker {
public:
    // `fps` frames make one second; must be at least 1. Periods ending before frame `reportFrom`
    // are checked for nothing: those frames only bring the state up to date.
    FlashChecker(int width, int height, int fps, long reportFrom = 0);

    // One frame of width x height RGB pixels, three bytes each, rows in either order.
    void addFrame(const uint8_t* rgb);

    long frames() const { return frame_; }
    // The 10-degree field in pixels of this frame size, and the cells' size.
    int fieldWidth() const { return fieldWidth_; }
    int fieldHeight() const { return fieldHeight_; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    // Every failing span so far, in the order they began; the last may still grow.
    const std::vector<FailingSpan>& failures() const { return failures_; }
    bool passes() const { return failures_.empty(); }

private:
    static constexpr int RingSize = 16;

    // Per cell, for one rule: its latest transition's frame and direction.
    struct CellMoves {
        std::vector<int32_t> frame;
        std::vector<int8_t> direction;
    };
    // Per field, for one rule: its last direction and a ring of its latest transitions' frames.
    struct FieldMoves {
        std::vector<int8_t> direction;
        std::vector<int32_t> frames;  // RingSize per field
        std::vector<float> shares;    // each transition's share of the field, beside its frame
        std::vector<uint8_t> next;
    };

    void trackCells();
    void checkFields(Rule rule);

    int width_;
    int height_;
    int fps_;
    long reportFrom_;
    int fieldWidth_;
    int fieldHeight_;
    int cellWidth_;
    int cellHeight_;
    int columns_;  // cells across; the last column and row take the remainder of the frame
    int rows_;
    int fieldColumns_;  // field positions across, a cell apart
    int fieldRows_;
    int together_;               // frames within which cells' transitions count as one change
    std::vector<int> columnOf_;  // each pixel column's cell column
    std::vector<int> rowOf_;
    std::vector<int> cellPixels_;
    std::vector<int> summedPixels_;  // summed-area tables of cell values, (columns + 1) x (rows + 1)
    std::vector<float> sums_;        // linear R, G, B summed per cell
    // Each cell's swing: where its luminance stands, the extremes it reached going down and up
    // since its last transition, and whether each extreme's colour was saturated red.
    std::vector<int8_t> direction_;
    std::vector<float> low_;
    std::vector<float> high_;
    std::vector<uint8_t> lowRed_;
    std::vector<uint8_t> highRed_;
    CellMoves cells_[RuleCount];
    FieldMoves fields_[RuleCount];
    std::vector<int> rising_;  // per cell, its pixels when it rose lately, else 0
    std::vector<int> falling_;
    std::vector<int> summedRising_;
    std::vector<int> summedFalling_;
    long frame_ = 0;
    std::vector<FailingSpan> failures_;
};

// One line per failing span: "RULE FROM TO area A transitions N", the span's seconds from `start`
// (from the first failing period's beginning to the last one's end), the largest share of a field
// and the most transitions.
std::string describe(const std::vector<FailingSpan>& failures, int fps, double start);

}  // namespace flashcheck
