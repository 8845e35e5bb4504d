#pragma once
// Where Play sends a sample. The output reads the sample's audio in blocks as
// it plays, so that no sample, however long, is held in memory, and it can be
// asked to stop part-way.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

// A sample's audio, 16-bit mono at SampleRate(), read from front to back.
class ISampleStream {
public:
    virtual ~ISampleStream() = default;
    virtual int32_t SampleRate() const = 0;
    virtual int64_t Size() const = 0;  // in bytes
    // Bytes of the sample before this stream's first one: a sample played from part-way in
    // is a stream of the rest, and its position is this plus what was played.
    virtual int64_t StartsAt() const { return 0; }
    // Reads the next min(count, bytes left) bytes; returns how many (0 at the end).
    virtual std::size_t Read(uint8_t* buffer, std::size_t count) = 0;
};

// Between the one who plays a sound and whoever may stop it or show how far
// it has got; safe to use from any thread (and RequestStop from a signal handler).
class TPlaybackControl {
public:
    void RequestStop() noexcept { stop_.store(true); }
    bool StopRequested() const noexcept { return stop_.load(); }

    // Bytes of the sample heard so far, as the output last reported.
    int64_t Played() const noexcept { return played_.load(); }
    void ReportPlayed(int64_t bytes)
    {
        played_.store(bytes);
        if (OnPlayed)
            OnPlayed(bytes);
    }
    // Called on the playing thread with every report, several times a second.
    std::function<void(int64_t played)> OnPlayed;

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> played_{0};
};

class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    // Plays the sample once and returns when it has been heard to its end, or
    // soon after a stop is requested: the audio already queued is dropped, not
    // played out. A sample without one whole 16-bit frame plays nothing,
    // successfully. Throws TSoundOutputError when no sound can be played (no
    // audio server, a rate it refuses), and whatever reading the sample throws.
    virtual void Play(ISampleStream& sample, TPlaybackControl& control) = 0;
};
