#include "exchange/UnitFileImport.h"

#include "exchange/ImportCutters.h"
#include "exchange/ImportLineReader.h"
#include "platform/Database.h"
#include "platform/SqliteNative.h"
#include "platform/ThaiDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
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

QString badValue(qint64 line, const ImportColumn& c, const QString& text)
{
    return QStringLiteral("ข้อมูลไม่ถูกต้อง บรรทัดที่ %1 ช่องที่ %2 (%3): \"%4\"")
        .arg(line)
        .arg(c.field + 1)
        .arg(c.column, text);
}

// A reader that passes over a refused row goes on only while the file's
// transaction stands: rows stored after a rollback would be a part of a
// file, logged as none of it.
void throwIfTransactionLost(const Db::NativeStatement& st, const Db::Error& e)
{
    if (!st.inTransaction())
        throw ImportError(QStringLiteral("ฐานข้อมูลไม่สามารถบันทึกข้อมูลต่อได้ "
                                         "ระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม\r\n")
                          + e.message());
}

} // namespace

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
    if (info.onHeld == ImportReaderInfo::OnHeld::Rewrite) {
        // The live row first, so that a withdrawn row beside it is never
        // the one rewritten; otherwise the first row.
        const QString order = info.liveColumn.isEmpty()
            ? QStringLiteral("rowid")
            : QStringLiteral("COALESCE(%1 = '1', 0) DESC, rowid").arg(bracket(info.liveColumn));
        return QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
            .arg(info.table, where.join(QStringLiteral(" AND ")), order);
    }
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(info.table, where.join(QStringLiteral(" AND ")));
}

QString UnitFileImport::insertSql(const ImportReaderInfo& info, const ImportLayout& layout)
{
    QStringList columns;
    for (const ImportColumn& c : layout.columns)
        columns << bracket(c.column);
    if (!info.yearColumn.isEmpty())
        columns << bracket(info.yearColumn);
    QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(info.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString UnitFileImport::rewriteSql(const ImportReaderInfo& info, const ImportLayout& layout)
{
    QStringList sets;
    for (const ImportColumn& c : layout.columns)
        sets << (c.onlyWhenNotEmpty ? QStringLiteral("%1 = COALESCE(?, %1)") : QStringLiteral("%1 = ?"))
                    .arg(bracket(c.column));
    if (!info.yearColumn.isEmpty())
        sets << bracket(info.yearColumn) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(info.table, sets.join(QStringLiteral(", ")));
}

QString UnitFileImport::summaryText(const ImportReaderInfo& info, qint64 added, qint64 refused)
{
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    QString text = info.heading + blanks(25) + kCrLf + blanks(info.b1) + QStringLiteral("จำนวนข้อมูลรวมทั้งสิ้น ")
        + QString::number(added + refused) + info.unitWord + kCrLf + blanks(info.b2)
        + QStringLiteral("ข้อมูลใช้ได้จำนวน ") + QString::number(added) + info.unitWord + kCrLf + blanks(info.b3)
        + info.refusedLabel + QString::number(refused) + info.unitWord;
    if (info.skipRule == ImportReaderInfo::SkipRule::F)
        text += kCrLf + QStringLiteral(" ") + kCrLf
            + QStringLiteral(" หมายเหตุ: ข้อมูลที่ใช้ไม่ได้เนื่องจากซ้ำกับข้อมูลที่มีอยู่แล้วในฐานข้อมูล "
                             "ซึ่งหน่วยบริการอาจจะส่งมาแล้วก่อนหน้านี้")
            + blanks(15);
    return text;
}

QString UnitFileImport::copyMessageText(const QString& copyPath)
{
    return QStringLiteral("ระบบทำสำเนาแฟ้มข้อมูลที่ท่านนำเข้าไปยัง ") + kCrLf + QDir::toNativeSeparators(copyPath)
        + QStringLiteral(" เรียบร้อยแล้ว       ");
}

QString UnitFileImport::archiveName(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(fileName)))
        return fileName;
    // The kind stays last, so that the copy still reads as its kind.
    const qsizetype at = qMax<qsizetype>(0, fileName.size() - 2);
    for (int n = 1;; ++n) {
        const QString candidate = fileName.left(at) + QLatin1Char('_') + QString::number(n) + fileName.mid(at);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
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

    // Where each key column stands in each layout.
    const QStringList lookupColumns = info.keyColumns + info.keyColumnsWhenGiven;
    std::vector<std::vector<int>> keyAt(layouts.size());
    for (int l = 0; l < layouts.size(); ++l)
        for (const QString& k : lookupColumns)
            for (int i = 0; i < layouts[l].columns.size(); ++i)
                if (layouts[l].columns[i].column == k)
                    keyAt[l].push_back(i);

    ImportOutcome out;
    out.fFile = fFile;
    out.errorCaption = info.errorCaption;
    QSqlDatabase target = info.target == ImportReaderInfo::Target::SystemConfig ? m_config : m_control;
    QString copyPath;
    bool committed = false;
    try {
        Db::Transaction tx(target);
        Db::NativeStatement lookup(target, lookupSql(info));
        std::vector<std::unique_ptr<Db::NativeStatement>> inserts(layouts.size());
        std::vector<std::unique_ptr<Db::NativeStatement>> rewrites(layouts.size());
        const bool rewrite = info.onHeld == ImportReaderInfo::OnHeld::Rewrite;
        const QHash<QString, QVariant> defaults = columnDefaults(target, info.table);

        ImportLineReader lines(file);
        QString line;
        QVector<QString> fields;
        fields.reserve(64);
        ImportValue value;
        while (lines.next(line)) {
            if (request.tick && lines.lineNumber() % 2000 == 0)
                request.tick();
            if (isSkippedLine(info.skipRule, line))
                continue;
            m_reader.cut(line, fields);
            const int l = layoutForFieldCount(layouts, fields.size());
            if (l < 0) {
                // Fields lost or one too many: storing it would put values
                // into the wrong columns.
                ++out.malformed;
                ++out.refused;
                if (fFile)
                    out.refusedNotes << QStringLiteral("บรรทัดที่ %1: รูปแบบข้อมูลไม่ถูกต้อง").arg(lines.lineNumber());
                continue;
            }
            const ImportLayout& layout = layouts[l];

            bool keyOk = true;
            for (size_t k = 0; k < keyAt[l].size(); ++k) {
                const ImportColumn& c = layout.columns[keyAt[l][k]];
                if (!convertField(c.type, fieldAt(fields, c.field), value)) {
                    if (info.onError == ImportReaderInfo::OnError::Stop)
                        throw ImportError(badValue(lines.lineNumber(), c, fieldAt(fields, c.field)));
                    keyOk = false;
                    break;
                }
                bind(lookup, int(k) + 1, value);
            }
            if (!keyOk) {
                lookup.reset();
                ++out.malformed;
                ++out.refused;
                continue;
            }
            bool held = false;
            if (info.onError == ImportReaderInfo::OnError::Stop) {
                held = lookup.step();
            } else {
                try {
                    held = lookup.step();
                } catch (const Db::Error& e) {
                    lookup.reset();
                    throwIfTransactionLost(lookup, e);
                    // The record cannot be looked up: not stored, refused.
                    ++out.refused;
                    if (fFile)
                        out.refusedNotes << m_reader.refusedNote(fields);
                    continue;
                }
            }
            const qint64 heldRow = held && rewrite ? lookup.columnInt(0) : 0;
            lookup.reset();
            if (held && !rewrite) {
                ++out.refused;
                if (fFile)
                    out.refusedNotes << m_reader.refusedNote(fields);
                continue;
            }

            auto& statements = held ? rewrites : inserts;
            if (!statements[l])
                statements[l] = std::make_unique<Db::NativeStatement>(
                    target, held ? rewriteSql(info, layout) : insertSql(info, layout));
            Db::NativeStatement& write = *statements[l];
            int index = 1;
            for (const ImportColumn& c : layout.columns) {
                const QString& field = fieldAt(fields, c.field);
                if (c.onlyWhenNotEmpty && field.isEmpty()) {
                    // Rewrite: Null keeps the stored value (COALESCE).
                    if (held)
                        write.bindNull(index);
                    else
                        bindVariant(write, index, defaults.value(c.column.toLower()));
                } else if (convertField(c.type, field, value)) {
                    bind(write, index, value);
                } else if (info.onError == ImportReaderInfo::OnError::Stop) {
                    throw ImportError(badValue(lines.lineNumber(), c, field));
                } else {
                    // Passed over: the column keeps what a new row gets.
                    bindVariant(write, index, defaults.value(c.column.toLower()));
                }
                ++index;
            }
            if (!info.yearColumn.isEmpty())
                write.bindText(index++, request.programmeYear);
            if (held)
                write.bindInt(index, heldRow);
            if (info.onError == ImportReaderInfo::OnError::Stop) {
                write.step();
            } else {
                try {
                    write.step();
                } catch (const Db::Error& e) {
                    // Not stored, so not counted as added.
                    write.reset();
                    throwIfTransactionLost(write, e);
                    ++out.refused;
                    if (fFile)
                        out.refusedNotes << m_reader.refusedNote(fields);
                    continue;
                }
            }
            write.reset();
            if (held) {
                ++out.refused;
                if (fFile)
                    out.refusedNotes << m_reader.refusedNote(fields);
            } else {
                ++out.added;
            }
        }
        file.close();

        const QVariantList logRow{request.fileName, info.importType, unitCode, out.added, out.refused,
                                  ThaiDate::toStorage(request.today)};
        const QString logSql = QStringLiteral("INSERT INTO ImportSummary (FileName, ImportType, Cup_Code, TotalA, "
                                              "TotalC, ImportDate) VALUES (?, ?, ?, ?, ?, ?)");
        if (!fFile)
            Db::exec(m_config, logSql, logRow);

        const QString name = archiveName(archiveFolder, request.fileName);
        const QString candidate = QDir(archiveFolder).filePath(name);
        if (!(m_copier ? m_copier(request.path, candidate) : QFile::copy(request.path, candidate)))
            throw ImportError(QStringLiteral("ไม่สามารถทำสำเนาแฟ้มข้อมูล %1 ไปยังโฟลเดอร์ %2 ได้\r\n"
                                             "ระบบยังไม่ได้นำเข้าข้อมูลจากแฟ้มนี้ แฟ้มยังอยู่ที่เดิม")
                                  .arg(request.fileName, QDir::toNativeSeparators(archiveFolder)));
        copyPath = candidate;
        tx.commit();
        committed = true;
        if (fFile) {
            // The rows are in SystemControl; the log is SystemConfig's.
            Db::exec(m_config, logSql, logRow);
        }
    } catch (const Db::Error& e) {
        if (!committed && !copyPath.isEmpty())
            QFile::remove(copyPath);
        throw ImportError(e.message());
    } catch (...) {
        if (!committed && !copyPath.isEmpty())
            QFile::remove(copyPath);
        throw;
    }

    out.archivedPath = copyPath;
    out.sourceRemoved = QFile::remove(request.path);
    out.copyMessage = copyMessageText(copyPath);
    if (out.added != 0 || out.refused != 0)
        out.summary = summaryText(info, out.added, out.refused);
    return out;
}

} // namespace exchange
