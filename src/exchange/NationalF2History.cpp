#include "exchange/NationalF2History.h"

#include "shell/StoredMarks.h"

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "exchange/ElderlyExport.h"
#include "shell/Installation.h"
#include "shell/ProgramState.h"
#include "shell/ShippedSchema.h"

#include <QSqlQuery>

#include <algorithm>

namespace exchange {
namespace {

const QString kRepair = QStringLiteral("SettleNationalHoldings");
// NationalHeld: "1" held live, "0" held withdrawn, Null never sent, "U"
// not known until the national files can tell.
const QString kUndecided = StoredMarks::NationalHeld::undecided();

struct Fitting {
    qint64 rowid = 0;
    QString mark; // FlagEdit, trimmed
    bool undecided = false;
    bool settled = false; // its record may be written: never one this build wrote
    bool officeEdited = false; // the office corrected or withdrew it (OfficeEditDate)
};

struct Elder {
    QVector<Fitting> live;
    QVector<Fitting> withdrawn;
};

bool passedOn(const Fitting& f)
{
    return f.mark == QLatin1String("1") || f.mark == QLatin1String("5");
}

// The "0" an import leaves on a fitting it changed after a national run
// sent it, where the office never touched it: its own correction leaves
// "0" on any fitting, its withdrawal keeps it.
bool changedAfterASend(const Fitting& f)
{
    return f.mark == QLatin1String("0") && !f.officeEdited;
}

// Of the withdrawn rows whose mark is one of those given, the last.
qint64 lastWithdrawn(const Elder& e, std::initializer_list<const char*> marks)
{
    qint64 last = 0;
    for (const Fitting& f : e.withdrawn)
        for (const char* m : marks)
            if (f.mark == QLatin1String(m))
                last = std::max(last, f.rowid);
    return last;
}

// Of an elder without a fitting marked passed on, the withdrawn row the
// nation still holds live (0: none), by the nation's last line of the elder.
qint64 withdrawalToTell(const Elder& e, NationalLine line)
{
    switch (line) {
    case NationalLine::Live:
        // Marked passed on, else left unmarked by an earlier import, else
        // kept "5" by an earlier build's withdrawal here.
        for (auto marks : {std::initializer_list<const char*>{"0", "1"}, {""}, {"5"}})
            if (const qint64 row = lastWithdrawn(e, marks))
                return row;
        return 0;
    case NationalLine::Withdrawn:
        return 0;
    case NationalLine::None:
        // A run's own mark: an earlier correction's "0" was left on rows
        // never passed on too.
        return lastWithdrawn(e, {"1"});
    }
    return 0;
}

bool asked(const Elder& e)
{
    return std::none_of(e.live.cbegin(), e.live.cend(), passedOn);
}

// What the settling writes.
struct Holdings {
    QVector<qint64> live;      // "1"
    QVector<qint64> withdrawn; // "0"
    QVector<qint64> unknown;   // "U"
    QVector<qint64> none;      // Null, where a row was undecided
    QSet<QString> waiting;     // elders whose withdrawals wait for the files
};

void settleElder(const QString& pid, const Elder& elder, const NationalFiles& files, bool filesCanTell,
                 Holdings& out)
{
    qint64 toTell = 0;
    QVector<qint64> heldLive;
    // "0" is left both by a correction here of a fitting never passed on
    // and by an earlier import of the unit's change to one passed on: only
    // the national files tell them apart.
    bool doubtful = false;
    if (!asked(elder)) {
        for (const Fitting& f : elder.live)
            if (passedOn(f))
                heldLive << f.rowid;
    } else {
        const auto named = files.last.constFind(pid);
        const bool known = files.allReadable() && named != files.last.cend();
        const NationalLine line = known ? *named : NationalLine::None;
        toTell = withdrawalToTell(elder, line);
        doubtful = !known && !toTell && !filesCanTell;
        // Without a withdrawal to tell, the nation's live line is the
        // live fitting's; where no file names the elder, a live fitting an
        // import changed after a send is still held.
        for (const Fitting& f : elder.live)
            if ((line == NationalLine::Live && !toTell) || (!known && changedAfterASend(f)))
                heldLive << f.rowid;
    }
    if (toTell)
        heldLive << toTell;
    for (const QVector<Fitting>* rows : {&elder.live, &elder.withdrawn})
        for (const Fitting& f : *rows) {
            if (!f.settled)
                continue;
            const bool withdrawn = rows == &elder.withdrawn;
            // Passed on, withdrawn and told.
            const bool told = withdrawn && f.mark == QLatin1String("5") && f.rowid != toTell;
            if (heldLive.contains(f.rowid)) {
                out.live << f.rowid;
            } else if (told) {
                out.withdrawn << f.rowid;
            } else if (doubtful && f.mark == QLatin1String("0")) {
                // A withdrawal waits. A live row goes as it is, and its
                // send records that the nation holds it; withdrawn first,
                // its withdrawal waits too. An empty mark was never passed
                // on.
                out.unknown << f.rowid;
                if (withdrawn)
                    out.waiting.insert(pid);
            } else if (f.undecided) {
                out.none << f.rowid;
            }
        }
}

QString idList(const QVector<qint64>& ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

bool hasColumn(const QSqlDatabase& control)
{
    return Db::exists(control, QStringLiteral("SELECT 1 FROM pragma_table_info('GeneralHistoryInsert') "
                                              "WHERE name = 'NationalHeld' COLLATE NOCASE"));
}

bool recorded(const QSqlDatabase& control)
{
    return Db::exists(control, QStringLiteral("SELECT 1 FROM StartupRepair WHERE Name = ?"), {kRepair});
}

// A national run marks what it sent "1" or "5", and an import leaves "0"
// on a fitting it changed after that; the office's own correction leaves
// its day too. Its withdrawal turns only a fitting's mark into "0", so a
// fitting the office withdrew without correcting it that shows "0" had
// gone to the nation. A folder without any of the office's national files
// where these show has lost them.
bool marksShowNationalRuns(const QSqlDatabase& control)
{
    return Db::exists(control, QStringLiteral("SELECT 1 FROM GeneralHistoryInsert WHERE FlagEdit IN ('1', '5') "
                                              "OR (FlagEdit = '0' AND OfficeEditDate IS NULL) "
                                              "OR (FlagEdit = '0' AND FlagDelete = '0' AND OfficeEditFields = 'FlagDelete') "
                                              "UNION ALL SELECT 1 FROM ToothExamination WHERE FlagEdit IN ('1', '5') "
                                              "UNION ALL SELECT 1 FROM GeneralHistory WHERE FlagEdit IN ('1', '5')"));
}

// The office's correction leaves "0" whether or not a national run had
// sent the fitting, and its withdrawal keeps it: with no file and no other
// mark, such a fitting may be one the nation holds.
bool marksMayHideARun(const QSqlDatabase& control)
{
    return Db::exists(control, QStringLiteral("SELECT 1 FROM GeneralHistoryInsert WHERE FlagEdit = '0' AND "
                                              "OfficeEditDate IS NOT NULL"));
}

// The days a national F2 was sent, as the rows it marked still show them
// (a run writes its day to EditDate); a row marked again since shows a
// later one.
QSet<QString> markedSendDays(const QSqlDatabase& control)
{
    QSet<QString> days;
    QSqlQuery q = Db::exec(control, QStringLiteral("SELECT DISTINCT replace(substr(EditDate, 1, 10), '-', '') FROM "
                                                   "GeneralHistoryInsert WHERE FlagEdit IN ('1', '5') AND "
                                                   "EditDate IS NOT NULL"));
    while (q.next())
        days.insert(q.value(0).toString());
    return days;
}

QString noticeOf(qint64 elders, const QString& historyFolder, const NationalFiles& files, bool filesLost,
                 const QStringList& missingDays, const QString& officeCode)
{
    QStringList why;
    if (!files.folderFound)
        why << QStringLiteral("- ไม่พบโฟลเดอร์ ") + historyFolder;
    for (const QString& name : files.cut)
        why << QStringLiteral("- แฟ้ม ") + name + QStringLiteral(" ไม่ครบ (ถูกตัดหรือเสียหาย ไม่มีบรรทัดสรุปท้ายแฟ้ม)");
    for (const NationalFiles::Foreign& f : files.foreign)
        why << QStringLiteral("- แฟ้ม ") + f.name + QStringLiteral(" เป็นแฟ้มของหน่วยงานรหัส ") + f.code
                + QStringLiteral(" ไม่ใช่ของหน่วยงานนี้ (") + officeCode.trimmed() + QLatin1Char(')');
    if (filesLost)
        why << QStringLiteral("- โฟลเดอร์ ") + historyFolder
                + QStringLiteral(" ไม่มีแฟ้มข้อมูลการใส่ฟัน (F2) ที่หน่วยงานนี้เคยส่งให้Olvaneเหลืออยู่เลย");
    for (const QString& day : missingDays)
        why << QStringLiteral("- ไม่พบแฟ้มข้อมูลการใส่ฟัน (F2) ที่ส่งให้Olvaneเมื่อวันที่ ") + day
                + QStringLiteral(" ในโฟลเดอร์ ") + historyFolder + QStringLiteral(" (อาจถูกลบหรือเปลี่ยนชื่อ)");
    if (why.isEmpty())
        why << QStringLiteral("- แฟ้มข้อมูลการใส่ฟัน (F2) ในโฟลเดอร์ ") + historyFolder
                + QStringLiteral(" ไม่มีข้อมูลของผู้สูงอายุที่ยกเลิกการใส่ฟันเหล่านี้ (ทะเบียนแก้ไข \"0\") "
                                 "แฟ้มที่เคยส่งอาจถูกลบหรือเปลี่ยนชื่อ");
    return QStringLiteral("โปรแกรมยังบอกไม่ได้ว่าOlvaneได้รับข้อมูลการใส่ฟันที่ยกเลิกแล้วของผู้สูงอายุ ")
        + QString::number(elders)
        + QStringLiteral(" ราย ไว้หรือไม่ จึงยังไม่ส่งข้อมูลการยกเลิกเหล่านี้ให้Olvane "
                         "(ข้อมูลการใส่ฟันใหม่ของผู้สูงอายุรายใดที่ต้องส่ง โปรแกรมจะส่งไปพร้อมข้อมูลการยกเลิกก่อนหน้า) "
                         "เนื่องจากอ่านแฟ้มที่เคยส่งให้Olvaneไม่ได้:\r\n")
        + why.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\nกรุณานำโฟลเดอร์หรือแฟ้มดังกล่าวกลับมาจากข้อมูลสำรองไว้ในโฟลเดอร์ ") + historyFolder
        + QStringLiteral(" (แฟ้มของหน่วยงานอื่นให้ย้ายออกไป) แล้วเปิดโปรแกรมใหม่หรือส่งออกข้อมูลให้Olvaneอีกครั้ง "
                         "โปรแกรมจะส่งข้อมูลที่รอไว้ให้เอง ข้อมูลไม่สูญหาย");
}

NationalSettling settleRows(const QSqlDatabase& control, const QString& historyFolder, const QString& officeCode)
{
    Db::Transaction transaction(control, Db::Transaction::Begin::Immediate);
    const bool columnMissing = !hasColumn(control);
    if (columnMissing)
        Db::exec(control, QStringLiteral("ALTER TABLE GeneralHistoryInsert ADD COLUMN NationalHeld TEXT"));
    // Not set up yet: whether it is an office is not known.
    if (officeCode.trimmed().isEmpty()) {
        transaction.commit();
        return {};
    }
    // Rows without the column hold no record, whatever was recorded of
    // the file before (a database put back from an earlier build's copy).
    // Where it is there, the build before recorded what the nation holds
    // of every row it sent, and what it decided stands.
    const bool firstTime = columnMissing;
    if (!recorded(control))
        Db::exec(control, QStringLiteral("INSERT INTO StartupRepair (Name, RunDate) VALUES (?, ?)"),
                 {kRepair, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    // At a unit the nation holds nothing of its rows.
    if (!::Installation::isOfficeCode(officeCode.trimmed())) {
        transaction.commit();
        return {};
    }

    // The first time every row; later the rows of the elders that wait.
    const QString waitingElders =
        firstTime ? QString()
                  : QStringLiteral(" WHERE PID IN (SELECT PID FROM GeneralHistoryInsert WHERE NationalHeld = %1)")
                        .arg(StoredMarks::sql(kUndecided));
    QHash<QString, Elder> elders;
    QSqlQuery q = Db::exec(control, QStringLiteral("SELECT rowid, PID, FlagDelete, trim(ifnull(FlagEdit, '')), "
                                                   "NationalHeld, OfficeEditDate IS NOT NULL FROM GeneralHistoryInsert%1 "
                                                   "ORDER BY rowid")
                                        .arg(waitingElders));
    while (q.next()) {
        Elder& elder = elders[q.value(1).toString()];
        const QVariant held = q.value(4);
        Fitting f{q.value(0).toLongLong(), q.value(3).toString(), held.toString() == kUndecided, false,
                  q.value(5).toBool()};
        // The first time every row, later only one that waits.
        f.settled = f.undecided || firstTime;
        (q.value(2).toString() == QLatin1String("1") ? elder.live : elder.withdrawn).append(f);
    }
    // The files are asked only of elders whose marks cannot tell.
    QSet<QString> wanted;
    for (auto it = elders.cbegin(); it != elders.cend(); ++it)
        if (asked(*it))
            wanted.insert(it.key());
    NationalFiles files;
    files.folderFound = true;
    bool filesLost = false;
    bool neverSent = false;
    bool runMayBeHidden = false;
    bool everySendThere = false;
    QStringList missingDays; // of sends the marks show, without their file
    if (!wanted.isEmpty()) {
        files = readNationalFiles(historyFolder, officeCode, wanted);
        const bool runsMarked = marksShowNationalRuns(control);
        filesLost = files.allReadable() && files.own.isEmpty() && runsMarked;
        runMayBeHidden = !runsMarked && marksMayHideARun(control);
        // No national file and no mark of a national run: the office never
        // sent, and no lost file can name anyone, whatever the folder holds.
        neverSent = files.own.isEmpty() && files.cut.isEmpty() && !runsMarked && !runMayBeHidden;
        // Every send the marks show has its file there.
        if (files.allReadable() && !files.own.isEmpty()) {
            QStringList days = markedSendDays(control).values();
            std::sort(days.begin(), days.end());
            for (const QString& day : days)
                if (!files.ownDays.contains(day))
                    missingDays << ThaiDate::shortDate(QDate::fromString(day, QStringLiteral("yyyyMMdd")));
            everySendThere = missingDays.isEmpty();
        }
    }
    // An elder no whole file names was never passed on, as long as the
    // folder is whole and holds every send the marks show (an empty one
    // none, and no correction here that may hide one), or the office never
    // sent. Once a withdrawal waits, the sends since are this build's
    // and mark over the lost ones: only a file that names the elder tells.
    const bool filesCanTell = firstTime
        && ((files.allReadable() && !filesLost && (files.own.isEmpty() ? !runMayBeHidden : everySendThere)) || neverSent);

    Holdings out;
    for (auto it = elders.cbegin(); it != elders.cend(); ++it)
        settleElder(it.key(), *it, files, filesCanTell, out);
    const QString set = QStringLiteral("UPDATE GeneralHistoryInsert SET NationalHeld = ? "
                                       "WHERE rowid IN (SELECT value FROM json_each(?))");
    Db::exec(control, set, {QStringLiteral("1"), idList(out.live)});
    Db::exec(control, set, {QStringLiteral("0"), idList(out.withdrawn)});
    Db::exec(control, set, {kUndecided, idList(out.unknown)});
    Db::exec(control, set, {QVariant(), idList(out.none)});
    transaction.commit();

    NationalSettling result;
    result.undecided = out.waiting.size();
    if (result.undecided)
        result.notice = noticeOf(result.undecided, historyFolder, files, filesLost, missingDays, officeCode);
    return result;
}

} // namespace

NationalSettling settleNationalHoldings(const QSqlDatabase& control, const QString& historyFolder,
                                        const QString& officeCode)
{
    // Most calls find the work done and nothing waiting.
    const bool hadColumn = hasColumn(control);
    if (hadColumn && recorded(control) && !anyUndecided(control))
        return {};
    const NationalSettling settled = settleRows(control, historyFolder, officeCode);
    // The index of the undecided rows, which the start could not make
    // before the column was there.
    if (!hadColumn) {
        try {
            ShippedSchema::createMissing(control, ShippedSchema::script(QStringLiteral("SystemControl")));
        } catch (const Db::Error&) {
            // The next start makes it; until then the look finds the rows all the same.
        }
    }
    return settled;
}

QString installationCode(const QSqlDatabase& config)
{
    const auto code = Db::scalar(config, QStringLiteral("SELECT Cup_Code FROM InitialSetup ORDER BY rowid LIMIT 1"));
    return code && !code->isNull() ? code->toString() : QString();
}

QStringList settleNationalHoldingsAtStart()
{
    try {
        const NationalSettling settled =
            settleNationalHoldings(Db::connection(SystemControlConnection), ElderlyExport::historyFolder(),
                                   installationCode(Db::connection(SystemConfigConnection)));
        return settled.notice.isEmpty() ? QStringList() : QStringList{startNotice(settled.notice)};
    } catch (const Db::Error& e) {
        // Rolled back, nothing recorded: the next start or send tries again.
        const QString stopped = QStringLiteral("โปรแกรมตรวจข้อมูลการใส่ฟันที่ส่งให้Olvaneแล้วไม่สำเร็จ");
        const QString nothingDone = QStringLiteral("ยังไม่มีข้อมูลใดเปลี่ยนแปลง ข้อมูลไม่สูญหาย");
        const QString told = Db::faultInUserWords(
            e, stopped, nothingDone, QStringLiteral("เปิดโปรแกรมใหม่ (โปรแกรมจะตรวจอีกครั้งก่อนส่งข้อมูลให้Olvaneด้วย)"));
        if (!told.isEmpty())
            return {told};
        return {stopped + QStringLiteral(" เนื่องจาก ") + e.message() + QStringLiteral("\r\n") + nothingDone
                + QStringLiteral(" โปรแกรมจะตรวจอีกครั้งเมื่อเปิดโปรแกรมครั้งต่อไปและก่อนส่งข้อมูลให้Olvane")};
    }
}

bool anyUndecided(const QSqlDatabase& control)
{
    // The mark written in the text, as the partial index on it names it:
    // a bound value would not find that index.
    static const QString sql = QStringLiteral("SELECT 1 FROM GeneralHistoryInsert WHERE NationalHeld = %1 LIMIT 1")
                                   .arg(StoredMarks::sql(kUndecided));
    return Db::exists(control, sql);
}

qint64 decideUndecided(const QSqlDatabase& control, NationalDecision decision)
{
    Db::Transaction transaction(control, Db::Transaction::Begin::Immediate);
    const QString undecided = StoredMarks::sql(kUndecided);
    const qint64 elders =
        Db::scalar(control, QStringLiteral("SELECT count(DISTINCT PID) FROM GeneralHistoryInsert WHERE NationalHeld = %1")
                                .arg(undecided))
            ->toLongLong();
    // Held: the nation holds the withdrawn fitting live, and the next send
    // tells it once (officeWithdrawalsToTell). A live row goes with the
    // next send either way, which records what the nation then holds.
    QVariant held;
    switch (decision) {
    case NationalDecision::Held:
        held = StoredMarks::NationalHeld::live();
        break;
    case NationalDecision::NeverHeld:
        break;
    }
    Db::exec(control,
             QStringLiteral("UPDATE GeneralHistoryInsert SET NationalHeld = CASE WHEN ifnull(FlagDelete, '') <> %1 "
                            "THEN ? END WHERE NationalHeld = %2")
                 .arg(StoredMarks::sql(StoredMarks::FlagDelete::live()), undecided),
             {held});
    transaction.commit();
    return elders;
}

QString startNotice(const QString& notice)
{
    return notice
        + QStringLiteral("\r\nหากไม่มีข้อมูลสำรอง ท่านตัดสินเองได้เมื่อส่งออกข้อมูลที่เมนู ผู้สูงอายุ > "
                         "ส่งออกข้อมูลการตรวจเชิงรุกให้Olvane");
}

QString decisionQuestion(const QString& notice)
{
    return notice
        + QStringLiteral("\r\n\r\nหากไม่มีข้อมูลสำรอง ท่านตัดสินเองได้ในการส่งครั้งนี้:\r\n"
                         "- กด Yes หากOlvaneได้รับข้อมูลการใส่ฟันเหล่านี้ไว้แล้ว โปรแกรมจะส่งข้อมูลการยกเลิกไปครั้งเดียว\r\n"
                         "- กด No หากOlvaneไม่เคยได้รับข้อมูลการใส่ฟันเหล่านี้ โปรแกรมจะไม่ส่งข้อมูลการยกเลิก\r\n"
                         "- กด Cancel เพื่อรอนำแฟ้มกลับมาจากข้อมูลสำรองก่อน");
}

QString undecidedWithdrawalsBefore(const QString& going)
{
    return QStringLiteral("(NationalHeld = %1 AND ifnull(FlagDelete, '') <> %2 AND PID IN "
                          "(SELECT PID FROM GeneralHistoryInsert WHERE %3))")
        .arg(StoredMarks::sql(kUndecided), StoredMarks::sql(StoredMarks::FlagDelete::live()), going);
}

} // namespace exchange
