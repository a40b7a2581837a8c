#pragma once
// The office's steps in the tests that carry an elder's records from a
// unit to its office and on to the nation: a unit's file through the
// office's import, and the office's national F2 run read back.
#include "exchange/ElderlyExport.h"
#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QStringList>

#include <gtest/gtest.h>

namespace acrossparts {

// A file in the office's Import folder through the office's import.
inline exchange::ImportOutcome importFromImportFolder(const exchange::ImportReader& reader, const QSqlDatabase& main,
                                                      const QSqlDatabase& control, const QString& officeFolder,
                                                      const QString& name, const QString& year)
{
    exchange::UnitFileImport run(reader, main, control);
    exchange::ImportRequest r;
    r.path = QDir(officeFolder).filePath(QStringLiteral("Import/") + name);
    r.fileName = name;
    r.programFolder = officeFolder;
    r.programmeYear = year;
    r.today = Clock::today();
    return run.run(r);
}

// A unit's file from the unit's ExportDenture folder into the office's
// Import folder (under the name `as`) and through the office's import.
inline exchange::ImportOutcome importIntoOffice(const exchange::ImportReader& reader, const QSqlDatabase& main,
                                                const QSqlDatabase& control, const QString& unitFolder,
                                                const QString& officeFolder, const QString& name, const QString& as,
                                                const QString& year)
{
    const QString target = QDir(officeFolder).filePath(QStringLiteral("Import/") + as);
    EXPECT_TRUE(QFile::copy(QDir(unitFolder).filePath(QStringLiteral("ExportDenture/") + name), target))
        << name.toStdString();
    return importFromImportFolder(reader, main, control, officeFolder, as, year);
}

// A file as the office received it by mail (its name and bytes) saved into
// its Import folder and through the office's import.
inline exchange::ImportOutcome importReceived(const exchange::ImportReader& reader, const QSqlDatabase& main,
                                              const QSqlDatabase& control, const QString& officeFolder,
                                              const QString& name, const QByteArray& bytes, const QString& year)
{
    QFile f(QDir(officeFolder).filePath(QStringLiteral("Import/") + name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    f.write(bytes);
    f.close();
    return importFromImportFolder(reader, main, control, officeFolder, name, year);
}

// The office's national F2 run today, period 1: the record lines of the
// file it wrote, each split at "@" (none where it wrote none).
inline QList<QStringList> nationalF2Lines(const QSqlDatabase& main, const QSqlDatabase& control,
                                          const QString& officeFolder, const QString& officeCode)
{
    const QDir office(officeFolder);
    exchange::ElderlyExport run(main, control, office.filePath(QStringLiteral("ExportDenture")),
                                office.filePath(QStringLiteral("ExportDentureHistory")));
    exchange::ElderlyExportOptions o;
    o.period = QStringLiteral("1");
    o.exportDate = Clock::today();
    const QString name = run.runOfficeF2(o, officeCode).fileName;
    if (name.isEmpty())
        return {};
    QFile f(office.filePath(QStringLiteral("ExportDenture/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QList<QStringList> lines;
    for (const QString& line : cp874::decode(f.readAll()).split(QStringLiteral("\r\n"))) {
        const QStringList pieces = line.split(QLatin1Char('@'));
        if (pieces.size() == 54)
            lines << pieces;
    }
    return lines;
}

// The same run; returns each record's citizen ID and FlagDelete
// ("3100100777018 1").
inline QStringList nationalF2Records(const QSqlDatabase& main, const QSqlDatabase& control,
                                     const QString& officeFolder, const QString& officeCode)
{
    QStringList records;
    for (const QStringList& pieces : nationalF2Lines(main, control, officeFolder, officeCode))
        records << pieces[0] + QLatin1Char(' ') + pieces[39];
    return records;
}

} // namespace acrossparts
