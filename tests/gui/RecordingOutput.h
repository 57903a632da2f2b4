// Stands in for the sound server or card, for as long as it lives: records what each output it opens
// is handed and asked, instead of playing it. It can be missing, as on a machine without sound; pace
// its writes as a device does, each lasting as long as its samples sound; and hold writes until the
// test lets them go, as a busy device would.
#pragma once

#include "TAudioOut.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class RecordingOutput {
public:
    RecordingOutput() {
        toolkit::setAudioStandIn([this](int sampleRate) -> std::unique_ptr<toolkit::PcmSink> {
            note("open " + std::to_string(sampleRate));
            if (!available)
                return nullptr;
            return std::make_unique<Sink>(*this, sampleRate);
        });
    }
    ~RecordingOutput() { toolkit::setAudioStandIn({}); }
    RecordingOutput(const RecordingOutput&) = delete;
    RecordingOutput& operator=(const RecordingOutput&) = delete;

    // Writes from the nth on, counting every output's (the first is 1), wait until release(); a write
    // held before it goes on.
    void holdFrom(int write) {
        std::lock_guard lock(mutex_);
        holdFrom_ = write;
        changed_.notify_all();
    }
    void release() {
        std::lock_guard lock(mutex_);
        holdFrom_.reset();
        changed_.notify_all();
    }

    // What the outputs were asked, in order: "open RATE", "write COUNT", "drain", "drop", "close".
    QStringList log() const {
        std::lock_guard lock(mutex_);
        QStringList events;
        for (const std::string& event : log_)
            events.append(QString::fromStdString(event));
        return events;
    }
    std::vector<std::int16_t> samples() const {
        std::lock_guard lock(mutex_);
        return samples_;
    }
    bool isHoldingAWrite() const {
        std::lock_guard lock(mutex_);
        return holding_;
    }
    // Whether a held write gave up waiting: the sound's thread was not let go in time.
    bool heldTooLong() const {
        std::lock_guard lock(mutex_);
        return heldTooLong_;
    }

    bool available = true;
    bool realTime = false;
    // What each output reports it still holds, of what it was handed.
    std::uint64_t heldSamples = 0;

private:
    class Sink : public toolkit::PcmSink {
    public:
        Sink(RecordingOutput& output, int sampleRate) : output_(output), sampleRate_(sampleRate) {}
        ~Sink() override { output_.note("close"); }

        bool write(std::span<const std::int16_t> samples) override {
            output_.take(samples);
            if (output_.realTime)
                std::this_thread::sleep_for(
                    std::chrono::microseconds(samples.size() * 1'000'000 / sampleRate_));
            return true;
        }
        std::uint64_t delay() override { return output_.heldSamples; }
        void drain() override { output_.note("drain"); }
        void drop() override { output_.note("drop"); }

    private:
        RecordingOutput& output_;
        int sampleRate_;
    };

    // Kept in standard strings: Qt's shared ones would be handed between threads.
    void note(std::string event) {
        std::lock_guard lock(mutex_);
        log_.push_back(std::move(event));
    }

    void take(std::span<const std::int16_t> samples) {
        std::unique_lock lock(mutex_);
        log_.push_back("write " + std::to_string(samples.size()));
        ++writes_;
        holding_ = true;
        // Long enough for any test, short enough that a sound's thread that is never let go fails the
        // test instead of hanging it.
        if (!changed_.wait_for(lock, std::chrono::seconds(10),
                               [this] { return !holdFrom_ || writes_ < *holdFrom_; }))
            heldTooLong_ = true;
        holding_ = false;
        samples_.insert(samples_.end(), samples.begin(), samples.end());
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> log_;
    std::vector<std::int16_t> samples_;
    std::optional<int> holdFrom_;
    int writes_ = 0;
    bool holding_ = false;
    bool heldTooLong_ = false;
};
