/*
 * Drives the cache through sequences of plays with made-up stamps and an in-memory reader,
 * counting the reads to see when it decodes again. The worker is then tested with a real thread:
 * where the clip is delivered, and that a second ask reuses the first one's clip. No sound file on
 * disk is involved.
 */
#include "chime/chime_worker.h"
#include "chime/clip_cache.h"
#include "chime/wav_clip.h"
#include "wav_bytes.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using kachirin::chime::AudioClip;
using kachirin::chime::builtInClip;
using kachirin::chime::ChimeWorker;
using kachirin::chime::ClipCache;
using kachirin::chime::FileStamp;
namespace test = kachirin::chime::test;

// Files by what they hold: a sound of one sample, told apart by its value,
// or bytes that are no WAV.
std::vector<std::uint8_t> contentBytes(const std::string& content)
{
    // "A" becomes the single sample 1 and any other content but "bad" the sample 2, so the decoded
    // clips differ in one value.
    const std::string bytes =
        content == "bad"
            ? std::string("not a sound")
            : test::wavBytes(8000, 1, 16, test::pcm16({static_cast<std::int16_t>(content == "A" ? 1 : 2)}));
    return {bytes.begin(), bytes.end()};
}

// The seconds count from the file clock's epoch; only whether two stamps are equal matters here.
std::optional<FileStamp> at(const char* path, std::uintmax_t size, int second)
{
    return FileStamp{path, size, std::filesystem::file_time_type(std::chrono::seconds(second))};
}

TEST(ClipCache, ReadsTheFileAgainOnlyOnceItHasChanged)
{
    // One play: what is found, what a read would give, and what must come of it.
    struct Step {
        std::optional<FileStamp> found; // what locating the file gives
        const char* content;            // what the file holds at this play
        int reads;                      // the file's reads so far
        const char* plays;              // "A", "B" or "built-in"
    };
    // The reads add up over a case, so a step with the same number as the one before it must be
    // served without reading. After a missing file, the same stamp must still be served from the
    // cache.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"unchanged: read once",
         {{at("/w/Chime.wav", 10, 1), "A", 1, "A"},
          {at("/w/Chime.wav", 10, 1), "A", 1, "A"},
          {at("/w/Chime.wav", 10, 1), "A", 1, "A"}}},
        {"a new last-write time: read again",
         {{at("/w/Chime.wav", 10, 1), "A", 1, "A"}, {at("/w/Chime.wav", 10, 2), "B", 2, "B"}}},
        {"a new size: read again",
         {{at("/w/Chime.wav", 10, 1), "A", 1, "A"}, {at("/w/Chime.wav", 11, 1), "B", 2, "B"}}},
        {"another file found first: read",
         {{at("/p/Chime.wav", 10, 1), "A", 1, "A"}, {at("/w/Chime.wav", 10, 1), "B", 2, "B"}}},
        {"missing: the built-in chime, nothing read",
         {{std::nullopt, "", 0, "built-in"},
          {at("/w/Chime.wav", 10, 1), "A", 1, "A"},
          {std::nullopt, "", 1, "built-in"}}},
        {"back unchanged after missing: not read again",
         {{at("/w/Chime.wav", 10, 1), "A", 1, "A"},
          {std::nullopt, "", 1, "built-in"},
          {at("/w/Chime.wav", 10, 1), "A", 1, "A"}}},
        {"a bad file: the built-in chime, read again only once changed",
         {{at("/w/Chime.wav", 11, 1), "bad", 1, "built-in"},
          {at("/w/Chime.wav", 11, 1), "bad", 1, "built-in"},
          {at("/w/Chime.wav", 10, 2), "A", 2, "A"}}},
    };
    // The expected clips come from the same decoder, so the comparisons test the caching and not
    // the decoding.
    const AudioClip clipA = *kachirin::chime::decodeWav(contentBytes("A"));
    const AudioClip clipB = *kachirin::chime::decodeWav(contentBytes("B"));
    for (const auto& one : cases) {
        int reads = 0;
        std::string content;
        // Takes content by reference, so each step's assignment changes what the file holds for
        // this reader.
        ClipCache cache([&](const std::filesystem::path&) {
            ++reads;
            return contentBytes(content);
        });
        for (std::size_t i = 0; i < one.steps.size(); ++i) {
            const Step& step = one.steps[i];
            // The cache is not told of this; it can notice a change only through the stamp.
            content = step.content;
            // The returned pointer is gone after this line, but the cache or the static built-in
            // clip still owns the clip, so the reference holds until the next step.
            const AudioClip& played = *cache.clipFor(step.found);
            const std::string plays = step.plays;
            const AudioClip& expected = plays == "A"   ? clipA
                                        : plays == "B" ? clipB
                                                       : static_cast<const AudioClip&>(*builtInClip());
            EXPECT_EQ(reads, step.reads) << one.name << ", play " << i + 1;
            EXPECT_EQ(played, expected) << one.name << ", play " << i + 1;
        }
    }
}

TEST(ChimeWorker, DecodesOffTheAskingThreadAndKeepsTheClip)
{
    const std::thread::id asking = std::this_thread::get_id();
    // Written on the worker's thread without a lock of their own and read here only after
    // waitIdle(). They are declared before the worker, so they outlive its thread.
    std::vector<std::shared_ptr<const AudioClip>> handed;
    std::vector<std::thread::id> where;
    int reads = 0;
    ChimeWorker worker(
        [&](const std::filesystem::path&) {
            ++reads;
            return contentBytes("A");
        },
        [&](const std::shared_ptr<const AudioClip>& clip) {
            handed.push_back(clip);
            where.push_back(std::this_thread::get_id());
        });
    for (int play = 0; play < 2; ++play) {
        worker.request([] { return at("/w/Chime.wav", 10, 1); });
        // Without this wait the second ask could replace the first before it is taken, and only
        // one clip would be handed over.
        worker.waitIdle();
    }
    ASSERT_EQ(handed.size(), 2U);
    EXPECT_EQ(reads, 1);
    // Compares the pointers: the second play gets the very same clip, not an equal copy.
    EXPECT_EQ(handed[0], handed[1]);
    EXPECT_EQ(handed[0]->samples, std::vector<std::int16_t>{1});
    for (const std::thread::id id : where)
        EXPECT_NE(id, asking);
    EXPECT_FALSE(worker.busy());
}

} // namespace
