#include "exchange/UnitFileImport.h"

#include "exchange/ImportCutters.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportF1File.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/ImportLineReader.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "platform/StagedFile.h"
#include "platform/ThaiDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <memory>
#include <vector>

namespace exchange {

ImportError::ImportError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void ImportReader::cut(QStringView line, QVector<QString>& fields) const
{
    cutFields(line, fields);
}

QString ImportReader::refusedNote(const QVector<QString>& fields) const
{
    return fields.value(0);
}

QString importLogUnitCode(const QString& fileName)
{
    if (fileName.size() >= 12)
        return fileName.mid(7, 5);
    return fileName.right(5);
}

int layoutForFieldCount(const QVector<ImportLayout>& layouts, qsizetype fieldCount)
{
    for (int l = 0; l < layouts.size(); ++l)
        if (fieldCount >= layouts[l].minFields && fieldCount <= layouts[l].maxFields)
            return l;
    return -1;
}

bool isSkippedLine(ImportReaderInfo::SkipRule rule, QStringView line)
{
    if (isBlankLine(line))
        return true;
    if (rule == ImportReaderInfo::SkipRule::D)
        return line.front() == u'D' || line.front() == u'ส';
    return line.front() == u'F' || line.startsWith(u"ส่งข้อ");
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString bracket(const QString& column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

void bind(Db::NativeStatement& st, int index, const ImportValue& v)
{
    switch (v.kind) {
    case ImportValue::Kind::Null:
        st.bindNull(index);
        break;
    case ImportValue::Kind::Text:
        st.bindText(index, v.text);
        break;
    case ImportValue::Kind::Integer:
        st.bindInt(index, v.number);
        break;
    }
}

const QString& fieldAt(const QVector<QString>& fields, int i)
{
    static const QString none;
    return i < fields.size() ? fields[i] : none;
}

void bindVariant(Db::NativeStatement& st, int index, const QVariant& v)
{
    if (v.isNull())
        st.bindNull(index);
    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        st.bindInt(index, v.toLongLong());
    else
        st.bindText(index, v.toString());
}

// Each column's default as its table declares it (none: Null), by the
// column's name in lower case.
QHash<QString, QVariant> columnDefaults(const QSqlDatabase& db, const QString& table)
{
    QHash<QString, QVariant> out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return out;
    while (q.next()) {
        if (q.value(4).isNull())
            continue;
        // The expression comes from the shipped schema, not from a file.
        QSqlQuery v(db);
        if (v.exec(QStringLiteral("SELECT ") + q.value(4).toString()) && v.next())
            out.insert(q.value(1).toString().toLower(), v.value(0));
    }
    return out;
}

// A line whose values do not fit its layout is refused with its reason;
// a file with more than a few such lines is damaged and refused whole.
void refuseDamagedLine(ImportOutcome& out, QVector<qint64>& damaged, qint64 line, const LineFault& fault,
                       const QString& fileName)
{
    ++out.malformed;
    ++out.refused;
    out.refusedNotes << lineFaultNote(line, fault);
    damaged << line;
    if (damaged.size() > kMostDamagedLines)
        throw ImportError(damagedFileMessage(fileName, damaged));
}

// A reader that passes over a refused row goes on only while the file's
// transaction stands: rows stored after a rollback would be a part of a
// file, logged as none of it.
void throwIfTransactionLost(const Db::NativeStatement& st, const Db::Error& e)
{
    // A full or unwritable disk refuses every row that follows: the file
    // is not imported, and the user is told why.
    if (e.diskFault())
        throw e;
    if (!st.inTransaction())
        throw ImportError(QStringLiteral("ฐานข้อมูลไม่สามารถบันทึกข้อมูลต่อได้ "
                                         "ระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม\r\n")
                          + e.message());
}

// The version a row gets from a file whose header names no day: it orders
// against none.
const QString kUnknownVersion = QStringLiteral("?");

// The held row of a line's record that the import decides about.
struct HeldRow {
    qint64 rowid = 0;
    bool live = false;
    bool withdrawn = false;
    bool corrected = false;
    QString grade;
    QString officeFields;
    QString unit;
    QString year;
    QString version;
};

// A held value as the line's converted value reads (Null: empty).
QString heldText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

const QString kNotImported = QStringLiteral("\r\nระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม");

// The folders the readers archive into.
const char* const kArchiveFolders[] = {"ImportHistory", "ImportDentureHistory"};

QString stagingPath(const QString& finalPath)
{
    return finalPath + StagedFile::suffix();
}

// A copy that is on disk when it returns, so that a commit after it never
// stands for a copy a power cut could still take back. The copy has bytes
// of its own: a second name of the imported file would take whatever is
// later written into that file (a unit's next send copied over it) and
// then stand for the file that was imported.
bool copyToDisk(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    StagedFile target(to.chopped(StagedFile::suffix().size()));
    if (!target.open())
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(chunk.data(), chunk.size());
        if (got < 0 || (got > 0 && !target.write(QByteArrayView(chunk.constData(), got)))) {
            target.discard();
            return false;
        }
        if (got == 0)
            break;
    }
    if (!target.finish()) {
        target.discard();
        return false;
    }
    return true;
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 20);
        if (x.isEmpty() || x != fb.read(x.size()))
            return false;
    }
    return true;
}

// The archive copy of one committed import takes its final name (another
// one when a file took that name meanwhile: an archived file is never
// replaced); the imported file goes when it is still there and the same.
// Returns the copy's path, or empty when it is gone.
QString finishCopy(const QString& programFolder, const QString& archiveFile, const QString& sourceFile,
                   bool checkSource)
{
    QString finalPath = QDir(programFolder).filePath(archiveFile);
    const QString staged = stagingPath(finalPath);
    const QFileInfo info(finalPath);
    if (QFileInfo::exists(staged)) {
        if (QFileInfo::exists(finalPath))
            finalPath = info.dir().filePath(UnitFileImport::archiveName(info.absolutePath(), info.fileName()));
        QFile copy(staged);
        if (!copy.rename(finalPath))
            throw Db::Error(QStringLiteral("เปลี่ยนชื่อแฟ้ม %1 เป็น %2 ไม่ได้ (%3)")
                                .arg(QDir::toNativeSeparators(staged), QFileInfo(finalPath).fileName(),
                                     copy.errorString()));
    } else if (!QFileInfo::exists(finalPath)) {
        return {};
    }
    if (!sourceFile.isEmpty() && QFileInfo::exists(sourceFile) && (!checkSource || sameBytes(sourceFile, finalPath)))
        QFile::remove(sourceFile);
    return finalPath;
}

// SystemConfig attached to another connection for the time of one
// import, so that rows of SystemControl, the log row and the archive
// copy's record commit as one.
class AttachedConfig {
public:
    AttachedConfig(const QSqlDatabase& target, const QSqlDatabase& config)
        : m_target(target)
    {
        if (target.connectionName() == config.connectionName())
            return;
        // One an earlier import could not detach is let go first.
        Db::tryExec(target, QStringLiteral("DETACH DATABASE importlog"));
        Db::exec(target, QStringLiteral("ATTACH DATABASE ? AS importlog"), {config.databaseName()});
        m_attached = true;
        Db::exec(target, QStringLiteral("PRAGMA importlog.synchronous=FULL"));
    }
    ~AttachedConfig()
    {
        if (m_attached)
            Db::tryExec(m_target, QStringLiteral("DETACH DATABASE importlog"));
    }
    AttachedConfig(const AttachedConfig&) = delete;
    AttachedConfig& operator=(const AttachedConfig&) = delete;

    // The prefix of SystemConfig's tables in the target's statements.
    QString schema() const { return m_attached ? QStringLiteral("importlog.") : QString(); }

private:
    QSqlDatabase m_target;
    bool m_attached = false;
};

} // namespace

qint64 trailerCount(QStringView line, const QString& words)
{
    if (!line.startsWith(words))
        return -1;
    QStringView rest = line.mid(words.size());
    while (rest.endsWith(u' '))
        rest.chop(1);
    if (!rest.endsWith(u" ราย"))
        return -1;
    rest.chop(4);
    qint64 n = 0;
    if (rest.isEmpty() || rest.size() > 15)
        return -1;
    for (QChar c : rest) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

int finishImportArchives(const QString& programFolder, const QSqlDatabase& systemConfig, ArchiveFinishReport* report)
{
    int finished = 0;
    QStringList stillStaged;
    const auto pending = Db::rows(systemConfig, QStringLiteral("SELECT Counter, ArchiveFile, SourceFile FROM "
                                                               "ImportArchiveCopy ORDER BY Counter"));
    for (const QSqlRecord& r : pending) {
        const QString archiveFile = r.value(1).toString();
        try {
            const QString sourceFile = r.value(2).toString();
            const QString done = finishCopy(programFolder, archiveFile, sourceFile, true);
            if (!done.isEmpty())
                StagedFile::syncFolder(QFileInfo(done).absolutePath());
            Db::exec(systemConfig, QStringLiteral("DELETE FROM ImportArchiveCopy WHERE Counter = ?"), {r.value(0)});
            ++finished;
            if (report)
                report->finished.append({done, sourceFile, !sourceFile.isEmpty() && !QFileInfo::exists(sourceFile)});
        } catch (const Db::Error& e) {
            // Tried again next time; its copy is no leftover.
            stillStaged << QDir::cleanPath(stagingPath(QDir(programFolder).filePath(archiveFile)));
            if (report)
                report->stuck.append({r.value(2).toString(), e.message()});
        }
    }
    for (const char* name : kArchiveFolders) {
        const QDir dir(QDir(programFolder).filePath(QLatin1String(name)));
        for (const QString& file : dir.entryList({QLatin1Char('*') + StagedFile::suffix()}, QDir::Files | QDir::Hidden))
            if (!stillStaged.contains(QDir::cleanPath(dir.filePath(file))))
                QFile::remove(dir.filePath(file));
    }
    return finished;
}

UnitFileImport::UnitFileImport(const ImportReader& reader, QSqlDatabase systemConfig, QSqlDatabase systemControl)
    : m_reader(reader)
    , m_config(std::move(systemConfig))
    , m_control(std::move(systemControl))
{
}

QString UnitFileImport::lookupSql(const ImportReaderInfo& info)
{
    // Numbered parameters: a column compared only when given uses its
    // value twice.
    QStringList where;
    int n = 0;
    for (const QString& k : info.keyColumns)
        where << QStringLiteral("%1 = ?%2").arg(bracket(k)).arg(++n);
    for (const QString& k : info.keyColumnsWhenGiven)
        where << QStringLiteral("(coalesce(?%2, '') = '' OR %1 = ?%2)").arg(bracket(k)).arg(++n);
    if (info.chartOfGrade) {
        // The grade ('' when not known yet) and the examination day: a
        // chart of that grade, or one without a grade (stored before
        // charts kept theirs) of that day; without a grade, any chart of
        // that day.
        const int grade = ++n;
        const int day = ++n;
        where << QStringLiteral("(CASE WHEN ?%1 = '' THEN ExamDate IS ?%2 ELSE SchoolClass = ?%1 OR "
                                "(coalesce(SchoolClass, '') = '' AND ExamDate IS ?%2) END)")
                     .arg(grade)
                     .arg(day);
    }
    const QString condition = where.join(QStringLiteral(" AND "));
    if (info.onHeld != ImportReaderInfo::OnHeld::Refuse) {
        const auto flag = [](const QString& condition) {
            return condition.isEmpty() ? QStringLiteral("0") : QStringLiteral("COALESCE(%1, 0)").arg(condition);
        };
        const auto column = [](const QString& name) { return name.isEmpty() ? QStringLiteral("NULL") : bracket(name); };
        // Every row of the key (few: one, seldom two), in no order: the
        // import picks the row, so that no look-up sorts.
        // 0 rowid, 1 withdrawn, 2 grade, 3 corrected, 4 the office's
        // columns, 5 unit, 6 year, 7 version, 8 live.
        return QStringLiteral("SELECT rowid, %1, %2, %3, coalesce(OfficeEditFields, ''), %4, %5, %6, %7 FROM %8 WHERE %9")
            .arg(flag(info.officeWithdrawn), column(info.gradeColumn), flag(info.officeCorrected),
                 column(info.unitColumn), column(info.yearColumn), column(info.versionColumn),
                 info.liveColumn.isEmpty() ? QStringLiteral("0")
                                           : QStringLiteral("COALESCE(%1 = '1', 0)").arg(bracket(info.liveColumn)),
                 info.table, condition);
    }
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(info.table, condition);
}

QString UnitFileImport::insertSql(const ImportReaderInfo& info, const ImportLayout& layout)
{
    QStringList columns;
    for (const ImportColumn& c : layout.columns)
        columns << bracket(c.column);
    if (!info.yearColumn.isEmpty())
        columns << bracket(info.yearColumn);
    if (info.chartOfGrade)
        columns << QStringLiteral("SchoolClass");
    if (info.onHeld != ImportReaderInfo::OnHeld::Refuse)
        columns << bracket(info.versionColumn);
    QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(info.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString UnitFileImport::rewriteSql(const ImportReaderInfo& info, const ImportLayout& layout, bool newExamination)
{
    QStringList sets;
    for (const ImportColumn& c : layout.columns)
        sets << (c.onlyWhenNotEmpty ? QStringLiteral("%1 = COALESCE(?, %1)") : QStringLiteral("%1 = ?"))
                    .arg(bracket(c.column));
    if (!info.yearColumn.isEmpty())
        sets << bracket(info.yearColumn) + QStringLiteral(" = ?");
    sets << bracket(info.versionColumn) + QStringLiteral(" = ?");
    // Last, so that it wins over a file's value for the same column.
    if (!info.reopen.isEmpty())
        sets << info.reopen;
    if (newExamination && !info.newExamination.isEmpty())
        sets << info.newExamination;
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(info.table, sets.join(QStringLiteral(", ")));
}

QString UnitFileImport::heldValuesSql(const ImportReaderInfo& info, const ImportLayout& layout)
{
    QStringList columns;
    for (const ImportColumn& c : layout.columns)
        columns << bracket(c.column);
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns.join(QStringLiteral(", ")), info.table);
}

QString UnitFileImport::summaryText(const ImportReaderInfo& info, qint64 added, qint64 refused, qint64 rewritten,
                                    qint64 kept, qint64 merged)
{
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    QString text = info.heading + blanks(25) + kCrLf + blanks(info.b1) + QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น ")
        + QString::number(added + refused + rewritten + kept + merged) + info.unitWord + kCrLf + blanks(info.b2)
        + QStringLiteral("ข้อมูลใช้ได้จำนวน ") + QString::number(added) + info.unitWord + kCrLf + blanks(info.b3)
        + info.refusedLabel + QString::number(refused) + info.unitWord;
    if (rewritten != 0)
        text += kCrLf + blanks(info.b3) + QStringLiteral("ปรับปรุงข้อมูลเดิมตามแฟ้มจำนวน ") + QString::number(rewritten)
            + info.unitWord;
    if (merged != 0)
        text += kCrLf + blanks(info.b3) + QStringLiteral("ปรับปรุงตามแฟ้มโดยคงค่าที่ สสจ. แก้ไขไว้ ")
            + QString::number(merged) + info.unitWord;
    if (kept != 0)
        text += kCrLf + blanks(info.b3) + QStringLiteral("คงข้อมูลที่ สสจ. แก้ไขหรือยกเลิกไว้ ") + QString::number(kept)
            + info.unitWord;
    if (info.skipRule == ImportReaderInfo::SkipRule::F)
        text += kCrLf + QStringLiteral(" ") + kCrLf
            + QStringLiteral(" หมายเหตุ: ข้อมูลที่ใช้ไม่ได้เนื่องจากซ้ำกับข้อมูลที่มีอยู่แล้วในฐานข้อมูล "
                             "ซึ่งหน่วยบริการอาจจะส่งมาแล้วก่อนหน้านี้")
            + blanks(15);
    return text;
}

QString UnitFileImport::keptNote(const QString& note)
{
    return importNote(note, ImportReason::OfficeWithdrew);
}

QString UnitFileImport::copyMessageText(const QString& copyPath)
{
    return QStringLiteral("ระบบทำสำเนาแฟ้มข้อมูลที่ท่านนำเข้าไปยัง ") + kCrLf + QDir::toNativeSeparators(copyPath)
        + QStringLiteral(" เรียบร้อยแล้ว       ");
}

QString UnitFileImport::archiveName(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    // A copy under its temporary name holds its name too.
    const auto taken = [&dir](const QString& name) {
        return QFileInfo::exists(dir.filePath(name)) || QFileInfo::exists(stagingPath(dir.filePath(name)));
    };
    if (!taken(fileName))
        return fileName;
    // The kind stays last, so that the copy still reads as its kind.
    const qsizetype at = qMax<qsizetype>(0, fileName.size() - 2);
    for (int n = 1;; ++n) {
        const QString candidate = fileName.left(at) + QLatin1Char('_') + QString::number(n) + fileName.mid(at);
        if (!taken(candidate))
            return candidate;
    }
}

QString UnitFileImport::otherLineEndsMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 ขึ้นบรรทัดใหม่ไม่เหมือนแฟ้มที่โปรแกรมสร้าง "
                          "(แต่ละบรรทัดของแฟ้มข้อมูลต้องจบด้วย CR LF) "
                          "แฟ้มอาจถูกเปิดแก้ไขหรือแปลงด้วยโปรแกรมอื่น กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

QString UnitFileImport::tooLongLineMessage(const QString& fileName, qint64 line)
{
    return QStringLiteral("แฟ้มข้อมูล %1 บรรทัดที่ %2 ยาวเกินกว่าข้อมูลหนึ่งรายการ แฟ้มนี้ไม่ใช่แฟ้มข้อมูลที่โปรแกรมสร้าง")
               .arg(fileName)
               .arg(line)
        + kNotImported;
}

QString UnitFileImport::utf8Message(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 บันทึกด้วยรหัสอักขระ UTF-8 ไม่ใช่รหัสภาษาไทย (Windows-874 หรือ code page 874) "
                          "ของแฟ้มที่โปรแกรมสร้าง หากนำเข้า ชื่อและข้อความภาษาไทยจะอ่านไม่ออก "
                          "กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

QString UnitFileImport::otherCodingMessage(const QString& fileName, ImportLineReader::Coding coding)
{
    if (coding == ImportLineReader::Coding::NulByte)
        return nulByteMessage(fileName);
    return coding == ImportLineReader::Coding::Utf16 ? utf16Message(fileName) : utf8Message(fileName);
}

QString UnitFileImport::nulByteMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 มีอักขระรหัส 0 (NUL) ซึ่งแฟ้มข้อความภาษาไทย (Windows-874 หรือ code page 874) "
                          "ที่โปรแกรมสร้างไม่มี แฟ้มอาจเสียหายหรือบันทึกด้วยรหัสอักขระอื่น "
                          "กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

QString UnitFileImport::utf16Message(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 บันทึกด้วยรหัสอักขระ UTF-16 (Unicode) ไม่ใช่รหัสภาษาไทย "
                          "(Windows-874 หรือ code page 874) ของแฟ้มที่โปรแกรมสร้าง "
                          "แฟ้มอาจถูกเปิดแล้วบันทึกด้วยโปรแกรมอื่น กรุณาขอแฟ้มเดิมจากหน่วยบริการ")
               .arg(fileName)
        + kNotImported;
}

QString UnitFileImport::databaseFaultMessage(const QString& fileName, const Db::Error& e)
{
    if (e.diskFull())
        return QStringLiteral("พื้นที่ว่างบนดิสก์ไม่พอสำหรับบันทึกข้อมูลจากแฟ้มข้อมูล %1 (ดิสก์หรือฐานข้อมูลเต็ม)\r\n"
                              "กรุณาลบหรือย้ายแฟ้มที่ไม่ใช้แล้วออกจากดิสก์ที่เก็บโปรแกรม ให้มีที่ว่างมากกว่าขนาดของแฟ้มนี้หลายเท่า "
                              "แล้วจึงนำเข้าแฟ้มนี้อีกครั้ง")
                   .arg(fileName)
            + kNotImported;
    if (e.readOnly())
        return QStringLiteral("ฐานข้อมูลของโปรแกรมหรือโฟลเดอร์ที่เก็บฐานข้อมูลถูกตั้งให้อ่านได้อย่างเดียว "
                              "จึงบันทึกข้อมูลจากแฟ้มข้อมูล %1 ไม่ได้\r\n"
                              "กรุณาให้ผู้ดูแลเครื่องยกเลิกการตั้งค่าอ่านอย่างเดียว แล้วจึงนำเข้าแฟ้มนี้อีกครั้ง")
                   .arg(fileName)
            + kNotImported;
    // The database's own words, without the statement that follows them.
    return QStringLiteral("บันทึกข้อมูลจากแฟ้มข้อมูล %1 ลงฐานข้อมูลไม่ได้ (%2)")
               .arg(fileName, e.message().section(kCrLf, 0, 0))
        + kNotImported;
}

QString UnitFileImport::noTrailerMessage(const QString& fileName)
{
    return QStringLiteral("แฟ้มข้อมูล %1 ไม่มีบรรทัดสรุปจำนวนข้อมูลท้ายแฟ้ม (ส่งข้อมูลรวมทั้งสิ้น ... ราย) "
                          "แฟ้มอาจถูกตัดสั้นหรือส่งออกไม่สำเร็จ กรุณาให้หน่วยบริการส่งออกแฟ้มนี้ใหม่")
               .arg(fileName)
        + kNotImported;
}

QString UnitFileImport::trailerCountMessage(const QString& fileName, qint64 stated, qint64 read)
{
    return QStringLiteral("แฟ้มข้อมูล %1 แจ้งจำนวนข้อมูลท้ายแฟ้มไว้ %2 ราย แต่มีข้อมูลในแฟ้ม %3 ราย "
                          "แฟ้มไม่สมบูรณ์ กรุณาให้หน่วยบริการส่งออกแฟ้มนี้ใหม่")
               .arg(fileName)
               .arg(stated)
               .arg(read)
        + kNotImported;
}

QString UnitFileImport::importedBeforeMessage(const QString& fileName, const QString& copyPath, const QString& when)
{
    return QStringLiteral("แฟ้มข้อมูล %1 นำเข้าไปแล้ว%2 แต่โปรแกรมปิดลงก่อนย้ายแฟ้มไปเก็บ "
                          "ครั้งนี้ระบบจึงไม่ได้นำเข้าซ้ำ และย้ายแฟ้มไปไว้ที่ ")
               .arg(fileName, when.isEmpty() ? QString() : QLatin1Char(' ') + when)
        + kCrLf + QDir::toNativeSeparators(copyPath) + QStringLiteral(" เรียบร้อยแล้ว");
}

QString UnitFileImport::sourceStayedMessage(const QString& fileName, const QString& sourcePath)
{
    return QStringLiteral("ระบบนำเข้าข้อมูลจากแฟ้มข้อมูล %1 เรียบร้อยแล้ว แต่ลบแฟ้มออกจากที่เดิมไม่ได้ "
                          "(โฟลเดอร์หรือแฟลชไดรฟ์ที่เก็บแฟ้มอาจถูกตั้งให้อ่านได้อย่างเดียว)\r\n%2\r\n"
                          "แฟ้มนี้นำเข้าแล้ว กรุณาอย่านำเข้าซ้ำ และลบแฟ้มนี้เองหรือย้ายไปเก็บที่อื่น "
                          "เมื่อยกเลิกการตั้งค่าอ่านอย่างเดียวแล้ว")
        .arg(fileName, QDir::toNativeSeparators(sourcePath));
}

QString UnitFileImport::importedNotArchivedMessage(const QString& fileName, const QString& why)
{
    return QStringLiteral("แฟ้มข้อมูล %1 นำเข้าไปแล้ว แต่ระบบยังย้ายสำเนาแฟ้มไปเก็บไม่ได้: %2\r\n"
                          "ครั้งนี้ระบบจึงไม่ได้นำเข้าซ้ำ แฟ้มยังอยู่ที่เดิม "
                          "เมื่อแก้ไขสาเหตุแล้ว ระบบจะย้ายแฟ้มให้เองเมื่อเปิดโปรแกรมหรือนำเข้าครั้งต่อไป")
        .arg(fileName, why);
}

ImportOutcome UnitFileImport::run(const ImportRequest& request)
{
    const ImportReaderInfo& info = m_reader.info();
    const QVector<ImportLayout>& layouts = m_reader.layouts();
    const bool fFile = info.skipRule == ImportReaderInfo::SkipRule::F;
    const QString unitCode = importLogUnitCode(request.fileName);

    const QString archiveFolder = QDir(request.programFolder).filePath(info.archiveFolder);
    if (!QFileInfo(archiveFolder).isDir())
        throw ImportError(QStringLiteral("ไม่พบโฟลเดอร์ %1\r\nกรุณาสร้างโฟลเดอร์นี้ก่อน แล้วจึงนำเข้าข้อมูลอีกครั้ง")
                              .arg(QDir::toNativeSeparators(archiveFolder)));

    QFile file(request.path);
    if (request.path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("ไม่สามารถเปิดแฟ้มข้อมูล %1 ได้\r\n"
                                         "แฟ้มนี้อาจนำเข้าไปแล้ว (แฟ้มที่นำเข้าแล้วย้ายไปอยู่ในโฟลเดอร์ %2) "
                                         "หรือถูกย้ายไปที่อื่น")
                              .arg(QDir::toNativeSeparators(request.path), info.archiveFolder));

    // An import that ended between its commit and its copy's rename is
    // finished first: the names it holds are then free or final.
    const QString sourceFile = QFileInfo(request.path).absoluteFilePath();
    ArchiveFinishReport finishing;
    finishImportArchives(request.programFolder, m_config, &finishing);
    // That import may be of this very file: its rows are in already.
    for (const ArchiveFinishReport::Stuck& stuck : finishing.stuck)
        if (stuck.sourceFile == sourceFile)
            throw ImportError(importedNotArchivedMessage(request.fileName, stuck.why));
    for (const ArchiveFinishReport::Finished& done : finishing.finished) {
        // The imported file itself, gone now or kept where it cannot be
        // removed; a file of other bytes under its name is a new one.
        if (done.sourceFile != sourceFile
            || !(done.sourceRemoved || (!done.archivePath.isEmpty() && sameBytes(sourceFile, done.archivePath))))
            continue;
        file.close();
        ImportOutcome out;
        out.fFile = fFile;
        out.errorCaption = info.errorCaption;
        out.archivedPath = done.archivePath;
        out.sourceRemoved = done.sourceRemoved;
        if (!done.sourceRemoved)
            out.sourceStayedMessage = sourceStayedMessage(request.fileName, sourceFile);
        const QList<QSqlRecord> logged = Db::rows(m_config,
                                                  QStringLiteral("SELECT TotalA, TotalC, ImportDate FROM ImportSummary "
                                                                 "WHERE FileName = ? ORDER BY rowid DESC LIMIT 1"),
                                                  {request.fileName});
        out.copyMessage = importedBeforeMessage(
            request.fileName, done.archivePath,
            logged.isEmpty() ? QString()
                             : QStringLiteral("เมื่อ %1 (ผ่าน A %2 ติด C %3)")
                                   .arg(ThaiDate::longDate(ThaiDate::fromStorage(logged[0].value(2)).date()))
                                   .arg(logged[0].value(0).toLongLong())
                                   .arg(logged[0].value(1).toLongLong()));
        return out;
    }

    // Where each key column stands in each layout.
    const QStringList lookupColumns = info.keyColumns + info.keyColumnsWhenGiven;
    std::vector<std::vector<int>> keyAt(layouts.size());
    for (int l = 0; l < layouts.size(); ++l)
        for (const QString& k : lookupColumns)
            for (int i = 0; i < layouts[l].columns.size(); ++i)
                if (layouts[l].columns[i].column == k)
                    keyAt[l].push_back(i);
    // The pupil, the examination day and the grade of a line, where the
    // reader asks for them (-1: none).
    const auto columnAt = [&layouts](int l, const QString& name) {
        for (int i = 0; i < layouts[l].columns.size(); ++i)
            if (!name.isEmpty() && layouts[l].columns[i].column == name)
                return i;
        return -1;
    };
    std::vector<int> pidAt(layouts.size()), dayAt(layouts.size()), gradeAt(layouts.size()), unitAt(layouts.size());
    // The citizen ID's field (the first key column's), the same in every layout.
    const int pidField = layouts.isEmpty() || keyAt[0].empty() ? 0 : layouts[0].columns[keyAt[0][0]].field;
    for (int l = 0; l < layouts.size(); ++l) {
        unitAt[l] = columnAt(l, info.unitColumn);
        pidAt[l] = columnAt(l, QStringLiteral("PID"));
        dayAt[l] = columnAt(l, QStringLiteral("ExamDate"));
        gradeAt[l] = columnAt(l, info.gradeColumn);
    }

    ImportOutcome out;
    out.fFile = fFile;
    out.errorCaption = info.errorCaption;
    QSqlDatabase target = info.target == ImportReaderInfo::Target::SystemConfig ? m_config : m_control;
    QString stagedPath;
    QString archiveFile;
    QVariant pendingCopy;
    bool committed = false;
    try {
        const AttachedConfig log(target, m_config);
        Db::Transaction tx(target);
        Db::NativeStatement lookup(target, lookupSql(info));
        std::vector<std::unique_ptr<Db::NativeStatement>> inserts(layouts.size());
        std::vector<std::unique_ptr<Db::NativeStatement>> rewrites(layouts.size());
        std::vector<std::unique_ptr<Db::NativeStatement>> freshRewrites(layouts.size());
        std::vector<std::unique_ptr<Db::NativeStatement>> heldStatements(layouts.size());
        const bool rewrite = info.onHeld != ImportReaderInfo::OnHeld::Refuse;
        const HeldPolicy policy = rewrite ? HeldPolicy::LaterVersion : HeldPolicy::Refuse;
        std::unique_ptr<Db::NativeStatement> nameOfPid;
        if (!info.nameOfPid.isEmpty())
            nameOfPid = std::make_unique<Db::NativeStatement>(target, info.nameOfPid);
        const QHash<QString, QVariant> defaults = columnDefaults(target, info.table);
        // A chart's grade: the pupil's general history of the same day.
        std::unique_ptr<Db::NativeStatement> gradeOfPupil;
        if (info.chartOfGrade)
            gradeOfPupil = std::make_unique<Db::NativeStatement>(
                target, QStringLiteral("SELECT SchoolClass FROM GeneralHistory WHERE PID = ?1 AND ExamDate IS ?2 "
                                       "LIMIT 1"));
        std::unique_ptr<Db::NativeStatement> gradeCharts;
        if (!info.gradesChartsOf.isEmpty())
            gradeCharts = std::make_unique<Db::NativeStatement>(
                target, QStringLiteral("UPDATE %1 SET SchoolClass = ?1 WHERE PID = ?2 AND ExamDate IS ?3 "
                                       "AND coalesce(SchoolClass, '') = ''")
                            .arg(info.gradesChartsOf));

        ImportLineReader lines(file);
        QString line;
        QVector<QString> fields;
        fields.reserve(64);
        ImportValue value;
        ImportValue pid;
        ImportValue day;
        QString grade;
        // The trailer states how many records the writer wrote: a file cut
        // short has none, or one that does not match.
        qint64 records = 0;
        qint64 recordsBeforeTrailer = -1; // -1: no trailer line yet
        qint64 stated = -1;
        bool sawHeader = false;
        QString fileVersion;
        QVector<QVariant> heldValues;
        QString lineKey;
        QSet<QString> writtenKeys;
        // Who the line is: the reader's note, or the name held for the
        // citizen ID.
        const auto who = [&]() -> QString {
            if (!nameOfPid)
                return m_reader.refusedNote(fields);
            const QString id = fields.value(pidField).trimmed();
            nameOfPid->bindText(1, id);
            const QString name = nameOfPid->step() ? nameOfPid->columnValue(0).toString().trimmed() : QString();
            nameOfPid->reset();
            return elderNameNote(id, name);
        };
        const auto note = [&](ImportReason reason, const QString& detail) {
            out.refusedNotes << importNote(who(), reason, detail);
        };
        // A line the database would not look up or store: not taken.
        const auto noteRefused = [&] {
            ++out.refused;
            out.refusedNotes << who();
        };
        // Each column's value as the line is stored, converted once by the
        // line's check.
        std::vector<ImportValue> values;
        // The value of one column of the line (Null where the reader asks
        // for a column the layout lacks).
        const auto valueOf = [&values](int at, ImportValue& v) { v = at >= 0 ? values[size_t(at)] : ImportValue{}; };
        const auto textOf = [](const ImportValue& v) {
            return v.kind == ImportValue::Kind::Text      ? v.text.toString()
                : v.kind == ImportValue::Kind::Integer ? QString::number(v.number)
                                                       : QString();
        };
        QVector<qint64> damagedLines;
        FileLayoutChoice fileLayout(layouts);
        try {
        while (lines.next(line)) {
            if (request.tick && lines.lineNumber() % 2000 == 0)
                request.tick();
            // The header is one line: a break in it is where the file's
            // lines end, and they do not end in CR LF.
            if (lines.lineNumber() == 1 && lines.lineHasLoneBreak())
                throw ImportError(otherLineEndsMessage(request.fileName));
            if (isSkippedLine(info.skipRule, line)) {
                // The header names the run day that versions every line.
                if (records == 0 && !sawHeader && !line.isEmpty() && (line.front() == u'D' || line.front() == u'F')) {
                    sawHeader = true;
                    fileLayout.setHeader(line);
                    fileVersion = importFileVersion(line, request.fileName,
                                                    info.skipRule == ImportReaderInfo::SkipRule::D);
                }
                if (!line.isEmpty()
                    && (info.skipRule == ImportReaderInfo::SkipRule::D ? line.front() == u'ส'
                                                                        : line.startsWith(u"ส่งข้อ"))) {
                    recordsBeforeTrailer = records;
                    stated = trailerCount(line, info.trailerWords);
                }
                continue;
            }
            ++records;
            m_reader.cut(line, fields);
            LineFault fault;
            const int l = fileLayout.forLine(fields, fault, &values);
            if (l < 0) {
                // Fields lost or one too many, or values that do not fit
                // their columns: storing it would put values into the
                // wrong columns.
                refuseDamagedLine(out, damagedLines, lines.lineNumber(), fault, request.fileName);
                continue;
            }
            const ImportLayout& layout = layouts[l];

            for (size_t k = 0; k < keyAt[l].size(); ++k)
                bind(lookup, int(k) + 1, values[size_t(keyAt[l][k])]);
            if (info.chartOfGrade || gradeCharts) {
                valueOf(pidAt[l], pid);
                valueOf(dayAt[l], day);
            }
            if (info.chartOfGrade) {
                bind(*gradeOfPupil, 1, pid);
                bind(*gradeOfPupil, 2, day);
                grade = gradeOfPupil->step() ? gradeOfPupil->columnValue(0).toString().trimmed() : QString();
                gradeOfPupil->reset();
                const int n = int(keyAt[l].size());
                lookup.bindText(n + 1, grade);
                bind(lookup, n + 2, day);
            }
            bool held = false;
            // The row a later version rewrites: the live one, so that a
            // withdrawn row beside it is never the one; else the first.
            HeldRow heldRow;
            const auto lookUp = [&] {
                if (!rewrite) {
                    held = lookup.step();
                    return;
                }
                while (lookup.step()) {
                    const qint64 rowid = lookup.columnInt(0);
                    const bool live = lookup.columnInt(8) != 0;
                    if (held && (heldRow.live > live || (heldRow.live == live && heldRow.rowid < rowid)))
                        continue;
                    held = true;
                    heldRow.rowid = rowid;
                    heldRow.live = live;
                    heldRow.withdrawn = lookup.columnInt(1) != 0;
                    heldRow.grade = lookup.columnValue(2).toString().trimmed();
                    heldRow.corrected = lookup.columnInt(3) != 0;
                    heldRow.officeFields = lookup.columnValue(4).toString();
                    heldRow.unit = lookup.columnValue(5).toString().trimmed();
                    heldRow.year = lookup.columnValue(6).toString().trimmed();
                    heldRow.version = lookup.columnValue(7).toString();
                }
            };
            if (info.onError == ImportReaderInfo::OnError::Stop) {
                lookUp();
            } else {
                try {
                    lookUp();
                } catch (const Db::Error& e) {
                    lookup.reset();
                    throwIfTransactionLost(lookup, e);
                    // The record cannot be looked up: not stored, refused.
                    noteRefused();
                    continue;
                }
            }
            // The record as this file names it: its key, and a chart's
            // grade and day.
            if (rewrite) {
                // Its key values as looked up, without a string per part.
                lineKey.resize(0);
                for (int at : keyAt[l]) {
                    const ImportValue& v = values[size_t(at)];
                    if (v.kind == ImportValue::Kind::Integer)
                        lineKey += QString::number(v.number);
                    else
                        lineKey += v.text;
                    lineKey += QChar(0x1f);
                }
                if (info.chartOfGrade) {
                    lineKey += grade;
                    lineKey += QChar(0x1f);
                    lineKey += day.text;
                }
            }
            HeldFacts heldFacts;
            heldFacts.found = held;
            heldFacts.writtenByThisFile = held && rewrite && writtenKeys.contains(lineKey);
            LineFacts lineFacts;
            QStringList officeFields;
            const QString& heldUnit = heldRow.unit;
            const QString& heldYear = heldRow.year;
            lookup.reset();
            if (held && rewrite) {
                heldFacts.officeWithdrew = heldRow.withdrawn;
                const QString& heldGrade = heldRow.grade;
                heldFacts.officeCorrected = heldRow.corrected;
                for (const QString& name : heldRow.officeFields.split(u',', Qt::SkipEmptyParts))
                    if (!name.trimmed().isEmpty())
                        officeFields << name.trimmed();
                heldFacts.officeFieldsKnown = !officeFields.isEmpty();
                lineFacts.versionOrder = compareImportVersions(fileVersion, heldRow.version);
                // An earlier build's correction stored the office's code
                // ("...X") as the record's unit: that row's unit is unknown.
                if (unitAt[l] >= 0 && !heldUnit.isEmpty() && !heldUnit.endsWith(u'X', Qt::CaseInsensitive)) {
                    valueOf(unitAt[l], value);
                    QString lineUnit = textOf(value).trimmed();
                    if (lineUnit.isEmpty())
                        lineUnit = unitCode;
                    heldFacts.sameUnit = lineUnit.compare(heldUnit, Qt::CaseInsensitive) == 0;
                }
                if (!info.yearColumn.isEmpty() && !heldYear.isEmpty())
                    heldFacts.sameYear = heldYear == request.programmeYear;
                if (gradeAt[l] >= 0) {
                    valueOf(gradeAt[l], value);
                    bool lineOk = false;
                    bool heldOk = false;
                    const int lineGrade = textOf(value).trimmed().toInt(&lineOk);
                    const int storedGrade = heldGrade.toInt(&heldOk);
                    if (lineOk && heldOk) {
                        lineFacts.grade = lineGrade;
                        heldFacts.grade = storedGrade;
                    }
                }
                // The row's values, to compare the line with and to keep
                // where the office changed them.
                if (!heldStatements[l])
                    heldStatements[l] = std::make_unique<Db::NativeStatement>(target, heldValuesSql(info, layout));
                Db::NativeStatement& stored = *heldStatements[l];
                stored.bindInt(1, heldRow.rowid);
                heldValues.clear();
                if (stored.step())
                    for (int i = 0; i < layout.columns.size(); ++i)
                        heldValues.append(stored.columnValue(i));
                stored.reset();
                heldFacts.identical = heldValues.size() == layout.columns.size();
                for (int i = 0; heldFacts.identical && i < layout.columns.size(); ++i) {
                    const ImportColumn& c = layout.columns[i];
                    const QString& field = fieldAt(fields, c.field);
                    if (info.notCompared.contains(c.column) || (c.onlyWhenNotEmpty && field.isEmpty()))
                        continue;
                    if (textOf(values[size_t(i)]) != heldText(heldValues[i]))
                        heldFacts.identical = false;
                }
            }
            const ImportVerdict verdict = decideImport(policy, heldFacts, lineFacts);
            if (!isTaken(verdict.action)) {
                if (verdict.action == ImportAction::Keep)
                    ++out.kept;
                else
                    ++out.refused;
                note(verdict.reason, verdict.reason == ImportReason::OtherUnit   ? heldUnit
                                         : verdict.reason == ImportReason::OtherYear ? heldYear
                                                                                     : QString());
                continue;
            }
            // The office's changed columns that hold back a different value
            // of the unit's.
            QStringList keptFields;
            if (verdict.action == ImportAction::Merge)
                for (int i = 0; i < layout.columns.size() && i < heldValues.size(); ++i) {
                    const ImportColumn& c = layout.columns[i];
                    if (!officeFields.contains(c.column, Qt::CaseInsensitive))
                        continue;
                    const QString& field = fieldAt(fields, c.field);
                    if (c.onlyWhenNotEmpty && field.isEmpty())
                        continue;
                    if (textOf(values[size_t(i)]) != heldText(heldValues[i]))
                        keptFields << c.column;
                }

            const bool newExamination = verdict.action == ImportAction::NewExamination;
            auto& statements = !held ? inserts : newExamination ? freshRewrites : rewrites;
            if (!statements[l])
                statements[l] = std::make_unique<Db::NativeStatement>(
                    target, held ? rewriteSql(info, layout, newExamination) : insertSql(info, layout));
            Db::NativeStatement& write = *statements[l];
            int index = 1;
            for (int i = 0; i < layout.columns.size(); ++i) {
                const ImportColumn& c = layout.columns[i];
                const QString& field = fieldAt(fields, c.field);
                if (verdict.action == ImportAction::Merge && i < heldValues.size()
                    && officeFields.contains(c.column, Qt::CaseInsensitive)) {
                    // The office's value stays.
                    bindVariant(write, index, heldValues[i]);
                } else if (c.onlyWhenNotEmpty && field.isEmpty()) {
                    // Rewrite: Null keeps the stored value (COALESCE).
                    if (held)
                        write.bindNull(index);
                    else
                        bindVariant(write, index, defaults.value(c.column.toLower()));
                } else {
                    bind(write, index, values[size_t(i)]);
                }
                ++index;
            }
            if (!info.yearColumn.isEmpty())
                write.bindText(index++, request.programmeYear);
            if (info.chartOfGrade && !held) {
                if (grade.isEmpty())
                    write.bindNull(index++);
                else
                    write.bindText(index++, grade);
            }
            if (rewrite)
                write.bindText(index++, fileVersion.isEmpty() ? kUnknownVersion : fileVersion);
            if (held)
                write.bindInt(index, heldRow.rowid);
            if (info.onError == ImportReaderInfo::OnError::Stop) {
                write.step();
            } else {
                try {
                    write.step();
                } catch (const Db::Error& e) {
                    // Not stored, so not counted as added.
                    write.reset();
                    throwIfTransactionLost(write, e);
                    noteRefused();
                    continue;
                }
            }
            write.reset();
            if (rewrite)
                writtenKeys.insert(lineKey);
            if (!held) {
                ++out.added;
            } else if (!keptFields.isEmpty()) {
                ++out.merged;
                note(ImportReason::FieldsKept, keptFields.join(QStringLiteral(", ")));
            } else {
                ++out.rewritten;
                if (newExamination)
                    note(ImportReason::LaterGrade, QString());
            }
            if (gradeCharts) {
                valueOf(gradeAt[l], value);
                const QString lineGrade = textOf(value).trimmed();
                if (!lineGrade.isEmpty() && pid.kind != ImportValue::Kind::Null) {
                    gradeCharts->bindText(1, lineGrade);
                    bind(*gradeCharts, 2, pid);
                    bind(*gradeCharts, 3, day);
                    gradeCharts->step();
                    gradeCharts->reset();
                }
            }
        }
        } catch (const ImportError&) {
            // A file of another coding, or a value of a UTF-8 file that no
            // column takes: the file is what is wrong, as far as it was read.
            if (lines.coding() != ImportLineReader::Coding::CodePage874)
                throw ImportError(otherCodingMessage(request.fileName, lines.coding()));
            if (lines.looksUtf8())
                throw ImportError(utf8Message(request.fileName));
            throw;
        } catch (const Db::Error&) {
            // Its header read as a record is no row either.
            if (lines.coding() != ImportLineReader::Coding::CodePage874)
                throw ImportError(otherCodingMessage(request.fileName, lines.coding()));
            throw;
        }
        file.close();
        if (lines.coding() != ImportLineReader::Coding::CodePage874)
            throw ImportError(otherCodingMessage(request.fileName, lines.coding()));

        if (lines.tooLongLine())
            throw ImportError(lines.lineHasLoneBreak() ? otherLineEndsMessage(request.fileName)
                                                       : tooLongLineMessage(request.fileName, lines.lineNumber()));
        if (lines.looksUtf8())
            throw ImportError(utf8Message(request.fileName));
        // A file without records (empty, or a header and a trailer of
        // none) is logged as such; a trailer that counts records the file
        // lacks tells of a file cut short.
        if (records == 0 && stated > 0)
            throw ImportError(trailerCountMessage(request.fileName, stated, 0));
        if (records > 0) {
            if (recordsBeforeTrailer < 0 || recordsBeforeTrailer != records) {
                // Lines that run on past a lone break hide the trailer.
                throw ImportError(lines.sawLoneBreak() ? otherLineEndsMessage(request.fileName)
                                                       : noTrailerMessage(request.fileName));
            }
            if (stated != records) {
                if (stated < 0)
                    throw ImportError(noTrailerMessage(request.fileName));
                throw ImportError(trailerCountMessage(request.fileName, stated, records));
            }
        }

        // The rows, the log row and the record of the archive copy commit
        // as one; the copy is on disk under a temporary name by then and
        // takes its final name after the commit.
        const QString schema = log.schema();
        Db::exec(target,
                 QStringLiteral("INSERT INTO %1ImportSummary (FileName, ImportType, Cup_Code, TotalA, TotalC, "
                                "ImportDate) VALUES (?, ?, ?, ?, ?, ?)")
                     .arg(schema),
                 {request.fileName, info.importType, unitCode, out.added + out.rewritten + out.merged, out.refused + out.kept,
                  ThaiDate::toStorage(request.today)});

        const QString name = archiveName(archiveFolder, request.fileName);
        const QString candidate = stagingPath(QDir(archiveFolder).filePath(name));
        if (!(m_copier ? m_copier(request.path, candidate) : copyToDisk(request.path, candidate))) {
            QFile::remove(candidate);
            throw ImportError(QStringLiteral("ไม่สามารถทำสำเนาแฟ้มข้อมูล %1 ไปยังโฟลเดอร์ %2 ได้\r\n"
                                             "ระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม")
                                  .arg(request.fileName, QDir::toNativeSeparators(archiveFolder)));
        }
        stagedPath = candidate;
        // The copy's name survives a power cut as its record will.
        StagedFile::syncFolder(archiveFolder);
        archiveFile = info.archiveFolder + QLatin1Char('/') + name;
        pendingCopy = Db::exec(target,
                               QStringLiteral("INSERT INTO %1ImportArchiveCopy (ArchiveFile, SourceFile) VALUES (?, ?)")
                                   .arg(schema),
                               {archiveFile, sourceFile})
                          .lastInsertId();
        if (m_beforeCommit)
            m_beforeCommit();
        tx.commit();
        committed = true;
    } catch (const Db::Error& e) {
        if (!committed && !stagedPath.isEmpty())
            QFile::remove(stagedPath);
        throw ImportError(databaseFaultMessage(request.fileName, e));
    } catch (...) {
        if (!committed && !stagedPath.isEmpty())
            QFile::remove(stagedPath);
        throw;
    }
    if (m_afterCommit)
        m_afterCommit();

    // Committed: the import stands whatever follows. Should the rename
    // fail, the next start or import finishes it.
    QString copyPath = stagedPath;
    try {
        copyPath = finishCopy(request.programFolder, archiveFile, sourceFile, false);
        // A record whose removal a power cut takes back names a finished
        // copy, which the next start leaves as it is: no need to wait for
        // the disk here.
        Db::exec(m_config, QStringLiteral("PRAGMA synchronous=OFF"));
        Db::tryExec(m_config, QStringLiteral("DELETE FROM ImportArchiveCopy WHERE Counter = ?"), {pendingCopy});
        Db::exec(m_config, QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (const Db::Error&) {
    }
    out.archivedPath = copyPath;
    out.sourceRemoved = !QFileInfo::exists(sourceFile);
    out.copyMessage = copyMessageText(copyPath);
    if (!out.sourceRemoved)
        out.sourceStayedMessage = sourceStayedMessage(request.fileName, sourceFile);
    if (out.added != 0 || out.refused != 0 || out.rewritten != 0 || out.kept != 0 || out.merged != 0)
        out.summary = summaryText(info, out.added, out.refused, out.rewritten, out.kept, out.merged);
    return out;
}

} // namespace exchange
