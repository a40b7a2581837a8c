#pragma once
#include "shell/UserAccounts.h"

#include <QList>

// The user-administration window's rows of BasicData in table order, with
// a current position that may stand before the first row (-1) or after the
// last (count()), and a pending new row that exists only here until saved.
class BasicDataRowSet {
public:
    // Reads every row; the position goes to the first row (or -1 when none).
    void load();

    int count() const { return int(m_rows.size()); }
    int position() const { return m_position; }
    bool beforeFirst() const { return m_position < 0; }
    bool afterLast() const { return m_position >= count(); }
    bool adding() const { return m_adding; }
    // The row at the position, or null before the first / after the last.
    const UserAccounts::User* current() const;

    void moveFirst();
    void movePrevious();
    void moveNext();

    // Starts a new row; it replaces the current row for Save.
    void addNew();
    void cancelNew() { m_adding = false; }

    // What Save writes. rightIndex: 1 administrator, 0 user, -1 neither
    // column (a right typed instead of picked).
    struct Values {
        QString name;
        QString licence;
        int rightIndex = -1;
        QString cipher;
    };
    enum class SaveResult {
        Saved,
        NoCurrentRow,  // neither a new row nor a row at the position
        DuplicateName, // another user already has this name
        LastAdministrator, // the change would leave no administrator
    };
    // Stores a new row after addNew(), changes the current row otherwise.
    // A new row becomes the current row. The last administrator keeps the
    // right: without one nobody could open users, set-up or encryption.
    SaveResult save(const Values& values);

    enum class DeleteResult {
        Deleted,
        NoCurrentRow,
        AddingNewRow,
        LastAdministrator,
    };
    // Why the current row may not be deleted, or Deleted when it may.
    DeleteResult canDelete() const;
    // Deletes the current row; the position then stands just before the
    // row that followed it, so that moveNext() shows that row.
    DeleteResult deleteCurrent();

private:
    void reloadRow(int index);

    QList<UserAccounts::User> m_rows;
    int m_position = -1;
    bool m_adding = false;
};
