#pragma once
#include "ScriptedMessageBoxes.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh program folder for each test: copies of the shipped databases,
// the data folders, the program-wide values set as after start-up, and
// scripted message boxes.
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return m_dir->path(); }
    QString path(const QString& name) const;
    // The program's connection to SystemConfig.
    QSqlDatabase mainDb() const;
    QSqlDatabase controlDb() const;

    // Sets the installation as a unit or provincial office (writes
    // InitialSetup and the program-wide values).
    void setUpInstallation(const QString& cupCode = QStringLiteral("10701"),
                           const QString& provinceCode = QStringLiteral("8000"));

    // Fills a folder as an installation finds its own: copies of the
    // shipped databases, the data folders and the report definitions.
    static void prepareProgramFolder(const QString& dir);
    // Runs the program from that folder from now on, as a fresh start there
    // would: open windows and connections closed, program-wide values reset.
    // Tests that carry files from one installation to another switch so.
    static void useProgramFolder(const QString& dir);

    // A second installation beside this one, as a provincial office's:
    // prepared on first use, with an Import folder for the units' files.
    QString officeFolder() const;
    // Runs the program from a folder as that installation, with its user.
    void useInstallation(const QString& dir, const QString& cupCode, const QString& provinceCode,
                         const QString& recorder);

    // Runs a statement on SystemConfig, failing the test on error.
    void sql(const QString& statement, const QVariantList& params = {}) const;
    QVariant value(const QString& query, const QVariantList& params = {}) const;

    ScriptedMessageBoxes& boxes() { return *m_boxes; }

    static QString shippedDatabase(const QString& name);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    mutable std::unique_ptr<QTemporaryDir> m_officeDir;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
};
