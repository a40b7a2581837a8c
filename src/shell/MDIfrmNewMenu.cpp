#include "shell/MDIfrmNewMenu.h"

#include "shell/ProgramState.h"
#include "shell/WindowRegistry.h"

#include <QDir>
#include <QMdiArea>

MDIfrmNewMenu::MDIfrmNewMenu(QWidget* parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIfrmNewMenu"));
    setWindowTitle(QStringLiteral("โปรแกรมบันทึกข้อมูลการเคลือบหลุมร่องฟัน ตามโครงการYorvent"));
    m_area->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_area);
    WindowRegistry::instance().setMdiArea(m_area);
    resize(1024, 700);
}

bool MDIfrmNewMenu::MDIForm_Load()
{
    AppFolder = QDir(ProgramState::programFolder()).path() + QLatin1Char('/');
    return true;
}
