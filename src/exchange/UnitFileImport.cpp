#include "exchange/UnitFileImport.h"

#include "exchange/ImportCutters.h"
#include "exchange/ImportDecision.h"
#include "exchange/ImportFileName.h"
#include "exchange/ImportLineCheck.h"
#include "exchange/ImportLinePass.h"
#include "exchange/ImportLineReader.h"
#include "exchange/ImportMessages.h"
#include "exchange/ImportedCopy.h"
#include "platform/Database.h"
#include "platform/StagedFile.h"
#include "platform/ThaiDate.h"
#include "shell/StoredMarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QVariant>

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
UnitFileImport::CopyResult copyToDisk(const QString& from, const QString& to)
{
    StagedFile target(to.chopped(StagedFile::suffix().size()));
    const auto failed = [&target] { return UnitFileImport::CopyResult{false, target.fault(), target.error()}; };
    if (!target.open())
        return failed();
    if (!target.copyFrom(from) || !target.finish()) {
        const UnitFileImport::CopyResult why = failed();
        target.discard();
        return why;
    }
    UnitFileImport::CopyResult copied;
    copied.done = true;
    return copied;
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
        QVector<FolderEntry> entries = folderEntries(dir.path());
        QSet<QByteArray> removed;
        for (const QString& file : StagedFile::stagedIn(dir.path(), entries))
            if (!stillStaged.contains(QDir::cleanPath(dir.filePath(file))) && QFile::remove(dir.filePath(file)))
                removed.insert(QFile::encodeName(file));
        if (!report)
            continue;
        // What the folder holds now, for a look through it right after.
        if (!removed.isEmpty())
            entries.removeIf([&](const FolderEntry& e) { return removed.contains(e.name); });
        report->entries.insert(QDir::cleanPath(dir.path()), entries);
    }
    return finished;
}

UnitFileImport::UnitFileImport(const ImportReader& reader, QSqlDatabase systemConfig, QSqlDatabase systemControl)
    : m_reader(reader)
    , m_config(std::move(systemConfig))
    , m_control(std::move(systemControl))
{
}

QString UnitFileImport::lookupSql(const ImportReaderInfo& info, const ImportLayout* layout)
{
    // Numbered parameters: a column compared only when given uses its
    // value twice.
    QStringList where;
    int n = 0;
    for (const QString& k : info.keyColumns)
        where << QStringLiteral("%1 = ?%2").arg(Db::bracketed(k)).arg(++n);
    for (const QString& k : info.keyColumnsWhenGiven)
        where << QStringLiteral("(coalesce(?%2, '') = '' OR %1 = ?%2)").arg(Db::bracketed(k)).arg(++n);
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
    if (info.onHeld != ImportReaderInfo::OnHeld::Refuse)
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(heldColumnsSql(info, layout), info.table, condition);
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(info.table, condition);
}

// Every row of the key (few: one, seldom two), in no order: the import
// picks the row, so that no look-up sorts.
// 0 rowid, 1 withdrawn, 2 grade, 3 corrected, 4 the office's columns,
// 5 unit, 6 year, 7 version, 8 live, 9 the record's day, then the
// layout's columns, to compare the line with and to keep where the office
// changed them.
QString UnitFileImport::heldColumnsSql(const ImportReaderInfo& info, const ImportLayout* layout)
{
    // A condition read as a flag (Null: no). As a CASE, SQLite stops at the
    // first term that decides it (a live row is not withdrawn, whatever the
    // office's columns say); a value of it would have every term worked out
    // for every row looked up.
    const auto flag = [](const QString& condition) {
        return condition.isEmpty() ? QStringLiteral("0")
                                   : QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(condition);
    };
    const auto column = [](const QString& name) { return name.isEmpty() ? QStringLiteral("NULL") : Db::bracketed(name); };
    QString values;
    if (layout)
        for (const ImportColumn& c : layout->columns)
            values += QStringLiteral(", ") + Db::bracketed(c.column);
    return QStringLiteral("rowid, %1, %2, %3, coalesce(OfficeEditFields, ''), %4, %5, %6, %7, %8, %9%10")
        .arg(flag(info.officeWithdrawn), column(info.gradeColumn), flag(info.officeCorrected),
             column(info.unitColumn), column(info.yearColumn), column(info.versionColumn),
             info.liveColumn.isEmpty() ? QStringLiteral("0")
                                       : QStringLiteral("COALESCE(%1 = %2, 0)")
                                             .arg(Db::bracketed(info.liveColumn),
                                                  StoredMarks::sql(StoredMarks::FlagDelete::live())),
             column(info.dayColumn), info.nationFacts.isEmpty() ? QStringLiteral("NULL, NULL, 0") : info.nationFacts,
             values);
}

QString UnitFileImport::batchLookupSql(const ImportReaderInfo& info, const ImportLayout& layout, int keys)
{
    QStringList marks;
    for (int i = 1; i <= keys; ++i)
        marks << QStringLiteral("?%1").arg(i);
    const QString key = Db::bracketed(info.keyColumns.value(0));
    return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IN (%4)")
        .arg(heldColumnsSql(info, &layout), key, info.table, marks.join(QStringLiteral(", ")));
}

QString UnitFileImport::insertSql(const ImportReaderInfo& info, const ImportLayout& layout)
{
    QStringList columns;
    for (const ImportColumn& c : layout.columns)
        columns << Db::bracketed(c.column);
    if (!info.yearColumn.isEmpty())
        columns << Db::bracketed(info.yearColumn);
    if (info.chartOfGrade)
        columns << QStringLiteral("SchoolClass");
    if (info.onHeld != ImportReaderInfo::OnHeld::Refuse)
        columns << Db::bracketed(info.versionColumn);
    QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(info.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

bool UnitFileImport::rewriteKeeps(const ImportReaderInfo& info, const QString& column)
{
    // The row was found by its key, so the key stays as it is: setting it
    // anyway would make SQLite take the row out of the key's index and put
    // it back, one of the dearest parts of a rewrite.
    return info.keyColumns.contains(column, Qt::CaseInsensitive);
}

QString UnitFileImport::rewriteSql(const ImportReaderInfo& info, const ImportLayout& layout, bool newExamination)
{
    QStringList sets;
    for (const ImportColumn& c : layout.columns)
        if (!rewriteKeeps(info, c.column))
            sets << (c.onlyWhenNotEmpty ? QStringLiteral("%1 = COALESCE(?, %1)") : QStringLiteral("%1 = ?"))
                        .arg(Db::bracketed(c.column));
    if (!info.yearColumn.isEmpty())
        sets << Db::bracketed(info.yearColumn) + QStringLiteral(" = ?");
    sets << Db::bracketed(info.versionColumn) + QStringLiteral(" = ?");
    // Last, so that it wins over a file's value for the same column.
    if (!info.reopen.isEmpty())
        sets << info.reopen;
    if (newExamination && !info.newExamination.isEmpty())
        sets << info.newExamination;
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(info.table, sets.join(QStringLiteral(", ")));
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
    // Never a unit's set-aside form, which would read as an earlier file.
    for (int n = 2;; ++n) {
        const QString candidate = archiveCopyName(fileName, n);
        if (!taken(candidate))
            return candidate;
    }
}


namespace {

// Where the reader's files go once imported; the folder must be there.
QString existingArchiveFolder(const ImportReaderInfo& info, const ImportRequest& request)
{
    const QString folder = QDir(request.programFolder).filePath(info.archiveFolder);
    if (!QFileInfo(folder).isDir())
        throw ImportError(ImportMessages::missingArchiveFolderMessage(folder));
    return folder;
}

void openSource(const ImportReaderInfo& info, const ImportRequest& request, QFile& file)
{
    if (request.path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw ImportError(ImportMessages::cannotOpenMessage(request.path, info.archiveFolder));
}

ImportOutcome emptyOutcome(const ImportReaderInfo& info)
{
    ImportOutcome out;
    out.fFile = info.skipRule == ImportReaderInfo::SkipRule::F;
    out.errorCaption = info.errorCaption;
    return out;
}

// What the header and trailer lines of a file say, against its records.
struct FileTally {
    // The header line names the run day that versions every line. The
    // writer writes it first and whole: Missing when a record or the
    // trailer came before it, Cut when the file ends inside it or it
    // carries no run day, OtherKind when it is whole but another kind's
    // (otherKind) than the file's name says, UnsoundDay when its run day
    // cannot version the lines (refusal says why).
    enum class Header { NotYet, Whole, Cut, Missing, OtherKind, UnsoundDay };
    Header header = Header::NotYet;
    QString otherKind;
    QString refusal;
    qint64 records = 0;
    qint64 recordsBeforeTrailer = -1; // -1: no trailer line yet
    qint64 stated = -1;               // the trailer's count
};

// A header or trailer line: the header names the run day that versions
// every line, the trailer how many records the writer wrote.
void takeSkippedLine(const ImportReaderInfo& info, const ImportRequest& request, const QString& line, bool ended,
                     FileTally& tally, ImportLinePass& pass)
{
    if (line.isEmpty())
        return;
    const bool d = info.skipRule == ImportReaderInfo::SkipRule::D;
    if (tally.header == FileTally::Header::NotYet && (line.front() == u'D' || line.front() == u'F')) {
        const QString version = importFileVersion(line, request.fileName, d);
        tally.otherKind = ended ? headerOfAnotherKind(line, request.fileName) : QString();
        const QString runDay = headerRunDay(line);
        const RunDayFault fault = runDayFault(runDay, request.fileName, request.today);
        if (!tally.otherKind.isEmpty())
            tally.header = FileTally::Header::OtherKind;
        else if (!ended || version.isEmpty())
            tally.header = FileTally::Header::Cut;
        else if (fault != RunDayFault::None)
            tally.header = FileTally::Header::UnsoundDay;
        else
            tally.header = FileTally::Header::Whole;
        if (tally.header == FileTally::Header::UnsoundDay)
            tally.refusal = ImportMessages::runDayMessage(request.fileName, runDay, fault, request.today);
        pass.setHeader(line, version);
    }
    if (d ? line.front() == u'ส' : line.startsWith(u"ส่งข้อ")) {
        if (tally.header == FileTally::Header::NotYet)
            tally.header = FileTally::Header::Missing;
        tally.recordsBeforeTrailer = tally.records;
        tally.stated = trailerCount(line, info.trailerWords);
    }
}

// The file as a whole, once read: its coding, its line ends, a whole
// header, and a trailer that counts the records read (a file cut short
// has none, or one that does not match; a header and a trailer of none
// are a file without records, logged as such).
void checkFileEnd(const ImportLineReader& lines, const FileTally& tally, const QString& fileName)
{
    if (lines.coding() != ImportLineReader::Coding::CodePage874)
        throw ImportError(ImportMessages::otherCodingMessage(fileName, lines.coding()));
    if (lines.tooLongLine())
        throw ImportError(lines.lineHasLoneBreak() ? ImportMessages::otherLineEndsMessage(fileName)
                                                   : ImportMessages::tooLongLineMessage(fileName, lines.lineNumber()));
    if (lines.looksUtf8())
        throw ImportError(ImportMessages::utf8Message(fileName));
    if (tally.header == FileTally::Header::Missing)
        throw ImportError(ImportMessages::noHeaderMessage(fileName));
    if (tally.header == FileTally::Header::OtherKind)
        throw ImportError(ImportMessages::otherKindHeaderMessage(fileName, kindOfFileName(fileName), tally.otherKind));
    if (tally.header == FileTally::Header::UnsoundDay)
        throw ImportError(tally.refusal);
    // An empty file is cut before its header ends.
    if (tally.header != FileTally::Header::Whole)
        throw ImportError(ImportMessages::cutHeaderMessage(fileName));
    if (tally.recordsBeforeTrailer != tally.records) {
        // Lines that run on past a lone break hide the trailer.
        throw ImportError(lines.sawLoneBreak() ? ImportMessages::otherLineEndsMessage(fileName)
                                               : ImportMessages::noTrailerMessage(fileName));
    }
    if (tally.stated != tally.records) {
        if (tally.stated < 0)
            throw ImportError(ImportMessages::noTrailerMessage(fileName));
        throw ImportError(ImportMessages::trailerCountMessage(fileName, tally.stated, tally.records));
    }
}

// The summary where the file held a record, and the caption of the
// import window's list.
void wordOutcome(const ImportReaderInfo& info, ImportOutcome& out)
{
    if (out.added != 0 || out.refused != 0 || out.rewritten != 0 || out.kept != 0 || out.merged != 0
        || out.waiting != 0)
        out.summary = ImportMessages::summaryText(info, out);
    out.errorCaption = ImportMessages::listCaption(info, out);
}

} // namespace

ImportOutcome UnitFileImport::run(const ImportRequest& request)
{
    const ImportReaderInfo& info = m_reader.info();
    const QString archiveFolder = existingArchiveFolder(info, request);
    QFile file(request.path);
    openSource(info, request, file);
    const QString sourceFile = QFileInfo(request.path).absoluteFilePath();
    ArchiveFinishReport finishing;
    if (std::optional<ImportOutcome> before = finishEarlierImports(request, sourceFile, finishing))
        return *before;
    refuseBytesImportedBefore(request, sourceFile, archiveFolder, finishing);
    ImportOutcome out = emptyOutcome(info);
    const StagedCopy copy = importInOneTransaction(file, request, archiveFolder, sourceFile, out);
    if (m_afterCommit)
        m_afterCommit();
    finishArchiveCopy(request, sourceFile, copy, out);
    wordOutcome(info, out);
    return out;
}

// The same bytes under any name were imported before: refused whole,
// unless that import took none of the file's lines (an earlier build's
// rule refused them all), which are then decided afresh, or, where the
// kind allows, the two names cannot be one file's: another run wrote the
// same bytes, and its lines stand where its name puts them.
void UnitFileImport::refuseBytesImportedBefore(const ImportRequest& request, const QString& sourceFile,
                                               const QString& archiveFolder, const ArchiveFinishReport& finishing)
{
    const ImportReaderInfo& info = m_reader.info();
    const auto listed = finishing.entries.constFind(QDir::cleanPath(archiveFolder));
    const auto refuses = [this, &info, &request](const ImportedCopy& c) {
        if (importTookNoLine(m_config, c.path, info.importType))
            return false;
        return !info.equalRunOfAnotherNameTaken || oneFileCouldBear(copiedFileName(c.path), request.fileName);
    };
    if (const std::optional<ImportedCopy> copy = findImportedCopy(
            sourceFile, archiveFolder, listed == finishing.entries.cend() ? nullptr : &listed.value(), refuses))
        throw ImportError(importedCopyMessage(request.fileName, *copy));
}

// The file's lines, its log row and its archive copy's record commit as
// one; on any failure none stands, and the copy made under its temporary
// name goes.
UnitFileImport::StagedCopy UnitFileImport::importInOneTransaction(QFile& file, const ImportRequest& request,
                                                                  const QString& archiveFolder,
                                                                  const QString& sourceFile, ImportOutcome& out)
{
    const QSqlDatabase target =
        m_reader.info().target == ImportReaderInfo::Target::SystemConfig ? m_config : m_control;
    StagedCopy copy;
    try {
        const AttachedConfig log(target, m_config);
        Db::Transaction tx(target, Db::Transaction::Begin::Immediate);
        readRecords(file, request, target, out);
        logImport(target, log.schema(), request, out);
        stageArchiveCopy(request, archiveFolder, sourceFile, target, log.schema(), copy);
        if (m_beforeCommit)
            m_beforeCommit();
        tx.commit();
        copy.committed = true;
    } catch (const Db::Error& e) {
        copy.discardUncommitted();
        throw ImportError(ImportMessages::databaseFaultMessage(request.fileName, e));
    } catch (...) {
        copy.discardUncommitted();
        throw;
    }
    return copy;
}

// An import that ended between its commit and its copy's rename is
// finished first: the names it holds are then free or final. That import
// may be of this very file: its rows are in already, and nothing is
// imported twice.
std::optional<ImportOutcome> UnitFileImport::finishEarlierImports(const ImportRequest& request,
                                                                  const QString& sourceFile,
                                                                  ArchiveFinishReport& finishing)
{
    finishImportArchives(request.programFolder, m_config, &finishing);
    for (const ArchiveFinishReport::Stuck& stuck : finishing.stuck)
        if (stuck.sourceFile == sourceFile)
            throw ImportError(ImportMessages::importedNotArchivedMessage(request.fileName, stuck.why));
    for (const ArchiveFinishReport::Finished& done : finishing.finished) {
        // The imported file itself, gone now or kept where it cannot be
        // removed; a file of other bytes under its name is a new one.
        if (done.sourceFile != sourceFile
            || !(done.sourceRemoved || (!done.archivePath.isEmpty() && sameBytes(sourceFile, done.archivePath))))
            continue;
        ImportOutcome out = emptyOutcome(m_reader.info());
        out.archivedPath = done.archivePath;
        out.sourceRemoved = done.sourceRemoved;
        if (!done.sourceRemoved)
            out.sourceStayedMessage = ImportMessages::sourceStayedMessage(request.fileName, sourceFile);
        const QList<QSqlRecord> logged = Db::rows(m_config,
                                                  QStringLiteral("SELECT TotalA, TotalC, ImportDate FROM ImportSummary "
                                                                 "WHERE FileName = ? ORDER BY rowid DESC LIMIT 1"),
                                                  {request.fileName});
        out.copyMessage = ImportMessages::importedBeforeMessage(
            request.fileName, done.archivePath,
            logged.isEmpty() ? QString()
                             : QStringLiteral("เมื่อ %1 (ผ่าน A %2 ติด C %3)")
                                   .arg(ThaiDate::longDate(ThaiDate::fromStorage(logged[0].value(2)).date()))
                                   .arg(logged[0].value(0).toLongLong())
                                   .arg(logged[0].value(1).toLongLong()));
        return out;
    }
    return std::nullopt;
}

// Every line of the file, through the pass; then the file as a whole.
void UnitFileImport::readRecords(QFile& file, const ImportRequest& request, const QSqlDatabase& target,
                                 ImportOutcome& out)
{
    const ImportReaderInfo& info = m_reader.info();
    ImportLinePass pass(m_reader, target, request, out);
    {
        QFile whole(file.fileName());
        if (whole.open(QIODevice::ReadOnly))
            pass.readLiveLines(whole);
    }
    ImportLineReader lines(file);
    FileTally tally;
    QString line;
    try {
        while (lines.next(line)) {
            if (request.tick && lines.lineNumber() % 2000 == 0)
                request.tick();
            // The header is one line: a break in it is where the file's
            // lines end, and they do not end in CR LF.
            if (lines.lineNumber() == 1 && lines.lineHasLoneBreak())
                throw ImportError(ImportMessages::otherLineEndsMessage(request.fileName));
            if (isSkippedLine(info.skipRule, line)) {
                takeSkippedLine(info, request, line, lines.lineEnded(), tally, pass);
                continue;
            }
            if (tally.header == FileTally::Header::NotYet)
                tally.header = FileTally::Header::Missing;
            // Lines without the header's version are never stored: the
            // file is refused as far as it was read.
            if (tally.header != FileTally::Header::Whole)
                break;
            ++tally.records;
            pass.take(line, lines.lineNumber());
        }
        pass.finish();
    } catch (const ImportError&) {
        // A file of another coding, or a value of a UTF-8 file that no
        // column takes: the file is what is wrong, as far as it was read.
        if (lines.coding() != ImportLineReader::Coding::CodePage874)
            throw ImportError(ImportMessages::otherCodingMessage(request.fileName, lines.coding()));
        if (lines.looksUtf8())
            throw ImportError(ImportMessages::utf8Message(request.fileName));
        throw;
    } catch (const Db::Error&) {
        // Its header read as a record is no row either.
        if (lines.coding() != ImportLineReader::Coding::CodePage874)
            throw ImportError(ImportMessages::otherCodingMessage(request.fileName, lines.coding()));
        throw;
    }
    file.close();
    checkFileEnd(lines, tally, request.fileName);
}

// The log row, in the import's transaction.
void UnitFileImport::logImport(const QSqlDatabase& target, const QString& schema, const ImportRequest& request,
                               const ImportOutcome& out)
{
    Db::exec(target,
             QStringLiteral("INSERT INTO %1ImportSummary (FileName, ImportType, Cup_Code, TotalA, TotalC, "
                            "ImportDate) VALUES (?, ?, ?, ?, ?, ?)")
                 .arg(schema),
             {request.fileName, m_reader.info().importType, importLogUnitCode(request.fileName),
              out.added + out.rewritten + out.merged, out.refused + out.kept + out.waiting,
              ThaiDate::toStorage(request.today)});
}

void UnitFileImport::StagedCopy::discardUncommitted()
{
    if (!committed && !stagedPath.isEmpty())
        QFile::remove(stagedPath);
}

// The archive copy, on disk under a temporary name before the commit, and
// its record in the import's transaction: the copy takes its final name
// after the commit.
void UnitFileImport::stageArchiveCopy(const ImportRequest& request, const QString& archiveFolder,
                                      const QString& sourceFile, const QSqlDatabase& target, const QString& schema,
                                      StagedCopy& copy)
{
    const ImportReaderInfo& info = m_reader.info();
    const QString name = archiveName(archiveFolder, request.fileName);
    const QString candidate = stagingPath(QDir(archiveFolder).filePath(name));
    const CopyResult made = m_copier ? m_copier(request.path, candidate) : copyToDisk(request.path, candidate);
    if (!made.done) {
        QFile::remove(candidate);
        throw ImportError(ImportMessages::archiveCopyMessage(request.fileName, archiveFolder, made.fault, made.systemWords));
    }
    copy.stagedPath = candidate;
    // The copy's name survives a power cut as its record will.
    StagedFile::syncFolder(archiveFolder);
    copy.archiveFile = info.archiveFolder + QLatin1Char('/') + name;
    copy.record = Db::exec(target,
                           QStringLiteral("INSERT INTO %1ImportArchiveCopy (ArchiveFile, SourceFile) VALUES (?, ?)")
                               .arg(schema),
                           {copy.archiveFile, sourceFile})
                      .lastInsertId();
}

// Committed: the import stands whatever follows. Should the rename fail,
// the next start or import finishes it.
void UnitFileImport::finishArchiveCopy(const ImportRequest& request, const QString& sourceFile,
                                       const StagedCopy& copy, ImportOutcome& out)
{
    QString copyPath = copy.stagedPath;
    try {
        copyPath = finishCopy(request.programFolder, copy.archiveFile, sourceFile, false);
        // A record whose removal a power cut takes back names a finished
        // copy, which the next start leaves as it is: no need to wait for
        // the disk here.
        Db::exec(m_config, QStringLiteral("PRAGMA synchronous=OFF"));
        Db::tryExec(m_config, QStringLiteral("DELETE FROM ImportArchiveCopy WHERE Counter = ?"), {copy.record});
        Db::exec(m_config, QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (const Db::Error&) {
    }
    out.archivedPath = copyPath;
    out.sourceRemoved = !QFileInfo::exists(sourceFile);
    out.copyMessage = ImportMessages::copyMessageText(copyPath);
    if (!out.sourceRemoved)
        out.sourceStayedMessage = ImportMessages::sourceStayedMessage(request.fileName, sourceFile);
}

} // namespace exchange
