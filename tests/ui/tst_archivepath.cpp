// SPDX-License-Identifier: GPL-3.0-or-later
// Where the archive lives on this system: the data folder by the XDG rule,
// as the program reads HOME and XDG_DATA_HOME, down to the bytes of names
// that are no valid UTF-8.

#include "formats/localpath.h"
#include "ui/archivepath.h"

#include <QTest>

#include <optional>

using namespace trelivo;

namespace {

// Sets HOME and XDG_DATA_HOME for one check and puts both back after it.
class DataFolderEnvironment {
public:
    DataFolderEnvironment(const QByteArray& home, const std::optional<QByteArray>& xdg)
    {
        qputenv("HOME", home);
        if (xdg)
            qputenv("XDG_DATA_HOME", *xdg);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    ~DataFolderEnvironment()
    {
        restore("HOME", home_);
        restore("XDG_DATA_HOME", xdg_);
    }

private:
    static std::optional<QByteArray> saved(const char* name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    const std::optional<QByteArray> home_ = saved("HOME");
    const std::optional<QByteArray> xdg_ = saved("XDG_DATA_HOME");
};

} // namespace

class TestArchivePath : public QObject {
    Q_OBJECT

private slots:
    void followsTheEnvironment_data();
    void followsTheEnvironment();
    void keepsTheBytesOfTheDataFolder();
};

// The data folder by the XDG rule, as the program reads the environment;
// the path's bytes are what reaches the file system.
void TestArchivePath::followsTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<bool>("xdgSet");
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray inHome = "/home/ada/.local/share/MIRALTO/ARCHIVIO";
    QTest::newRow("unset") << QByteArray("/home/ada") << false << QByteArray() << inHome;
    QTest::newRow("empty") << QByteArray("/home/ada") << true << QByteArray("") << inHome;
    QTest::newRow("set") << QByteArray("/home/ada") << true << QByteArray("/data/ada")
                         << QByteArray("/data/ada/MIRALTO/ARCHIVIO");
    QTest::newRow("trailing slash") << QByteArray("/home/ada") << true << QByteArray("/data/ada/")
                                    << QByteArray("/data/ada/MIRALTO/ARCHIVIO");
    QTest::newRow("relative: ignored") << QByteArray("/home/ada") << true << QByteArray("data") << inHome;
    QTest::newRow("accented") << QByteArray("/home/ada") << true << QByteArray("/data/caf\xc3\xa9")
                              << QByteArray("/data/caf\xc3\xa9/MIRALTO/ARCHIVIO");
    QTest::newRow("home no UTF-8") << QByteArray("/home/caf\xe9") << false << QByteArray()
                                   << QByteArray("/home/caf\xe9/.local/share/MIRALTO/ARCHIVIO");
    QTest::newRow("home no UTF-8, relative") << QByteArray("/home/caf\xe9") << true << QByteArray("data")
                                             << QByteArray("/home/caf\xe9/.local/share/MIRALTO/ARCHIVIO");
    QTest::newRow("home no UTF-8, set") << QByteArray("/home/caf\xe9") << true << QByteArray("/data/ada")
                                        << QByteArray("/data/ada/MIRALTO/ARCHIVIO");
}

void TestArchivePath::followsTheEnvironment()
{
    QFETCH(QByteArray, home);
    QFETCH(bool, xdgSet);
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, expected);
    const DataFolderEnvironment environment(home, xdgSet ? std::optional(xdg) : std::nullopt);
    QCOMPARE(QByteArray::fromStdString(localPath(defaultArchivePath())), expected);
}

// A data folder whose name is no valid UTF-8 (Latin-1 names from an old
// system, stray bytes) is still the folder the archive path names; decoded
// the usual way it would become U+FFFD and FINE would write elsewhere.
void TestArchivePath::keepsTheBytesOfTheDataFolder()
{
    const QByteArray folders[] = {
        "/data/ada",
        "/data/caf\xc3\xa9",
        "/data/caf\xe9",
        "/data/\xff\xfe",
        "/data/\xed\xa0\x80",
        "/data/\xf0\x9f\x98\x80",
        "/data/\xf0\x9f\x98\x80\xe9",
    };
    for (const QByteArray& folder : folders) {
        QCOMPARE(toLocalBytes(fromLocalBytes(folder)), folder);
        const DataFolderEnvironment environment("/home/ada", folder);
        QCOMPARE(QByteArray::fromStdString(localPath(defaultArchivePath())), folder + "/MIRALTO/ARCHIVIO");
    }
    QCOMPARE(fromLocalBytes("/data/caf\xc3\xa9"), QStringLiteral("/data/caf\u00e9"));
}

QTEST_GUILESS_MAIN(TestArchivePath)
#include "tst_archivepath.moc"
