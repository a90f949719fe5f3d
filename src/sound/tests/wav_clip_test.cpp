/*
 * Tests decodeWav on WAV bytes built in memory, then the default chime. Each _data slot fills a
 * table that Qt Test feeds row by row to the slot of the same name, so the column names and types
 * must match its QFETCH lines. Accepted rows compare rate, channels and 16-bit samples; refused
 * rows and cut files must give no clip.
 */
#include "sound/built_in_chime.h"
#include "sound/wav_clip.h"
#include "wav_bytes.h"

#include <QtEndian>
#include <QtTest>
#include <cstring>

using kachirin::sound::AudioClip;
using kachirin::sound::decodeWav;
using kachirin::sound::test::pcm16;
using kachirin::sound::test::wavBytes;

namespace {

std::optional<AudioClip> decode(const QByteArray& bytes)
{
    // The span borrows the array's storage, which outlives the call.
    return decodeWav(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}

QByteArray le32(std::uint32_t value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

QByteArray floats(std::initializer_list<float> values)
{
    QByteArray out;
    for (const float value : values) {
        std::uint32_t bits = 0;
        // Copying the bytes keeps the exact bit pattern, NaN included, without breaking the
        // aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        out.append(le32(bits));
    }
    return out;
}

// WAVE_FORMAT_EXTENSIBLE header for PCM of the given size.
QByteArray extensible(int channels, int bits, const QByteArray& data)
{
    QByteArray fmt;
    auto put16 = [&fmt](std::uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        fmt.append(b, 2);
    };
    put16(0xFFFE);
    put16(static_cast<std::uint16_t>(channels));
    fmt.append(le32(22050));
    fmt.append(le32(static_cast<std::uint32_t>(22050 * channels * bits / 8)));
    put16(static_cast<std::uint16_t>(channels * bits / 8));
    put16(static_cast<std::uint16_t>(bits));
    // The size of what follows in the fmt chunk: 2 bytes of valid bits, a 4-byte channel mask and
    // 16 bytes of subformat. With the 18 bytes up to here the chunk is 40 long.
    put16(22);
    put16(static_cast<std::uint16_t>(bits));
    fmt.append(le32(channels == 2 ? 3 : 4));
    fmt.append(QByteArray::fromHex("0100000000001000800000aa00389b71"));
    // Counts "WAVE", both chunk headers and both bodies: 4 bytes of data give 4 + 8 + 40 + 8 + 4 =
    // 64.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size())) + "WAVEfmt " +
           le32(static_cast<std::uint32_t>(fmt.size())) + fmt + "data" +
           le32(static_cast<std::uint32_t>(data.size())) + data;
}

} // namespace

class WavClipTest : public QObject {
    Q_OBJECT

private slots:
    void decodesFormats_data();
    void decodesFormats();
    void refuses_data();
    void refuses();
    void refusesEveryTruncation();
    void defaultChimeIsAudible();
};

void WavClipTest::decodesFormats_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<int>>("samples");

    QTest::newRow("16-bit mono") << wavBytes(22050, 1, 16, pcm16({0, 1000, -32768, 32767})) << 22050 << 1
                                 << QList<int>{0, 1000, -32768, 32767};
    QTest::newRow("16-bit stereo") << wavBytes(44100, 2, 16, pcm16({1, -1, 2, -2})) << 44100 << 2
                                   << QList<int>{1, -1, 2, -2};
    // Unsigned samples are centred on 0x80 and scaled by 256: 0x00 gives -32768, 0x80 gives 0, and
    // 0xff gives 127 * 256 = 32512.
    QTest::newRow("8-bit unsigned") << wavBytes(8000, 1, 8, QByteArray::fromHex("0080ff")) << 8000 << 1
                                    << QList<int>{-32768, 0, 32512};
    // Read little-endian, ff 34 12 is 0x1234ff; dropping the low byte leaves 0x1234, where
    // rounding would give 0x1235.
    QTest::newRow("24-bit keeps the top bits") << wavBytes(48000, 1, 24,
                                                           QByteArray::fromHex("ff3412"
                                                                               "000080"))
                                               << 48000 << 1 << QList<int>{0x1234, -32768};
    QTest::newRow("32-bit integer") << wavBytes(48000, 1, 32, QByteArray::fromHex("ffff3412")) << 48000 << 1
                                    << QList<int>{0x1234};
    // The scale is 32767, so 0.5 gives 16383.5, rounded to 16384, and -1.0 gives -32767. 2.0 is
    // clamped to 1.0 first.
    QTest::newRow("32-bit float, clamped, NaN silent")
        << wavBytes(22050, 1, 32, floats({0.5F, -1.0F, 2.0F, std::numeric_limits<float>::quiet_NaN()}), 3)
        << 22050 << 1 << QList<int>{16384, -32767, 32767, 0};
    QTest::newRow("extensible PCM") << extensible(2, 16, pcm16({5, 6})) << 22050 << 2 << QList<int>{5, 6};
    // Three samples are 6 bytes and a stereo frame takes 4, so the 9 has no partner and goes.
    QTest::newRow("odd trailing bytes of a frame are dropped")
        << wavBytes(22050, 2, 16, pcm16({7, 8, 9})) << 22050 << 2 << QList<int>{7, 8};

    // A padded odd-sized chunk before the data is skipped.
    QByteArray withList = wavBytes(22050, 1, 16, pcm16({42}));
    // Offset 36 is where the data chunk starts. The chunk size says 3 and doesn't count the
    // padding byte, so a decoder that skips only 3 bytes would miss the "data" tag. The RIFF size
    // stays as it was, so the row also needs a decoder that reads past it.
    withList.insert(36, "LIST" + le32(3) + "abc" + QByteArray(1, '\0'));
    QTest::newRow("odd chunk before data") << withList << 22050 << 1 << QList<int>{42};
}

void WavClipTest::decodesFormats()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QList<int>, samples);

    const std::optional<AudioClip> clip = decode(file);
    QVERIFY(clip.has_value());
    QCOMPARE(clip->sampleRate, rate);
    QCOMPARE(clip->channels, channels);
    // Compares the length as well as the values.
    QCOMPARE(QList<int>(clip->samples.begin(), clip->samples.end()), samples);
}

void WavClipTest::refuses_data()
{
    QTest::addColumn<QByteArray>("file");
    // The rows below damage this file by offset: form type at 8, fmt chunk at 12, block align at
    // 32, data chunk at 36 with its size at 40.
    const QByteArray good = wavBytes(22050, 1, 16, pcm16({1, 2, 3, 4}));

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("this is not a sound file at all, honestly\n");
    // replace() changes the array in place, so it works on a copy and good stays whole for later
    // rows.
    QTest::newRow("RIFF but not WAVE") << QByteArray(good).replace(8, 4, "AVI ");
    QTest::newRow("no data chunk") << good.left(36);
    QTest::newRow("no samples") << wavBytes(22050, 1, 16, {});
    QTest::newRow("data before fmt") << "RIFF" + le32(20) + "WAVEdata" + le32(2) + pcm16({1}) +
                                            good.mid(12, 24);
    QTest::newRow("data longer than the file") << QByteArray(good).replace(40, 4, le32(1000));
    // Added to an offset in 32 bits, this size would wrap round and could slip past a bounds
    // check.
    QTest::newRow("data size 0xFFFFFFFF") << QByteArray(good).replace(40, 4, le32(0xFFFFFFFFU));
    QTest::newRow("compressed (ADPCM)") << wavBytes(22050, 1, 4, QByteArray(64, '\x11'), 2);
    QTest::newRow("zero channels") << wavBytes(22050, 0, 16, pcm16({1, 2}));
    // Nine samples make one full frame, so the row doesn't fail merely for want of data.
    QTest::newRow("nine channels") << wavBytes(22050, 9, 16, pcm16(std::vector<std::int16_t>(9, 1)));
    QTest::newRow("12-bit samples") << wavBytes(22050, 1, 12, pcm16({1, 2}));
    QTest::newRow("rate 0") << wavBytes(0, 1, 16, pcm16({1, 2}));
    // The bytes say 4, while 16-bit mono needs 2.
    QTest::newRow("block align disagrees") << QByteArray(good).replace(32, 2, QByteArray::fromHex("0400"));
    // Six bytes hold the format tag, the channel count and only half of the sample rate.
    QTest::newRow("fmt chunk too short")
        << "RIFF" + le32(30) + "WAVEfmt " + le32(6) + good.mid(20, 6) + good.mid(36);
}

void WavClipTest::refuses()
{
    QFETCH(QByteArray, file);
    QVERIFY(!decode(file).has_value());
}

void WavClipTest::refusesEveryTruncation()
{
    const QByteArray good = wavBytes(22050, 2, 16, pcm16({1, 2, 3, 4, 5, 6}));
    // The whole file must decode first, or the loop would pass on a file that is refused for
    // another reason.
    QVERIFY(decode(good).has_value());
    for (qsizetype length = 0; length < good.size(); ++length)
        QVERIFY2(!decode(good.left(length)).has_value(), qPrintable(QString::number(length)));
}

void WavClipTest::defaultChimeIsAudible()
{
    const AudioClip chime = kachirin::sound::defaultChime();
    QCOMPARE(chime.channels, 1);
    // Samples equal frames only because the clip was just found to be mono.
    const double seconds = static_cast<double>(chime.samples.size()) / chime.sampleRate;
    QVERIFY(seconds > 0.5 && seconds < 3.0);
    // The length check above also rules out an empty clip, for which these iterators could not be
    // dereferenced.
    const auto [low, high] = std::minmax_element(chime.samples.begin(), chime.samples.end());
    QVERIFY(*high > 4000 && *low < -4000);   // clearly audible
    QVERIFY(*high < 32767 && *low > -32767); // and not clipped
}

QTEST_APPLESS_MAIN(WavClipTest)
#include "wav_clip_test.moc"
