// A sound file that cannot be played, at an expiry of the real main window
// and time-up window: the built-in chime plays instead, the time-up window
// comes and the countdown goes on into the next preset.
#include "chime/built_in_chime.h"
#include "chime/wav_clip.h"
#include "desktop/desktop_presence.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "tests/support/bad_sound_files.h"
#include "tests/support/file_access.h"
#include "tests/support/files.h"
#include "widgets/spin_edit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QByteArray shippedChime()
{
    return testing::readFile(QStringLiteral(KACHIRIN_SOURCE_DIR "/resources/Chime.wav"));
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
    const QByteArray bytes = testing::readFile(path);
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

void BadSoundTest::expiryWithBadSoundFile_data()
{
    QTest::addColumn<int>("row");
    // The shipped chime first: it shows that the test tells the two sounds apart.
    QTest::newRow("shipped chime") << -1;
    const auto files = testing::badSoundFiles();
    for (std::size_t i = 0; i < files.size(); ++i)
        QTest::newRow(files[i].name) << static_cast<int>(i);
}

void BadSoundTest::expiryWithBadSoundFile()
{
    QFETCH(int, row);
    const bool defaultChime = row >= 0;

    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir::setCurrent(work.path()));
    const QString chimePath = work.filePath(kChime);
    QVERIFY(defaultChime
                ? testing::badSoundFiles()[static_cast<std::size_t>(row)].make(chimePath, shippedChime())
                : testing::writeFile(chimePath, shippedChime()));
    const QString audioPath = work.filePath(QStringLiteral("played.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(audioPath));

    // As root the permission bits alone would not keep the file from being read.
    const testing::FileAccess access;
    if (!access.honours(chimePath))
        QSKIP("cannot make a file unreadable to this process (no capability control here)");

    desktop::DesktopPresence title;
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
             ? soundBytes(chime::defaultChime().samples)
             : soundBytes(chime::decodeWav(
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
