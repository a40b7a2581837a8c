/*
 * Turns a menu key and the kind of site into an action, without opening a window itself. resolve()
 * tries the keys with special rules first, then the administrator gate table, then the table of
 * plain windows, and answers Nothing for a key it finds in none of them. The caller carries out
 * the action; the message texts are kept here as well. Apart from that, makeRowsLive() writes to
 * the database and shares no state with the lookup.
 */
#include "shell/MenuCommands.h"

#include "platform/Database.h"
#include "shell/ProgramState.h"
#include "shell/StoredMarks.h"

#include <QHash>

namespace MenuCommands {
namespace {

enum class Where { Any, OfficeOnly };

struct Entry {
    const char* window;
    Where where;
};

const QHash<QString, Entry>& openTable()
{
    // Several keys may lead to one window: keyInput and keyEditData both open frmViviroz, but the
    // second only at an office. A key must appear once, since the hash keeps a single entry for a
    // repeated one.
    static const QHash<QString, Entry> table{
        {QStringLiteral("keyInput"), {"frmViviroz", Where::Any}},
        {QStringLiteral("keyEditData"), {"frmViviroz", Where::OfficeOnly}},
        {QStringLiteral("keyEditDataUpdate"), {"frmEditDataUpdate", Where::OfficeOnly}},
        {QStringLiteral("keyChangePassword"), {"frmChangePassword", Where::Any}},
        {QStringLiteral("keyMainCupExport"), {"frmExport", Where::OfficeOnly}},
        {QStringLiteral("keyNationalExport"), {"frmMainCupExport", Where::OfficeOnly}},
        {QStringLiteral("keyCompareData"), {"frmCompareData", Where::OfficeOnly}},
        {QStringLiteral("keyProvincePay"), {"frmReport", Where::OfficeOnly}},
        {QStringLiteral("keyReExport"), {"frmNewExport", Where::Any}},
        {QStringLiteral("keyCheck"), {"frmChecking", Where::Any}},
        {QStringLiteral("keyOperate"), {"frmOperate", Where::Any}},
        {QStringLiteral("keyCompare"), {"frmCheckDataD1D2", Where::Any}},
        {QStringLiteral("keySchool"), {"frmSchoolCheck", Where::Any}},
        {QStringLiteral("keyAnalysisCheck"), {"frmAnalysis", Where::Any}},
        {QStringLiteral("keyImport"), {"frmCmdlg", Where::OfficeOnly}},
        {QStringLiteral("keyImportHistory"), {"frmImportHistory", Where::OfficeOnly}},
        {QStringLiteral("keyChecking"), {"frmCupChecking", Where::OfficeOnly}},
        {QStringLiteral("keyGoal"), {"frmGoal", Where::OfficeOnly}},
        {QStringLiteral("keyTarget"), {"frmTarget", Where::OfficeOnly}},
        {QStringLiteral("keyRandom"), {"frmRandom", Where::OfficeOnly}},
        {QStringLiteral("keyAuditRecord"), {"frmAuditRecord", Where::OfficeOnly}},
        {QStringLiteral("keyAuditResult"), {"frmAuditResult", Where::OfficeOnly}},
        {QStringLiteral("keyRandom2"), {"frmRandomOne", Where::OfficeOnly}},
        {QStringLiteral("keyAdH1"), {"frmAuditRecordOne", Where::OfficeOnly}},
        {QStringLiteral("keyAdH2"), {"frmAuditResultOne", Where::OfficeOnly}},
        {QStringLiteral("keyCompact"), {"frmCompact", Where::Any}},
        {QStringLiteral("keyDateAdjust"), {"frmDateAdjust", Where::Any}},
        {QStringLiteral("keyElderyData"), {"frmElderlyExam", Where::Any}},
        {QStringLiteral("keyDenture"), {"frmDenture", Where::Any}},
        {QStringLiteral("keyInsertEdit"), {"frmDentureEdit", Where::OfficeOnly}},
        {QStringLiteral("keyPatientList"), {"frmPatientList", Where::Any}},
        {QStringLiteral("keyFollowUP"), {"frmFollow", Where::Any}},
        {QStringLiteral("keyCheckingDenture"), {"frmCupCheckingDenture", Where::OfficeOnly}},
        {QStringLiteral("keyElderExamExport"), {"frmElderExamExport", Where::Any}},
        {QStringLiteral("keyDentureExport"), {"frmDentureExport", Where::Any}},
        {QStringLiteral("keyMainDentureExport"), {"frmMainDentureExport", Where::OfficeOnly}},
        {QStringLiteral("keyRandomQuanliry"), {"frmRandomQuanliry", Where::OfficeOnly}},
        {QStringLiteral("keyHeadQuaterRandom"), {"frmHeadQuaterRandom", Where::OfficeOnly}},
    };
    return table;
}

// Keys listed here go through the gate at a unit and an office alike, because no Where is stored
// with them. resolve() looks here before openTable(), so a key put in both would keep its gate.
const QHash<QString, QString>& gateTable()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("keyNewUser"), QStringLiteral("frmBasicData")},
        {QStringLiteral("keyInitial"), QStringLiteral("frmInitialSetup")},
        {QStringLiteral("keyEncrypt"), QStringLiteral("frmEncrypt")},
    };
    return table;
}

} // namespace

Action resolve(const QString& key, bool office)
{
    if (key == QLatin1String("keyExit"))
        return {Kind::Exit, {}};
    // An office gets only the message under this key; it reaches the same window, frmExport,
    // through keyMainCupExport.
    if (key == QLatin1String("keyExamination"))
        return office ? Action{Kind::OfficeOnlyMessage, {}} : Action{Kind::Open, QStringLiteral("frmExport")};
    // At an office the key yields Nothing rather than a message: it is the title of the office's
    // own menu and has no window to open.
    if (key == QLatin1String("keyMainCup"))
        return office ? Action{} : Action{Kind::UnitMessage, {}};
    if (auto gate = gateTable().find(key); gate != gateTable().end())
        return {Kind::AdministratorGate, gate.value()};
    if (auto open = openTable().find(key); open != openTable().end()) {
        // An office-only key at a unit ends as Nothing, with no message: keyGoal opens frmGoal at
        // an office and gives an empty action at a unit.
        if (open->where == Where::OfficeOnly && !office)
            return {};
        return {Kind::Open, QString::fromLatin1(open->window)};
    }
    return {};
}

QString examinationAtOfficeMessage()
{
    return QStringLiteral("เมนูนี้สำหรับ CUP ส่งออกข้อมูลให้ สสจ. เท่านั้น            \r\n"
                          " หาก สสจ. ต้องการส่งข้อมูลให้Olvane ต้องใช้เมนู สสจ. --> ส่งข้อมูลให้Olvaneแทน   ");
}

QString mainCupAtUnitMessage()
{
    return QStringLiteral("ใช้งานได้เฉพาะสำนักงานสาธารณสุขจังหวัดเท่านั้น        ");
}

QString gateWarning()
{
    return QStringLiteral(" ใช้งานได้เฉพาะผู้ได้รับอนุญาตเท่านั้น !!!       ");
}

QString noRightMessage()
{
    return QStringLiteral("ท่านไม่มีสิทธิใช้งาน !!");
}

QString exitQuestion()
{
    return QStringLiteral("ท่านต้องการปิดโปรแกรมใช่หรือไม่        ");
}

void makeRowsLive()
{
    QSqlDatabase db = Db::connection(SystemConfigConnection);
    Db::Transaction tx(db);
    // Table names cannot be bound as parameters, so they come from this fixed list, while the new
    // value is bound. Null needs its own test because in SQL a comparison with Null is never true.
    // Rows with any other mark are left alone. The condition does not look at when a row was
    // recorded, so one left unmarked by an earlier run is taken too.
    for (const char* table : {"GeneralHistory", "ToothExamination", "VivirozHistory"})
        Db::exec(db, QStringLiteral("UPDATE %1 SET FlagDelete = ? WHERE FlagDelete = '' OR FlagDelete IS NULL")
                         .arg(QLatin1String(table)),
                 {StoredMarks::FlagDelete::live()});
    tx.commit();
}

} // namespace MenuCommands
