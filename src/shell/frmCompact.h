#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class frmCompact;
}

// Compaction and repair of the main database, with a backup copy first.
class frmCompact : public QWidget {
    Q_OBJECT
public:
    explicit frmCompact(QWidget* parent = nullptr);
    ~frmCompact() override;

    // Shows the database path and asks whether the data are free; false when
    // the user answers No (the window is then not shown).
    bool Form_Load();

    QString databasePath() const { return m_database; }

public slots:
    void cmdGo_Click();

private:
    void setProgress(int percent);

    std::unique_ptr<Ui::frmCompact> ui;
    QString m_database;
};
