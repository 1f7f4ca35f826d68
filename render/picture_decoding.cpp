#include "render/picture_decoding.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "png/png_decoder.h"

namespace {

// How much decoded picture data may wait for its upload: about two large pictures. The uploads
// keep pace (in the dialog's wait too), and a larger store only adds fresh memory to the peak.
constexpr size_t AheadBudgetBytes = size_t{16} << 20;

size_t bytesOf(const DecodedPicture& picture)
{
    size_t bytes = picture.pixels.size();
    for (const MipLevel& level : picture.mipLevels)
        bytes += level.pixels.size();
    return bytes;
}

struct Slot {
    PictureRequest request;
    enum class State { Waiting, Decoding, Done, Taken } state = State::Waiting;
    DecodedPicture picture;
};

}  // namespace

class PictureWorkers {
public:
    explicit PictureWorkers(std::vector<PictureRequest> requests)
    {
        for (PictureRequest& request : requests)
            slots_.push_back(Slot{std::move(request), Slot::State::Waiting, {}});
        for (unsigned i = 0; i < workers_; ++i)
            threads_.emplace_back([this] { work(); });
    }

    ~PictureWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    // False when no slot is there for this picture.
    bool take(const PictureRequest& request, DecodedPicture& picture)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        Slot* slot = find(request);
        if (!slot)
            return false;
        if (slot->state == Slot::State::Waiting) {  // asked for before the workers got to it
            slot->state = Slot::State::Taken;
            lock.unlock();
            picture = decodePicture(request);
            return true;
        }
        changed_.wait(lock, [&] { return slot->state == Slot::State::Done; });
        takeFrom(*slot, picture);
        return true;
    }

    DecodedTake takeDecoded(const PictureRequest& request, DecodedPicture& picture, std::chrono::milliseconds wait)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        Slot* slot = find(request);
        if (!slot)
            return DecodedTake::NotAsked;
        if (!changed_.wait_for(lock, wait, [&] { return slot->state == Slot::State::Done; }))
            return DecodedTake::NotYet;
        takeFrom(*slot, picture);
        return DecodedTake::Taken;
    }

private:
    // The first slot for this picture that was not taken yet; null when there is none.
    Slot* find(const PictureRequest& request)
    {
        const auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) {
            return s.state != Slot::State::Taken && s.request == request;
        });
        return slot == slots_.end() ? nullptr : &*slot;
    }

    void takeFrom(Slot& slot, DecodedPicture& picture)
    {
        heldBytes_ -= bytesOf(slot.picture);
        picture = std::move(slot.picture);
        slot.state = Slot::State::Taken;
        changed_.notify_all();  // room for more ahead
    }

    void work()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            Slot* slot = nullptr;
            changed_.wait(lock, [&] {
                if (stopping_)
                    return true;
                // Decoded pictures wait for the main thread's uploads (in the setup dialog's idle
                // time or in the loading) up to a budget, each only until its upload (a picture's
                // decoded copy and its texture are never both held for long).
                if (heldBytes_ >= AheadBudgetBytes)
                    return false;
                const auto waiting = std::find_if(slots_.begin(), slots_.end(),
                                                  [](const Slot& s) { return s.state == Slot::State::Waiting; });
                slot = waiting == slots_.end() ? nullptr : &*waiting;
                return slot != nullptr;
            });
            if (stopping_)
                return;
            slot->state = Slot::State::Decoding;
            const PictureRequest request = slot->request;
            lock.unlock();
            DecodedPicture picture = decodePicture(request);
            lock.lock();
            heldBytes_ += bytesOf(picture);
            slot->picture = std::move(picture);
            slot->state = Slot::State::Done;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;  // never resized while the workers run
    size_t heldBytes_ = 0;     // pixels of the pictures decoded and not yet taken
    const unsigned workers_ = platform::usableCores();
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

MipLevel halveLevel(const unsigned char* pixels, uint32_t width, uint32_t height)
{
    MipLevel level;
    level.width = std::max(1u, width / 2);
    level.height = std::max(1u, height / 2);
    level.pixels.resize(static_cast<size_t>(level.width) * level.height * 4);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Along a side of 1 the "second" texel is the first again.
    const size_t right = width > 1 ? 4 : 0;
    const size_t down = height > 1 ? rowBytes : 0;
    for (uint32_t y = 0; y < level.height; ++y) {
        const unsigned char* top = pixels + static_cast<size_t>(2 * y) * rowBytes;
        unsigned char* out = &level.pixels[static_cast<size_t>(y) * level.width * 4];
        for (uint32_t x = 0; x < level.width; ++x) {
            const unsigned char* a = top + static_cast<size_t>(2 * x) * 4;
            for (int c = 0; c < 4; ++c)
                out[4 * x + c] =
                    static_cast<unsigned char>((a[c] + a[c + right] + a[c + down] + a[c + down + right] + 2) >> 2);
        }
    }
    return level;
}

DecodedPicture decodePicture(const PictureRequest& request)
{
    // The file bytes live only as long as the decoding needs them. A flipped picture comes out of
    // the decoder bottom row first, with no second copy.
    std::vector<unsigned char> file;
    DecodedPicture picture;
    picture.file =
        platform::readWholeFile(request.path.c_str(), MaxPictureFileBytes, platform::OverLimit::Refuse, file);
    PngDecodeOptions options;
    options.bottomUp = request.flip;
    options.maxPixels = MaxPicturePixels;
    picture.error = decodePngImage(picture.pixels, picture.width, picture.height, file.empty() ? nullptr : file.data(),
                                   file.size(), options);
    file = {};
    if (picture.error == 0 && request.mipmap && picture.width > 0 && picture.height > 0) {
        const unsigned char* above = picture.pixels.data();
        uint32_t width = picture.width;
        uint32_t height = picture.height;
        while (width > 1 || height > 1) {
            MipLevel level = halveLevel(above, width, height);
            width = level.width;
            height = level.height;
            picture.mipLevels.push_back(std::move(level));
            above = picture.mipLevels.back().pixels.data();  // the vector's buffer moves with it
        }
    }
    return picture;
}

PictureDecoding::PictureDecoding() = default;
PictureDecoding::~PictureDecoding() = default;

void PictureDecoding::start(std::vector<PictureRequest> requests)
{
    workers_.reset();
    // Without workers every picture decodes as it is taken.
    if (platform::workerThreadsAvailable())
        workers_ = std::make_unique<PictureWorkers>(std::move(requests));
}

DecodedTake PictureDecoding::takeDecoded(const PictureRequest& request, DecodedPicture& picture, int waitMilliseconds)
{
    if (!workers_)
        return DecodedTake::NotAsked;
    return workers_->takeDecoded(request, picture, std::chrono::milliseconds(waitMilliseconds));
}

DecodedPicture PictureDecoding::take(const PictureRequest& request)
{
    DecodedPicture picture;
    if (workers_ && workers_->take(request, picture))
        return picture;
    return decodePicture(request);
}

void PictureDecoding::stop()
{
    workers_.reset();
}
