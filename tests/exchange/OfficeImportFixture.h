#pragma once
// A provincial office's program folder with an Import folder, the clock in
// May 2554, and one import run over a file put there.
#include "ImportTestSupport.h"
#include "ProgramFolderFixture.h"

#include "exchange/UnitFileImport.h"
#include "platform/Clock.h"

#include <QDir>

class OfficeImportFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        setUpInstallation(QStringLiteral("8000X"), QStringLiteral("8000"));
        Clock::setFixed(QDateTime(QDate(2011, 5, 10), QTime(14, 0)));
        QDir(folder()).mkpath(QStringLiteral("Import"));
    }

    QString importPath(const QString& name) const { return path(QStringLiteral("Import/") + name); }

    // Writes the file into Import and imports it.
    exchange::ImportOutcome import(const exchange::ImportReader& reader, const QString& name, const QByteArray& bytes,
                                   exchange::UnitFileImport::FileCopier copier = {})
    {
        EXPECT_TRUE(importtest::writeFile(importPath(name), bytes));
        return importExisting(reader, name, std::move(copier));
    }

    exchange::ImportOutcome import(const exchange::ImportReader& reader, const QString& name, const QStringList& lines)
    {
        return import(reader, name, importtest::fileBytes(lines));
    }

    // Imports a file already in Import.
    exchange::ImportOutcome importExisting(const exchange::ImportReader& reader, const QString& name,
                                           exchange::UnitFileImport::FileCopier copier = {})
    {
        exchange::UnitFileImport run(reader, mainDb(), controlDb());
        if (copier)
            run.setCopier(std::move(copier));
        exchange::ImportRequest r;
        r.path = importPath(name);
        r.fileName = name;
        r.programFolder = folder();
        r.programmeYear = QStringLiteral("2554");
        r.today = Clock::today();
        return run.run(r);
    }
};
