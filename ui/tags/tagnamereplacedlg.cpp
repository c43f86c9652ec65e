/*
 * Thin accessors over the form's find field, replace field and match-case box. SetTexts fills both
 * fields, and the getters return whatever the widgets hold at the time of the call, with no
 * trimming or checks.
 */
#include "ui/tags/tagnamereplacedlg.h"

#include "ui_tagnamereplacedlg.h"

CTagNameReplaceDlg::CTagNameReplaceDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CTagNameReplaceDlg>())
{
    m_ui->setupUi(this);
}

CTagNameReplaceDlg::~CTagNameReplaceDlg() = default;

QString CTagNameReplaceDlg::FindText() const
{
    return m_ui->findEdit->text();
}

QString CTagNameReplaceDlg::ReplaceText() const
{
    return m_ui->replaceEdit->text();
}

bool CTagNameReplaceDlg::MatchCase() const
{
    return m_ui->matchCaseCheck->isChecked();
}

void CTagNameReplaceDlg::SetTexts(const QString& find, const QString& replacement)
{
    m_ui->findEdit->setText(find);
    m_ui->replaceEdit->setText(replacement);
}
