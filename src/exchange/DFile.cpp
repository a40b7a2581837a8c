#include "exchange/DFile.h"

#include "platform/Cp874.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "platform/StagedFile.h"
#include "platform/StagedFileLog.h"
#include "platform/ThaiDate.h"
#include "shell/SharedRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>

namespace exchange {

ExportError::ExportError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

namespace {

// A fault the user can put right, told alike whichever step met it: before
// the commit nothing of a run stays, no mark and no new file. A read-only
// folder is named, as the one the run could not write into.
QString exportFaultText(Db::Fault fault, const QString& folder = QString())
{
    const QString stopped = fault == Db::Fault::FolderReadOnly
        ? QStringLiteral("ส่งออกข้อมูลไม่สำเร็จ: สร้างแฟ้มในโฟลเดอร์ %1 ไม่ได้").arg(QDir::toNativeSeparators(folder))
        : QStringLiteral("ส่งออกข้อมูลไม่สำเร็จ");
    return Db::faultInUserWords(fault, stopped,
                                QStringLiteral("ระบบยังไม่ได้บันทึกว่าข้อมูลใดส่งออกแล้ว และไม่ได้สร้างแฟ้มส่งออกใหม่ "
                                               "แฟ้มที่ส่งออกไว้ก่อนหน้านี้ยังอยู่ครบ"),
                                QStringLiteral("ส่งออกข้อมูลอีกครั้ง"));
}

} // namespace

std::optional<ExportFailure> runExport(const std::function<void()>& run)
{
    try {
        run();
    } catch (const ExportRefused& e) {
        return ExportFailure{true, e.message()};
    } catch (const ExportError& e) {
        return ExportFailure{false, e.message()};
    } catch (const Db::Error& e) {
        const QString told = exportFaultText(Db::faultOf(e));
        return ExportFailure{false, told.isEmpty() ? e.message() : told};
    } catch (const std::exception& e) {
        return ExportFailure{false, QString::fromLocal8Bit(e.what())};
    }
    return std::nullopt;
}

QStringList FileKind::columns() const
{
    QStringList out;
    for (const FieldDef& f : fields)
        if (f.kind != FieldKind::ExportDay && f.kind != FieldKind::ExportStamp && f.kind != FieldKind::Empty)
            out.append(f.column);
    return out;
}

Installation Installation::read(const QSqlDatabase& db)
{
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT Cup_Code, Province_Code, Cup_Name, Province_Name, UserName, "
                                              "ComputerNumber FROM InitialSetup ORDER BY rowid LIMIT 1"));
    if (!q.next())
        throw ExportError(QStringLiteral("ไม่พบข้อมูลหน่วยบริการ (InitialSetup) ในฐานข้อมูล"));
    Installation inst;
    inst.cupCode = NullToEmpty(q.value(0));
    inst.provinceCode = NullToEmpty(q.value(1));
    inst.cupName = NullToEmpty(q.value(2));
    inst.provinceName = NullToEmpty(q.value(3));
    inst.userName = NullToEmpty(q.value(4));
    inst.computerNumber = NullToEmpty(q.value(5));
    return inst;
}

QString exportFileName(const FileKind& kind, const Installation& inst, int year, const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    QString name = kind.prefix + inst.cupCode + inst.provinceCode + inst.computerNumber + QString::number(year)
        + QString::number(d.month()) + QString::number(d.day());
    if (kind.nameHasTime)
        name += QString::number(t.hour()) + QString::number(t.minute());
    return name + kind.suffix;
}

QString keptFileName(const QString& folder, const QString& fileName, int suffixLength)
{
    const QString stem = fileName.left(fileName.size() - suffixLength);
    const QString kind = fileName.right(suffixLength);
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = stem + QLatin1Char('_') + QString::number(n) + kind;
        if (!QFileInfo::exists(dir.filePath(name)) && !QFileInfo::exists(dir.filePath(name + StagedFile::suffix())))
            return name;
    }
}

QString headerLine(const FileKind& kind, const Installation& inst, const QDate& today)
{
    // An office splits the header at "||" (an earlier build's office takes
    // the run day as its sixth piece): a "|" inside a value, which an
    // earlier build's set-up stored as typed, would move the run day.
    const auto value = [](QString text) { return text.remove(QLatin1Char('|')); };
    const QString sep = QStringLiteral("||");
    return kind.headerKind + value(inst.cupCode) + sep + value(inst.provinceCode) + sep + value(inst.cupName) + sep
        + value(inst.provinceName) + sep + value(inst.userName) + sep + today.toString(QStringLiteral("yyyyMMdd"))
        + kind.headerTag;
}

QString trailerLine(const FileKind& kind, qint64 count)
{
    return kind.trailerWords + QString::number(count) + kind.trailerUnit;
}

QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return (start == 0 && end == text.size()) ? text : text.mid(start, end - start);
}

namespace {

// Reads n digits at pos; -1 when any is not a digit.
int digits(const QString& s, int pos, int n)
{
    int v = 0;
    for (int i = pos; i < pos + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The stored ISO forms, read without the time-zone machinery of QDateTime
// (which costs a file look-up per value); other forms go the long way.
QString storedDateText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        if ((s.size() == 10 || (s.size() == 19 && (s.at(10) == u' ' || s.at(10) == u'T'))) && s.at(4) == u'-'
            && s.at(7) == u'-') {
            const int y = digits(s, 0, 4);
            const int m = digits(s, 5, 2);
            const int d = digits(s, 8, 2);
            const QDate date(y, m, d);
            if (y >= 0 && m >= 0 && d >= 0 && date.isValid()) {
                QString out = QString::number(d) + u'/' + QString::number(m) + u'/'
                    + QString::number(y + ThaiDate::kEraOffset);
                if (s.size() == 19 && s.at(13) == u':' && s.at(16) == u':') {
                    const int hh = digits(s, 11, 2);
                    const int mm = digits(s, 14, 2);
                    const int ss = digits(s, 17, 2);
                    if (hh < 0 || mm < 0 || ss < 0 || !QTime::isValid(hh, mm, ss))
                        return s;
                    if (hh || mm || ss)
                        out += u' ' + QString::number(hh) + u':' + s.mid(14, 2) + u':' + s.mid(17, 2);
                } else if (s.size() == 19) {
                    return s;
                }
                return out;
            }
        }
    }
    const QDateTime dt = ThaiDate::fromStorage(value);
    return dt.isValid() ? ThaiDate::shortDateTime(dt) : value.toString();
}

} // namespace

QString valueText(const QVariant& value, FieldKind kind, bool trim)
{
    // A Yes/No column holds True or False, never nothing: a row stored
    // before the column was filled in counts as False, and the office
    // cannot read an empty field back into a Yes/No value.
    if (value.isNull() || !value.isValid())
        return kind == FieldKind::YesNo ? QStringLiteral("False") : QString();
    QString text;
    switch (kind) {
    case FieldKind::Date:
        text = storedDateText(value);
        break;
    case FieldKind::YesNo: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        text = ok ? (n != 0 ? QStringLiteral("True") : QStringLiteral("False")) : value.toString();
        break;
    }
    case FieldKind::Value:
    case FieldKind::ExportDay:
    case FieldKind::ExportStamp:
    case FieldKind::Empty:
        text = value.toString();
        break;
    }
    // The office splits fields at "@" and lines at CR LF: an "@" or a line
    // break inside a value would shift every later field of the record into
    // the wrong column there. A lone CR goes too (a reader may end a line
    // at it); a lone LF ends no line there and stays, as typed.
    text.remove(QLatin1Char('@'));
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\r'));
    return trim ? trimBlanks(text) : text;
}

RecordLineBuilder::RecordLineBuilder(const FileKind& kind, QString exportDay, QString exportStamp)
    : m_kind(kind)
    , m_exportDay(std::move(exportDay))
    , m_exportStamp(std::move(exportStamp))
{
    QString day = m_exportDay;
    QString stamp = m_exportStamp;
    m_encodedDay = cp874::encode(RemoveLineBreaks(day));
    m_encodedStamp = cp874::encode(RemoveLineBreaks(stamp));
}

QString RecordLineBuilder::line(const QVector<QVariant>& columnValues) const
{
    QString out;
    out.reserve(256);
    int column = 0;
    for (const FieldDef& f : m_kind.fields) {
        switch (f.kind) {
        case FieldKind::ExportDay:
            out += m_exportDay;
            break;
        case FieldKind::ExportStamp:
            out += m_exportStamp;
            break;
        case FieldKind::Empty:
            break;
        case FieldKind::Value:
        case FieldKind::Date:
        case FieldKind::YesNo:
            out += valueText(columnValues.value(column++), f.kind, m_kind.trimValues || f.trim);
            break;
        }
        out += QLatin1Char('@');
    }
    return out;
}

// One file of a run: its copy in the export folder and in the history folder.
struct DFileRun::File {
    File(const QString& name, const QString& exportFolder, const QString& historyFolder)
        : name(name)
        , exported(QDir(exportFolder).filePath(name))
        , history(QDir(historyFolder).filePath(name))
    {
    }
    QString name;
    StagedFile exported;
    StagedFile history;
    bool finished = false;
};

namespace {

// A file of the run that could not be made (what: "ไม่สามารถสร้างแฟ้ม") or
// written: a full disk or a read-only folder in the user's words, with
// what to do; any other fault in the system's.
QString fileFaultText(const StagedFile& file, const QString& what)
{
    const QString told = exportFaultText(file.fault(), QFileInfo(file.finalPath()).absolutePath());
    if (!told.isEmpty())
        return told;
    return QStringLiteral("%1 %2 ได้: %3").arg(what, QDir::toNativeSeparators(file.stagingPath()), file.error());
}

QString writeError(const StagedFile& file)
{
    return fileFaultText(file, QStringLiteral("ไม่สามารถเขียนแฟ้ม"));
}

} // namespace

DFileRun::DFileRun(QSqlDatabase db, QString exportFolder, QString historyFolder, SameName sameName, int kindLength)
    : m_db(std::move(db))
    , m_exportFolder(std::move(exportFolder))
    , m_historyFolder(std::move(historyFolder))
    , m_sameName(sameName)
    , m_kindLength(kindLength)
{
}

DFileRun::~DFileRun()
{
    if (!m_committed)
        discard();
}

void DFileRun::begin()
{
    DFileWriter::checkFolders(m_exportFolder, m_historyFolder);
    const QStringList unnamed =
        StagedFileLog::finishOrRemoveUnfinished(m_db, {m_exportFolder, m_historyFolder}, &m_keptByEarlierRun,
                                                &m_keptByEarlierRun);
    if (!unnamed.isEmpty())
        throw ExportRefused(unnamed.join(QStringLiteral("\r\n"))
                            + QStringLiteral("\r\nแฟ้มนี้เป็นของการส่งออกครั้งก่อน ซึ่งบันทึกการส่งไว้แล้ว "
                                             "กรุณาแก้ไขสาเหตุนี้ก่อน แล้วจึงส่งออกข้อมูลใหม่อีกครั้ง"));
}

QStringList DFileRun::fileNames() const
{
    QStringList names;
    for (const auto& f : m_files)
        names.append(f->name);
    return names;
}

QList<KeptFile> DFileRun::keptFiles() const
{
    QList<KeptFile> out = m_keptByEarlierRun;
    for (const QString& folder : {m_exportFolder, m_historyFolder}) {
        const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
        for (const auto& [earlier, kept] : m_kept) {
            const QFileInfo from(earlier);
            if (QDir::cleanPath(from.absolutePath()) == dir)
                out.append({from.dir().dirName(), from.fileName(), QFileInfo(kept).fileName()});
        }
    }
    return out;
}

QString keptFilesNote(const QList<KeptFile>& kept)
{
    return StagedFileLog::noteOfKeptFiles(kept);
}

DFileRun::File& DFileRun::add(const QString& fileName)
{
    DFileWriter::checkFolders(m_exportFolder, m_historyFolder);
    for (const auto& f : m_files)
        if (f->name == fileName)
            throw ExportRefused(DFileWriter::nameInUseMessage(fileName));
    if (m_sameName == SameName::Refuse && DFileWriter::nameInUse(m_exportFolder, m_historyFolder, fileName))
        throw ExportRefused(DFileWriter::nameInUseMessage(fileName));
    m_files.push_back(std::make_unique<File>(fileName, m_exportFolder, m_historyFolder));
    File& file = *m_files.back();
    for (StagedFile* copy : {&file.exported, &file.history})
        if (!copy->open())
            throw ExportError(fileFaultText(*copy, QStringLiteral("ไม่สามารถสร้างแฟ้ม")));
    return file;
}

namespace {

bool nameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

void DFileRun::prepareNames()
{
    for (const auto& f : m_files)
        if (!f->finished)
            throw ExportError(QStringLiteral("แฟ้ม %1 ยังเขียนไม่เสร็จ").arg(f->name));
    for (const auto& f : m_files)
        for (StagedFile* copy : {&f->exported, &f->history}) {
            if (!nameTaken(copy->finalPath()))
                continue;
            // A file of this name came while the run wrote: it is never
            // replaced.
            if (m_sameName == SameName::Refuse)
                throw ExportRefused(DFileWriter::nameInUseMessage(f->name));
            // An earlier file of this name holds rows marked as sent: it
            // keeps them under a name of its own (which it keeps too when a
            // crash ends the run before its commit).
            const QFileInfo earlier(copy->finalPath());
            const QString kept = earlier.dir().filePath(keptFileName(earlier.path(), earlier.fileName(), m_kindLength));
            if (!QFile::rename(copy->finalPath(), kept))
                throw ExportError(QStringLiteral("ไม่สามารถเปลี่ยนชื่อแฟ้ม %1 เดิมได้")
                                      .arg(QDir::toNativeSeparators(copy->finalPath())));
            m_kept.emplace_back(copy->finalPath(), kept);
        }
    // The temporary files (and the earlier files' new names) must be on
    // disk before the marks are: the record names them.
    for (const QString& folder : {m_exportFolder, m_historyFolder})
        if (!m_files.empty() && !StagedFile::syncFolder(folder))
            throw ExportError(QStringLiteral("ไม่สามารถบันทึกโฟลเดอร์ %1 ลงดิสก์ได้").arg(QDir::toNativeSeparators(folder)));
}

void DFileRun::publish(const Hooks& hooks)
{
    const QString later = QStringLiteral("\r\nบันทึกการส่งออกไว้แล้ว โปรแกรมจะตั้งชื่อแฟ้มให้เมื่อส่งออกครั้งต่อไป "
                                         "หรือเมื่อเปิดโปรแกรมครั้งต่อไป");
    int named = 0;
    for (const auto& f : m_files)
        for (StagedFile* copy : {&f->exported, &f->history}) {
            if (hooks.beforeRename)
                hooks.beforeRename(named);
            if (!copy->publish())
                throw ExportError(QStringLiteral("ไม่สามารถตั้งชื่อแฟ้ม %1 ได้: %2")
                                      .arg(QDir::toNativeSeparators(copy->finalPath()), copy->error())
                                  + later);
            ++named;
        }
    // The names must be on disk before the record goes: a record gone with
    // a name lost would leave marked rows without their file.
    for (const QString& folder : {m_exportFolder, m_historyFolder})
        if (!m_files.empty() && !StagedFile::syncFolder(folder))
            throw ExportError(QStringLiteral("ไม่สามารถบันทึกโฟลเดอร์ %1 ลงดิสก์ได้").arg(QDir::toNativeSeparators(folder))
                              + later);
}

void DFileRun::commit(Db::Transaction& transaction, const Hooks& hooks)
{
    prepareNames();
    if (hooks.beforeCommit)
        hooks.beforeCommit();
    QStringList paths;
    for (const auto& f : m_files)
        paths << f->exported.finalPath() << f->history.finalPath();
    QHash<QString, QString> keptNames;
    for (const auto& [earlier, kept] : m_kept)
        keptNames.insert(earlier, QFileInfo(kept).fileName());
    const auto recorded = StagedFileLog::record(m_db, paths, keptNames);
    transaction.commit();
    m_committed = true;
    publish(hooks);
    StagedFileLog::forget(m_db, recorded);
}

void DFileRun::discard()
{
    for (const auto& f : m_files) {
        f->exported.discard();
        f->history.discard();
    }
    m_files.clear();
    // The earlier files take their names back.
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
        QFile::rename(it->second, it->first);
    m_kept.clear();
}

namespace {

// Room for n more bytes at the end of out, growing it by at least half.
char* extend(QByteArray& out, qsizetype n)
{
    const qsizetype size = out.size();
    if (out.capacity() < size + n)
        out.reserve(std::max(size + n, size + size / 2));
    out.resize(size + n);
    return out.data() + size;
}

// The code page's byte for each of U+0E00 to U+0E7F ("?" where it has none).
const std::array<char, 128>& thaiBlockBytes()
{
    static const std::array<char, 128> bytes = [] {
        std::array<char, 128> b{};
        for (int i = 0; i < 128; ++i) {
            const int byte = cp874::fromUnicode(QChar(char16_t(0x0E00 + i)));
            b[i] = byte < 0 ? '?' : char(byte);
        }
        return b;
    }();
    return bytes;
}

// A stored text of ASCII and Thai letters as valueText() and the line rule
// leave it: "@" left out, a CR LF pair and a lone CR left out, a lone LF
// kept, TABs left out, blanks trimmed when asked. False, with out as it
// was, for any other text (and for a TAB among trimmed blanks).
bool appendPlainText(QByteArray& out, QByteArrayView utf8, bool trim, bool keepTabs)
{
    const qsizetype start = out.size();
    char* const begin = extend(out, utf8.size());
    char* w = begin;
    char* keepTo = begin; // after the last character that is not a blank
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    bool afterCr = false;
    bool leading = trim;
    const std::array<char, 128>& thai = thaiBlockBytes();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            if (c == '@')
                continue; // an "@" goes first: the CR before it and the LF after it make a pair
            if (c == '\r') {
                afterCr = true;
                continue;
            }
            const bool pairedLf = c == '\n' && afterCr;
            afterCr = false;
            if (pairedLf)
                continue;
            if (c == '\t') {
                if (trim)
                    break; // trimming stops at a TAB: the general way
                if (keepTabs) {
                    *w++ = '\t';
                    keepTo = w;
                    leading = false;
                }
                continue;
            }
            if (c == ' ') {
                if (!leading)
                    *w++ = ' ';
                continue;
            }
            leading = false;
            *w++ = char(c);
            keepTo = w;
            continue;
        }
        if (c == 0xE0 && end - p >= 3 && (p[1] == 0xB8 || p[1] == 0xB9) && (p[2] & 0xC0) == 0x80) {
            *w++ = thai[((p[1] - 0xB8) << 6) | (p[2] & 0x3F)];
            keepTo = w;
            p += 3;
            afterCr = false;
            leading = false;
            continue;
        }
        break; // another character, or bytes that are not UTF-8
    }
    if (p < end) {
        out.truncate(start);
        return false;
    }
    out.truncate(start + ((trim ? keepTo : w) - begin));
    return true;
}

// The stored ISO day, with its time of day where one is held, as
// storedDateText() writes it; false for any other text.
bool appendStoredDate(QByteArray& out, QByteArrayView s)
{
    const qsizetype n = s.size();
    if (n != 10 && n != 19)
        return false;
    const char* c = s.data();
    auto num = [c](int pos, int len) {
        int v = 0;
        for (int i = pos; i < pos + len; ++i) {
            if (c[i] < '0' || c[i] > '9')
                return -1;
            v = v * 10 + (c[i] - '0');
        }
        return v;
    };
    if (c[4] != '-' || c[7] != '-')
        return false;
    const int y = num(0, 4);
    const int m = num(5, 2);
    const int d = num(8, 2);
    if (y < 0 || m < 0 || d < 0 || !QDate(y, m, d).isValid())
        return false;
    int hh = 0;
    int mm = 0;
    int ss = 0;
    if (n == 19) {
        if ((c[10] != ' ' && c[10] != 'T') || c[13] != ':' || c[16] != ':')
            return false;
        hh = num(11, 2);
        mm = num(14, 2);
        ss = num(17, 2);
        if (hh < 0 || mm < 0 || ss < 0 || !QTime::isValid(hh, mm, ss))
            return false;
    }
    char buffer[32];
    int len = std::snprintf(buffer, sizeof buffer, "%d/%d/%d", d, m, y + ThaiDate::kEraOffset);
    if (hh || mm || ss)
        len += std::snprintf(buffer + len, sizeof buffer - len, " %d:%.2s:%.2s", hh, c + 14, c + 17);
    out.append(buffer, len);
    return true;
}

} // namespace

void RecordLineBuilder::appendEncoded(QByteArray& out, const Db::NativeStatement& row, int firstColumn) const
{
    using Type = Db::NativeStatement::Type;
    int column = firstColumn;
    for (const FieldDef& f : m_kind.fields) {
        switch (f.kind) {
        case FieldKind::ExportDay:
            out += m_encodedDay;
            break;
        case FieldKind::ExportStamp:
            out += m_encodedStamp;
            break;
        case FieldKind::Empty:
            break;
        case FieldKind::Value:
        case FieldKind::Date:
        case FieldKind::YesNo: {
            const int at = column++;
            const Type type = row.columnType(at);
            bool done = true;
            if (type == Type::Null) {
                if (f.kind == FieldKind::YesNo)
                    out += "False";
            } else if (type == Type::Integer && f.kind != FieldKind::Date) {
                const qint64 n = row.columnInt(at);
                if (f.kind == FieldKind::YesNo)
                    out += n != 0 ? "True" : "False";
                else
                    out += QByteArray::number(n);
            } else if (type == Type::Text && f.kind == FieldKind::Value) {
                done = appendPlainText(out, row.columnUtf8(at), m_kind.trimValues || f.trim, m_kind.keepTabs);
            } else if (type == Type::Text && f.kind == FieldKind::Date) {
                done = appendStoredDate(out, row.columnUtf8(at));
            } else {
                done = false;
            }
            if (!done) {
                QString text = valueText(row.columnValue(at), f.kind, m_kind.trimValues || f.trim);
                out += cp874::encode(m_kind.keepTabs ? text : RemoveLineBreaks(text));
            }
            break;
        }
        }
        out += '@';
    }
}

DFileWriter::DFileWriter(DFileRun& run)
    : m_run(run)
{
}

QString DFileWriter::nameInUseMessage(const QString& fileName)
{
    return QStringLiteral("มีแฟ้มส่งออกชื่อ %1 อยู่แล้ว (ส่งออกไปแล้วในนาทีนี้)\r\n"
                          "กรุณารอประมาณ 1 นาที แล้วจึงส่งออกข้อมูลใหม่อีกครั้ง")
        .arg(fileName);
}

QString DFileWriter::missingFolderMessage(const QString& folder)
{
    return QStringLiteral("ไม่พบโฟลเดอร์ %1\r\nกรุณาสร้างโฟลเดอร์นี้ก่อน แล้วจึงส่งออกข้อมูลใหม่อีกครั้ง")
        .arg(QDir::toNativeSeparators(folder));
}

void DFileWriter::checkFolders(const QString& exportFolder, const QString& historyFolder)
{
    for (const QString& folder : {exportFolder, historyFolder})
        if (!QFileInfo(folder).isDir())
            throw ExportRefused(missingFolderMessage(folder));
}

bool DFileWriter::nameInUse(const QString& exportFolder, const QString& historyFolder, const QString& fileName)
{
    return QFileInfo::exists(QDir(exportFolder).filePath(fileName))
        || QFileInfo::exists(QDir(historyFolder).filePath(fileName));
}

void DFileWriter::create(const QString& fileName)
{
    m_buffer.clear();
    m_file = nullptr;
    m_fileName = fileName;
    m_file = &m_run.add(fileName);
}

void DFileWriter::flushBuffer()
{
    for (StagedFile* copy : {&m_file->exported, &m_file->history})
        if (!copy->write(m_buffer))
            throw ExportError(writeError(*copy));
    m_buffer.clear();
}

void DFileWriter::put(const QString& text)
{
    if (!m_file)
        throw ExportError(QStringLiteral("ยังไม่ได้สร้างแฟ้มส่งออก"));
    m_buffer += cp874::encode(text);
    endLine();
}

void DFileWriter::endLine()
{
    m_buffer += "\r\n";
    if (m_buffer.size() >= 64 * 1024)
        flushBuffer();
}

void DFileWriter::writeRecord(const RecordLineBuilder& builder, const Db::NativeStatement& row, int firstColumn)
{
    if (!m_file)
        throw ExportError(QStringLiteral("ยังไม่ได้สร้างแฟ้มส่งออก"));
    builder.appendEncoded(m_buffer, row, firstColumn);
    endLine();
}

void DFileWriter::writeLine(const QString& text)
{
    put(text);
}

void DFileWriter::writeRecord(QString line)
{
    put(RemoveLineBreaks(line));
}

void DFileWriter::finish()
{
    if (!m_file)
        throw ExportError(QStringLiteral("ยังไม่ได้สร้างแฟ้มส่งออก"));
    if (!m_buffer.isEmpty())
        flushBuffer();
    for (StagedFile* copy : {&m_file->exported, &m_file->history})
        if (!copy->finish())
            throw ExportError(writeError(*copy));
    m_file->finished = true;
    m_file = nullptr;
}

} // namespace exchange
