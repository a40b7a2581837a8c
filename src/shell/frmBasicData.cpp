/*
 * Joins the user fields of the window to a cursor over the accounts, m_rows, which knows the
 * current row and whether a new one is being added. Toolbar buttons arrive by key in
 * Toolbar1_ButtonClick() and move the cursor, unlock the fields, delete the user or hand the field
 * contents to m_rows.save(). Moving refills the fields from the row reached. The fields start
 * locked; Edit and New unlock them and a successful save locks them again. Passwords are
 * deciphered on the way to the field and enciphered on the way back, both with passwordKey().
 */
#include "shell/frmBasicData.h"
#include "ui_frmBasicData.h"

#include "platform/KeyboardLayout.h"
#include "platform/MessageBox.h"
#include "shell/EnterMovesFocus.h"
#include "shell/FileSeparatorGuard.h"
#include "shell/MDIfrmNewMenu.h"
#include "shell/ProgramState.h"
#include "shell/SharedRoutines.h"

#include <QMdiSubWindow>
#include <QStyle>
#include <QToolBar>

namespace {

const QString errorTitle = QStringLiteral("ผิดพลาด");

// Text from the list selects its entry; other text gives index -1 and is then shown as edit text.
// A stored right "X" missing from the list stays visible as "X", and selectedRight() reports -1
// for it.
void showRight(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    box->setCurrentIndex(index);
    if (index < 0)
        box->setEditText(text);
}

} // namespace

// The order counts: buildToolbar() needs the layout that setupUi() makes, and Form_Load() fills
// and locks the fields, so it comes last.
frmBasicData::frmBasicData(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::frmBasicData>())
{
    ui->setupUi(this);
    for (QWidget* field : {ui->txtBasicDataName, ui->txtUserID, ui->txtBasicDataPassword})
        enterMovesFocus(field);
    buildToolbar();
    ui->txtBasicDataName->installEventFilter(this);
    ui->txtUserID->installEventFilter(this);
    // The user's name goes into the records and so into the exchange files.
    FileSeparatorGuard::guard(ui->txtBasicDataName);
    Form_Load();
}

// Defined here because unique_ptr needs the complete Ui::frmBasicData to destroy it, and the
// header only declares that class.
frmBasicData::~frmBasicData() = default;

// Each table entry becomes an action named after its key, and Toolbar1_ButtonClick() compares that
// key. A new button needs an entry here and a branch there; a key without a branch does nothing.
void frmBasicData::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    struct Button {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"keyPrevious", "ดูข้อมูลย้อนหลัง", QStyle::SP_ArrowBack},
        {"keyDelete", "ลบข้อมูลผู้ใช้ออกจากฐานข้อมูล", QStyle::SP_TrashIcon},
        {"keyEdit", "แก้ไขข้อมูล (หากต้องการแก้ไข กดปุ่มนี้)", QStyle::SP_FileDialogContentsView},
        {"keyNew", "เพิ่มข้อมูลใหม่", QStyle::SP_FileIcon},
        {"keySave", "บันทึกข้อมูล", QStyle::SP_DialogSaveButton},
        {"keyExit", "ปิด", QStyle::SP_DialogCloseButton},
        {"keyNext", "ดูข้อมูลต่อไป", QStyle::SP_ArrowForward},
    };
    for (const Button& b : buttons) {
        QAction* action = m_toolbar->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.tip));
        const QString key = QString::fromLatin1(b.key);
        action->setObjectName(key);
        // The lambda holds its own copy of key, since the loop's variable is gone by the time the
        // button is clicked.
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // The unchecked cast relies on the form's top layout being a box layout; index 0 puts the
    // toolbar ahead of the other widgets.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, m_toolbar);
}

void frmBasicData::Form_Load()
{
    m_rows.load();
    if (m_rows.count() == 0)
        clearInputs();
    else
        ShowCurrentUser();
    setMainStatusPanel(3, windowTitle());
    // Size before position: a window that changed size after being centred would end up off
    // centre.
    adjustSize();
    CenterForm(this);
    LockUserFields();
}

bool frmBasicData::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->txtBasicDataName)
            SwitchInputLanguage(ui->txtBasicDataName, KeyboardLayout::Thai);
        else if (watched == ui->txtUserID)
            SwitchInputLanguage(ui->txtUserID, KeyboardLayout::English);
    }
    // The event is not consumed here, so the field still gets its normal focus handling after the
    // keyboard switch.
    return QWidget::eventFilter(watched, event);
}

void frmBasicData::dcBox(const QString& text)
{
    MsgResult = QString::number(Msg::box(text, Msg::OKOnly | Msg::Information, QStringLiteral("DC")));
}

void frmBasicData::clearInputs()
{
    ui->txtBasicDataName->clear();
    ui->txtUserID->clear();
    ui->txtBasicDataPassword->clear();
    // Index -1 deselects the entry; the edit text is emptied as well, so that a right shown from
    // outside the list goes too.
    ui->cmbUserRight->setCurrentIndex(-1);
    ui->cmbUserRight->setEditText(QString());
}

// Fills the fields when the window opens. The right is reduced to two choices: the administrator
// right selects entry 1, any other value entry 0. showBrowsedUser() shows the stored text instead.
void frmBasicData::ShowCurrentUser()
{
    const UserAccounts::User* user = m_rows.current();
    if (!user) {
        clearInputs();
        return;
    }
    ui->txtBasicDataPassword->setText(DecryptText(user->Password.toString(), passwordKey()));
    ui->txtBasicDataName->setText(user->UserName.toString());
    ui->txtUserID->setText(user->UserID.toString());
    ui->cmbUserRight->setCurrentIndex(user->UserRight.toString() == UserAccounts::administratorRight() ? 1 : 0);
}

void frmBasicData::showBrowsedUser()
{
    const UserAccounts::User* user = m_rows.current();
    if (!user) {
        clearInputs();
        return;
    }
    ui->txtBasicDataName->setText(user->UserName.toString());
    ui->txtUserID->setText(user->UserID.toString());
    showRight(ui->cmbUserRight, user->UserRight.toString());
    ui->txtBasicDataPassword->setText(DecryptText(user->Password.toString(), passwordKey()));
}

// Index of the chosen right, or -1 when the text is not that of the entry. In an editable box the
// index can stay at 1 while the text has been changed by hand; comparing the two catches that.
int frmBasicData::selectedRight() const
{
    const QComboBox* box = ui->cmbUserRight;
    const int index = box->currentIndex();
    if (index < 0 || box->currentText() != box->itemText(index))
        return -1;
    return index;
}

void frmBasicData::LockUserFields()
{
    ui->txtBasicDataName->setReadOnly(true);
    ui->txtBasicDataPassword->setReadOnly(true);
    ui->txtUserID->setReadOnly(true);
    ui->cmbUserRight->setEnabled(false);
}

void frmBasicData::UnlockUserFields()
{
    MsgResult = QString::number(
        Msg::box(QStringLiteral("เริ่มต้นแก้ไขข้อมูล หากแก้ไขเรียบร้อยแล้ว กดปุ่มบันทึก เพื่อบันทึกการแก้ไขในฐานข้อมูล         "),
                 Msg::OKOnly | Msg::Information, QStringLiteral("แก้ไขข้อมูล")));
    ui->txtBasicDataName->setReadOnly(false);
    ui->txtBasicDataPassword->setReadOnly(false);
    ui->txtUserID->setReadOnly(false);
    ui->cmbUserRight->setEnabled(true);
}

void frmBasicData::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("keyPrevious"))
        optBasicDataPrevious_Click();
    else if (key == QLatin1String("keyDelete"))
        DeleteCurrentUser();
    else if (key == QLatin1String("keyEdit"))
        UnlockUserFields();
    else if (key == QLatin1String("keyNew"))
        optBasicDataAddNew_Click();
    else if (key == QLatin1String("keySave"))
        optBasicDataSave_Click();
    else if (key == QLatin1String("keyExit"))
        optBasicDataClose_Click();
    else if (key == QLatin1String("keyNext"))
        optBasicDataNext_Click();
}

void frmBasicData::optBasicDataPrevious_Click()
{
    if (m_rows.count() == 0) {
        dcBox(QStringLiteral("ไม่มีข้อมูลในแฟ้มข้อมูล    "));
        return;
    }
    // Moving away drops a new row that was never saved.
    m_rows.movePrevious();
    // From the first row the move ends before it; after the message the step forward brings the
    // cursor back, so the first user is shown again.
    if (m_rows.beforeFirst()) {
        dcBox(QStringLiteral("ข้อมูลที่ปรากฎเป็นข้อมูลแรกในฐานข้อมูล"));
        m_rows.moveNext();
    }
    showBrowsedUser();
}

void frmBasicData::optBasicDataNext_Click()
{
    if (m_rows.count() > 0) {
        // A cursor already past the end is first put back on the last row. With three users and
        // the cursor after the third, it goes back to 3, forward past the end, gives the message
        // and returns to 3.
        if (m_rows.afterLast())
            m_rows.movePrevious();
        m_rows.moveNext();
        if (m_rows.afterLast()) {
            dcBox(QStringLiteral("ข้อมูลที่ปรากฎเป็นข้อมูลสุดท้ายในฐานข้อมูล   "));
            m_rows.movePrevious();
        }
        showBrowsedUser();
    } else {
        Msg::box(QStringLiteral("ไม่มีข้อมูลในแฟ้มข้อมูล"), Msg::OKOnly);
    }
}

// Empties the fields and preselects right 0 before the row set starts a new row. The entry is kept
// only once optBasicDataSave_Click() succeeds; browsing away drops it.
void frmBasicData::optBasicDataAddNew_Click()
{
    ui->txtBasicDataName->setFocus();
    ui->txtBasicDataName->clear();
    ui->txtUserID->clear();
    ui->cmbUserRight->setCurrentIndex(0);
    ui->txtBasicDataPassword->clear();
    dcBox(QStringLiteral("กรอกข้อมูลใหม่ได้    "));
    m_rows.addNew();
    UnlockUserFields();
}

// Checks that the four fields are filled, then lets the row set decide. Each refusal returns
// without locking, so the user can correct the entry and save again; only Saved reaches the
// closing message and the lock.
void frmBasicData::optBasicDataSave_Click()
{
    const QString name = ui->txtBasicDataName->text();
    if (name.isEmpty()) {
        dcBox(QStringLiteral("กรุณากรอกชื่อผู้ใช้     "));
        return;
    }
    if (ui->txtUserID->text().isEmpty()) {
        dcBox(QStringLiteral("กรุณากรอกเลขที่ใบประกอบโรคศิลป์    "));
        return;
    }
    if (ui->cmbUserRight->currentText().isEmpty()) {
        dcBox(QStringLiteral("กรุณากรอกสิทธิการใช้งานระบบ   "));
        return;
    }
    if (ui->txtBasicDataPassword->text().isEmpty()) {
        dcBox(QStringLiteral("กรุณากรอกรหัสผ่าน   "));
        return;
    }
    ui->txtHideEncrypt->setText(EncryptText(ui->txtBasicDataPassword->text(), passwordKey()));

    BasicDataRowSet::Values values;
    values.name = name;
    values.licence = ui->txtUserID->text();
    // This can be -1, because the check above asks for some text and not for an entry of the list.
    values.rightIndex = selectedRight();
    values.cipher = ui->txtHideEncrypt->text();
    switch (m_rows.save(values)) {
    case BasicDataRowSet::SaveResult::NoCurrentRow:
        Msg::box(QStringLiteral("ไม่มีข้อมูลผู้ใช้ที่จะบันทึก กรุณากดปุ่มเพิ่มข้อมูลใหม่ก่อนกรอกข้อมูล"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        return;
    case BasicDataRowSet::SaveResult::DuplicateName:
        Msg::box(QStringLiteral("มีผู้ใช้ชื่อ ") + name + QStringLiteral(" อยู่แล้วในฐานข้อมูล กรุณากรอกชื่อผู้ใช้ใหม่"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        ui->txtBasicDataName->setFocus();
        return;
    case BasicDataRowSet::SaveResult::LastAdministrator:
        Msg::box(QStringLiteral("ไม่สามารถยกเลิกสิทธิผู้ดูแลระบบของผู้ใช้คนนี้ได้ อันเนื่องจากเป็นผู้ดูแลระบบคนสุดท้าย"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        ui->cmbUserRight->setFocus();
        return;
    case BasicDataRowSet::SaveResult::Saved:
        break;
    }
    dcBox(QStringLiteral("บันทึกข้อมูล คุณ") + name + QStringLiteral("เรียบร้อยแล้ว"));
    ui->txtBasicDataName->setFocus();
    LockUserFields();
}

void frmBasicData::optBasicDataEdit_Click()
{
    if (m_rows.adding()) {
        Msg::box(QStringLiteral("ไม่สามารถแก้ไขข้อมูลผู้ใช้ได้ อันเนื่องจากคุณอยู่ในการทำงานของการเพิ่มข้อมูลใหม่"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        return;
    }
    if (ui->txtBasicDataName->text().isEmpty()) {
        Msg::box(QStringLiteral("ไม่สามารถแก้ไขข้อมูลผู้ใช้ได้ อันเนื่องจากคุณยังไม่ได้เลือกข้อมูลที่จะแก้ไข"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        LockUserFields();
        return;
    }
    UnlockUserFields();
}

// A user must be shown, the row set must permit the deletion and the question must be answered
// with Yes before anything is removed.
void frmBasicData::DeleteCurrentUser()
{
    if (ui->txtBasicDataName->text().isEmpty()) {
        Msg::box(QStringLiteral("ไม่สามารถลบข้อมูลผู้ใช้ได้ อันเนื่องจากคุณยังไม่ได้เลือกข้อมูลที่จะลบ"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        return;
    }
    switch (m_rows.canDelete()) {
    case BasicDataRowSet::DeleteResult::AddingNewRow:
        Msg::box(QStringLiteral("ไม่สามารถลบข้อมูลผู้ใช้ได้ อันเนื่องจากคุณอยู่ในการทำงานของการเพิ่มข้อมูลใหม่"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        return;
    case BasicDataRowSet::DeleteResult::NoCurrentRow:
        Msg::box(QStringLiteral("ไม่สามารถลบข้อมูลผู้ใช้ได้ อันเนื่องจากคุณยังไม่ได้เลือกข้อมูลที่จะลบ"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        return;
    case BasicDataRowSet::DeleteResult::LastAdministrator:
        Msg::box(QStringLiteral("ไม่สามารถลบข้อมูลผู้ใช้ได้ อันเนื่องจากเป็นผู้ดูแลระบบคนสุดท้าย"),
                 Msg::OKOnly | Msg::Critical, errorTitle);
        return;
    // From canDelete() this value means that nothing stands in the way; the row itself goes at
    // deleteCurrent(), after the question.
    case BasicDataRowSet::DeleteResult::Deleted:
        break;
    }
    // No is the default button, so pressing Enter on the box keeps the user.
    if (Msg::box(QStringLiteral("คุณแน่ใจหรือไม่ที่ต้องการลบข้อมูลของผู้ใช้คนนี้"),
                 Msg::YesNo | Msg::Critical | Msg::DefaultButton2, QStringLiteral("การลบข้อมูลผู้ใช้"))
        != Msg::Yes)
        return;
    m_rows.deleteCurrent();
    if (m_rows.count() == 0)
        clearInputs();
    // Shows a remaining user by the same path as the Next button; when the table has become empty,
    // that path gives its no-data message instead.
    optBasicDataNext_Click();
}

void frmBasicData::optBasicDataClose_Click()
{
    unloadWindow(this);
}
