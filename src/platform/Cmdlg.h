#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The open-file and save-file dialogs behind a small class: the settings
// are properties, each dialog fills a dialog record from them and the
// chosen file comes back as properties. The dialog itself is a chooser
// that tests replace, as they replace the message box.
class Cmdlg {
public:
    // Flag bits passed on unchanged; the multi-selection one is read here.
    static constexpr qint32 kAllowMultiSelect = 0x200;

    // What one dialog is given and gives back, as the platform's record
    // holds it: texts with NUL characters, the file buffer pre-filled.
    struct DialogRecord {
        qint32 structSize = 76;
        qint32 owner = 0;
        QString filter;          // description NUL pattern NUL ... NUL
        int filterIndex = 1;     // counted from 1
        QString fileBuffer;      // proposed name, then NULs; the chosen path comes back here
        QString titleBuffer;     // NULs; the chosen name comes back here
        QString defaultExtension;
        QString initialDir;
        QString title;
        qint32 flags = 0;
        int extensionOffset = 0; // written back: where the extension starts in the path
    };
    enum class Kind { Open, Save };
    // Shows the dialog; true when a file was chosen (the record then holds it).
    using Chooser = std::function<bool(Kind, DialogRecord&)>;
    static void setChooser(Chooser chooser);
    static void resetChooser();
    // The real dialog, over QFileDialog.
    static bool fileDialogChooser(Kind kind, DialogRecord& record);
    // Writes chosen files into a record as the platform's dialog does: one
    // path, or (several) the folder and each name, NUL after each, then NULs.
    static void fillChosen(DialogRecord& record, const QStringList& paths);

    // programFolder: the initial dialog title.
    explicit Cmdlg(const QString& programFolder = QString());

    void ShowOpen();
    void ShowSave();
    static QString TrimNull(const QString& s);

    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString& sInitDir) { m_initDir = sInitDir; }
    qint16 FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(qint16 iFilterIndex) { m_filterIndex = iFilterIndex == 0 ? 1 : iFilterIndex; }
    QString Filetitle() const { return m_fileTitle; }
    void setFiletitle(const QString& sFileTitle) { m_fileTitle = sFileTitle; }
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& sFilename) { m_fileName = sFilename; }
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString& sDialogTitle) { m_dialogTitle = sDialogTitle; }
    QString DefaultExtension() const { return m_defaultExtension; }
    void setDefaultExtension(const QString& sDefaultExtension) { m_defaultExtension = sDefaultExtension; }
    bool CancelPressed() const { return m_cancelPressed; }
    QString FileExtension() const { return m_fileExtension; }
    bool MultiSelect() const { return m_multiSelect; }
    void setFilter(const QString& sFilter) { m_filter = sFilter; }
    void setFlags(qint32 lFlags) { m_flags = lFlags; }
    void setHwnd(qint32 lhWnd) { m_hwnd = lhWnd; }
    void setMaxFileSize(qint16 iMaxFileSize) { m_maxFileSize = iMaxFileSize < 1024 ? qint16(1024) : iMaxFileSize; }

    // The record the next dialog is given (for tests and the chooser).
    DialogRecord PrepareDialogRecord() const;

private:
    void ReadDialogResult(bool chosen, const DialogRecord& record);
    void run(Kind kind);

    QString m_initDir;
    qint16 m_filterIndex = 1;
    QString m_fileTitle;
    QString m_fileName;
    QString m_dialogTitle;
    QString m_defaultExtension;
    bool m_cancelPressed = false;
    QString m_fileExtension;
    bool m_multiSelect = false;
    QString m_filter;
    qint32 m_flags = 0;
    qint32 m_hwnd = 0;
    qint16 m_maxFileSize = 2048;
};

// Patterns as the platform's dialog reads them, for QFileDialog: "*.*" at
// the end matches every name, one without an extension too ("Viviroz*.*"
// lists "Viviroz10701...D1").
QString cmdlgPatternForQt(const QString& pattern);
