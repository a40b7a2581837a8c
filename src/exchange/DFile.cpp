#include "exchange/DFile.h"

#include "platform/Cp874.h"
#include "platform/Database.h"
#include "platform/ThaiDate.h"
#include "shell/SharedRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace exchange {

ExportError::ExportError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

QStringList FileKind::columns() const
{
    QStringList out;
    for (const FieldDef& f : fields)
        if (f.kind != FieldKind::ExportDay && f.kind != FieldKind::ExportStamp)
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
    return kind.prefix + inst.cupCode + inst.provinceCode + inst.computerNumber + QString::number(year)
        + QString::number(d.month()) + QString::number(d.day()) + QString::number(t.hour())
        + QString::number(t.minute()) + kind.suffix;
}

QString headerLine(const FileKind& kind, const Installation& inst, const QDate& today)
{
    const QString sep = QStringLiteral("||");
    return kind.headerKind + inst.cupCode + sep + inst.provinceCode + sep + inst.cupName + sep + inst.provinceName
        + sep + inst.userName + sep + today.toString(QStringLiteral("yyyyMMdd")) + kind.headerTag;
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
    default:
        text = value.toString();
        break;
    }
    // The office splits lines at line breaks and fields at "@": one inside
    // a value would shift every later field of the record into the wrong
    // column there, so neither may reach the file.
    text.remove(QLatin1Char('@'));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return trim ? trimBlanks(text) : text;
}

RecordLineBuilder::RecordLineBuilder(const FileKind& kind, QString exportDay, QString exportStamp)
    : m_kind(kind)
    , m_exportDay(std::move(exportDay))
    , m_exportStamp(std::move(exportStamp))
{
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
        default:
            out += valueText(columnValues.value(column++), f.kind, m_kind.trimValues);
            break;
        }
        out += QLatin1Char('@');
    }
    return out;
}

DFileWriter::DFileWriter(QString exportFolder, QString historyFolder)
    : m_exportFolder(std::move(exportFolder))
    , m_historyFolder(std::move(historyFolder))
{
}

DFileWriter::~DFileWriter()
{
    closeFile();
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
    closeFile();
    checkFolders(m_exportFolder, m_historyFolder);
    if (nameInUse(m_exportFolder, m_historyFolder, fileName))
        throw ExportRefused(nameInUseMessage(fileName));
    m_fileName = fileName;
    m_file.setFileName(QDir(m_exportFolder).filePath(fileName));
    // NewOnly: never replace a file that appeared since the check.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ExportError(QStringLiteral("ไม่สามารถสร้างแฟ้ม %1 ได้: %2")
                              .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
    m_created.append(m_file.fileName());
}

void DFileWriter::put(const QString& text)
{
    m_buffer += cp874::encode(text);
    m_buffer += "\r\n";
    if (m_buffer.size() >= 64 * 1024) {
        if (m_file.write(m_buffer) != m_buffer.size())
            throw ExportError(QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 ได้: %2")
                                  .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
        m_buffer.clear();
    }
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
    const QString path = m_file.fileName();
    if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
        throw ExportError(QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 ได้: %2")
                              .arg(QDir::toNativeSeparators(path), m_file.errorString()));
    m_buffer.clear();
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed)
        throw ExportError(QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 ได้").arg(QDir::toNativeSeparators(path)));

    const QString copy = QDir(m_historyFolder).filePath(m_fileName);
    if (QFileInfo::exists(copy))
        throw ExportRefused(nameInUseMessage(m_fileName));
    if (!QFile::copy(path, copy))
        throw ExportError(QStringLiteral("ไม่สามารถคัดลอกแฟ้ม %1 ไปยังโฟลเดอร์ %2 ได้")
                              .arg(m_fileName, QDir::toNativeSeparators(m_historyFolder)));
    m_created.append(copy);
}

void DFileWriter::closeFile()
{
    if (m_file.isOpen())
        m_file.close();
    m_buffer.clear();
}

void DFileWriter::removeCreated()
{
    closeFile();
    for (const QString& path : std::as_const(m_created))
        QFile::remove(path);
    m_created.clear();
}

} // namespace exchange
