// The general-flash, red-flash and pattern thresholds for photosensitive viewers, applied to a
// sequence of frames at a fixed rate.
//
// A frame is judged as it would look filling a 1024 x 768 screen, whatever its own size: it is
// averaged in linear light onto 24 x 24 equal cells, each an eighth of a 10-degree field's width
// and height (a field is 341 x 256 pixels of that screen, three fields each way), pixels that
// straddle a cell's edge shared by area. A cell makes a transition when its relative luminance
// (from sRGB) has moved by at least 0.1 from its last extreme, opposite to its last move, and the
// darker of the two states is below 0.8. A red transition is one to or from saturated red
// (R / (R + G + B) >= 0.8 in linear light).
//
// A field (8 x 8 cells, at every cell position) makes a transition when the cells rising together
// (transitions in the last twentieth of a second) outweigh those falling by at least a quarter of
// its area, or the other way round, opposite to its last one; two opposing transitions are one
// flash. Concurrent changes that cancel out (a pattern moving across the field) are not a flash of
// the field's mean. A regular pattern whose light and dark parts swap places is a flash even so:
// a field makes a pattern transition when, in one frame, its pixels rising and its pixels falling
// (each judged as a cell is, at the frame's own pixels) each cover a quarter of it; a pattern that
// drifts changes only the edges of its parts in one frame. A one-second period fails a rule when
// some field makes more than three flashes of that kind in it (seven transitions or more).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace flashcheck {

enum class Rule { General, Red, Pattern };
constexpr int RuleCount = 3;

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
    // Every failing span so far, in the order they began; the last may still grow.
    const std::vector<FailingSpan>& failures() const { return failures_; }
    bool passes() const { return failures_.empty(); }

private:
    static constexpr int RingSize = 16;

    // One luminance's swing: where it stands and the extremes it reached going down and up since
    // its last transition.
    struct Swings {
        std::vector<int8_t> direction;
        std::vector<float> low;
        std::vector<float> high;
        void reset(size_t count);
        // Follows the value at `i`; +1 or -1 when that makes a transition, else 0.
        int follow(size_t i, float luminance);
    };
    // How the pixels along one axis cover the cells: pixel i overlaps cells cell[first[i]] to
    // cell[first[i + 1] - 1], by the pixel widths beside them.
    struct Coverage {
        std::vector<int> first;
        std::vector<int> cell;
        std::vector<float> weight;
    };
    // Per cell, for the general or the red rule: its latest transition's frame and direction.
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

    static Coverage cover(int side);
    void averageCells(const uint8_t* rgb);
    void trackCells();
    void findFieldTransitions(Rule rule);
    void findPatternTransitions();
    void judge(Rule rule);

    int width_;
    int height_;
    int fps_;
    long reportFrom_;
    int together_;  // frames within which cells' transitions count as one change
    Coverage across_;
    Coverage down_;
    std::vector<float> rowSums_;  // one pixel row's linear R, G, B per cell column
    std::vector<float> sums_;     // linear R, G, B summed per cell, by area
    float cellArea_;              // a cell's area in pixels
    // The cells' swings, and whether each extreme's colour was saturated red.
    Swings cellSwings_;
    std::vector<uint8_t> lowRed_;
    std::vector<uint8_t> highRed_;
    // Each pixel's own swing, and the cell its centre lies in, for the pattern rule.
    Swings pixelSwings_;
    std::vector<int> cellOfPixel_;
    std::vector<int> summedPixels_;  // summed-area table of the pixels per cell
    std::vector<int> pixelsRising_;  // per cell, its pixels that rose in this frame
    std::vector<int> pixelsFalling_;
    CellMoves cells_[2];  // the general and the red rule's; patterns are judged by pixels
    FieldMoves fields_[RuleCount];
    std::vector<float> made_;  // per field, the share of its transition in this frame, or 0
    std::vector<int> rising_;  // per cell, 1 when it rose lately, else 0
    std::vector<int> falling_;
    std::vector<int> summedRising_;  // summed-area tables, (cells + 1) x (cells + 1)
    std::vector<int> summedFalling_;
    long frame_ = 0;
    std::vector<FailingSpan> failures_;
};

// One line per failing span: "RULE FROM TO area A transitions N", the span's seconds from `start`
// (from the first failing period's beginning to the last one's end), the largest share of a field
// and the most transitions.
std::string describe(const std::vector<FailingSpan>& failures, int fps, double start);

}  // namespace flashcheck
