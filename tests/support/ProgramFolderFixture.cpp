/*
 * Builds a temporary program folder for each test and points the program's global state at it.
 * SetUp fills the folder, switches the program to it and installs the scripted message boxes; the
 * database helpers then work through the program's own connections, so they follow whichever
 * folder was switched to last. A test may switch to another folder midway, and TearDown closes
 * windows and connections before the folders are deleted.
 */
#include "ProgramFolderFixture.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/KeyboardLayout.h"
#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>

QString ProgramFolderFixture::shippedDatabase(const QString& name)
{
    return QDir(QStringLiteral(SEALANT_SHIPPED_DIR)).filePath(name);
}

// A shipped database that does not exist is skipped, but a failed copy is fatal. QFile::copy does
// not overwrite, so the folder must not hold these databases yet.
void ProgramFolderFixture::prepareProgramFolder(const QString& dir)
{
    const QDir target(dir);
    for (const char* db : {"SystemConfig", "SystemControl", "EncryptData.mdb"}) {
        const QString source = shippedDatabase(QLatin1String(db));
        if (QFile::exists(source)) {
            ASSERT_TRUE(QFile::copy(source, target.filePath(QLatin1String(db)))) << db;
        }
    }
    for (const char* sub : {"Backup", "Export", "ExportHistory", "ExportDenture", "ExportDentureHistory",
                            "ImportHistory", "ImportDentureHistory"})
        target.mkpath(QLatin1String(sub));
    // The report definitions, as the installation places them.
    const QDir reports(QStringLiteral(SEALANT_SOURCE_DIR "/reports"));
    target.mkpath(QStringLiteral("reports"));
    for (const QString& file : reports.entryList(QDir::Files))
        QFile::copy(reports.filePath(file), target.filePath(QStringLiteral("reports/") + file));
}

// Windows close before the connections they may use, and the reset comes before the new values,
// which it would otherwise wipe. AppFolder ends with a slash: "/tmp/a" becomes "/tmp/a/".
void ProgramFolderFixture::useProgramFolder(const QString& dir)
{
    WindowRegistry::instance().closeAll();
    QApplication::processEvents();
    Db::closeAll();
    ProgramState::resetAll();
    ProgramState::setProgramFolder(dir);
    ProgramState::setConnectionStrings();
    ProjectYear = QStringLiteral("2554");
    AppFolder = dir + QLatin1Char('/');
}

// Only prepares the folder; the program keeps running from its present one until useInstallation
// or useProgramFolder is called.
QString ProgramFolderFixture::officeFolder() const
{
    if (!m_officeDir) {
        m_officeDir = std::make_unique<QTemporaryDir>();
        EXPECT_TRUE(m_officeDir->isValid());
        prepareProgramFolder(m_officeDir->path());
        QDir(m_officeDir->path()).mkpath(QStringLiteral("Import"));
    }
    return m_officeDir->path();
}

// The switch must come first: setUpInstallation then writes to that folder's database, and the
// reset cannot undo the values set here.
void ProgramFolderFixture::useInstallation(const QString& dir, const QString& cupCode, const QString& provinceCode,
                                           const QString& recorder)
{
    useProgramFolder(dir);
    setUpInstallation(cupCode, provinceCode);
    RecorderName = recorder;
}

void ProgramFolderFixture::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    prepareProgramFolder(folder());
    // A failed ASSERT in prepareProgramFolder only leaves that function, so SetUp has to check for
    // it.
    if (HasFatalFailure())
        return;
    useProgramFolder(folder());
    KeyboardLayout::clearRequests();
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
}

void ProgramFolderFixture::TearDown()
{
    WindowRegistry::instance().closeAll();
    QApplication::processEvents();
    Db::closeAll();
    Clock::reset();
    m_boxes.reset();
    ProgramState::resetAll();
    m_officeDir.reset();
    m_dir.reset();
}

QString ProgramFolderFixture::path(const QString& name) const
{
    return QDir(folder()).filePath(name);
}

QSqlDatabase ProgramFolderFixture::mainDb() const
{
    return Db::connection(SystemConfigConnection);
}

QSqlDatabase ProgramFolderFixture::controlDb() const
{
    return Db::connection(SystemControlConnection);
}

// Replaces the InitialSetup row. Where CupDetail has no name for the code, the row gets the
// provincial office's name while CupName stays empty. A code such as 8000X sets LoginStatus to 3;
// 10701 leaves it as it was.
void ProgramFolderFixture::setUpInstallation(const QString& cupCode, const QString& provinceCode)
{
    sql(QStringLiteral("DELETE FROM InitialSetup"));
    const QString name = value(QStringLiteral("SELECT Cup_Name FROM CupDetail WHERE Cup_Code = ?"), {cupCode}).toString();
    const QString province =
        value(QStringLiteral("SELECT Province_Name FROM CupDetail WHERE Province_Code = ?"), {provinceCode}).toString();
    sql(QStringLiteral("INSERT INTO InitialSetup (Province_Code, Cup_Code, Cup_Name, ComputerNumber, Province_Name, "
                       "UserName, UserNo) VALUES (?, ?, ?, '1', ?, 'ผู้รับผิดชอบ', '12345')"),
        {provinceCode, cupCode, name.isEmpty() ? QStringLiteral("สำนักงานสาธารณสุขจังหวัด") : name, province});
    CupCode = cupCode;
    CupName = name;
    ProvinceCode = provinceCode;
    if (cupCode.endsWith(QLatin1Char('X')))
        LoginStatus = 3;
}

// An error is recorded as a failure without ending the test.
void ProgramFolderFixture::sql(const QString& statement, const QVariantList& params) const
{
    try {
        Db::exec(mainDb(), statement, params);
    } catch (const Db::Error& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

// No result and an error both give an invalid QVariant, but only the error fails the test.
QVariant ProgramFolderFixture::value(const QString& query, const QVariantList& params) const
{
    try {
        auto v = Db::scalar(mainDb(), query, params);
        return v ? *v : QVariant();
    } catch (const Db::Error& e) {
        ADD_FAILURE() << e.message().toStdString();
        return {};
    }
}
