#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

// The program-wide values, under the names every window uses. They live for
// the whole run; the start-up, the main window's load and each login set them.

extern QString SystemConfigConnection;
extern QString SystemControlConnection;
// 0 before a login; 99 during one and after a cancelled one; 1 accepted;
// 2 wrong password; 3 provincial office.
extern qint16 LoginStatus;
// 0, or 3 at a provincial office (the dispatcher sets it at every click).
extern qint16 UnitLevel;
// 1 administrator, 0 other user; False (0) while a login is under way.
extern QVariant UserAdminRight;
extern qint16 UserStockRight;
extern QVariant RecorderName;
extern QString CupCode;
extern QString CupName;
extern QString ProvinceCode;
// The program folder followed by a separator.
extern QString AppFolder;
extern QString ProjectYear;
// Which table's export dates the export-date picker lists ("1" to "4").
extern QVariant ExportHistoryMode;
// The answer of the last message box as text: "1" OK, "6" Yes, "7" No.
extern QString MsgResult;

struct ServicePointEntry {
    QString CupCode;
    QString ProvinceCode;
};
// Entry i holds the code behind item i of the unit combo box filled last.
extern QVector<ServicePointEntry> CupCodes;
// Entry i holds the province code behind item i of the set-up's province box.
extern QVector<ServicePointEntry> ProvinceCodes;

namespace ProgramState {

// The folder that holds the databases, the export folders and the reports:
// the executable's folder unless a test set another.
QString programFolder();
void setProgramFolder(const QString& folder);
// A file or folder inside the program folder.
QString path(const QString& name);

// Puts every value back as at program start (tests).
void resetAll();

// Sets the two connection texts from the program folder.
void setConnectionStrings();

} // namespace ProgramState

// Holder through which modal dialogs hand back a value.
class txtClass {
public:
    QString txt;
};
