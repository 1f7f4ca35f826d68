/*
 * Passes frames through a bounded queue to threads that call the sink. push adds at the back and
 * work takes from the front, with one mutex guarding the queue, closing flag, count and first
 * error. The joins in finish end the workers' writes, so the results can then be read without the
 * lock.
 */
#include "tools/capture/frame_queue.h"

FrameQueue::FrameQueue(int workers, size_t capacity, Sink sink) : sink_(std::move(sink)), capacity_(capacity)
{
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] { work(); });
}

FrameQueue::~FrameQueue()
{
    finish(true);
}

bool FrameQueue::push(Frame frame)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        roomFreed_.wait(lock, [this] { return waiting_.size() < capacity_ || !error_.empty(); });
        if (!error_.empty())
            return false;
        waiting_.push_back(std::move(frame));
    }
    frameWaiting_.notify_one();
    return true;
}

void FrameQueue::finish(bool dropWaiting)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        if (dropWaiting)
            waiting_.clear();
    }
    frameWaiting_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    // The destructor calls finish again; with this list empty it joins nothing, where joining a
    // thread twice would throw.
    workers_.clear();
}

void FrameQueue::work()
{
    for (;;) {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            frameWaiting_.wait(lock, [this] { return !waiting_.empty() || closing_; });
            // Empty here means closing; frames left by finish(false) are still taken before a
            // worker leaves.
            if (waiting_.empty())
                return;
            frame = std::move(waiting_.front());
            waiting_.pop_front();
        }
        roomFreed_.notify_one();
        // Runs unlocked, so sinks can overlap and push can go on meanwhile.
        const std::string error = sink_(frame);
        std::lock_guard<std::mutex> lock(mutex_);
        if (error.empty()) {
            ++completed_;
        } else if (error_.empty()) {
            // The first failure ends the run: nothing more is taken, and a blocked push returns.
            error_ = error;
            waiting_.clear();
            closing_ = true;
            roomFreed_.notify_all();
            frameWaiting_.notify_all();
        }
    }
}
