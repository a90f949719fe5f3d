// A sound file that cannot be played, at an expiry of the real main window
// and time-up window: the built-in chime plays instead, the time-up window
// comes and the countdown goes on into the next preset.
#include "file_access.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "platform/application_title.h"
#include "platform/tspinedit.h"
#include "platform/wav_clip.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kachirin::hardening {

namespace {

const QString kChime = QStringLiteral("Chime.wav");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray shippedChime()
{
    return readAll(QStringLiteral(KACHIRIN_SOURCE_DIR "/resources/Chime.wav"));
}

// The samples of a clip as the disk driver writes them, from the first one
// that is not silence.
QByteArray soundBytes(const std::vector<std::int16_t>& samples)
{
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0)
        ++first;
    return QByteArray(reinterpret_cast<const char*>(samples.data() + first),
                      static_cast<qsizetype>((samples.size() - first) * sizeof(std::int16_t)));
}

// What was played, with the silence the device wrote before it cut off.
QByteArray playedBytes(const QString& path)
{
    const QByteArray bytes = readAll(path);
    qsizetype first = 0;
    while (first + 1 < bytes.size() && bytes[first] == 0 && bytes[first + 1] == 0)
        first += 2;
    return bytes.mid(first);
}

} // namespace

class BadSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void expiryWithBadSoundFile_data();
    void expiryWithBadSoundFile();

private:
    // Puts the row's Chime.wav at path; false with a reason when it cannot be made here.
    static bool prepare(const QString& kind, const QString& path, QString& whyNot);

    QTemporaryDir data_;
    QString savedCwd_;
};

void BadSoundTest::initTestCase()
{
    QVERIFY(data_.isValid());
    // No chime but the row's own may be found: the data folders are empty,
    // and nothing lies beside this program.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data_.path()));
    QVERIFY(!QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(kChime)));
    QVERIFY(!shippedChime().isEmpty());
    savedCwd_ = QDir::currentPath();
}

void BadSoundTest::cleanup()
{
    QDir::setCurrent(savedCwd_);
}

bool BadSoundTest::prepare(const QString& kind, const QString& path, QString& whyNot)
{
    const QByteArray chime = shippedChime();
    if (kind == QLatin1String("shipped") || kind == QLatin1String("unreadable"))
        return writeFile(path, chime) &&
               (kind == QLatin1String("shipped") || ::chmod(QFile::encodeName(path), 0) == 0);
    if (kind == QLatin1String("missing"))
        return true;
    if (kind == QLatin1String("empty"))
        return writeFile(path, {});
    if (kind == QLatin1String("header only"))
        return writeFile(path, chime.left(44));
    if (kind == QLatin1String("truncated"))
        return writeFile(path, chime.left(chime.size() / 2));
    if (kind == QLatin1String("not a WAV"))
        return writeFile(path, QByteArrayLiteral("This is not a sound.\n"));
    if (kind == QLatin1String("unsupported encoding")) {
        QByteArray adpcm = chime;
        adpcm[20] = 2; // format tag: Microsoft ADPCM
        return writeFile(path, adpcm);
    }
    if (kind == QLatin1String("huge")) {
        // A real header, then 1 GiB of holes: quick to make, costly to read.
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(chime) == chime.size() &&
               file.resize(qint64{1} << 30);
    }
    if (kind == QLatin1String("directory"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("named pipe"))
        return ::mkfifo(QFile::encodeName(path), 0644) == 0;
    if (kind == QLatin1String("dangling link"))
        return QFile::link(path + QStringLiteral(".gone"), path);
    whyNot = QStringLiteral("unknown row");
    return false;
}

void BadSoundTest::expiryWithBadSoundFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("defaultChime");
    // The shipped chime first: it shows that the test tells the two sounds apart.
    QTest::newRow("shipped chime") << QStringLiteral("shipped") << false;
    for (const char* kind :
         {"missing", "empty", "header only", "truncated", "not a WAV", "unsupported encoding", "huge",
          "directory", "named pipe", "dangling link", "unreadable"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << true;
}

void BadSoundTest::expiryWithBadSoundFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, defaultChime);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));
    const QString chimePath = work.filePath(kChime);
    QString whyNot;
    QVERIFY2(prepare(kind, chimePath, whyNot), qPrintable(whyNot));
    const QString audioPath = work.filePath(QStringLiteral("played.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(audioPath));

    // As root the permission bits alone would not keep the file from being read.
    std::optional<FileAccess> access;
    if (kind == QLatin1String("unreadable")) {
        access.emplace();
        const int fd = ::open(QFile::encodeName(chimePath).constData(), O_RDONLY);
        if (fd >= 0)
            ::close(fd);
        if (!access->bitsCount() || fd >= 0)
            QSKIP("cannot make a file unreadable to this process (no capability control here)");
    }

    platform::ApplicationTitle title;
    kachirin102::TForm1 form1(title);
    kachirin102m::TForm2 form2;
    form1.setTimeUpWindow(&form2);
    form1.show();
    form1.SpinEdit3->setText(QStringLiteral("1"));
    form1.SpinEdit6->setText(QStringLiteral("2"));
    form1.Button1Click();

    // The first tick is the expiry.
    QTRY_VERIFY_WITH_TIMEOUT(form2.isVisible(), 3000);
    QCOMPARE(form1.Label5->text(), QStringLiteral("0"));
    QCOMPARE(form1.Label6->text(), QStringLiteral("00"));
    QCOMPARE(form1.Label7->text(), QStringLiteral("02"));
    QVERIFY(form1.RadioButton2->isChecked());
    QVERIFY(form1.Timer1->isActive());

    const QByteArray expected =
        (defaultChime
             ? soundBytes(platform::defaultChime().samples)
             : soundBytes(platform::decodeWav(
                              std::span(reinterpret_cast<const std::uint8_t*>(shippedChime().constData()),
                                        static_cast<std::size_t>(shippedChime().size())))
                              ->samples))
            .left(8192);
    QTRY_VERIFY_WITH_TIMEOUT(playedBytes(audioPath).size() >= expected.size(), 5000);
    QVERIFY2(playedBytes(audioPath).left(expected.size()) == expected,
             defaultChime ? "the built-in chime did not play" : "the shipped chime did not play");

    // And the countdown goes on.
    QTRY_COMPARE_WITH_TIMEOUT(form1.Label7->text(), QStringLiteral("01"), 2500);
    QVERIFY(form1.Timer1->isActive());
    form1.Button2Click();
}

} // namespace kachirin::hardening

QTEST_MAIN(kachirin::hardening::BadSoundTest)
#include "bad_sound_test.moc"
