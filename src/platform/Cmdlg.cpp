/*
 * Turns the stored settings into a dialog record, passes it to a replaceable chooser and reads the
 * chosen file back out of the same record. The chooser is shared by all instances, while settings
 * and results belong to one object. The default chooser runs a QFileDialog and writes its
 * selection as NUL-separated text, which ReadDialogResult then takes apart. Results hold until the
 * next dialog, and a cancelled one clears them.
 */
#include "platform/Cmdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

namespace {

const QChar kNul(u'\0');

// A local static is built on first use, so setting a chooser during static initialization works
// too.
Cmdlg::Chooser& chooser()
{
    static Cmdlg::Chooser c = &Cmdlg::fileDialogChooser;
    return c;
}

} // namespace

void Cmdlg::setChooser(Chooser c)
{
    chooser() = std::move(c);
}

void Cmdlg::resetChooser()
{
    chooser() = &Cmdlg::fileDialogChooser;
}

Cmdlg::Cmdlg(const QString& programFolder)
    : m_dialogTitle(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    m_filter = QStringLiteral("All Files (*.*)") + kNul + QStringLiteral("*.*") + kNul + kNul;
}

QString Cmdlg::TrimNull(const QString& s)
{
    const qsizetype at = s.indexOf(kNul);
    return at < 0 ? s : s.left(at);
}

Cmdlg::DialogRecord Cmdlg::PrepareDialogRecord() const
{
    DialogRecord r;
    r.owner = m_hwnd;
    r.filter = m_filter;
    r.filterIndex = m_filterIndex;
    // The NULs after the proposed name are the room for the answer; fillChosen pads its own text
    // back to this length.
    r.fileBuffer = m_fileName + QString(m_fileName.isEmpty() ? m_maxFileSize + 1 : m_maxFileSize, kNul);
    if (!m_defaultExtension.isEmpty())
        r.defaultExtension = m_defaultExtension;
    // Half the buffer size, a half rounded to the even number.
    r.titleBuffer = QString(int(std::nearbyint(m_maxFileSize / 2.0)), kNul);
    r.initialDir = m_initDir;
    r.title = m_dialogTitle;
    r.flags = m_flags;
    return r;
}

void Cmdlg::ReadDialogResult(bool chosen, const DialogRecord& r)
{
    // Cancelling also wipes the proposed file name, so a caller must set it again before the next
    // dialog.
    if (!chosen) {
        m_fileName.clear();
        m_fileTitle.clear();
        m_fileExtension.clear();
        m_cancelPressed = true;
        m_multiSelect = false;
        return;
    }
    const bool multiFlag = (m_flags & kAllowMultiSelect) != 0;
    // With the multi-selection flag the NULs stay in, because they separate the folder from the
    // names; trimming would leave only the folder.
    m_fileName = multiFlag ? r.fileBuffer : TrimNull(r.fileBuffer);
    m_fileTitle = TrimNull(r.titleBuffer);
    const qsizetype firstNul = r.fileBuffer.indexOf(kNul);
    // Text right after the first NUL means several files: "C:\a", NUL, "x.txt". A single path is
    // followed by a second NUL or the end of the buffer.
    if (multiFlag && firstNul >= 0 && firstNul + 1 < r.fileBuffer.size() && r.fileBuffer.at(firstNul + 1) != kNul) {
        m_multiSelect = true;
        m_fileExtension.clear();
    } else {
        m_multiSelect = false;
        m_fileExtension = TrimNull(r.fileBuffer.mid(r.extensionOffset));
    }
    m_cancelPressed = false;
}

void Cmdlg::run(Kind kind)
{
    DialogRecord r = PrepareDialogRecord();
    // An empty chooser counts as a cancelled dialog.
    const bool chosen = chooser() ? chooser()(kind, r) : false;
    ReadDialogResult(chosen, r);
}

void Cmdlg::ShowOpen()
{
    run(Kind::Open);
}

void Cmdlg::ShowSave()
{
    run(Kind::Save);
}

QString cmdlgPatternForQt(const QString& pattern)
{
    // The platform's "*.*" matches a name without a dot as well.
    if (pattern.endsWith(QLatin1String("*.*")))
        return pattern.left(pattern.size() - 2);
    return pattern;
}

// Needs at least one path, since both branches read the first.
void Cmdlg::fillChosen(DialogRecord& r, const QStringList& paths)
{
    const int size = int(r.fileBuffer.size());
    QString buffer;
    if (paths.size() > 1) {
        // The folder is taken from the first path alone, so all paths must share it.
        buffer = QDir::toNativeSeparators(QFileInfo(paths.first()).absolutePath()) + kNul;
        for (const QString& p : paths)
            buffer += QFileInfo(p).fileName() + kNul;
        buffer += kNul;
        r.titleBuffer = QString(r.titleBuffer.size(), kNul);
        r.extensionOffset = 0;
    } else {
        const QString path = QDir::toNativeSeparators(paths.first());
        const QString name = QFileInfo(paths.first()).fileName();
        buffer = path + kNul;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // For "C:\a\b.txt" this is 10 - 5 + 1 + 1 = 7, where "txt" starts. Without a dot it points
        // at the closing NUL, which reads back as an empty extension.
        r.extensionOffset = dot < 0 ? int(path.size()) : int(path.size() - name.size() + dot + 1);
        r.titleBuffer = name + QString(qMax<qsizetype>(0, r.titleBuffer.size() - name.size()), kNul);
    }
    // Only pads: a text longer than the buffer is kept whole, not cut.
    if (buffer.size() < size)
        buffer += QString(size - buffer.size(), kNul);
    r.fileBuffer = buffer;
}

bool Cmdlg::fileDialogChooser(Kind kind, DialogRecord& r)
{
    QStringList filters;
    const QStringList parts = r.filter.split(kNul);
    // Descriptions and patterns alternate; the empty part left by the closing double NUL ends the
    // list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = cmdlgPatternForQt(p);
        // The description is shown as given; the patterns Qt reads follow it.
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    QFileDialog dialog(QApplication::activeWindow(), TrimNull(r.title), r.initialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // The index counts from 1; one outside the list leaves the dialog's own choice.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(r.filterIndex - 1));
    const QString proposed = TrimNull(r.fileBuffer);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (kind == Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!r.defaultExtension.isEmpty() && r.defaultExtension != QLatin1String("*"))
            dialog.setDefaultSuffix(r.defaultExtension);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((r.flags & kAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fillChosen(r, dialog.selectedFiles());
    return true;
}
