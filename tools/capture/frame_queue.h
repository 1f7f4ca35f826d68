// Frames handed from the render thread to worker threads through a bounded queue, so that the
// render thread only renders and reads back while encoding and writing run beside it, and memory
// stays at a few frames however long the range.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One frame as read back: rows bottom-up, RGB, three bytes a pixel.
struct Frame {
    long index = 0;
    std::vector<unsigned char> pixels;
};

class FrameQueue {
public:
    // Takes one frame; returns an empty text on success, else what went wrong.
    using Sink = std::function<std::string(const Frame&)>;

    // `workers` threads call the sink; at most `capacity` frames wait besides those in hand.
    // With one worker the sink sees the frames in order.
    FrameQueue(int workers, size_t capacity, Sink sink);
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // Blocks while the queue is full. False once a sink has failed: the frame is dropped.
    bool push(Frame frame);
    // Takes no more frames and waits for the workers. They finish the frames in hand; the waiting
    // ones are dropped with `dropWaiting`, else handed on. Since frames leave the queue in order,
    // the frames done are then always the first ones pushed.
    void finish(bool dropWaiting);

    // Valid after finish: frames the sink took, and its first failure (empty if none).
    long completed() const { return completed_; }
    const std::string& error() const { return error_; }

private:
    void work();

    Sink sink_;
    size_t capacity_;
    std::mutex mutex_;
    std::condition_variable frameWaiting_;
    std::condition_variable roomFreed_;
    std::deque<Frame> waiting_;
    bool closing_ = false;
    long completed_ = 0;
    std::string error_;
    std::vector<std::thread> workers_;
};
