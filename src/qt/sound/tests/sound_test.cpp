/*
 * Checks where a sound file is looked for, what stands in for a bad one, and what reaches the
 * audio device. The playing tests set SDL's disk driver through the environment, hand a file to
 * Sound and search the driver's output for that file's sample bytes, polling because play()
 * returns at once. The lookup tests put a probe file in a temporary tree that stands for the
 * working folder and the data folders. The environment and the working folder belong to the whole
 * process, so cleanup() puts them back after each row.
 */
#include "chime/built_in_chime.h"
#include "sound/sound.h"
#include "tests/support/bad_sound_files.h"
#include "tests/support/file_access.h"
#include "tests/support/files.h"
#include "wav_bytes.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using kachirin::chime::AudioClip;
using kachirin::chime::defaultChime;
using kachirin::sound::Sound;
using kachirin::testing::BadSoundFile;
using kachirin::testing::badSoundFiles;
using kachirin::testing::FileAccess;
using kachirin::testing::readFile;
using kachirin::testing::writeFile;

namespace {

// The test helpers give a std::string; it is copied by length, so zero bytes among the samples
// survive.
QByteArray pcm16(const std::vector<std::int16_t>& samples)
{
    return QByteArray::fromStdString(kachirin::chime::test::pcm16(samples));
}

QByteArray wavBytes(int sampleRate, int channels, int bitsPerSample, const QByteArray& data)
{
    return QByteArray::fromStdString(
        kachirin::chime::test::wavBytes(sampleRate, channels, bitsPerSample, data.toStdString()));
}

// Samples no chime of ours contains, so that their bytes are easy to find.
std::vector<std::int16_t> marker(std::int16_t base, std::size_t count)
{
    // The values repeat every 7 samples: marker(1000, 100) runs 1000 to 1006, then 1000 again.
    // Bases 1000 apart never share a value, so one marker cannot be found within another.
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(base + static_cast<std::int16_t>(i % 7));
    return samples;
}

// Points SDL at its disk driver, writing what it plays into a file of its own.
class DiskAudio {
public:
    // Must run before the play() it is meant to catch, since the variables count only when SDL
    // starts its audio. cleanup() unsets them.
    DiskAudio()
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(path()));
    }
    [[nodiscard]] QString path() const { return dir_.filePath(QStringLiteral("out.raw")); }
    [[nodiscard]] QByteArray written() const { return readFile(path()); }

private:
    // Made before the constructor's body runs, which path() relies on. It deletes the output with
    // itself.
    QTemporaryDir dir_;
};

} // namespace

class SoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lookupOrder_data();
    void lookupOrder();
    void badFilesGiveTheDefaultChime_data();
    void badFilesGiveTheDefaultChime();
    void playWritesTheSamples();
    void missingFilePlaysTheDefaultChime();
    void newPlayReplacesTheOldOne();
    void deviceIsLetGoOncePlayedOut();
    void failedAudioStartIsTriedAgain();
    void missingModuleIsLookedForAgain();

private:
    // The real module, handed to Sound by path, so that the tests do not depend on where the
    // program would look for it.
    QString module_ = QStringLiteral(KACHIRIN_CHIME_MODULE);
    QTemporaryDir root_;
    QString probe_ = QStringLiteral("sound_test_probe.wav");
    // In the program's real folder, outside root_, so cleanup() has to remove it or it would
    // outlast the run.
    QString beside_;
    QString savedCwd_;
};

void SoundTest::initTestCase()
{
    QVERIFY(root_.isValid());
    // With both names set, a path built from organisation and application would end in
    // kachirin/kachirin. The tests fill home/kachirin and system/kachirin, one level up.
    QCoreApplication::setApplicationName(QStringLiteral("kachirin"));
    QCoreApplication::setOrganizationName(QStringLiteral("kachirin"));
    for (const char* dir : {"cwd", "home/kachirin", "system/kachirin"})
        QVERIFY(QDir(root_.path()).mkpath(QString::fromLatin1(dir)));
    // Keeps the user's own data folders out of the lookup.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root_.filePath(QStringLiteral("system"))));
    beside_ = QDir(QCoreApplication::applicationDirPath()).filePath(probe_);
    savedCwd_ = QDir::currentPath();
}

void SoundTest::init()
{
    QVERIFY(QDir::setCurrent(root_.filePath(QStringLiteral("cwd"))));
}

void SoundTest::cleanup()
{
    // Runs after a failed or skipped row too, so no probe is left to be found by the next one.
    QFile::remove(beside_);
    for (const char* dir : {"cwd", "home/kachirin", "system/kachirin"}) {
        const QString path = QDir(root_.filePath(QString::fromLatin1(dir))).filePath(probe_);
        // The probe may be a file, a link or a folder: remove() takes the first two,
        // removeRecursively() the last.
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
    QDir::setCurrent(savedCwd_);
    qunsetenv("SDL_AUDIODRIVER");
    qunsetenv("SDL_DISKAUDIOFILE");
}

void SoundTest::lookupOrder_data()
{
    QTest::addColumn<QStringList>("holders"); // where a file of that name is
    QTest::addColumn<QStringList>("folders"); // where a folder of that name is
    QTest::addColumn<QString>("found");

    // Each of the next rows drops the holder that won before it, so the next folder in the order
    // has to win.
    const QStringList all{"cwd", "beside", "home", "system"};
    QTest::newRow("current folder first") << all << QStringList() << "cwd";
    QTest::newRow("then beside the program")
        << QStringList{"beside", "home", "system"} << QStringList() << "beside";
    QTest::newRow("then the user's data") << QStringList{"home", "system"} << QStringList() << "home";
    QTest::newRow("then the system's data") << QStringList{"system"} << QStringList() << "system";
    QTest::newRow("a folder of that name is passed over")
        << QStringList{"home"} << QStringList{"cwd"} << "home";
    QTest::newRow("nowhere") << QStringList() << QStringList() << "";
}

void SoundTest::lookupOrder()
{
    QFETCH(QStringList, holders);
    QFETCH(QStringList, folders);
    QFETCH(QString, found);

    auto pathOf = [this](const QString& where) {
        if (where == QLatin1String("beside"))
            return beside_;
        // "home" becomes home/kachirin, while "cwd" is used as it stands.
        const QString dir = where == QLatin1String("cwd") ? where : where + QStringLiteral("/kachirin");
        return QDir(root_.filePath(dir)).filePath(probe_);
    };
    for (const QString& where : holders)
        QVERIFY(writeFile(pathOf(where), "x"));
    for (const QString& where : folders)
        QVERIFY(QDir().mkpath(pathOf(where)));

    const QString expected = found.isEmpty() ? QString() : QFileInfo(pathOf(found)).absoluteFilePath();
    QCOMPARE(Sound::locate(probe_), expected);
}

void SoundTest::badFilesGiveTheDefaultChime_data()
{
    // Only the index travels in the row. The test asks for the list again, so it must come in the
    // same order both times.
    QTest::addColumn<int>("row");
    const auto files = badSoundFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
        QTest::newRow(files[i].name) << static_cast<int>(i);
}

void SoundTest::badFilesGiveTheDefaultChime()
{
    QFETCH(int, row);
    const BadSoundFile& bad = badSoundFiles()[static_cast<std::size_t>(row)];
    const QString path = root_.filePath(QStringLiteral("cwd/") + probe_);
    const QByteArray good = wavBytes(22050, 1, 16, pcm16(marker(1000, 100)));
    QVERIFY(bad.make(path, good));
    // As root the permission bits alone would not keep a file from being read.
    const FileAccess access;
    if (!access.honours(path))
        QSKIP("cannot make a file unreadable to this process (no capability control here)");

    // A bare name and the same file by its path alike. A named pipe with no
    // writer would block a plain open; this returns at once.
    QCOMPARE(Sound::clipFor(probe_), defaultChime());
    QCOMPARE(Sound::clipFor(path), defaultChime());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
    QDir(path).removeRecursively();
    // exists() follows links and is false for a dangling one, so the link is asked for separately.
    // Left there, it would send the good file below to its target.
    QVERIFY(!QFileInfo(path).isSymLink() && !QFileInfo::exists(path));

    // The same place holding a good file plays that file.
    QVERIFY(writeFile(path, good));
    // Shows that the content, not the place, brought the built-in chime above. 22050 Hz mono at 16
    // bits comes back sample for sample.
    QCOMPARE(Sound::clipFor(probe_).samples, marker(1000, 100));
}

void SoundTest::playWritesTheSamples()
{
    DiskAudio disk;
    const std::vector<std::int16_t> samples = marker(3000, 4000);
    QVERIFY(
        writeFile(root_.filePath(QStringLiteral("cwd/") + probe_), wavBytes(22050, 1, 16, pcm16(samples))));

    struct sigaction before {};
    // With no new action given, sigaction() only reads the current one.
    sigaction(SIGTERM, nullptr, &before);
    Sound sound(module_, nullptr);
    sound.play(probe_);
    // The bytes match only if the samples reach the driver neither resampled nor scaled. By then
    // SDL's audio has started, so the handler read below is the one it left.
    QTRY_VERIFY_WITH_TIMEOUT(disk.written().contains(pcm16(samples)), 10000);

    // SDL must leave SIGTERM to the program.
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    QVERIFY(after.sa_handler == before.sa_handler);
}

void SoundTest::missingFilePlaysTheDefaultChime()
{
    DiskAudio disk;
    Sound sound(module_, nullptr);
    sound.play(QStringLiteral("no_such_chime.wav"));
    const AudioClip chime = defaultChime();
    // The first 2000 samples are enough, so the test need not wait for the end. The chime must
    // have at least that many, or the range would run past it.
    const std::vector<std::int16_t> opening(chime.samples.begin(), chime.samples.begin() + 2000);
    QTRY_VERIFY_WITH_TIMEOUT(disk.written().contains(pcm16(opening)), 10000);
}

void SoundTest::newPlayReplacesTheOldOne()
{
    DiskAudio disk;
    const QString first = root_.filePath(QStringLiteral("first.wav"));
    const QString second = root_.filePath(QStringLiteral("second.wav"));
    // 88200 samples; the tail replaces the last 2000, from index 86200, about 3.9 s into the
    // sound.
    std::vector<std::int16_t> longSound = marker(5000, 22050 * 4); // 4 s, ending in a tail of its own
    const std::vector<std::int16_t> tail = marker(9000, 2000);
    std::copy(tail.begin(), tail.end(), longSound.end() - 2000);
    const std::vector<std::int16_t> shortSound = marker(7000, 2205);
    QVERIFY(writeFile(first, wavBytes(22050, 1, 16, pcm16(longSound))));
    QVERIFY(writeFile(second, wavBytes(22050, 1, 16, pcm16(shortSound))));

    Sound sound(module_, nullptr);
    sound.play(first);
    // Waits until the first 700 samples are out. Without this the test could pass with the first
    // sound never begun.
    QTRY_VERIFY_WITH_TIMEOUT(disk.written().contains(pcm16(marker(5000, 700))), 10000);
    sound.play(second);
    QTRY_VERIFY_WITH_TIMEOUT(disk.written().contains(pcm16(shortSound)), 10000);
    // Queued behind the first, the second would come only after its tail.
    QVERIFY(!disk.written().contains(pcm16(tail)));
}

void SoundTest::deviceIsLetGoOncePlayedOut()
{
    DiskAudio disk;
    Sound sound(module_, nullptr);
    // The second round shows that a device let go can be opened again. Its base is 5000 instead of
    // 4000, so the first round's samples cannot pass for its own.
    for (std::int16_t round = 0; round < 2; ++round) {
        const QString file = root_.filePath(QStringLiteral("short%1.wav").arg(round));
        const std::vector<std::int16_t> samples =
            marker(static_cast<std::int16_t>(4000 + 1000 * round), 2205);
        QVERIFY(writeFile(file, wavBytes(22050, 1, 16, pcm16(samples))));
        sound.play(file);
        // Holds straight after play(), before the 0.1 s sound can have played out.
        QVERIFY(sound.holdsDevice());
        QTRY_VERIFY_WITH_TIMEOUT(!sound.holdsDevice(), 10000);
        QVERIFY(disk.written().contains(pcm16(samples)));
        // An open device, paused or not, would go on writing silence.
        const qsizetype after = disk.written().size();
        // Four times the length of the sound, enough for a device still open to add to the file.
        QTest::qWait(400);
        QCOMPARE(disk.written().size(), after);
    }
}

void SoundTest::failedAudioStartIsTriedAgain()
{
    const QString file = root_.filePath(QStringLiteral("again.wav"));
    const std::vector<std::int16_t> samples = marker(6000, 2205);
    QVERIFY(writeFile(file, wavBytes(22050, 1, 16, pcm16(samples))));

    Sound sound(module_, nullptr);
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    sound.play(file);
    // A failed start must end the hold too. Waiting for it also keeps the environment from
    // changing while the start is still under way.
    QTRY_VERIFY_WITH_TIMEOUT(!sound.holdsDevice(), 10000);
    sound.play(file);
    QTRY_VERIFY_WITH_TIMEOUT(!sound.holdsDevice(), 10000);

    // Replaces the bad driver name. The Sound object stays the same, so the two failures must have
    // left nothing behind that blocks a third try.
    DiskAudio disk;
    sound.play(file);
    QTRY_VERIFY_WITH_TIMEOUT(disk.written().contains(pcm16(samples)), 10000);
}

void SoundTest::missingModuleIsLookedForAgain()
{
    DiskAudio disk;
    const QString file = root_.filePath(QStringLiteral("late.wav"));
    const std::vector<std::int16_t> samples = marker(8000, 2205);
    QVERIFY(writeFile(file, wavBytes(22050, 1, 16, pcm16(samples))));
    // Declared before sound and so removed after it, when the module is no longer in use.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("kachirin-chime.so"));

    Sound sound(copy, nullptr);
    sound.play(file);
    // No waiting here: the module is loaded within play(), so a failure shows as soon as it
    // returns.
    QVERIFY(!sound.holdsDevice());
    // A file that exists but cannot be loaded must not be remembered as a failure either.
    QVERIFY(writeFile(copy, "not a library"));
    sound.play(file);
    QVERIFY(!sound.holdsDevice());

    // QFile::copy() does not overwrite, so the false module has to go first.
    QVERIFY(QFile::remove(copy));
    QVERIFY(QFile::copy(module_, copy));
    sound.play(file);
    QTRY_VERIFY_WITH_TIMEOUT(disk.written().contains(pcm16(samples)), 10000);
}

// Nothing here needs a window, so a QCoreApplication will do and no display is required.
QTEST_GUILESS_MAIN(SoundTest)
#include "sound_test.moc"
