#pragma once
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <stdexcept>

// The unit files that carry one installation's records to the next level
// (school programme D1 to D4; the elderly programme's F-files share the
// layout): one header line, one "@"-terminated record line per row, one
// trailer line, code page 874, CR LF after every line.
namespace exchange {

// A failure of an export, with its Thai description.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A run that must not start (a missing folder, a file name already used);
// nothing was written or marked.
class ExportRefused : public ExportError {
public:
    using ExportError::ExportError;
};

// How one field of a record line is written.
enum class FieldKind {
    Value,       // text as stored, a number as its decimal text
    Date,        // Thai short date, with the time of day only where one is held
    YesNo,       // "True" / "False" (Null too is False)
    ExportDay,   // the day of the run
    ExportStamp, // year, month, day and period number
};

struct FieldDef {
    QString column; // empty for ExportDay and ExportStamp
    FieldKind kind = FieldKind::Value;
};

// One kind of file: its name suffix, header, trailer and record fields.
struct FileKind {
    QString prefix;       // "Viviroz"
    QString suffix;       // "D1": the last characters of the file name
    QString headerKind;   // first characters of the header
    QString headerTag;    // last characters of the header
    QString trailerWords; // trailer: words + count + unit
    QString trailerUnit;
    bool trimValues = false; // leading and trailing blanks removed from values
    QVector<FieldDef> fields;

    // The table columns of the record, in line order (no ExportDay/Stamp).
    QStringList columns() const;
};

// The installation row (first row of InitialSetup).
struct Installation {
    QString cupCode;
    QString provinceCode;
    QString cupName;
    QString provinceName;
    QString userName;
    QString computerNumber;

    // Throws ExportError when the row is missing.
    static Installation read(const QSqlDatabase& db);
};

// prefix, unit code, province code, computer number, year, month, day,
// hour, minute (no leading zeros) and suffix, joined.
QString exportFileName(const FileKind& kind, const Installation& inst, int year, const QDateTime& moment);

// kind, the installation's values between "||", today as yyyyMMdd
// (Christian era) and the tag.
QString headerLine(const FileKind& kind, const Installation& inst, const QDate& today);

QString trailerLine(const FileKind& kind, qint64 count);

// The text of one stored value in a record line.
QString valueText(const QVariant& value, FieldKind kind, bool trimBlanks);

// Leading and trailing blanks (spaces only) removed.
QString trimBlanks(const QString& text);

// Builds record lines from the columns of a query whose first column is
// the rowid and whose next columns are FileKind::columns() in order.
class RecordLineBuilder {
public:
    RecordLineBuilder(const FileKind& kind, QString exportDay, QString exportStamp);
    QString line(const QVector<QVariant>& columnValues) const;

private:
    const FileKind& m_kind;
    QString m_exportDay;
    QString m_exportStamp;
};

// Writes one file into the export folder and copies it into the history
// folder. A name already present in either folder is refused, so that an
// earlier file (whose rows are marked as sent) is never replaced. The file
// is closed on every path; removeCreated() takes back what this writer made.
class DFileWriter {
public:
    DFileWriter(QString exportFolder, QString historyFolder);
    ~DFileWriter();
    DFileWriter(const DFileWriter&) = delete;
    DFileWriter& operator=(const DFileWriter&) = delete;

    void create(const QString& fileName);
    // A header or trailer line, written as built.
    void writeLine(const QString& text);
    // A record line: CR LF pairs and TABs removed first.
    void writeRecord(QString line);
    // Closes the file and copies it into the history folder.
    void finish();

    QString fileName() const { return m_fileName; }
    QStringList createdPaths() const { return m_created; }
    void removeCreated();

    // Whether a file of that name may be written now.
    static bool nameInUse(const QString& exportFolder, const QString& historyFolder, const QString& fileName);
    // Thai refusals, shared by every export.
    static QString nameInUseMessage(const QString& fileName);
    static QString missingFolderMessage(const QString& folder);
    static void checkFolders(const QString& exportFolder, const QString& historyFolder);

private:
    void put(const QString& text);
    void closeFile();

    QString m_exportFolder;
    QString m_historyFolder;
    QString m_fileName;
    QFile m_file;
    QByteArray m_buffer;
    QStringList m_created;
};

} // namespace exchange
