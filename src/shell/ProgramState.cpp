/*
 * Holds the program-wide values as plain globals and derives file paths and connection texts from
 * a single folder. setConnectionStrings builds on path, and path on programFolder, so a folder set
 * with setProgramFolder must be in place before the connection texts are made; setting it later
 * leaves them as they were.
 */
#include "shell/ProgramState.h"

#include <QCoreApplication>
#include <QDir>

QString SystemConfigConnection;
QString SystemControlConnection;
qint16 LoginStatus = 0;
qint16 UnitLevel = 0;
QVariant UserAdminRight;
qint16 UserStockRight = 0;
QVariant RecorderName;
QString CupCode;
QString CupName;
QString ProvinceCode;
QString AppFolder;
QString ProjectYear;
QVariant ExportHistoryMode;
QString MsgResult;
QVector<ServicePointEntry> CupCodes;
QVector<ServicePointEntry> ProvinceCodes;

namespace ProgramState {
namespace {
QString g_folder;
}

QString programFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    // Made absolute here, so that a later change of the working directory does not move the
    // folder.
    g_folder = QDir(folder).absolutePath();
}

QString path(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

// The folder set with setProgramFolder is not among these values and outlives the reset.
void resetAll()
{
    SystemConfigConnection.clear();
    SystemControlConnection.clear();
    LoginStatus = 0;
    UnitLevel = 0;
    UserAdminRight = QVariant();
    UserStockRight = 0;
    RecorderName = QVariant();
    CupCode.clear();
    CupName.clear();
    ProvinceCode.clear();
    AppFolder.clear();
    ProjectYear.clear();
    ExportHistoryMode = QVariant();
    MsgResult.clear();
    CupCodes.clear();
    ProvinceCodes.clear();
}

void setConnectionStrings()
{
    const QString provider = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
    SystemConfigConnection = provider + path(QStringLiteral("SystemConfig"));
    SystemControlConnection = provider + path(QStringLiteral("SystemControl"));
}

} // namespace ProgramState
